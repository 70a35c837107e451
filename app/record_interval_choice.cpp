// The recording interval chosen from the picture's menu. The recorder reads
// it when a recording starts; the Video Panel's size estimate follows it at
// once, since the free-space check before a recording relies on it.
#include "app/picture_actions.h"
#include "app/viewer_app.h"
#include "ui/program_messages.h"

void ChooseRecordInterval(ViewerApp& app, uint32_t seconds) {
    app.recordIntervalSeconds = seconds;
    if (app.recordWindow != nullptr) {
        SendMessageW(app.recordWindow, zvp::ui::kRecordIntervalChosenMessage, 0, 0);
    }
}

#include "app/picture_actions.h"
#include "app/viewer_app.h"

void ChooseRecordInterval(ViewerApp& app, uint32_t seconds) {
    app.recordIntervalSeconds = seconds;
}

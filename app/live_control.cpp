#include "app/live_control.h"

#include "app/live_services_win32.h"
#include "app/process_objects.h"

bool ToggleLive(ViewerApp& app) {
    // Lives as long as the process: the pipeline's threads and the status
    // threads use it after the toggle has returned. There is one ViewerApp.
    static ProgramLiveServices services(app, TheCamera(), TheImageProcessor());
    return ToggleLive(app, services);
}

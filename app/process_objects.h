// The process-wide objects of the viewer, constructed before the program's
// entry runs and destroyed after it returns, in reverse order.
#pragma once

#include "app/viewer_app.h"

ViewerApp& TheApp();

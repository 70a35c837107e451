// The view change: the picture moves between the Quarter and Half views in
// the skinned window, the Full view in a captioned window and the Screen view
// covering the screen. Live video stops, the windows take the new layout and
// live starts again at the new view's resolution.
#pragma once

#include <functional>

#include "app/viewer_app.h"

// Applies `requestedViewMode` through the live toggle given; false when
// nothing changed because the view was current or the stop failed.
bool ChangeView(ViewerApp& app, const std::function<bool()>& toggleLive);

// Lays the main window, its controls and the two panels out for `viewMode`.
void ApplyViewLayout(ViewerApp& app, uint8_t viewMode);

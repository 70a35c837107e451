// What the picture's context menu and its keys do, one function per command.
// Each runs on the user-interface thread; the picture on screen follows at
// once, live or still.
#pragma once

#include <cstdint>

#include "imaging/pen_drawing.h"
#include "settings/settings_registry.h"

class LiveServices;
class ViewerApp;

// Mirror (left and right swapped) and flip (top and bottom swapped): the
// setting changes, is stored at once in the settings' key at `settings`,
// and the picture on screen follows: the next live picture, or the still
// shown, turned in place. While a still is being saved or printed they do
// nothing (picture_orientation.cpp).
void ToggleMirror(ViewerApp& app, LiveServices& live,
                  const zvp::SettingsLocation& settings = zvp::SettingsLocation());
void ToggleFlip(ViewerApp& app, LiveServices& live,
                const zvp::SettingsLocation& settings = zvp::SettingsLocation());

// The pen: on, it draws with a left-button drag on the picture; turning it
// off keeps the strokes (pen_actions.cpp).
void TogglePen(ViewerApp& app);
void ChoosePenColour(ViewerApp& app, zvp::PenColour colour);
// Removes every stroke, from the screen too.
void ClearDrawing(ViewerApp& app, LiveServices& live);

// The recording interval in seconds, 0 for every picture; it applies from
// the next recording (record_interval_choice.cpp).
void ChooseRecordInterval(ViewerApp& app, uint32_t seconds);

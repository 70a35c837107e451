// The picture's context menu and the commands behind it and behind the
// picture's keys, on the user-interface thread.
#pragma once

#include <windows.h>

#include "app/picture_menu_rules.h"

class LiveServices;
class ViewerApp;

// The application's state as the menu and the keys see it now.
zvp::PictureState PictureStateOf(ViewerApp& app);

// Runs one of the menu's commands.
void RunPictureCommand(ViewerApp& app, LiveServices& live, zvp::PictureCommand command);

// Shows the menu at `screen` for `owner` (the main window), waits for the
// user's choice and runs it.
void ShowPictureMenu(ViewerApp& app, LiveServices& live, HWND owner, POINT screen);

// Whether the menu is open: keys then belong to it (Enter chooses, Esc
// closes), not to the program's shortcuts.
bool PictureMenuOpen();

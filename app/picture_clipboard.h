// Copy: the picture as the user sees it, put on the clipboard as a
// device-independent bitmap (CF_DIB) for other programs to paste.
#pragma once

#include "app/picture_clipboard_dib.h"
#include "ui/coded_message.h"

class ViewerApp;

// Shown, owned by the main window, when the clipboard cannot be opened
// (another program holds it) or will not take the picture.
inline constexpr zvp::ui::CodedMessage kCopyFailedMessage{L"Error (AIG00005)",
                                                          L"그림을 클립보드에 복사할 수 없습니다.",
                                                          zvp::ui::MessageIcon::Exclamation};

// The picture as the user sees it: the still while one is shown, otherwise
// the newest live picture the painters drew, taken under frameLock like the
// recorder's. Mirror and flip are already in it (the painters convert with
// them); the pen's drawing is burned into the copy. Empty when there is no
// picture yet. On the user-interface thread.
zvp::SeenPicture TakePictureAsSeen(ViewerApp& app);

// Whether there is a picture to copy, without copying it.
bool PictureToCopyExists(ViewerApp& app);

// Puts the picture as seen on the clipboard, owned by the main window.
// False when there was no picture, or when the clipboard refused it: that
// has then been reported with kCopyFailedMessage.
bool CopyPictureToClipboard(ViewerApp& app);

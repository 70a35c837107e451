// Saving the still picture: Save As through the system's save dialog (BMP or
// JPEG, chosen by the name's extension) and Quick Save, a JPEG with a
// time-stamped name in the Quick Save folder of the settings. Failures are
// the coded message boxes of saving; a cancelled dialog is silent.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "imaging/still_naming.h"
#include "settings/settings_registry.h"

namespace zvp {

// Format codes of the imaging toolkit's file writer.
inline constexpr int kSaveFormatCodeBmp = 6;
inline constexpr int kSaveFormatCodeJpeg = 23;

// Writes the picture under `path` in the given format; returns 1 when the
// whole file was written. The imaging toolkit's writer in the program.
using StillWriter = std::function<int(const std::wstring& path, const BITMAPINFO& info,
                                      const BYTE* bits, int formatCode)>;

struct StillSaveOptions {
    StillWriter write;
    // The local time a Quick Save name is made from.
    std::function<LocalTimeStamp()> now = LocalTimeNow;
    // Where the Quick Save folder is read from.
    SettingsLocation settings;

    static LocalTimeStamp LocalTimeNow();
};

// Returns 1 when the file was written and 0 otherwise (cancelled, refused or
// failed). `quick` 1 is a Quick Save, 0 Save As with the dialog owned by
// `owner`, which also owns the messages.
int SaveStill(HWND owner, BITMAPINFO info, const BYTE* bits, int quick,
              const StillSaveOptions& options);

}  // namespace zvp

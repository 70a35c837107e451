// Saving the still picture: Save As through the system's save dialog (BMP or
// JPEG, chosen by the name's extension) and Quick Save, a JPEG with a
// time-stamped name in the Quick Save folder of the settings. Failures are
// the coded message boxes of saving; a cancelled dialog is silent.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "imaging/still_file.h"
#include "imaging/still_naming.h"
#include "settings/settings_registry.h"

namespace zvp {

// Writes the picture under `path` in format kStillFormatBmp or
// kStillFormatJpeg; returns 1 when the whole file was written.
using StillWriter = std::function<int(const std::wstring& path, const BITMAPINFO& info,
                                      const BYTE* bits, int formatCode)>;

// Writes through the imaging toolkit's BMP and JPEG writers.
int WriteWithToolkit(const std::wstring& path, const BITMAPINFO& info, const BYTE* bits,
                     int formatCode);

struct StillSaveOptions {
    StillWriter write = WriteWithToolkit;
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
              const StillSaveOptions& options = StillSaveOptions());

}  // namespace zvp

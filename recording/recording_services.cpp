// The Video Panel's services on the platform: the save dialog for the AVI
// file, the volume's free space and file system, and the recorder's word on
// how the last recording ended.
#include "recording/recording_dialog.h"

#include <commdlg.h>

#include <array>

#include "recording/recorder_control.h"

namespace {

// On OK the chosen path, with .avi added when the user typed no extension, replaces path. On
// cancel or error path is left as it was.
bool SaveFileDialog(HWND owner, std::wstring& path) {
    // The dialog writes the chosen path into this buffer; nMaxFile below must match its size.
    std::array<wchar_t, MAX_PATH> name{};
    wcscpy_s(name.data(), name.size(), L"sample");
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // The filter is pairs of display text and pattern, ended by a double null; the literal's own
    // terminator supplies the second.
    dialog.lpstrFilter = L"AVI File(*.avi)\0*.avi\0";
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrDefExt = L"avi";
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameW(&dialog)) {
        return false;
    }
    path = name.data();
    return true;
}

// This reports totalFree, the volume's whole free space, not the bytes available to the calling
// user.
bool VolumeFreeBytes(const std::wstring& root, std::uint64_t& freeBytes) {
    ULARGE_INTEGER available{}, total{}, totalFree{};
    if (!GetDiskFreeSpaceExW(root.c_str(), &available, &total, &totalFree)) {
        return false;
    }
    freeBytes = totalFree.QuadPart;
    return true;
}

// Only the file system name is requested; every other output is null or zero-sized.
bool VolumeFileSystem(const std::wstring& root, std::wstring& name) {
    std::array<wchar_t, MAX_PATH + 1> fileSystem{};
    if (!GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr,
                               fileSystem.data(), static_cast<DWORD>(fileSystem.size()))) {
        return false;
    }
    name = fileSystem.data();
    return true;
}

}  // namespace

// This fills four services; toggleRecording and startLive stay empty for the caller to set.
RecordingDialog::Services RecordingDialog::ProgramServices() {
    Services services;
    services.chooseFile = SaveFileDialog;
    services.freeSpace = VolumeFreeBytes;
    services.fileSystem = VolumeFileSystem;
    services.stopEndedWhole = LastStopEndedWhole;
    return services;
}

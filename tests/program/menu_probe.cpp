// A hook library for scenarios: installed on the viewer's user-interface
// thread, it writes every popup menu the viewer opens, with its submenus, to
// the file named by ZVP_MENU_PROBE_FILE in the viewer's environment. Another
// process cannot read a menu's items under Wine, so the hook reads them from
// inside, when the menu is about to show.
//
// One line per item, in UTF-8: the depth (0 for the menu's own items), a
// unit separator (0x1F), the flags (C checked, G greyed, R radio mark,
// S submenu), another separator, and the text.
#include <windows.h>

#include <string>

namespace {

void Describe(HMENU menu, int depth, std::string& out) {
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = static_cast<UINT>(std::size(text));
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) {
            out += "?\n";
            continue;
        }
        out += std::to_string(depth) + '\x1F';
        if (info.fState & MFS_CHECKED) {
            out += 'C';
        }
        if (info.fState & MFS_GRAYED) {
            out += 'G';
        }
        if (info.fType & MFT_RADIOCHECK) {
            out += 'R';
        }
        if (info.hSubMenu != nullptr) {
            out += 'S';
        }
        out += '\x1F';
        char utf8[512] = {};
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8), nullptr, nullptr);
        out += utf8;
        out += '\n';
        if (info.hSubMenu != nullptr) {
            Describe(info.hSubMenu, depth + 1, out);
        }
    }
}

// Written whole under another name first, so a reader never sees half of it.
void Write(const std::string& text) {
    wchar_t path[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(L"ZVP_MENU_PROBE_FILE", path, MAX_PATH) == 0) {
        return;
    }
    const std::wstring partial = std::wstring(path) + L".part";
    HANDLE file = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
    ::MoveFileExW(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ProbeMenus(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The menu itself comes at position 0; a submenu opening later comes at
    // its item's position and would overwrite the menu it belongs to.
    if (code >= 0 && message->message == WM_INITMENUPOPUP && LOWORD(message->lParam) == 0) {
        std::string text;
        Describe(reinterpret_cast<HMENU>(message->wParam), 0, text);
        Write(text);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

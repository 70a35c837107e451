// A user-visible failure or notice: caption, text and icon.
//
// The viewer reports failures only through message boxes whose caption is a
// code such as "Error (AVI00002)". Each window keeps its messages as constants
// of this type next to the code that shows them, and tests can compare what
// was shown against those constants.
#pragma once

#include <string_view>

namespace zvp::ui {

// Values of MB_ICONSTOP, MB_ICONEXCLAMATION and MB_ICONINFORMATION.
enum class MessageIcon : unsigned {
    Stop = 0x10,
    Exclamation = 0x30,
    Information = 0x40,
};

struct CodedMessage {
    std::wstring_view caption;  // e.g. L"Error (AVI00002)"
    std::wstring_view text;     // shown exactly, trailing blanks and line breaks included
    MessageIcon icon;
};

}  // namespace zvp::ui

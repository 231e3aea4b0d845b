// The program's two kinds of message box: the simple one (ShowMessage) and
// the error box. Both are modal, centred on the screen, titled with the
// application title and closed by one "OK" button.
#pragma once

#include <string>
#include <string_view>

enum class BoxIcon { None, Stop };

// ShowMessage(text)
// Shows text without an icon and returns when the user closes the box.
void ShowMessage(std::string_view text);

// ShowErrorBox(message)
// Shows ErrorBoxText(message) with the stop icon; returns when closed.
void ShowErrorBox(std::string_view message);

// ErrorBoxText(message)
// The message with a full stop appended when it is not empty and its last
// byte sorts after '.': "abc" -> "abc.", "abc." and "a)" stay, "" stays "".
std::string ErrorBoxText(std::string_view message);

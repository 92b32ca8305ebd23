#pragma once

#include <string>

namespace assetdesk {

// The station of the log rows: the computer's name, at most 29 characters.
std::string GetStationName();
// The sign-on and sign-off text of the session ("#" station "[" operator "]" system "<" set).
std::string SignOnText();
// Sends a notice to the server on the tree-select data set; the module passes over texts that
// begin with "#" or "@".
void SendServerNotice(const std::string& text);

// Opens a row of GL_CZRZ for a function window and returns its number, counted per station;
// 0, after the message "打开数据表出错，请退出重试。", when the request fails.
int BeginOperationLog(const std::string& text);
// Sets the end time of this station's row; the number, or -1 after the message when the request
// fails. A number of 0 or less (a row that was never opened) updates nothing and gives -1.
int EndOperationLog(int number);

}  // namespace assetdesk

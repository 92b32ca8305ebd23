#pragma once

#include <string>

namespace assetdesk {

// The sign-on and sign-off text of the session ("#" station "[" operator "]" system "<" set),
// sent with common::SendServerNotice; the station is common::StationName.
std::string SignOnText();

// Opens a row of GL_CZRZ for a function window and returns its number, counted per station;
// 0, after the message "打开数据表出错，请退出重试。", when the request fails.
int BeginOperationLog(const std::string& text);
// Sets the end time of this station's row; the number, or -1 after the message when the request
// fails. A number of 0 or less (a row that was never opened) updates nothing and gives -1.
int EndOperationLog(int number);

}  // namespace assetdesk

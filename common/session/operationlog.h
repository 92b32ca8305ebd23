#pragma once

#include <optional>
#include <string>

namespace common {

// The operation log of the function windows (GL_CZRZ) and the notices to the application
// server's window, sent on the tree-select set of the shared data module. A notice begins with
// its mark and names the station and the operator: "@" a login, "#" a sign-off, "*" a window
// opened, "+" a window closed.

// The station of the log rows and notices: the computer's name, at most 29 bytes.
std::string StationName();
// mark, station, "[", operator, "]" and the text.
std::string NoticeText(char mark, const std::string& operatorName, const std::string& text);
// Sends a notice; the module passes over it without running it.
void SendServerNotice(const std::string& text);

// Opens a row of this station for the operator with the text and the business date, the next
// number of the station taken in the inserting batch, after the "*" notice. The number, or
// nothing when the request failed (the caller tells the user).
std::optional<int> OpenOperationLogRow(const std::string& operatorName,
                                       const std::string& businessDate, const std::string& text);
// Sets the end time of this station's row after the "+" notice; false when the request failed.
bool CloseOperationLogRow(const std::string& operatorName, int number);

}  // namespace common

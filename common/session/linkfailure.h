#pragma once

#include <exception>
#include <string>

namespace common {

// What a client tells its user when the link to the application server fails. The link
// layer's own texts (in English, for the logs) never reach a window.

// A server that cannot be reached at place ("host:port"): down, not started, or elsewhere.
std::string ServerUnreachableText(const std::string& place);
// A server at place that took the connection and then did not answer in time: another
// program on that port, or a server that hangs.
std::string ServerSilentText(const std::string& place);
// A link that was up and broke, or a server that no longer knows the login (it was stopped
// or restarted since): the session has to log in again.
inline constexpr const char* LinkLostText =
    "与服务器的连接已断开，请使用 系统→重新注册 重新连接。";
// A server that runs but has not been told which database server to use.
inline constexpr const char* ServerNotConfiguredText =
    "中间层服务程序还没有配置数据库连接：请在运行它的计算机上打开中间层服务程序的“设置(&S)”，"
    "填写数据库服务器、数据库用户名和密码。";

// Whether the failure is the link's: a socket that could not connect or broke, or a request
// the server refused because its module has no login (as after a restart).
bool IsLinkFailure(const std::exception& e);
// Whether the link failed on connecting (nothing listens there) rather than after.
bool IsConnectFailure(const std::exception& e);

// The text for a window: the user's words for a failure of the link, else the exception's
// own message.
std::string FailureText(const std::exception& e, const std::string& place);

}  // namespace common

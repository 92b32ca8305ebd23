/*
 * Sorts exceptions into kinds of link failure and picks the text a window shows for each. The
 * tests go by exception type and, where the type is too coarse, by class name or message.
 */
#include "common/session/linkfailure.h"

#include "platform/base/strutils.h"
#include "platform/multitier/socket.h"
#include "platform/multitier/socketconnection.h"

namespace common {

std::string ServerUnreachableText(const std::string& place) {
    return "无法连接到服务器 " + place + "，请确认中间层服务程序已启动。";
}

std::string ServerSilentText(const std::string& place) {
    return "服务器 " + place + " 没有应答，请确认该地址和端口上运行的是中间层服务程序，且它没有停止响应。";
}

bool IsLinkFailure(const std::exception& e) {
    if (dynamic_cast<const multitier::ESocketError*>(&e)) return true;
    // A server's error arrives as ERemoteError, so its original kind is known only by the class
    // name it carries.
    if (auto* remote = dynamic_cast<const multitier::ERemoteError*>(&e))
        return remote->ClassName() == "ELoginRequired";
    return false;
}

bool IsConnectFailure(const std::exception& e) {
    if (!dynamic_cast<const multitier::ESocketError*>(&e)) return false;
    const std::string text = e.what();
    // Depends on how the link layer words its messages; rewording them there would turn this test
    // off.
    return base::StartsText("Cannot connect", text) || base::StartsText("Cannot find host", text);
}

std::string FailureText(const std::exception& e, const std::string& place) {
    // IsLinkFailure also accepts connect failures, so the narrower tests must come before it.
    if (IsConnectFailure(e)) return ServerUnreachableText(place);
    if (dynamic_cast<const multitier::ESocketTimeout*>(&e)) return ServerSilentText(place);
    if (IsLinkFailure(e)) return LinkLostText;
    return e.what();
}

}  // namespace common

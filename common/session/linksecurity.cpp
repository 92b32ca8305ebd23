/*
 * Stores the choice of link security in the options file, applies it to a socket connection and
 * words the message for a connection that failed. ConfigureLink reads the file again at its call,
 * so what SetLinkSecurity wrote counts from the next ConfigureLink on. With a certificate,
 * ConfirmCertificate is hooked to the connection and puts the trust question to the user.
 * ConnectFailureText may open a connection of its own, through PresentedFingerprint, to tell a
 * changed certificate from a server that does not answer.
 */
#include "common/session/linksecurity.h"

#include <chrono>
#include <optional>

#include "common/session/linkfailure.h"
#include "platform/base/exceptions.h"
#include "platform/base/secretbox.h"
#include "platform/base/strutils.h"
#include "platform/multitier/socket.h"
#include "platform/multitier/trustedservers.h"
#include "platform/vcl/dialogmessage.h"

namespace common {

namespace {

constexpr const char* Section = "OPTIONS";
constexpr const char* SecurityKey = "LinkSecurity";
constexpr const char* FixedKeyKey = "LinkKey";

bool ConfirmCertificate(const std::string& server, const std::string& fingerprint) {
    const std::string text = "这是第一次连接中间层(" + server + ")。\n它的证书指纹是：\n" +
                             fingerprint +
                             "\n请与中间层的管理员核对指纹；指纹相符才能信任。"
                             "\n是否信任这台中间层并连接？";
    return vcl::MessageDlg(text, vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}, 0) == vcl::mrYes;
}

// The fingerprint the server at place shows now; "" when it cannot be had.
std::string PresentedFingerprint(const std::string& place) {
    // The last colon splits off the port, so "srv:3000" gives "srv" and 3000, and colons inside
    // the address part stay there.
    const std::size_t colon = place.rfind(':');
    if (colon == std::string::npos) return {};
    // A port that std::stoi cannot read throws like a failed connection or handshake does, and
    // ends in the same empty result.
    try {
        const int port = std::stoi(place.substr(colon + 1));
        multitier::TSocket socket =
            multitier::TSocket::Connect(place.substr(0, colon), static_cast<std::uint16_t>(port));
        socket.StartTls(*multitier::TTlsContext::Client(),
                        std::chrono::steady_clock::now() + std::chrono::seconds(10));
        return socket.PeerFingerprint();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

TLinkSecurity ConfiguredLinkSecurity(const TOptionsFile& options) {
    const std::string text = options.ReadString(Section, SecurityKey, "Certificate");
    if (base::SameText(text, "FixedKey")) return lsFixedKey;
    if (base::SameText(text, "Plain")) return lsPlain;
    return lsCertificate;
}

void SetLinkSecurity(const TOptionsFile& options, TLinkSecurity security,
                     std::string_view fixedKey) {
    // Indexed by the enum's value, so the order must follow TLinkSecurity: lsPlain is 2 and picks
    // "Plain".
    const char* names[] = {"Certificate", "FixedKey", "Plain"};
    options.WriteString(Section, SecurityKey, names[security]);
    options.WriteString(Section, FixedKeyKey,
                        security == lsFixedKey ? base::ProtectSecret(fixedKey) : "");
}

void ConfigureLink(const TOptionsFile& options, multitier::TSocketConnection& connection) {
    switch (ConfiguredLinkSecurity(options)) {
        case lsCertificate:
            connection.SetTls(multitier::TTlsContext::Client());
            connection.OnConfirmCertificate = ConfirmCertificate;
            break;
        case lsFixedKey: {
            const std::optional<std::string> key =
                base::UnprotectSecret(options.ReadString(Section, FixedKeyKey, ""));
            // This raises before SetTls is called, so the connection keeps the setup it had.
            if (!key || key->empty())
                throw base::EDatabaseError(
                    options.Name() + " 中没有可用的连接密钥，请重新设置与中间层相同的固定密钥。");
            connection.SetTls(multitier::TTlsContext::PresharedKey(false, *key));
            // The same connection may have been set up for certificates before, so the old
            // callback is taken off.
            connection.OnConfirmCertificate = nullptr;
            break;
        }
        case lsPlain:
            connection.SetTls(nullptr);
            connection.OnConfirmCertificate = nullptr;
            break;
    }
}

std::string ConnectFailureText(const TOptionsFile& options, const std::string& place) {
    if (ConfiguredLinkSecurity(options) == lsCertificate) {
        const std::string trusted = multitier::TrustedFingerprint(place);
        // With no fingerprint on record there is nothing to compare, and the extra connection is
        // spared.
        const std::string shown = trusted.empty() ? std::string() : PresentedFingerprint(place);
        if (!shown.empty() && shown != trusted)
            return "中间层(" + place +
                   ")的证书与以前信任的证书不同，已拒绝连接。可能有人冒充中间层，"
                   "请与中间层的管理员联系。";
    }
    return common::ServerUnreachableText(place) +
           "中间层不在这里时，请点击右上角按钮设置中间层位置。";
}

}  // namespace common

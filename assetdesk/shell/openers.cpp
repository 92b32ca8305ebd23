#include "assetdesk/shell/openers.h"

#include <map>

#include "assetdesk/shell/session.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

std::map<std::string, TOpener>& Openers() {
    static std::map<std::string, TOpener> openers;
    return openers;
}

// The right flag each of these commands needs, and its refusal; the check stays with the
// command when its function is built.
struct TRightCheck {
    const char* Opener;
    int Flag;
    const char* Refusal;
};
constexpr TRightCheck RightChecks[] = {
    {"OpenUserReports", 79, "对不起，你没有操作自定义帐表的权限。"},
    {"OpenDataInOut", 83, "对不起,你没有引入引出的权限。"},
    {"OpenOperationLog", 84, "对不起！您没有查阅信息的权限。"},
    {"OpenOperatorManager", 85, "对不起，您没有编辑操作员的权限。"},
};

}  // namespace

std::string NotYetProvidedText(const std::string& function) {
    return "功能尚未提供：" + function;
}

void RegisterOpener(const std::string& name, TOpener opener) {
    Openers()[name] = std::move(opener);
}

bool HasOpener(const std::string& name) {
    return Openers().count(name) != 0;
}

void RunOpener(const std::string& name, const std::string& function) {
    auto it = Openers().find(name);
    if (it == Openers().end()) {
        for (const TRightCheck& check : RightChecks)
            if (name == check.Opener && !Session().FunctionRights[check.Flag]) {
                vcl::MessageDlg(check.Refusal, vcl::mtInformation, {vcl::mbOK}, 0);
                return;
            }
        vcl::MessageDlg(NotYetProvidedText(function), vcl::mtInformation, {vcl::mbOK}, 0);
        return;
    }
    it->second();
}

}  // namespace assetdesk

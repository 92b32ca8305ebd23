/*
 * Maps opener names to callable functions, so menu commands can start a function by name without
 * knowing its module.
 */
#include "assetdesk/shell/openers.h"

#include <map>

#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

std::map<std::string, TOpener>& Openers() {
    // Created on the first call, so registrations made during static initialisation already find
    // the map.
    static std::map<std::string, TOpener> openers;
    return openers;
}

}  // namespace

std::string NotYetProvidedText(const std::string& function) {
    return "功能尚未提供：" + function;
}

void RegisterOpener(const std::string& name, TOpener opener) {
    // Registering a name again replaces its earlier opener.
    Openers()[name] = std::move(opener);
}

bool HasOpener(const std::string& name) {
    return Openers().count(name) != 0;
}

void RunOpener(const std::string& name, const std::string& function) {
    auto it = Openers().find(name);
    if (it == Openers().end()) {
        vcl::MessageDlg(NotYetProvidedText(function), vcl::mtInformation, {vcl::mbOK}, 0);
        return;
    }
    it->second();
}

}  // namespace assetdesk

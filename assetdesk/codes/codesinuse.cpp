/*
 * Answers whether cards already use a code or a way's name, before a code row is deleted. The
 * public functions pass their query as a callback to Found, which opens the database, supplies the
 * session's company and turns a failure into a message and the answer true.
 */
#include "assetdesk/codes/codesinuse.h"

#include <functional>

#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/codetables/cardcodes.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

// The lookup as the data module's lookups are sent; a failure is shown and counts as found.
bool Found(const std::function<bool(ICardDatabase&, const std::string&)>& lookup) {
    try {
        TProviderCardDatabase db(TDataModuleConnect::Instance().Connection(), "ProviderStaticPUB",
                                 "ProviderDynamicPUB");
        return lookup(db, Session().GszCompanyCode);
    } catch (const std::exception&) {
        vcl::MessageDlg("打开数据表出错，请重试。", vcl::mtInformation, {vcl::mbOK});
        // True is the cautious answer: callers read it as "in use" and keep the rows.
        return true;
    }
}

}  // namespace

bool CardsCarryCodePrefix(const std::string& column, const std::string& code) {
    return Found([&](ICardDatabase& db, const std::string& gsdm) {
        // The extra database and company arguments select the overload that runs the query.
        return CardsCarryCodePrefix(db, gsdm, column, code);
    });
}

bool CardsCarryWayName(const std::string& name) {
    return Found([&](ICardDatabase& db, const std::string& gsdm) {
        return CardsCarryWayName(db, gsdm, name);
    });
}

bool RefuseCodeInUse(const std::string& column, const std::string& code, const std::string& what) {
    if (!CardsCarryCodePrefix(column, code)) return false;
    vcl::MessageDlg(what + "：" + code + "已被卡片使用，您不能删除。", vcl::mtWarning, {vcl::mbOK});
    // True tells the caller to stop the delete; the message has already been shown.
    return true;
}

}  // namespace assetdesk

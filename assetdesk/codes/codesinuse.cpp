#include "assetdesk/codes/codesinuse.h"

#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/session.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

bool AnyRow(const std::string& sql) {
    try {
        data::TClientDataSet& rows = TDMClientPUB::Instance().Query(sql);
        const bool any = rows.RecordCount() > 0;
        rows.Close();
        return any;
    } catch (const std::exception&) {
        vcl::MessageDlg("打开数据表出错，请重试。", vcl::mtInformation, {vcl::mbOK});
        return true;
    }
}

std::string CompanyIs() {
    return "gsdm=" + base::QuotedStr(Session().GszCompanyCode);
}

}  // namespace

bool CardsCarryCodePrefix(const std::string& column, const std::string& code) {
    return AnyRow("select top 1 " + column + " from FA_KP where " + CompanyIs() + " and " + column +
                  " like " + base::QuotedStr(code + "%"));
}

bool CardsCarryWayName(const std::string& name) {
    return AnyRow("select top 1 zjfs from FA_KP where " + CompanyIs() +
                  " and zjfs=" + base::QuotedStr(name));
}

bool RefuseCodeInUse(const std::string& column, const std::string& code, const std::string& what) {
    if (!CardsCarryCodePrefix(column, code)) return false;
    vcl::MessageDlg(what + "：" + code + "已被卡片使用，您不能删除。", vcl::mtWarning, {vcl::mbOK});
    return true;
}

}  // namespace assetdesk

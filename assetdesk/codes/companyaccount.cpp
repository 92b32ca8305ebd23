#include "assetdesk/codes/companyaccount.h"

#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/session.h"
#include "platform/base/strutils.h"

namespace assetdesk {

std::string AccountCodeOf(const std::string& text) {
    return text.substr(0, text.find(' '));
}

std::string AccountNameOf(const std::string& text) {
    const auto blank = text.find(' ');
    return blank == std::string::npos ? "" : text.substr(blank + 1);
}

bool FindCompanyAccount(const std::string& code, std::string& name) {
    data::TClientDataSet& rows = TDMClientPUB::Instance().Query(
        "select kmdm, kmmc from GL_KMXX where gsdm=" + base::QuotedStr(Session().GszCompanyCode) +
        " and kmdm=" + base::QuotedStr(code));
    const bool found = rows.RecordCount() > 0;
    name = found ? std::string(base::Trim(rows.FieldByName("kmmc").AsString())) : "";
    rows.Close();
    return found;
}

}  // namespace assetdesk

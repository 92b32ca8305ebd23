/*
 * Runs the user-defined reports through one TSDReport component that is found by name on the main
 * form and reused. Its company, database and login fields are filled again on each opening, so a
 * change of session or ini file reaches an entry made earlier.
 */
#include "assetdesk/shell/userreportsopener.h"

#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "common/print/userreports/reportlogin.h"
#include "common/print/userreports/sdreport.h"
#include "platform/vcl/forms.h"

namespace assetdesk {

void OpenUserReports() {
    if (!HasAnyRight({79}, "对不起，你没有操作自定义帐表的权限。")) return;
    vcl::TComponent* main = vcl::Application->MainForm();
    if (!main) return;
    auto* entry = dynamic_cast<common::TSDReport*>(main->FindComponent("SDReportTest"));
    if (!entry) {
        // The main form owns the entry, and the name given next is what FindComponent looks for on
        // the following opening; unnamed, each opening would add another component.
        entry = new common::TSDReport(main);
        entry->SetName("SDReportTest");
    }
    const TAssetSession& s = Session();
    entry->DatabaseName = s.GszDbName;
    entry->CompanyCode = s.GszCompanyCode;
    entry->SysName = "FA";
    entry->HelpFile = vcl::Application->HelpFile();
    const common::TReportLogin login = common::ReadReportLogin(SysIniFile());
    entry->UserName = login.UserName;
    entry->PassWord = login.PassWord;
    entry->Execute();
}

}  // namespace assetdesk

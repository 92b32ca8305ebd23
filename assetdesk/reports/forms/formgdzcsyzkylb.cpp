/*
 * Shows one month's original value, accumulated depreciation and net value by usage state, each
 * amount beside its share column. ShowPeriod has the states read into states_, and Load uses them
 * for the rows. A refresh runs Load alone, so it brings new figures but not a changed list of
 * states; opening the report again reads the states anew, also for a window that is reused.
 */
#include "assetdesk/reports/forms/formgdzcsyzkylb.h"

#include <memory>

#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/forms/formgdzcsyzkylbtj.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "assetdesk/reports/rows/usagestatelist.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/spin.h"

namespace assetdesk {

TFormGdzcSyzkYlb::TFormGdzcSyzkYlb(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormGdzcSyzkYlb", "固定资产使用状况一览表", 10835, false, true}) {
    StringGrid->SetName("THStringGridSyzk");
    AddColumn("colsyzk", "使用状况", 121, false);
    AddColumn("colyzsz", "原值.数值", 100, true);
    AddShareColumn("colyzzzz", "原值.占总值%", 90);
    AddColumn("colljzjsz", "累计折旧.数值", 100, true);
    AddShareColumn("Colljzjzzz", "累计折旧.占总值%", 100);
    AddColumn("coljzsz", "净值.数值", 100, true);
    AddShareColumn("coljzzzz", "净值.占总值%", 90);
}

// The states have to be read before Load, which hands states_ to the row builder. The header boxes
// get the same period, so a refresh without any change repeats this load.
void TFormGdzcSyzkYlb::ShowPeriod(const std::string& year, const std::string& month) {
    ReloadCodeList(states_, UsageStateListSql(Session().GszCompanyCode), "打开数据库失败！", false);
    SpinEditYear->SetText(year);
    SpinEditmonth->SetText(month);
    ArrangePage();
    Load(year, month);
}

void TFormGdzcSyzkYlb::RefreshClick() {
    if (!CheckHeaderPeriod()) return;
    Load(HeaderYear(), HeaderMonth());
}

void TFormGdzcSyzkYlb::Load(const std::string& year, const std::string& month) {
    // Where the hiding applies, four of the seven columns go, leaving the state, the original
    // value and its share.
    HideInAdministrative({"colljzjsz", "Colljzjzzz", "coljzsz", "coljzzzz"});
    LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        return LoadUsageStateListRows(procedures, Session().GszCompanyCode, year + month, states_);
    });
}

void OpenUsageStateList() {
    if (!ReportOpenChecks("(固资)使用状况一览表_查询",
                          "对不起,您没有查询固定资产使用状况一览表的权限。"))
        return;
    std::unique_ptr<TFormGdzcSyzkYlbTj, vcl::FreeDeleter> dialog(new TFormGdzcSyzkYlbTj(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    auto* form = dynamic_cast<TFormGdzcSyzkYlb*>(FindReportWindow("FormGdzcSyzkYlb"));
    if (!form) form = new TFormGdzcSyzkYlb(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowPeriod(dialog->Year, dialog->Month);
}

}  // namespace assetdesk

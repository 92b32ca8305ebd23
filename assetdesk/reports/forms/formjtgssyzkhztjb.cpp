/*
 * Shows the group's usage-state statistics of one month. OpenGroupUsageStateSummary checks that
 * the report may be opened, runs the condition dialog and hands its results to the window, reusing
 * an open one. ShowConditions puts them into the header fields and calls RefreshClick, which
 * checks state and period before Load reads the same fields and fills the grid. The company names
 * are read once in the constructor and serve every later load.
 */
#include "assetdesk/reports/forms/formjtgssyzkhztjb.h"

#include <memory>

#include "assetdesk/reports/forms/formjtgssyzkhztjbtj.h"
#include "assetdesk/reports/forms/groupcodeedits.h"
#include "assetdesk/reports/forms/groupperiod.h"
#include "assetdesk/reports/rows/groupstatistics.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormJtgsSyzkHzTjb::TFormJtgsSyzkHzTjb(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormJtgsSyzkHzTjb", "[集团公司]使用状况汇总统计表", 10873, false,
                              true, true, "查询集团公司使用状况汇总表。"}) {
    StringGrid->SetName("THStringGridJTgsSyzkHJ");
    AddColumn("ColSyzk", "使用状况", 114, false);
    AddColumn("Colgsmc", "公司名称", 113, false);
    AddColumn("Colyz", "原值", 107, true);
    AddColumn("Colbqzj", "本期折旧", 110, true);
    AddColumn("Colljzj", "累计折旧", 104, true);
    AddColumn("Coljz", "净值", 108, true);
    ComboEditSyzkdm = AddHeaderCodeEdit("ComboEditSyzkdm", "使用状况：", 190, 'S');
    ComboEditSyzkdm->SetWidth(80);
    Labelsyzkmc = AddHeaderLabel("Labelsyzkmc", "", 346, 120);
    // The label has to exist by now, since both the print items and the code edit's binding below
    // take it.
    FormPrint->OtherItems().Add().SetComponent(Labelsyzkmc);
    BindGroupCodeEdit(*ComboEditSyzkdm, *Labelsyzkmc, 'S');
    ComboEditSyzkdm->OnExit = [this](vcl::TObject*) {
        LookupUsageStateEdit(*ComboEditSyzkdm, *Labelsyzkmc);
    };
    // The period keys are given Load and not RefreshClick, so on this path the usage state is
    // looked up only by the OnExit handler above.
    BindGroupPeriodKeys(*SpinEditYear, *SpinEditmonth, [this] { Load(); });
    try {
        TSessionCards cards;
        companies_ = CompanyNames(LoadGroupCompanies(cards.Database()));
    } catch (const base::EDatabaseError&) {
        // After a failure the window is still built, with companies_ empty; Load passes the map on
        // as it is.
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
    }
}

void TFormJtgsSyzkHzTjb::ShowConditions(const std::string& code, const std::string& name,
                                        const std::string& year, const std::string& month) {
    ArrangePage();
    ComboEditSyzkdm->SetText(code);
    Labelsyzkmc->SetCaption(std::string(base::Trim(name)));
    SpinEditYear->SetText(year);
    SpinEditmonth->SetText(month);
    // These names must match the ones given to AddColumn in the constructor. The original value is
    // not in the list.
    HideInAdministrative({"Colbqzj", "Colljzj", "Coljz"});
    RefreshClick();
}

void TFormJtgsSyzkHzTjb::RefreshClick() {
    // The checks stop at the first failure, so the period is not checked while the state is
    // rejected, and the grid keeps its rows.
    if (!LookupUsageStateEdit(*ComboEditSyzkdm, *Labelsyzkmc) ||
        !CheckGroupPeriod(*SpinEditYear, *SpinEditmonth, true))
        return;
    Load();
}

void TFormJtgsSyzkHzTjb::Load() {
    const std::string state(base::Trim(ComboEditSyzkdm->Text()));
    const std::string ym = HeaderYear() + HeaderMonth();
    // The loader captures the locals by reference, so it has to run before Load returns.
    LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        TSessionCards cards;
        return LoadGroupUsageStateSummaryRows(procedures, cards.Database(), ym, state, companies_);
    });
}

void OpenGroupUsageStateSummary() {
    if (!ReportOpenChecks("(固资)集团公司使用状况表_查询",
                          "对不起,您没有查询集团公司使用状况汇总表的权限。"))
        return;
    // The dialog must outlive ShowModal, because its fields and its label are read further down;
    // the deleter frees it on each way out, cancelling included.
    std::unique_ptr<TFormJtgsSyzkHzTjbTj, vcl::FreeDeleter> dialog(
        new TFormJtgsSyzkHzTjbTj(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    // The cast gives null both when no window is found and when the one found has another type, so
    // one test covers both.
    auto* form = dynamic_cast<TFormJtgsSyzkHzTjb*>(FindReportWindow("FormJtgsSyzkHzTjb"));
    if (!form) form = new TFormJtgsSyzkHzTjb(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowConditions(dialog->StateCode, dialog->LabelSyzkmc->Caption(), dialog->Year,
                         dialog->Month);
}

}  // namespace assetdesk

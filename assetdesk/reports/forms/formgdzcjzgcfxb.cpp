/*
 * Runs the value-structure report from menu command to filled grid. OpenValueStructureAnalysis
 * checks that the report may be opened, asks for conditions in a modal dialog and hands them to
 * the report window, which is reused if already open. ShowChoice puts the choice into the header,
 * and Load takes the category and department back from the header edits, so the header must be
 * filled before Load runs. RefreshClick reaches the same Load once the header has passed its
 * checks.
 */
#include "assetdesk/reports/forms/formgdzcjzgcfxb.h"

#include <memory>

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/forms/formgdzcjzgcfxbtj.h"
#include "assetdesk/reports/forms/periodedits.h"
#include "assetdesk/reports/rows/valuestructure.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormGdzcJzgcFxb::TFormGdzcJzgcFxb(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormGdzcJzgcFxb", "固定资产价值构成分析表", 10831, false, true}) {
    StringGrid->SetName("THStringGridgdzcjzfs");
    AddColumn("colzclb", "资产类别", 128, false);
    AddColumn("Colsl", "数量", 60, false, vcl::taCenter);
    AddColumn("colqmyz", "期末原值", 90, true);
    AddColumn("colqmljzjsz", "期末累计折旧.数值", 110, true);
    AddShareColumn("colqmljzjbl", "期末累计折旧.占原值%", 104);
    AddColumn("colqmjzsz", "期末净值.数值", 90, true);
    AddShareColumn("colqmjzbl", "期末净值.占原值%", 104);
    ComboEditLbmc = AddHeaderCodeEdit("ComboEditLbmc", "类别名称：", 190, 'G');
    ComboEditBmmc = AddHeaderCodeEdit("ComboEditBmmc", "部门名称：", 420, 'B');
    RadioButton1 = AddHeaderCheckBox("RadioButton1", "包含下级类别", 650);
    BindYearKeys(*SpinEditYear);
    BindMonthKeys(*SpinEditmonth);
}

void TFormGdzcJzgcFxb::ShowChoice(const std::string& categoryText,
                                  const std::string& departmentText, const std::string& year,
                                  const std::string& month) {
    ComboEditLbmc->SetText(categoryText);
    ComboEditBmmc->SetText(departmentText);
    SpinEditYear->SetText(year);
    SpinEditmonth->SetText(month);
    ArrangePage();
    Load(year, month);
}

void TFormGdzcJzgcFxb::RefreshClick() {
    // The checks run left to right and stop at the first that fails, which leaves the present rows
    // in place.
    if (!CheckDeptCategoryEdit("BM", *ComboEditBmmc) ||
        !CheckDeptCategoryEdit("LB", *ComboEditLbmc) || !CheckHeaderPeriod())
        return;
    Load(HeaderYear(), HeaderMonth());
}

void TFormGdzcJzgcFxb::Load(const std::string& year, const std::string& month) {
    // These names must match the ones given to the columns in the constructor: depreciation, net
    // value and the share of each.
    HideInAdministrative({"colqmljzjsz", "colqmljzjbl", "colqmjzsz", "colqmjzbl"});
    // Year and month are joined as they come, with no padding here: "2024" and "03" give "202403".
    // Of an edit holding "02 房屋" only the code "02" goes into the query, and the check box is read
    // at this moment.
    const TValueStructureInput input{Session().GszCompanyCode,
                                     year + month,
                                     Session().FszCategoryCodeRule,
                                     SplitCodeName(ComboEditLbmc->Text()).code,
                                     SplitCodeName(ComboEditBmmc->Text()).code,
                                     RadioButton1->Checked()};
    // The lambda refers to the local input, so it may be used only while Load is still running.
    LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        TSessionCards cards;
        return LoadValueStructureRows(procedures, cards.Database(), input);
    });
}

void OpenValueStructureAnalysis() {
    if (!ReportOpenChecks("(固资)价值构成分析表_查询",
                          "对不起,您没有查询固定资产价值构成分析表的权限。"))
        return;
    // The deleter frees the dialog on every way out. It has to live to the end of the function,
    // because ShowChoice below still reads its edits and period.
    std::unique_ptr<TFormGdzcJzgcFxbTj, vcl::FreeDeleter> dialog(new TFormGdzcJzgcFxbTj(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    // The cast gives null when no such window is found, and also when the window found is of
    // another class; in both cases a new one is made.
    auto* form = dynamic_cast<TFormGdzcJzgcFxb*>(FindReportWindow("FormGdzcJzgcFxb"));
    if (!form) form = new TFormGdzcJzgcFxb(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowChoice(dialog->ComboEditLbdm->Text(), dialog->ComboEditBmdm->Text(), dialog->Year,
                     dialog->Month);
}

}  // namespace assetdesk

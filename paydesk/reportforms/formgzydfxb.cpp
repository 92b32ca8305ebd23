/*
 * Shows how one wage item changed for each employee between two pay runs, and opens that window
 * after a rights check and a condition dialog. The item's column name is shared through field_:
 * ShowStep takes it from the dialog, CheckConditions replaces it from the combo's text, and
 * Columns uses it to find the decimals.
 */
#include "paydesk/reportforms/formgzydfxb.h"

#include <memory>

#include "paydesk/reportforms/formchangereporttj.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "工资异动分析表";

}  // namespace

TFormGZYDFXB::TFormGZYDFXB(vcl::TComponent* owner)
    : TFormChangeReport(owner, reports::TChangeReport::WageChange, "FormGZYDFXB", WindowCaption, 10270) {
    AddLabel("LabelXMMC", "项目名称：", 8, 12);
    ComboBoxXMmc = vcl::Place<vcl::TComboBox>(this, PanelCondition, "ComboBoxXMmc", 76, 8, 160, 24);
    PrintControl(FindComponent("LabelXMMC"));
    PrintControl(ComboBoxXMmc);
    DoCreate();
}

void TFormGZYDFXB::ShowStep(const TFormChangeReportTj& conditions) {
    reports::FillWageItemCombo(*ComboBoxXMmc);
    // The position is carried over rather than the text, so both combos must list the items in the
    // same order.
    ComboBoxXMmc->SetItemIndex(conditions.ComboBoxXMmc->ItemIndex());
    // Set before the base step, so that whatever it asks through ItemField or Columns already
    // concerns the new item.
    field_ = conditions.FieldName;
    TFormChangeReport::ShowStep(conditions);
    ComboBoxXMmc->SetFocus();
}

bool TFormGZYDFXB::CheckConditions() {
    const std::string name(base::Trim(ComboBoxXMmc->Text()));
    if (name.empty()) {
        ComboBoxXMmc->SetFocus();
    } else {
        const std::string field = reports::LookupItemFieldName(name);
        if (field.empty()) {
            ComboBoxXMmc->SetFocus();
            return false;
        }
        // Reached after a successful lookup, so a refused name leaves the last accepted column in
        // place.
        field_ = field;
    }
    return TFormChangeReport::CheckConditions();
}

std::vector<TStatColumn> TFormGZYDFXB::Columns() {
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const int decimals = reports::ItemDecimals(db, StatisticsScope(), field_);
    return {{"zydm", "职员代码", false, 0, 100},
            {"zyxm", "职员姓名", false, 0, 100},
            {"sygz", "上月值", true, decimals, 120},
            {"bygz", "本月值", true, decimals, 120},
            {"cegz", "差额", true, decimals, 120}};
}

void OpenWageChangeAnalysisConditions() {
    if (!Session().Right(FunctionRightIndex("(工资)工资异动分析表_查阅"))) {
        ShowMessageBox("对不起，您没有查阅工资异动分析表的权限。", pmInformation);
        return;
    }
    // The dialog lives until this function returns; ShowStep must copy what the window needs
    // later.
    std::unique_ptr<TFormChangeReportTj, vcl::FreeDeleter> dialog(new TFormChangeReportTj(
        vcl::Application->MainForm(), reports::TChangeReport::WageChange, "FormGZYDFXBTJ", WindowCaption, 10233));
    if (dialog->ShowModal() == vcl::mrOk) StatisticsWindow<TFormGZYDFXB>(WindowCaption).ShowStep(*dialog);
}

}  // namespace paydesk

/*
 * Lays out one wage item as a table of companies against the pay runs of a year. ShowStep copies
 * the dialog's choices into the window's own boxes and refreshes; CheckConditions turns the item
 * name into field_, which BuildReport passes to the query along with the year. The number of run
 * columns comes from the query's result, so the columns are put together after the data has been
 * fetched.
 */
#include "paydesk/reportforms/formjtgsgzffhzb.h"

#include <initializer_list>

#include "paydesk/reportforms/formjtgsgzffhzbtj.h"
#include "paydesk/reports/grouppayout.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "集团公司工资发放汇总表";

}  // namespace

TFormJTGSgzFfHzb::TFormJTGSgzFfHzb(vcl::TComponent* owner)
    : TFormStatisticsFrame(owner, "FormJTGSgzFfHzb", WindowCaption, 10340) {
    AddLabel("LabelXMMC", "项目名称：", 8, 12);
    ComboBoxXMmc = vcl::Place<vcl::TComboBox>(this, PanelCondition, "ComboBoxXMmc", 76, 8, 160, 24);
    // The year alone: no span of runs, every run of the year is a column.
    SpinEdityear->SetLeft(250);
    vcl::TLabel& yearLabel = vcl::RequireTyped<vcl::TLabel>(*this, "LabelYear");
    yearLabel.SetCaption("年");
    yearLabel.SetLeft(318);
    // The span controls are hidden, not deleted, so the frame's pointers to them stay valid.
    for (const char* name : {"Labeldao", "Labelci"}) vcl::RequireTyped<vcl::TLabel>(*this, name).SetVisible(false);
    SpinEditStartCs->SetVisible(false);
    SpinEditEndCs->SetVisible(false);
    // The printed heading repeats the condition line.
    for (vcl::TComponent* control : std::initializer_list<vcl::TComponent*>{
             &vcl::RequireTyped<vcl::TLabel>(*this, "LabelXMMC"), ComboBoxXMmc, SpinEdityear, &yearLabel})
        FormPrintZB->OtherItems().Add().SetComponent(control);
    DoCreate();
}

void TFormJTGSgzFfHzb::ShowStep(const TFormJTGSgzFfHzbTJ& conditions) {
    field_ = base::Trimmed(conditions.FieldName);
    // The limits go in before the text, so the year is set against the new range and not one left
    // from an earlier opening.
    SpinEdityear->SetMinValue(conditions.SpinEdityear->MinValue());
    SpinEdityear->SetMaxValue(conditions.SpinEdityear->MaxValue());
    // With equal limits there is no other year to choose: 2023 to 2023 disables the box, 2021 to
    // 2023 enables it.
    SpinEdityear->SetEnabled(conditions.SpinEdityear->MinValue() != conditions.SpinEdityear->MaxValue());
    SpinEdityear->SetText(base::Trimmed(conditions.SpinEdityear->Text()));
    // ShowStep can run again on a window already open, so the old entries go first or the items
    // would be listed twice.
    ComboBoxXMmc->Items().Clear();
    reports::FillWageItemCombo(*ComboBoxXMmc);
    ComboBoxXMmc->SetText(conditions.ComboBoxXMmc->Text());
    RefreshReport();
    if (ComboBoxXMmc->Enabled()) ComboBoxXMmc->SetFocus();
}

bool TFormJTGSgzFfHzb::CheckConditions() {
    // The year comes first: a bad one returns before field_ is touched.
    if (!reports::CheckReportYear(*SpinEdityear)) return false;
    field_ = base::Trimmed(reports::LookupItemFieldName(base::Trimmed(ComboBoxXMmc->Text())));
    if (field_.empty()) {
        ComboBoxXMmc->SetFocus();
        return false;
    }
    return true;
}

void TFormJTGSgzFfHzb::BuildReport() {
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const std::string year = base::Trimmed(SpinEdityear->Text());
    const reports::TGroupPayoutSummary summary = reports::GroupPayoutSummary(
        db, StatisticsScope(), {base::Trimmed(ComboBoxXMmc->Text()), field_, 2}, year);
    std::vector<TStatColumn> columns{{"Gsmc", "公司名称", false, 0, 160}};
    // Three runs give CS1 to CS3, headed 第1次 to 第3次, which makes five columns with the company and
    // the total.
    for (int run = 1; run <= summary.Runs; ++run)
        columns.push_back({"CS" + std::to_string(run), "第" + std::to_string(run) + "次", true, 2, 80});
    columns.push_back({"ze", "总额", true, 2, 90});
    // Without data the headings still appear over an empty grid, so figures from an earlier
    // refresh do not stay beside the message.
    if (summary.Outcome != reports::TGroupPayoutSummary::Filled) {
        ShowRows(columns, {});
        ShowMessageBox(summary.Outcome == reports::TGroupPayoutSummary::NoItem ? "没有这样的工资项。"
                                                                                : "选择条件内没有数据.",
                       pmInformation);
        return;
    }
    std::vector<std::vector<std::string>> cells;
    for (const reports::TPayoutRunRow& row : summary.Rows) {
        // Cells are matched to columns by position: company, one value per run, total. A row needs
        // exactly summary.Runs values, or its total lands under the wrong heading.
        std::vector<std::string> line{row.Company};
        for (const base::Currency& value : row.Runs) line.push_back(AmountText(value));
        line.push_back(AmountText(row.Total));
        cells.push_back(std::move(line));
    }
    ShowRows(columns, cells);
}

void OpenGroupPayoutSummary(const TFormJTGSgzFfHzbTJ& conditions) {
    StatisticsWindow<TFormJTGSgzFfHzb>(WindowCaption).ShowStep(conditions);
}

}  // namespace paydesk

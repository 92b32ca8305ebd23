/*
 * Sums a changeable list of wage items per company over a span of runs. ShowStep takes the span,
 * loads the default list into Items and refreshes; the 项目 command lets the user alter Items and
 * refreshes again. BuildReport derives both the columns and the query from Items, which keeps
 * headings and values in step.
 */
#include "paydesk/reportforms/formjtgsgzxmhzb.h"

#include "paydesk/reportforms/formffndcstj.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "集团公司工资项目汇总表";

}  // namespace

TFormJTGSgzxmhzb::TFormJTGSgzxmhzb(vcl::TComponent* owner)
    : TFormStatisticsFrame(owner, "FormJTGSgzxmhzb", WindowCaption, 10330) {
    AddSpeedItem("SpeedItemXM", "项目", [this] { SpeedItemXMClick(); });
    vcl::NewMenuItem(this, &MenuItem("MExec"), "MExec_XM", " 项目(&M)", [this] { SpeedItemXMClick(); })
        ->SetShortCut(vcl::TextToShortCut("Ctrl+M"));
    vcl::NewMenuItem(this, PopupMenuZB->Items(), "MPop_XM", " 项目(&M)", [this] { SpeedItemXMClick(); });
    DoCreate();
}

void TFormJTGSgzxmhzb::ShowStep(const TFormFfndCSTj& conditions) {
    TakeRange(*conditions.SpinEdityear, *conditions.SpinEditStartCs, *conditions.SpinEditEndCs);
    try {
        wages::TProviderPayrollDatabase db = reports::ReportDatabase();
        Items = reports::GroupItems(db, StatisticsScope());
    } catch (const base::Exception&) {
        // After a failed load the list is emptied, so the refresh below cannot use items left from
        // an earlier opening.
        Items.clear();
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
    }
    RefreshReport();
}

void TFormJTGSgzxmhzb::SpeedItemXMClick() {
    // The chooser works on Items itself; when it answers false, no new query is run.
    if (ChooseStatisticsItems(Items)) RefreshReport();
}

void TFormJTGSgzxmhzb::BuildReport() {
    std::vector<TStatColumn> columns{{"Gsmc", "公司名称", false, 0, 160}};
    for (const reports::TGZFields& item : Items)
        columns.push_back({item.FieldName, reports::ItemCaption(item.Name, true), true, 2, 80});
    // With no items there is nothing to sum, so the query is skipped and the company heading
    // stands alone.
    if (Items.empty()) {
        ShowRows(columns, {});
        return;
    }
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const auto rows = reports::GroupItemSummary(db, StatisticsScope(), Items, Range());
    if (rows.empty()) {
        ShowMessageBox("选择条件内没有数据.", pmInformation);
        ShowRows(columns, {});
        return;
    }
    std::vector<std::vector<std::string>> cells;
    for (const reports::TCompanyRow& row : rows) {
        std::vector<std::string> line{row.Company};
        // Values go in by position and must follow the order of Items, from which the columns were
        // made.
        for (const base::Currency& value : row.Values) line.push_back(AmountText(value));
        cells.push_back(std::move(line));
    }
    ShowRows(columns, cells);
}

void OpenGroupItemSummary(const TFormFfndCSTj& conditions) {
    StatisticsWindow<TFormJTGSgzxmhzb>(WindowCaption).ShowStep(conditions);
}

}  // namespace paydesk

/*
 * Sums the chosen wage items per wage category over a span of runs. ShowStep loads the company's
 * items into Items, the 项目 command replaces them from the shared chooser, and both refresh so that
 * BuildReport queries with the current list. The window also switches off a program-wide grid
 * layout option for as long as it lives.
 */
#include "paydesk/reportforms/formjthzlbgztjb.h"

#include "common/controls/gridlayout.h"
#include "paydesk/reportforms/formffndcstj.h"
#include "paydesk/reportforms/formselectgzx.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "platform/vcl/place.h"
#include "platform/base/exceptions.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "汇总类别工资统计表";

}  // namespace

TFormJTHzLbGzTjb::TFormJTHzLbGzTjb(vcl::TComponent* owner)
    : TFormStatisticsFrame(owner, "FormJTHzLbGzTjb", WindowCaption, 10350),
      savedLayoutOption_(common::GblAutoSaveGridFormat) {
    // The initializer list has already saved the old value; setting false any earlier would lose
    // it.
    common::GblAutoSaveGridFormat = false;
    AddSpeedItem("SpeedItemXM", "项目", [this] { SpeedItemXMClick(); });
    vcl::NewMenuItem(this, &MenuItem("MExec"), "MExec_XM", " 项目(&M)", [this] { SpeedItemXMClick(); })
        ->SetShortCut(vcl::TextToShortCut("Ctrl+M"));
    vcl::NewMenuItem(this, PopupMenuZB->Items(), "MPop_XM", " 项目(&M)", [this] { SpeedItemXMClick(); });
    DoCreate();
}

TFormJTHzLbGzTjb::~TFormJTHzLbGzTjb() {
    // The option is global, so it must be put back for the other grids when this window goes.
    common::GblAutoSaveGridFormat = savedLayoutOption_;
}

void TFormJTHzLbGzTjb::ShowStep(const TFormFfndCSTj& conditions) {
    TakeRange(*conditions.SpinEdityear, *conditions.SpinEditStartCs, *conditions.SpinEditEndCs);
    try {
        wages::TProviderPayrollDatabase db = reports::ReportDatabase();
        Items = reports::CompanyNumericItems(db, StatisticsScope());
    } catch (const base::Exception& e) {
        // The refresh below then finds no items and BuildReport returns at once, instead of
        // querying with an earlier list.
        Items.clear();
        ShowMessageBox(reports::DatabaseTrouble + e.Message(), pmInformation);
    }
    RefreshReport();
}

void TFormJTHzLbGzTjb::SpeedItemXMClick() {
    // The chooser outlives its modal run, so its result can still be read here; the null test
    // covers one that has been destroyed.
    if (SelectCompanyWageItems(Items) != vcl::mrOk || !WageItemChooser()) return;
    Items = reports::StatisticsItems(WageItemChooser()->ChosenItems);
    RefreshReport();
}

void TFormJTHzLbGzTjb::BuildReport() {
    // Returns before ShowRows, so this method leaves the grid as it is.
    if (Items.empty()) return;
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const reports::TCategoryStatistics result =
        reports::SummaryCategoryStatistics(db, StatisticsScope(), Items, Range());
    if (result.Outcome == reports::TCategoryStatistics::NoData) {
        ShowMessageBox("选择条件内没有数据.", pmInformation);
        return;
    }
    if (result.Outcome == reports::TCategoryStatistics::NoCategories) {
        ShowMessageBox("本公司的工资类别数据表数据丢失。", pmError);
        return;
    }
    std::vector<TStatColumn> columns{{"lbmc", "类别名称", false, 0, 160}};
    for (const reports::TGZFields& item : Items)
        columns.push_back({item.FieldName, reports::ItemCaption(item.Name, true), true, item.FieldDec, 80});
    std::vector<std::vector<std::string>> cells;
    for (const reports::TCategoryStatRow& row : result.Rows) {
        std::vector<std::string> line{row.Category};
        // Values[i] belongs to Items[i], so a row needs at least as many values as there are
        // items. The item's FieldDec also sets its column's decimals, which keeps cell text and
        // column alike.
        for (std::size_t i = 0; i < Items.size(); ++i) line.push_back(AmountText(row.Values[i], Items[i].FieldDec));
        cells.push_back(std::move(line));
    }
    ShowRows(columns, cells);
}

void OpenSummaryCategoryStatistics(const TFormFfndCSTj& conditions) {
    StatisticsWindow<TFormJTHzLbGzTjb>(WindowCaption).ShowStep(conditions);
}

}  // namespace paydesk

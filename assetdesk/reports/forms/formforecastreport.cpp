/*
 * Shows the depreciation forecast in a grid fed by a data set, grouped by department or by
 * category. ShowForecastReport finds or creates the window and labels it, and the first show
 * builds the report. After that the grouping button and the check boxes rebuild it through
 * RefreshClick. Each build reads the work rows and the groups, forms the report lines and replaces
 * columns and rows together.
 */
#include "assetdesk/reports/forms/formforecastreport.h"

#include "assetdesk/closing/monthlink.h"
#include "assetdesk/forecast/depreciationforecast.h"
#include "assetdesk/forecast/forecastreportlines.h"
#include "assetdesk/session/session.h"
#include "common/controls/gridlayout.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/print/engine/formprint.h"
#include "platform/vcl/menus.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

// The report lines as the rows of the report's data set, in the order built.
data::DataPacket LinesPacket(const std::vector<TForecastLine>& lines, bool byDepartment) {
    data::DataPacket p;
    // The second field is named after the grouping, and BuildForecastReport must add its column
    // under the same name.
    p.Fields = {{"NO", data::ftInteger},        {byDepartment ? "bmmc" : "zclb", data::ftString, 120},
                {"zcmc", data::ftString, 60},   {"yz", data::ftFloat},
                {"yzje", data::ftFloat},        {"Ljzj", data::ftFloat},
                {"jcz", data::ftFloat},         {"jz", data::ftFloat}};
    int no = 0;
    for (const TForecastLine& l : lines) {
        data::PacketRow row;
        // Values follow the fields by position, so a change to one list needs the same change in
        // the other. The numbers start at 0 and record the order of the lines.
        row.Values = {no++, l.label, l.zcmc, l.yz, l.yzje, l.ljzj, l.jcz, l.jz};
        p.Rows.push_back(std::move(row));
    }
    return p;
}

}  // namespace

TFormForecastReport::TFormForecastReport(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormForecastReport", "预测分析报表", 10886, true, false, false}) {
    SpeedItemFind->SetVisible(false);
    NExec_Find->SetVisible(false);
    NPop_Find->SetVisible(false);
    SpeedItemFilter = AddCommand("SpeedItemFilter", "筛选", [this] { Filter->Execute(); });
    SpeedItemundo = AddCommand("SpeedItemundo", "恢复", [this] {
        Rows.SetFiltered(false);
        Rows.SetFilter("");
    });
    SpeedItemLb = AddCommand("SpeedItemLb", "类别", [this] {
        byDepartment_ = !byDepartment_;
        // The caption names the grouping the next click brings: while departments are shown it
        // reads "类别", the category.
        SpeedItemLb->SetCaption(byDepartment_ ? "类别" : "部门");
        RefreshClick();
    });
    LabelYCRQ = new vcl::TLabel(this);
    LabelYCRQ->SetName("LabelYCRQ");
    LabelYCRQ->SetParent(PanelTop);
    LabelYCRQ->SetBounds(16, 48, 220, 18);
    auto check = [this](const char* name, const char* caption, int left) {
        auto* box = new vcl::TCheckBox(this);
        box->SetName(name);
        box->SetParent(PanelTop);
        box->SetCaption(caption);
        box->SetBounds(left, 46, 140, 22);
        box->OnClick = [this](vcl::TObject*) {
            // A box changed before the first show must not start a build; the first show reads its
            // state anyway.
            if (shown_) RefreshClick();
        };
        return box;
    };
    CheckBoxExpand = check("CheckBoxExpand", "展开明细资产", 260);
    CheckBoxZCSH = check("CheckBoxZCSH", "包括未审核的资产", 420);
    FormPrint->OtherItems().Add().SetComponent(LabelYCRQ);
    FormPrint->PrintIfEmpty = false;
    // The grids keep no layouts while the report is open; the set's option stays as it is.
    savedAutoSave_ = common::GblAutoSaveGridFormat;
    common::GblAutoSaveGridFormat = false;
    // The first show alone builds the report; later ones return at once. The grouping starts with
    // departments, which fits the button's first caption "类别".
    OnShow = [this](vcl::TObject*) {
        if (shown_) return;
        shown_ = true;
        byDepartment_ = true;
        ArrangePage();
        RefreshClick();
    };
}

// Puts back the global option the constructor saved. This relies on one window at a time, since a
// second would save the false set by the first.
TFormForecastReport::~TFormForecastReport() {
    common::GblAutoSaveGridFormat = savedAutoSave_;
}

// The period is year and month without a separator: "202403" shows as 2024 and 03. A text shorter
// than four characters makes the second substr throw std::out_of_range.
void TFormForecastReport::SetEndPeriod(const std::string& end) {
    LabelYCRQ->SetCaption("预测截止日期: " + end.substr(0, 4) + " 年 " + end.substr(4, 2) + " 月");
}

void TFormForecastReport::RefreshClick() {
    vcl::Screen->SetCursor(vcl::crHourGlass);
    BuildForecastReport(byDepartment_, CheckBoxExpand->Checked());
    vcl::Screen->SetCursor(vcl::crDefault);
}

// All reading comes before any change to the grid, so a database error caught here or an empty
// result leaves the last report on screen.
void TFormForecastReport::BuildForecastReport(bool byDepartment, bool expand) {
    TMonthLink link("ProviderZJjs");
    TMonthContext c = link.Context();
    TDepreciationForecast forecast(c.card, c.options.depreciation);
    std::vector<TForecastRow> rows;
    std::vector<TForecastGroup> groups;
    try {
        // The check box is negated: unticked passes true, and ticked, which includes unaudited
        // assets, passes false.
        rows = forecast.ReadWorkRows(!CheckBoxZCSH->Checked());
    } catch (const base::EDatabaseError& e) {
        vcl::MessageDlg("打开数据库失败！" + e.Message(), vcl::mtInformation, {vcl::mbOK});
        return;
    }
    if (rows.empty()) {
        vcl::MessageDlg("没有预测的数据.", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    try {
        groups = ReadForecastGroups(c.card, byDepartment);
    } catch (const base::EDatabaseError& e) {
        vcl::MessageDlg("打开数据库失败！" + e.Message(), vcl::mtInformation, {vcl::mbOK});
        return;
    }
    const TAssetSession& s = Session();
    // The code rule has to belong to the same grouping as the groups read above, as department and
    // category codes each have their own.
    const std::vector<TForecastLine> lines = BuildForecastLines(
        rows, groups, byDepartment ? s.GszDeptCodeRule : s.FszCategoryCodeRule, byDepartment, expand);
    // The columns of this build replace those of the last.
    Filter->GridCols().Clear();
    Filter->GridItems().Clear();
    AddFilterColumn(byDepartment ? "bmmc" : "zclb", byDepartment ? "部门名称" : "资产类别", 100,
                    false);
    // The packet carries the asset name in either case; the column appears only when single assets
    // are listed.
    if (expand) AddFilterColumn("zcmc", "资产名称", 100, false);
    AddFilterColumn("yz", "原值", 140, true);
    AddFilterColumn("yzje", "月折旧额", 140, true);
    AddFilterColumn("Ljzj", "累计折旧", 140, true);
    AddFilterColumn("jcz", "净残值", 140, true);
    AddFilterColumn("jz", "净值", 140, true);
    // The packet gets the same grouping flag as the columns above, which keeps the field names and
    // column names in step.
    SetGridRows(LinesPacket(lines, byDepartment));
    Filter->BuildGridColumns();
}

// The end period goes into the label alone; BuildForecastReport does not take it and shows the
// work rows as it reads them.
void ShowForecastReport(const std::string& end) {
    auto* form = dynamic_cast<TFormForecastReport*>(FindReportWindow("FormForecastReport"));
    if (!form) form = new TFormForecastReport(vcl::Application->MainForm());
    // The label is set before the window is brought up, so a new window already shows its period.
    form->SetEndPeriod(end);
    BringReport(*form);
}

}  // namespace assetdesk

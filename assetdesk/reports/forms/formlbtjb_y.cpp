/*
 * Shows yearly original value and depreciation by asset category in a string grid whose rows can
 * be opened level by level. Refreshing settles the period, loads the first-level categories and
 * the statistics inside the base's LoadGrid, and keeps the statistics in data_. Expanding then
 * asks the database just for the list of child categories and works out the new rows from data_,
 * so it needs a refresh before it. Which rows belong to a branch is not stored: it is read from
 * the lbdm codes in the grid, where a child's code begins with its parent's.
 */
#include "assetdesk/reports/forms/formlbtjb_y.h"

#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/menuitems.h"
#include "common/controls/thstringgrid.h"
#include "common/waitbox.h"
#include "common/print/engine/formprint.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

constexpr const char* TotalLabel = "合计";

}  // namespace

TFormLBTJB_Y::TFormLBTJB_Y(vcl::TComponent* owner)
    : TFormLBTJB_Y(owner, {"FormLBTJB_Y", "固定资产类别年统计表", 10865, false, false, true}, false) {}

TFormLBTJB_Y::TFormLBTJB_Y(vcl::TComponent* owner, const TSetup& setup, bool group)
    : TFormReportBase(owner, setup), group_(group) {
    // Runs before the body of a derived constructor, so what differs for the group comes from
    // group_, already set in the initializer list, and not from a virtual call.
    Build();
}

TFormLBTJB_Y::~TFormLBTJB_Y() = default;

void TFormLBTJB_Y::Build() {
    StringGrid->SetName("THStringGrid_lbTJ_y");
    const bool group = group_;
    // The names are keys: FillGrid and ExpandClick place values by them, and the branch checks
    // read lbdm. A name changed here alone leaves its column blank after a refresh.
    const std::pair<const char*, const char*> columns[] = {
        {"lbmc", "类别名称"},
        {"lbdm", "类别代码"},
        {"ncyz", "原值.年初值"},
        {"YZZJ", "原值.增加"},
        {"YZJS", "原值.减少"},
        {"nmyz", group ? "原值.期末值" : "原值.年末值"},
        {"ncljzj", "累计折旧.年初值"},
        {"LJZJZJ", "累计折旧.增加"},
        {"LJZJJS", "累计折旧.减少"},
        {"nmljzj", group ? "累计折旧.期末值" : "累计折旧.年末值"},
        {"ZJ", group ? "折旧额" : "年折旧额"},
        {"nmjz", group ? "期末净值" : "年末净值"}};
    for (const auto& [name, caption] : columns) {
        const bool money = std::string(name) != "lbmc" && std::string(name) != "lbdm";
        AddColumn(name, caption, money ? 84 : 96, money, money ? vcl::taRightJustify : vcl::taLeftJustify);
    }
    Label1 = new vcl::TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(PanelTop);
    Label1->SetCaption("期间：");
    Label1->SetBounds(16, 48, 40, 18);
    // Moves the base's year box from 16 to 58 to make room for the label, which ends at 56. The
    // year's own label follows at 126, past the box's end at 122.
    SpinEditYear->SetLeft(58);
    Labelyear->SetLeft(126);
    common::TOtherItem& period = FormPrint->OtherItems().Add();
    period.SetComponent(Label1);
    period.Left = 260;
    period.Top = 90;
    SpinEditYear->SetText(Session().GszBusinessDate.substr(0, 4));
    SpeedItemLBOpen = AddCommand("SpeedItemLBOpen", "展开", [this] { ExpandClick(); });
    SpeedItemLBOpen->SetHint("展开类别分支");
    SpeedItemLBcomp = AddCommand("SpeedItemLBcomp", "合并", [this] { CollapseClick(); });
    SpeedItemLBcomp->SetHint("合并类别分支");
    NExec_Open = common::AddMenuItem(this, NExec, "NExec_Open", "展开下级类别", "", [this](vcl::TObject*) { ExpandClick(); });
    NExec_Comp = common::AddMenuItem(this, NExec, "NExec_Comp", "合并下级类别", "", [this](vcl::TObject*) { CollapseClick(); });
}

std::optional<TYearlyPeriod> TFormLBTJB_Y::ChoosePeriod(const std::string& year) {
    const TAssetSession& s = Session();
    const TYearlyPeriodChoice choice = ChooseYearlyPeriod(year, s.FszStartDate, s.GszBusinessDate);
    if (!choice.period) vcl::MessageDlg(choice.refusal, vcl::mtError, {vcl::mbOK});
    return choice.period;
}

std::vector<TCodeName> TFormLBTJB_Y::LoadCategories(int length, const std::string& parent) const {
    const TAssetSession& s = Session();
    TProviderCardDatabase db(TDataModuleConnect::Instance().Connection(), "ProviderZJjs");
    return LoadCodeList(db, YearlyCategoryListSql(s.GszCompanyCode, length, parent, group_, s.Oracle()));
}

void TFormLBTJB_Y::RefreshClick() {
    const std::string year = base::Trimmed(SpinEditYear->Text());
    // Settled before LoadGrid, which begins by emptying the grid: a refused period leaves the rows
    // on screen as they were.
    const std::optional<TYearlyPeriod> period = ChoosePeriod(year);
    if (!period) return;
    const TAssetSession& s = Session();
    const TYearlyInput input{s.GszCompanyCode, year, *period, group_, s.Oracle()};
    LoadGrid([&] {
        const std::vector<TCodeName> categories = LoadCategories(FirstLevelLength(s.FszCategoryCodeRule), {});
        // Ends the refresh before the statistics are read; LoadGrid turns the exception into an
        // error message.
        if (categories.empty()) throw EReportStop("没有类别数据，", true);
        TProviderCardDatabase db(TDataModuleConnect::Instance().Connection(), "ProviderZJjs");
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        data_ = TYearlyStatistics::Load(db, procedures, input,
                                        [](const std::string& text) { common::ShowWaitBox(3, text); });
        // Set once Load has returned, so a load that throws leaves these two and data_ as the last
        // successful load made them.
        YearText = year;
        Period = *period;
        return data_->Rows(categories, true);
    });
}

bool TFormLBTJB_Y::IsBranchOpen(const std::string& code) const {
    const int column = StringGrid->ColumnIndexByName("lbdm");
    for (int r = 1; r < StringGrid->RowCount(); ++r) {
        const std::string other = base::Trimmed(StringGrid->Cells(column, r));
        // The test for a longer code keeps the category itself out: for 01, the code 0102 counts,
        // while 01 and 02 do not.
        if (other.size() > code.size() && other.compare(0, code.size(), code) == 0) return true;
    }
    return false;
}

void TFormLBTJB_Y::RemoveBranchRows(const std::string& code) {
    const int column = StringGrid->ColumnIndexByName("lbdm");
    // Goes from the bottom up, because deleting a row moves up those below it and a downward pass
    // would step over some.
    for (int r = StringGrid->RowCount() - 1; r >= 1; --r) {
        const std::string other = base::Trimmed(StringGrid->Cells(column, r));
        if (other.size() > code.size() && other.compare(0, code.size(), code) == 0) StringGrid->DeleteRow(r);
    }
}

void TFormLBTJB_Y::ExpandClick() {
    const int row = StringGrid->Row();
    // Keeps out the header, the last row (the total, or the blank row of an empty grid) and a
    // click before the first refresh. With 5 rows in all, rows 1 to 3 pass.
    if (row < 1 || row >= StringGrid->RowCount() - 1 || !data_) return;
    const std::string code = CurrentCell("lbdm");
    if (code.empty() || code == TotalLabel || IsBranchOpen(code)) return;
    const std::string& rule = Session().FszCategoryCodeRule;
    // A code of full length is on the lowest level of the coding rule, so no query is made for it.
    if (static_cast<int>(code.size()) == CodeFullLength(rule)) {
        vcl::MessageDlg("选择的类别是明细类别，不能展开", vcl::mtError, {vcl::mbOK});
        return;
    }
    std::vector<TCodeName> children;
    try {
        children = LoadCategories(ChildCodeLength(rule, code), code);
    } catch (const base::EDatabaseError&) {
        vcl::MessageDlg("后台数据库出错！", vcl::mtError, {vcl::mbOK});
        return;
    }
    if (children.empty()) {
        vcl::MessageDlg("选择的类别没有下级类别，不能展开", vcl::mtError, {vcl::mbOK});
        return;
    }
    common::ShowWaitBox(3, "正在装入数据，请稍后！");
    const TReportRows rows = data_->Rows(children, false);
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        // Puts the children in list order right under their parent: with the parent in row 3,
        // three children go to rows 4, 5 and 6.
        const int at = row + 1 + static_cast<int>(i);
        StringGrid->InsertRow(at);
        for (std::size_t c = 0; c < rows.columns.size(); ++c)
            StringGrid->SetCellByName(at, rows.columns[c], rows.cells[i][c]);
    }
    common::HideWaitBox();
}

void TFormLBTJB_Y::CollapseClick() {
    const std::string code = CurrentCell("lbdm");
    if (code.empty() || code == TotalLabel) return;
    // Deeper levels go too. data_ is kept, so the branch can be opened again without a refresh.
    RemoveBranchRows(code);
}

void OpenCategoryYearStatistics() {
    if (!ReportOpenChecks("(固资)公司汇总分类折旧表_查询", "对不起,您没有查询固定资产类别年度统计表的权限。")) return;
    // The name must be the one the constructor's setup gives, or an open window is not found and a
    // second one is made.
    auto* form = dynamic_cast<TFormLBTJB_Y*>(FindReportWindow("FormLBTJB_Y"));
    if (!form) form = new TFormLBTJB_Y(vcl::Application->MainForm());
    BringReport(*form);
}

}  // namespace assetdesk

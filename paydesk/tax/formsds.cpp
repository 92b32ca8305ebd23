/*
 * Shows the income tax withheld per employee for the chosen runs, with totals, rate subtotals,
 * filtering, printing and output. FormShow and the refresh command load the rates, the taxable
 * item and the employees, then BuildTaxList combines them with the queried totals and fills the
 * grid. That loading has to come first, since BuildTaxList uses the brackets, decimals and
 * employees as they stand in the form. The other commands change one input, such as the filter or
 * the runs, and rebuild through the same path. With withholding switched off for the account set
 * the grid stays empty.
 */
#include "paydesk/tax/formsds.h"

#include "common/controls/toolbarsize.h"
#include "common/desk/deskhost.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/tax/formkssetup.h"
#include "paydesk/tax/formsdsfilter.h"
#include "paydesk/tax/formslsetup.h"
#include "paydesk/wages/wagedatareader.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// Also the key by which the opener finds a window already open, so the form's caption must stay
// equal to it.
constexpr const char* WindowCaption = "个人所得税表";
constexpr int TaxRight = 65;  // (工资)个调税计算_编辑
constexpr const char* NotWithheld = "请注意，账套参数中未设置代扣个人所得税。";

}  // namespace

TFormSDS::TFormSDS(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormSDS");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(10130);
    SetBounds(0, 0, 860, 520);
    // Comes before the grid is built, because the grid is given the PopupMenu1 created in there.
    BuildCommands();
    PanelDraw1 = vcl::Place<vcl::TPanel>(this, this, "PanelDraw1", 0, 44, 860, 76);
    PanelDraw1->SetAlign(vcl::alTop);
    PanelDraw1->SetCaption("");
    LabelTitle = vcl::Place<vcl::TLabel>(this, PanelDraw1, "LabelTitle", 360, 6, 140, 26, WindowCaption);
    LabelTitle->Font().SetHeight(-20);
    PanelDraw1->OnResize = [this](vcl::TObject*) {
        // Centres the title while it fits: a width of 860 and a label of 140 give a left edge of
        // 360.
        if (LabelTitle->Width() < PanelDraw1->Width())
            LabelTitle->SetLeft((PanelDraw1->Width() - LabelTitle->Width()) / 2);
    };
    vcl::Place<vcl::TLabel>(this, PanelDraw1, "Label1", 12, 46, 16, 18, "第");
    WEditCs = vcl::Place<common::TWEdit>(this, PanelDraw1, "WEditCs", 30, 42, 44, 24);
    WEditCs->SetDataType(common::wdInteger);
    vcl::Place<vcl::TLabel>(this, PanelDraw1, "Label2", 78, 46, 16, 18, "次");
    LabelRS = vcl::Place<vcl::TLabel>(this, PanelDraw1, "LabelRS", 120, 46, 140, 18, "");
    CheckBoxShow = vcl::Place<vcl::TCheckBox>(this, PanelDraw1, "CheckBoxShow", 560, 44, 130, 20,
                                              "显示不纳税个人");
    // Checked before OnClick is attached further down, so setting the default cannot start a list
    // before any data is loaded.
    CheckBoxShow->SetChecked(true);
    CheckBoxSLSUM = vcl::Place<vcl::TCheckBox>(this, PanelDraw1, "CheckBoxSLSUM", 700, 44, 130, 20,
                                               "显示税率小计");
    WStringgrid_SDS = vcl::Place<common::TWStringgrid>(this, this, "WStringgrid_SDS", 0, 120, 860, 400);
    WStringgrid_SDS->SetAlign(vcl::alClient);
    WStringgrid_SDS->SetColCount(9);
    WStringgrid_SDS->SetFixedCols(0);
    // One heading row and one data row is the smallest grid used here; FillRows keeps to the same
    // minimum.
    WStringgrid_SDS->SetRowCount(2);
    WStringgrid_SDS->SetPopupMenu(PopupMenu1);
    struct TCol {
        const char* title;
        int width;
        bool money;
    };
    // The order of this table is the column order of the tax rows: FillRows copies cell c of a row
    // straight into column c, so both must change together.
    const TCol cols[] = {{"职员姓名", 90, false},  {"月份", 64, false},      {"扣税工资项目", 100, false},
                         {"总收入额", 96, true},   {"扣税基数", 70, false},  {"应纳税部分", 96, true},
                         {"税率(%)", 60, false},   {"速算扣除数", 84, true}, {"扣缴所得税额", 96, true}};
    for (int c = 0; c < 9; ++c) {
        common::TWColumn* column = WStringgrid_SDS->Column(c);
        column->Title().SetCaption(cols[c].title);
        column->SetWidth(cols[c].width);
        column->SetReadOnly(true);
        column->SetDataType(cols[c].money ? common::ctCurrency : common::ctString);
        // Two decimals are only the starting value for the last column; LoadRateTable replaces it
        // with the decimals of the account set.
        if (cols[c].money) column->SetDataDec(2);
        if (cols[c].money || c == 4 || c == 6) column->SetAlignment(vcl::taRightJustify);
        WStringgrid_SDS->SetCells(c, 0, cols[c].title);
    }
    CheckBoxShow->OnClick = [this](vcl::TObject*) {
        if (Session().gvKSBZ) BuildTaxList(true);
    };
    CheckBoxSLSUM->OnClick = [this](vcl::TObject*) { CheckBoxSLSUMClick(); };

    FormPrint1 = new common::TFormPrint(this);
    FormPrint1->SetName("FormPrint1");
    FormPrint1->SetGrid(WStringgrid_SDS);
    // PrintList fills these items by position 0 to 3, so their order here must match the texts set
    // there.
    for (common::TPDataType kind : {common::ptTitle, common::ptNormal, common::ptPrintMan, common::ptDate})
        FormPrint1->OtherItems().Add().DataType = kind;
    ExpandPrint21 = new common::TExpandPrint2(this);
    ExpandPrint21->SetName("ExpandPrint21");
    ExpandPrint21->ASprint = FormPrint1;

    OnShow = [this](vcl::TObject*) { FormShow(); };
    // Ends the log entry opened in FormShow and sets the number back to -1, the mark for no open
    // entry. caFree makes the form destroy itself, as the opener keeps no pointer to it.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logNumber_);
        logNumber_ = -1;
        action = vcl::caFree;
    };
    DoCreate();
}

void TFormSDS::BuildCommands() {
    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1");
    SpeedBar1->OnDblClick = nullptr;  // this bar keeps its button size
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    // These two actions are shared by the menus and the speed bar, so a command does the same
    // wherever it is chosen.
    const auto scope = [this] { Speed_KSClick(); };
    const auto rates = [] { ShowIncomeTaxRateTable(); };
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenu1->Items(), "NFile", "文件(&F)");
    vcl::NewMenuItem(this, file, "N_priview", "打印预览(&R)", [this] { PrintList(true, true); });
    vcl::NewMenuItem(this, file, "N2", "打印(&P)", [this] { PrintList(false, true); });
    vcl::NewMenuItem(this, file, "NOut", "数据输出", [this] { ExpandPrint21->Execute(); });
    vcl::NewMenuItem(this, file, "N5", "退出(&X)", [this] { Close(); });
    vcl::TMenuItem* run = vcl::NewMenuItem(this, MainMenu1->Items(), "NRun", "执行(&R)");
    vcl::NewMenuItem(this, run, "NKS", "设置个人收入调节税期间(&S)", scope);
    vcl::NewMenuItem(this, run, "NSL", "个人所得税税率表(&T)", rates);
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PKS", "设置个人收入调节税期间(&S)", scope);
    SetMenu(MainMenu1);
    struct TButton {
        const char* section;
        const char* name;
        const char* caption;
        std::function<void()> action;
    };
    // The print commands differ from those of the file menu: the buttons skip the print setup,
    // while the menu items ask for it first.
    const TButton buttons[] = {
        {"文件", "Speed_priview", "预览", [this] { PrintList(true, false); }},
        {"文件", "Speed_print", "打印", [this] { PrintList(false, false); }},
        {"执行", "Speed_KS", "扣税", scope},
        {"执行", "Speed_SL", "税率", rates},
        {"执行", "SpeedItemReflash", "刷新", [this] { SpeedItemReflashClick(); }},
        {"执行", "SpeedItemFilter", "筛选", [this] { SpeedItemFilterClick(); }},
        {"执行", "SpeedItemUnFilter", "恢复", [this] { SpeedItemUnFilterClick(); }},
        {"帮助", "Speed_help", "帮助", [] { vcl::Application->HelpContext(10130); }},
        {"帮助", "Speed_exit", "退出", [this] { Close(); }},
    };
    for (const TButton& b : buttons) {
        // The action is copied into the handler because the button table ends with this method.
        const auto action = b.action;
        SpeedBar1->AddButton(b.section, b.name, b.caption, [action](vcl::TObject*) { action(); });
    }
    SpeedBar1->ArrangeItems();
}

vcl::TSpeedItem& TFormSDS::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormSDS::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

// Reads the run number from the edit box. An empty, non-numeric or too large text gives 0, while a
// text such as "3a" gives 3, since stoi stops at the first character that is no digit.
int TFormSDS::Run() const {
    try {
        return std::stoi(WEditCs->Text());
    } catch (const std::exception&) {
        return 0;
    }
}

// Loads the rounding and the rate brackets that BuildTaxList computes with, and gives the tax
// column the same number of decimals.
void TFormSDS::LoadRateTable() {
    const tax::TTaxSession values = tax::TTaxLink::SessionValues();
    decimals_ = tax::LoadTaxDecimals(link_.Database(), values);
    WStringgrid_SDS->Column(8)->SetDataDec(decimals_);
    brackets_ = wages::LoadTaxBrackets(link_.Database(), values.gsdm);
}

void TFormSDS::FormShow() {
    Filter = {};
    PersonCount = 0;
    FormPrint1->GridTop = 80;
    // Set before the employees are loaded and TaxRuns is filled, because both take the run from
    // this box.
    WEditCs->SetText(std::to_string(Session().gvJZCS));
    if (!Session().gvKSBZ) return;
    const tax::TTaxSession values = tax::TTaxLink::SessionValues();
    LoadRateTable();
    item_ = tax::LoadTaxableItem(link_.Database(), values);
    employees_ = tax::LoadTaxEmployees(link_.Database(), values, Run());
    TaxRuns = {WEditCs->Text()};
    BuildTaxList(true);
    // The check keeps a second showing of the form from opening another log entry while one is
    // still open.
    if (logNumber_ < 0) logNumber_ = BeginOperationLog("个人所得税计算");
}

void TFormSDS::FillRows(const std::vector<tax::TTaxRow>& rows) {
    // No rows still give two grid rows, the heading and a blank one; three rows give four.
    WStringgrid_SDS->SetRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
    // The first data row is blanked so that an empty result does not leave old figures in the row
    // that always remains.
    for (int c = 0; c < 9; ++c) WStringgrid_SDS->SetCells(c, 1, "");
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 9; ++c)
            WStringgrid_SDS->SetCells(c, static_cast<int>(r) + 1, rows[r][static_cast<std::size_t>(c)]);
}

void TFormSDS::BuildTaxList(bool withTotal) {
    // The grid is emptied first, so the early return below leaves a blank list and not the figures
    // of an earlier choice.
    FillRows({});
    if (!Session().gvKSBZ || TaxRuns.empty()) return;
    const tax::TTaxSession values = tax::TTaxLink::SessionValues();
    // Read again on each build, because the scope dialog may have stored another taxable item
    // since the last one.
    item_ = tax::LoadTaxableItem(link_.Database(), values);
    const std::map<std::string, double> totals =
        tax::QueryTaxableTotals(link_.Database(), values, TaxRuns, item_.fieldName);
    const bool showUntaxed = CheckBoxShow->Checked();
    // Stays empty when no filter is set, and is then passed on as no test at all.
    std::function<bool(const std::string&, double)> excluded;
    if (!Filter.Empty())
        excluded = [this, &values, showUntaxed](const std::string& zydm, double taxable) {
            return tax::IsExcludedByFilter(link_.Database(), values, Filter, zydm, taxable, showUntaxed);
        };
    const tax::TTaxList list =
        tax::BuildTaxList(brackets_, employees_, totals, decimals_, showUntaxed, excluded);
    std::vector<tax::TTaxRow> rows = tax::TaxRows(list, Session().gvYWRQ.substr(0, 6), item_.name);
    // The total row and head count belong to the plain list only. Without them PersonCount and its
    // label keep what the last full build set.
    if (withTotal) {
        rows.push_back(tax::TaxTotalRow(list));
        PersonCount = static_cast<int>(list.lines.size());
        LabelRS->SetCaption("职员人数：" + std::to_string(PersonCount) + " 人");
    }
    FillRows(rows);
}

void TFormSDS::CheckBoxSLSUMClick() {
    if (!CheckBoxSLSUM->Checked()) {
        BuildTaxList(true);
        return;
    }
    // Built without the total row, which would otherwise be read back as one more employee and
    // counted into the subtotals.
    BuildTaxList(false);
    std::vector<tax::TTaxRow> rows;
    // The rows are taken back from the grid, starting below the heading. A row without a name is
    // skipped, which drops the blank row of an empty list.
    for (int r = 1; r < WStringgrid_SDS->RowCount(); ++r) {
        tax::TTaxRow row;
        for (int c = 0; c < 9; ++c) row.push_back(WStringgrid_SDS->Cells(c, r));
        if (!row[0].empty()) rows.push_back(row);
    }
    FillRows(tax::RateSubtotalRows(rows, decimals_));
}

void TFormSDS::Speed_KSClick() {
    // The result is not needed: after a cancel TaxRuns is unchanged and the rebuild uses the same
    // runs.
    OpenTaxScopeSetup("FormSDS", TaxRuns);
    BuildTaxList(true);
}

void TFormSDS::SpeedItemReflashClick() {
    const tax::TTaxSession values = tax::TTaxLink::SessionValues();
    // A run without data ends here with a message, and the list shown before stays as it is.
    if (tax::CountRunRows(link_.Database(), values, Run()) == 0) {
        ShowMessageBox("选择条件内没有数据.", pmInformation);
        return;
    }
    PersonCount = 0;
    if (!Session().gvKSBZ) return;
    LoadRateTable();
    item_ = tax::LoadTaxableItem(link_.Database(), values);
    employees_ = tax::LoadTaxEmployees(link_.Database(), values, Run());
    // Refreshing returns to the single run in the edit box and drops a wider choice made in the
    // scope dialog. The filter commands come through here too, so they have the same effect.
    TaxRuns = {WEditCs->Text()};
    BuildTaxList(true);
    // The build above always gives the plain list, so the subtotals are put back when their box is
    // checked.
    if (CheckBoxSLSUM->Checked()) CheckBoxSLSUMClick();
}

void TFormSDS::SpeedItemFilterClick() {
    // The refresh follows however the filter dialog was closed, using whatever Filter then holds.
    OpenIncomeTaxFilter(Filter);
    SpeedItemReflashClick();
}

void TFormSDS::SpeedItemUnFilterClick() {
    Filter = {};
    SpeedItemReflashClick();
}

void TFormSDS::PrintList(bool preview, bool withSetup) {
    // Giving up the print setup ends the command before any text of the printout is changed.
    if (withSetup && !FormPrint1->PrintSetup()) return;
    const TPaySession& s = Session();
    FormPrint1->OtherItems().Items(0).Text = withSetup ? s.gvHSDWMC + ":个人所得税表" : WindowCaption;
    FormPrint1->OtherItems().Items(1).Text =
        "单位：" + s.gvHSDWMC + "    第" + WEditCs->Text() + "次";
    FormPrint1->OtherItems().Items(2).Text = "打印人：" + s.gvCZY.Name;
    FormPrint1->OtherItems().Items(3).Text = "打印日期：";
    // Called after the four texts are set, so that the page is prepared with the current unit, run
    // and operator.
    FormPrint1->PreparePrint();
    if (preview)
        FormPrint1->Preview();
    else
        FormPrint1->Print();
}

void RegisterTaxOpeners() {
    RegisterOpener("OpenIncomeTaxList", [] {
        // Only a notice: the window may still be opened, but its list remains empty.
        if (!Session().gvKSBZ) ShowMessageBox(NotWithheld, pmInformation);
        if (!HasAnyRight({TaxRight}, "对不起，您无权进入个人所得税计算")) return;
        // Keeps one tax window at a time; an open one is brought forward before a new form is
        // created.
        if (common::BringChildForward(WindowCaption)) return;
        auto* form = new TFormSDS(common::ChildOwner());
        form->Show();
    });
    RegisterOpener("OpenTaxScope", [] { OpenWageEditorTaxScope(); });
}

}  // namespace paydesk

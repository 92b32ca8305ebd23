/*
 * Shows three grids that break wage amounts into notes and coins, by department, by employee and
 * for the whole selection, and prints the one in view. The constructor only creates the controls;
 * showing the form loads the data, and the settings command loads it again after a new choice. The
 * loaders clear their grid, build SQL from the session and the shared denomination choice, split
 * the amounts row by row and write the sums by column name. Those names are a prefix per grid plus
 * a field or denomination suffix, so the code that builds, fills and hides columns must use the
 * same prefixes.
 */
#include "paydesk/reportforms/formzggzmeb.h"

#include <cstdio>

#include "common/controls/toolbarsize.h"
#include "common/desk/deskhost.h"
#include "common/waitbox.h"
#include "paydesk/reportforms/formfqqd.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paycodes.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "paydesk/wages/payrolldatabase.h"
#include "paydesk/wages/wagedatareader.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// Also the key to the open window: CashListsWindow compares it with the caption of each MDI child
// and OpenCashDenominationLists passes it to BringChildForward. Changing the form's caption at run
// time would break both.
constexpr const char* WindowCaption = "职工工资面额表";
constexpr const char* AllDepartments = "所有部门";
constexpr const char* OpenFailure = "打开数据表出错，请重试。";
constexpr int HelpContextId = 10065;
// A suffix like those of the denominations: with the prefix "BMQD" the column is named "BMQDWFJE".
constexpr const char* RemainderColumn = "WFJE";

using base::QuotedStr;

// Formats with exactly two decimals, so 1234.5 becomes "1234.50". There is no thousands separator.
std::string Money(base::Currency value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.2f", value.ToDouble());
    return text;
}

// The name is given without the grid's prefix, which BuildGrid puts in front of it.
struct TLeadColumn {
    const char* name;
    const char* caption;
    int width;
};

// A list's grid: its leading columns, the amount, the thirteen denominations (prefix and
// suffix) and what they cannot pay.
void BuildGrid(common::TTHStringGrid& grid, const std::string& prefix, std::initializer_list<TLeadColumn> lead) {
    grid.SetAlign(vcl::alClient);
    // For the department list this is 3 leading columns + 13 denominations + 1 remainder = 17. The
    // column calls below must add up to the same number.
    grid.SetColCount(static_cast<int>(lead.size()) + reports::DenominationCount + 1);
    // Row 0 holds the headings. Row 1 stays even when there is no data, and ClearRows relies on
    // it.
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.SetReadOnly(true);
    int c = 0;
    // Each call sets up column c and moves c on, so the order of the calls is the order of the
    // columns.
    const auto column = [&](const std::string& name, const std::string& caption, int width, bool number) {
        common::TGridCol* col = grid.GridCols().Items(c);
        col->SetCaption(caption);
        col->SetColName(name);
        col->SetDataTypePro(common::dpString);
        col->SetReadOnly(true);
        if (number) col->SetAlignment(vcl::taRightJustify);
        grid.SetColWidths(c, width);
        ++c;
    };
    // The amount is the one leading column set to the right. The name is wrapped in a std::string
    // because comparing two char pointers would compare addresses, not text.
    for (const TLeadColumn& l : lead) column(prefix + l.name, l.caption, l.width, std::string(l.name) == "JEHJ");
    for (const reports::TDenomination& d : reports::Denominations) column(prefix + d.suffix, d.caption, 56, true);
    column(prefix + RemainderColumn, "未分金额", 80, true);
}

// The amount, the counts and the remainder of one row.
void PutTotals(common::TTHStringGrid& grid, int row, const std::string& prefix,
               const reports::TDenominationTotals& totals) {
    // Cells are addressed by name, so the values do not depend on the position of a column.
    // counts[i] belongs to Denominations[i], and the two must keep the same order.
    grid.SetCellByName(row, prefix + "JEHJ", Money(totals.amount));
    for (std::size_t i = 0; i < reports::Denominations.size(); ++i)
        grid.SetCellByName(row, prefix + reports::Denominations[i].suffix, std::to_string(totals.split.counts[i]));
    grid.SetCellByName(row, prefix + RemainderColumn, Money(totals.split.remainder));
}

void ClearRows(common::TTHStringGrid& grid) {
    // Shrinking to two rows drops the old data rows but leaves the first one, whose cells must be
    // blanked by hand. Otherwise a query without rows would still show the first record of the
    // previous one.
    grid.SetRowCount(2);
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, 1, "");
}

common::TFormPrint* NewPrint(vcl::TComponent* owner, const char* name, common::TTHStringGrid* grid) {
    auto* print = new common::TFormPrint(owner);
    print->SetName(name);
    print->SetGrid(grid);
    // The order fixes the item indexes: title 0, page number 1, company 2, operator 3, date 4.
    // PrintPage writes its texts to items 0, 2 and 3, so a kind inserted here shifts them.
    for (common::TPDataType kind :
         {common::ptTitle, common::ptPageNumber, common::ptCompany, common::ptPrintMan, common::ptDate})
        print->OtherItems().Add().DataType = kind;
    print->GridTop = 122;
    print->RowsPerPage = 41;
    print->FixedCols = 1;
    print->PrintSum = false;
    return print;
}

}  // namespace

TFormZGGZMEB::TFormZGGZMEB(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormZGGZMEB");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(HelpContextId);
    SetBounds(0, 0, 900, 560);

    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    SetMenu(MainMenu1);
    const auto menuClick = [this](vcl::TObject* sender) { MenuClick(sender); };
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenu1->Items(), "NFile", "文件(&F)");
    vcl::NewMenuItem(this, file, "NPrint", "打印(&P)")->SetShortCut(vcl::TextToShortCut("Ctrl+P"));
    vcl::NewMenuItem(this, file, "NPreview", "打印预览(&R)")->SetShortCut(vcl::TextToShortCut("Ctrl+R"));
    vcl::NewMenuItem(this, file, "NExit", "退出(&X)");
    vcl::TMenuItem* run = vcl::NewMenuItem(this, MainMenu1->Items(), "NRun", "执行(&R)");
    vcl::NewMenuItem(this, run, "NSet", "设置(&S)");
    // The items are looked up by name, so this must follow their creation. MenuClick tells them
    // apart by the same names.
    for (const char* name : {"NPrint", "NPreview", "NExit", "NSet"}) MenuItem(name).OnClick = menuClick;

    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1");
    // The speed items go to the menu's handler as themselves, whatever their button passes.
    const auto speedItem = [this](const char* section, const char* name, const char* caption, const char* hint) {
        // The lambda keeps the bare pointer to the name and uses it at each click, so callers must
        // pass string literals or other text that outlives the form.
        SpeedBar1->AddButton(section, name, caption, [this, name](vcl::TObject*) { MenuClick(FindComponent(name)); },
                             hint);
    };
    speedItem("File", "SpeedItemPreview", "预览", "");
    speedItem("File", "SpeedItemPrint", "打印", "");
    speedItem("Edit", "SpeedItemSet", "设置", "设置面额选择项");
    SpeedBar1->AddButton("Exit", "SpeedItemHelp", "帮助",
                         [](vcl::TObject*) { vcl::Application->HelpContext(HelpContextId); });
    SpeedBar1->AddButton("Exit", "SpeedItemExit", "退出", [this](vcl::TObject*) { Close(); });
    SpeedBar1->ArrangeItems();

    auto* top = vcl::Place<vcl::TPanel>(this, this, "PanelTitle", 0, 44, 900, 40);
    top->SetAlign(vcl::alTop);
    top->SetCaption("");
    RxLabelTitle = vcl::Place<vcl::TLabel>(this, top, "RxLabelTitle", 360, 8, 180, 24, "工资分钱清单");
    RxLabelTitle->Font().SetHeight(-18);
    // Keeps the title centred: a panel of 900 and a label of 180 give a left edge of (900 - 180) /
    // 2 = 360. A panel no wider than the label leaves it where it is, which avoids a negative
    // position.
    top->OnResize = [this, top](vcl::TObject*) {
        if (top->Width() > RxLabelTitle->Width()) RxLabelTitle->SetLeft((top->Width() - RxLabelTitle->Width()) / 2);
    };

    TabSetFQQD = vcl::Place<vcl::TTabSet>(this, this, "TabSetFQQD", 0, 530, 900, 26);
    TabSetFQQD->SetAlign(vcl::alBottom);
    // The tabs must stand in the order of the notebook's pages, since TabSetFQQDClick turns the
    // tab's index into a page. The third tab's text differs from its page's name.
    for (const char* tab : {"部门分钱清单", "人员分钱清单", "工资发放取款单"}) TabSetFQQD->Tabs().Add(tab);
    TabSetFQQD->OnClick = [this](vcl::TObject*) { TabSetFQQDClick(); };

    NotebookFQXZ = vcl::Place<vcl::TNotebook>(this, this, "NotebookFQXZ", 0, 84, 900, 446);
    NotebookFQXZ->SetAlign(vcl::alClient);
    // Starts from an empty page list so that the names added next get the indexes 0, 1 and 2.
    // Page() below and PrintPage count on those numbers.
    NotebookFQXZ->Pages().Clear();
    for (const char* page : {"部门分钱清单", "人员分钱清单", "取款单"}) NotebookFQXZ->Pages().Add(page);

    vcl::TPage* departments = NotebookFQXZ->Page(0);
    auto* levels = vcl::Place<vcl::TPanel>(this, departments, "PanelBMJB", 0, 0, 900, 34);
    levels->SetAlign(vcl::alTop);
    levels->SetCaption("");
    vcl::Place<vcl::TLabel>(this, levels, "LabelBMJB", 12, 8, 80, 20, "部门级别：");
    RadioButtonAll = vcl::Place<vcl::TRadioButton>(this, levels, "RadioButtonAll", 96, 6, 70, 22, "全部");
    RadioButtonFirst = vcl::Place<vcl::TRadioButton>(this, levels, "RadioButtonFirst", 170, 6, 70, 22, "一级");
    RadioButtonDetail = vcl::Place<vcl::TRadioButton>(this, levels, "RadioButtonDetail", 244, 6, 70, 22, "明细");
    // One handler serves all three buttons and reads their Checked states rather than the sender.
    for (vcl::TRadioButton* button : {RadioButtonAll, RadioButtonFirst, RadioButtonDetail})
        button->OnClick = [this](vcl::TObject*) { RadioButtonAllClick(); };
    THStringGridBMQD = new common::TTHStringGrid(this);
    THStringGridBMQD->SetName("THStringGridBMQD");
    THStringGridBMQD->SetParent(departments);
    BuildGrid(*THStringGridBMQD, "BMQD", {{"BMDM", "部门代码", 80}, {"BMMC", "部门名称", 120}, {"JEHJ", "金额合计", 100}});

    vcl::TPage* employees = NotebookFQXZ->Page(1);
    auto* choice = vcl::Place<vcl::TPanel>(this, employees, "PanelBM", 0, 0, 900, 34);
    choice->SetAlign(vcl::alTop);
    choice->SetCaption("");
    vcl::Place<vcl::TLabel>(this, choice, "LabelBM", 12, 8, 40, 20, "部门");
    mwComboTreeBM = vcl::Place<common::TmwComboTree>(this, choice, "mwComboTreeBM", 56, 5, 240, 24);
    mwComboTreeBM->OnChange = [this](vcl::TObject*) { mwComboTreeBMChange(); };
    THStringGridRYQD = new common::TTHStringGrid(this);
    THStringGridRYQD->SetName("THStringGridRYQD");
    THStringGridRYQD->SetParent(employees);
    BuildGrid(*THStringGridRYQD, "RYQD", {{"RYBH", "人员编号", 80}, {"RYXM", "人员姓名", 100}, {"JEHJ", "金额合计", 100}});

    THStringGridTKD = new common::TTHStringGrid(this);
    THStringGridTKD->SetName("THStringGridTKD");
    THStringGridTKD->SetParent(NotebookFQXZ->Page(2));
    BuildGrid(*THStringGridTKD, "DWQD", {{"DW", "单位", 140}, {"JEHJ", "金额合计", 100}});

    FormPrintBMQD = NewPrint(this, "FormPrintBMQD", THStringGridBMQD);
    FormPrintRYQD = NewPrint(this, "FormPrintRYQD", THStringGridRYQD);
    FormPrintTKD = NewPrint(this, "FormPrintTKD", THStringGridTKD);

    // The number returned here is kept so that the destructor can close the same log entry.
    logNo_ = BeginOperationLog("编辑职工工资面额表");
    OnShow = [this](vcl::TObject*) { FormShow(); };
    // The default for an MDI child is to minimise on closing; caFree destroys the form instead,
    // which also runs the destructor and ends the log entry.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
    DoCreate();
}

// Ending the entry here rather than in OnClose covers a form that is destroyed without being
// closed, for example together with its owner.
TFormZGGZMEB::~TFormZGGZMEB() { EndOperationLog(logNo_); }

vcl::TSpeedItem& TFormZGGZMEB::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormZGGZMEB::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

void TFormZGGZMEB::ApplyDenominationColumns() {
    const TDenominationChoice& choice = DenominationChoice();
    for (auto [grid, prefix] : {std::pair{THStringGridBMQD, "BMQD"}, {THStringGridRYQD, "RYQD"}, {THStringGridTKD, "DWQD"}}) {
        const std::string p = prefix;
        // Hides every denomination and the remainder first, so that a column of an earlier choice
        // does not stay visible.
        for (const reports::TDenomination& d : reports::Denominations) grid->HideColumn(p + d.suffix);
        grid->HideColumn(p + RemainderColumn);
        // DenominationOrder holds indexes into Denominations, and the flags of the choice use the
        // same indexes. The columns are shown one by one in this order, and the remainder comes
        // last whatever was chosen.
        for (int index : reports::DenominationOrder)
            if (choice.Flags[static_cast<std::size_t>(index)])
                grid->ShowColumn(p + reports::Denominations[static_cast<std::size_t>(index)].suffix);
        grid->ShowColumn(p + RemainderColumn);
    }
}

void TFormZGGZMEB::FormShow() {
    // The columns follow the choice already made, so this comes before the lists are filled.
    ApplyDenominationColumns();
    common::ShowWaitBox(0, "正在装入数据...");
    mwComboTreeBM->SetText(AllDepartments);
    TabSetFQQD->SetTabIndex(0);
    NotebookFQXZ->SetActivePage("部门分钱清单");
    BuildDepartmentTree();
    // Setting Checked on a button that is not yet checked fires its OnClick, which fills the list.
    // A button already checked would not fire, so the handler is called directly; either way the
    // list is loaded once.
    if (RadioButtonAll->Checked())
        RadioButtonAllClick();
    else
        RadioButtonAll->SetChecked(true);
    // The box holds the text for all departments at this point, so the employee list starts
    // without a department filter.
    mwComboTreeBMChange();
    LoadWithdrawalSlip();
    SetWindowState(vcl::wsMaximized);
    common::HideWaitBox();
}

std::string TFormZGGZMEB::RowCondition() const {
    const TPaySession& s = Session();
    const TDenominationChoice& choice = DenominationChoice();
    // Limits the rows to one lbdm, pay run, year and company. These terms are present in each
    // result, so callers may put " and ..." after it or before it. A pay run that is not a number
    // becomes 0.
    std::string condition = "lbdm=" + QuotedStr(s.gvLBDM) + " and ffcs=" +
                            std::to_string(base::StrToIntDef(choice.PayRun, 0)) + " and ffnd=" + QuotedStr(s.gvFFND) +
                            " and gsdm=" + QuotedStr(s.gvGSDM);
    // Adds the operator's rights, a pair of filter kind and column at a time. A blank filter adds
    // nothing, as a dangling "and" would break the statement.
    for (const auto& [kind, column] : {std::pair{"0", "bmdm"}, {"L", "lxdm"}, {"2", "zydm"}}) {
        const std::string rights = BuildRightsFilter(kind, column);
        if (!base::Trim(rights).empty()) condition += " and " + rights;
    }
    return condition;
}

namespace {

// The wage item's column, a name of the category's item list; anything else selects nothing.
std::string ItemColumn() {
    const std::string& field = DenominationChoice().ItemField;
    // The name goes into the SELECT text as an identifier and cannot be quoted like a value, so it
    // is checked before use. The loaders call this inside their try blocks, where the exception
    // ends in the general message.
    if (!wages::IsColumnName(field)) throw base::EDatabaseError("no wage item chosen");
    return field;
}

// The amounts of the rows [from, to) split over the chosen denominations and added up.
reports::TDenominationTotals SplitRows(const data::DataPacket& rows, const std::string& item, std::size_t from,
                                       std::size_t to) {
    reports::TDenominationTotals totals;
    // Each row is split on its own before it is added, since each employee is paid separately.
    // With only 100 and 10 chosen, two wages of 60 need twelve tens; splitting their sum of 120
    // could yield one hundred and two tens, which could not be handed out.
    for (std::size_t r = from; r < to && r < rows.Rows.size(); ++r) {
        const double amount = wages::PacketValue(rows, r, item).AsFloat();
        totals.Add(amount, reports::SplitDenominations(amount, DenominationChoice().Flags));
    }
    return totals;
}

std::string DepartmentRights() {
    const std::string rights = BuildRightsFilter("0", "bmdm");
    // An operator without a department filter gets a condition that is true for each row, so
    // callers can append the result after " and " without a test.
    return base::Trim(rights).empty() ? std::string("1=1") : rights;
}

}  // namespace

void TFormZGGZMEB::BuildDepartmentTree() {
    vcl::TTreeNodes& nodes = mwComboTreeBM->Items();
    nodes.Clear();
    // The root's text is the same constant that mwComboTreeBMChange compares with, so picking the
    // root removes the department filter.
    vcl::TTreeNode* root = nodes.AddChild(nullptr, AllDepartments);
    std::vector<std::pair<std::string, vcl::TTreeNode*>> placed;
    try {
        auto db = reports::ReportDatabase();
        // The order by code matters: a code sorts before the longer codes that begin with it, so a
        // parent is placed before its children are reached.
        data::DataPacket rows = db.Select("Select BMDM,BMMC from PubBMXX where gsdm=" + QuotedStr(Session().gvGSDM) +
                                          " and " + DepartmentRights() + " order by bmdm");
        for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
            const std::string code = wages::PacketText(rows, r, "BMDM");
            const std::string name = wages::PacketText(rows, r, "BMMC");
            // The deepest node placed so far whose code begins this code.
            vcl::TTreeNode* parent = root;
            // With "01" and "0101" placed, the code "010101" begins with both; longest goes from 2
            // to 4 and the parent becomes "0101". The code "02" matches neither and goes under the
            // root.
            std::size_t longest = 0;
            for (const auto& [placedCode, node] : placed)
                if (placedCode.size() > longest && placedCode.size() < code.size() && code.starts_with(placedCode)) {
                    parent = node;
                    longest = placedCode.size();
                }
            // The code comes first, followed by a blank, because mwComboTreeBMChange cuts the
            // chosen text at the first blank to get the code back.
            placed.emplace_back(code, nodes.AddChild(parent, code + " " + name));
        }
    } catch (const base::Exception&) {
        ShowMessageBox(OpenFailure, pmInformation);
    }
    // Runs after the whole tree stands, since a node's children are added later than the node
    // itself. After a failed read it still covers the root and the nodes placed so far.
    for (int i = 0; i < nodes.Count(); ++i) {
        vcl::TTreeNode* node = nodes.Item(i);
        node->SetImageIndex(node->HasChildren() ? 1 : 0);
        node->SetSelectedIndex(node->HasChildren() ? 2 : 0);
    }
}

void TFormZGGZMEB::RadioButtonAllClick() {
    common::TTHStringGrid& grid = *THStringGridBMQD;
    ClearRows(grid);
    const TPaySession& s = Session();
    std::string sql = "Select BMDM,bmmc from PubBMXX where GSDM=" + QuotedStr(s.gvGSDM) + " and " + DepartmentRights();
    // The level is judged by the length of the code. If the first level is 2 characters long, the
    // first-level button selects "01" and the detail button selects codes of another length, such
    // as "0101". RTrim takes off padding that would falsify the length, and the name of the length
    // function depends on the database.
    if (!RadioButtonAll->Checked()) {
        const std::string length = s.gvMSSQL ? "DataLength(RTrim(BMDM))" : "Length(RTrim(BMDM))";
        sql += " and " + length + (RadioButtonFirst->Checked() ? "=" : "<>") + std::to_string(CodeLevelLength('B', 1));
    }
    sql += " order by bmdm";
    try {
        auto db = reports::ReportDatabase();
        data::DataPacket departments = db.Select(sql);
        // One row more than the records, for the headings. Without records the blank row from
        // ClearRows remains.
        if (!departments.Rows.empty()) grid.SetRowCount(static_cast<int>(departments.Rows.size()) + 1);
        // The item and the condition are the same for each department, so they are fetched once
        // before the loop.
        const std::string item = ItemColumn();
        const std::string condition = RowCondition();
        for (std::size_t d = 0; d < departments.Rows.size(); ++d) {
            const std::string code = wages::PacketText(departments, d, "BMDM");
            // The pattern takes in the departments below as well: "01%" also covers "0101". A
            // parent's row therefore contains the amounts of its children, and the rows of the
            // full list must not be added up.
            data::DataPacket rows = db.Select("select " + item + ",bmdm,bmmc from Gz_Gz where bmdm like " +
                                              QuotedStr(code + "%") + " and " + condition);
            const int row = static_cast<int>(d) + 1;
            grid.SetCellByName(row, "BMQDBMDM", code);
            grid.SetCellByName(row, "BMQDBMMC", wages::PacketText(departments, d, "bmmc"));
            PutTotals(grid, row, "BMQD", SplitRows(rows, item, 0, rows.Rows.size()));
        }
    } catch (const base::Exception&) {
        ShowMessageBox(OpenFailure, pmInformation);
    }
}

void TFormZGGZMEB::mwComboTreeBMChange() {
    common::TTHStringGrid& grid = *THStringGridRYQD;
    ClearRows(grid);
    const std::string text = mwComboTreeBM->Text();
    std::string condition = RowCondition();
    // Takes the code in front of the first blank, so "0101 Office" filters on "0101%". Text
    // without a blank is used whole, and empty text gives "%", which sets no particular
    // department.
    if (text != AllDepartments) condition += " and bmdm like " + QuotedStr(text.substr(0, text.find(' ')) + "%");
    try {
        auto db = reports::ReportDatabase();
        const std::string item = ItemColumn();
        data::DataPacket rows = db.Select("select " + item + ",zydm,zyxm from Gz_Gz where " + condition + " order by zydm");
        if (!rows.Rows.empty()) grid.SetRowCount(static_cast<int>(rows.Rows.size()) + 1);
        for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
            const int row = static_cast<int>(r) + 1;
            grid.SetCellByName(row, "RYQDRYBH", wages::PacketText(rows, r, "zydm"));
            grid.SetCellByName(row, "RYQDRYXM", wages::PacketText(rows, r, "zyxm"));
            // A range of one row, so the totals are those of this employee alone.
            PutTotals(grid, row, "RYQD", SplitRows(rows, item, r, r + 1));
        }
    } catch (const base::Exception&) {
        ShowMessageBox(OpenFailure, pmInformation);
    }
}

void TFormZGGZMEB::LoadWithdrawalSlip() {
    common::TTHStringGrid& grid = *THStringGridTKD;
    ClearRows(grid);
    try {
        auto db = reports::ReportDatabase();
        const std::string item = ItemColumn();
        data::DataPacket rows = db.Select("select " + item + ",zydm,zyxm,lbmc from Gz_Gz where " + RowCondition());
        // The slip has a single data row over all selected employees. Its unit cell comes from the
        // first record and is blank when nothing is selected.
        grid.SetCellByName(1, "DWQDDW", rows.Rows.empty() ? std::string() : wages::PacketText(rows, 0, "lbmc"));
        PutTotals(grid, 1, "DWQD", SplitRows(rows, item, 0, rows.Rows.size()));
    } catch (const base::Exception&) {
        ShowMessageBox(OpenFailure, pmInformation);
    }
}

void TFormZGGZMEB::TabSetFQQDClick() {
    // Both arrays are indexed by the tab. They are kept apart because the third page's name is
    // shorter than its title.
    static const char* const pages[] = {"部门分钱清单", "人员分钱清单", "取款单"};
    static const char* const titles[] = {"部门分钱清单", "人员分钱清单", "工资发放取款单"};
    const int tab = TabSetFQQD->TabIndex();
    // The index is -1 when no tab is selected, and it must not reach the arrays.
    if (tab < 0 || tab > 2) return;
    NotebookFQXZ->SetActivePage(pages[tab]);
    RxLabelTitle->SetCaption(titles[tab]);
}

void TFormZGGZMEB::Settings() {
    OpenDenominationSelection();
    // Without a choice the lists stay as they were.
    if (!DenominationChoice().Chosen) return;
    common::ShowWaitBox(0, "正在装入数据...");
    // The columns and all three lists depend on the choice. The department tree depends on the
    // company and the rights alone, so it is not rebuilt, and the level button and department in
    // use stay in force.
    ApplyDenominationColumns();
    RadioButtonAllClick();
    mwComboTreeBMChange();
    LoadWithdrawalSlip();
    common::HideWaitBox();
}

void TFormZGGZMEB::MenuClick(vcl::TObject* sender) {
    // The sender is recognised by comparing it with the component found under each name. The
    // menu's print commands ask for the print setup first; the speed items go straight to the
    // output.
    const auto is = [this, sender](const char* name) { return sender == FindComponent(name); };
    if (is("NPrint"))
        PrintPage(false, true);
    else if (is("NPreview"))
        PrintPage(true, true);
    else if (is("SpeedItemPreview"))
        PrintPage(true, false);
    else if (is("SpeedItemPrint"))
        PrintPage(false, false);
    else if (is("NSet") || is("SpeedItemSet"))
        Settings();
    else if (is("NExit"))
        Close();
}

void TFormZGGZMEB::PrintPage(bool preview, bool setup) {
    const int page = NotebookFQXZ->PageIndex();
    common::TFormPrint* print = page == 1 ? FormPrintRYQD : page == 2 ? FormPrintTKD : FormPrintBMQD;
    // Cancelling the setup ends the command before anything is prepared.
    if (setup && !print->PrintSetup()) return;
    if (preview && !setup) print->GridTop = 60;
    const TPaySession& s = Session();
    // The texts are set at each print because the page in view may have changed since the last
    // one. They must be in place before PreparePrint.
    print->OtherItems().Items(0).Text = NotebookFQXZ->ActivePage();
    print->OtherItems().Items(2).Text = base::GbkLeft("单位:" + s.gvHSDWMC, 45);
    print->OtherItems().Items(3).Text = "打印人:" + s.gvCZY.Name;
    print->PreparePrint();
    if (preview)
        print->Preview();
    else
        print->Print();
}

TFormZGGZMEB* CashListsWindow() {
    auto* main = dynamic_cast<vcl::TForm*>(vcl::Application->MainForm());
    if (!main) return nullptr;
    // Type and caption must both match, and the first such child is returned.
    for (int i = 0; i < main->MDIChildCount(); ++i)
        if (auto* form = dynamic_cast<TFormZGGZMEB*>(main->MDIChildren(i)); form && form->Caption() == WindowCaption)
            return form;
    return nullptr;
}

void OpenCashDenominationLists() {
    if (common::BringChildForward(WindowCaption)) return;
    // The pointer is not kept: the form has an owner and frees itself on closing.
    auto* form = new TFormZGGZMEB(common::ChildOwner());
    form->Show();
}

}  // namespace paydesk

/*
 * Lets the user pick codes from one code table in a modal list. The static entry looks the kind up
 * in the tables below, builds the dialog and returns what OK stored in result_. Load builds the
 * statement for the unfiltered list and Filter the one for a level mode; both hand it to Fill,
 * which reads the rows through the scope's shared Pub dataset, copies them into the list view and
 * closes the dataset again. The list and the input box update each other, so the flags searching_
 * and showing_ each block one direction while the other is at work.
 */
#include "common/pickers/formlistselectdm.h"

#include <algorithm>
#include <cstring>

#include "common/messagebox.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/glcodes.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace common {

// A kind of the list: its table and fields, the rule its level filter counts with and the
// statement parts of that filter.
struct TListKind {
    // The key the caller passes; FindKind compares it with exact case.
    const char* Kind;
    const char* Table;
    const char* CodeField;
    const char* NameField;
    const char* MnemonicField;  // empty: none
    // The code rule: a kind letter of GLCodeRule, 'C' the asset categories', 'T' "1-3", 'E'
    // the payroll employee types', '\0' none.
    char Rule;
    const char* Caption;
    int AuxKind;  // 4 to 7 for the custom auxiliary kinds
    // The level filter: the alias stem (empty: the kind keeps its list), the fields, whether
    // the table has the company condition.
    const char* Alias;
    // Used by FilterStatement only; Load reads Table, so a change of table has to be made in both.
    const char* FilterTable;
    const char* FilterFields;
    bool FilterCompany;
};

namespace {

// An empty mnemonic field leaves out the third column and its part of the select list. An empty
// alias makes Filter return at once, so the rule and filter fields of such a kind are not used.
// The four slFX kinds share one table and differ in AuxKind, which is matched against LBDM.
constexpr TListKind LedgerKinds[] = {
    {"slKM", "GL_KMXX", "KMDM", "KMMC", "ZJM", 'K', "选择科目", 0, "KM", "GL_KMXX", "KMDM,KMMC,ZJM",
     true},
    {"slKMZ", "GL_KMZXX", "KMZDM", "KMZMC", "ZJM", 'Z', "选择科目组", 0, "KMZ", "GL_KMZXX",
     "KMZDM,KMZMC,ZJM", false},
    {"slGS", "PubGSZL", "GSDM", "GSMC", "JYM", 'G', "选择公司", 0, "GS", "PubGSZL", "GSDM,GSMC,JYM",
     false},
    {"slBM", "PubBMXX", "BMDM", "BMMC", "", '0', "选择部门", 0, "BM", "PubBMXX", "BMDM,BMMC", true},
    {"slXM", "GL_XMZL", "XMDM", "XMMC", "", '1', "选择项目", 0, "XM", "GL_XMZL", "XMDM,XMMC", true},
    {"slZCLB", "FA_GDLB", "lbdm", "lbmc", "", 'C', "选择资产类别", 0, "gdlb", "FA_GDLB",
     "lbdm,lbmc", true},
    {"slZJFS", "FA_ZJFS", "zjdm", "zjfs", "", 'T', "选择增减方式", 0, "zjfs", "FA_ZJFS",
     "zjdm,zjfs", true},
    {"slSYZK", "FA_SYZK", "zkdm", "zkmc", "", 'T', "选择使用状况", 0, "syzk", "FA_SYZK",
     "zkdm,zkmc", true},
    {"slKPXM", "FA_KPJG", "xmdm", "name", "", '\0', "选择卡片项目", 0, "", "", "", false},
    {"slKPYS", "FA_YSLB", "ysdm", "ysmc", "", '\0', "选择卡片样式", 0, "", "", "", false},
    {"slGR", "PubZYXX", "ZYDM", "ZYXM", "ZJM", '\0', "选择个人", 0, "", "", "", false},
    {"slDW", "PubKszl", "DWDM", "DWMC", "JYM", '3', "选择单位", 0, "DW", "PubKSZL", "DWDM,DWMC,JYM",
     true},
    {"slHB", "PubBizh", "WBDM", "WBMC", "", '\0', "选择货币", 0, "", "", "", false},
    {"slHL", "PubHlb", "WBDM", "HLRQ", "HL", '\0', "选择汇率", 0, "", "", "", false},
    {"slZY", "GL_PZZY", "ZYDM", "ZYNR", "ZJM", '\0', "选择摘要", 0, "", "", "", false},
    {"slPZH", "GL_PZML", "PZH", "PZLY", "", '\0', "选择凭证号", 0, "", "", "", false},
    {"slDQ", "PubDqzl", "DQDM", "DQMC", "", 'F', "选择地区", 0, "DQ", "PubDQZL", "DQDM,DQMC", true},
    {"slXJLL", "GL_XJLLXM", "XJDM", "XJMC", "ZJM", 'X', "选择现金流量代码", 0, "XJ", "GL_XJLLXM",
     "XJDM,XJMC,ZJM", true},
    {"slFZSMX", "GL_FZSMX", "FZXDM", "FZXMC", "", '\0', "选择辅助说明项代码", 0, "", "", "", false},
    {"slGZZ", "GL_CZY", "ID", "NAME", "", '\0', "选择操作员(工作组)", 0, "", "", "", false},
    {"slFX4", "GL_FZXZL", "FZDM", "FZMC", "ZJM", '4', "选择辅助核算项", 4, "FZ", "GL_FZXZL",
     "FZDM,FZMC,ZJM", false},
    {"slFX5", "GL_FZXZL", "FZDM", "FZMC", "ZJM", '5', "选择辅助核算项", 5, "FZ", "GL_FZXZL",
     "FZDM,FZMC,ZJM", false},
    {"slFX6", "GL_FZXZL", "FZDM", "FZMC", "ZJM", '6', "选择辅助核算项", 6, "FZ", "GL_FZXZL",
     "FZDM,FZMC,ZJM", false},
    {"slFX7", "GL_FZXZL", "FZDM", "FZMC", "ZJM", '7', "选择辅助核算项", 7, "FZ", "GL_FZXZL",
     "FZDM,FZMC,ZJM", false},
};

// The payroll client's own kinds; the others of the ledger list serve it too, less the
// fixed-asset ones, with the staff read from the payroll's staff table.
constexpr TListKind PayrollKinds[] = {
    {"slYH", "GZ_Yh", "yhdm", "yhname", "", '\0', "选择银行", 0, "", "", "", false},
    {"slGZLB", "GZ_Gzlb", "lbdm", "lbmc", "", '\0', "选择工资类别", 0, "", "", "", false},
    {"slGZXM", "GZ_Ysgzx", "gzdm", "name", "", '\0', "选择工资项目", 0, "", "", "", false},
    {"slZYLB", "GZ_Zylx", "lxdm", "lxmc", "", 'E', "选择职员类别", 0, "zylx", "gz_zylx",
     "lxdm,lxmc", false},
    {"slGR", "GZ_ZYXX", "ZYDM", "ZYXM", "ZJM", '\0', "选择个人", 0, "", "", "", false},
};

// FindKind uses this to refuse these kinds to the payroll client, although LedgerKinds contains
// them.
bool AssetKind(const std::string& kind) {
    for (const char* k : {"slZCLB", "slZJFS", "slSYZK", "slKPXM", "slKPYS"})
        if (kind == k) return true;
    return false;
}

// The payroll table is searched first, so for that client slGR finds GZ_ZYXX and not the ledger's
// PubZYXX. Returns null for an unknown kind. The pointer refers to a constant table and stays
// valid, which lets the dialog keep a plain reference to the entry.
const TListKind* FindKind(const std::string& kind, bool payroll) {
    if (payroll) {
        for (const TListKind& k : PayrollKinds)
            if (kind == k.Kind) return &k;
        if (AssetKind(kind)) return nullptr;
    }
    for (const TListKind& k : LedgerKinds)
        if (kind == k.Kind) return &k;
    return nullptr;
}

bool Is(const TListKind& kind, const char* name) {
    return std::strcmp(kind.Kind, name) == 0;
}

// Compares without regard to case, since table names are written differently in places, such as
// PubKszl and PubKSZL for slDW.
bool SameTable(const TListKind& kind, const char* table) {
    return base::SameText(kind.Table, table);
}

// The result lists level lengths separated by hyphens; FilterStatement takes the part before the
// first hyphen as the length of a first-level code. An empty result means the kind has no rule.
std::string RuleOf(const TListKind& kind, const TPickerScope& scope) {
    switch (kind.Rule) {
        case '\0':
            return {};
        case 'C':
            return scope.CategoryCodeRule;
        case 'T':
            return "1-3";
        case 'E':
            return scope.EmployeeTypeRule;
        default:
            return GLCodeRule(kind.Rule);
    }
}

std::string Count(const char* what, int n) {
    return std::string(what) + ":  " + std::to_string(n) + "  条";
}

// The column captions under which selecting a row copies its cell into the input box. Under
// others, such as 摘要内容, RowSelected leaves the box as it is. The texts must match the captions set
// in Load.
bool SearchCaption(const std::string& caption) {
    for (const char* c : {"代码", "名称", "助记码", "外币代码", "汇率日期", "汇率"})
        if (caption == c) return true;
    return false;
}

}  // namespace

TFormListSelectDM::TFormListSelectDM(vcl::TComponent* owner, const TPickerScope& scope,
                                     const TListKind& kind, std::string condition, bool multiSelect)
    : vcl::TForm(owner), scope_(scope), kind_(kind), condition_(std::move(condition)) {
    SetName("FormListSelectDM");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetCaption(kind.Caption);
    SetClientWidth(400);
    SetClientHeight(420);

    ListViewXZ = vcl::Place<vcl::TListView>(this, this, "ListViewXZ", 8, 8, 384, 270);
    ListViewXZ->SetViewStyle(vcl::vsReport);
    ListViewXZ->SetRowSelect(true);
    ListViewXZ->SetReadOnly(true);
    ListViewXZ->SetHideSelection(false);
    ListViewXZ->SetMultiSelect(multiSelect);
    // Search changes the selection itself; without this test RowSelected would replace the text
    // the user is still typing with the whole cell.
    ListViewXZ->OnSelectItem = [this](vcl::TObject*, vcl::TListItem* item, bool selected) {
        if (!searching_) RowSelected(item, selected);
    };
    ListViewXZ->OnColumnClick = [this](vcl::TObject*, vcl::TListColumn* column) {
        ColumnClick(column->Index());
    };
    ListViewXZ->OnDblClick = [this](vcl::TObject*) {
        if (ListViewXZ->Selected()) OkClick();
    };

    LabelInput = vcl::PlaceFixedLabel(this, this, "LabelInput", 8, 291, 64, 18, "代码");
    EditInput = vcl::Place<vcl::TEdit>(this, this, "EditInput", 76, 288, 170, 22);
    // Text written by the dialog itself, with showing_ set, must not start a search, as that would
    // clear the selection it came from.
    EditInput->OnChange = [this](vcl::TObject*) {
        if (!showing_) Search();
    };

    RadioGroupInput =
        vcl::Place<vcl::TRadioGroup>(this, this, "RadioGroupInput", 8, 318, 238, 64, " 过滤(&F) ");
    for (const char* item : {"一级代码", "明细代码", "所有代码"})
        RadioGroupInput->Items().Add(item);
    RadioGroupInput->SetColumns(3);

    BitBtnOK = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOK", 270, 300, 110, 30, "确定(&O)");
    BitBtnOK->SetDefault(true);
    BitBtnOK->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 270, 344, 110, 30, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    // Clearing the result makes the caller receive nothing, the same as when the dialog closes
    // without OK.
    BitBtnCancel->OnClick = [this](vcl::TObject*) {
        result_.reset();
        SetModalResult(vcl::mrCancel);
    };

    StatusBarXZ = new vcl::TStatusBar(this);
    StatusBarXZ->SetName("StatusBarXZ");
    StatusBarXZ->SetParent(this);
    StatusBarXZ->Panels().Add()->SetWidth(190);
    StatusBarXZ->Panels().Add()->SetWidth(190);

    // Load comes after all controls are created, because Fill writes to the list, the status bar,
    // the label and possibly the input box. The filter handler is attached afterwards, so nothing
    // before this point can start a second query.
    Load();
    RadioGroupInput->OnClick = [this](vcl::TObject*) { Filter(RadioGroupInput->ItemIndex()); };
}

TFormListSelectDM::~TFormListSelectDM() = default;

// Sets the columns and lists the rows without a level filter. Column order is fixed by the rest of
// the class: the code is column 0, and further columns are read as subitems in the order Fill adds
// them. There may be at most three, the size of sortState_.
void TFormListSelectDM::Load() {
    vcl::TListColumns& columns = ListViewXZ->Columns();
    columns.Clear();
    auto column = [&columns](const char* caption, int width) {
        vcl::TListColumn* c = columns.Add();
        c->SetCaption(caption);
        c->SetWidth(width);
    };
    const bool mnemonic = kind_.MnemonicField[0] != '\0';
    using TColumnLayout = std::vector<std::pair<const char*, int>>;
    TColumnLayout layout{{"代码", 80}, {"名称", 220}};
    // The special layouts are tested before the general mnemonic one, because PubHlb and GL_PZZY
    // also have a third field and would otherwise get the ordinary captions.
    if (SameTable(kind_, "PubHlb"))
        layout = {{"外币代码", 100}, {"汇率日期", 100}, {"汇率", 100}};
    else if (SameTable(kind_, "GL_PZZY"))
        layout = {{"代码", 50}, {"摘要内容", 200}, {"助记码", 50}};
    else if (SameTable(kind_, "GL_CZY"))
        layout = {{"操作员(工作组)号", 100}, {"操作员(工作组)名称", 200}};
    else if (mnemonic)
        layout = {{"代码", 50}, {"名称", 200}, {"助记码", 50}};
    for (const auto& [caption, width] : layout) column(caption, width);

    const std::string company = base::QuotedStr(scope_.CompanyCode);
    const bool hasCondition = !condition_.empty();
    std::string sql;
    // The auxiliary kinds share GL_FZXZL, so LBDM must select the kind; for slFX4 the statement
    // asks for LBDM='4'.
    if (kind_.AuxKind) {
        sql = "Select FZDM,FZMC,ZJM From GL_FZXZL where LBDM='" + std::to_string(kind_.AuxKind) +
              "' and gsdm=" + company + (hasCondition ? " and (" + condition_ + ")" : "");
    } else {
        sql = std::string("Select ") + kind_.CodeField + "," + kind_.NameField +
              (mnemonic ? std::string(",") + kind_.MnemonicField : "") + " From " + kind_.Table;
        // Ends in a place for the company condition. The caller's condition goes in brackets, so
        // that an "or" inside it cannot widen the company condition that follows.
        const std::string where = hasCondition ? " where (" + condition_ + ") and " : " where ";
        // These tables are read without a company condition, so a where clause appears only if the
        // caller gave a condition.
        if (SameTable(kind_, "PubGSZL") || SameTable(kind_, "GL_KMZXX") ||
            SameTable(kind_, "GL_PZZY") || SameTable(kind_, "GL_CZY")) {
            if (hasCondition) sql += " where (" + condition_ + ")";
        } else if (SameTable(kind_, "PubBizh")) {
            // Currencies are kept per company and year, so both are needed to list one year's set.
            sql += where + "GSDM=" + company + " and KMND=" + base::QuotedStr(scope_.Year);
        } else {
            sql += where + "GSDM=" + company;
            // For the payroll client, wage items and staff are further limited to the current wage
            // category.
            if (scope_.Payroll && (SameTable(kind_, "GZ_Ysgzx") || SameTable(kind_, "GZ_ZYXX")))
                sql += " and lbdm=" + base::QuotedStr(scope_.WageCategory);
        }
    }
    Fill(sql);
}

// Replaces the list with the rows of the statement. The old rows are removed before the query, so
// after a failed query the list is empty and the user gets a message. Pub is shared with other
// users of the scope, so it is closed as soon as the rows are copied.
void TFormListSelectDM::Fill(const std::string& sql) {
    // With all states back at 0, the ColumnClick at the end sorts ascending by code, whatever
    // order the user had chosen before.
    sortState_ = {};
    ListViewXZ->Items().Clear();
    data::TClientDataSet& rows = *scope_.Pub;
    try {
        OpenSelect(rows, sql);
    } catch (const std::exception&) {
        rows.Close();
        SysMessageBox("打开数据表出错，请重试。", 269, SysButtons({smOK}));
        return;
    }
    StatusBarXZ->Panels()[0]->SetText(Count("共有", rows.RecordCount()));
    StatusBarXZ->Panels()[1]->SetText(Count("已选", 0));
    const char* code = kind_.AuxKind ? "FZDM" : kind_.CodeField;
    const char* name = kind_.AuxKind ? "FZMC" : kind_.NameField;
    const char* mnemonic = kind_.AuxKind ? "ZJM" : kind_.MnemonicField;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        vcl::TListItem* item = ListViewXZ->Items().Add();
        item->SetCaption(FieldText(rows, code));
        item->SubItems().Add(FieldText(rows, name));
        // Must agree with the layout in Load: a third column is filled only when the kind has a
        // mnemonic field.
        if (mnemonic[0] != '\0') item->SubItems().Add(FieldText(rows, mnemonic));
    }
    rows.Close();
    ColumnClick(0);
}

// Builds the statement for first-level codes (0), detail codes (any value but 0 and 2) or all
// codes (2). The own condition is joined first, then the level test, then the caller's condition,
// and each step must know whether a where clause already exists. Called only for kinds with an
// alias.
std::string TFormListSelectDM::FilterStatement(int mode) const {
    const std::string company = base::QuotedStr(scope_.CompanyCode);
    const std::string table = kind_.FilterTable;
    const std::string code = kind_.AuxKind ? "FZDM" : kind_.CodeField;
    const bool plain = !kind_.FilterCompany && !kind_.AuxKind;  // slGS, slKMZ, slZYLB
    std::string own;  // the condition of the table's own rows
    if (kind_.FilterCompany) own = "GSDM=" + company;
    if (kind_.AuxKind) own = "LBDM='" + std::to_string(kind_.AuxKind) + "'";
    const std::string all = "Select " + std::string(kind_.FilterFields) + " from " + table +
                            (own.empty() ? "" : " where " + own);
    std::string sql;
    // Codes are fixed-width and come padded: their length and prefix are taken trimmed.
    if (mode == 2) {
        sql = all;
    } else if (mode == 0) {
        // With the rule "1-3" the part before the hyphen is "1", so codes of length 1 are listed.
        // A rule without a hyphen is taken whole. An empty rule gives length 0, which no code with
        // visible characters has.
        const std::string rule = RuleOf(kind_, scope_);
        const std::string first = rule.substr(0, rule.find('-'));
        sql = all + (own.empty() ? " where " : " and ") + "DataLength(LTrim(RTrim(" + code +
              ")))=" + (first.empty() ? "0" : first);
    } else if (Is(kind_, "slKM")) {
        // Accounts carry their own detail flag, so no counting is needed. The leading "and" relies
        // on slKM having the company condition, which has already opened the where clause.
        sql = all + " and KMMX='1'";
    } else {
        // A code is a detail code when only its own row begins with it. If 1001 and 100101 exist,
        // 1001 is counted twice and dropped, while 100101 is counted once and kept. The two
        // aliases keep the outer row and the counted rows apart.
        const std::string a1 = std::string(kind_.Alias) + "1";
        const std::string a2 = std::string(kind_.Alias) + "2";
        // Limits the count to rows of the same company or auxiliary kind; otherwise an equal code
        // elsewhere would raise the count and hide a real detail code.
        std::string same;
        if (kind_.FilterCompany) same = " and " + a2 + ".GSDM=" + a1 + ".GSDM";
        if (kind_.AuxKind) same = " and " + a2 + ".LBDM=" + a1 + ".LBDM";
        sql = "Select " + std::string(kind_.FilterFields) + " from " + table + " " + a1 +
              " where " + (own.empty() ? "" : own + " and ") + "(Select Count(*) from " + table +
              " " + a2 + " where " + a2 + "." + code + " like LTrim(RTrim(" + a1 + "." + code +
              "))+'%'" + same + ")=1";
    }
    // Only a plain kind in mode 2 has no where clause at this point; in every other case the
    // condition has to be joined with "and".
    if (!condition_.empty()) sql += (plain && mode == 2 ? " where (" : " and (") + condition_ + ")";
    return sql;
}

void TFormListSelectDM::Filter(int mode) {
    if (kind_.Alias[0] == '\0') return;
    Fill(FilterStatement(mode));
}

// Column 0 is the item's caption and column n is subitem n-1, so column 2 reads SubItems()[1]. A
// missing subitem gives an empty string.
std::string TFormListSelectDM::CellOf(vcl::TListItem* item, int column) {
    if (column == 0) return item->Caption();
    vcl::TStrings& subItems = item->SubItems();
    return column - 1 < subItems.Count() ? subItems[column - 1] : std::string();
}

// The label in front of the input box holds the search column: ColumnClick writes the column's
// caption there and this finds it again. A caption that no column has falls back to the code
// column.
int TFormListSelectDM::SearchColumn() const {
    for (int i = 0; i < ListViewXZ->Columns().Count(); ++i)
        if (ListViewXZ->Columns()[i]->Caption() == LabelInput->Caption()) return i;
    return 0;
}

// Selects the first row, in the present sort order, whose cell in the search column begins with
// the typed text; case counts. Without a match nothing stays selected. Empty text leaves the
// selection alone.
void TFormListSelectDM::Search() {
    const std::string text = EditInput->Text();
    if (text.empty()) return;
    searching_ = true;
    ListViewXZ->ClearSelection();
    const int column = SearchColumn();
    for (int i = 0; i < ListViewXZ->Items().Count(); ++i) {
        vcl::TListItem* item = ListViewXZ->Items()[i];
        if (CellOf(item, column).starts_with(text)) {
            item->SetSelected(true);
            item->MakeVisible();
            break;
        }
    }
    searching_ = false;
}

// Refreshes the selected count and copies the row's cell into the input box, or empties the box
// when a row is deselected.
void TFormListSelectDM::RowSelected(vcl::TListItem* item, bool selected) {
    StatusBarXZ->Panels()[1]->SetText(Count("已选", ListViewXZ->SelCount()));
    if (!item || !SearchCaption(LabelInput->Caption())) return;
    showing_ = true;
    EditInput->SetText(selected ? CellOf(item, SearchColumn()) : "");
    showing_ = false;
}

// Sorts by a column and makes it the search column. Each column has its own state: 0 means the
// next click sorts ascending, 1 descending, so two clicks on a column sort it up and then down. A
// column number beyond the third throws from at().
void TFormListSelectDM::ColumnClick(int column) {
    const bool ascending = sortState_.at(column) == 0;
    ListViewXZ->CustomSort([column, ascending](vcl::TListItem* a, vcl::TListItem* b) {
        const int order = base::AnsiCompareStr(CellOf(a, column), CellOf(b, column));
        return ascending ? order : -order;
    });
    sortState_.at(column) = ascending ? 1 : 0;
    LabelInput->SetCaption(ListViewXZ->Columns()[column]->Caption());
    if (vcl::TListItem* item = ListViewXZ->Selected()) {
        showing_ = true;
        EditInput->SetText(CellOf(item, column));
        showing_ = false;
    }
}

// Without a selection the dialog stays open. The rows are walked from top to bottom, so the codes
// come out in the displayed order, not in the order they were marked.
void TFormListSelectDM::OkClick() {
    if (ListViewXZ->SelCount() == 0) return;
    // In the exchange-rate list the rate is chosen, not the currency.
    const int column = SameTable(kind_, "PubHlb") ? 2 : 0;
    std::vector<std::string> chosen;
    for (int i = 0; i < ListViewXZ->Items().Count(); ++i)
        if (ListViewXZ->Items()[i]->Selected())
            chosen.push_back(CellOf(ListViewXZ->Items()[i], column));
    result_ = std::move(chosen);
    SetModalResult(vcl::mrOk);
}

// The constructor has already listed all rows, so only modes 0 and 1 need another query.
std::optional<std::vector<std::string>> TFormListSelectDM::SelectFromCodeList(
    const TPickerScope& scope, const std::string& kind, const std::string& condition,
    bool multiSelect, const std::string& initialText, bool filterShown, int filterMode) {
    const TListKind* found = FindKind(kind, scope.Payroll);
    if (!found) return std::nullopt;
    TFormListSelectDM dialog(nullptr, scope, *found, condition, multiSelect);
    // The handler is taken off while the index is set, so that this cannot run Filter; the
    // explicit call below decides instead.
    dialog.RadioGroupInput->OnClick = nullptr;
    dialog.RadioGroupInput->SetItemIndex(filterMode);
    dialog.RadioGroupInput->OnClick = [&dialog](vcl::TObject*) {
        dialog.Filter(dialog.RadioGroupInput->ItemIndex());
    };
    if (filterMode != 2) dialog.Filter(filterMode);
    // Setting the text starts Search through OnChange, so it has to follow the last Fill, which
    // rebuilds the rows.
    dialog.EditInput->SetText(initialText);
    // Makes typed text search the rate column, the same column OkClick returns for this list.
    if (SameTable(*found, "PubHlb")) dialog.LabelInput->SetCaption("汇率");
    // Without a code rule for units there is no first-level length to filter by, so the choice is
    // hidden for slDW.
    dialog.RadioGroupInput->SetVisible(filterShown && !(kind == "slDW" && GLCodeRule('3').empty()));
    dialog.ShowModal();
    return dialog.Result();
}

}  // namespace common

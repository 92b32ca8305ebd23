/*
 * Builds one calculation rule from a grid of conditions and an action, and keeps a final
 * expression in step with them. Changes in the grid, the radio buttons and the action boxes lead
 * to Regenerate, which gathers Rows and Action, has the statement generated and writes it to
 * EditResult. The list of items, the function box and the guide insert text at a caret, and the
 * change of that text takes the same path. While LoadDisplay fills the controls from an existing
 * rule, loading_ holds this path back. EditResult can also be edited by hand, so OKClick compares
 * it with a fresh statement before it becomes the result.
 */
#include "paydesk/wageforms/formaddrule.h"

#include <algorithm>
#include <set>

#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wageforms/formfunc.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/data/fields.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// The names carry their brackets here because they go into the grid as they stand. Choices strips
// the brackets and compares the bare names, so a name changed here must be changed there and in
// the OnSelectCell handler too.
const char* const ConditionItems[] = {"[部门]", "[职员类型]", "[职务]", "[职称]", "[学历]",
                                      "[工龄]", "[民族]",     "[到职日期]", "[性别]"};
const char* const Operators[] = {"+", "-", "*", "/"};

using base::Trimmed;

// Compares the whole string, so only a single operator character matches; comparison signs,
// brackets and an empty string do not.
bool IsArithmetic(const std::string& c) {
    return std::find(std::begin(Operators), std::end(Operators), c) != std::end(Operators);
}

// The byte offset of a caret counted in characters (a CR LF counts two, as the boxes count).
std::size_t ByteOffset(const std::string& text, int caret) {
    // Steps over whole UTF-8 sequences, so a cut never falls inside a character: in "奖金+1" caret 2
    // gives byte 6, just before the plus sign. A caret past the end gives the text's size.
    std::size_t at = 0;
    for (int n = 0; n < caret && at < text.size(); ++n)
        at += base::Utf8SequenceLength(static_cast<unsigned char>(text[at]));
    // A sequence cut short at the end of the text could carry the offset past it, and substr would
    // then throw.
    return std::min(at, text.size());
}

// Counts UTF-8 sequences rather than bytes, to match the unit of the carets: "[奖金]" is 8 bytes but
// 4 characters.
int CharCount(const std::string& text) {
    int n = 0;
    for (std::size_t at = 0; at < text.size(); ++n)
        at += base::Utf8SequenceLength(static_cast<unsigned char>(text[at]));
    return n;
}

// Returns the first column of each row, trimmed, and in single quotes if asked, so that a chosen
// text stands in the rule as a literal. The data set is the one Choices uses for departments, so
// the values are copied out and it is closed before anything else selects into it.
std::vector<std::string> Strings(const std::string& sql, bool quoted) {
    data::TClientDataSet& rows =
        TDataModuleClient::Select(TDataModuleClient::Instance().ClientDataSetSelectPUB, sql);
    std::vector<std::string> values;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const std::string value = Trimmed(rows.Fields()[0]->AsString());
        values.push_back(quoted ? "'" + value + "'" : value);
    }
    rows.Close();
    return values;
}

}  // namespace

TFormAddRule::TFormAddRule(vcl::TComponent* owner, const std::string& itemName,
                           std::vector<std::string> items, const std::string& display)
    : vcl::TForm(owner), itemName_(itemName), items_(std::move(items)) {
    SetName("FormAddRule");
    SetCaption("计算规则 - " + itemName);
    SetBorderStyle(vcl::bsDialog);
    SetBounds(0, 0, 640, 480);
    SetPosition(vcl::poScreenCenter);
    SetHelpContext(10915);
    WStringgridCon = new common::TWStringgrid(this);
    WStringgridCon->SetName("WStringgridCon");
    WStringgridCon->SetParent(this);
    WStringgridCon->SetBounds(8, 8, 440, 150);
    // The four columns follow the order of the enum ColItem to ColLink; titles and widths are
    // indexed the same way.
    WStringgridCon->SetColCount(4);
    WStringgridCon->SetRowCount(2);
    WStringgridCon->SetFixedCols(0);
    WStringgridCon->SetFixedRows(1);
    const char* titles[] = {"项目", "条件", "值", "逻辑关系"};
    const int widths[] = {130, 60, 150, 80};
    for (int col = 0; col < 4; ++col) {
        common::TWColumn* column = WStringgridCon->Columns().GetColumn(col);
        column->Title().SetCaption(titles[col]);
        column->SetWidth(widths[col]);
        column->SetButtonStyle(common::wbsPicklist);
        WStringgridCon->SetCells(col, 0, titles[col]);
    }
    // The entries are worked out when the list opens, so the value list fits the item the row
    // holds at that moment.
    WStringgridCon->OnPicklistDropdown = [this](vcl::TObject*, int col, int row,
                                                std::vector<std::string>& items) {
        items = Choices(col, row);
    };
    // A value of years of service or of a joining date is typed, not chosen.
    WStringgridCon->OnSelectCell = [this](vcl::TObject*, int, int row, bool&) {
        std::string item = Trimmed(WStringgridCon->Cells(ColItem, row));
        if (item.size() >= 2 && item.front() == '[' && item.back() == ']')
            item = item.substr(1, item.size() - 2);
        const bool typed = item == "工龄" || item == "到职日期";
        // The button style belongs to the whole column, not to a cell, so it is set anew for the
        // row at each selection.
        WStringgridCon->Columns().GetColumn(ColValue)->SetButtonStyle(typed ? common::wbsNone
                                                                            : common::wbsPicklist);
    };
    vcl::TGridOptions options = WStringgridCon->Options();
    options.Include(vcl::goEditing);
    WStringgridCon->SetOptions(options);
    WStringgridCon->OnSetEditText = [this](vcl::TObject*, int, int, const std::string&) {
        if (!loading_) Regenerate();
    };
    // Tab at the end of the last row adds a row.
    WStringgridCon->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        // ColLink is the last column, so Tab there would leave the grid. Row counts from 0 with
        // the heading, hence the comparison with RowCount() - 1.
        if (key == vcl::VK_TAB && WStringgridCon->Col() == ColLink &&
            WStringgridCon->Row() == WStringgridCon->RowCount() - 1) {
            WStringgridCon->SetRowCount(WStringgridCon->RowCount() + 1);
            Regenerate();
        }
    };
    ListBoxGZXInfo = vcl::Place<vcl::TListBox>(this, this, "ListBoxGZXInfo", 456, 8, 170, 230);
    // Reads items_, since the parameter items was moved from in the initializer list and holds
    // nothing dependable by now.
    for (const std::string& item : items_) ListBoxGZXInfo->Items().Add(item);
    ListBoxGZXInfo->OnClick = [this](vcl::TObject*) {
        const int index = ListBoxGZXInfo->ItemIndex();
        if (index >= 0) InsertText("[" + ListBoxGZXInfo->Items()[index] + "]");
    };
    RadioEqual = vcl::Place<vcl::TRadioButton>(this, this, "RadioEqual", 8, 166, 60, 20, "等于");
    RadioBase = vcl::Place<vcl::TRadioButton>(this, this, "RadioBase", 8, 250, 230, 20,
                                              "在本工资项基数上(如果已设定)");
    // Checked before the OnClick handlers are attached, so this first choice cannot start
    // Regenerate while the boxes it reads are still null.
    RadioEqual->SetChecked(true);
    RadioEqual->OnClick = [this](vcl::TObject*) { Regenerate(); };
    RadioBase->OnClick = [this](vcl::TObject*) { Regenerate(); };
    MemoResult = vcl::Place<vcl::TMemo>(this, this, "MemoResult", 70, 166, 378, 76);
    MemoResult->OnChange = [this](vcl::TObject*) {
        if (loading_) return;
        // Typing an expression chooses the matching action. The button is checked before
        // generating because Action reads it to decide which box counts; EditAdd does the same
        // with RadioBase.
        RadioEqual->SetChecked(true);
        Regenerate();
    };
    ComboBoxBase = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxBase", 240, 248, 80, 22);
    ComboBoxBase->SetStyle(vcl::csDropDownList);
    // The position of an entry is its meaning: Action and LoadDisplay map 0 to '+', 1 to '-' and 2
    // to '*', so the order must not change.
    for (const char* op : {"增加", "减少", "乘系数"}) ComboBoxBase->Items().Add(op);
    ComboBoxBase->SetItemIndex(0);
    ComboBoxBase->OnChange = [this](vcl::TObject*) { Regenerate(); };
    EditAdd = vcl::Place<vcl::TEdit>(this, this, "EditAdd", 328, 248, 120, 22);
    EditAdd->OnChange = [this](vcl::TObject*) {
        if (loading_) return;
        RadioBase->SetChecked(true);
        Regenerate();
    };
    // Nine buttons of width 30 stand 34 apart: the last begins at 8 + 8 * 34 = 280 and ends at
    // 310, just short of ComboBoxFunc at 320.
    int x = 8, n = 0;
    for (const char* op : {"+", "-", "*", "/", "<", ">", "(", ")", "="}) {
        const std::string text = op;
        auto* button = vcl::Place<vcl::TButton>(
            this, this, ("ButtonOp" + std::to_string(++n)).c_str(), x, 282, 30, 24, op);
        button->OnClick = [this, text](vcl::TObject*) { OperatorClick(text); };
        x += 34;
    }
    ComboBoxFunc = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxFunc", 320, 282, 128, 22);
    ComboBoxFunc->SetStyle(vcl::csDropDownList);
    for (const char* f : {"trunc()", "round()", "abs()", "upper()", "lower()", "length()",
                          "copy(,,)", "pos(,,)", "date()", "ywdate()", "s2d()", "d2s()",
                          "lbqs(,,,)", "avgyear(,)"})
        ComboBoxFunc->Items().Add(f);
    ComboBoxFunc->OnChange = [this](vcl::TObject*) {
        // Inserts the call with its empty argument places, such as "copy(,,)"; the caret ends up
        // behind the closing bracket.
        if (ComboBoxFunc->ItemIndex() >= 0) InsertText(ComboBoxFunc->Text());
    };
    ButtonGuide = vcl::Place<vcl::TButton>(this, this, "ButtonGuide", 456, 282, 80, 24, "函数引导");
    ButtonGuide->OnClick = [this](vcl::TObject*) {
        const std::string call = RunFunctionGuide(items_);
        // An empty call means the guide was cancelled or had nothing to compose, and the text then
        // stays as it is.
        if (!call.empty()) InsertText(call);
    };
    vcl::Place<vcl::TLabel>(this, this, "LabelResult", 8, 322, 80, 18, "最终表达式");
    EditResult = vcl::Place<vcl::TEdit>(this, this, "EditResult", 90, 318, 450, 22);
    ButtonFinal =
        vcl::Place<vcl::TButton>(this, this, "ButtonFinal", 546, 318, 80, 24, "最终表达式");
    ButtonFinal->OnClick = [this](vcl::TObject*) {
        const std::string generated = Generate();
        // The question comes only when the box would change; a refusal keeps the text edited by
        // hand.
        if (generated != EditResult->Text() &&
            ShowMessageBox("重新生成的表达式将清除当前的表达式,确定继续吗?", pmWarning,
                           pbOKCancel) == vcl::mrOk)
            EditResult->SetText(generated);
    };
    ButtonOK = vcl::Place<vcl::TButton>(this, this, "ButtonOK", 370, 420, 80, 26, "确定(&O)");
    ButtonOK->OnClick = [this](vcl::TObject*) { OKClick(); };
    ButtonCancel = vcl::Place<vcl::TButton>(this, this, "ButtonCancel", 458, 420, 80, 26, "取消(&C)");
    ButtonCancel->SetModalResult(vcl::mrCancel);
    auto* help = vcl::Place<vcl::TButton>(this, this, "ButtonHelp", 546, 420, 80, 26, "帮助(&H)");
    help->OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10915); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) { EndOperationLog(logNumber_); };
    logNumber_ = BeginOperationLog(Caption());
    // Comes last because it writes to the grid, both action boxes and EditResult, which must all
    // exist by then.
    LoadDisplay(display);
}

TFormAddRule::~TFormAddRule() = default;

// Fills the controls from a rule's display text. A text that cannot be split leaves the grid and
// the action at their initial state, yet a statement is still generated from that state.
void TFormAddRule::LoadDisplay(const std::string& display) {
    // Without the flag, each cell and box set below would generate from a half-filled rule and
    // could show a message for it.
    loading_ = true;
    std::vector<wages::TRuleCondition> conditions;
    wages::TRuleAction action;
    if (!display.empty() && wages::SplitRuleDisplay(display, itemName_, conditions, action)) {
        // One heading row plus at least one row to type in: no conditions give 2 rows, three
        // conditions give 4.
        WStringgridCon->SetRowCount(1 + std::max<int>(1, static_cast<int>(conditions.size())));
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            WStringgridCon->SetCells(ColItem, row, conditions[i].item);
            WStringgridCon->SetCells(ColRelation, row, conditions[i].relation);
            WStringgridCon->SetCells(ColValue, row, conditions[i].value);
            WStringgridCon->SetCells(ColLink, row, conditions[i].link);
        }
        if (action.op == '=') {
            RadioEqual->SetChecked(true);
            MemoResult->SetText(action.text);
        } else {
            RadioBase->SetChecked(true);
            ComboBoxBase->SetItemIndex(action.op == '+' ? 0 : action.op == '-' ? 1 : 2);
            EditAdd->SetText(action.text);
        }
    }
    loading_ = false;
    // A new rule starts with an empty final expression and skips Generate, so no message of the
    // check appears before the operator has entered anything.
    EditResult->SetText(display.empty() ? std::string() : Generate());
}

// Starts at row 1 to leave out the heading. Blank rows are passed on too, so dealing with them is
// left to the statement generator.
std::vector<wages::TRuleCondition> TFormAddRule::Rows() const {
    std::vector<wages::TRuleCondition> rows;
    for (int row = 1; row < WStringgridCon->RowCount(); ++row)
        rows.push_back({Trimmed(WStringgridCon->Cells(ColItem, row)),
                        Trimmed(WStringgridCon->Cells(ColRelation, row)),
                        Trimmed(WStringgridCon->Cells(ColValue, row)),
                        Trimmed(WStringgridCon->Cells(ColLink, row))});
    return rows;
}

wages::TRuleAction TFormAddRule::Action() const {
    wages::TRuleAction action;
    if (RadioEqual->Checked()) {
        action.op = '=';
        action.text = MemoResult->Text();
    } else {
        const int index = ComboBoxBase->ItemIndex();
        // The counterpart of the mapping in LoadDisplay; index 2, and also no selection, gives
        // '*'.
        action.op = index == 0 ? '+' : index == 1 ? '-' : '*';
        action.text = EditAdd->Text();
    }
    return action;
}

// The message is shown at each call, so a cell edit that leaves the rule incomplete can bring up a
// warning through Regenerate. The statement is returned whether or not there was a message.
std::string TFormAddRule::Generate() {
    const wages::TGeneratedRule rule = wages::GenerateRuleStatement(Rows(), Action(), itemName_);
    if (!rule.message.empty()) ShowMessageBox(rule.message, pmWarning);
    return rule.statement;
}

// Replaces whatever EditResult holds without asking, so edits made there by hand last only until
// the next change of a row or of the action.
void TFormAddRule::Regenerate() {
    if (loading_) return;
    EditResult->SetText(Generate());
}

// Relations and links are fixed lists that need no row. The item column offers the fixed
// conditions, then the wage items, then the employee's code and name. What remains is the value
// column, whose list depends on the item in the same row.
std::vector<std::string> TFormAddRule::Choices(int col, int row) {
    if (col == ColRelation) return {"=", "<>", ">", "<", ">=", "<="};
    if (col == ColLink) return {"并且", "或者"};
    std::vector<std::string> bracketed;
    for (const std::string& item : items_) bracketed.push_back("[" + item + "]");
    if (col == ColItem) {
        std::vector<std::string> all(std::begin(ConditionItems), std::end(ConditionItems));
        all.insert(all.end(), bracketed.begin(), bracketed.end());
        all.push_back("[职员代码]");
        all.push_back("[职员姓名]");
        return all;
    }
    std::string item = Trimmed(WStringgridCon->Cells(ColItem, row));
    if (item.size() >= 2 && item.front() == '[' && item.back() == ']')
        item = item.substr(1, item.size() - 2);
    const TPaySession& s = Session();
    const std::string company = base::QuotedStr(s.gvGSDM);
    const std::string category = base::QuotedStr(s.gvLBDM);
    // An empty list, as these values are typed; the OnSelectCell handler takes the drop-down
    // button away for the same two items.
    if (item == "工龄" || item == "到职日期") return {};
    if (item == "性别") return {"'男'", "'女'"};
    if (item == "部门") {
        // The lowest departments only: a code that stands inside another code is dropped.
        data::TClientDataSet& rows = TDataModuleClient::Select(
            TDataModuleClient::Instance().ClientDataSetSelectPUB,
            "select bmdm, bmmc from PubBMXX where gsdm = " + company + " order by bmdm");
        // All departments are read before any is judged, because each code has to be compared with
        // all the others.
        std::vector<std::pair<std::string, std::string>> departments;
        for (rows.First(); !rows.Eof(); rows.Next())
            departments.emplace_back(Trimmed(rows.FieldByName("bmdm").AsString()),
                                     Trimmed(rows.FieldByName("bmmc").AsString()));
        rows.Close();
        std::vector<std::string> names;
        for (const auto& [code, name] : departments) {
            const bool parent = std::any_of(departments.begin(), departments.end(),
                                            [&](const auto& other) {
                                                // The first test keeps a code from being dropped by
                                                // itself, as find would succeed at 0. With 01, 0101
                                                // and 0102, the code 01 is found in the other two
                                                // and dropped, and the names of those two are
                                                // offered.
                                                return other.first != code &&
                                                       other.first.find(code) != std::string::npos;
                                            });
            if (!parent) names.push_back("'" + name + "'");
        }
        return names;
    }
    if (item == "职员类型")
        return Strings("select lxmc from GZ_Zylx where gsdm = " + company +
                           " and lxmx = '1' order by lxdm",
                       true);
    // Pairs the item's name with its column in GZ_Zyxx. The select uses distinct because many
    // employees share the same value.
    const std::pair<const char*, const char*> recordColumns[] = {
        {"职务", "zw"}, {"职称", "zc"}, {"学历", "xl"}, {"民族", "mz"}};
    for (const auto& [name, column] : recordColumns)
        if (item == name)
            return Strings(std::string("select distinct ") + column + " from GZ_Zyxx where gsdm = " +
                               company + " and lbdm = " + category,
                           true);
    // Reached by wage items and by the employee's code and name: the value offered is then another
    // wage item, in brackets and without quotes, so the rule compares two items.
    return bracketed;
}

// The caret is read before SetText, which may move it, and is put behind the inserted text
// afterwards. With "[奖金]+" and caret 5, inserting "trunc()" puts the caret at 5 + 7 = 12.
// ByteOffset turns the caret into a place for substr, while the new caret is again counted in
// characters.
void TFormAddRule::InsertText(const std::string& text) {
    if (RadioEqual->Checked()) {
        const std::string current = MemoResult->Text();
        const int caret = MemoResult->SelStart();
        const std::size_t at = ByteOffset(current, caret);
        MemoResult->SetText(current.substr(0, at) + text + current.substr(at));
        MemoResult->SetSelStart(caret + CharCount(text));
        // Focus returns to the box so that typing goes on at the caret; CanFocus is asked first
        // because a VCL control that is hidden or disabled raises an exception on SetFocus.
        if (MemoResult->CanFocus()) MemoResult->SetFocus();
    } else {
        const std::string current = EditAdd->Text();
        const int caret = EditAdd->SelStart();
        const std::size_t at = ByteOffset(current, caret);
        EditAdd->SetText(current.substr(0, at) + text + current.substr(at));
        EditAdd->SetSelStart(caret + CharCount(text));
        if (EditAdd->CanFocus()) EditAdd->SetFocus();
    }
}

// Works on MemoResult whichever action is chosen. An arithmetic operator replaces one that touches
// the caret instead of standing beside it, and does nothing at the very start of the text; the
// other signs are simply inserted.
void TFormAddRule::OperatorClick(const std::string& op) {
    std::string text = MemoResult->Text();
    const int caret = MemoResult->SelStart();
    const std::size_t at = ByteOffset(text, caret);
    if (IsArithmetic(op)) {
        if (at == 0) return;
        // Looking at one byte is enough: in UTF-8 a byte of a longer character never equals an
        // ASCII operator. With "a+b" and caret 2, "*" gives "a*b" and the caret stays at 2.
        if (IsArithmetic(text.substr(at - 1, 1))) {
            text.replace(at - 1, 1, op);
            MemoResult->SetText(text);
            MemoResult->SetSelStart(caret);
            return;
        }
        // The operator stands behind the caret here, so the caret moves past it: "a+b" with caret
        // 1 and "*" gives "a*b" with caret 2.
        if (at < text.size() && IsArithmetic(text.substr(at, 1))) {
            text.replace(at, 1, op);
            MemoResult->SetText(text);
            MemoResult->SetSelStart(caret + 1);
            return;
        }
    }
    MemoResult->SetText(text.substr(0, at) + op + text.substr(at));
    // One more is right for each button, as their signs are all single characters.
    MemoResult->SetSelStart(caret + 1);
}

// Takes the final expression as the result. An empty box is filled with the generated statement; a
// text that differs from it needs a confirmation, and a refusal returns before the modal result is
// set, so the dialog stays open.
void TFormAddRule::OKClick() {
    const std::string generated = Generate();
    if (EditResult->Text().empty()) EditResult->SetText(generated);
    if (EditResult->Text() != generated &&
        ShowMessageBox("最终表达式与程序计算的结果不一致,您确定退出吗?", pmWarning,
                       pbOKCancel) != vcl::mrOk)
        return;
    // Set only on this path, so result_ stays empty after a cancel.
    result_ = EditResult->Text();
    std::erase(result_, ' ');
    SetModalResult(vcl::mrOk);
}

}  // namespace paydesk

/*
 * Shows the wage items of the session's class in calculation order and lets the user edit the
 * formula of each as a list of statements. ClientDataSetGZX is the working copy: ItemChosen splits
 * an item's gs into display lines, and the rule buttons change those lines and call
 * RebuildFormula, which joins them back into gs. Item order lives in ListBoxItems alone until
 * saving. OKClick checks the formulas, numbers the items by list position and writes the rows to
 * the database; closing in another way drops the changes.
 */
#include "paydesk/wageforms/formrules.h"

#include "common/desk/deskhost.h"
#include "common/session/datamodulepubvexo.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wageforms/formaddrule.h"
#include "paydesk/wages/formulatranslation.h"
#include "paydesk/wages/rulestatements.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/data/fields.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "工资项计算规则";
// ViewRight opens the window; EditRight is asked for when a rule is added, edited or removed and
// when saving. A user with the first alone can look at the rules and move lines, but OK refuses to
// store anything.
constexpr int ViewRight = 63;
constexpr int EditRight = 64;
constexpr const char* NoEditRight = "抱歉,您没有本模块的编辑权限!";

using base::Trimmed;

// Cuts a stored formula at its semicolons and drops blank parts, so "a; ;b;" gives "a" and "b".
// The text after the last semicolon is added behind the loop, since no separator follows it.
std::vector<std::string> SplitStatements(const std::string& gs) {
    std::vector<std::string> statements;
    std::string current;
    for (char c : Trimmed(gs)) {
        if (c == ';') {
            if (!Trimmed(current).empty()) statements.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!Trimmed(current).empty()) statements.push_back(current);
    return statements;
}

std::string Label(int number) { return "[公式" + std::to_string(number) + "]"; }

}  // namespace

TfrmRules::TfrmRules(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("frmRules");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(10920);
    SetBounds(0, 0, 640, 440);
    // caFree makes the form delete itself once closed, so nobody else may delete it. The log entry
    // opened in the constructor is ended here, whichever way the window is closed.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        ClientDataSetGZX.Close();
        EndOperationLog(logNumber_);
        action = vcl::caFree;
    };
    common::BindToProvider(ClientDataSetGZX,
                           TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                           "ProviderStaticGart");
    vcl::Place<vcl::TLabel>(this, this, "LabelItems", 8, 8, 120, 18, "工资项目");
    ListBoxItems = vcl::Place<vcl::TListBox>(this, this, "ListBoxItems", 8, 28, 160, 330);
    ListBoxItems->OnClick = [this](vcl::TObject*) { ItemChosen(); };
    ButtonItemUp = vcl::Place<vcl::TButton>(this, this, "ButtonItemUp", 172, 140, 24, 24, "↑");
    ButtonItemDown =
        vcl::Place<vcl::TButton>(this, this, "ButtonItemDown", 172, 170, 24, 24, "↓");
    for (vcl::TButton* b : {ButtonItemUp, ButtonItemDown}) {
        b->SetHint("调整工资项计算顺序");
        b->SetShowHint(true);
    }
    ButtonItemUp->OnClick = [this](vcl::TObject*) { MoveItem(-1); };
    ButtonItemDown->OnClick = [this](vcl::TObject*) { MoveItem(1); };
    LabelHint = vcl::Place<vcl::TLabel>(this, this, "LabelHint", 206, 8, 300, 18, "");
    ListBoxRules = vcl::Place<vcl::TListBox>(this, this, "ListBoxRules", 206, 28, 390, 290);
    ListBoxRules->OnClick = [this](vcl::TObject*) {
        const bool chosen = ListBoxRules->ItemIndex() >= 0;
        ButtonRemove->SetEnabled(chosen);
        ButtonEdit->SetEnabled(chosen);
    };
    ListBoxRules->OnDblClick = [this](vcl::TObject*) { EditClick(); };
    ButtonRuleUp = vcl::Place<vcl::TButton>(this, this, "ButtonRuleUp", 600, 140, 24, 24, "↑");
    ButtonRuleDown =
        vcl::Place<vcl::TButton>(this, this, "ButtonRuleDown", 600, 170, 24, 24, "↓");
    for (vcl::TButton* b : {ButtonRuleUp, ButtonRuleDown}) {
        b->SetHint("调整计算公式顺序");
        b->SetShowHint(true);
    }
    ButtonRuleUp->OnClick = [this](vcl::TObject*) { MoveRule(-1); };
    ButtonRuleDown->OnClick = [this](vcl::TObject*) { MoveRule(1); };
    ButtonAdd = vcl::Place<vcl::TButton>(this, this, "ButtonAdd", 206, 326, 80, 26, "增加(&A)");
    ButtonEdit = vcl::Place<vcl::TButton>(this, this, "ButtonEdit", 294, 326, 80, 26, "编辑(&E)");
    ButtonRemove =
        vcl::Place<vcl::TButton>(this, this, "ButtonRemove", 382, 326, 80, 26, "删除(&R)");
    ButtonAdd->OnClick = [this](vcl::TObject*) { AddClick(); };
    ButtonEdit->OnClick = [this](vcl::TObject*) { EditClick(); };
    ButtonRemove->OnClick = [this](vcl::TObject*) { RemoveClick(); };
    ButtonOK = vcl::Place<vcl::TButton>(this, this, "ButtonOK", 370, 370, 80, 26, "确定(&O)");
    ButtonCancel = vcl::Place<vcl::TButton>(this, this, "ButtonCancel", 458, 370, 80, 26, "取消(&C)");
    auto* help = vcl::Place<vcl::TButton>(this, this, "ButtonHelp", 546, 370, 80, 26, "帮助(&H)");
    ButtonOK->OnClick = [this](vcl::TObject*) { OKClick(); };
    // Edits sit in the local dataset and the list until OKClick, so closing here loses them, hence
    // the question first.
    ButtonCancel->OnClick = [this](vcl::TObject*) {
        if (ShowMessageBox("您对所有工资项的变动将不会被保存,确定继续吗?", pmWarning,
                           pbOKCancel) == vcl::mrOk)
            Close();
    };
    help->OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10920); };

    logNumber_ = BeginOperationLog(WindowCaption);
    const TPaySession& s = Session();
    // Items are listed by jssx, with gzdm deciding between equal values. The rows stay loaded
    // while the window is open and take the edited formulas.
    TDataModuleClient::Select(ClientDataSetGZX,
                              "select * from GZ_Ysgzx where gsdm = " + base::QuotedStr(s.gvGSDM) +
                                  " and lbdm = " + base::QuotedStr(s.gvLBDM) +
                                  " and gzdm > 11 order by jssx, gzdm");
    for (ClientDataSetGZX.First(); !ClientDataSetGZX.Eof(); ClientDataSetGZX.Next())
        ListBoxItems->Items().Add(Trimmed(ClientDataSetGZX.FieldByName("name").AsString()));
    if (ListBoxItems->Items().Count() > 0) ListBoxItems->SetItemIndex(0);
    // Called directly so that the rules of the preselected item appear at once. With no items the
    // index is negative, and the call just clears the right side and disables the two buttons.
    ItemChosen();
    DoCreate();
}

// The names come in the order on screen, which OKClick turns into the calculation order.
std::vector<std::string> TfrmRules::ItemNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < ListBoxItems->Items().Count(); ++i)
        names.push_back(ListBoxItems->Items()[i]);
    return names;
}

// Leaves the cursor on the first row with this name, or at Eof when there is none, so callers test
// Eof before they touch the row. It moves the cursor of ClientDataSetGZX, which a loop over the
// same dataset has to allow for.
void TfrmRules::LocateItem(const std::string& name) {
    for (ClientDataSetGZX.First(); !ClientDataSetGZX.Eof(); ClientDataSetGZX.Next())
        if (Trimmed(ClientDataSetGZX.FieldByName("name").AsString()) == name) return;
}

std::string TfrmRules::Formula(const std::string& itemName) {
    LocateItem(itemName);
    return ClientDataSetGZX.Eof() ? std::string()
                                  : Trimmed(ClientDataSetGZX.FieldByName("gs").AsString());
}

// Rebuilds the rule lines and labels_ together; labels_[i] is the number shown on line i, counted
// from 1 whenever an item is chosen. The rebuilt list has no selection, so remove and edit are
// disabled.
void TfrmRules::ItemChosen() {
    ListBoxRules->Items().Clear();
    labels_.clear();
    const int index = ListBoxItems->ItemIndex();
    const std::string name = index >= 0 ? ListBoxItems->Items()[index] : std::string();
    LabelHint->SetCaption(name);
    int number = 0;
    if (!name.empty())
        for (const std::string& statement : SplitStatements(Formula(name))) {
            labels_.push_back(++number);
            ListBoxRules->Items().Add(Label(number) + wages::RuleDisplayForm(statement));
        }
    ButtonRemove->SetEnabled(false);
    ButtonEdit->SetEnabled(false);
}

// Converts all lines back, not just the changed one, and joins them with semicolons: three lines
// give "a;b;c", an empty list gives an empty formula. RuleStoredForm and RuleDisplayForm therefore
// have to undo each other, or an edit to one rule would alter its neighbours. The result is posted
// to the local dataset; the database is written in OKClick.
void TfrmRules::RebuildFormula() {
    const int index = ListBoxItems->ItemIndex();
    if (index < 0) return;
    const std::string name = ListBoxItems->Items()[index];
    std::string gs;
    for (int i = 0; i < ListBoxRules->Items().Count(); ++i)
        gs += (i ? ";" : "") + wages::RuleStoredForm(ListBoxRules->Items()[i], name);
    LocateItem(name);
    if (ClientDataSetGZX.Eof()) return;
    ClientDataSetGZX.Edit();
    ClientDataSetGZX.FieldByName("gs").SetAsString(gs);
    ClientDataSetGZX.Post();
}

// False means no right, no item or a cancelled dialog, and the caller leaves everything as it was.
// True can still bring an empty statement, which AddClick ignores and EditClick takes as a wish to
// delete the line.
bool TfrmRules::RunRuleDialog(const std::string& display, std::string& statement) {
    if (!Session().Right(EditRight)) {
        ShowMessageBox(NoEditRight, pmInformation);
        return false;
    }
    const int index = ListBoxItems->ItemIndex();
    if (index < 0) return false;
    TFormAddRule dialog(nullptr, ListBoxItems->Items()[index], ItemNames(), display);
    if (dialog.ShowModal() != vcl::mrOk) return false;
    statement = dialog.Result();
    return true;
}

void TfrmRules::AddClick() {
    std::string statement;
    if (!RunRuleDialog("", statement) || statement.empty()) return;
    const int number = static_cast<int>(labels_.size()) + 1;
    labels_.push_back(number);
    ListBoxRules->Items().Add(Label(number) + wages::RuleDisplayForm(statement));
    RebuildFormula();
}

void TfrmRules::EditClick() {
    const int line = ListBoxRules->ItemIndex();
    if (line < 0) return;
    const std::string text = ListBoxRules->Items()[line];
    // The label ends at the first ']', so "[公式2]" is cut off while brackets around item names
    // later in the line remain.
    const std::size_t close = text.find(']');
    const std::string display = close == std::string::npos ? text : text.substr(close + 1);
    std::string statement;
    if (!RunRuleDialog(display, statement)) return;
    if (statement.empty()) {
        ListBoxRules->Items().Delete(line);
        labels_.erase(labels_.begin() + line);
    } else {
        // Deleting first and inserting at the same index keeps the rule's place. labels_ is not
        // touched, so the line keeps its number.
        ListBoxRules->Items().Delete(line);
        ListBoxRules->Items().Insert(line, Label(labels_[static_cast<std::size_t>(line)]) +
                                              wages::RuleDisplayForm(statement));
    }
    RebuildFormula();
}

// Removal opens no rule dialog, so the right that RunRuleDialog would test is tested here.
void TfrmRules::RemoveClick() {
    if (!Session().Right(EditRight)) {
        ShowMessageBox(NoEditRight, pmInformation);
        return;
    }
    const int line = ListBoxRules->ItemIndex();
    if (line < 0) return;
    ListBoxRules->Items().Delete(line);
    labels_.erase(labels_.begin() + line);
    const int count = ListBoxRules->Items().Count();
    // Selects the line that moved up, or the new last one. Removing index 2 of three lines gives
    // min(2, 1) = 1; removing the only line gives -1, no selection, and the buttons go off below.
    ListBoxRules->SetItemIndex(std::min(line, count - 1));
    RebuildFormula();
    ButtonEdit->SetEnabled(count > 0);
    ButtonRemove->SetEnabled(count > 0);
}

// Moves past either end are ignored. The label number travels with its rule: after moving the
// first of two lines down the list reads [公式2], [公式1], until the item is chosen again and the
// lines are renumbered.
void TfrmRules::MoveRule(int distance) {
    const int line = ListBoxRules->ItemIndex();
    const int other = line + distance;
    if (line < 0 || other < 0 || other >= ListBoxRules->Items().Count()) return;
    ListBoxRules->Items().Exchange(line, other);
    std::swap(labels_[static_cast<std::size_t>(line)], labels_[static_cast<std::size_t>(other)]);
    ListBoxRules->SetItemIndex(other);
    RebuildFormula();
}

// Changes the list alone; jssx follows in OKClick. The same item stays selected, so its rules need
// no reloading.
void TfrmRules::MoveItem(int distance) {
    const int index = ListBoxItems->ItemIndex();
    const int other = index + distance;
    if (index < 0 || other < 0 || other >= ListBoxItems->Items().Count()) return;
    ListBoxItems->Items().Exchange(index, other);
    ListBoxItems->SetItemIndex(other);
}

// Stops saving at the first formula that names an unknown item, and selects that item so the user
// sees its rules.
bool TfrmRules::FormulasReadable() {
    const TPaySession& s = Session();
    std::vector<wages::TWageItem> items;
    try {
        data::TClientDataSet& rows = TDataModuleClient::Select(
            TDataModuleClient::Instance().ClientDataSetSelectPUB,
            "select gzdm, name from GZ_Ysgzx where gsdm = " + base::QuotedStr(s.gvGSDM) +
                " and lbdm = " + base::QuotedStr(s.gvLBDM));
        for (rows.First(); !rows.Eof(); rows.Next()) {
            wages::TWageItem item;
            item.gzdm = rows.FieldByName("gzdm").AsInteger();
            item.name = Trimmed(rows.FieldByName("name").AsString());
            items.push_back(item);
        }
        rows.Close();
    } catch (const base::Exception& e) {
        // An exception skips the normal Close above, and the dataset is shared, so it is closed
        // here before the message.
        TDataModuleClient::Instance().ClientDataSetSelectPUB.Close();
        ShowMessageBox(e.Message(), pmError);
        return false;
    }
    for (ClientDataSetGZX.First(); !ClientDataSetGZX.Eof(); ClientDataSetGZX.Next()) {
        const std::string unknown =
            wages::UnknownFormulaName(ClientDataSetGZX.FieldByName("gs").AsString(), items);
        if (unknown.empty()) continue;
        // The name is copied before ItemChosen runs, because that call moves the cursor of the
        // dataset being walked. The loop can afford it since the method returns right after.
        const std::string item = Trimmed(ClientDataSetGZX.FieldByName("name").AsString());
        ListBoxItems->SetItemIndex(ListBoxItems->Items().IndexOf(item));
        ItemChosen();
        ShowMessageBox("工资项“" + item + "”的公式中的“" + unknown +
                           "”不是本工资类别的工资项（工资项写在方括号中，如[基本工资]），"
                           "请改正后再保存。",
                       pmWarning);
        return false;
    }
    return true;
}

void TfrmRules::OKClick() {
    if (!Session().Right(EditRight)) {
        ShowMessageBox(NoEditRight, pmInformation);
        return;
    }
    if (!FormulasReadable()) return;
    const std::vector<std::string> names = ItemNames();
    // Position becomes calculation order: the top item gets jssx 1, the next 2. A name without a
    // row is skipped, and its number stays unused.
    for (std::size_t i = 0; i < names.size(); ++i) {
        LocateItem(names[i]);
        if (ClientDataSetGZX.Eof()) continue;
        ClientDataSetGZX.Edit();
        ClientDataSetGZX.FieldByName("jssx").SetAsInteger(static_cast<int>(i) + 1);
        ClientDataSetGZX.Post();
    }
    const TPaySession& s = Session();
    // The updates run through a dataset of their own, because ClientDataSetGZX is being walked and
    // has to keep its rows and cursor.
    data::TClientDataSet statements;
    common::BindToProvider(statements, ClientDataSetGZX.RemoteServer(), "ProviderDynamicDosk");
    try {
        // All loaded rows are sent, changed or not, each found by gsdm, lbdm and gzdm. If an
        // update throws, the message appears and the window stays open with the edits still in it.
        for (ClientDataSetGZX.First(); !ClientDataSetGZX.Eof(); ClientDataSetGZX.Next())
            TDataModuleClient::Execute(
                statements,
                "update GZ_Ysgzx set gs = " +
                    base::QuotedStr(ClientDataSetGZX.FieldByName("gs").AsString()) +
                    ", jssx = " +
                    std::to_string(ClientDataSetGZX.FieldByName("jssx").AsInteger()) +
                    " where gsdm = " + base::QuotedStr(s.gvGSDM) + " and lbdm = " +
                    base::QuotedStr(s.gvLBDM) + " and gzdm = " +
                    std::to_string(ClientDataSetGZX.FieldByName("gzdm").AsInteger()));
    } catch (const base::Exception& e) {
        ShowMessageBox(e.Message(), pmError);
        return;
    }
    Close();
}

void OpenCalculationRules() {
    if (!Session().Right(ViewRight)) {
        ShowMessageBox("抱歉,您没有进入本模块的权限!", pmInformation);
        return;
    }
    // The open window is found by its caption, so the constructor must set the same constant; with
    // another caption a second window would open each time.
    if (common::BringChildForward(WindowCaption)) return;
    // Not deleted here: the form's OnClose frees it.
    auto* form = new TfrmRules(common::ChildOwner());
    form->Show();
}

}  // namespace paydesk

/*
 * Lets the user pick one account from a tree of five account classes, or find it by code, name or
 * mnemonic. Load runs in the constructor: it builds the tree from one query and fills marks_, the
 * mnemonics and auxiliary flags, from a second. Selecting a node shows its data in the edits and
 * check boxes, and typing in an edit selects a node, so quiet_ is set whenever the code itself
 * changes one of them. SelectAccount checks that loading worked, presets the code, shows the form
 * and returns the code stored by OkClick.
 */
#include "common/pickers/formselectkm.h"

#include <algorithm>
#include <cstring>

#include "common/messagebox.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/glcodes.h"
#include "common/session/glparams.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// The position of a character is the index of its check box: '0' to '7' are boxes 0 to 7, then S
// is 8, W is 9 and X is 10. The captions and tops in the constructor follow the same order.
constexpr const char* MarkCharacters = "01234567SWX";

// Account nodes have the text "code name", so "1001 Cash" gives "1001". Text without a blank is
// returned whole.
std::string CodeOf(const vcl::TTreeNode* node) {
    return node->Text().substr(0, node->Text().find(' '));
}

// Cuts at the first blank only, so blanks within the name are kept.
std::string NameOf(const vcl::TTreeNode* node) {
    const auto blank = node->Text().find(' ');
    return blank == std::string::npos ? std::string() : node->Text().substr(blank + 1);
}

// Tells accounts from class nodes by the blank that BuildClass puts after the code. The class
// captions must therefore not contain one.
bool IsAccount(const vcl::TTreeNode* node) {
    return node->Text().find(' ') != std::string::npos;
}

// The class must be 1 to 5, as it is used as an index without a check.
std::string ClassCaption(int accountClass, bool administrative) {
    static const char* const enterprise[] = {"资产类", "负债类", "权益类", "成本类", "损益类"};
    static const char* const institution[] = {"资产类", "负债类", "净资产", "收入类", "支出类"};
    return (administrative ? institution : enterprise)[accountClass - 1];
}

}  // namespace

TFormSelectKM::TFormSelectKM(vcl::TComponent* owner, const TPickerScope& scope,
                             std::string condition)
    : vcl::TForm(owner), scope_(scope), condition_(std::move(condition)) {
    SetName("FormSelectKM");
    SetCaption("选择科目");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetHelpContext(10025);
    SetClientWidth(470);
    SetClientHeight(420);

    TreeViewKMXX = vcl::Place<vcl::TTreeView>(this, this, "TreeViewKMXX", 8, 8, 280, 404);
    TreeViewKMXX->SetReadOnly(true);
    TreeViewKMXX->OnChange = [this](vcl::TObject*, vcl::TTreeNode*) {
        if (!quiet_) ShowAccount();
    };
    // Only an account without children is chosen by double click; a node with children can still
    // be chosen with OK, Return or Space.
    TreeViewKMXX->OnDblClick = [this](vcl::TObject*) {
        vcl::TTreeNode* node = TreeViewKMXX->Selected();
        if (node && !node->HasChildren()) OkClick();
    };
    TreeViewKMXX->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_RETURN || key == vcl::VK_SPACE) OkClick();
        if (key == vcl::VK_ESCAPE) SetModalResult(vcl::mrCancel);
    };

    auto edit = [this](const char* name, const char* caption, int top) {
        vcl::PlaceFixedLabel(this, this, "", 298, top + 3, 50, 18, caption);
        return vcl::Place<vcl::TEdit>(this, this, name, 350, top, 112, 22);
    };
    EditDM = edit("EditDM", "代码", 8);
    EditMC = edit("EditMC", "名称", 36);
    EditZJM = edit("EditZJM", "助记码", 64);
    EditDM->OnChange = [this](vcl::TObject*) {
        if (!quiet_) SearchCode();
    };
    EditMC->OnChange = [this](vcl::TObject*) {
        if (!quiet_) SearchName();
    };
    EditZJM->OnChange = [this](vcl::TObject*) {
        if (!quiet_) SearchMnemonic();
    };

    GroupBoxFZHS =
        vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxFZHS", 298, 96, 164, 270, " 辅助核算 ");
    // The boxes only display the flags of the selected account, so the whole group is disabled for
    // input.
    GroupBoxFZHS->SetEnabled(false);
    static const char* const captions[] = {"部门",   "项目",   "个人", "单位", "其他一", "其他二",
                                           "其他三", "其他四", "数量", "外币", "资金"};
    static const int tops[] = {20, 40, 60, 80, 185, 205, 225, 245, 100, 120, 140};
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i)
        CheckBoxes[i] = vcl::Place<vcl::TCheckBox>(this, GroupBoxFZHS, "", 12, tops[i] + 2, 140, 18,
                                                   captions[i]);
    // Boxes 4 to 7 are the custom kinds: they take their names from the parameters and stay hidden
    // unless the kind is in use.
    for (int i = 0; i < 4; ++i) {
        CheckBoxes[4 + i]->SetCaption(GLParams().CustomAuxNames[i]);
        CheckBoxes[4 + i]->SetVisible(false);
    }
    const std::string& inUse = GLParams().CustomAuxKinds;
    for (std::size_t i = 0; i < inUse.size(); ++i)
        if (inUse[i] >= '4' && inUse[i] <= '7') {
            vcl::TCheckBox* box = CheckBoxes[4 + (inUse[i] - '4')];
            // The row comes from the position in the string, not from the kind, so the visible
            // boxes close up. With "57" the box of kind 5 stands at 187 and that of kind 7 at 207.
            box->SetTop(185 + 20 * static_cast<int>(i) + 2);
            box->SetVisible(true);
        }

    BitBtnOk = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOk", 298, 380, 80, 30, "确定(&O)");
    BitBtnOk->SetDefault(true);
    BitBtnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 382, 380, 80, 30, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);

    PopupMenuKM = new vcl::TPopupMenu(this);
    auto item = [this](const char* caption, bool checked, std::function<void()> run) {
        auto* i = vcl::NewMenuItem(this, PopupMenuKM->Items(), "", caption, std::move(run));
        i->SetChecked(checked);
        return i;
    };
    FirstLevel = item("一级展开", true, [this] { ExpandClasses(false); });
    AllLevels = item("明细展开", false, [this] { ExpandClasses(true); });
    item("-", false, [] {});
    Ascending = item("升序排列", true, [this] { Sort(true); });
    Descending = item("降序排列", false, [this] { Sort(false); });
    TreeViewKMXX->SetPopupMenu(PopupMenuKM);

    // Loading comes last because it fills the tree and then, through ShowAccount, the edits and
    // check boxes.
    loaded_ = Load();
}

// Without this, the tree could report changes while it is being torn down, when the members
// ShowAccount uses are already gone.
TFormSelectKM::~TFormSelectKM() {
    TreeViewKMXX->OnChange = nullptr;
}

// Both queries use the same shared dataset, so the tree must be finished before the second one
// opens. The second leaves out the caller's condition, so marks_ can hold accounts that are not in
// the tree. On failure the dataset is closed, quiet_ is reset and false tells SelectAccount not to
// show the form.
bool TFormSelectKM::Load() {
    data::TClientDataSet& rows = *scope_.Pub;
    const std::string company = base::QuotedStr(scope_.CompanyCode);
    try {
        OpenSelect(rows, "Select KMDM,KMMC,KMXZ from GL_KMXX where GSDM=" + company +
                             (condition_.empty() ? " order by KMDM"
                                                 : " and (" + condition_ + ") order by kmdm"));
        // Adding and clearing nodes can change the selection; ShowAccount must not run on a
        // half-built tree.
        quiet_ = true;
        TreeViewKMXX->Items().Clear();
        classes_.clear();
        for (int accountClass = 1; accountClass <= 5; ++accountClass)
            BuildClass(rows, accountClass);
        OpenSelect(rows, "Select KMDM,ZJM,FZHS from GL_KMXX where GSDM=" + company);
        marks_.clear();
        for (rows.First(); !rows.Eof(); rows.Next())
            marks_.push_back(
                {FieldText(rows, "KMDM"), FieldText(rows, "ZJM"), FieldText(rows, "FZHS")});
        rows.Close();
    } catch (const std::exception&) {
        rows.Close();
        quiet_ = false;
        SysMessageBox("打开数据表出错，请重试。", 269, SysButtons({smOK}));
        return false;
    }
    // Opens the classes by one level, which matches the menu item checked at the start.
    for (vcl::TTreeNode* node : classes_) node->Expand(false);
    quiet_ = false;
    TreeViewKMXX->SetSelected(TreeViewKMXX->Items().GetFirstNode());
    ShowAccount();
    return true;
}

// Adds the class node and below it the accounts whose KMXZ equals the class number. The rows are
// scanned again from the start on each call, once per class. A class without accounts still gets
// its node.
void TFormSelectKM::BuildClass(data::TClientDataSet& rows, int accountClass) {
    vcl::TTreeNodes& nodes = TreeViewKMXX->Items();
    vcl::TTreeNode* top =
        nodes.Add(nullptr, ClassCaption(accountClass, scope_.AdministrativeAccounts));
    top->SetImageIndex(0);
    classes_.push_back(top);
    // The latest node added at each level; the index is the level, 1 to 7, and slot 0 is not used.
    std::array<vcl::TTreeNode*, 8> last{};
    std::vector<std::pair<std::string, std::string>> accounts;
    for (rows.First(); !rows.Eof(); rows.Next())
        if (FieldText(rows, "KMXZ") == std::to_string(accountClass))
            accounts.emplace_back(FieldText(rows, "KMDM"), FieldText(rows, "KMMC"));
    // In code order an account comes before the longer codes that begin with it, so a parent's
    // node exists before its children look for it.
    std::sort(accounts.begin(), accounts.end());
    for (const auto& [code, name] : accounts) {
        const int level = GLCodeLevelOfCode('K', code);
        // Accounts whose code fits no level of the rule, or lies deeper than the array reaches,
        // are left out of the tree.
        if (level < 1 || level > 7) continue;
        vcl::TTreeNode* parent = top;
        if (level > 1) {
            // From the last node of the nearest level above, climbing while that node's code
            // is not part of the new code.
            for (int above = level - 1; above >= 1 && parent == top; --above)
                if (last[above]) parent = last[above];
            // If the condition removed 1002 but kept 1001 and 100201, the latest first-level node
            // is 1001. It is not part of 100201, so the climb goes on to the class node, where
            // IsAccount ends the loop.
            while (IsAccount(parent) && code.find(CodeOf(parent)) == std::string::npos)
                parent = parent->Parent();
        }
        vcl::TTreeNode* node = nodes.AddChild(parent, code + " " + name);
        node->SetImageIndex(0);
        // Image 0 is set on each new node and replaced by 1 as soon as it gets a child.
        parent->SetImageIndex(1);
        last[level] = node;
    }
}

// Needs the exact code and returns null when there is none. The pointer refers into marks_ and
// holds until Load fills it again.
const TFormSelectKM::TMarks* TFormSelectKM::MarksOf(const std::string& code) const {
    for (const TMarks& m : marks_)
        if (m.Code == code) return &m;
    return nullptr;
}

// Fills the three edits except keep, the one the user is typing in, whose value is then ignored.
// It ends with quiet_ false, so it must not be called from a section that relies on quiet_ staying
// set.
void TFormSelectKM::SetBoxes(const std::string& code, const std::string& name,
                             const std::string& mnemonic, vcl::TEdit* keep) {
    quiet_ = true;
    if (keep != EditDM) EditDM->SetText(code);
    if (keep != EditMC) EditMC->SetText(name);
    if (keep != EditZJM) EditZJM->SetText(mnemonic);
    quiet_ = false;
}

// Shows the selected node; for a class node or no selection everything is emptied.
void TFormSelectKM::ShowAccount() {
    for (vcl::TCheckBox* box : CheckBoxes) box->SetChecked(false);
    vcl::TTreeNode* node = TreeViewKMXX->Selected();
    if (!node || !IsAccount(node)) {
        SetBoxes("", "", "", nullptr);
        return;
    }
    const TMarks* marks = MarksOf(CodeOf(node));
    SetBoxes(CodeOf(node), NameOf(node), marks ? marks->Mnemonic : "", nullptr);
    if (!marks) return;
    for (char c : marks->Flags) {
        const char* at = std::strchr(MarkCharacters, c);
        // Flags "0S" check boxes 0 and 8, and characters outside the list are ignored. The test
        // for '\0' is needed because strchr also finds the end of the string, which would give an
        // index past the last box.
        if (c != '\0' && at) CheckBoxes[at - MarkCharacters]->SetChecked(true);
    }
}

// Moves the selection without ShowAccount, which would overwrite the edit being typed in. The node
// must not be null.
void TFormSelectKM::SelectQuietly(vcl::TTreeNode* node) {
    quiet_ = true;
    TreeViewKMXX->SetSelected(node);
    node->MakeVisible();
    quiet_ = false;
}

// Selects the first account in tree order whose code begins with the text. The other two edits are
// emptied first, so they show nothing when no account matches.
void TFormSelectKM::SearchCode() {
    const std::string text = EditDM->Text();
    SetBoxes("", "", "", EditDM);
    if (text.empty()) return;
    for (vcl::TTreeNode* n = TreeViewKMXX->Items().GetFirstNode(); n; n = n->GetNext())
        if (IsAccount(n) && CodeOf(n).starts_with(text)) {
            SelectQuietly(n);
            const TMarks* marks = MarksOf(CodeOf(n));
            SetBoxes("", NameOf(n), marks ? marks->Mnemonic : "", EditDM);
            return;
        }
}

// Works like SearchCode on the name; the match is on the beginning of the name, not on any part of
// it.
void TFormSelectKM::SearchName() {
    const std::string text = EditMC->Text();
    SetBoxes("", "", "", EditMC);
    if (text.empty()) return;
    for (vcl::TTreeNode* n = TreeViewKMXX->Items().GetFirstNode(); n; n = n->GetNext())
        if (IsAccount(n) && NameOf(n).starts_with(text)) {
            SelectQuietly(n);
            const TMarks* marks = MarksOf(CodeOf(n));
            SetBoxes(CodeOf(n), "", marks ? marks->Mnemonic : "", EditMC);
            return;
        }
}

void TFormSelectKM::SearchMnemonic() {
    const std::string text = EditZJM->Text();
    SetBoxes("", "", "", EditZJM);
    if (text.empty()) return;
    // The first account of the account data with the mnemonic, not the first in tree order.
    const auto found = std::find_if(marks_.begin(), marks_.end(), [&text](const TMarks& m) {
        return m.Mnemonic.starts_with(text);
    });
    if (found == marks_.end()) return;
    // marks_ covers accounts that the condition kept out of the tree, so the code found there
    // still has to be looked up among the nodes. If there is no match, the edits stay empty.
    for (vcl::TTreeNode* n = TreeViewKMXX->Items().GetFirstNode(); n; n = n->GetNext())
        if (IsAccount(n) && CodeOf(n).starts_with(found->Code)) {
            SelectQuietly(n);
            SetBoxes(found->Code, NameOf(n), "", EditZJM);
            return;
        }
}

// Everything is collapsed first, including the lower levels; otherwise nodes opened earlier would
// still be open after a switch to the first level.
void TFormSelectKM::ExpandClasses(bool fully) {
    for (vcl::TTreeNode* node : classes_) {
        node->Collapse(true);
        node->Expand(fully);
    }
    FirstLevel->SetChecked(!fully);
    AllLevels->SetChecked(fully);
    if (vcl::TTreeNode* node = TreeViewKMXX->Selected()) node->MakeVisible();
}

// Node texts begin with the code, so this orders by code. Sorting moves nodes, hence the selected
// one is brought back into view.
void TFormSelectKM::Sort(bool ascending) {
    const auto order = [ascending](vcl::TTreeNode* a, vcl::TTreeNode* b) {
        const int c = base::AnsiCompareStr(a->Text(), b->Text());
        return ascending ? c : -c;
    };
    // The classes keep their order; everything below them is sorted.
    for (vcl::TTreeNode* node : classes_) node->CustomSort(order, true);
    Ascending->SetChecked(ascending);
    Descending->SetChecked(!ascending);
    if (vcl::TTreeNode* node = TreeViewKMXX->Selected()) node->MakeVisible();
}

// A class node cannot be chosen: the form beeps and stays open. Accounts with children are
// accepted.
void TFormSelectKM::OkClick() {
    vcl::TTreeNode* node = TreeViewKMXX->Selected();
    if (!node || !IsAccount(node)) {
        vcl::Beep();
        return;
    }
    chosen_ = CodeOf(node);
    SetModalResult(vcl::mrOk);
}

std::string TFormSelectKM::SelectAccount(const TPickerScope& scope, const std::string& condition,
                                         const std::string& initialCode) {
    TFormSelectKM dialog(nullptr, scope, condition);
    if (!dialog.Loaded()) return {};
    // Setting the text runs SearchCode through OnChange, which selects the first account beginning
    // with the code. An empty code leaves the selection made by Load.
    dialog.EditDM->SetText(initialCode);
    if (dialog.ShowModal() != vcl::mrOk) return {};
    return dialog.Chosen();
}

}  // namespace common

/*
 * Keeps the employee type codes of the session's company in a tree, with one field for the code
 * and one for the name of the selected type. mode_ steers the window: browsing lets the tree fill
 * the fields, while adding or modifying shields them until the entry is saved or dropped. A save
 * passes through CheckEntry, writes to the database, then has Reopen rebuild the tree from a fresh
 * select. DBTreeZYLXDYClick follows a rebuild to refill the fields and the used mark, and
 * SetCommands derives from mode, right, selection and mark which commands are enabled. Printing
 * works on a data set of its own.
 */
#include "paydesk/codes/formjlzglx.h"

#include <algorithm>
#include <cctype>

#include "common/controls/thdbgrid.h"
#include "common/controls/toolbarsize.h"
#include "common/desk/deskhost.h"
#include "common/session/coderules.h"
#include "common/session/datamodulepubvexo.h"
#include "paydesk/codes/codesdatabase.h"
#include "paydesk/codestables/employeetypes.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// Also the key by which RegisterEmployeeTypeOpener looks for a window that is already open, so the
// form's caption has to stay equal to it.
constexpr const char* WindowCaption = "职员类型设置";
constexpr const char* SaveFailed = "存盘失败，请重试!";
// Text of the top node, which stands for no type; SelectedCode gives an empty string for it.
constexpr const char* RootName = "所有职员类型";
// Either right opens the window, but only this one enables add, delete and modify in SetCommands.
constexpr int EditRight = 2;
constexpr int ViewRight = 3;

using base::Trimmed;

const std::string& Company() {
    return Session().gvGSDM;
}

// A code of the scheme is letters and digits only, so that it stands in a LIKE pattern as it is.
bool PlainCode(const std::string& code) {
    // The parameter is unsigned char because isalnum is undefined for negative values, which the
    // bytes of Chinese text can give as plain char. An empty code passes, so callers test for that
    // themselves.
    return std::all_of(code.begin(), code.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

// The order of construction matters: the commands come before the tree, which takes PopupMenu1,
// and the edit fields and used mark come before Reopen, since a change of selection in the tree
// writes to them.
TFormJLZGLX::TFormJLZGLX(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormJLZGLX");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(10025);
    SetBounds(0, 0, 560, 440);
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        // The handler goes first, so that emptying the tree by detaching its data cannot bring up
        // the save question while the window is closing.
        DBTreeZYLXDY->OnChanging = nullptr;
        DBTreeZYLXDY->SetDataSource(nullptr);
        ClientDataSetZYXXDY.Close();
        EndOperationLog(logNumber_);
        // The form frees itself on closing; nobody else may delete it or keep a pointer to it.
        action = vcl::caFree;
    };
    data::TCustomRemoteServer* connection =
        TDataModuleClient::Instance().ClientDataSet1.RemoteServer();
    common::BindToProvider(ClientDataSetZYXXDY, connection, "ProviderStaticFume");
    common::BindToProvider(ClientDataSetPrint, connection, "ProviderStaticFume");
    source_.SetDataSet(&ClientDataSetZYXXDY);
    BuildCommands();

    const std::string scheme = Session().gvLXFJ;
    LabelScheme = vcl::Place<vcl::TLabel>(this, this, "LabelScheme", 8, 52, 280, 18,
                                          "职员类型代码分级：" + scheme);
    DBTreeZYLXDY = new common::TDBTree(this);
    DBTreeZYLXDY->SetName("DBTreeZYLXDY");
    DBTreeZYLXDY->SetParent(this);
    DBTreeZYLXDY->SetBounds(8, 74, 300, 320);
    DBTreeZYLXDY->SetRootName(RootName);
    DBTreeZYLXDY->SetDataField("lxdm");
    DBTreeZYLXDY->SetFieldCodeName("lxmc");
    DBTreeZYLXDY->SetFieldCodeRule(scheme);
    DBTreeZYLXDY->SetPopupMenu(PopupMenu1);
    DBTreeZYLXDY->OnClick = [this](vcl::TObject*) { DBTreeZYLXDYClick(); };
    // Leaving a node during an entry asks first. With OK the move depends on Save, so a refused or
    // failed save holds the selection where it is. Otherwise the entry is dropped and allow stays
    // as it came.
    DBTreeZYLXDY->OnChanging = [this](vcl::TObject*, vcl::TTreeNode*, bool& allow) {
        if (mode_ == mdBrowse) return;
        if (ShowMessageBox("是否保存类别：" + EditLXDM->Text(), pmConfirmation, pbOKCancel) ==
            vcl::mrOk) {
            allow = Save();
            return;
        }
        // Back to browsing before the selection moves, so that the OnChange that follows is not
        // turned away by DBTreeZYLXDYClick and loads the new node into the fields.
        mode_ = mdBrowse;
        SetCommands();
        EditLXDM->SetEnabled(false);
        EditLXMC->SetEnabled(false);
    };
    DBTreeZYLXDY->OnChange = [this](vcl::TObject*, vcl::TTreeNode*) { DBTreeZYLXDYClick(); };

    vcl::Place<vcl::TLabel>(this, this, "Label1", 320, 80, 80, 18, "类型代码");
    EditLXDM = vcl::Place<vcl::TEdit>(this, this, "EditLXDM", 320, 100, 220, 24);
    EditLXDM->SetMaxLength(12);
    // Letters, digits, Backspace, Enter (to the name) and Esc.
    EditLXDM->OnKeyPress = [this](vcl::TObject*, char& key) {
        if (key == '\r') {
            EditLXMC->SetFocus();
            // A key set to 0 is discarded, so Enter only moves the focus and other characters
            // never reach the field. CheckEntry tests the finished code again with PlainCode.
            key = 0;
        } else if (!std::isalnum(static_cast<unsigned char>(key)) && key != '\b' && key != 27) {
            key = 0;
        }
    };
    vcl::Place<vcl::TLabel>(this, this, "Label2", 320, 134, 80, 18, "类型名称");
    EditLXMC = vcl::Place<vcl::TEdit>(this, this, "EditLXMC", 320, 154, 220, 24);
    EditLXMC->SetMaxLength(30);
    THBevelSY = new common::TTHBevel(this);
    THBevelSY->SetName("THBevelSY");
    THBevelSY->SetParent(this);
    THBevelSY->SetBounds(470, 190, 70, 26);
    THBevelSY->SetCaption("已使用");
    THBevelSY->SetVisible(false);
    EditLXDM->SetEnabled(false);
    EditLXMC->SetEnabled(false);

    FormPrint1 = new common::TFormPrint(this);
    FormPrint1->SetName("FormPrint1");
    FormPrint1->GridTop = 60;
    // PrintList addresses these items by position: title 0, page number 1, company 2, printing
    // person 3, date 4. A change of order here needs the same change there.
    for (common::TPDataType kind : {common::ptTitle, common::ptPageNumber, common::ptCompany,
                                    common::ptPrintMan, common::ptDate})
        FormPrint1->OtherItems().Add().DataType = kind;

    logNumber_ = BeginOperationLog("职员类型代码编辑");
    // An empty code selects the root, so the window starts with empty fields and no type chosen.
    Reopen("");
    SetCommands();
    DBTreeZYLXDYClick();
    DoCreate();
}

void TFormJLZGLX::BuildCommands() {
    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1");
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    // Each action is written once and shared by main menu, popup menu and speed bar, so the three
    // cannot drift apart.
    const auto add = [this] { SpeedItemAddClick(); };
    const auto del = [this] { SpeedItemDeleteClick(); };
    const auto modify = [this] { SpeedItemModifyClick(); };
    const auto save = [this] { SpeedItemSaveClick(); };
    const auto cancel = [this] { SpeedItemCancelClick(); };
    vcl::TMenuItem* file =
        vcl::NewMenuItem(this, MainMenu1->Items(), "NFile", "文件(&F)", nullptr, nullptr);
    vcl::TMenuItem* run =
        vcl::NewMenuItem(this, MainMenu1->Items(), "NRun", "执行(&R)", nullptr, nullptr);
    // The menu items go through the print setup and stop if it is not confirmed; the speed buttons
    // call PrintList directly.
    vcl::NewMenuItem(this, file, "NPreview", "打印预览(&R)", "Ctrl+R", [this] {
        if (FormPrint1->PrintSetup()) PrintList(true);
    });
    vcl::NewMenuItem(this, file, "NPrint", "打印(&P)", "Ctrl+P", [this] {
        if (FormPrint1->PrintSetup()) PrintList(false);
    });
    vcl::NewMenuItem(this, file, "NSave", "保存(&S)", "Ctrl+S", save);
    vcl::NewMenuItem(this, file, "NExit", "退出(&X)", nullptr, [this] { Close(); });
    vcl::NewMenuItem(this, run, "NAdd", "增加代码(&A)", "Ctrl+A", add);
    vcl::NewMenuItem(this, run, "NDelete", "删除代码(&D)", "Ctrl+D", del);
    vcl::NewMenuItem(this, run, "NModify", "修改代码(&E)", "Ctrl+E", modify);
    vcl::NewMenuItem(this, run, "NCancel", "取消操作(&C)", nullptr, cancel);
    vcl::TMenuItem* popup = PopupMenu1->Items();
    vcl::TMenuItem* expand = vcl::NewMenuItem(this, popup, "PExpand", "明细展开", nullptr, nullptr);
    vcl::TMenuItem* first =
        vcl::NewMenuItem(this, popup, "PFirstLevel", "一级展开", nullptr, nullptr);
    vcl::TMenuItem* up = vcl::NewMenuItem(this, popup, "PAscending", "升序排列", nullptr, nullptr);
    vcl::TMenuItem* down =
        vcl::NewMenuItem(this, popup, "PDescending", "降序排列", nullptr, nullptr);
    for (auto [a, b] : {std::pair{expand, first}, std::pair{up, down}}) {
        a->SetRadioItem(true);
        b->SetRadioItem(true);
    }
    // Separate groups keep the two pairs independent: checking a sort order clears the other sort
    // order but leaves the expansion choice marked.
    first->SetGroupIndex(1);
    expand->SetGroupIndex(1);
    up->SetGroupIndex(2);
    down->SetGroupIndex(2);
    expand->OnClick = [this, expand](vcl::TObject*) {
        expand->SetChecked(true);
        DBTreeZYLXDY->FullExpand();
    };
    first->OnClick = [this, first](vcl::TObject*) {
        first->SetChecked(true);
        DBTreeZYLXDY->FullCollapse();
        // A full collapse closes the root as well, so it is opened again by one level to show the
        // first-level types.
        if (vcl::TTreeNode* root = DBTreeZYLXDY->Items().GetFirstNode()) root->Expand(false);
    };
    auto sortBy = [this](bool ascending) {
        DBTreeZYLXDY->CustomSort([ascending](vcl::TTreeNode* a, vcl::TTreeNode* b) {
            const int order = base::AnsiCompareStr(a->Text(), b->Text());
            // Descending order is the same comparison with its sign turned: a result of -1 becomes
            // 1, and equal texts stay at 0.
            return ascending ? order : -order;
        });
    };
    up->OnClick = [up, sortBy](vcl::TObject*) {
        up->SetChecked(true);
        sortBy(true);
    };
    down->OnClick = [down, sortBy](vcl::TObject*) {
        down->SetChecked(true);
        sortBy(false);
    };
    vcl::NewMenuItem(this, popup, "PLine", "-", nullptr, nullptr);
    vcl::NewMenuItem(this, popup, "PAdd", "增加代码(&A)", "Ctrl+A", add);
    vcl::NewMenuItem(this, popup, "PDelete", "删除代码(&D)", "Ctrl+D", del);
    vcl::NewMenuItem(this, popup, "PModify", "修改代码(&E)", "Ctrl+E", modify);
    vcl::NewMenuItem(this, popup, "PSave", "保存代码(&S)", "Ctrl+S", save);
    SetMenu(MainMenu1);
    vcl::AddSpeedButtons(
        *SpeedBar1,
        {
            {"文件", "SpeedItemPreview", "预览", [this] { PrintList(true); }, "打印预览"},
            {"文件", "SpeedItemPrint", "打印", [this] { PrintList(false); }, "打印"},
            {"执行", "SpeedItemAdd", "增加", add, "增加职工类型"},
            {"执行", "SpeedItemDelete", "删除", del, "删除职工类型"},
            {"执行", "SpeedItemModify", "修改", modify, "修改职工类型"},
            {"执行", "SpeedItemSave", "保存", save, "保存编辑资料"},
            {"执行", "SpeedItemCancel", "取消", cancel, "取消操作"},
            {"帮助", "SpeedItemHelp", "帮助", [] { vcl::Application->HelpContext(10025); }, "帮助"},
            {"帮助", "SpeedItemExit", "退出", [this] { Close(); }, "退出职员类型设置"},
        });
}

vcl::TSpeedItem& TFormJLZGLX::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormJLZGLX::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

// Gives an empty string both when nothing is selected and when the root is, recognised by its
// missing parent. Callers take empty as "no type chosen".
std::string TFormJLZGLX::SelectedCode() const {
    const vcl::TTreeNode* node = DBTreeZYLXDY->Selected();
    if (!node || !node->Parent()) return "";
    return common::TDBTree::NodeCode(node);
}

// Selects the types again and rebuilds the tree, so node pointers taken before the call must not
// be used after it. The given code is selected if it still exists, else the first node. The fields
// are not filled here; callers run DBTreeZYLXDYClick for that.
void TFormJLZGLX::Reopen(const std::string& code) {
    DBTreeZYLXDY->SetDataSource(nullptr);
    TDataModuleClient::Select(ClientDataSetZYXXDY, codes::EmployeeTypeListSelect(Company()));
    DBTreeZYLXDY->SetDataSource(&source_);
    DBTreeZYLXDY->FullExpand();
    vcl::TTreeNode* node = code.empty() ? nullptr : DBTreeZYLXDY->FindNode(code);
    if (!node) node = DBTreeZYLXDY->Items().GetFirstNode();
    // The handler is set aside while the selection is restored, so that this move by the program
    // cannot ask the user about saving.
    const auto changing = DBTreeZYLXDY->OnChanging;
    DBTreeZYLXDY->OnChanging = nullptr;
    DBTreeZYLXDY->SetSelected(node);
    DBTreeZYLXDY->OnChanging = changing;
}

bool TFormJLZGLX::IsTypeUsed(const std::string& code) {
    // Such a code must not reach the query, and the answer "used" blocks its change or deletion.
    if (!PlainCode(code)) return true;
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        return codes::IsEmployeeTypeUsed(db, Company(), code);
    } catch (const base::Exception&) {
        ShowMessageBox("检查类型代码时打开数据表出错，请重试。", pmInformation);
        // A type whose use cannot be told is kept from change.
        return true;
    }
}

// Must run after each change of mode_, and after the used mark is set, because it reads the mark's
// visibility instead of asking the database. For example, a used type in browse mode leaves add,
// preview and print on, but delete and modify off.
void TFormJLZGLX::SetCommands() {
    const bool editable = Session().Right(EditRight);
    const bool browse = mode_ == mdBrowse;
    const std::string code = SelectedCode();
    const bool used = !code.empty() && THBevelSY->Visible();
    const std::pair<const char*, bool> states[] = {
        {"Add", browse && editable},
        {"Delete", browse && editable && !code.empty() && !used},
        {"Modify", (browse || mode_ == mdModify) && editable && !code.empty() && !used},
        {"Save", !browse},
        {"Cancel", !browse},
        {"Preview", browse},
        {"Print", browse}};
    for (auto [name, on] : states) {
        SpeedItem(std::string("SpeedItem") + name).SetEnabled(on);
        // Not every command has an item under both prefixes: "Cancel" has NCancel in the main menu
        // but no PCancel in the popup menu. MenuItem requires the component, so its presence is
        // tested first.
        if (FindComponent(std::string("N") + name))
            MenuItem(std::string("N") + name).SetEnabled(on);
        if (FindComponent(std::string("P") + name))
            MenuItem(std::string("P") + name).SetEnabled(on);
    }
}

void TFormJLZGLX::DBTreeZYLXDYClick() {
    // During an entry the fields hold what the user typed, and a click in the tree must not
    // overwrite it. Callers that want a refill set mode_ to mdBrowse beforehand.
    if (mode_ != mdBrowse) return;
    const std::string code = SelectedCode();
    if (code.empty()) {
        THBevelSY->SetVisible(false);
        EditLXDM->SetText("");
        EditLXMC->SetText("");
    } else {
        const vcl::TTreeNode* node = DBTreeZYLXDY->Selected();
        const std::string text = node->Text();
        // The node's text is the code, a blank and the name. With "01 AB CD" the first blank is at
        // 2, so the name is "AB CD"; later blanks belong to the name. Text without a blank gives
        // an empty name.
        const std::size_t blank = text.find(' ');
        EditLXDM->SetText(code);
        EditLXMC->SetText(blank == std::string::npos ? std::string() : text.substr(blank + 1));
        // Asks the database at each selection, and has to come before SetCommands, which reads
        // this mark.
        THBevelSY->SetVisible(IsTypeUsed(code));
    }
    SetCommands();
}

// Starts an empty entry. Save also calls it after a successful insert, so that codes can be
// entered one after another until the user cancels.
void TFormJLZGLX::SpeedItemAddClick() {
    if (!DBTreeZYLXDY->Selected()) Reopen("");
    mode_ = mdAdd;
    EditLXDM->SetEnabled(true);
    EditLXMC->SetEnabled(true);
    EditLXDM->SetText("");
    EditLXMC->SetText("");
    // The mark belonged to the type selected before and says nothing about the new code.
    THBevelSY->SetVisible(false);
    SetCommands();
    EditLXDM->SetFocus();
}

void TFormJLZGLX::SpeedItemModifyClick() {
    const std::string code = SelectedCode();
    if (code.empty()) {
        ShowMessageBox("请选择您要修改的职员类型！", pmWarning);
        return;
    }
    // Asked afresh, since the type may have come into use after it was selected and the command
    // enabled.
    if (IsTypeUsed(code)) return;
    // Kept for CheckEntry, which compares names only if this one has really changed.
    oldName_ = EditLXMC->Text();
    mode_ = mdModify;
    // The code stays locked because the rename finds its row by it.
    EditLXDM->SetEnabled(false);
    EditLXMC->SetEnabled(true);
    SetCommands();
    EditLXMC->SetFocus();
}

// Returns true if the entry may be written; otherwise it has told the user why and put the focus
// in the field to correct. It relies on mode_, and for a modification on oldName_.
bool TFormJLZGLX::CheckEntry(const std::string& code, const std::string& name) {
    const std::string scheme = Session().gvLXFJ;
    const std::string parent = common::CodeRuleParent(scheme, code);
    // A used type without children may not become a parent. If the scheme makes "01" the parent of
    // "0102", a used, childless "01" refuses it, while an "01" that already has children lets it
    // pass. PlainCode is asked first because IsTypeUsed reports any other code as used.
    if (!parent.empty() && PlainCode(parent) && IsTypeUsed(parent) &&
        DBTreeZYLXDY->FindNode(parent) && !DBTreeZYLXDY->FindNode(parent)->HasChildren()) {
        ShowMessageBox("代码:" + parent + "已是已使用的明细代码，不能增加子代码。", pmInformation);
        EditLXDM->SetFocus();
        return false;
    }
    if (code.empty()) {
        ShowMessageBox("职员类型代码不能为空，请输入！", pmInformation);
        EditLXDM->SetFocus();
        return false;
    }
    if (mode_ == mdAdd) {
        // Stays true if the lookup throws, so a code whose existence is unknown is refused.
        bool there = true;
        try {
            wages::TProviderPayrollDatabase db = codes::CodesDatabase();
            there = codes::EmployeeTypeExists(db, Company(), code);
        } catch (const base::Exception&) {
            ShowMessageBox("打开数据表出错，请重试。", pmInformation);
        }
        if (there) {
            ShowMessageBox("职员类型代码重复，请重新输入！", pmInformation);
            EditLXDM->SetFocus();
            return false;
        }
    }
    // Level 0 means that the code fits no level of the scheme.
    if (!PlainCode(code) || common::CodeRuleLevelOfCode(scheme, code) == 0) {
        ShowMessageBox("职员类型代码不满足分级方案" + scheme + "，请重新输入！", pmConfirmation);
        EditLXDM->SetFocus();
        return false;
    }
    // A first-level code has an empty parent and skips this test; for the rest the tree must
    // already show the parent, so types are entered from the top down.
    if (!parent.empty() && !DBTreeZYLXDY->FindNode(parent)) {
        ShowMessageBox("职员类型：" + code + "的上级代码不存在，请先增加其上级代码。",
                       pmConfirmation);
        EditLXDM->SetFocus();
        return false;
    }
    if (Trimmed(name).empty()) {
        ShowMessageBox("类型名称不能为空！", pmInformation);
        EditLXMC->SetFocus();
        return false;
    }
    // A modification that leaves the name equal apart from case and outer blanks skips the search.
    // Otherwise every loaded type but the one with this code is compared in the same loose way, so
    // "Temp" and " temp" count as duplicates.
    if (mode_ == mdAdd || !base::SameText(Trimmed(name), Trimmed(oldName_))) {
        for (ClientDataSetZYXXDY.First(); !ClientDataSetZYXXDY.Eof(); ClientDataSetZYXXDY.Next())
            if (common::FieldText(ClientDataSetZYXXDY, "lxdm") != code &&
                base::SameText(Trimmed(common::FieldText(ClientDataSetZYXXDY, "lxmc")),
                               Trimmed(name))) {
                ShowMessageBox("类型名称重复，请重新输入！", pmInformation);
                EditLXMC->SetFocus();
                return false;
            }
    }
    return true;
}

// Returns true only once the entry is written; the tree's OnChanging and FormCloseQuery let the
// user move on or leave by that result. After a refusal or an exception, mode_ and the fields stay
// as they are, so the user can correct and try again.
bool TFormJLZGLX::Save() {
    const std::string code = Trimmed(EditLXDM->Text());
    const std::string name = EditLXMC->Text();
    if (!CheckEntry(code, name)) return false;
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        if (mode_ == mdAdd)
            codes::InsertEmployeeType(db, Company(), code, name);
        else
            codes::RenameEmployeeType(db, Company(), code, name);
        // Runs after the insert or rename and inside the same try, so an error here also counts as
        // a failed save.
        codes::UpdateEmployeeTypeDetailMarks(db, Company());
    } catch (const base::Exception&) {
        ShowMessageBox(SaveFailed, pmInformation);
        return false;
    }
    // Remembered because mode_ has to return to browsing before the tree is rebuilt and the fields
    // are refilled.
    const bool adding = mode_ == mdAdd;
    mode_ = mdBrowse;
    Reopen(code);
    DBTreeZYLXDYClick();
    if (adding) {
        SpeedItemAddClick();
    } else {
        EditLXDM->SetEnabled(false);
        EditLXMC->SetEnabled(false);
    }
    return true;
}

void TFormJLZGLX::SpeedItemSaveClick() {
    // In browse mode Save would take the rename branch, as it tells only mdAdd apart.
    if (mode_ != mdBrowse) Save();
}

void TFormJLZGLX::SpeedItemCancelClick() {
    // Read before Reopen discards the nodes, so that the same type is selected again and its
    // stored name replaces the typed one.
    const std::string code = SelectedCode();
    mode_ = mdBrowse;
    EditLXDM->SetEnabled(false);
    EditLXMC->SetEnabled(false);
    Reopen(code);
    DBTreeZYLXDYClick();
}

void TFormJLZGLX::SpeedItemDeleteClick() {
    const vcl::TTreeNode* node = DBTreeZYLXDY->Selected();
    const std::string code = SelectedCode();
    if (code.empty()) {
        ShowMessageBox("请选择要删除的类型", pmWarning);
        return;
    }
    // The question depends on the node, since deleting a type that has children takes its whole
    // branch along.
    const std::string question = node->HasChildren()
                                     ? "当前职工类型及其所有下级职员类型将被彻底删除，确定继续吗？"
                                     : "当前职工类型将被删除，确定继续吗？";
    if (ShowMessageBox(question, pmConfirmation, pbYesNo) != vcl::mrYes) return;
    // Checked after the user confirms, as close to the deletion as possible; the enabled command
    // reflects only the moment of selection.
    if (IsTypeUsed(code)) return;
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        codes::DeleteEmployeeType(db, Company(), code);
        codes::UpdateEmployeeTypeDetailMarks(db, Company());
    } catch (const base::Exception&) {
        ShowMessageBox(SaveFailed, pmInformation);
        return;
    }
    // The deleted code can no longer be selected, so the root is, and DBTreeZYLXDYClick then
    // clears the fields.
    Reopen("");
    DBTreeZYLXDYClick();
    EditLXDM->SetEnabled(false);
    EditLXMC->SetEnabled(false);
}

void TFormJLZGLX::FormCloseQuery(bool& canClose) {
    // A new entry with both fields blank closes without a question.
    if (mode_ != mdAdd || (Trimmed(EditLXDM->Text()).empty() && Trimmed(EditLXMC->Text()).empty()))
        return;
    const vcl::TModalResult answer =
        ShowMessageBox("是否保存类别：" + EditLXDM->Text(), pmConfirmation, pbYesNoCancel);
    // "No" leaves canClose as it came and drops the entry. "Yes" closes only if Save succeeds, and
    // cancelling keeps the window open.
    if (answer == vcl::mrNo) return;
    canClose = answer == vcl::mrYes && Save();
}

void TFormJLZGLX::PrintList(bool preview) {
    // The hidden grid is built at the first print and found again by its name later, so its
    // columns are added only once. The form owns it and frees it.
    auto* grid = dynamic_cast<common::TTHDBGrid*>(FindComponent("DBGridPrint"));
    if (!grid) {
        grid = new common::TTHDBGrid(this);
        grid->SetName("DBGridPrint");
        grid->SetParent(this);
        grid->SetVisible(false);
        printSource_.SetDataSet(&ClientDataSetPrint);
        grid->SetDataSource(&printSource_);
        for (auto [field, title, width] :
             {std::tuple{"lxdm", "职员类型代码", 150}, std::tuple{"lxmc", "职员类型名称", 250},
              std::tuple{"lxmx", "是否明细", 100}}) {
            common::TColumn* column = grid->Columns().Add();
            column->SetFieldName(field);
            column->Title().SetCaption(title);
            column->SetWidth(width);
        }
    }
    // Selected anew for each print into a separate data set, so the tree's data and position are
    // left alone.
    TDataModuleClient::Select(ClientDataSetPrint, codes::EmployeeTypePrintSelect(Company()));
    grid->RebuildColumnDefinitions();
    FormPrint1->SetGrid(grid);
    FormPrint1->OtherItems().Items(0).Text = "职员类型一览表";
    FormPrint1->OtherItems().Items(2).Text = "单位:" + Session().gvHSDWMC;
    FormPrint1->OtherItems().Items(3).Text = "打印人:" + Session().gvCZY.Name;
    FormPrint1->PreparePrint();
    if (preview)
        FormPrint1->Preview();
    else
        FormPrint1->Print();
}

void RegisterEmployeeTypeOpener() {
    // The caption check keeps the window single: an open one is brought forward. A new form is not
    // stored here, as it frees itself when closed.
    RegisterOpener("OpenEmployeeTypes", [] {
        if (!HasAnyRight({EditRight, ViewRight}, "对不起,您没有编辑职员类型的权限!")) return;
        if (common::BringChildForward(WindowCaption)) return;
        auto* form = new TFormJLZGLX(common::ChildOwner());
        form->Show();
    });
}

}  // namespace paydesk

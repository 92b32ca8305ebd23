// The page " 操作员/工作组信息 " of the operator window: adding, editing, moving and deleting
// operators and work groups.

#include "common/operators/formczygl.h"

#include "common/pickers/formlistselectdm.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// Only the first %s is replaced, and a pattern without one comes back unchanged. The value is not
// searched again, so a name that itself contains %s is shown as typed.
std::string FormatS(std::string pattern, const std::string& value) {
    if (const auto at = pattern.find("%s"); at != std::string::npos) pattern.replace(at, 2, value);
    return pattern;
}

// Names are checked and stored without surrounding blanks, so " abc " counts as "abc".
// MemoGroupScript does not pass through here and keeps its blanks.
std::string Trimmed(const vcl::TControl* edit) {
    return std::string(base::Trim(edit->Text()));
}

void Info(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbOK});
}

}  // namespace

void TFormCZYGL::BuildOperatorPage() {
    vcl::TTabSheet* page = TabSheetCZY;
    GroupBoxGroup =
        vcl::Place<vcl::TGroupBox>(this, page, "GroupBoxGroup", 12, 10, 448, 150, " 工作组(&G) ");
    vcl::PlaceLabel(this, GroupBoxGroup, 16, 28, "名称");
    EditGroupName = vcl::Place<TSMaskEdit>(this, GroupBoxGroup, "EditGroupName", 90, 24, 200, 22);
    EditGroupName->SetMaxLength(10);
    EditGroupName->SetLoadButton(true);
    EditGroupName->OnButtonClick = [this](vcl::TObject*) { PickGroup(); };
    vcl::PlaceLabel(this, GroupBoxGroup, 16, 60, "工作组说明");
    MemoGroupScript =
        vcl::Place<vcl::TMemo>(this, GroupBoxGroup, "MemoGroupScript", 90, 56, 340, 80);
    MemoGroupScript->SetMaxLength(60);

    GroupBoxOperator = vcl::Place<vcl::TGroupBox>(this, page, "GroupBoxOperator", 12, 170, 448, 130,
                                                  " 操作员(&P) ");
    // The label sits 4 lower than its edit so that the texts line up: a top of 24 puts the label
    // at 28. Each edit made here reports its changes to FieldChanged.
    auto field = [this](const char* name, const char* caption, int top, int maxLength,
                        bool masked) {
        vcl::PlaceLabel(this, GroupBoxOperator, 16, top + 4, caption);
        auto* edit = vcl::Place<vcl::TEdit>(this, GroupBoxOperator, name, 90, top, 200, 22);
        edit->SetMaxLength(maxLength);
        if (masked) edit->SetPasswordChar('*');
        edit->OnChange = [this](vcl::TObject*) { FieldChanged(); };
        return edit;
    };
    EditName = field("EditName", "姓名", 24, 10, false);
    EditPassword = field("EditPassword", "密码", 58, 12, true);
    EditRePassword = field("EditRePassword", "确认密码", 92, 12, true);
    EditGroupName->OnChange = [this](vcl::TObject*) { FieldChanged(); };
    MemoGroupScript->OnChange = [this](vcl::TObject*) { FieldChanged(); };
    EditName->OnExit = [this](vcl::TObject*) {
        // An operator being edited keeps a name of the table.
        if (mode_ != TMode::EditOperator || NameExists(Trimmed(EditName))) return;
        Info(FormatS("指定操作员：%s并不存在，请重新输入。", Trimmed(EditName)));
        EditName->SetFocus();
    };

    // The handler is captured by copy because the button keeps it after this function has
    // returned. Clearing fromPopup_ first marks the command as coming from a button, which
    // DeleteOperatorClick uses to choose its checks.
    auto button = [&](const char* name, const char* caption, int left, auto handler) {
        return vcl::NewButton<vcl::TBitBtn>(this, page, name, caption, left, 320, 90, 30,
                                            [this, handler] {
                                                fromPopup_ = false;
                                                handler();
                                            });
    };
    BitBtnAdd = button("BitBtnAdd", "新增(&A)", 40, [this] { AddOperatorClick(); });
    BitBtnDelete = button("BitBtnDelete", "删除(&D)", 140, [this] { DeleteOperatorClick(); });
    BitBtnOk = button("BitBtnOk", "确定(&O)", 240, [this] { OkClick(); });
    BitBtnCancel = button("BitBtnCancel", "取消(&C)", 340, [this] { CancelClick(); });
}

// Disabling a group box blocks the fields inside it, but their colour does not follow by itself,
// so it is set here to show which fields take input.
void TFormCZYGL::EnableBoxes(bool groupBox, bool operatorBox) {
    GroupBoxGroup->SetEnabled(groupBox);
    GroupBoxOperator->SetEnabled(operatorBox);
    for (vcl::TWinControl* c :
         std::initializer_list<vcl::TWinControl*>{EditGroupName, MemoGroupScript})
        c->SetColor(groupBox ? vcl::clWindow : vcl::clBtnFace);
    for (vcl::TWinControl* c :
         std::initializer_list<vcl::TWinControl*>{EditName, EditPassword, EditRePassword})
        c->SetColor(operatorBox ? vcl::clWindow : vcl::clBtnFace);
}

// The mode decides which pair of buttons is shown: add and delete at rest, OK and cancel during an
// edit. allowed_ must already describe the selected row, because the flags are read here and not
// worked out.
void TFormCZYGL::SetMode(TMode mode) {
    mode_ = mode;
    const bool resting = mode == TMode::Rest;
    BitBtnAdd->SetVisible(resting);
    BitBtnDelete->SetVisible(resting);
    BitBtnOk->SetVisible(!resting);
    BitBtnCancel->SetVisible(!resting);
    BitBtnOk->SetEnabled(!resting);
    BitBtnCancel->SetEnabled(!resting);
    BitBtnAdd->SetEnabled(allowed_.AddOperator);
    BitBtnDelete->SetEnabled(allowed_.DeleteOperator);
    switch (mode) {
        case TMode::Rest: {
            // At rest the boxes stay open as far as the rights go, since typing into them is what
            // lets FieldChanged start an edit. Either of the two operator rights opens the
            // operator box; the read-only flags below then separate the name from the passwords.
            EnableBoxes(allowed_.GroupFields, allowed_.OperatorFields || allowed_.PasswordFields);
            EditGroupName->SetReadOnly(!allowed_.GroupFields);
            MemoGroupScript->SetReadOnly(!allowed_.GroupFields);
            EditName->SetReadOnly(!allowed_.OperatorFields);
            EditPassword->SetReadOnly(!allowed_.PasswordFields);
            EditRePassword->SetReadOnly(!allowed_.PasswordFields);
            break;
        }
        case TMode::NewOperator:
            EnableBoxes(false, true);
            for (vcl::TEdit* e : {EditName, EditPassword, EditRePassword}) e->SetReadOnly(false);
            break;
        case TMode::NewGroup:
        case TMode::RenameGroup:
        case TMode::ChangeGroup:
            // Moving an operator needs both boxes, because SaveChangedGroup checks the operator's
            // name as well as the group's. The description is read-only in that mode, as only the
            // group name is used for the move.
            EnableBoxes(true, mode == TMode::ChangeGroup);
            EditGroupName->SetReadOnly(false);
            MemoGroupScript->SetReadOnly(mode == TMode::ChangeGroup);
            break;
        // This mode is entered from Rest by typing, so the boxes and read-only flags set for Rest
        // stay in force. An operator whose password alone may be changed therefore keeps a
        // read-only name.
        case TMode::EditOperator:
            break;
    }
}

// Typing into a field starts an edit of the selected row.
void TFormCZYGL::FieldChanged() {
    // An edit is already under way, so the change only makes OK available again and the mode is
    // kept.
    if (mode_ != TMode::Rest) {
        BitBtnOk->SetEnabled(true);
        return;
    }
    const TUserRow* user = SelectedUser();
    if (!user) return;
    // A change event alone does not prove an edit, because filling the fields from the row may
    // raise it too. The texts are compared with the row: for a user "abc", the name "abc " is no
    // change, while any character in either password box is one.
    const bool typed =
        user->IsGroup()
            ? Trimmed(EditGroupName) != user->Name || MemoGroupScript->Text() != user->GrpScript
            : Trimmed(EditName) != user->Name || !EditPassword->Text().empty() ||
                  !EditRePassword->Text().empty();
    if (!typed) return;
    // Without the matching right the mode stays Rest, so OK and cancel do not appear.
    if (user->IsGroup() && allowed_.GroupFields)
        SetMode(TMode::RenameGroup);
    else if (!user->IsGroup() && (allowed_.OperatorFields || allowed_.PasswordFields))
        SetMode(TMode::EditOperator);
}

// Operators and groups are both rows of GL_CZY, so a group cannot take an operator's name or the
// reverse. QuotedStr keeps a quote inside the name from ending the SQL literal.
bool TFormCZYGL::NameExists(const std::string& name) const {
    data::TClientDataSet row;
    store_.Select(row, "select ID from GL_CZY where name=" + base::QuotedStr(name));
    return !row.Eof();
}

// The callers return false or leave right after this, with the mode and the fields untouched, so
// the user can try the same input again.
void TFormCZYGL::SaveFailed(const std::exception&) {
    Info("存盘失败，请稍候重试。");
}

// ---- Commands ------------------------------------------------------------------------------

void TFormCZYGL::AddOperatorClick() {
    if (!allowed_.AddOperator) return;
    // The mode changes before the fields are emptied. In Rest the emptying could look to
    // FieldChanged like an edit of the selected operator.
    SetMode(TMode::NewOperator);
    for (vcl::TEdit* e : {EditName, EditPassword, EditRePassword}) e->SetText("");
    EditName->SetFocus();
}

void TFormCZYGL::AddGroupClick() {
    // With no node selected the new group is a top-level one.
    if (SelectedUser() && !allowed_.AddGroup) return;
    // The selected row is not changed by this mode; SaveNewGroup takes it as the parent of the new
    // group.
    SetMode(TMode::NewGroup);
    EditGroupName->SetText("");
    MemoGroupScript->SetText("");
    EditGroupName->SetFocus();
}

void TFormCZYGL::RenameGroupClick() {
    if (!allowed_.RenameGroup) return;
    // The name and description stay in their boxes as the starting point of the edit, unlike the
    // other group commands, which empty them.
    SetMode(TMode::RenameGroup);
    EditGroupName->SetFocus();
}

void TFormCZYGL::ChangeGroupClick() {
    if (!allowed_.ChangeGroup) return;
    SetMode(TMode::ChangeGroup);
    // The boxes are emptied because the name entered now is that of the target group, not of a
    // group being edited.
    EditGroupName->SetText("");
    MemoGroupScript->SetText("");
    pickedGroupID_ = -1;
    EditGroupName->SetFocus();
}

void TFormCZYGL::PickGroup() {
    // The load button belongs to the edit, so it must obey the same read-only flag as typing does.
    if (EditGroupName->ReadOnly()) return;
    data::TClientDataSet pub;
    BindToProvider(pub, host_.Connection, "ProviderStaticPUB");
    TPickerScope scope;
    scope.Pub = &pub;
    scope.Payroll = host_.PayrollClient;
    const auto chosen = TFormListSelectDM::SelectFromCodeList(
        scope, "slGZZ", "syzt<'2' and type='0'", false, "", false, 2);
    // An empty choice leaves the name already in the box as it was.
    if (!chosen || chosen->empty()) return;
    data::TClientDataSet row;
    // The picker returns an ID, but the save works by name, so the name is looked up here.
    // std::stoi lets only a number into the SQL text and throws if the code does not start with
    // one.
    store_.Select(row,
                  "Select name from GL_CZY where id=" + std::to_string(std::stoi(chosen->front())));
    if (!row.Eof()) EditGroupName->SetText(FieldText(row, "name"));
}

// True means that nothing is left to save, which includes Rest. False means that a check or the
// store refused the input and the edit is still open.
bool TFormCZYGL::OkClick() {
    switch (mode_) {
        case TMode::NewOperator:
            return SaveNewOperator();
        case TMode::EditOperator:
            return SaveOperator();
        case TMode::NewGroup:
            return SaveNewGroup();
        case TMode::RenameGroup:
            return SaveRenamedGroup();
        case TMode::ChangeGroup:
            return SaveChangedGroup();
        case TMode::Rest:
            break;
    }
    return true;
}

void TFormCZYGL::CancelClick() {
    // The old mode is kept because it decides which fields to empty after mode_ has been reset.
    const TMode was = mode_;
    mode_ = TMode::Rest;
    if (was == TMode::NewOperator || was == TMode::EditOperator)
        for (vcl::TEdit* e : {EditName, EditPassword, EditRePassword}) e->SetText("");
    if (was == TMode::NewGroup || was == TMode::RenameGroup || was == TMode::ChangeGroup) {
        EditGroupName->SetText("");
        MemoGroupScript->SetText("");
    }
    // SetMode reads these flags, so they are cleared before it: the operator box ends up disabled
    // and its fields read-only until the rights are set again.
    allowed_.OperatorFields = allowed_.PasswordFields = false;
    SetMode(TMode::Rest);
}

// The checks of the operator fields shared by a new and an edited operator.
static bool CheckOperatorFields(vcl::TEdit* name, vcl::TEdit* password, vcl::TEdit* again,
                                bool payroll) {
    // The checks stop at the first failure and put the focus on the field at fault. A name or
    // password made of blanks alone counts as empty.
    if (base::Trim(name->Text()).empty()) {
        Info(payroll ? "操作员名称不能为空，请重新输入。" : "请输入操作员名称。");
        name->SetFocus();
        return false;
    }
    if (base::Trim(password->Text()).empty()) {
        Info(payroll ? "操作员密码不能为空，请重新输入。" : "请输入操作员密码。");
        password->SetFocus();
        return false;
    }
    // The texts are compared as typed, so "abc" and "abc " do not match, although the password is
    // trimmed when it is saved.
    if (password->Text() != again->Text()) {
        Info(payroll ? "密码与确认密码不一样,请重新输入。" : "确认口令与口令不一样,请重新输入。");
        again->SetFocus();
        return false;
    }
    return true;
}

bool TFormCZYGL::SaveNewOperator() {
    if (!CheckOperatorFields(EditName, EditPassword, EditRePassword, host_.PayrollClient))
        return false;
    const std::string name = Trimmed(EditName);
    if (NameExists(name)) {
        Info("该名称已存在，请重新输入。");
        EditName->SetFocus();
        return false;
    }
    // The selected node is the group that receives the operator. Its ID is kept in a local, as the
    // selection moves to the new operator before the end.
    const int group = selectedID_;
    int id = 0;
    try {
        id = store_.AddOperator(name, Trimmed(EditPassword), group);
    } catch (const std::exception& e) {
        SaveFailed(e);
        return false;
    }
    // The rows are reloaded before the new node is selected, so that the new operator can already
    // be found by its ID.
    LoadUsers();
    // The node's data pointer carries the user's ID itself, not an address. CollectMembers casts
    // it back in the same way, so both places must change together.
    vcl::TTreeNode* groupNode = NodeOfID(group);
    vcl::TTreeNode* node = TreeViewCZY->Items().AddChildObject(
        groupNode, name, reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
    if (groupNode) groupNode->Expand(false);
    UpdatePictures();
    // The edit is closed before the node is selected, so that whatever the selection runs does not
    // meet an unfinished edit.
    mode_ = TMode::Rest;
    TreeViewCZY->SimulateSelect(node);
    return true;
}

// The shared checks demand a password even when only the name was changed, so saving an operator
// always writes a password too.
bool TFormCZYGL::SaveOperator() {
    if (!CheckOperatorFields(EditName, EditPassword, EditRePassword, host_.PayrollClient))
        return false;
    const TUserRow* user = SelectedUser();
    if (!user) return true;
    // Without the right to the name, the row's own name is written back, whatever the box holds.
    const std::string name = allowed_.OperatorFields ? Trimmed(EditName) : user->Name;
    // The row itself would be found by NameExists, so an unchanged name skips the test.
    if (name != user->Name && NameExists(name)) {
        Info("该名称已存在，请重新输入。");
        EditName->SetFocus();
        return false;
    }
    try {
        store_.UpdateOperator(user->ID, name, Trimmed(EditPassword));
    } catch (const std::exception& e) {
        SaveFailed(e);
        return false;
    }
    // The ID is copied because user points into the rows that LoadUsers replaces.
    const int id = user->ID;
    LoadUsers();
    if (vcl::TTreeNode* node = NodeOfID(id)) node->SetText(name);
    // Emptying the first password box while the second still holds text can look like a new edit
    // to FieldChanged. SetMode therefore comes last and settles the form in Rest.
    mode_ = TMode::Rest;
    EditPassword->SetText("");
    EditRePassword->SetText("");
    SetMode(TMode::Rest);
    return true;
}

bool TFormCZYGL::SaveNewGroup() {
    const std::string name = Trimmed(EditGroupName);
    if (name.empty()) {
        Info(Text("请输入工作组名称。", "工作组名称不能为空，请重新输入。"));
        EditGroupName->SetFocus();
        return false;
    }
    if (NameExists(name)) {
        Info("该名称已存在，请重新输入。");
        EditGroupName->SetFocus();
        return false;
    }
    // The new group goes under the selected node. If that ID has no node, parentNode is null and
    // the group is added at the top level.
    const int parent = selectedID_;
    int id = 0;
    try {
        id = store_.AddGroup(name, MemoGroupScript->Text(), parent);
    } catch (const std::exception& e) {
        SaveFailed(e);
        return false;
    }
    LoadUsers();
    vcl::TTreeNode* parentNode = NodeOfID(parent);
    vcl::TTreeNode* node = TreeViewCZY->Items().AddChildObject(
        parentNode, name, reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
    if (parentNode) parentNode->Expand(false);
    UpdatePictures();
    mode_ = TMode::Rest;
    TreeViewCZY->SimulateSelect(node);
    return true;
}

bool TFormCZYGL::SaveRenamedGroup() {
    const TUserRow* group = SelectedUser();
    if (!group) return true;
    const std::string name = Trimmed(EditGroupName);
    if (name.empty()) {
        Info(Text("请输入工作组名称。", "工作组名称不能为空，请重新输入。"));
        EditGroupName->SetFocus();
        return false;
    }
    // Any row's name is refused, the group's own present name too.
    if (NameExists(name)) {
        Info("该名称已存在，请重新输入。");
        EditGroupName->SetFocus();
        return false;
    }
    // The ID outlives the reload below; the group pointer does not.
    const int id = group->ID;
    try {
        store_.RenameGroup(id, name, MemoGroupScript->Text());
    } catch (const std::exception& e) {
        SaveFailed(e);
        return false;
    }
    mode_ = TMode::Rest;
    LoadUsers();
    // The rebuild replaces the tree nodes, so the group is looked up again by its ID. selectedID_
    // is reset first, so the selection starts from none.
    BuildTree();
    selectedID_ = -1;
    TreeViewCZY->SimulateSelect(NodeOfID(id));
    return true;
}

bool TFormCZYGL::SaveChangedGroup() {
    const TUserRow* op = SelectedUser();
    if (!op) return true;
    if (Trimmed(EditName).empty()) {
        Info(Text("请输入操作员名称。", "操作员名称不能为空，请重新输入。"));
        EditName->SetFocus();
        return false;
    }
    const std::string groupName = Trimmed(EditGroupName);
    if (groupName.empty()) {
        Info(Text("请输入工作组名称。", "工作组名称不能为空，请重新输入。"));
        EditGroupName->SetFocus();
        return false;
    }
    // CheckNameEntry: the operator's present group, an operator's name, an unknown name.
    const TUserRow* target = nullptr;
    // The rows in memory are searched rather than the table because the type and ID of the match
    // are needed as well.
    for (const TUserRow& u : users_)
        if (u.Name == groupName) target = &u;
    const TUserRow* present = UserOf(op->GroupID);
    std::string refusal;
    // The order decides the message. For an operator in group "A", entering "A" is refused as a
    // repeat, another operator's name or an unknown name as not existing, and another group "B"
    // leaves refusal empty.
    if (present && present->Name == groupName)
        refusal = "工作组名称不能重复，请重新输入。";
    else if (target && !target->IsGroup())
        refusal = FormatS("指定工作组：%s并不存在，请重新输入。", groupName);
    else if (!target)
        refusal = FormatS("%s工作组不存在，请重新输入。", groupName);
    // Past this test target is known to be a group, since a null target or an operator has set a
    // refusal. The save below relies on that.
    if (!refusal.empty()) {
        Info(refusal);
        EditGroupName->SetFocus();
        return false;
    }
    const int id = op->ID;
    try {
        store_.ChangeGroup(id, target->ID);
    } catch (const std::exception& e) {
        SaveFailed(e);
        return false;
    }
    mode_ = TMode::Rest;
    LoadUsers();
    BuildTree();
    selectedID_ = -1;
    TreeViewCZY->SimulateSelect(NodeOfID(id));
    return true;
}

void TFormCZYGL::DeleteOperatorClick() {
    const TUserRow* op = SelectedUser();
    if (!op || op->IsGroup()) return;
    // From the pop-up menu the command reaches operators the buttons would not offer; the
    // in-use test refuses the signed-in operator and the administrator.
    if (!fromPopup_ && !allowed_.DeleteOperator) return;
    // This test comes before the final check of the right, so a command from the pop-up menu gets
    // the reason for the refusal even without the right to delete.
    if (op->ID == 1 || op->Syzt != '0' || op->ID == host_.OperatorID) {
        Info(FormatS(Text("操作员代码%s已经使用，不能被删除。",
                          "操作员代码%s已经使用，不能被删除该操作员。"),
                     op->Name));
        return;
    }
    if (!allowed_.DeleteOperator) return;
    if (vcl::MessageDlg(FormatS("指定操作员%s将被删除，确定继续吗？", op->Name), vcl::mtWarning,
                        {vcl::mbOK, vcl::mbCancel}) != vcl::mrOk)
        return;
    // op points into the rows that LoadUsers replaces, so its ID is copied first.
    const int id = op->ID;
    try {
        store_.DeleteOperator(id);
    } catch (const std::exception& e) {
        SaveFailed(e);
        return;
    }
    vcl::TTreeNode* node = NodeOfID(id);
    // The neighbour must be found while the node is still in the tree. It takes the selection
    // afterwards; if the deleted node was the first, the selection goes to the new first node.
    vcl::TTreeNode* before = node ? node->GetPrev() : nullptr;
    LoadUsers();
    if (node) node->Delete();
    UpdatePictures();
    selectedID_ = -1;
    TreeViewCZY->SimulateSelect(before ? before : TreeViewCZY->Items().GetFirstNode());
}

void TFormCZYGL::DeleteGroupClick() {
    const TUserRow* group = SelectedUser();
    if (!group || !group->IsGroup()) return;
    // Group 0 is the system administration group and stays whatever rights the user has, so this
    // comes before the test of the right.
    if (group->ID == 0) {
        Info("对不起，您不能删除系统管理组。");
        return;
    }
    if (!allowed_.DeleteGroup) return;
    vcl::TTreeNode* node = NodeOfID(group->ID);
    // Emptiness is judged by the tree, which therefore has to match the table. Deleting a group
    // with children would leave rows whose group no longer exists.
    if (node && node->Count() > 0) {
        Info(Text("当前工作组包含有下级工作组或操作员，不能被删除。",
                  "当前工作组还有下级工作组或操作员，不能被删除。"));
        return;
    }
    if (vcl::MessageDlg(FormatS("工作组%s将被删除，确定继续吗？", group->Name), vcl::mtWarning,
                        {vcl::mbOK, vcl::mbCancel}) != vcl::mrOk)
        return;
    const int id = group->ID;
    try {
        store_.DeleteGroup(id);
    } catch (const std::exception& e) {
        SaveFailed(e);
        return;
    }
    // The group has no children at this point, so deleting its node removes nothing else and the
    // node before it stays valid.
    vcl::TTreeNode* before = node ? node->GetPrev() : nullptr;
    LoadUsers();
    if (node) node->Delete();
    TreeViewCZY->FullExpand();
    UpdatePictures();
    selectedID_ = -1;
    TreeViewCZY->SimulateSelect(before ? before : TreeViewCZY->Items().GetFirstNode());
}

}  // namespace common

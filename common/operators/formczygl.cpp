/*
 * Builds the operator-management window and drives it from one tree of groups and operators.
 * LoadUsers reads the rows into users_, BuildTree turns them into nodes that carry only the row's
 * ID, and a change of selection runs NodeSelected, which fills the fields and works out in
 * allowed_ what the logged-in operator may do with that row. Reloading replaces users_, so rows
 * are looked up again by ID and not kept as pointers. Unsaved edits are recognised by the state of
 * the pages' confirm buttons, and both closing and changing the page pass through
 * ConfirmPendingChanges first.
 */
#include "common/operators/formczygl.h"

#include <cstdint>

#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// The ID itself is stored in the node's data pointer and IdOf turns it back. Nothing is allocated,
// so a node's data must not be dereferenced or freed.
void* AsData(int id) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
}

int IdOf(const vcl::TTreeNode* node) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(node->Data()));
}

// The deepest level of the group tree; rows below it are not shown.
constexpr int DeepestLevel = 7;

}  // namespace

// The order matters: BuildLayout creates the controls the later steps use, LoadUsers must fill
// users_ before BuildTree walks it, and the first node is selected last, when both trees exist. An
// empty tree leaves selectedID_ at -1, which counts as no selection.
TFormCZYGL::TFormCZYGL(vcl::TComponent* owner, const TDeskHost& host)
    : vcl::TForm(owner),
      host_(host),
      store_(host.Connection,
             host.PayrollClient ? TRightsClient::Payroll : TRightsClient::FixedAssets) {
    SetName("FormCZYGL");
    if (host_.MainForm) SetFormStyle(vcl::fsMDIChild);
    SetCaption(OperatorManagerCaption);
    SetKeyPreview(true);
    BuildLayout();

    OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_ESCAPE) {
            // A zeroed key counts as handled, so the focused control does not receive the Escape
            // as well.
            key = 0;
            Close();
        }
    };
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) {
        canClose = ConfirmPendingChanges(true);
    };
    // Rights are read again because the edits may concern the operator who is logged in. The log
    // row is the one BeginLog returned in the constructor, and caFree makes the form destroy
    // itself.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        if (host_.ReloadRights) host_.ReloadRights();
        host_.EndLog(logRow_);
        action = vcl::caFree;
    };
    OnShow = [this](vcl::TObject*) {
        // The fixed-asset client keeps no data or voucher rights of its own; the payroll client
        // edits data rights. Voucher rights are edited by neither.
        TabSheetSJQX->SetTabVisible(host_.PayrollClient);
        TabSheetSHQX->SetTabVisible(false);
    };

    logRow_ = host_.BeginLog("编辑操作员管理信息");
    LoadUsers();
    BuildTree();
    BuildFunctionTree();
    TabSheetSJQX->SetTabVisible(host_.PayrollClient);
    TabSheetSHQX->SetTabVisible(false);
    PageControlCZY->SetActivePage(TabSheetCZY);
    SetMode(TMode::Rest);
    if (vcl::TTreeNode* first = TreeViewCZY->Items().GetFirstNode()) SelectNode(first);
}

TFormCZYGL::~TFormCZYGL() = default;

const char* TFormCZYGL::Text(const char* fixedAssets, const char* payroll) const {
    return host_.PayrollClient ? payroll : fixedAssets;
}

void TFormCZYGL::BuildLayout() {
    // The window's frame: its title and borders leave the buttons' row its 30 pixels and a
    // margin below.
    SetBounds(0, 0, 720, 496);
    auto* groupTree =
        vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxTree", 6, 4, 220, 410, "工作组/操作员(&G)");
    TreeViewCZY = vcl::Place<vcl::TTreeView>(this, groupTree, "TreeViewCZY", 8, 20, 204, 382);
    TreeViewCZY->SetReadOnly(true);
    TreeViewCZY->OnChange = [this](vcl::TObject*, vcl::TTreeNode*) { NodeSelected(); };
    BuildPopupMenu();
    TreeViewCZY->SetPopupMenu(PopupMenuCZY);

    PageControlCZY = vcl::Place<vcl::TPageControl>(this, this, "PageControlCZY", 232, 4, 480, 410);
    auto page = [this](const char* name, const char* caption) {
        auto* sheet = new vcl::TTabSheet(this);
        sheet->SetName(name);
        sheet->SetPageControl(PageControlCZY);
        sheet->SetCaption(caption);
        return sheet;
    };
    TabSheetCZY = page("TabSheetCZY", " 操作员/工作组信息 ");
    TabSheetGNQX = page("TabSheetGNQX", " 功能权限 ");
    TabSheetSJQX = page("TabSheetSJQX", " 数据权限 ");
    TabSheetSHQX = page("TabSheetSHQX", " 审核权限 ");
    // Runs before the page switches. A refused save returns false and keeps the current page, so
    // the input can be corrected.
    PageControlCZY->OnChanging = [this](vcl::TObject*, bool& allowChange) {
        allowChange = ConfirmPendingChanges(false);
    };
    // NodeSelected loads rights only for the page on show, so a node chosen on another page gets
    // its rights here. Function rights are loaded on each visit; data rights are queried only if
    // the user differs from the last one read.
    PageControlCZY->OnChange = [this](vcl::TObject*) {
        if (PageControlCZY->ActivePage() == TabSheetGNQX && selectedID_ >= 0)
            LoadFunctionRights(selectedID_);
        if (PageControlCZY->ActivePage() == TabSheetSJQX) ReadDataRights(false);
    };
    BuildOperatorPage();
    BuildFunctionPage();
    BuildDataPage();

    BitBtnClose = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnClose", "关闭(&C)", 520, 424, 90,
                                               30, [this] { Close(); });
    BitBtnHelp =
        vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnHelp", "帮助(&H)", 620, 424, 90, 30);
    BitBtnHelp->OnClick = [this](vcl::TObject*) {
        const vcl::TTabSheet* active = PageControlCZY->ActivePage();
        const int topic = active == TabSheetGNQX   ? 10662
                          : active == TabSheetSJQX ? 10667
                          : active == TabSheetSHQX ? 10669
                                                   : 10665;
        vcl::Application->HelpContext(topic);
    };
}

void TFormCZYGL::BuildPopupMenu() {
    PopupMenuCZY = new vcl::TPopupMenu(this);
    PopupMenuCZY->SetName("PopupMenuCZY");
    vcl::TMenuItem* items = PopupMenuCZY->Items();
    // Each command goes through a wrapper that sets fromPopup_ before the handler runs, so the
    // flag is already up when the handler starts. The handlers share one signature, which is what
    // lets a single member pointer serve them all.
    auto item = [&](const char* name, const char* caption, void (TFormCZYGL::*handler)()) {
        return vcl::NewMenuItem(this, items, name, caption, [this, handler] {
            fromPopup_ = true;
            (this->*handler)();
        });
    };
    NAddGroup = item("NAddGroup", "增加组(&I)", &TFormCZYGL::AddGroupClick);
    NDeleteGroup = item("NDeleteGroup", "删除组(&E)", &TFormCZYGL::DeleteGroupClick);
    NRenameGroup = item("NRenameGroup", "组更名(&L)", &TFormCZYGL::RenameGroupClick);
    NAddOperator = item("NAddOperator", "增加操作员(&A)", &TFormCZYGL::AddOperatorClick);
    NDeleteOperator = item("NDeleteOperator", "删除操作员(&D)", &TFormCZYGL::DeleteOperatorClick);
    NChangeGroup = item("NChangeGroup", "变更组(&E)", &TFormCZYGL::ChangeGroupClick);
    NGrant = item("NGrant", "授权(&K)", &TFormCZYGL::GrantClick);
    NRefresh = item("NRefresh", "刷新(&R)", &TFormCZYGL::RefreshClick);
    PopupMenuCZY->OnPopup = [this](vcl::TObject*) { PopupMenuOpening(); };
}

// ---- The tree ------------------------------------------------------------------------------

void TFormCZYGL::LoadUsers() {
    // Replaces the whole vector, so a TUserRow pointer obtained before this call must not be used
    // after it.
    users_ = store_.ReadUsers();
    functionIds_.clear();
    data::TClientDataSet catalogue;
    store_.Select(catalogue, "select GnID,GnScript from GL_GN");
    for (catalogue.First(); !catalogue.Eof(); catalogue.Next())
        functionIds_[FieldText(catalogue, "GnScript")] = catalogue.FieldByName("GnID").AsInteger();
    // An operator missing from the rows gets group -1.
    const TUserRow* me = UserOf(host_.OperatorID);
    operatorGroupID_ = me ? me->GroupID : -1;
}

// The pointer aims into users_ and holds only until the next LoadUsers.
const TUserRow* TFormCZYGL::UserOf(int id) const {
    for (const TUserRow& u : users_)
        if (u.ID == id) return &u;
    return nullptr;
}

const TUserRow* TFormCZYGL::SelectedUser() const {
    return selectedID_ < 0 ? nullptr : UserOf(selectedID_);
}

// Top nodes are the groups that name themselves as parent; each other row hangs under the row its
// GroupID names. A row whose chain of parents does not lead to such a group does not appear in the
// tree.
void TFormCZYGL::BuildTree() {
    vcl::TTreeNodes& nodes = TreeViewCZY->Items();
    nodes.BeginUpdate();
    nodes.Clear();
    std::function<void(vcl::TTreeNode*, int, int)> addChildren = [&](vcl::TTreeNode* parent, int id,
                                                                     int level) {
        // Top nodes are at level 0 and the first call adds level 1, so the call with 7 adds the
        // last rows and the call with 8 returns at once.
        if (level > DeepestLevel) return;
        for (const TUserRow& u : users_) {
            // A top group is its own parent; without the second test it would be added beneath
            // itself again and again, down to the deepest level.
            if (u.GroupID != id || u.ID == id) continue;
            vcl::TTreeNode* node = nodes.AddChildObject(parent, u.Name, AsData(u.ID));
            if (u.IsGroup()) addChildren(node, u.ID, level + 1);
        }
    };
    for (const TUserRow& u : users_)
        if (u.IsGroup() && u.GroupID == u.ID)
            addChildren(nodes.AddChildObject(nullptr, u.Name, AsData(u.ID)), u.ID, 1);
    nodes.EndUpdate();
    // Expansion comes before the pictures, because UpdatePictures chooses them by whether a node
    // is open.
    TreeViewCZY->FullExpand();
    UpdatePictures();
}

void TFormCZYGL::UpdatePictures() {
    for (int i = 0; i < TreeViewCZY->Items().Count(); ++i) {
        vcl::TTreeNode* node = TreeViewCZY->Items()[i];
        // Picture 2 is for a node without children, which includes an empty group; 1 is for an
        // open node and 0 for a closed one.
        const int picture = node->Count() == 0 ? 2 : node->Expanded() ? 1 : 0;
        node->SetImageIndex(picture);
        node->SetSelectedIndex(picture);
    }
}

vcl::TTreeNode* TFormCZYGL::NodeOf(const std::string& name) const {
    for (int i = 0; i < TreeViewCZY->Items().Count(); ++i)
        if (TreeViewCZY->Items()[i]->Text() == name) return TreeViewCZY->Items()[i];
    return nullptr;
}

vcl::TTreeNode* TFormCZYGL::NodeOfID(int id) const {
    for (int i = 0; i < TreeViewCZY->Items().Count(); ++i)
        if (IdOf(TreeViewCZY->Items()[i]) == id) return TreeViewCZY->Items()[i];
    return nullptr;
}

void TFormCZYGL::SelectNode(vcl::TTreeNode* node) {
    if (node && node == TreeViewCZY->Selected()) {
        // The same node again only resets the buttons of the rights pages.
        EndFunctionEdit();
        return;
    }
    TreeViewCZY->SimulateSelect(node);
}

// Tests the group's parent, not the group. With the operator in group 3, group 5 whose GroupID is
// 3 passes, while group 3 itself passes only if it is a top group, its own parent.
bool TFormCZYGL::SameGroupAsOperator(int groupID) const {
    const TUserRow* group = UserOf(groupID);
    return group && group->GroupID == operatorGroupID_;
}

bool TFormCZYGL::IsOperatorsGroup(int groupID) const {
    return groupID == operatorGroupID_;
}

// Looks one step further than SameGroupAsOperator: with the logged-in operator in group 3, an
// operator of group 5 is managed if group 5 has GroupID 3. One's own account is refused before the
// groups are compared.
bool TFormCZYGL::ManagesOperator(int operatorID) const {
    const TUserRow* op = UserOf(operatorID);
    if (!op || operatorID == host_.OperatorID) return false;
    const TUserRow* group = UserOf(op->GroupID);
    return group && group->GroupID == operatorGroupID_;
}

void TFormCZYGL::NodeSelected() {
    // A mode under way is cancelled while selectedID_ still names the row it was started on.
    if (mode_ != TMode::Rest) CancelClick();
    vcl::TTreeNode* node = TreeViewCZY->Selected();
    selectedID_ = node ? IdOf(node) : -1;
    parentID_ = node && node->Parent() ? IdOf(node->Parent()) : -1;
    // Everything starts as forbidden and the branches below only grant, so no selection, or an ID
    // without a row, allows nothing.
    allowed_ = TAllowed();
    const TUserRow* user = SelectedUser();
    EditGroupName->SetText("");
    MemoGroupScript->SetText("");
    EditName->SetText("");
    EditPassword->SetText("");
    EditRePassword->SetText("");
    if (user && user->IsGroup()) {
        EditGroupName->SetText(user->Name);
        MemoGroupScript->SetText(base::Trim(user->GrpScript) == "" ? "" : user->GrpScript);
        const bool same = SameGroupAsOperator(user->ID);
        allowed_.Grant = same && user->ID != 0;
        allowed_.AddOperator = same && node->Level() < DeepestLevel;
        allowed_.RenameGroup = allowed_.DeleteGroup = allowed_.GroupFields = same;
        // Unlike the flags above, this one needs the operator's own group, so a new group is
        // allowed directly beneath it and not beneath its subgroups. The level limit keeps new
        // rows within what BuildTree shows.
        allowed_.AddGroup = IsOperatorsGroup(user->ID) && node->Level() < DeepestLevel;
    } else if (user) {
        EditName->SetText(user->Name);
        // Operator 1 has only the name shown; its flags all stay false, even when operator 1 is
        // logged in.
        if (user->ID != 1) {
            const bool manages = ManagesOperator(user->ID);
            allowed_.DeleteOperator = allowed_.ChangeGroup = allowed_.Data = manages;
            allowed_.OperatorFields = manages || host_.OperatorID == 1;
            // Operators may change their own password though ManagesOperator refuses their own
            // account, so for them the password fields open while the other operator fields stay
            // closed.
            allowed_.PasswordFields = allowed_.OperatorFields || user->ID == host_.OperatorID;
        }
    }
    SetMode(TMode::Rest);
    if (PageControlCZY->ActivePage() == TabSheetGNQX && selectedID_ >= 0)
        LoadFunctionRights(selectedID_);
    EndFunctionEdit();
    if (PageControlCZY->ActivePage() == TabSheetSJQX) ReadDataRights(false);
    // ReadDataRights changes only the visibility of these two buttons, so whether they are enabled
    // is decided here.
    const bool data = allowed_.Data;
    BitBtnDataAdd->SetEnabled(data);
    BitBtnDataDelete->SetEnabled(data);
    RadioGroupDirection->SetEnabled(data);
}

void TFormCZYGL::PopupMenuOpening() {
    const TUserRow* user = SelectedUser();
    // All commands except refresh start disabled, so the early returns below leave just what was
    // enabled up to that point. The row's type, ID and depth decide here; allowed_ is not
    // consulted.
    for (vcl::TMenuItem* item :
         {NAddGroup, NDeleteGroup, NRenameGroup, NAddOperator, NDeleteOperator, NChangeGroup})
        item->SetEnabled(false);
    NGrant->SetEnabled(false);
    NRefresh->SetEnabled(true);
    if (!user) return;
    if (!user->IsGroup()) {
        NDeleteOperator->SetEnabled(user->ID != 1);
        NChangeGroup->SetEnabled(user->ID != 1);
        return;
    }
    const bool deepest = TreeViewCZY->Selected()->Level() >= DeepestLevel;
    NAddGroup->SetEnabled(!deepest);
    NAddOperator->SetEnabled(!deepest);
    NDeleteGroup->SetEnabled(user->ID != 0);
    NRenameGroup->SetEnabled(user->ID != 0);
    NGrant->SetEnabled(user->ID != 0);
}

void TFormCZYGL::ChooseMenuItem(vcl::TMenuItem* item) {
    if (PopupMenuCZY->OnPopup) PopupMenuCZY->OnPopup(PopupMenuCZY);
    if (item->Enabled()) item->Click();
}

void TFormCZYGL::RefreshClick() {
    fromPopup_ = false;
    const TUserRow* user = SelectedUser();
    // The name is copied because LoadUsers invalidates the row, and the rebuilt tree has new
    // nodes, so the old selection can only be found again by its text. If the name is gone,
    // selectedID_ stays -1.
    const std::string name = user ? user->Name : std::string();
    LoadUsers();
    BuildTree();
    selectedID_ = -1;
    if (vcl::TTreeNode* node = name.empty() ? nullptr : NodeOf(name))
        TreeViewCZY->SimulateSelect(node);
}

// ---- Pending changes -----------------------------------------------------------------------

bool TFormCZYGL::PendingChanges() const {
    // There is no separate flag for unsaved edits: a page counts as changed while its confirm
    // button is both visible and enabled. Code that shows or enables one of these buttons
    // therefore also brings up the save question.
    return BitBtnOk->Visible() && BitBtnOk->Enabled() ? true
           : BitBtnAgree->Visible() && BitBtnAgree->Enabled()
               ? true
               : BitBtnDataOk->Visible() && BitBtnDataOk->Enabled();
}

bool TFormCZYGL::ConfirmPendingChanges(bool closing) {
    if (!PendingChanges()) return true;
    const vcl::TModalResult answer =
        vcl::MessageDlg("当前数据信息已被修改，确定存盘吗？", vcl::mtInformation,
                        closing ? vcl::TMsgDlgButtons{vcl::mbYes, vcl::mbNo, vcl::mbCancel}
                                : vcl::TMsgDlgButtons{vcl::mbYes, vcl::mbNo});
    if (answer == vcl::mrCancel) return false;
    // All three states are taken before any handler runs, since the handlers change these same
    // buttons.
    const bool operatorPending = BitBtnOk->Visible() && BitBtnOk->Enabled();
    const bool functionPending = BitBtnAgree->Visible() && BitBtnAgree->Enabled();
    const bool dataPending = BitBtnDataOk->Visible() && BitBtnDataOk->Enabled();
    if (answer == vcl::mrYes) {
        // Refused operator input stops here, so the window or page stays and the later saves are
        // not started.
        if (operatorPending && !OkClick()) return false;
        if (functionPending) AgreeClick();
        if (dataPending) DataOkClick();
        return true;
    }
    // After No, a page change must put the controls back because the window lives on; on closing
    // the edits vanish with the form.
    if (!closing) {
        if (operatorPending) CancelClick();
        if (functionPending) RestoreClick();
        if (dataPending) DataCancelClick();
    }
    return true;
}

void OpenOperatorManager() {
    const TDeskHost& host = DeskHost();
    if (!host.Right(OperatorManagerRight)) {
        vcl::MessageDlg("对不起，您没有编辑操作员的权限。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // The constructor sets this same caption constant, so the two must stay equal for an open
    // window to be found. A new form is not kept in a variable here: its close handler frees it.
    if (BringChildForward(host, OperatorManagerCaption)) return;
    (new TFormCZYGL(ChildOwner(host), host))->Show();
}

}  // namespace common

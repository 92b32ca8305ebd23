// The page " 功能权限 " of the operator window: the function tree of the client with the grants
// of the selected user, edited for work groups and handed down to their members.

#include <cstdint>
#include <functional>

#include "common/controls/tickboxes.h"
#include "common/operators/formczygl.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

void Info(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbOK});
}

}  // namespace

void TFormCZYGL::BuildFunctionPage() {
    vcl::TTabSheet* page = TabSheetGNQX;
    TreeViewGNQX = vcl::Place<vcl::TTreeView>(this, page, "TreeViewGNQX", 8, 8, 330, 360);
    TreeViewGNQX->SetReadOnly(true);
    // The form owns the list and frees it. The picture order must follow the numbers of
    // TFunctionState, because the state is cast directly to an image index.
    auto* pictures = new vcl::TImageList(this);
    pictures->SetName("ImageListGNQX");
    // The states by their numbers: forbidden an empty box, allowed a filled one, partial a
    // half-filled one.
    DrawTickBoxes(
        *pictures,
        {{{}, vcl::clGray}, {{4, 4, 12, 12}, vcl::clGreen}, {{4, 8, 12, 12}, vcl::clGray}});
    TreeViewGNQX->SetImages(pictures);
    // The double click works on the selected node and does nothing until GrantClick has opened an
    // edit.
    TreeViewGNQX->OnDblClick = [this](vcl::TObject*) {
        FunctionNodeDblClick(TreeViewGNQX->Selected());
    };
    BitBtnGrant = vcl::NewButton<vcl::TBitBtn>(this, page, "BitBtnGrant", "授权(&E)", 350, 20, 100,
                                               30, [this] { GrantClick(); });
    BitBtnAgree = vcl::NewButton<vcl::TBitBtn>(this, page, "BitBtnAgree", "同意(&A)", 350, 60, 100,
                                               30, [this] { AgreeClick(); });
    BitBtnRestore = vcl::NewButton<vcl::TBitBtn>(this, page, "BitBtnRestore", "恢复(&R)", 350, 100,
                                                 100, 30, [this] { RestoreClick(); });
    SpeedButtonAllow =
        vcl::Place<vcl::TSpeedButton>(this, page, "SpeedButtonAllow", 350, 160, 100, 26, "允许");
    SpeedButtonAllow->OnClick = [this](vcl::TObject*) { MarkClick(TFunctionState::Allow); };
    SpeedButtonForbid =
        vcl::Place<vcl::TSpeedButton>(this, page, "SpeedButtonForbid", 350, 192, 100, 26, "禁止");
    SpeedButtonForbid->OnClick = [this](vcl::TObject*) { MarkClick(TFunctionState::Forbid); };
    PanelLegend = vcl::Place<vcl::TPanel>(this, page, "PanelLegend", 350, 240, 110, 90);
    vcl::PlaceLabel(this, PanelLegend, 8, 8, "■ 允许");
    vcl::PlaceLabel(this, PanelLegend, 8, 34, "□ 禁止");
    vcl::PlaceLabel(this, PanelLegend, 8, 60, "▣ 部分权限");
    // This must stay last: it shows and hides the controls created above and so puts the page into
    // its state outside an edit.
    EndFunctionEdit();
}

void TFormCZYGL::BuildFunctionTree() {
    vcl::TTreeNodes& nodes = TreeViewGNQX->Items();
    nodes.BeginUpdate();
    nodes.Clear();
    // states_ is keyed by node pointers, which become invalid when the tree is cleared, so both
    // are emptied together.
    states_.clear();
    std::vector<vcl::TTreeNode*> path;
    for (const TFunctionNode& f : FunctionTree(store_.Client(), host_.GroupSet)) {
        // The functions arrive parent first, and path holds the chain down to the last node added.
        // For depths 0, 1, 2, 1 the last function cuts path to one entry, so its parent is the
        // root. A depth may exceed the one before by at most 1, or path would be padded with null.
        path.resize(f.Depth);
        vcl::TTreeNode* node =
            nodes.AddChildObject(path.empty() ? nullptr : path.back(), f.Text, nullptr);
        // A leaf carries a mark; a branch's state is made from its children.
        node->SetData(f.Leaf ? node : nullptr);
        // Each node gets an entry here, which FunctionState relies on when it calls at().
        states_[node] = TFunctionState::Forbid;
        path.push_back(node);
    }
    nodes.EndUpdate();
    if (vcl::TTreeNode* root = nodes.GetFirstNode()) root->Expand(false);
}

// The search follows tree order and returns the first match, so of two nodes with the same text
// the later one is not reached.
vcl::TTreeNode* TFormCZYGL::FunctionNode(const std::string& text) const {
    for (int i = 0; i < TreeViewGNQX->Items().Count(); ++i)
        if (TreeViewGNQX->Items()[i]->Text() == text) return TreeViewGNQX->Items()[i];
    return nullptr;
}

TFunctionState TFormCZYGL::FunctionState(const std::string& text) const {
    vcl::TTreeNode* node = FunctionNode(text);
    if (!node) return TFunctionState::Forbid;
    return states_.at(node);
}

// Recomputes the branches above a node, nearest first, and shows every state's picture.
void TFormCZYGL::RecomputeAncestors(vcl::TTreeNode* node) {
    // Each parent is worked out from its children's states, so the nearest has to be finished
    // before the one above it. Only states_ changes here; MarkFunctionBranch sets the pictures
    // afterwards.
    for (vcl::TTreeNode* n = node ? node->Parent() : nullptr; n; n = n->Parent()) {
        std::vector<TFunctionState> children;
        for (int i = 0; i < n->Count(); ++i) children.push_back(states_[n->Item(i)]);
        states_[n] = BranchState(children);
    }
}

// The node must not be null. Everything below it takes the same state, and the branches above are
// then recomputed, since one changed leaf can turn an allowed branch into a partial one.
void TFormCZYGL::MarkFunctionBranch(TFunctionState state, vcl::TTreeNode* node) {
    std::function<void(vcl::TTreeNode*)> mark = [&](vcl::TTreeNode* n) {
        states_[n] = state;
        n->SetImageIndex(static_cast<int>(state));
        // A tree node has a separate picture for when it is selected; without this line the mark
        // would change as the selection moves.
        n->SetSelectedIndex(static_cast<int>(state));
        for (int i = 0; i < n->Count(); ++i) mark(n->Item(i));
    };
    mark(node);
    RecomputeAncestors(node);
    for (vcl::TTreeNode* n = node->Parent(); n; n = n->Parent()) {
        n->SetImageIndex(static_cast<int>(states_[n]));
        n->SetSelectedIndex(static_cast<int>(states_[n]));
    }
}

void TFormCZYGL::LoadFunctionRights(int user) {
    data::TClientDataSet rows;
    store_.Select(rows, "select GN.* from GL_GNQX GNQX,GL_GN GN where (GNQX.userid=" +
                            std::to_string(user) + ") and (GNQX.GnID=GN.GnID)");
    // Grants are matched to leaves by the function's text, not by its ID, so the text in the table
    // and in the tree must be identical.
    std::set<std::string> held;
    for (rows.First(); !rows.Eof(); rows.Next()) held.insert(FieldText(rows, "gnscript"));
    vcl::TTreeNodes& nodes = TreeViewGNQX->Items();
    // Leaves first, then every branch from the deepest up.
    for (int i = 0; i < nodes.Count(); ++i)
        if (nodes[i]->Data())
            states_[nodes[i]] =
                held.count(nodes[i]->Text()) ? TFunctionState::Allow : TFunctionState::Forbid;
    // Nodes are indexed parent before child, so counting down meets the children first. With a
    // root 0, a branch 1 and leaves 2 and 3, the order is 3, 2, 1, 0, and each branch finds its
    // children's states ready.
    for (int i = nodes.Count() - 1; i >= 0; --i) {
        vcl::TTreeNode* n = nodes[i];
        if (!n->Data()) {
            std::vector<TFunctionState> children;
            for (int c = 0; c < n->Count(); ++c) children.push_back(states_[n->Item(c)]);
            states_[n] = BranchState(children);
        }
        n->SetImageIndex(static_cast<int>(states_[n]));
        n->SetSelectedIndex(static_cast<int>(states_[n]));
    }
    if (vcl::TTreeNode* root = nodes.GetFirstNode()) root->Expand(false);
}

// Each refusal but one tells the user why; with no user selected it returns false without a
// message.
bool TFormCZYGL::MayEditFunctions() {
    const TUserRow* user = SelectedUser();
    if (!user) return false;
    if (!user->IsGroup()) {
        Info(Text("您只能对操作组设置功能权限，操作员功能权限与其所在工作组的功能权限一致。",
                  "操作员的功能权限与其所在的工作组相同，您只能为其所在的工作组设置功能权限。"));
        return false;
    }
    if (user->ID == 0) {
        Info("对不起，您不能修改系统管理员的权限。");
        return false;
    }
    // The signed-in operator holds the rights of this group, so changing it would change the
    // operator's own rights.
    if (user->ID == operatorGroupID_) {
        Info("对不起，您不能修改自己及所在工作组的权限。");
        return false;
    }
    return true;
}

void TFormCZYGL::GrantClick() {
    if (fromPopup_) {
        // The pop-up command shows the page and reloads the tree first.
        fromPopup_ = false;
        if (!allowed_.Grant) return;
        if (PageControlCZY->ActivePage() != TabSheetGNQX) {
            // Leaving the other page may be refused while an edit there is open; the command then
            // ends without touching the tree.
            if (!ConfirmPendingChanges(false)) return;
            PageControlCZY->SetActivePage(TabSheetGNQX);
        }
        LoadFunctionRights(selectedID_);
    }
    if (!MayEditFunctions()) return;
    functionEditing_ = true;
    SpeedButtonAllow->SetVisible(true);
    SpeedButtonForbid->SetVisible(true);
    PanelLegend->SetVisible(false);
    BitBtnGrant->SetVisible(false);
    BitBtnAgree->SetVisible(true);
    BitBtnRestore->SetVisible(true);
    // Both buttons stay disabled until MarkClick has changed something, as there is nothing to
    // save or restore before that.
    BitBtnAgree->SetEnabled(false);
    BitBtnRestore->SetEnabled(false);
}

// Only the controls and the flag change. The marks in states_ stay, which lets AgreeClick call
// this first and still read them.
void TFormCZYGL::EndFunctionEdit() {
    functionEditing_ = false;
    SpeedButtonAllow->SetVisible(false);
    SpeedButtonForbid->SetVisible(false);
    PanelLegend->SetVisible(true);
    BitBtnGrant->SetVisible(true);
    BitBtnAgree->SetVisible(false);
    BitBtnRestore->SetVisible(false);
    BitBtnAgree->SetEnabled(false);
    BitBtnRestore->SetEnabled(false);
}

// A subgroup may be given only what its parent group holds: every function of the branch.
bool TFormCZYGL::ParentHoldsBranch(vcl::TTreeNode* node) const {
    // A negative parent ID means that there is no parent group, and so no limit on what may be
    // given.
    if (parentID_ < 0) return true;
    std::vector<int> ids;
    bool leafInCatalogue = false;
    std::function<void(vcl::TTreeNode*)> leaves = [&](vcl::TTreeNode* n) {
        if (n->Data()) {
            const auto found = functionIds_.find(n->Text());
            if (found != functionIds_.end()) {
                ids.push_back(found->second);
                leafInCatalogue = true;
            } else {
                // A leaf missing from the catalogue is noted as -1, which makes the loop below
                // refuse the whole branch.
                ids.push_back(-1);
            }
        }
        for (int i = 0; i < n->Count(); ++i) leaves(n->Item(i));
    };
    leaves(node);
    // A branch without a single catalogue leaf is refused here; with an empty ID list the loop
    // below would let it through.
    if (!leafInCatalogue) return false;
    // One missing function is enough to refuse: for leaves 5 and 7 and a parent holding only 5,
    // the query for 7 finds no row. Each leaf costs one query.
    for (int id : ids) {
        if (id < 0) return false;
        data::TClientDataSet row;
        store_.Select(row, "select gnid from GL_GNQX where UserID=" + std::to_string(parentID_) +
                               " and GnID=" + std::to_string(id));
        if (row.Eof()) return false;
    }
    return true;
}

void TFormCZYGL::MarkClick(TFunctionState state) {
    if (!functionEditing_) return;
    vcl::TTreeNode* node = TreeViewGNQX->Selected();
    // With nothing selected, the mark applies to the first node and everything below it.
    if (!node) node = TreeViewGNQX->Items().GetFirstNode();
    if (!node || !ParentHoldsBranch(node)) return;
    MarkFunctionBranch(state, node);
    BitBtnAgree->SetEnabled(true);
    BitBtnRestore->SetEnabled(true);
}

void TFormCZYGL::FunctionNodeDblClick(vcl::TTreeNode* node) {
    if (!functionEditing_ || !node) return;
    if (!MayEditFunctions()) return;
    // MarkClick takes its node from the selection, so the node is selected first. An allowed node
    // becomes forbidden; a forbidden or partial one becomes allowed throughout.
    TreeViewGNQX->SetSelected(node);
    MarkClick(states_[node] == TFunctionState::Allow ? TFunctionState::Forbid
                                                     : TFunctionState::Allow);
}

// Descendants at every depth are collected, subgroups as well as operators, but not the starting
// node itself. The IDs come from the data pointers set when the nodes were added.
void TFormCZYGL::CollectMembers(vcl::TTreeNode* node, std::vector<int>& members) const {
    for (int i = 0; i < node->Count(); ++i) {
        vcl::TTreeNode* child = node->Item(i);
        members.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(child->Data())));
        CollectMembers(child, members);
    }
}

bool TFormCZYGL::AgreeClick() {
    EndFunctionEdit();
    const TUserRow* group = SelectedUser();
    if (!group) return true;
    data::TClientDataSet rows;
    store_.Select(rows, "select * from GL_GNQX where userid=" + std::to_string(group->ID));
    std::set<int> held;
    for (rows.First(); !rows.Eof(); rows.Next()) held.insert(rows.FieldByName("GnID").AsInteger());
    // Only differences are saved. With 1 and 2 held and 2 and 3 marked allowed, granted is {3} and
    // withdrawn is {1}. A held function that has no leaf in this tree lands in neither set and is
    // left alone.
    std::set<int> granted, withdrawn;
    vcl::TTreeNodes& nodes = TreeViewGNQX->Items();
    for (int i = 0; i < nodes.Count(); ++i) {
        if (!nodes[i]->Data()) continue;
        // A leaf the catalogue lacks has nothing to grant.
        const auto found = functionIds_.find(nodes[i]->Text());
        if (found == functionIds_.end()) continue;
        const int id = found->second;
        if (states_[nodes[i]] == TFunctionState::Allow) {
            if (!held.count(id)) granted.insert(id);
        } else if (held.count(id)) {
            withdrawn.insert(id);
        }
    }
    // The members are passed along so that the same changes reach everyone below the group, whose
    // rights follow it.
    std::vector<int> members;
    if (group->IsGroup())
        if (vcl::TTreeNode* node = NodeOfID(group->ID)) CollectMembers(node, members);
    try {
        store_.AgreeFunctionRights(group->ID, granted, withdrawn, members);
    } catch (const std::exception&) {
        Info("存盘失败，请稍候重试。");
        // The edit is already closed, so the tree is reloaded to show the stored grants instead of
        // marks that were not saved.
        LoadFunctionRights(group->ID);
        return false;
    }
    return true;
}

void TFormCZYGL::RestoreClick() {
    EndFunctionEdit();
    // Reloading from the table discards the marks. The test admits 0, which is a valid group ID,
    // and stops only for a negative one, meaning no selection.
    if (selectedID_ >= 0) LoadFunctionRights(selectedID_);
}

}  // namespace common

/*
 * Builds a drop-down from a text box, a button and a tree view that stays hidden until dropped.
 * The text lives in the text box and the dropped state is the tree's visibility, so neither is
 * stored twice. A click on the tree and SimulateChoose both end in Choose, which closes the tree
 * and takes over the node's text.
 */
#include "common/controls/mwcombotree.h"

#include <algorithm>

#include "platform/vcl/stdctrls.h"

namespace common {

namespace {

constexpr int ButtonWidth = 18;
constexpr int DropHeight = 180;

}  // namespace

TmwComboTree::TmwComboTree(vcl::TComponent* owner) : vcl::TCustomControl(owner) {
    edit_ = new vcl::TEdit(this);
    edit_->SetParent(this);
    edit_->SetReadOnly(true);
    button_ = new vcl::TButton(this);
    button_->SetParent(this);
    button_->SetCaption("▾");
    button_->SetTabStop(false);
    button_->OnClick = [this](vcl::TObject*) { SetDroppedDown(!DroppedDown()); };
    tree_ = new vcl::TTreeView(this);
    tree_->SetVisible(false);
    tree_->SetReadOnly(true);
    tree_->OnClick = [this](vcl::TObject*) {
        if (tree_->Selected()) Choose(tree_->Selected());
    };
    // BoundsChanged uses edit_ and button_, so the first size is set after both exist.
    SetBounds(0, 0, 160, 22);
}

TmwComboTree::~TmwComboTree() = default;

std::string TmwComboTree::GetText() const {
    return edit_->Text();
}

void TmwComboTree::SetTextValue(const std::string& text) {
    edit_->SetText(text);
}

void TmwComboTree::TextChanged() {
    if (OnChange) OnChange(this);
}

void TmwComboTree::SetReadOnly(bool on) {
    readOnly_ = on;
    edit_->SetReadOnly(on);
}

bool TmwComboTree::DroppedDown() const {
    return tree_->Visible();
}

void TmwComboTree::SetDroppedDown(bool on) {
    if (on == DroppedDown()) return;
    if (on) {
        // The tree drops over the box's neighbours, so it lives beside the box.
        vcl::TWinControl* host = Parent() ? Parent() : this;
        if (tree_->Parent() != host) tree_->SetParent(host);
        // Left and Top count from the parent, which is why the tree is hosted there: a box at top
        // 40, 22 high, drops its tree at 62.
        tree_->SetBounds(Left(), Top() + Height(), Width(), DropHeight);
        tree_->SetVisible(true);
        tree_->BringToFront();
    } else {
        tree_->SetVisible(false);
    }
}

void TmwComboTree::SimulateChoose(vcl::TTreeNode* node) {
    SetDroppedDown(true);
    tree_->SetSelected(node);
    Choose(node);
}

// Closes the tree before setting the text, so code reacting to the new text finds it hidden. A
// null node only closes.
void TmwComboTree::Choose(vcl::TTreeNode* node) {
    SetDroppedDown(false);
    if (node) SetText(node->Text());
}

void TmwComboTree::BoundsChanged() {
    vcl::TCustomControl::BoundsChanged();
    edit_->SetBounds(0, 0, std::max(0, Width() - ButtonWidth), Height());
    button_->SetBounds(std::max(0, Width() - ButtonWidth), 0, ButtonWidth, Height());
}

}  // namespace common

/*
 * Builds a pop-up menu for a code tree and attaches it to the tree. Its handlers act on the tree
 * held by reference, which must outlive the menu, and then move the check marks so that one item
 * of each pair is checked.
 */
#include "assetdesk/codes/codetreemenu.h"

#include "platform/base/strutils.h"

namespace assetdesk {

TCodeTreeMenu::TCodeTreeMenu(vcl::TComponent* owner, common::TDBTree& tree)
    : vcl::TPopupMenu(owner), tree_(tree) {
    ItemExpandFirst = AddItem("NYJZK", "一级展开", [this](vcl::TObject*) { Expand(false); });
    ItemExpandAll = AddItem("NMXZK", "明细展开", [this](vcl::TObject*) { Expand(true); });
    AddItem("NLine1", "-", nullptr);
    ItemAscending = AddItem("NSXPL", "升序排列", [this](vcl::TObject*) { Sort(true); });
    ItemDescending = AddItem("NJXPL", "降序排列", [this](vcl::TObject*) { Sort(false); });
    // These lines set the marks only; the tree itself is neither expanded nor sorted here.
    ItemExpandAll->SetChecked(true);
    ItemAscending->SetChecked(true);
    tree.SetPopupMenu(this);
}

vcl::TMenuItem* TCodeTreeMenu::AddItem(const char* name, const char* caption,
                                       vcl::TNotifyEvent onClick) {
    auto* item = new vcl::TMenuItem(Owner());
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = std::move(onClick);
    Items()->Add(item);
    return item;
}

void TCodeTreeMenu::Expand(bool all) {
    if (all) {
        tree_.FullExpand();
    } else {
        tree_.FullCollapse();
        // After the full collapse the first node alone is opened, without recursion; an empty tree
        // has no first node and is left as it is.
        if (vcl::TTreeNode* root = tree_.Items().GetFirstNode()) root->Expand(false);
    }
    ItemExpandAll->SetChecked(all);
    ItemExpandFirst->SetChecked(!all);
}

void TCodeTreeMenu::Sort(bool ascending) {
    tree_.CustomSort([ascending](vcl::TTreeNode* a, vcl::TTreeNode* b) {
        const int order = base::AnsiCompareStr(a->Text(), b->Text());
        return ascending ? order : -order;
    });
    ItemAscending->SetChecked(ascending);
    ItemDescending->SetChecked(!ascending);
}

}  // namespace assetdesk

#pragma once

#include "common/controls/dbtree.h"
#include "platform/vcl/menus.h"

namespace assetdesk {

// The tree commands of the code windows' pop-up menu: "明细展开" (every level open, checked at
// start), "一级展开" (closed but for the root's children), "升序排列" (checked at start) and
// "降序排列" (the nodes of every level by their whole text, the locale's comparison). The
// chosen one of each pair is checked. A window adds its own commands after them.
class TCodeTreeMenu : public vcl::TPopupMenu {
public:
    TCodeTreeMenu(vcl::TComponent* owner, common::TDBTree& tree);

    vcl::TMenuItem* ItemExpandAll = nullptr;
    vcl::TMenuItem* ItemExpandFirst = nullptr;
    vcl::TMenuItem* ItemAscending = nullptr;
    vcl::TMenuItem* ItemDescending = nullptr;

    // Adds a command at the end.
    vcl::TMenuItem* AddItem(const char* name, const char* caption, vcl::TNotifyEvent onClick);

private:
    void Expand(bool all);
    void Sort(bool ascending);

    common::TDBTree& tree_;
};

}  // namespace assetdesk

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/controls/gradpan.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/placement.h"

namespace common {

// What a client's desk offers: four category buttons along the top, each dropping down a
// group of shortcuts; a shortcut runs its command (usually the click of a main-menu item, so
// the same opener and right checks apply). The desk menu switches the drag state (shortcuts
// dragged between the groups and onto the desk, the groups re-stacked), the move-and-size
// state and the effects, and restores the default look.
struct TDeskShortcut {
    const char* Name;
    const char* Caption;
    std::function<void()> Command;
};
struct TDeskCategory {
    const char* Button;
    const char* Caption;
    int Left;
    int Width;
    const char* Panel;     // the group panel
    const char* ShowItem;  // its item under 显示选项 of the desk menu
    const char* ShowCaption;
    std::vector<TDeskShortcut> Shortcuts;
    int ShortcutWidth = 0;  // 0: the layout's
    // Whether the arrangement keeps the show item's check and the button's visibility.
    bool Kept = true;
};
struct TDeskLayout {
    std::string Banner;  // the banner's caption
    int ShortcutWidth = 121;
    int ShortcutHeight = 23;
    int ShortcutStep = 24;  // from one shortcut's top to the next
    std::string MoveAndSizeCaption = "尺寸及位移状态";
    std::string GradientCaption = "渐近效果";
    std::vector<TDeskCategory> Categories;
};

// The desk "我的桌面": a child window of the main window. With the option 桌面自动保存 the
// arrangement is kept per operator in the file named after the program's file and the
// operator (in the Windows folder): PointStorageAt, then the storage's save or
// RestoreArrangement.
class TDeskForm : public vcl::TForm {
public:
    enum TDeskState { dsNormal, dsDrag, dsMoveAndSize };

    TDeskForm(vcl::TComponent* owner, TDeskLayout layout);

    TGradPan* PanelBack;
    TGradPan* Banner;
    vcl::TPopupMenu* PopupMenuDesk;
    vcl::TMenuItem* NTdsj;
    vcl::TMenuItem* NUnlock;
    vcl::TMenuItem* NLock;
    vcl::TMenuItem* NGrad;
    vcl::TMenuItem* N3D;
    vcl::TMenuItem* NDefault;
    vcl::TFormPlacement* Storage;

    const TDeskLayout& Layout() const { return layout_; }
    // A gradient panel of the desk (button, group or shortcut) by design name; raises for a
    // name the desk lacks.
    TGradPan& Panel(const std::string& name) const;
    // The gradient panels of the desk whose caption is the text.
    std::vector<TGradPan*> PanelsCaptioned(const std::string& caption) const;
    const std::vector<TGradPan*>& Buttons() const { return buttons_; }
    const std::vector<TGradPan*>& Groups() const { return groups_; }
    const std::vector<TGradPan*>& Shortcuts() const { return shortcuts_; }
    vcl::TMenuItem& ShowItem(std::size_t category) const { return *showItems_.at(category); }
    TDeskState State() const { return state_; }

    // A category button's click: closes the other groups and opens or closes its own below it.
    void CategoryClick(TGradPan& button);
    // Every shortcut whose hint (trimmed) names a control of the desk goes into it.
    void RestoreShortcutParents();
    void SetState(TDeskState state);
    // Places the visible shortcuts of every group from the top in the order of their tops and
    // fits the group around them.
    void RestackGroups();
    // 恢复为默认状态: plain 121 x 26 shortcuts with the gradient from the left.
    void RestoreDefaultLook();
    void ApplyGradient();
    void Apply3D();

    // The arrangement store of the operator: the program's file name followed by his name.
    void PointStorageAt(const std::string& operatorName);
    // Restores the arrangement, re-applies the two effects and puts the shortcuts back into
    // their groups (after a login).
    void RestoreArrangement();

private:
    TGradPan* NewGradPan(vcl::TWinControl* parent, const std::string& name);
    void BuildMenu();
    void ShortcutMouseDown(TGradPan& shortcut, int x, int y);
    void ShortcutMouseUp(TGradPan& shortcut);
    void DragOverGroup(TGradPan& group, vcl::TObject* source, int x, int y, bool& accept);
    void DragOverDesk(vcl::TObject* source, int x, int y, bool& accept);
    void SaveArrangement();
    void LoadArrangement();
    bool IsShortcut(const vcl::TObject* object) const;
    // The menu checks the arrangement keeps: the kept show items, NGrad and N3D.
    std::vector<vcl::TMenuItem*> KeptFlags() const;

    TDeskLayout layout_;
    TDeskState state_ = dsNormal;
    std::vector<TGradPan*> buttons_;
    std::vector<TGradPan*> groups_;
    std::vector<TGradPan*> shortcuts_;
    std::vector<vcl::TMenuItem*> showItems_;
    vcl::TPoint grab_{};
};

}  // namespace common

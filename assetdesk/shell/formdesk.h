#pragma once

#include <string>
#include <vector>

#include "common/controls/gradpan.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/placement.h"

namespace assetdesk {

class TMainForm;

// The desk "我的桌面": the child window behind every function window. Four category buttons
// along its top each drop down a group of shortcuts; a shortcut clicks its item of the main
// window's menu, so it runs the same opener with the same right checks. The operator can drag
// shortcuts between the groups and onto the desk, move and size every panel, switch the
// shortcuts' effects, and, with the option 桌面自动保存, keep the arrangement per operator.
class TFormDesk : public vcl::TForm {
public:
    // The design states of the desk menu's radio items.
    enum TDeskState { dsNormal, dsDrag, dsMoveAndSize };

    // One shortcut of a group: its design name, caption and the menu item it clicks.
    struct TShortcut {
        const char* Name;
        const char* Caption;
        const char* MenuItem;
    };
    // One category: its button, caption, left, width, group panel and shortcuts in order.
    struct TCategory {
        const char* Button;
        const char* Caption;
        int Left;
        int Width;
        const char* Panel;
        int ShortcutWidth;
        std::vector<TShortcut> Shortcuts;
    };
    static const std::vector<TCategory>& Categories();

    explicit TFormDesk(TMainForm* mainForm);

    common::TGradPan* PanelBack;
    common::TGradPan* Banner;
    vcl::TPopupMenu* PopupMenuDesk;
    vcl::TMenuItem* NTdsj;
    vcl::TMenuItem* NUnlock;
    vcl::TMenuItem* NLock;
    vcl::TMenuItem* NJCZL;
    vcl::TMenuItem* NKP;
    vcl::TMenuItem* NJZ;
    vcl::TMenuItem* NZB;
    vcl::TMenuItem* NGrad;
    vcl::TMenuItem* N3D;
    vcl::TMenuItem* NDefault;
    vcl::TFormPlacement* Storage;

    // A gradient panel of the desk (button, group or shortcut) by design name; raises for a
    // name the desk lacks.
    common::TGradPan& Panel(const std::string& name) const;
    // The gradient panels of the desk whose caption is the text (a caption may stand on a
    // category button and on a shortcut, or on none).
    std::vector<common::TGradPan*> PanelsCaptioned(const std::string& caption) const;
    // The shortcuts, in the order of Categories().
    const std::vector<common::TGradPan*>& Shortcuts() const { return shortcuts_; }
    TDeskState State() const { return state_; }

    // A category button's click: closes the other groups and opens or closes its own below it.
    void CategoryClick(common::TGradPan& button);
    // Every gradient panel whose hint (trimmed) names a control of the desk goes into it.
    void RestoreShortcutParents();
    void SetState(TDeskState state);
    // Places the visible shortcuts of every group from the top in the order of their tops and
    // fits the group around them.
    void RestackGroups();
    // 恢复为默认状态: plain 121 x 26 shortcuts with the gradient from the left.
    void RestoreDefaultLook();
    // The shortcuts of the depreciation work, which administrative accounting does not offer.
    void HideDepreciationShortcuts();
    void ApplyGradient();
    void Apply3D();

    // The arrangement store of the operator: the program's file name followed by his name.
    void PointStorageAt(const std::string& operatorName);
    // Restores the arrangement, re-applies the two effects and puts the shortcuts back into
    // their groups (after a login).
    void RestoreArrangement();

private:
    common::TGradPan* NewGradPan(vcl::TWinControl* parent, const std::string& name);
    void BuildMenu();
    void ShortcutMouseDown(common::TGradPan& shortcut, int x, int y);
    void ShortcutMouseUp(common::TGradPan& shortcut);
    void DragOverGroup(common::TGradPan& group, vcl::TObject* source, int x, int y, bool& accept);
    void DragOverDesk(vcl::TObject* source, int x, int y, bool& accept);
    void FormShow();
    void SaveArrangement();
    void LoadArrangement();
    bool IsShortcut(const vcl::TObject* object) const;

    TMainForm* mainForm_;
    TDeskState state_ = dsNormal;
    std::vector<common::TGradPan*> buttons_;
    std::vector<common::TGradPan*> groups_;
    std::vector<common::TGradPan*> shortcuts_;
    vcl::TPoint grab_{};
    bool grabbed_ = false;
};

// The desk of the main window: brought forward, restored when minimised, or created.
void ShowFormDesk(TMainForm& mainForm);

}  // namespace assetdesk

#pragma once

#include "common/desk/deskform.h"

namespace assetdesk {

class TMainForm;

// The fixed-asset desk "我的桌面": the groups 基础资料, 卡片, 计算结账 and 账表; a shortcut
// clicks its item of the main window's menu, so it runs the same opener with the same right
// checks. Created with the main window; its close only minimises it.
class TFormDesk : public common::TDeskForm {
public:
    // One shortcut of a group: its design name, caption and the menu item it clicks.
    struct TShortcut {
        const char* Name;
        const char* Caption;
        const char* MenuItem;
    };
    // One category: its button, caption, left, width, group panel, its item of 显示选项 with
    // the item's caption, the shortcuts' width and the shortcuts in order.
    struct TCategory {
        const char* Button;
        const char* Caption;
        int Left;
        int Width;
        const char* Panel;
        const char* ShowItem;
        const char* ShowCaption;
        int ShortcutWidth;
        std::vector<TShortcut> Shortcuts;
        bool Kept = true;  // whether the arrangement keeps the button's visibility
    };
    static const std::vector<TCategory>& Categories();

    explicit TFormDesk(TMainForm* mainForm);

    // The items of 显示选项 that show or hide the four category buttons.
    vcl::TMenuItem* NJCZL;
    vcl::TMenuItem* NKP;
    vcl::TMenuItem* NJZ;
    vcl::TMenuItem* NZB;

    // The shortcuts of the depreciation work, which administrative accounting does not offer.
    void HideDepreciationShortcuts();

private:
    void FormShow();
};

// The desk of the main window: brought forward, restored when minimised, or created.
void ShowFormDesk(TMainForm& mainForm);

}  // namespace assetdesk

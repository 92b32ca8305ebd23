/*
 * Builds the asset desk from one static table and ties its shortcuts to the main menu. AssetDesk
 * copies the table of Categories() into the layout that the common desk form is constructed from,
 * and each shortcut becomes a click on a menu item. At every show the form puts its shortcuts back
 * and then hides the depreciation ones if the session's accounting kind asks for it. ShowFormDesk
 * finds the existing desk or creates one.
 */
#include "assetdesk/shell/formdesk.h"

#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"

namespace assetdesk {

namespace {

// The shortcuts that administrative accounting (no depreciation) does not offer.
constexpr const char* NoDepreciationShortcuts[] = {" 折旧计算",  " 折旧登记簿",  " 折旧分配表",
                                                   " 折旧预测",  "折旧方法设置", "部门对应科目设置",
                                                   "工作量录入", " 凭证编制"};

common::TDeskLayout AssetDesk(TMainForm* main) {
    common::TDeskLayout layout;
    layout.Banner = MainCaption;
    layout.ShortcutHeight = 23;
    layout.ShortcutStep = 24;
    layout.MoveAndSizeCaption = "尺寸极位移状态";
    layout.GradientCaption = "渐进效果";
    for (const TFormDesk::TCategory& category : TFormDesk::Categories()) {
        common::TDeskCategory group{category.Button,   category.Caption, category.Left,
                                    category.Width,    category.Panel,   category.ShowItem,
                                    category.ShowCaption, {},            category.ShortcutWidth,
                                    category.Kept};
        for (const TFormDesk::TShortcut& shortcut : category.Shortcuts) {
            const char* item = shortcut.MenuItem;
            // The menu item is looked up by name at the click, not here. The captured name points
            // at a literal of the static table and stays valid, but the main window has to outlive
            // the desk.
            group.Shortcuts.push_back(
                {shortcut.Name, shortcut.Caption, [main, item] { main->MenuItem(item).Click(); }});
        }
        layout.Categories.push_back(std::move(group));
    }
    return layout;
}

}  // namespace

// The order of the groups matters: the constructor fetches the items of 显示选项 by index 0 to 3. The
// card group is the one whose Kept is false, so its button's visibility is not part of the kept
// arrangement.
const std::vector<TFormDesk::TCategory>& TFormDesk::Categories() {
    static const std::vector<TCategory> categories = {
        {"GradPanJC",
         "基础资料",
         0,
         80,
         "PanelJCZL",
         "NJCZL",
         "基础资料",
         137,
         {{"GradPan19", "部门设置", "NJLBM"},
          {"GradPan20", "部门对应科目设置", "NBMZJ"},
          {"GradPan21", "资产类别设置", "Nlbsz"},
          {"GradPan22", "增减方式设置", "NZJFS"},
          {"GradPan23", "使用状况设置", "NSYZK"},
          {"GradPan24", "折旧方法设置", "NZJDY"}}},
        {"GradPanKP",
         "卡片",
         79,
         83,
         "PanelKP",
         "NKP",
         "卡片",
         137,
         {{"GradPan11", "卡片项目设置", "NKPXM"},
          {"GradPan12", "卡片样式设置", "NKPYS"},
          {"GradPan13", "卡片增加", "NKPAdd"},
          {"GradPan14", "卡片变动", "NKPChange"},
          {"GradPan15", "工作量录入", "NGZL"},
          {"GradPan25", "卡片登记簿", "NKPDJB"},
          {"GradPan17", "卡片变动登记簿", "NKpbddjb"},
          {"GradPan18", "原始卡片录入", "NYSKPLR"}},
         false},
        {"GradPanJZ",
         "计算结账",
         157,
         82,
         "PanelJZ",
         "NJZ",
         "结账",
         137,
         {{"GradPan4", " 折旧计算", "NZJJS"},
          {"GradPan5", " 折旧登记簿", "NZJDJB"},
          {"GradPan6", " 折旧分配表", "NZJFPB"},
          {"GradPan7", " 月末结账", "NYMJZ"},
          {"GradPan8", " 凭证编制", "NPZCL"},
          {"GradPan9", " 凭证箱", "NPZNotePad"},
          {"GradPan10", " 折旧预测", "NZJYC"}}},
        {"GradPanZB",
         "账表",
         239,
         80,
         "PanelZB",
         "NZB",
         "账表",
         150,
         {{"GradPan1", " 固定资产总账", "NZZ"},
          {"GradPan2", " 固定资产业务明细账", "NYWMXZ"},
          {"GradPan3", " 固定资产分类明细账", "NFLMXZ"}}},
    };
    return categories;
}

TFormDesk::TFormDesk(TMainForm* mainForm) : common::TDeskForm(mainForm, AssetDesk(mainForm)) {
    NJCZL = &ShowItem(0);
    NKP = &ShowItem(1);
    NJZ = &ShowItem(2);
    NZB = &ShowItem(3);
    // Closing the desk only puts it aside.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caMinimize; };
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

void TFormDesk::FormShow() {
    // The accounting kind is tested at show rather than in the constructor because the desk is
    // created before the first login has filled the session. Restoring comes first, so that the
    // hiding has the last word on which shortcuts are seen.
    RestoreShortcutParents();
    if (Session().FszAccountingKind == "0") HideDepreciationShortcuts();
}

// Shortcuts are found by caption, and the list repeats the captions of Categories() letter for
// letter, including the leading blank of some. A caption changed in the table has to be changed in
// the list too, or its shortcut stays visible.
void TFormDesk::HideDepreciationShortcuts() {
    for (const char* caption : NoDepreciationShortcuts)
        for (common::TGradPan* panel : PanelsCaptioned(caption)) panel->SetVisible(false);
}

void ShowFormDesk(TMainForm& mainForm) {
    auto* desk = dynamic_cast<TFormDesk*>(mainForm.FindMDIChild("FormDesk"));
    if (!desk) desk = new TFormDesk(&mainForm);
    desk->Show();
    // Closing the desk minimises it, so a desk found here may well be in that state and needs
    // restoring to be seen.
    if (desk->WindowState() == vcl::wsMinimized) desk->SetWindowState(vcl::wsNormal);
    desk->BringToFront();
}

}  // namespace assetdesk

#include "assetdesk/shell/formdesk.h"

#include <algorithm>
#include <filesystem>

#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/session.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

constexpr const char* DeskName = "PanelBack";
constexpr int ShortcutHeight = 23;
constexpr int ShortcutStep = 24;

// The shortcuts that administrative accounting (no depreciation) does not offer.
constexpr const char* NoDepreciationShortcuts[] = {" 折旧计算",  " 折旧登记簿",  " 折旧分配表",
                                                   " 折旧预测",  "折旧方法设置", "部门对应科目设置",
                                                   "工作量录入", " 凭证编制"};

void SetNavyGradient(common::TGradPan& panel, common::TDirection effect) {
    panel.SetColorStart(vcl::clNavy);
    panel.SetColorEnd(vcl::clBlue);
    panel.SetBackGroundEffect(effect);
}

void SetWhiteText(common::TGradPan& panel) {
    panel.Font().SetColor(vcl::clWhite);
    panel.Font().SetHeight(-14);
}

}  // namespace

const std::vector<TFormDesk::TCategory>& TFormDesk::Categories() {
    static const std::vector<TCategory> categories = {
        {"GradPanJC",
         "基础资料",
         0,
         80,
         "PanelJCZL",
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
         137,
         {{"GradPan11", "卡片项目设置", "NKPXM"},
          {"GradPan12", "卡片样式设置", "NKPYS"},
          {"GradPan13", "卡片增加", "NKPAdd"},
          {"GradPan14", "卡片变动", "NKPChange"},
          {"GradPan15", "工作量录入", "NGZL"},
          {"GradPan25", "卡片登记簿", "NKPDJB"},
          {"GradPan17", "卡片变动登记簿", "NKpbddjb"},
          {"GradPan18", "原始卡片录入", "NYSKPLR"}}},
        {"GradPanJZ",
         "计算结账",
         157,
         82,
         "PanelJZ",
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
         150,
         {{"GradPan1", " 固定资产总账", "NZZ"},
          {"GradPan2", " 固定资产业务明细账", "NYWMXZ"},
          {"GradPan3", " 固定资产分类明细账", "NFLMXZ"}}},
    };
    return categories;
}

TFormDesk::TFormDesk(TMainForm* mainForm) : vcl::TForm(mainForm), mainForm_(mainForm) {
    SetName("FormDesk");
    SetCaption("我的桌面");
    SetFormStyle(vcl::fsMDIChild);
    SetBounds(0, 0, 720, 480);
    // Closing the desk only puts it aside.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caMinimize; };
    OnShow = [this](vcl::TObject*) { FormShow(); };

    BuildMenu();
    PanelBack = NewGradPan(this, DeskName);
    PanelBack->SetAlign(vcl::alClient);
    PanelBack->SetColorStart(vcl::clWhite);
    PanelBack->SetColorEnd(vcl::clSilver);
    PanelBack->SetBackGroundEffect(common::bdLeft);
    PanelBack->SetPopupMenu(PopupMenuDesk);
    PanelBack->OnDragOver = [this](vcl::TObject*, vcl::TObject* source, int x, int y,
                                   vcl::TDragState,
                                   bool& accept) { DragOverDesk(source, x, y, accept); };

    Banner = NewGradPan(PanelBack, "Banner");
    Banner->SetBounds(0, 0, 720, 40);
    Banner->SetAlign(vcl::alTop);
    Banner->SetColorStart(vcl::clNavy);
    Banner->SetColorEnd(vcl::clTeal);
    Banner->SetBackGroundEffect(common::bdLeft);
    Banner->SetCaption(MainCaption);
    Banner->SetTextEffect(common::teRaised);
    Banner->Font().SetColor(vcl::clYellow);
    Banner->Font().SetHeight(-20);

    for (const TCategory& category : Categories()) {
        common::TGradPan* button = NewGradPan(PanelBack, category.Button);
        button->SetBounds(category.Left, 40, category.Width, 30);
        button->SetCaption(category.Caption);
        SetNavyGradient(*button, common::bdHorzOut);
        SetWhiteText(*button);
        button->SetCursor(vcl::crHandPoint);
        button->OnClick = [this, button](vcl::TObject*) { CategoryClick(*button); };
        buttons_.push_back(button);

        common::TGradPan* group = NewGradPan(PanelBack, category.Panel);
        SetNavyGradient(*group, common::bdLeft);
        group->SetVisible(false);
        group->OnDragOver = [this, group](vcl::TObject*, vcl::TObject* source, int x, int y,
                                          vcl::TDragState, bool& accept) {
            DragOverGroup(*group, source, x, y, accept);
        };
        groups_.push_back(group);

        int top = 4;
        for (const TShortcut& entry : category.Shortcuts) {
            common::TGradPan* shortcut = NewGradPan(group, entry.Name);
            shortcut->SetBounds(4, top, category.ShortcutWidth, ShortcutHeight);
            top += ShortcutStep;
            shortcut->SetCaption(entry.Caption);
            shortcut->SetAlignment(vcl::taLeftJustify);
            shortcut->SetTextEffect(common::teEmbossed);
            SetNavyGradient(*shortcut, common::bdLeft);
            SetWhiteText(*shortcut);
            shortcut->SetCursor(vcl::crHandPoint);
            shortcut->SetHint(category.Panel);
            const std::string item = entry.MenuItem;
            shortcut->OnClick = [this, item](vcl::TObject*) { mainForm_->MenuItem(item).Click(); };
            shortcut->OnMouseDown = [this, shortcut](vcl::TObject*, vcl::TMouseButton,
                                                     vcl::TShiftState, int x,
                                                     int y) { ShortcutMouseDown(*shortcut, x, y); };
            shortcut->OnMouseUp = [this, shortcut](vcl::TObject*, vcl::TMouseButton,
                                                   vcl::TShiftState, int,
                                                   int) { ShortcutMouseUp(*shortcut); };
            shortcuts_.push_back(shortcut);
        }
    }

    Storage = new vcl::TFormPlacement(this);
    Storage->SetName("FormStorageDesk");
    // Saved and restored only when the main window and the login say so.
    Storage->SetActive(false);
    Storage->SetOptions({vcl::fpPosition});
    Storage->OnSavePlacement = [this](vcl::TObject*) { SaveArrangement(); };
    Storage->OnRestorePlacement = [this](vcl::TObject*) { LoadArrangement(); };
    DoCreate();
}

common::TGradPan* TFormDesk::NewGradPan(vcl::TWinControl* parent, const std::string& name) {
    auto* panel = new common::TGradPan(this);
    panel->SetName(name);
    panel->SetParent(parent);
    panel->SetCaption("");
    panel->SetBevelOuter(vcl::bvNone);
    return panel;
}

void TFormDesk::BuildMenu() {
    PopupMenuDesk = new vcl::TPopupMenu(this);
    PopupMenuDesk->SetName("PopupMenuDesk");
    auto add = [this](vcl::TMenuItem* parent, const char* name, const char* caption) {
        auto* item = new vcl::TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        parent->Add(item);
        return item;
    };
    vcl::TMenuItem* root = PopupMenuDesk->Items();
    NTdsj = add(root, "NTdsj", "拖动设计状态");
    NUnlock = add(root, "NUnlock", "尺寸极位移状态");
    NLock = add(root, "NLock", "正常使用状态");
    const std::pair<vcl::TMenuItem*, TDeskState> states[] = {
        {NTdsj, dsDrag}, {NUnlock, dsMoveAndSize}, {NLock, dsNormal}};
    for (auto [item, state] : states) {
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
        item->OnClick = [this, item, state](vcl::TObject*) {
            item->SetChecked(true);
            SetState(state);
        };
    }
    NLock->SetChecked(true);
    add(root, "N1", "-");
    vcl::TMenuItem* show = add(root, "NShow", "显示选项");
    NJCZL = add(show, "NJCZL", "基础资料");
    NKP = add(show, "NKP", "卡片");
    NJZ = add(show, "NJZ", "结账");
    NZB = add(show, "NZB", "账表");
    const std::pair<vcl::TMenuItem*, const char*> shown[] = {
        {NJCZL, "GradPanJC"}, {NKP, "GradPanKP"}, {NJZ, "GradPanJZ"}, {NZB, "GradPanZB"}};
    for (auto [item, button] : shown) {
        item->SetAutoCheck(true);
        item->SetChecked(true);
        const std::string name = button;
        item->OnClick = [this, item, name](vcl::TObject*) {
            Panel(name).SetVisible(item->Checked());
        };
    }
    NGrad = add(root, "NGrad", "渐进效果");
    NGrad->SetAutoCheck(true);
    NGrad->SetChecked(true);
    NGrad->OnClick = [this](vcl::TObject*) { ApplyGradient(); };
    N3D = add(root, "N3D", "立体效果");
    N3D->SetAutoCheck(true);
    N3D->OnClick = [this](vcl::TObject*) { Apply3D(); };
    add(root, "N2", "-");
    NDefault = add(root, "NDefault", "恢复为默认状态");
    NDefault->OnClick = [this](vcl::TObject*) { RestoreDefaultLook(); };
}

common::TGradPan& TFormDesk::Panel(const std::string& name) const {
    auto* panel = dynamic_cast<common::TGradPan*>(FindComponent(name));
    if (!panel) throw base::EInvalidOperation("the desk has no panel " + name);
    return *panel;
}

std::vector<common::TGradPan*> TFormDesk::PanelsCaptioned(const std::string& caption) const {
    std::vector<common::TGradPan*> found;
    for (common::TGradPan* panel : buttons_)
        if (panel->Caption() == caption) found.push_back(panel);
    for (common::TGradPan* panel : shortcuts_)
        if (panel->Caption() == caption) found.push_back(panel);
    return found;
}

bool TFormDesk::IsShortcut(const vcl::TObject* object) const {
    return std::find(shortcuts_.begin(), shortcuts_.end(), object) != shortcuts_.end();
}

void TFormDesk::FormShow() {
    RestoreShortcutParents();
    if (Session().FszAccountingKind == "0") HideDepreciationShortcuts();
}

void TFormDesk::HideDepreciationShortcuts() {
    for (const char* caption : NoDepreciationShortcuts)
        for (common::TGradPan* panel : PanelsCaptioned(caption)) panel->SetVisible(false);
}

void TFormDesk::CategoryClick(common::TGradPan& button) {
    const std::size_t index = static_cast<std::size_t>(
        std::find(buttons_.begin(), buttons_.end(), &button) - buttons_.begin());
    common::TGradPan* own = groups_.at(index);
    for (common::TGradPan* group : groups_)
        if (group != own && group->Visible()) group->SetVisible(false);
    if (own->Visible()) {
        own->SetVisible(false);
        return;
    }
    int bottom = 0, right = 0;
    for (int i = 0; i < own->ControlCount(); ++i) {
        const vcl::TControl* control = own->Controls(i);
        bottom = std::max(bottom, control->Top() + control->Height());
        right = std::max(right, control->Left() + control->Width());
    }
    own->SetBounds(button.Left(), button.Top() + button.Height(), right + 10, bottom + 10);
    own->SetVisible(true);
    own->BringToFront();
}

void TFormDesk::RestoreShortcutParents() {
    for (common::TGradPan* panel : shortcuts_) {
        const std::string parent(base::Trim(panel->Hint()));
        if (parent.empty()) continue;
        if (auto* target = dynamic_cast<vcl::TWinControl*>(FindComponent(parent));
            target && target != panel && target != panel->Parent())
            panel->SetParent(target);
    }
}

void TFormDesk::SetState(TDeskState state) {
    state_ = state;
    for (common::TGradPan* panel : buttons_) panel->SetMoveable(state == dsMoveAndSize);
    for (common::TGradPan* panel : groups_) panel->SetMoveable(state == dsMoveAndSize);
    Banner->SetMoveable(state == dsMoveAndSize);
    for (common::TGradPan* shortcut : shortcuts_) {
        shortcut->SetMoveable(state == dsMoveAndSize);
        const bool inGroup =
            std::find(groups_.begin(), groups_.end(), shortcut->Parent()) != groups_.end();
        const bool onDesk =
            shortcut->Parent() == PanelBack && !base::Trim(shortcut->Hint()).empty();
        shortcut->SetDragMode(state == dsDrag && (inGroup || onDesk) ? vcl::dmAutomatic
                                                                     : vcl::dmManual);
    }
}

void TFormDesk::ShortcutMouseDown(common::TGradPan& shortcut, int x, int y) {
    grab_ = vcl::Point(x, y);
    grabbed_ = true;
    if (shortcut.Parent() != PanelBack) shortcut.Parent()->BringToFront();
    if (!N3D->Checked()) return;
    shortcut.SetBevelOuter(vcl::bvNone);
    shortcut.SetBevelInner(vcl::bvNone);
    shortcut.SetBounds(shortcut.Left(), shortcut.Top(), shortcut.Width() - 2,
                       shortcut.Height() - 2);
}

void TFormDesk::ShortcutMouseUp(common::TGradPan& shortcut) {
    if (N3D->Checked()) {
        shortcut.SetBounds(shortcut.Left(), shortcut.Top(), shortcut.Width() + 2,
                           shortcut.Height() + 2);
        shortcut.SetBevelOuter(vcl::bvRaised);
    }
    grabbed_ = false;
    grab_ = {};
}

void TFormDesk::DragOverGroup(common::TGradPan& group, vcl::TObject* source, int x, int y,
                              bool& accept) {
    auto* shortcut = dynamic_cast<common::TGradPan*>(source);
    accept = IsShortcut(shortcut);
    if (!accept) return;
    shortcut->SetParent(&group);
    shortcut->SetBounds(x - grab_.X, y - grab_.Y, shortcut->Width(), shortcut->Height());
    shortcut->SetHint(group.Name());
    RestackGroups();
}

void TFormDesk::DragOverDesk(vcl::TObject* source, int x, int y, bool& accept) {
    auto* shortcut = dynamic_cast<common::TGradPan*>(source);
    accept = IsShortcut(shortcut);
    if (!accept) return;
    shortcut->SetParent(PanelBack);
    shortcut->SetBounds(x - grab_.X, y - grab_.Y, shortcut->Width(), shortcut->Height());
    shortcut->SetHint(DeskName);
    shortcut->BringToFront();
    RestackGroups();
}

void TFormDesk::RestackGroups() {
    for (common::TGradPan* group : groups_) {
        std::vector<vcl::TControl*> placed;
        for (int i = 0; i < group->ControlCount(); ++i)
            if (group->Controls(i)->Visible()) placed.push_back(group->Controls(i));
        if (group->ControlCount() == 0) continue;
        std::stable_sort(placed.begin(), placed.end(),
                         [](vcl::TControl* a, vcl::TControl* b) { return a->Top() < b->Top(); });
        int top = 4, width = 0;
        for (vcl::TControl* control : placed) {
            control->SetBounds(4, top, control->Width(), control->Height());
            top += control->Height() + 1;
            width = std::max(width, control->Width());
        }
        const int bottom = placed.empty() ? 0 : placed.back()->Top() + placed.back()->Height();
        group->SetBounds(group->Left(), group->Top(), width + 8, bottom + 5);
    }
}

void TFormDesk::RestoreDefaultLook() {
    for (common::TGradPan* shortcut : shortcuts_) {
        shortcut->SetMoveable(false);
        shortcut->SetBounds(shortcut->Left(), shortcut->Top(), 121, 26);
        shortcut->SetBevelOuter(vcl::bvNone);
        shortcut->SetBevelInner(vcl::bvNone);
        shortcut->SetBackGroundEffect(common::bdLeft);
    }
    NGrad->SetChecked(true);
    N3D->SetChecked(false);
}

void TFormDesk::ApplyGradient() {
    for (common::TGradPan* shortcut : shortcuts_)
        shortcut->SetBackGroundEffect(NGrad->Checked() ? common::bdLeft : common::bdHorzOut);
}

void TFormDesk::Apply3D() {
    for (common::TGradPan* shortcut : shortcuts_)
        shortcut->SetBevelOuter(N3D->Checked() ? vcl::bvRaised : vcl::bvNone);
}

void TFormDesk::PointStorageAt(const std::string& operatorName) {
    Storage->SetIniFileName(std::filesystem::path(vcl::Application->ExeName()).filename().string() +
                            operatorName);
}

void TFormDesk::RestoreArrangement() {
    Storage->RestoreFormPlacement();
    ApplyGradient();
    Apply3D();
    RestoreShortcutParents();
}

void TFormDesk::SaveArrangement() {
    for (vcl::TMenuItem* item : {NJCZL, NGrad, NJZ, NZB, N3D})
        Storage->WriteString(item->Name() + ".Checked", item->Checked() ? "1" : "0");
    std::vector<common::TGradPan*> placed = groups_;
    placed.insert(placed.end(), shortcuts_.begin(), shortcuts_.end());
    for (common::TGradPan* panel : placed) {
        Storage->WriteInteger(panel->Name() + ".Left", panel->Left());
        Storage->WriteInteger(panel->Name() + ".Top", panel->Top());
        Storage->WriteInteger(panel->Name() + ".Height", panel->Height());
        Storage->WriteInteger(panel->Name() + ".Width", panel->Width());
    }
    for (common::TGradPan* button : buttons_)
        Storage->WriteInteger(button->Name() + ".HelpContext", button->HelpContext());
    for (common::TGradPan* shortcut : shortcuts_)
        Storage->WriteString(shortcut->Name() + ".Hint", shortcut->Hint());
}

void TFormDesk::LoadArrangement() {
    for (vcl::TMenuItem* item : {NJCZL, NGrad, NJZ, NZB, N3D})
        item->SetChecked(
            Storage->ReadString(item->Name() + ".Checked", item->Checked() ? "1" : "0") == "1");
    for (auto [item, button] :
         {std::pair{NJCZL, "GradPanJC"}, std::pair{NJZ, "GradPanJZ"}, std::pair{NZB, "GradPanZB"}})
        Panel(button).SetVisible(item->Checked());
    std::vector<common::TGradPan*> placed = groups_;
    placed.insert(placed.end(), shortcuts_.begin(), shortcuts_.end());
    for (common::TGradPan* panel : placed)
        panel->SetBounds(Storage->ReadInteger(panel->Name() + ".Left", panel->Left()),
                         Storage->ReadInteger(panel->Name() + ".Top", panel->Top()),
                         Storage->ReadInteger(panel->Name() + ".Width", panel->Width()),
                         Storage->ReadInteger(panel->Name() + ".Height", panel->Height()));
    for (common::TGradPan* button : buttons_)
        button->SetHelpContext(
            Storage->ReadInteger(button->Name() + ".HelpContext", button->HelpContext()));
    for (common::TGradPan* shortcut : shortcuts_)
        shortcut->SetHint(Storage->ReadString(shortcut->Name() + ".Hint", shortcut->Hint()));
}

void ShowFormDesk(TMainForm& mainForm) {
    auto* desk = dynamic_cast<TFormDesk*>(mainForm.FindMDIChild("FormDesk"));
    if (!desk) desk = new TFormDesk(&mainForm);
    desk->Show();
    if (desk->WindowState() == vcl::wsMinimized) desk->SetWindowState(vcl::wsNormal);
    desk->BringToFront();
}

}  // namespace assetdesk

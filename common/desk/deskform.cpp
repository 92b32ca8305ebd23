/*
 * Builds a desktop-like child window from a layout record: a banner, a row of category buttons,
 * one hidden group of shortcuts per button and a right-click menu that selects how the shortcuts
 * behave. The lists of buttons, groups and show items run parallel to the layout's categories, so
 * one index serves all four. A shortcut's hint holds the name of the panel it lies in; dragging
 * rewrites it, the storage saves it, and a restore reads it back to give the shortcut its parent.
 * To bring back a saved desk, the storage is pointed at an operator's file first and the
 * arrangement restored after that.
 */
#include "common/desk/deskform.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// Serves both as the component name of the desk panel and as the hint of shortcuts lying directly
// on it, so a saved hint can be resolved by a plain component lookup.
constexpr const char* DeskName = "PanelBack";

void SetNavyGradient(TGradPan& panel, TDirection effect) {
    panel.SetColorStart(vcl::clNavy);
    panel.SetColorEnd(vcl::clBlue);
    panel.SetBackGroundEffect(effect);
}

void SetWhiteText(TGradPan& panel) {
    panel.Font().SetColor(vcl::clWhite);
    panel.Font().SetHeight(-14);
}

}  // namespace

// The layout is moved into the member, so everything below reads layout_ and not the emptied
// parameter.
TDeskForm::TDeskForm(vcl::TComponent* owner, TDeskLayout layout)
    : vcl::TForm(owner), layout_(std::move(layout)) {
    SetName("FormDesk");
    SetCaption("我的桌面");
    SetFormStyle(vcl::fsMDIChild);
    SetBounds(0, 0, 720, 480);

    // The menu comes first because the desk panel takes it as its popup menu. Its handlers touch
    // panels only when clicked, so the panels need not exist yet.
    BuildMenu();
    PanelBack = NewGradPan(this, DeskName);
    PanelBack->SetAlign(vcl::alClient);
    PanelBack->SetColorStart(vcl::clWhite);
    PanelBack->SetColorEnd(vcl::clSilver);
    PanelBack->SetBackGroundEffect(bdLeft);
    PanelBack->SetPopupMenu(PopupMenuDesk);
    PanelBack->OnDragOver = [this](vcl::TObject*, vcl::TObject* source, int x, int y,
                                   vcl::TDragState,
                                   bool& accept) { DragOverDesk(source, x, y, accept); };

    Banner = NewGradPan(PanelBack, "Banner");
    Banner->SetBounds(0, 0, 720, 40);
    Banner->SetAlign(vcl::alTop);
    Banner->SetColorStart(vcl::clNavy);
    Banner->SetColorEnd(vcl::clTeal);
    Banner->SetBackGroundEffect(bdLeft);
    Banner->SetCaption(layout_.Banner);
    Banner->SetTextEffect(teRaised);
    Banner->Font().SetColor(vcl::clYellow);
    Banner->Font().SetHeight(-20);

    for (const TDeskCategory& category : layout_.Categories) {
        TGradPan* button = NewGradPan(PanelBack, category.Button);
        // The top of 40 equals the banner's height, so the button row starts right below it.
        button->SetBounds(category.Left, 40, category.Width, 30);
        button->SetCaption(category.Caption);
        SetNavyGradient(*button, bdHorzOut);
        SetWhiteText(*button);
        button->SetCursor(vcl::crHandPoint);
        button->OnClick = [this, button](vcl::TObject*) { CategoryClick(*button); };
        buttons_.push_back(button);

        TGradPan* group = NewGradPan(PanelBack, category.Panel);
        SetNavyGradient(*group, bdLeft);
        // The group needs no bounds here, as CategoryClick fits it to its contents each time it
        // opens.
        group->SetVisible(false);
        group->SetTag(-1);
        group->OnDragOver = [this, group](vcl::TObject*, vcl::TObject* source, int x, int y,
                                          vcl::TDragState, bool& accept) {
            DragOverGroup(*group, source, x, y, accept);
        };
        groups_.push_back(group);

        // Shortcut i, counted from 0, gets top 4 + i * ShortcutStep; the step therefore includes
        // any gap below the shortcut's own height.
        int top = 4;
        for (const TDeskShortcut& entry : category.Shortcuts) {
            TGradPan* shortcut = NewGradPan(group, entry.Name);
            // A category width of 0 means the width common to the whole layout.
            shortcut->SetBounds(
                4, top, category.ShortcutWidth ? category.ShortcutWidth : layout_.ShortcutWidth,
                layout_.ShortcutHeight);
            top += layout_.ShortcutStep;
            shortcut->SetCaption(entry.Caption);
            shortcut->SetAlignment(vcl::taLeftJustify);
            shortcut->SetTextEffect(teEmbossed);
            SetNavyGradient(*shortcut, bdLeft);
            SetWhiteText(*shortcut);
            shortcut->SetCursor(vcl::crHandPoint);
            shortcut->SetHint(category.Panel);
            // The handler keeps its own copy of the command. An entry may have none, and calling
            // an empty std::function would throw, hence the test inside.
            const std::function<void()> command = entry.Command;
            shortcut->OnClick = [command](vcl::TObject*) {
                if (command) command();
            };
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
}

// The form owns every panel whatever its parent is, so lookups by name still find a shortcut after
// it has been dragged elsewhere. The caption is cleared after naming because a VCL control can
// take its name as its caption.
TGradPan* TDeskForm::NewGradPan(vcl::TWinControl* parent, const std::string& name) {
    auto* panel = new TGradPan(this);
    panel->SetName(name);
    panel->SetParent(parent);
    panel->SetCaption("");
    panel->SetBevelOuter(vcl::bvNone);
    return panel;
}

void TDeskForm::BuildMenu() {
    PopupMenuDesk = new vcl::TPopupMenu(this);
    PopupMenuDesk->SetName("PopupMenuDesk");
    auto add = [this](vcl::TMenuItem* parent, const std::string& name, const std::string& caption) {
        return vcl::NewMenuItem(this, parent, name, caption);
    };
    vcl::TMenuItem* root = PopupMenuDesk->Items();
    NTdsj = add(root, "NTdsj", "拖动设计状态");
    NUnlock = add(root, "NUnlock", layout_.MoveAndSizeCaption);
    NLock = add(root, "NLock", "正常使用状态");
    const std::pair<vcl::TMenuItem*, TDeskState> states[] = {
        {NTdsj, dsDrag}, {NUnlock, dsMoveAndSize}, {NLock, dsNormal}};
    // The three state items share one radio group, so checking one clears the other two.
    for (auto [item, state] : states) {
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
        item->OnClick = [this, item, state](vcl::TObject*) {
            item->SetChecked(true);
            SetState(state);
        };
    }
    // Sets the mark only; the click handler, and with it SetState, does not run.
    NLock->SetChecked(true);
    add(root, "NLine1", "-");
    vcl::TMenuItem* show = add(root, "NShow", "显示选项");
    for (std::size_t i = 0; i < layout_.Categories.size(); ++i) {
        const TDeskCategory& category = layout_.Categories[i];
        vcl::TMenuItem* item = add(show, category.ShowItem, category.ShowCaption);
        // Auto-check flips the mark before the click handler runs, so the handler reads the new
        // value.
        item->SetAutoCheck(true);
        item->SetChecked(true);
        const std::string button = category.Button;
        item->OnClick = [this, item, button](vcl::TObject*) {
            Panel(button).SetVisible(item->Checked());
        };
        showItems_.push_back(item);
    }
    NGrad = add(root, "NGrad", layout_.GradientCaption);
    NGrad->SetAutoCheck(true);
    NGrad->SetChecked(true);
    NGrad->OnClick = [this](vcl::TObject*) { ApplyGradient(); };
    N3D = add(root, "N3D", "立体效果");
    N3D->SetAutoCheck(true);
    N3D->OnClick = [this](vcl::TObject*) { Apply3D(); };
    add(root, "NLine2", "-");
    NDefault = add(root, "NDefault", "恢复为默认状态");
    NDefault->OnClick = [this](vcl::TObject*) { RestoreDefaultLook(); };
}

// Searches the form's own components and throws when the name is unknown or belongs to something
// other than a gradient panel, so callers never get a null.
TGradPan& TDeskForm::Panel(const std::string& name) const {
    auto* panel = dynamic_cast<TGradPan*>(FindComponent(name));
    if (!panel) throw base::EInvalidOperation("the desk has no panel " + name);
    return *panel;
}

// Captions need not be unique: every match is returned, category buttons before shortcuts, and the
// result is empty when nothing matches.
std::vector<TGradPan*> TDeskForm::PanelsCaptioned(const std::string& caption) const {
    std::vector<TGradPan*> found;
    for (TGradPan* panel : buttons_)
        if (panel->Caption() == caption) found.push_back(panel);
    for (TGradPan* panel : shortcuts_)
        if (panel->Caption() == caption) found.push_back(panel);
    return found;
}

// Compares addresses only, so the null left by a failed cast in the drag handlers simply gives
// false.
bool TDeskForm::IsShortcut(const vcl::TObject* object) const {
    return std::find(shortcuts_.begin(), shortcuts_.end(), object) != shortcuts_.end();
}

// Toggles the button's group and closes the others, so no two stay open after a click. A button
// outside the list would give an index past the end, and at() would throw.
void TDeskForm::CategoryClick(TGradPan& button) {
    const std::size_t index = static_cast<std::size_t>(
        std::find(buttons_.begin(), buttons_.end(), &button) - buttons_.begin());
    TGradPan* own = groups_.at(index);
    for (TGradPan* group : groups_)
        if (group != own && group->Visible()) group->SetVisible(false);
    if (own->Visible()) {
        own->SetVisible(false);
        return;
    }
    // The group is sized to the far edges of its children plus 10. One shortcut at 4, 4 measuring
    // 121 by 26 gives 135 by 40; an empty group becomes 10 by 10. It is placed under its button,
    // replacing any position it was moved to or restored with.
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

// Moves each shortcut into the panel its hint names. A blank hint, an unknown name or the shortcut
// itself leaves the parent as it is. The bounds must already be loaded, since they are relative to
// the parent named in the hint.
void TDeskForm::RestoreShortcutParents() {
    for (TGradPan* panel : shortcuts_) {
        const std::string parent(base::Trim(panel->Hint()));
        if (parent.empty()) continue;
        if (auto* target = vcl::FindTyped<vcl::TWinControl>(*this, parent);
            target && target != panel && target != panel->Parent())
            panel->SetParent(target);
    }
}

// Moving and sizing by hand and dragging between panels exclude each other: each is switched on in
// its own state only, and the normal state turns both off.
void TDeskForm::SetState(TDeskState state) {
    state_ = state;
    for (TGradPan* panel : buttons_) panel->SetMoveable(state == dsMoveAndSize);
    for (TGradPan* panel : groups_) panel->SetMoveable(state == dsMoveAndSize);
    Banner->SetMoveable(state == dsMoveAndSize);
    for (TGradPan* shortcut : shortcuts_) {
        shortcut->SetMoveable(state == dsMoveAndSize);
        const bool inGroup =
            std::find(groups_.begin(), groups_.end(), shortcut->Parent()) != groups_.end();
        // A shortcut lying on the desk can be dragged only if it has a hint; one inside a group
        // needs none.
        const bool onDesk =
            shortcut->Parent() == PanelBack && !base::Trim(shortcut->Hint()).empty();
        shortcut->SetDragMode(state == dsDrag && (inGroup || onDesk) ? vcl::dmAutomatic
                                                                     : vcl::dmManual);
    }
}

// Remembers where inside the shortcut the mouse went down, so a drag can keep that point under the
// pointer.
void TDeskForm::ShortcutMouseDown(TGradPan& shortcut, int x, int y) {
    grab_ = vcl::Point(x, y);
    if (shortcut.Parent() != PanelBack) shortcut.Parent()->BringToFront();
    if (!N3D->Checked()) return;
    // With the 3D look on, the shortcut looks pressed: it loses its bevel and 2 pixels each way,
    // so 121 by 26 becomes 119 by 24. ShortcutMouseUp adds the same 2 back; the two amounts must
    // stay equal or the shortcut would change size with every click.
    shortcut.SetBevelOuter(vcl::bvNone);
    shortcut.SetBevelInner(vcl::bvNone);
    shortcut.SetBounds(shortcut.Left(), shortcut.Top(), shortcut.Width() - 2,
                       shortcut.Height() - 2);
}

void TDeskForm::ShortcutMouseUp(TGradPan& shortcut) {
    if (N3D->Checked()) {
        shortcut.SetBounds(shortcut.Left(), shortcut.Top(), shortcut.Width() + 2,
                           shortcut.Height() + 2);
        shortcut.SetBevelOuter(vcl::bvRaised);
    }
    grab_ = {};
}

// The shortcut changes parent while it is still hovering, not on the drop. Grabbed at 10, 5 with
// the pointer at 50, 40, it goes to 40, 35. These bounds must be set before restacking, which uses
// the top to find its place in the column.
void TDeskForm::DragOverGroup(TGradPan& group, vcl::TObject* source, int x, int y, bool& accept) {
    auto* shortcut = dynamic_cast<TGradPan*>(source);
    accept = IsShortcut(shortcut);
    if (!accept) return;
    shortcut->SetParent(&group);
    shortcut->SetBounds(x - grab_.X, y - grab_.Y, shortcut->Width(), shortcut->Height());
    shortcut->SetHint(group.Name());
    RestackGroups();
}

// On the desk a shortcut stays where it is dragged, as only groups are stacked. The restack here
// closes the gap in the group it has left.
void TDeskForm::DragOverDesk(vcl::TObject* source, int x, int y, bool& accept) {
    auto* shortcut = dynamic_cast<TGradPan*>(source);
    accept = IsShortcut(shortcut);
    if (!accept) return;
    shortcut->SetParent(PanelBack);
    shortcut->SetBounds(x - grab_.X, y - grab_.Y, shortcut->Width(), shortcut->Height());
    shortcut->SetHint(DeskName);
    shortcut->BringToFront();
    RestackGroups();
}

// Lays the visible children of each group in one column by their current top and shrinks the group
// around them. Two shortcuts of 121 by 26 land at tops 4 and 31, and the group becomes 129 by 62.
void TDeskForm::RestackGroups() {
    for (TGradPan* group : groups_) {
        std::vector<vcl::TControl*> placed;
        for (int i = 0; i < group->ControlCount(); ++i)
            if (group->Controls(i)->Visible()) placed.push_back(group->Controls(i));
        // A group without children keeps its size; one whose children are all hidden shrinks to 8
        // by 5.
        if (group->ControlCount() == 0) continue;
        // The stable sort keeps controls with equal tops in their existing order.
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

// Resets size, bevels and gradient to fixed values, not to those of the layout. Positions, parents
// and hints stay as they are.
void TDeskForm::RestoreDefaultLook() {
    for (TGradPan* shortcut : shortcuts_) {
        shortcut->SetMoveable(false);
        shortcut->SetBounds(shortcut->Left(), shortcut->Top(), 121, 26);
        shortcut->SetBevelOuter(vcl::bvNone);
        shortcut->SetBevelInner(vcl::bvNone);
        shortcut->SetBackGroundEffect(bdLeft);
    }
    // The marks are brought in line with the look set above, because later mouse presses and saves
    // read them.
    NGrad->SetChecked(true);
    N3D->SetChecked(false);
}

void TDeskForm::ApplyGradient() {
    for (TGradPan* shortcut : shortcuts_)
        shortcut->SetBackGroundEffect(NGrad->Checked() ? bdLeft : bdHorzOut);
}

void TDeskForm::Apply3D() {
    for (TGradPan* shortcut : shortcuts_)
        shortcut->SetBevelOuter(N3D->Checked() ? vcl::bvRaised : vcl::bvNone);
}

// Each operator gets a separate file name, made of the program's file name without its folder and
// the operator's name: desk.exe and ann give desk.exeann.
void TDeskForm::PointStorageAt(const std::string& operatorName) {
    Storage->SetIniFileName(std::filesystem::path(vcl::Application->ExeName()).filename().string() +
                            operatorName);
}

// The order matters: restoring the placement runs LoadArrangement, which fills in the marks,
// bounds and hints; the next two calls turn the marks into looks, and the last turns the hints
// into parents.
void TDeskForm::RestoreArrangement() {
    Storage->RestoreFormPlacement();
    ApplyGradient();
    Apply3D();
    RestoreShortcutParents();
}

// Saving and loading both use this list, so they agree on which marks are stored. Show items count
// only if their category is marked as kept; the gradient and 3D marks are always included.
std::vector<vcl::TMenuItem*> TDeskForm::KeptFlags() const {
    std::vector<vcl::TMenuItem*> flags;
    for (std::size_t i = 0; i < showItems_.size(); ++i)
        if (layout_.Categories[i].Kept) flags.push_back(showItems_[i]);
    flags.push_back(NGrad);
    flags.push_back(N3D);
    return flags;
}

// Each value is stored under the component name plus a property name, such as NGrad.Checked, so
// renaming a component orphans its saved values.
void TDeskForm::SaveArrangement() {
    const std::vector<vcl::TMenuItem*> flags = KeptFlags();
    for (vcl::TMenuItem* item : flags)
        Storage->WriteString(item->Name() + ".Checked", item->Checked() ? "1" : "0");
    std::vector<TGradPan*> placed = groups_;
    placed.insert(placed.end(), shortcuts_.begin(), shortcuts_.end());
    for (TGradPan* panel : placed) {
        Storage->WriteInteger(panel->Name() + ".Left", panel->Left());
        Storage->WriteInteger(panel->Name() + ".Top", panel->Top());
        Storage->WriteInteger(panel->Name() + ".Height", panel->Height());
        Storage->WriteInteger(panel->Name() + ".Width", panel->Width());
    }
    for (TGradPan* button : buttons_)
        Storage->WriteInteger(button->Name() + ".HelpContext", button->HelpContext());
    for (TGradPan* shortcut : shortcuts_)
        Storage->WriteString(shortcut->Name() + ".Hint", shortcut->Hint());
}

// The current value is the default for each read, so a missing key changes nothing. For the marks,
// any stored text other than 1 counts as unchecked.
void TDeskForm::LoadArrangement() {
    for (vcl::TMenuItem* item : KeptFlags())
        item->SetChecked(
            Storage->ReadString(item->Name() + ".Checked", item->Checked() ? "1" : "0") == "1");
    // Setting a mark from code does not run its click handler, so the buttons are shown or hidden
    // here.
    for (std::size_t i = 0; i < showItems_.size(); ++i)
        if (layout_.Categories[i].Kept) buttons_[i]->SetVisible(showItems_[i]->Checked());
    std::vector<TGradPan*> placed = groups_;
    placed.insert(placed.end(), shortcuts_.begin(), shortcuts_.end());
    for (TGradPan* panel : placed)
        panel->SetBounds(Storage->ReadInteger(panel->Name() + ".Left", panel->Left()),
                         Storage->ReadInteger(panel->Name() + ".Top", panel->Top()),
                         Storage->ReadInteger(panel->Name() + ".Width", panel->Width()),
                         Storage->ReadInteger(panel->Name() + ".Height", panel->Height()));
    for (TGradPan* button : buttons_)
        button->SetHelpContext(
            Storage->ReadInteger(button->Name() + ".HelpContext", button->HelpContext()));
    // Only the hint is loaded; the shortcut stays in its present parent until
    // RestoreShortcutParents runs.
    for (TGradPan* shortcut : shortcuts_)
        shortcut->SetHint(Storage->ReadString(shortcut->Name() + ".Hint", shortcut->Hint()));
}

}  // namespace common

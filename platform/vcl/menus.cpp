/*
 * Keeps menus as trees of items, finds the item for a shortcut and shows the trees through Qt. A
 * change to an item climbs to the root, whose menu fires OnChange; a merged main menu passes it on
 * to the menu it is merged into. Keys enter at IsShortCut, which searches ShownItems and clicks
 * what it finds, while FillQtMenu copies the items into a QMenu whose actions end in the same
 * Click. An item deletes its children with itself.
 */
#include "platform/vcl/menus.h"

#include <QCursor>
#include <QMenu>
#include <algorithm>

#include "platform/base/strutils.h"
#include "platform/vcl/controls_qt.h"

namespace vcl {

// ---- Shortcuts ------------------------------------------------------------------------------

TShortCut ShortCut(WORD key, TShiftState shift) {
    // The low byte holds the key and the modifier flags lie above it, so a larger key code would
    // be mistaken for modifiers. The answer 0 means no shortcut.
    if ((key & 0xFF00) != 0) return 0;
    TShortCut sc = key;
    if (shift.Contains(ssShift)) sc |= scShift;
    if (shift.Contains(ssCtrl)) sc |= scCtrl;
    if (shift.Contains(ssAlt)) sc |= scAlt;
    return sc;
}

void ShortCutToKey(TShortCut shortCut, WORD& key, TShiftState& shift) {
    key = shortCut & 0xFF;
    shift = {};
    if (shortCut & scShift) shift.Include(ssShift);
    if (shortCut & scCtrl) shift.Include(ssCtrl);
    if (shortCut & scAlt) shift.Include(ssAlt);
}

namespace {

struct KeyName {
    WORD key;
    const char* name;
};

// Keys whose names cannot be worked out from their codes. A key that neither this table nor
// KeyText's ranges cover has no text, so ShortCutToText and TextToShortCut do not know it.
const KeyName keyNames[] = {
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},    {VK_ESCAPE, "Esc"}, {VK_RETURN, "Enter"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},  {VK_END, "End"},
    {VK_HOME, "Home"},   {VK_LEFT, "Left"},  {VK_UP, "Up"},      {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},   {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

std::string KeyText(WORD key) {
    // The virtual key codes of digits and letters equal their ASCII codes. Function keys count up
    // from VK_F1, so VK_F1 + 4 is "F5".
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    for (const auto& k : keyNames)
        if (k.key == key) return k.name;
    return {};
}

}  // namespace

std::string ShortCutToText(TShortCut shortCut) {
    std::string name = KeyText(shortCut & 0xFF);
    // A key without a name gives no text at all, not a lone "Ctrl+". Shortcut 0 ends here too.
    if (name.empty()) return {};
    std::string text;
    if (shortCut & scShift) text += "Shift+";
    if (shortCut & scCtrl) text += "Ctrl+";
    if (shortCut & scAlt) text += "Alt+";
    return text + name;
}

// The inverse of ShortCutToText, but more lenient: case is ignored and the modifiers may come in
// any order, so "alt+ctrl+f5" is understood.
TShortCut TextToShortCut(const std::string& text) {
    std::string rest = base::UpperCase(text);
    TShortCut shift = 0;
    for (;;) {
        if (rest.rfind("SHIFT+", 0) == 0) {
            shift |= scShift;
            rest = rest.substr(6);
        } else if (rest.rfind("CTRL+", 0) == 0) {
            shift |= scCtrl;
            rest = rest.substr(5);
        } else if (rest.rfind("ALT+", 0) == 0) {
            shift |= scAlt;
            rest = rest.substr(4);
        } else {
            break;
        }
    }
    if (rest.empty()) return 0;
    // Tries each key code until its name matches, so the names read are exactly those KeyText
    // writes. For "Ctrl+Del" the rest "DEL" matches VK_DELETE, and scCtrl is added. An unknown
    // name gives 0, whatever the modifiers were.
    for (WORD key = 1; key < 0xFF; ++key) {
        std::string name = KeyText(key);
        if (!name.empty() && base::UpperCase(name) == rest)
            return static_cast<TShortCut>(key | shift);
    }
    return 0;
}

std::string StripHotkey(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // A doubled '&' stands for a real one: "Save && E&xit" becomes "Save & Exit".
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

// ---- TMenuItem ------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
    SetDestroying();
    // Each child is taken off the list and loses its parent before it is deleted; otherwise its
    // own destructor would call Remove on this half-destroyed item.
    while (!items_.empty()) {
        TMenuItem* last = items_.back();
        items_.pop_back();
        last->parent_ = nullptr;
        delete last;
    }
    // An item deleted on its own leaves its parent's list here, so no dangling pointer stays
    // behind.
    if (parent_) parent_->Remove(this);
}

// An item in a tree that belongs to no menu has nobody to tell, so the setters work there too.
void TMenuItem::Changed() {
    if (TMenu* menu = GetParentMenu()) menu->MenuChanged();
}

void TMenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    Changed();
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
    shortCut_ = shortCut;
    Changed();
}

void TMenuItem::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    // Checking a radio item unchecks its siblings of the same group. Their fields are written
    // directly, so the whole switch is announced once. Unchecking one does not check another.
    if (checked && radioItem_ && parent_)
        for (TMenuItem* other : parent_->items_)
            if (other != this && other->radioItem_ && other->groupIndex_ == groupIndex_)
                other->checked_ = false;
    Changed();
}

void TMenuItem::SetRadioItem(bool on) {
    radioItem_ = on;
    Changed();
}

void TMenuItem::SetGroupIndex(int index) {
    groupIndex_ = index;
    Changed();
}

void TMenuItem::SetVisible(bool visible) {
    visible_ = visible;
    Changed();
}

void TMenuItem::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Changed();
}

void TMenuItem::SetDefault(bool on) {
    default_ = on;
    Changed();
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) throw base::EListError("Menu index out of range");
    return items_[static_cast<std::size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    // An item has at most one parent; it must be taken out with Delete or Remove before it goes in
    // elsewhere. The index may equal Count(), which is how Add appends.
    if (item->parent_) throw base::EInvalidOperation("Menu inserted twice");
    if (index < 0 || index > Count()) throw base::EListError("Menu index out of range");
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    Changed();
}

// Only takes the item out of the list: the object lives on without a parent, unlike in Clear,
// which destroys the children. Items() does the range check.
void TMenuItem::Delete(int index) {
    TMenuItem* item = Items(index);
    items_.erase(items_.begin() + index);
    item->parent_ = nullptr;
    Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
    int index = IndexOf(item);
    if (index >= 0) {
        items_.erase(items_.begin() + index);
        item->parent_ = nullptr;
        // A parent that is being destroyed no longer announces changes.
        if (!ComponentState().Contains(csDestroying)) Changed();
    }
}

// The loop ends because each deleted child's destructor calls Remove on this item, which shortens
// items_. Each removal is announced separately.
void TMenuItem::Clear() {
    while (!items_.empty()) delete items_.back();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TMenuItem::MenuIndex() const {
    return parent_ ? parent_->IndexOf(this) : -1;
}

// Looks at the direct children only. Hotkey marks are ignored on both sides, so "Open" finds
// "&Open", but case counts.
TMenuItem* TMenuItem::Find(const std::string& caption) const {
    std::string wanted = StripHotkey(caption);
    for (TMenuItem* item : items_)
        if (StripHotkey(item->caption_) == wanted) return item;
    return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (item->parent_) item = item->parent_;
    // The menu is read from the root alone; TMenu's constructor puts it there.
    return item->menu_;
}

void TMenuItem::Click() {
    RunInput(this, [this] {
        // The check mark flips first, so OnClick already sees the new state.
        if (autoCheck_) SetChecked(!checked_);
        if (OnClick) OnClick(this);
    });
}

// ---- TMenu ----------------------------------------------------------------------------------

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) {
    // The hidden root item knows its menu; through it GetParentMenu leads from an item at any
    // depth to the menu to notify.
    items_->menu_ = this;
}

TMenu::~TMenu() {
    // Cleared first so that the listener hears nothing while the items are deleted.
    OnChange = nullptr;
    delete items_;
}

void TMenu::MenuChanged() {
    if (OnChange) OnChange();
}

std::vector<TMenuItem*> TMenu::ShownItems() const {
    return items_->items_;
}

namespace {

// Searches depth first, and the first match wins. A hidden or disabled item shuts off its whole
// submenu, and an item with children is not a match itself, though its children may be.
TMenuItem* FindIn(const std::vector<TMenuItem*>& items, TShortCut sc) {
    for (TMenuItem* item : items) {
        if (!item->Visible() || !item->Enabled()) continue;
        if (item->ShortCut() == sc && item->Count() == 0) return item;
        std::vector<TMenuItem*> sub;
        for (int i = 0; i < item->Count(); ++i) sub.push_back(item->Items(i));
        if (TMenuItem* found = FindIn(sub, sc)) return found;
    }
    return nullptr;
}

}  // namespace

TMenuItem* TMenu::FindItem(TShortCut shortCut) const {
    // Items without a shortcut carry 0 and would otherwise match.
    if (shortCut == 0) return nullptr;
    return FindIn(ShownItems(), shortCut);
}

bool TMenu::IsShortCut(WORD key, TShiftState shift) {
    // The intersection keeps only the modifiers that a shortcut can contain.
    TShiftState keys = shift * TShiftState{ssShift, ssCtrl, ssAlt};
    TMenuItem* item = FindItem(vcl::ShortCut(key, keys));
    // False tells the caller that the key was not used, which includes the case of a disabled
    // item.
    if (!item) return false;
    item->Click();
    return true;
}

// ---- TMainMenu ------------------------------------------------------------------------------

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

// A main menu can be at either end of a merge, so both links are undone. Merge(nullptr) on the
// host runs while this menu can still be called, and makes the host announce that the items are
// gone.
TMainMenu::~TMainMenu() {
    if (merged_) {
        merged_->RemoveFreeNotification(this);
        merged_->mergedInto_ = nullptr;
    }
    if (mergedInto_) mergedInto_->Merge(nullptr);
}

void TMainMenu::Merge(TMainMenu* menu) {
    if (menu == merged_) return;
    if (merged_) {
        merged_->RemoveFreeNotification(this);
        merged_->mergedInto_ = nullptr;
    }
    // The link runs both ways: merged_ lets the host show the items, mergedInto_ lets the guest
    // report its changes. The free notification tells the host when the guest goes.
    merged_ = menu;
    if (menu) {
        menu->FreeNotification(this);
        menu->mergedInto_ = this;
    }
    MenuChanged();
}

void TMainMenu::Unmerge(TMainMenu* menu) {
    if (menu && menu == merged_) Merge(nullptr);
}

void TMainMenu::MenuChanged() {
    TMenu::MenuChanged();
    // The host shows this menu's items, so a change here changes the host as well.
    if (mergedInto_) mergedInto_->MenuChanged();
}

void TMainMenu::Notification(TComponent* component, TOperation operation) {
    TMenu::Notification(component, operation);
    if (operation == opRemove && component == merged_) {
        // The menu is already being destroyed, so the pointer is just dropped, with no call to it
        // as Merge would make.
        merged_ = nullptr;
        MenuChanged();
    }
}

// Combines by group index: own items whose group also occurs in the merged menu give way to it.
// With own File 0, Window 5, Help 9 and merged Edit 1, Window 5, the result is File, Edit, the
// merged Window, Help.
std::vector<TMenuItem*> TMainMenu::ShownItems() const {
    std::vector<TMenuItem*> own = TMenu::ShownItems();
    if (!merged_) return own;
    // The qualified call bypasses the override, so only the merged menu's own items come in and
    // not those of a menu merged into it.
    std::vector<TMenuItem*> theirs = merged_->TMenu::ShownItems();
    std::vector<TMenuItem*> shown;
    for (TMenuItem* item : own) {
        bool replaced = std::any_of(theirs.begin(), theirs.end(), [item](TMenuItem* t) {
            return t->GroupIndex() == item->GroupIndex();
        });
        if (!replaced) shown.push_back(item);
    }
    // The merged items go in after the frame's items of a lower or equal group.
    for (TMenuItem* item : theirs) {
        // Inserting before the first higher group places an item behind those of its own group, so
        // merged items of one group keep their order.
        auto pos = std::find_if(shown.begin(), shown.end(), [item](TMenuItem* s) {
            return s->GroupIndex() > item->GroupIndex();
        });
        shown.insert(pos, item);
    }
    return shown;
}

// ---- TPopupMenu -----------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(int x, int y) {
    // Runs before the items are copied, so the handler can still change what the menu will show.
    if (OnPopup) OnPopup(this);
    // Nobody could choose from it on the offscreen display; its items are clicked directly.
    if (OffscreenDisplay()) return;
    // Built anew for each showing and gone afterwards; exec returns when the menu closes.
    QMenu menu;
    FillQtMenu(&menu, TMenu::ShownItems());
    menu.exec(QPoint(x, y));
}

// ---- The Qt side ----------------------------------------------------------------------------

void FillQtMenu(QMenu* menu, const std::vector<TMenuItem*>& items) {
    // Copies the items as they are now; later changes to them do not reach a QMenu already filled.
    for (TMenuItem* item : items) {
        if (!item->Visible()) continue;
        if (item->IsLine()) {
            menu->addSeparator();
            continue;
        }
        QString caption = QString::fromStdString(item->Caption());
        if (item->Count() > 0) {
            QMenu* sub = menu->addMenu(caption);
            sub->setEnabled(item->Enabled());
            // Leads from the Qt submenu back to its item, as submenus get no click connection
            // here.
            sub->setProperty("vclItem", QVariant::fromValue<void*>(item));
            std::vector<TMenuItem*> children;
            for (int i = 0; i < item->Count(); ++i) children.push_back(item->Items(i));
            FillQtMenu(sub, children);
            continue;
        }
        // The shortcut shows after a tab; the library itself handles the keys.
        std::string keys = ShortCutToText(item->ShortCut());
        if (!keys.empty()) caption += "\t" + QString::fromStdString(keys);
        QAction* action = menu->addAction(caption);
        action->setEnabled(item->Enabled());
        // An action must be checkable for its mark to show. Plain unchecked items stay
        // uncheckable.
        action->setCheckable(item->Checked() || item->RadioItem() || item->AutoCheck());
        action->setChecked(item->Checked());
        if (item->Default()) {
            QFont f = action->font();
            f.setBold(true);
            action->setFont(f);
        }
        // The action holds a bare pointer and may outlive the item, so the handler asks first
        // whether the item still exists. With the QMenu as context, the connection ends along with
        // it.
        std::weak_ptr<void> alive = item->Lifetime();
        QObject::connect(action, &QAction::triggered, menu, [item, alive] {
            if (!alive.expired()) RunInput(item, [item] { item->Click(); });
        });
    }
}

// A control's pop-up menu is set here, where a menu is known; the control keeps it as the
// menu it asks (TControlMenu) and is told when it goes.
void TControl::SetPopupMenu(TPopupMenu* menu) {
    // The old menu's notification is withdrawn before the new one is registered, so setting the
    // same menu again leaves it registered. A null menu leaves the control without one.
    if (popupSite_) popupSite_->MenuComponent().RemoveFreeNotification(this);
    popupMenu_ = menu;
    popupSite_ = menu;
    if (menu) menu->FreeNotification(this);
}

}  // namespace vcl

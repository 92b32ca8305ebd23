#pragma once

// Main and pop-up menus, their items and shortcuts.

#include <string>
#include <vector>

#include "platform/vcl/controls.h"

class QMenu;

namespace vcl {

// A key with its shift state in one word: the key in the low byte, scShift, scCtrl and scAlt
// above.
using TShortCut = WORD;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

TShortCut ShortCut(WORD key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, WORD& key, TShiftState& shift);
// "Ctrl+S", "F5", "Shift+Del"; TextToShortCut reads the same texts (case ignored) and
// gives 0 for a text that is no shortcut.
std::string ShortCutToText(TShortCut shortCut);
TShortCut TextToShortCut(const std::string& text);

// The caption without its '&' marks ("&&" stays one '&').
std::string StripHotkey(const std::string& caption);

class TMenu;

// A menu command or a menu of commands. Captions carry '&' before the access key; "-" is a
// separator line. Items are usually owned by the form and found by its FindComponent.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut);
    bool Checked() const { return checked_; }
    // Checking a radio item unchecks the others of its group under the same parent.
    void SetChecked(bool checked);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool on);
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool on) { autoCheck_ = on; }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Default() const { return default_; }
    void SetDefault(bool on);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index) { imageIndex_ = index; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    bool IsLine() const { return caption_ == "-"; }

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* operator[](int index) const { return Items(index); }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the item out of the menu without destroying it.
    void Delete(int index);
    void Remove(TMenuItem* item);
    // Destroys every sub-item.
    void Clear();
    int IndexOf(const TMenuItem* item) const;
    TMenuItem* Parent() const { return parent_; }
    int MenuIndex() const;
    // The sub-item whose caption (without '&') is `caption`, or nullptr.
    TMenuItem* Find(const std::string& caption) const;
    // The menu the item belongs to.
    TMenu* GetParentMenu() const;

    // What choosing the item does: AutoCheck toggles, then OnClick.
    virtual void Click();

    TNotifyEvent OnClick;

private:
    friend class TMenu;
    void Changed();

    std::string caption_;
    TShortCut shortCut_ = 0;
    bool checked_ = false;
    bool radioItem_ = false;
    bool autoCheck_ = false;
    int groupIndex_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool default_ = false;
    std::string hint_;
    int imageIndex_ = -1;
    int helpContext_ = 0;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;
};

class TMenu : public TComponent {
public:
    ~TMenu() override;
    // The invisible root item whose sub-items are the menu's entries.
    TMenuItem* Items() const { return items_; }
    // The enabled, visible item with that shortcut (searched depth first), or nullptr.
    TMenuItem* FindItem(TShortCut shortCut) const;
    // Clicks the item of that shortcut; false when the menu has none.
    bool IsShortCut(WORD key, TShiftState shift);

    // Called after any change of the menu's items.
    std::function<void()> OnChange;

protected:
    explicit TMenu(TComponent* owner);
    friend class TMenuItem;
    virtual void MenuChanged();
    virtual std::vector<TMenuItem*> ShownItems() const;

private:
    TMenuItem* items_;
};

// The menu bar of a form. An MDI child's main menu is merged into the frame's: the child's
// top items replace the frame's items of the same GroupIndex and the others go in by
// GroupIndex order.
class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;
    void Merge(TMainMenu* menu);
    void Unmerge(TMainMenu* menu);
    TMainMenu* Merged() const { return merged_; }
    bool AutoMerge() const { return autoMerge_; }
    void SetAutoMerge(bool on) { autoMerge_ = on; }
    // The top items as the bar shows them, the merged menu's taken in.
    std::vector<TMenuItem*> ShownItems() const override;

protected:
    void MenuChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TMainMenu* merged_ = nullptr;
    TMainMenu* mergedInto_ = nullptr;
    bool autoMerge_ = false;
};

class TPopupMenu : public TMenu, public TControlMenu {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;
    // Shows the menu at a point of the screen (fires OnPopup first).
    void Popup(int x, int y);
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* component) { popupComponent_ = component; }
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool on) { autoPopup_ = on; }

    TNotifyEvent OnPopup;

private:
    // What a control asks of its pop-up menu (TControlMenu).
    bool MenuShortCut(WORD key, TShiftState shift) override { return IsShortCut(key, shift); }
    bool MenuAutoPopup() const override { return autoPopup_; }
    void MenuPopupFor(TControl& control, int x, int y) override {
        SetPopupComponent(&control);
        Popup(x, y);
    }
    TComponent& MenuComponent() override { return *this; }

    TComponent* popupComponent_ = nullptr;
    bool autoPopup_ = true;
};

// Builds the Qt menu of an item's sub-items, for the library's menu bars and pop-ups.
void FillQtMenu(QMenu* menu, const std::vector<TMenuItem*>& items);

}  // namespace vcl

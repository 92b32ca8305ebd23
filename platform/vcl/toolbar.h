/*
 * Declares a tool bar and the buttons it lines up. The bar holds what its buttons share: their
 * size, the image list, and whether captions and a flat look are used. A button holds its own
 * style, down state, image index and links to menus. Each class is a friend of the other, so a
 * change to private fields in one can affect the code of the other.
 */
#pragma once

// Tool bars and their buttons.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/imglist.h"
#include "platform/vcl/stdctrls.h"

namespace vcl {

// Only pointers to the menu classes are used here, so forward declarations are enough and the menu
// header is not needed.
class TMenuItem;
class TPopupMenu;

class TToolBar;
enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TGraphicControl {
public:
    explicit TToolButton(TComponent* owner);
    ~TToolButton() override;
    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle style);
    bool Down() const { return down_; }
    void SetDown(bool down);
    bool Grouped() const { return grouped_; }
    // Stores the flag and does nothing else, so a button that is already down stays down.
    void SetGrouped(bool on) { grouped_ = on; }
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool on) { allowAllUp_ = on; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    // A button for a menu item takes its caption, hint and enabling, and clicks it.
    TMenuItem* MenuItem() const { return menuItem_; }
    void SetMenuItem(TMenuItem* item);
    TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
    void SetDropdownMenu(TPopupMenu* menu) { dropdownMenu_ = menu; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    // The button has no field for its bar, so the answer is worked out on request.
    TToolBar* ToolBar() const;
    void Click() override;
    // Alt and the letter after `&` in the caption click the button.
    bool DialogChar(char ch) override;

protected:
    void SetTextValue(const std::string& text) override;
    void EnabledChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TToolBar;
    void Refresh();
    TToolButtonStyle style_ = tbsButton;
    bool down_ = false, grouped_ = false, allowAllUp_ = false, wrap_ = false;
    // Starts below 0, the first index of a list, so a new button names no image.
    int imageIndex_ = -1;
    TMenuItem* menuItem_ = nullptr;
    TPopupMenu* dropdownMenu_ = nullptr;
};

// A bar that lines up its tool buttons (and other controls) from left to right.
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* owner);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int width);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int height);
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool on);
    bool Flat() const { return flat_; }
    void SetFlat(bool on);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    bool Wrapable() const { return wrapable_; }
    void SetWrapable(bool on);
    int ButtonCount() const;
    TToolButton* Buttons(int index) const;
    // Places the controls again one after another.
    void ArrangeButtons();

protected:
    void ControlsChanged() override;
    void BoundsChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TToolButton;
    // Size given to the buttons until SetButtonWidth or SetButtonHeight changes it.
    int buttonWidth_ = 23, buttonHeight_ = 22;
    bool showCaptions_ = false, flat_ = false, wrapable_ = true;
    TImageList* images_ = nullptr;
    bool arranging_ = false;
};

}  // namespace vcl

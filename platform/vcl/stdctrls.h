#pragma once

// The standard controls: labels, edits, memos, buttons, check boxes, radio buttons, group
// boxes, combo boxes and list boxes.

#include <memory>
#include <string>

#include "platform/vcl/controls.h"

namespace vcl {

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout layout);
    // On by default: the label keeps the size of its text.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    // The control an access key ('&' in the caption) focuses.
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* control) { focusControl_ = control; }

protected:
    void TextChanged() override;
    void FontChanged() override;
    void ColorChanged() override;
    bool DialogChar(char ch) override;

private:
    void Adjust();
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
    TWinControl* focusControl_ = nullptr;
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// The single-line edit. MaxLength counts GBK bytes, as the edits of the design count them;
// typed text that would pass it is refused, text set by the program is not cut.
class TCustomEdit : public TWinControl {
public:
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char ch);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase charCase);
    bool Modified() const { return modified_; }
    void SetModified(bool on) { modified_ = on; }
    // On by default: taking the focus selects the whole text, so that typing replaces it.
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on) { autoSelect_ = on; }
    // Positions and lengths in characters.
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    std::string SelText() const;
    void SetSelText(const std::string& text);
    void SelectAll();
    void Clear() { SetText(""); }

    // Any change of the text, typed or set.
    TNotifyEvent OnChange;

protected:
    TCustomEdit(TComponent* owner, QWidget* widget);
    std::string GetText() const override;
    void SetTextValue(const std::string& text) override;
    bool WantsKey(WORD key, TShiftState shift) const override;
    void DoEnter() override;
    virtual void Change();

private:
    int maxLength_ = 0;
    char passwordChar_ = 0;
    TEditCharCase charCase_ = ecNormal;
    bool modified_ = false;
    bool autoSelect_ = true;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner);
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;
    TStrings& Lines() { return *lines_; }
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool on) { wantReturns_ = on; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool on) { wantTabs_ = on; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    void Clear() { SetText(""); }
    void SelectAll();
    // The caret (the start of the selection), in characters of Text(): a line break, CR LF,
    // counts two. Setting it ends the selection.
    int SelStart() const;
    void SetSelStart(int start);

    TNotifyEvent OnChange;

protected:
    // The text's lines joined by CR LF.
    std::string GetText() const override;
    void SetTextValue(const std::string& text) override;
    bool WantsKey(WORD key, TShiftState shift) const override;

private:
    std::unique_ptr<TStrings> lines_;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
    int maxLength_ = 0;
    TAlignment alignment_ = taLeftJustify;
};

// A push button. Click sets the form's ModalResult to the button's, then fires OnClick.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    bool Default() const { return default_; }
    void SetDefault(bool on) { default_ = on; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    void Click() override;

protected:
    TButton(TComponent* owner, QWidget* widget);
    void SetTextValue(const std::string& text) override;
    bool DialogKey(WORD key, bool focusOnButton) override;
    bool ClickResultButton(TModalResult result) override;
    bool DialogChar(char ch) override;
    bool ActsAsButton() const override { return true; }

private:
    void Init();
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TLeftRight { taLeft, taRight };

// A check box: Click toggles it; any change of Checked or State fires OnClick.
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState state);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool on);
    TLeftRight Alignment() const { return alignment_; }
    void SetAlignment(TLeftRight alignment);
    void Click() override;

protected:
    void SetTextValue(const std::string& text) override;
    bool DialogChar(char ch) override;

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    TLeftRight alignment_ = taRight;
};

// A radio button: checking it unchecks the radio buttons beside it (same parent) and fires
// its OnClick; Click checks it.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* owner);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    TLeftRight Alignment() const { return alignment_; }
    void SetAlignment(TLeftRight alignment) { alignment_ = alignment; }
    void Click() override;

protected:
    void SetTextValue(const std::string& text) override;
    bool DialogChar(char ch) override;

private:
    bool checked_ = false;
    TLeftRight alignment_ = taRight;
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);

protected:
    void SetTextValue(const std::string& text) override;
    bool DialogChar(char ch) override;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// A combo box. OnChange and OnClick follow the user's choices and typing; setting Text or
// ItemIndex from the program fires neither, as in the class library.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;
    TStrings& Items() { return *items_; }
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int count);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    bool DroppedDown() const;
    void SetDroppedDown(bool on);
    void Clear();
    // The user picks an entry from the list: the text changes, then OnClick and OnChange.
    void SimulateSelect(int index);

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    std::string GetText() const override;
    void SetTextValue(const std::string& text) override;
    bool WantsKey(WORD key, TShiftState shift) const override;

private:
    void UserSelected();
    std::unique_ptr<TStrings> items_;
    TComboBoxStyle style_ = csDropDown;
    bool sorted_ = false;
    int dropDownCount_ = 8;
    int maxLength_ = 0;
};

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};

using TScrollEvent = std::function<void(TObject* sender, TScrollCode code, int& scrollPos)>;

// A scroll bar. The user's scrolling asks OnScroll (which may change the position), then
// sets Position, which fires OnChange; setting Position from the program fires OnChange too.
class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* owner);
    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind kind);
    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetParams(int position, int min, int max);
    void SetMin(int v) { SetParams(position_, v, max_); }
    void SetMax(int v) { SetParams(position_, min_, v); }
    int Position() const { return position_; }
    void SetPosition(int v) { SetParams(v, min_, max_); }
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int v) { smallChange_ = v; }
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int v) { largeChange_ = v; }
    int PageSize() const { return pageSize_; }
    void SetPageSize(int v);
    // The user scrolls: a line or page either way, or to a position.
    void SimulateScroll(TScrollCode code, int position = 0);

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    bool WantsKey(WORD key, TShiftState shift) const override;

private:
    void Apply();
    TScrollBarKind kind_ = sbHorizontal;
    int min_ = 0, max_ = 100, position_ = 0, smallChange_ = 1, largeChange_ = 1, pageSize_ = 0;
    bool syncing_ = false;
};

// A list box. The user's selection fires OnClick; setting ItemIndex does not.
class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;
    TStrings& Items() { return *items_; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool on);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool on);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on);
    int TopIndex() const;
    void SetTopIndex(int index);
    void Clear();
    void ClearSelection();
    void SelectAll();
    // The item under a point of the client area, or -1.
    int ItemAtPos(TPoint p, bool existing) const;
    // The user clicks an item (with Ctrl or Shift in a multi-selection list).
    void SimulateSelect(int index, TShiftState shift = {});

protected:
    TListBox(TComponent* owner, QWidget* widget);
    bool WantsKey(WORD key, TShiftState shift) const override;

private:
    void Init();
    std::unique_ptr<TStrings> items_;
    bool multiSelect_ = false;
    bool extendedSelect_ = true;
    bool sorted_ = false;
};

// A list box whose items carry check boxes.
class TCheckListBox : public TListBox {
public:
    explicit TCheckListBox(TComponent* owner);
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    TCheckBoxState State(int index) const;
    void SetState(int index, TCheckBoxState state);
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool enabled);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool on) { allowGrayed_ = on; }
    // The user toggles an item's box: the state changes, then OnClickCheck.
    void SimulateToggle(int index);

    TNotifyEvent OnClickCheck;

private:
    bool allowGrayed_ = false;
    bool settingState_ = false;
};

}  // namespace vcl

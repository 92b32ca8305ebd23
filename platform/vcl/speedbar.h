#pragma once

// The speed bar: a tool bar of buttons grouped in named sections, with a wallpaper.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"

namespace vcl {

class TSpeedBar;

// One button of a speed bar. It is a component of its own (found by Name on the form); its
// button lies on the bar in its section.
class TSpeedItem : public TComponent {
public:
    explicit TSpeedItem(TComponent* owner);
    ~TSpeedItem() override;
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    TBitmap& Glyph();
    int Section() const { return section_; }
    int Left() const;
    int Top() const;
    void SetLeft(int left);
    void SetTop(int top);
    TSpeedBar* SpeedBar() const { return bar_; }
    TSpeedButton* Button() const { return button_; }
    void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

private:
    friend class TSpeedBar;
    void Attach(TSpeedBar* bar, int section);
    void Detach();
    std::string caption_, hint_;
    bool visible_ = true;
    int section_ = -1;
    TSpeedBar* bar_ = nullptr;
    TSpeedButton* button_;
};

// Buttons of BtnWidth x BtnHeight laid out section after section along the bar (across it
// when aligned left or right); the captions show while ShowCaptions is on. A double click
// on the bar itself fires OnDblClick, which the programs use to switch the button size.
class TSpeedBar : public TCustomControl {
public:
    explicit TSpeedBar(TComponent* owner);
    ~TSpeedBar() override;

    int AddSection(const std::string& caption);
    int SectionCount() const { return static_cast<int>(sections_.size()); }
    const std::string& SectionCaption(int section) const;
    int SearchSection(const std::string& caption) const;
    void AddItem(int section, TSpeedItem* item);
    // A new button owned by the bar's owner, with its design name and caption, at the end of
    // the section of that caption (added when missing); its hint is the caption unless one
    // is given.
    TSpeedItem* AddButton(const std::string& section, const std::string& name,
                          const std::string& caption, TNotifyEvent onClick,
                          const std::string& hint = {});
    void RemoveItem(TSpeedItem* item);
    int ItemsCount(int section) const;
    TSpeedItem* Items(int section, int index) const;
    // The item whose caption is `caption`, or nullptr.
    TSpeedItem* FindItem(const std::string& caption) const;

    int BtnWidth() const { return btnWidth_; }
    int BtnHeight() const { return btnHeight_; }
    void SetButtonSize(int width, int height);
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool on);
    bool Flat() const { return flat_; }
    void SetFlat(bool on);
    // The bar's thickness: its height when it lies along the top or bottom, else its width.
    int Thickness() const;
    void SetThickness(int size);
    // Places the visible buttons one after another, each a button length plus `spacing`
    // from the last, with `sectionGap` pixels between sections.
    void ArrangeItems(int spacing = 1, int sectionGap = 8);
    TPicture& Wallpaper() { return *wallpaper_; }

protected:
    void Paint() override;
    void Resize() override;

private:
    friend class TSpeedItem;
    bool Vertical() const { return Align() == alLeft || Align() == alRight; }
    void ItemChanged(TSpeedItem* item);
    struct Section {
        std::string caption;
        std::vector<TSpeedItem*> items;
    };
    std::vector<Section> sections_;
    int btnWidth_ = 24, btnHeight_ = 24;
    bool showCaptions_ = false, flat_ = true;
    std::unique_ptr<TPicture> wallpaper_;
};

// One button of a window's speed-bar table: the section it stands in, its design name, caption
// and action, and its hint when it is not the caption.
struct TSpeedButtonRow {
    std::string Section;
    std::string Name;
    std::string Caption;
    std::function<void()> Action;
    std::string Hint = {};
};

// Adds the table's buttons to the bar in order, each in its section (added when missing), then
// arranges the bar.
void AddSpeedButtons(TSpeedBar& bar, const std::vector<TSpeedButtonRow>& rows);

}  // namespace vcl

/*
 * Keeps tool buttons in captioned sections, places them along a bar and paints the wallpaper
 * behind them. An item owns its button and keeps the caption and visibility asked for, while the
 * bar holds plain pointers to items and decides their buttons' size, look and place. AddItem links
 * the two sides through Attach and RemoveItem parts them through Detach, so that neither is left
 * pointing at a destroyed other. Changes of size or style reach the buttons through ItemChanged,
 * and ArrangeItems sets the positions. The file also registers the script step that clicks an
 * item.
 */
#include "platform/vcl/speedbar.h"

#include <QToolButton>
#include <algorithm>

#include "platform/base/exceptions.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/uiscript.h"

namespace vcl {

// ---- TSpeedItem -----------------------------------------------------------------------------

TSpeedItem::TSpeedItem(TComponent* owner) : TComponent(owner), button_(new TSpeedButton(nullptr)) {
    // The button stays hidden until Attach gives it a bar.
    button_->SetVisible(false);
    // OnClick is looked up at the time of the click, so it may be set or replaced later; the
    // handler gets the item as its sender, not the inner button.
    button_->OnClick = [this](TObject*) {
        if (OnClick) OnClick(this);
    };
    button_->OnDblClick = [this](TObject*) {
        if (OnDblClick) OnDblClick(this);
    };
}

TSpeedItem::~TSpeedItem() {
    // The bar must drop its pointer and unparent the button before the button is deleted.
    if (bar_) bar_->RemoveItem(this);
    delete button_;
}

void TSpeedItem::Attach(TSpeedBar* bar, int section) {
    bar_ = bar;
    section_ = section;
    button_->SetParent(bar);
    button_->SetVisible(visible_);
}

// The button loses its parent but stays with the item, which can be attached again and deletes it
// in the end.
void TSpeedItem::Detach() {
    bar_ = nullptr;
    section_ = -1;
    button_->SetParent(nullptr);
}

void TSpeedItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (bar_) bar_->ItemChanged(this);
}

void TSpeedItem::SetHint(const std::string& hint) {
    hint_ = hint;
    // The caller's text goes to the button, and an empty hint also switches the showing of hints
    // off.
    button_->SetHint(hint);
    button_->SetShowHint(!hint.empty());
}

// The wish is remembered even without a bar; Attach applies it when the item gets one.
void TSpeedItem::SetVisible(bool visible) {
    visible_ = visible;
    button_->SetVisible(visible && bar_);
}

bool TSpeedItem::Enabled() const {
    return button_->Enabled();
}

void TSpeedItem::SetEnabled(bool enabled) {
    button_->SetEnabled(enabled);
}

TBitmap& TSpeedItem::Glyph() {
    return button_->Glyph();
}

int TSpeedItem::Left() const {
    return button_->Left();
}

int TSpeedItem::Top() const {
    return button_->Top();
}

void TSpeedItem::SetLeft(int left) {
    button_->SetLeft(left);
}

void TSpeedItem::SetTop(int top) {
    button_->SetTop(top);
}

void TSpeedItem::Click() {
    button_->Click();
}

// ---- TSpeedBar ------------------------------------------------------------------------------

TSpeedBar::TSpeedBar(TComponent* owner)
    : TCustomControl(owner), wallpaper_(std::make_unique<TPicture>()) {
    wallpaper_->OnChange = [this](TObject*) { Invalidate(); };
    SetBounds(0, 0, 300, 30);
    SetAlign(alTop);
}

// Items can outlive the bar, so each is detached here; otherwise an item's destructor would call
// RemoveItem on a bar that is gone.
TSpeedBar::~TSpeedBar() {
    SetDestroying();
    for (Section& s : sections_)
        for (TSpeedItem* item : s.items) item->Detach();
}

int TSpeedBar::AddSection(const std::string& caption) {
    sections_.push_back({caption, {}});
    return SectionCount() - 1;
}

const std::string& TSpeedBar::SectionCaption(int section) const {
    if (section < 0 || section >= SectionCount()) throw base::EListError("Invalid section index");
    return sections_[static_cast<std::size_t>(section)].caption;
}

int TSpeedBar::SearchSection(const std::string& caption) const {
    for (int i = 0; i < SectionCount(); ++i)
        if (sections_[static_cast<std::size_t>(i)].caption == caption) return i;
    return -1;
}

void TSpeedBar::AddItem(int section, TSpeedItem* item) {
    // The index is checked before anything moves, so a bad section leaves the item where it was.
    if (section < 0 || section >= SectionCount()) throw base::EListError("Invalid section index");
    // Leaving the old place first keeps an item from standing in two sections, also when it moves
    // within the same bar.
    if (item->bar_) item->bar_->RemoveItem(item);
    sections_[static_cast<std::size_t>(section)].items.push_back(item);
    item->Attach(this, section);
    ItemChanged(item);
    ArrangeItems();
}

TSpeedItem* TSpeedBar::AddButton(const std::string& section, const std::string& name,
                                 const std::string& caption, TNotifyEvent onClick,
                                 const std::string& hint) {
    int index = SearchSection(section);
    // The section is made on first use, so buttons added one by one create their sections in the
    // order they are first named.
    if (index < 0) index = AddSection(section);
    auto* item = new TSpeedItem(Owner());
    item->SetName(name);
    item->SetCaption(caption);
    item->SetHint(hint.empty() ? caption : hint);
    item->OnClick = std::move(onClick);
    AddItem(index, item);
    return item;
}

void TSpeedBar::RemoveItem(TSpeedItem* item) {
    for (Section& s : sections_)
        s.items.erase(std::remove(s.items.begin(), s.items.end(), item), s.items.end());
    item->Detach();
    // The remaining buttons close the gap, unless the bar is being destroyed and placing them
    // would be pointless.
    if (!ComponentState().Contains(csDestroying)) ArrangeItems();
}

int TSpeedBar::ItemsCount(int section) const {
    if (section < 0 || section >= SectionCount()) throw base::EListError("Invalid section index");
    return static_cast<int>(sections_[static_cast<std::size_t>(section)].items.size());
}

TSpeedItem* TSpeedBar::Items(int section, int index) const {
    if (index < 0 || index >= ItemsCount(section)) throw base::EListError("Invalid item index");
    return sections_[static_cast<std::size_t>(section)].items[static_cast<std::size_t>(index)];
}

// Hotkey marks are stripped from both sides, so "Open" finds an item captioned "&Open". Sections
// are searched in order and the first match wins.
TSpeedItem* TSpeedBar::FindItem(const std::string& caption) const {
    for (const Section& s : sections_)
        for (TSpeedItem* item : s.items)
            if (StripHotkey(item->Caption()) == StripHotkey(caption)) return item;
    return nullptr;
}

// Copies the bar's settings to one button. The button's caption is blanked while captions are off;
// the item keeps its own text, so switching them on brings it back. The position is kept, as
// placing belongs to ArrangeItems.
void TSpeedBar::ItemChanged(TSpeedItem* item) {
    TSpeedButton* b = item->button_;
    b->SetCaption(showCaptions_ ? item->caption_ : std::string());
    b->SetLayout(blGlyphTop);
    b->SetFlat(flat_);
    b->SetBounds(b->Left(), b->Top(), btnWidth_, btnHeight_);
}

// Buttons change size where they stand; ArrangeItems must run afterwards to space them for the new
// length.
void TSpeedBar::SetButtonSize(int width, int height) {
    btnWidth_ = width;
    btnHeight_ = height;
    for (Section& s : sections_)
        for (TSpeedItem* item : s.items) ItemChanged(item);
}

void TSpeedBar::SetShowCaptions(bool on) {
    showCaptions_ = on;
    for (Section& s : sections_)
        for (TSpeedItem* item : s.items) ItemChanged(item);
}

void TSpeedBar::SetFlat(bool on) {
    flat_ = on;
    for (Section& s : sections_)
        for (TSpeedItem* item : s.items) ItemChanged(item);
}

int TSpeedBar::Thickness() const {
    return Vertical() ? Width() : Height();
}

void TSpeedBar::SetThickness(int size) {
    if (Vertical())
        SetWidth(size);
    else
        SetHeight(size);
}

void TSpeedBar::ArrangeItems(int spacing, int sectionGap) {
    int pos = 2;
    // Centres the buttons across the bar: 24 high in a bar of 30 leaves 3 pixels above. A bar
    // thinner than its buttons starts them at 0 instead of a negative place.
    int across = std::max((Thickness() - (Vertical() ? btnWidth_ : btnHeight_)) / 2, 0);
    for (const Section& s : sections_) {
        bool any = false;
        for (TSpeedItem* item : s.items) {
            if (!item->visible_) continue;
            any = true;
            if (Vertical())
                item->button_->SetBounds(across, pos, btnWidth_, btnHeight_);
            else
                item->button_->SetBounds(pos, across, btnWidth_, btnHeight_);
            // With buttons 24 long and a spacing of 1, two buttons stand at 2 and 27; the next
            // place, 52, becomes 60 for a new section with a gap of 8.
            pos += (Vertical() ? btnHeight_ : btnWidth_) + spacing;
        }
        // A section with no visible item takes no gap, so hidden groups leave no hole.
        if (any) pos += sectionGap;
    }
}

void TSpeedBar::Resize() {
    TCustomControl::Resize();
}

void TSpeedBar::Paint() {
    TCanvas& c = Canvas();
    TGraphic* paper = wallpaper_->Graphic();
    // An empty graphic must not reach the tiling below, whose loops advance by the graphic's size
    // and would not end on a size of 0.
    if (!paper || paper->Empty()) {
        c.Brush().SetColor(Color());
        c.FillRect(ClientRect());
        return;
    }
    // The wallpaper is tiled over the whole bar.
    for (int y = 0; y < Height(); y += paper->Height())
        for (int x = 0; x < Width(); x += paper->Width()) c.Draw(x, y, *paper);
}

}  // namespace vcl

namespace vcl {
namespace {

// A script's "click" of a speed button, which only a shown and enabled one takes.
const bool clicksSpeedItems = RegisterUiControlStep("click", [](TComponent& target, const std::string&) {
    auto* item = dynamic_cast<TSpeedItem*>(&target);
    // False tells that the target is no speed item; one that is hidden or disabled raises an error
    // instead, so the script does not pass over a click that had no effect.
    if (!item) return false;
    if (!item->Visible() || !item->Enabled()) throw base::EInvalidOperation("the button is off");
    item->Click();
    return true;
});

}  // namespace
}  // namespace vcl

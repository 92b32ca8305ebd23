/*
 * Puts two glyph buttons on Qt widgets: TBitBtn on a QPushButton and TSpeedButton on a
 * QToolButton. Each owns a bitmap whose OnChange runs GlyphChanged, which is why SetGlyph merely
 * assigns and the icon is built in one place, by GlyphIcon. The kind of a TBitBtn supplies its
 * caption, modal result and keyboard role. Speed buttons with the same parent and the same
 * non-zero group index act as a group, which SetDown manages.
 */
#include "platform/vcl/buttons.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "platform/vcl/controls_qt.h"
#include "platform/vcl/forms.h"

namespace vcl {

namespace {

// One row of the table below. SetKind uses the enum value as the index, so a kind added to
// TBitBtnKind needs its row at the same position.
struct KindDefaults {
    const char* caption;
    TModalResult result;
};

// The captions and results the kinds give, in the order of TBitBtnKind.
const KindDefaults kindDefaults[] = {
    {"", mrNone},        {"OK", mrOk},          {"Cancel", mrCancel}, {"&Help", mrNone},
    {"&Yes", mrYes},     {"&No", mrNo},         {"&Close", mrNone},   {"Abort", mrAbort},
    {"&Retry", mrRetry}, {"&Ignore", mrIgnore}, {"&All", mrAll},
};

// The first of NumGlyphs side-by-side images: the one for the enabled state.
QIcon GlyphIcon(const TBitmap& glyph, int numGlyphs) {
    if (glyph.Empty()) return QIcon();
    QImage image = ImageOf(glyph);
    // An image 64 pixels wide with four glyphs is cut to its first 16 columns; a count of 1 or
    // less uses the whole image.
    if (numGlyphs > 1) image = image.copy(0, 0, image.width() / numGlyphs, image.height());
    // The bottom-left pixel's colour is see-through, as the class library draws glyphs.
    QColor key = image.pixelColor(0, image.height() - 1);
    // The source format may have no alpha channel, and without one the transparent pixels set
    // below would be lost.
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y)
        for (int x = 0; x < masked.width(); ++x)
            if (masked.pixelColor(x, y) == key) masked.setPixelColor(x, y, Qt::transparent);
    return QIcon(QPixmap::fromImage(masked));
}

}  // namespace

TBitBtn::TBitBtn(TComponent* owner)
    : TButton(owner, NewWidget<QPushButton>()), glyph_(std::make_unique<TBitmap>()) {
    glyph_->OnChange = [this](TObject*) { GlyphChanged(); };
}

TBitBtn::~TBitBtn() = default;

void TBitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    // A custom button keeps the caption, result and flags it already has.
    if (kind == bkCustom) return;
    const KindDefaults& d = kindDefaults[kind];
    SetCaption(d.caption);
    SetModalResult(d.result);
    // Both flags are set for every other kind, so a change from bkOK to bkRetry also takes the
    // default role away.
    SetDefault(kind == bkOK || kind == bkYes);
    SetCancel(kind == bkCancel || kind == bkNo);
}

void TBitBtn::SetGlyph(const TBitmap& glyph) {
    glyph_->Assign(glyph);
}

void TBitBtn::GlyphChanged() {
    auto* button = static_cast<QPushButton*>(Widget());
    button->setIcon(GlyphIcon(*glyph_, numGlyphs_));
    // The bitmap holds all the glyphs side by side, so its width is divided: 32 by 16 with two
    // glyphs gives an icon of 16 by 16. The lower bound of 1 prevents a division by zero.
    if (!glyph_->Empty())
        button->setIconSize(QSize(glyph_->Width() / std::max(numGlyphs_, 1), glyph_->Height()));
}

void TBitBtn::SetLayout(TButtonLayout layout) {
    layout_ = layout;
    // Right-to-left direction makes Qt put the icon after the text; all other layouts keep it in
    // front.
    Widget()->setLayoutDirection(layout == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

void TBitBtn::Click() {
    // The ordinary click comes first, so its handling is over before the form is asked to close.
    // bkClose carries mrNone and therefore closes the form itself instead of through a modal
    // result.
    RunInput(this, [this] {
        TButton::Click();
        if (kind_ == bkClose)
            if (TCustomForm* form = GetParentForm(this)) form->Close();
    });
}

TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner, NewWidget<QToolButton>()), glyph_(std::make_unique<TBitmap>()) {
    auto* button = static_cast<QToolButton*>(Widget());
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Clicking the button leaves the keyboard focus with the control that has it.
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, button, [this] { Click(); });
    glyph_->OnChange = [this](TObject*) { GlyphChanged(); };
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetTextValue(const std::string& text) {
    TControl::SetTextValue(text);
    static_cast<QToolButton*>(Widget())->setText(QString::fromStdString(text));
}

// A button in group 0 cannot be held down. With A and B in group 1 and A down, SetDown(true) on B
// releases A; SetDown(false) on B is then refused unless allowAllUp_ is set, because no other
// button of the group is down.
void TSpeedButton::SetDown(bool down) {
    if (groupIndex_ == 0) down = false;
    if (down == down_) return;
    if (!down && !allowAllUp_) {
        // The only button down in its group stays down unless all may be up.
        bool otherDown = false;
        if (Parent())
            for (int i = 0; i < Parent()->ControlCount(); ++i)
                if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
                    b && b != this && b->groupIndex_ == groupIndex_ && b->down_)
                    otherDown = true;
        if (!otherDown) {
            static_cast<QToolButton*>(Widget())->setChecked(true);
            return;
        }
    }
    down_ = down;
    auto* button = static_cast<QToolButton*>(Widget());
    // Comes before setChecked, which Qt ignores on a button that is not checkable.
    button->setCheckable(groupIndex_ != 0);
    button->setChecked(down);
    if (down && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
                b && b != this && b->groupIndex_ == groupIndex_ && b->down_) {
                // The other buttons are released directly, which saves a walk through the group
                // for each, and their OnClick does not fire.
                b->down_ = false;
                static_cast<QToolButton*>(b->Widget())->setChecked(false);
            }
}

void TSpeedButton::SetFlat(bool on) {
    flat_ = on;
    static_cast<QToolButton*>(Widget())->setAutoRaise(on);
}

void TSpeedButton::SetGlyph(const TBitmap& glyph) {
    glyph_->Assign(glyph);
}

void TSpeedButton::GlyphChanged() {
    auto* button = static_cast<QToolButton*>(Widget());
    button->setIcon(GlyphIcon(*glyph_, numGlyphs_));
    if (!glyph_->Empty())
        button->setIconSize(QSize(glyph_->Width() / std::max(numGlyphs_, 1), glyph_->Height()));
}

void TSpeedButton::SetLayout(TButtonLayout layout) {
    layout_ = layout;
    auto* button = static_cast<QToolButton*>(Widget());
    // Qt's styles place the text either under or beside the icon, so the four layouts map onto
    // two; layout_ still holds the one asked for.
    button->setToolButtonStyle(layout == blGlyphTop || layout == blGlyphBottom
                                   ? Qt::ToolButtonTextUnderIcon
                                   : Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::EnabledChanged() {
    Widget()->setEnabled(Enabled());
}

// The result tells the caller whether the character was used. A disabled or hidden button declines
// it even when the accelerator in its caption matches.
bool TSpeedButton::DialogChar(char ch) {
    if (!IsAccel(ch, Caption()) || !Enabled() || !Showing()) return false;
    Click();
    return true;
}

void TSpeedButton::Click() {
    RunInput(this, [this] {
        // In a group, a button that is up goes down, and one that is down comes up only if
        // allowAllUp_ is set. This happens before OnClick fires, so the handler sees the new
        // state.
        if (groupIndex_ != 0)
            SetDown(!(down_ && allowAllUp_));
        else
            static_cast<QToolButton*>(Widget())->setChecked(false);
        Fire(OnClick);
    });
}

}  // namespace vcl

/*
 * Keeps the settings of a grid's columns and their titles and hands them on to the grid. Setters
 * of colour, caption and alignment only repaint it, while width, read-only and sort type act on it
 * at once through the column's index. Colours and width that were not assigned are read from the
 * grid, or from a fixed default without one, so Grid() is checked for null before use.
 */
#include "common/controls/wcolumn.h"

#include "common/controls/wstringgrid.h"

#include "platform/vcl/menus.h"

namespace common {

// ---- TWColumnTitle --------------------------------------------------------------------------

void TWColumnTitle::Changed() {
    if (TWStringgrid* grid = column_->Grid()) grid->Invalidate();
}

void TWColumnTitle::SetCaption(const std::string& caption) {
    caption_ = caption;
    Changed();
}

void TWColumnTitle::SetAlignment(vcl::TAlignment alignment) {
    alignment_ = alignment;
    Changed();
}

vcl::TColor TWColumnTitle::Color() const {
    if (colorAssigned_) return color_;
    TWStringgrid* grid = column_->Grid();
    return grid ? grid->FixedColor() : vcl::clBtnFace;
}

void TWColumnTitle::SetColor(vcl::TColor color) {
    color_ = color;
    colorAssigned_ = true;
    Changed();
}

void TWColumnTitle::Assign(const vcl::TPersistent& source) {
    auto* other = dynamic_cast<const TWColumnTitle*>(&source);
    if (!other) return vcl::TPersistent::Assign(source);
    caption_ = other->caption_;
    alignment_ = other->alignment_;
    color_ = other->color_;
    colorAssigned_ = other->colorAssigned_;
    font_.Assign(other->font_);
    Changed();
}

void TWColumnTitle::RestoreDefaults() {
    caption_.clear();
    alignment_ = vcl::taCenter;
    colorAssigned_ = false;
    Changed();
}

// ---- TWColumn -------------------------------------------------------------------------------

TWColumn::TWColumn(TWGridColumns* columns)
    : vcl::TCollectionItem(columns), title_(std::make_unique<TWColumnTitle>(this)) {}

TWColumn::~TWColumn() = default;

// The cast holds because the constructor accepts only a TWGridColumns as collection.
TWStringgrid* TWColumn::Grid() const {
    auto* columns = static_cast<TWGridColumns*>(Collection());
    return columns ? columns->Grid() : nullptr;
}

void TWColumn::Changed() {
    if (TWStringgrid* grid = Grid()) grid->Invalidate();
}

void TWColumn::SetPopupMenu(vcl::TPopupMenu* menu) {
    popupMenu_ = menu;
    // The grid asks for the notice because a column is a collection item, not a component, and
    // cannot receive it.
    if (menu && Grid()) menu->FreeNotification(Grid());
}

void TWColumn::SetButtonStyle(TWColumnButtonStyle style) {
    buttonStyle_ = style;
    SetReadOnly(style == wbsCheckBox);
}

// The reference lasts until SetPickList with null or RestoreDefaults frees the list.
std::vector<std::string>& TWColumn::PickList() {
    if (!pickList_) pickList_ = std::make_unique<std::vector<std::string>>();
    return *pickList_;
}

void TWColumn::SetPickList(const std::vector<std::string>* items) {
    if (!items) {
        pickList_.reset();
        return;
    }
    PickList() = *items;
}

void TWColumn::SetSortType(TWSortType type) {
    sortType_ = type;
    TWStringgrid* grid = Grid();
    if (type == wstNone || !grid) {
        Changed();
        return;
    }
    // Clears the other columns first, so that this one alone carries a sort mark.
    for (int i = 0; i < grid->Columns().Count(); ++i)
        if (grid->Columns().GetColumn(i) != this) grid->Columns().GetColumn(i)->ResetSortType();
    // Decimals matter only for ctFloat and ctCurrency: 2 decimals pass 2 and 0 decimals pass 5,
    // while other types, ctInteger included, pass 0.
    bool number = dataType_ == ctFloat || dataType_ == ctCurrency;
    grid->SortByColumn(Index(), 0, type == wstDescend, number ? (dataDec_ == 0 ? 5 : dataDec_) : 0,
                       dataType_);
}

void TWColumn::SetReadOnly(bool on) {
    readOnly_ = on;
    if (TWStringgrid* grid = Grid()) {
        if (on)
            grid->SetColReadOnly(Index());
        else
            grid->ClearColReadOnly(Index());
    }
}

int TWColumn::Width() const {
    if (widthAssigned_) return width_;
    TWStringgrid* grid = Grid();
    return grid ? grid->DefaultColWidth() : 64;
}

void TWColumn::SetWidth(int width) {
    width_ = width;
    widthAssigned_ = true;
    TWStringgrid* grid = Grid();
    // A column may exist before the grid has that many columns; its width is then only stored.
    if (grid && Index() < grid->ColCount()) grid->SetColWidths(Index(), width);
}

vcl::TColor TWColumn::Color() const {
    if (colorAssigned_) return color_;
    TWStringgrid* grid = Grid();
    return grid ? grid->Color() : vcl::clWindow;
}

void TWColumn::SetColor(vcl::TColor color) {
    color_ = color;
    colorAssigned_ = true;
    Changed();
}

// The first call copies the grid's font, even if the caller only reads it; later changes to the
// grid's font no longer reach this column.
vcl::TFont& TWColumn::Font() {
    if (!font_) {
        font_ = std::make_unique<vcl::TFont>();
        if (TWStringgrid* grid = Grid()) font_->Assign(grid->Font());
    }
    return *font_;
}

void TWColumn::SetAlignment(vcl::TAlignment alignment) {
    alignment_ = alignment;
    Changed();
}

void TWColumn::RestoreDefaults() {
    widthAssigned_ = colorAssigned_ = fontAssigned_ = false;
    font_.reset();
    alignment_ = vcl::taLeftJustify;
    imeMode_ = vcl::imDontCare;
    imeName_.clear();
    title_->RestoreDefaults();
    pickList_.reset();
    // Going through the setter also removes the read-only mark, here and in the grid.
    SetButtonStyle(wbsNone);
}

void TWColumn::Assign(const vcl::TPersistent& source) {
    auto* other = dynamic_cast<const TWColumn*>(&source);
    if (!other) return vcl::TCollectionItem::Assign(source);
    if (other->widthAssigned_) SetWidth(other->width_);
    if (other->colorAssigned_) SetColor(other->color_);
    if (other->font_) Font().Assign(*other->font_);
    alignment_ = other->alignment_;
    imeMode_ = other->imeMode_;
    imeName_ = other->imeName_;
    title_->Assign(*other->title_);
    colName_ = other->colName_;
    dropDownRows_ = other->dropDownRows_;
    SetButtonStyle(other->buttonStyle_);
    // Must follow SetButtonStyle, which clears read-only for any style but wbsCheckBox; a
    // protected column without a check box would lose its protection.
    if (other->readOnly_) SetReadOnly(true);
    SetPickList(other->pickList_.get());
    popupMenu_ = other->popupMenu_;
    // Set directly, because SetSortType would sort the grid during the copy.
    sortType_ = other->sortType_;
    Changed();
}

}  // namespace common

/*
 * Holds the columns of a data grid and works out the attributes that were not assigned. Such a
 * getter returns its own value once its mark is set, and otherwise asks the field or the grid at
 * each call, so unassigned attributes follow later changes there. Setters that affect the layout
 * or looks go through ColumnChanged, which reaches TTHDBGridColumns::Update and from there the
 * grid.
 */
#include "common/controls/dbgridcolumn.h"

#include "common/controls/thdbgrid.h"
#include "platform/data/fields.h"
#include "platform/vcl/menus.h"

namespace common {

namespace {

bool IsNumberField(const data::TField* field) {
    return field && data::IsNumericType(field->DataType());
}

}  // namespace

// ---- TColumnTitle ---------------------------------------------------------------------------

std::string TColumnTitle::Caption() const {
    // The mark decides, not the text, so an assigned empty caption stays empty.
    if (captionAssigned_) return caption_;
    if (data::TField* field = column_->Field()) return field->DisplayLabel();
    return column_->FieldName();
}

void TColumnTitle::SetCaption(const std::string& caption) {
    caption_ = caption;
    captionAssigned_ = true;
    column_->ColumnChanged();
}

vcl::TColor TColumnTitle::Color() const {
    if (colorAssigned_) return color_;
    TTHCustomDBGrid* grid = column_->Grid();
    return grid ? grid->FixedColor() : vcl::clBtnFace;
}

void TColumnTitle::SetColor(vcl::TColor color) {
    color_ = color;
    colorAssigned_ = true;
}

void TColumnTitle::Assign(const vcl::TPersistent& source) {
    auto* other = dynamic_cast<const TColumnTitle*>(&source);
    if (!other) return vcl::TPersistent::Assign(source);
    // column_ is left alone, so the title goes on serving its own column.
    caption_ = other->caption_;
    captionAssigned_ = other->captionAssigned_;
    alignment_ = other->alignment_;
    color_ = other->color_;
    colorAssigned_ = other->colorAssigned_;
    font_.Assign(other->font_);
}

// ---- TColumn --------------------------------------------------------------------------------

TColumn::TColumn(TTHDBGridColumns* columns)
    : vcl::TCollectionItem(columns), title_(std::make_unique<TColumnTitle>(this)) {
    // The fonts are copied from the grid here; without a grid they keep their defaults.
    if (TTHCustomDBGrid* grid = Grid()) {
        font_.Assign(grid->Font());
        title_->Font().Assign(grid->TitleFont());
    }
}

TColumn::~TColumn() = default;

TTHCustomDBGrid* TColumn::Grid() const {
    auto* columns = static_cast<TTHDBGridColumns*>(Collection());
    return columns ? columns->Grid() : nullptr;
}

void TColumn::SetFieldName(const std::string& name) {
    if (name == fieldName_) return;
    fieldName_ = name;
    // The cached field must go before the grid is told, because an unassigned width is worked out
    // anew during that call and may look the field up.
    field_ = nullptr;
    ColumnChanged();
}

data::TField* TColumn::Field() const {
    // The cached field is used as long as it belongs to a data set. A failed lookup leaves
    // nullptr, so the next call tries again.
    if (field_ && field_->DataSet()) return field_;
    field_ = nullptr;
    if (fieldName_.empty()) return nullptr;
    TTHCustomDBGrid* grid = Grid();
    data::TDataSet* dataSet = grid && grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
    // A closed data set is searched too if it already has fields.
    if (dataSet && (dataSet->Active() || dataSet->FieldCount() > 0))
        field_ = dataSet->FindField(fieldName_);
    return field_;
}

vcl::TAlignment TColumn::Alignment() const {
    if (alignmentAssigned_) return alignment_;
    return IsNumberField(Field()) ? vcl::taRightJustify : vcl::taLeftJustify;
}

void TColumn::SetAlignment(vcl::TAlignment alignment) {
    alignment_ = alignment;
    alignmentAssigned_ = true;
    ColumnChanged();
}

vcl::TColor TColumn::Color() const {
    if (colorAssigned_) return color_;
    TTHCustomDBGrid* grid = Grid();
    return grid ? grid->Color() : vcl::clWindow;
}

void TColumn::SetColor(vcl::TColor color) {
    color_ = color;
    colorAssigned_ = true;
    ColumnChanged();
}

int TColumn::Width() const {
    if (widthAssigned_) return width_;
    TTHCustomDBGrid* grid = Grid();
    // The cast is needed because DefaultColumnWidth takes a column that is not const.
    return grid ? grid->DefaultColumnWidth(const_cast<TColumn&>(*this)) : 64;
}

void TColumn::SetWidth(int width) {
    width_ = width;
    widthAssigned_ = true;
    ColumnChanged();
}

bool TColumn::ReadOnly() const {
    // An assigned value wins in both directions: with false assigned, this returns false even if
    // the grid or the field is read-only.
    if (readOnlyAssigned_) return readOnly_;
    TTHCustomDBGrid* grid = Grid();
    data::TField* field = Field();
    // The qualified name picks the base grid's own ReadOnly, whatever TTHCustomDBGrid declares
    // under that name.
    return (grid && grid->TTHCustomGrid::ReadOnly()) || (field && field->ReadOnly());
}

void TColumn::SetReadOnly(bool on) {
    readOnly_ = on;
    readOnlyAssigned_ = true;
    ColumnChanged();
}

void TColumn::SetPopupMenu(vcl::TPopupMenu* menu) {
    popupMenu_ = menu;
    if (menu && Grid()) menu->FreeNotification(Grid());
}

void TColumn::SetButtonStyle(TColumnButtonStyle style) {
    buttonStyle_ = style;
    ColumnChanged();
}

void TColumn::SetDataWidth(int width) {
    if (width == dataWidth_) return;
    // Refused values are dropped silently and the old width stays. With 2 decimals, 3 is refused
    // and 4 to 20 are taken, so set the type and the decimals before the width.
    if (IsNumberType(dataTypePro_) && width > dataDec_ + 1 && width <= 20) dataWidth_ = width;
}

void TColumn::SetDataDec(int decimals) {
    if (decimals == dataDec_) return;
    if (IsNumberType(dataTypePro_) && decimals > 0) dataDec_ = decimals;
}

void TColumn::Assign(const vcl::TPersistent& source) {
    auto* other = dynamic_cast<const TColumn*>(&source);
    if (!other) return vcl::TCollectionItem::Assign(source);
    fieldName_ = other->fieldName_;
    // This column may belong to a grid with another data set, so the field is looked up again by
    // name rather than taken from the source.
    field_ = nullptr;
    color_ = other->color_;
    // The marks travel with the values, so what was unassigned in the source is derived from this
    // column's own grid and field. Going through the setters would mark everything as assigned.
    colorAssigned_ = other->colorAssigned_;
    width_ = other->width_;
    widthAssigned_ = other->widthAssigned_;
    font_.Assign(other->font_);
    alignment_ = other->alignment_;
    alignmentAssigned_ = other->alignmentAssigned_;
    readOnly_ = other->readOnly_;
    readOnlyAssigned_ = other->readOnlyAssigned_;
    title_->Assign(*other->title_);
    dropDownRows_ = other->dropDownRows_;
    buttonStyle_ = other->buttonStyle_;
    pickList_ = other->pickList_;
    popupMenu_ = other->popupMenu_;
    ColumnChanged();
}

void TColumn::ColumnChanged() {
    Changed(false);
}

std::string TColumn::GetDisplayName() const {
    return fieldName_.empty() ? vcl::TCollectionItem::GetDisplayName() : fieldName_;
}

// ---- TTHDBGridColumns -----------------------------------------------------------------------

TTHDBGridColumns::TTHDBGridColumns(TTHCustomDBGrid* grid) : vcl::TCollection(grid), grid_(grid) {}

TColumn* TTHDBGridColumns::Add() {
    auto* column = static_cast<TColumn*>(AddItem());
    // Reports a change of the whole collection, so Update gets no item and the grid does a full
    // layout.
    Changed();
    return column;
}

void TTHDBGridColumns::Update(vcl::TCollectionItem* item) {
    // While the grid is being destroyed, changes to its columns must not make it lay out or
    // repaint.
    if (!grid_ || grid_->ComponentState().Contains(vcl::csDestroying)) return;
    if (item) {
        auto* column = static_cast<TColumn*>(item);
        // Grid columns count the indicator as well: with an offset of 1, the item at index 2 is
        // grid column 3. An item beyond ColCount has no grid column whose width could be set.
        int col = column->Index() + grid_->IndicatorOffset();
        if (col < grid_->ColCount()) grid_->PutColWidth(col, column->Width());
        grid_->RebuildColumnDefinitions();
        grid_->Invalidate();
    } else {
        grid_->LayoutChanged();
    }
}

}  // namespace common

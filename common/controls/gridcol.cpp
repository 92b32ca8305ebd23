/*
 * Keeps the linked properties of a grid's column definitions consistent and passes collection
 * changes on to the header control. SetDataTypePro writes its side effects straight into the
 * fields, while the other checking setters test a value against the type, width and decimals
 * stored so far, so the order of calls matters.
 */
#include "common/controls/gridcol.h"

#include "common/controls/gridheadercontrol.h"
#include "platform/base/gbk.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

namespace common {

namespace {
constexpr std::size_t ShortStringLength = 255;
}

TGridCol::TGridCol(TGridCols* collection)
    : vcl::TCollectionItem(collection), titleFont_(std::make_unique<vcl::TFont>()) {
    titleFont_->Assign(vcl::Screen->IconFont());
}

TGridCol::~TGridCol() = default;

void TGridCol::SetCaption(const std::string& caption) {
    caption_ = base::GbkCut(caption, ShortStringLength);
}

void TGridCol::SetColName(const std::string& name) {
    colName_ = base::GbkCut(name, ShortStringLength);
}

void TGridCol::SetReadOnly(bool on) {
    if (on == readOnly_) return;
    // The read-only state forced by dpOrderNo outlasts a later change of type, until it is cleared
    // here.
    readOnly_ = dataTypePro_ == dpOrderNo ? true : on;
}

void TGridCol::SetPopupMenu(vcl::TPopupMenu* menu) {
    popupMenu_ = menu;
    auto* cols = static_cast<TGridCols*>(Collection());
    // A definition is no component and cannot be notified itself, so the header control is
    // registered to hear of the menu's destruction.
    if (menu && cols && cols->HeaderControl()) menu->FreeNotification(cols->HeaderControl());
}

void TGridCol::SetDataTypePro(TTHDataTypePro type) {
    // Setting the same type again does not restore an alignment changed since.
    if (type == dataTypePro_) return;
    dataTypePro_ = type;
    switch (type) {
        case dpString:
            alignment_ = vcl::taLeftJustify;
            break;
        case dpDecimal:
        case dpCurrency:
            alignment_ = vcl::taRightJustify;
            break;
        case dpCode:
            dataType_ = data::ftString;
            dataDec_ = 0;
            editMask_.clear();
            break;
        case dpOrderNo:
            alignment_ = vcl::taCenter;
            dataDec_ = 0;
            readOnly_ = true;
            break;
        default:
            break;
    }
}

void TGridCol::SetDataWidth(int width) {
    if (width == dataWidth_) return;
    // With 2 decimals a width of 3 is kept and a width of 2 becomes 6.
    dataWidth_ = width < dataDec_ + 1 ? 6 : width;
}

void TGridCol::SetDataDec(int decimals) {
    if (decimals == dataDec_) return;
    // The width has to be set first: at its initial 0 any positive count is dropped, while a width
    // of 6 allows up to 5 decimals.
    bool kept = IsNumberType(dataTypePro_) && decimals >= 0 && decimals <= dataWidth_ - 1;
    dataDec_ = kept ? decimals : 0;
}

void TGridCol::SetEditMask(const std::string& mask) {
    if (mask == editMask_) return;
    editMask_ = dataTypePro_ == dpOrderNo ? std::string() : mask;
}

void TGridCol::SetHeaderCell(int width, vcl::TAlignment alignment, const std::string& caption) {
    width_ = width;
    alignment_ = alignment;
    SetCaption(caption);
}

void TGridCol::Assign(const vcl::TPersistent& source) {
    auto* other = dynamic_cast<const TGridCol*>(&source);
    if (!other) return vcl::TCollectionItem::Assign(source);
    caption_ = other->caption_;
    width_ = other->width_;
    alignment_ = other->alignment_;
}

std::string TGridCol::GetDisplayName() const {
    return caption_.empty() ? vcl::TCollectionItem::GetDisplayName() : caption_;
}

TGridCols::TGridCols(TGridHeaderControl* header) : vcl::TCollection(header), header_(header) {}

TGridCol* TGridCols::Add() {
    auto* col = static_cast<TGridCol*>(AddItem());
    // The handler is copied at this moment; one given to the collection later does not reach
    // existing definitions.
    col->OnChange = OnChange;
    if (OnChange) OnChange(nullptr);
    return col;
}

// A null item stands for a change to the whole collection and is passed on as null.
void TGridCols::Update(vcl::TCollectionItem* item) {
    if (header_) header_->UpdateSection(static_cast<TGridCol*>(item));
}

}  // namespace common

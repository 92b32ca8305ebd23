#pragma once

// The columns of the column string grid: each gives its grid column a value type, a title,
// colours and font, a pick list, an ellipsis button or a check box, a sort order and
// read-only protection. Width, colour, font, alignment, read-only and the input method carry
// an "assigned" mark: until assigned they come from the grid.

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/collection.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/imemode.h"

namespace vcl {
class TPopupMenu;
}

namespace common {

class TWStringgrid;
class TWColumn;

enum TColumnType { ctString, ctInteger, ctFloat, ctDate, ctTime, ctDateTime, ctCurrency };
enum TWColumnButtonStyle { wbsPicklist, wbsEllipsis, wbsCheckBox, wbsNone };
enum TWSortType { wstNone, wstDescend, wstAscend };

class TWColumnTitle : public vcl::TPersistent {
public:
    explicit TWColumnTitle(TWColumn* column) : column_(column) {}
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    vcl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(vcl::TAlignment alignment);
    // The grid's fixed colour until assigned.
    vcl::TColor Color() const;
    void SetColor(vcl::TColor color);
    vcl::TFont& Font() { return font_; }
    void Assign(const vcl::TPersistent& source) override;
    void RestoreDefaults();

private:
    void Changed();
    TWColumn* column_;
    std::string caption_;
    vcl::TAlignment alignment_ = vcl::taCenter;
    vcl::TColor color_ = vcl::clBtnFace;
    bool colorAssigned_ = false;
    vcl::TFont font_;
};

class TWGridColumns;

class TWColumn : public vcl::TCollectionItem {
public:
    explicit TWColumn(TWGridColumns* columns);
    ~TWColumn() override;

    TWStringgrid* Grid() const;
    TWColumnTitle& Title() { return *title_; }
    const std::string& ColName() const { return colName_; }
    void SetColName(const std::string& name) { colName_ = name; }
    TColumnType DataType() const { return dataType_; }
    void SetDataType(TColumnType type) { dataType_ = type; }
    int DataDec() const { return dataDec_; }
    void SetDataDec(int decimals) { dataDec_ = decimals; }
    TWColumnButtonStyle ButtonStyle() const { return buttonStyle_; }
    // A check box makes the column read-only; any other style clears that.
    void SetButtonStyle(TWColumnButtonStyle style);
    // Created on first use; SetPickList with nothing frees it.
    std::vector<std::string>& PickList();
    bool HasPickList() const { return pickList_ && !pickList_->empty(); }
    void SetPickList(const std::vector<std::string>* items);
    int DropDownRows() const { return dropDownRows_; }
    void SetDropDownRows(int rows) { dropDownRows_ = rows; }
    const std::string& ValueTrue() const { return valueTrue_; }
    void SetValueTrue(const std::string& v) { valueTrue_ = v; }
    const std::string& ValueFalse() const { return valueFalse_; }
    void SetValueFalse(const std::string& v) { valueFalse_ = v; }
    TWSortType SortType() const { return sortType_; }
    // Anything but wstNone sorts the grid by this column.
    void SetSortType(TWSortType type);
    // Sets without sorting (the grid resets the other columns).
    void ResetSortType() { sortType_ = wstNone; }
    bool ReadOnly() const { return readOnly_; }
    // Adds or removes the column's read-only mark in the grid.
    void SetReadOnly(bool on);
    int Width() const;
    void SetWidth(int width);
    vcl::TColor Color() const;
    void SetColor(vcl::TColor color);
    vcl::TFont& Font();
    vcl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(vcl::TAlignment alignment);
    vcl::TImeMode ImeMode() const { return imeMode_; }
    void SetImeMode(vcl::TImeMode mode) { imeMode_ = mode; }
    const std::string& ImeName() const { return imeName_; }
    void SetImeName(const std::string& name) { imeName_ = name; }
    vcl::TPopupMenu* PopupMenu() const { return popupMenu_; }
    // The grid is told when the menu is destroyed.
    void SetPopupMenu(vcl::TPopupMenu* menu);

    // Clears every assigned mark, the title and the pick list, and sets wbsNone.
    void RestoreDefaults();
    // The assigned values, title, name, drop-down rows, button style, pick list, menu and
    // sort type; not the data type, decimals or check-box values.
    void Assign(const vcl::TPersistent& source) override;
    // The grid repaints.
    void Changed();

private:
    friend class TWStringgrid;
    std::unique_ptr<TWColumnTitle> title_;
    std::string colName_;
    TColumnType dataType_ = ctString;
    int dataDec_ = 0;
    TWColumnButtonStyle buttonStyle_ = wbsNone;
    std::unique_ptr<std::vector<std::string>> pickList_;
    int dropDownRows_ = 7;
    std::string valueTrue_ = "1";
    std::string valueFalse_ = "0";
    TWSortType sortType_ = wstNone;
    bool readOnly_ = false;
    int width_ = 64;
    bool widthAssigned_ = false;
    vcl::TColor color_ = vcl::clWindow;
    bool colorAssigned_ = false;
    std::unique_ptr<vcl::TFont> font_;
    bool fontAssigned_ = false;
    vcl::TAlignment alignment_ = vcl::taLeftJustify;
    vcl::TImeMode imeMode_ = vcl::imDontCare;
    std::string imeName_;
    vcl::TPopupMenu* popupMenu_ = nullptr;
};

class TWGridColumns : public vcl::TCollection {
public:
    explicit TWGridColumns(TWStringgrid* grid) : vcl::TCollection(nullptr), grid_(grid) {}
    TWStringgrid* Grid() const { return grid_; }
    TWColumn* Add() { return static_cast<TWColumn*>(AddItem()); }
    TWColumn* GetColumn(int index) const { return static_cast<TWColumn*>(Items(index)); }
    int GetCount() const { return Count(); }

protected:
    vcl::TCollectionItem* NewItem() override { return new TWColumn(this); }

private:
    TWStringgrid* grid_;
};

}  // namespace common

#pragma once

// The columns of the data grid: each shows one field of the data set, with a title, looks
// and editing of its own and the typed properties the grid copies into its column
// definitions. Width, alignment, read-only and the title's caption keep an "assigned" mark:
// until assigned they come from the field or the grid.

#include <memory>
#include <string>
#include <vector>

#include "common/controls/gridcol.h"
#include "platform/vcl/collection.h"
#include "platform/vcl/controls.h"

namespace data {
class TField;
}
namespace vcl {
class TPopupMenu;
}

namespace common {

class TTHCustomDBGrid;
class TColumn;

enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };

class TColumnTitle : public vcl::TPersistent {
public:
    explicit TColumnTitle(TColumn* column) : column_(column) {}
    // The assigned caption, else the field's display label, else the field name.
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool CaptionAssigned() const { return captionAssigned_; }
    vcl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(vcl::TAlignment alignment) { alignment_ = alignment; }
    vcl::TColor Color() const;
    void SetColor(vcl::TColor color);
    vcl::TFont& Font() { return font_; }
    void Assign(const vcl::TPersistent& source) override;

private:
    TColumn* column_;
    std::string caption_;
    bool captionAssigned_ = false;
    vcl::TAlignment alignment_ = vcl::taLeftJustify;
    vcl::TColor color_ = vcl::clBtnFace;
    bool colorAssigned_ = false;
    vcl::TFont font_;
};

class TTHDBGridColumns;

class TColumn : public vcl::TCollectionItem {
public:
    explicit TColumn(TTHDBGridColumns* columns);
    ~TColumn() override;

    TTHCustomDBGrid* Grid() const;
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    // The field shown, looked up by name in the grid's data set when first asked.
    data::TField* Field() const;
    data::TField* GetField() const { return Field(); }

    // Right for number fields, left otherwise, until assigned.
    vcl::TAlignment Alignment() const;
    void SetAlignment(vcl::TAlignment alignment);
    vcl::TColor Color() const;
    void SetColor(vcl::TColor color);
    // From the field's display width until assigned (64 outside a grid).
    int Width() const;
    void SetWidth(int width);
    bool WidthAssigned() const { return widthAssigned_; }
    // True when the grid or the field is read-only, until assigned.
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    TColumnButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TColumnButtonStyle style);
    int DropDownRows() const { return dropDownRows_; }
    void SetDropDownRows(int rows) { dropDownRows_ = rows; }
    std::vector<std::string>& PickList() { return pickList_; }
    vcl::TPopupMenu* PopupMenu() const { return popupMenu_; }
    // The grid is told when the menu is destroyed.
    void SetPopupMenu(vcl::TPopupMenu* menu);
    vcl::TFont& Font() { return font_; }
    TColumnTitle& Title() { return *title_; }
    const TColumnTitle& Title() const { return *title_; }

    // The typed properties; assigning them tells the grid nothing until it rebuilds its
    // definitions.
    TTHDataTypePro DataTypePro() const { return dataTypePro_; }
    void SetDataTypePro(TTHDataTypePro type) { dataTypePro_ = type; }
    TTHDataTypeApp DataTypeApp() const { return dataTypeApp_; }
    void SetDataTypeApp(TTHDataTypeApp app) { dataTypeApp_ = app; }
    // Taken for number columns only, above DataDec + 1 and at most 20.
    int DataWidth() const { return dataWidth_; }
    void SetDataWidth(int width);
    // Taken for number columns only and above 0.
    int DataDec() const { return dataDec_; }
    void SetDataDec(int decimals);
    int MaxColWidth() const { return maxColWidth_; }
    void SetMaxColWidth(int width) {
        if (width > 0) maxColWidth_ = width;
    }
    bool LoadButton() const { return loadButton_; }
    void SetLoadButton(bool on) { loadButton_ = on; }
    bool ShowZero() const { return showZero_; }
    void SetShowZero(bool on) { showZero_ = on; }

    vcl::TNotifyEvent OnTitleChanged;

    // The platform attributes only; the typed properties are not copied.
    void Assign(const vcl::TPersistent& source) override;
    // Tells the grid that the column's looks changed.
    void ColumnChanged();

protected:
    std::string GetDisplayName() const override;

private:
    friend class TTHCustomDBGrid;
    std::string fieldName_;
    mutable data::TField* field_ = nullptr;
    vcl::TAlignment alignment_ = vcl::taLeftJustify;
    bool alignmentAssigned_ = false;
    vcl::TColor color_ = vcl::clWindow;
    bool colorAssigned_ = false;
    int width_ = 64;
    bool widthAssigned_ = false;
    bool readOnly_ = false;
    bool readOnlyAssigned_ = false;
    TColumnButtonStyle buttonStyle_ = cbsAuto;
    int dropDownRows_ = 7;
    std::vector<std::string> pickList_;
    vcl::TPopupMenu* popupMenu_ = nullptr;
    vcl::TFont font_;
    std::unique_ptr<TColumnTitle> title_;
    TTHDataTypePro dataTypePro_ = dpString;
    TTHDataTypeApp dataTypeApp_ = daNone;
    int dataWidth_ = 0;
    int dataDec_ = 0;
    int maxColWidth_ = 0;
    bool loadButton_ = false;
    bool showZero_ = false;
};

class TTHDBGridColumns : public vcl::TCollection {
public:
    explicit TTHDBGridColumns(TTHCustomDBGrid* grid);
    TTHCustomDBGrid* Grid() const { return grid_; }
    // A new column; the grid lays itself out again.
    TColumn* Add();
    TColumn* Items(int index) const { return static_cast<TColumn*>(TCollection::Items(index)); }
    TColumn* GetColumn(int index) const { return Items(index); }

protected:
    vcl::TCollectionItem* NewItem() override { return new TColumn(this); }
    void Update(vcl::TCollectionItem* item) override;

private:
    TTHCustomDBGrid* grid_;
};

}  // namespace common

#pragma once

// The typed column definition of every grid: what the header band shows, the name by which
// code and the layout file find the column, and how its cells are shown and edited. The
// string and draw grids keep one definition per grid column; the data grid rebuilds them
// from its data columns; the filter builder and the print engine read them.

#include <memory>
#include <string>

#include "platform/data/fields.h"
#include "platform/vcl/collection.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/imemode.h"

namespace vcl {
class TPopupMenu;
}

namespace common {

// Display and editing type of a column. The grids give meaning to dpString (text),
// dpDecimal (a number with DataDec decimals), dpCurrency (the same shown with thousands
// separators), dpCode (digits, capitals and a few signs) and dpOrderNo (the row number);
// the date kinds are text to them.
enum TTHDataTypePro {
    dpString,
    dpDecimal,
    dpCode,
    dpOrderNo,
    dpDate1,
    dpDate2,
    dpDate3,
    dpDate4,
    dpDate5,
    dpDate6,
    dpDate7,
    dpDate8,
    dpDate9,
    dpDateA,
    dpDateB,
    dpDateC,
    dpDateD,
    dpDateE,
    dpCurrency
};

// The business meaning of a column; stored with the definition, never read by the grids.
enum TTHDataTypeApp {
    daNone,
    daDjh,
    daSgdh,
    daRq,
    daSpdm,
    daSpmc,
    daSpgg,
    daXhgg,
    daPh,
    daJldwdm,
    daJldwmc,
    daMjxs,
    daSl,
    daDj,
    daJe,
    daShlv,
    daZk,
    daSpldm,
    daSplmc,
    daBmdm,
    daBmmc,
    daZydm,
    daZyxm,
    daDwdm,
    daDwmc,
    daKhdm,
    daKhmc,
    daGysdm,
    daGysmc,
    daCjdm,
    daCjmc,
    daCkdm,
    daCkmc,
    daKwdm,
    daKwmc,
    daYtdm,
    daYtmc,
    daBizhdm,
    daBizhmc,
    daHl
};

// Whether a type shows its cells as numbers.
inline bool IsNumberType(TTHDataTypePro type) {
    return type == dpDecimal || type == dpCurrency;
}

class TGridCols;

// One column definition. The setters of DataTypePro, DataDec, DataWidth, EditMask and
// ReadOnly keep the definition consistent (see each); the others only store. A form file
// restores the properties in the order Alignment, Width, Caption, AutoEnter, ColName,
// ImeMode, ImeName, ReadOnly, PopupMenu, DataType, DataTypePro, DataTypeApp, DataWidth,
// DataDec, EditMask, LoadButton, ShowZero, TitleFont, CurValue, so the type's alignment wins
// over a stored one and DataWidth is checked against a DataDec of 0.
class TGridCol : public vcl::TCollectionItem {
public:
    explicit TGridCol(TGridCols* collection);
    ~TGridCol() override;

    // Width in pixels; below 1 marks a hidden column (the grids use -1).
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width; }
    vcl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(vcl::TAlignment alignment) { alignment_ = alignment; }
    // A "." (group and sub-caption) or ";" (two lines) has a meaning in the header band.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // Compared without regard to case by the grids.
    const std::string& ColName() const { return colName_; }
    void SetColName(const std::string& name);
    vcl::TImeMode ImeMode() const { return imeMode_; }
    void SetImeMode(vcl::TImeMode mode) { imeMode_ = mode; }
    const std::string& ImeName() const { return imeName_; }
    void SetImeName(const std::string& name) { imeName_ = name; }
    bool ReadOnly() const { return readOnly_; }
    // An order-number column stays read-only.
    void SetReadOnly(bool on);
    // Not owned: the menu a right click over the column shows. A menu that is destroyed
    // leaves the definition (the header control is told).
    vcl::TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(vcl::TPopupMenu* menu);
    data::TFieldType DataType() const { return dataType_; }
    void SetDataType(data::TFieldType type) { dataType_ = type; }
    TTHDataTypePro DataTypePro() const { return dataTypePro_; }
    // dpString aligns left; dpDecimal and dpCurrency right; dpCode makes the column a
    // string with no decimals and no mask; dpOrderNo centres it, drops its decimals and
    // makes it read-only. The side effects are stored directly.
    void SetDataTypePro(TTHDataTypePro type);
    TTHDataTypeApp DataTypeApp() const { return dataTypeApp_; }
    void SetDataTypeApp(TTHDataTypeApp app) { dataTypeApp_ = app; }
    // Total width of a number in characters; a value below DataDec + 1 becomes 6.
    int DataWidth() const { return dataWidth_; }
    void SetDataWidth(int width);
    // Kept only for number columns and only from 0 to DataWidth - 1; anything else is 0.
    int DataDec() const { return dataDec_; }
    void SetDataDec(int decimals);
    // An order-number column keeps an empty mask.
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& mask);
    vcl::TFont& TitleFont() { return *titleFont_; }
    const vcl::TFont& TitleFont() const { return *titleFont_; }
    // Copies the font's attributes; the reference is not kept.
    void SetTitleFont(const vcl::TFont& font) { titleFont_->Assign(font); }
    // The text of the current cell as last drawn by the string grid.
    const std::string& CurValue() const { return curValue_; }
    void SetCurValue(const std::string& value) { curValue_ = value; }
    bool LoadButton() const { return loadButton_; }
    void SetLoadButton(bool on) { loadButton_ = on; }
    // Stored for other components; the grids do not read it.
    bool ShowZero() const { return showZero_; }
    void SetShowZero(bool on) { showZero_ = on; }
    // Two-line cells, with room for the load button below the editor's text.
    bool AutoEnter() const { return autoEnter_; }
    void SetAutoEnter(bool on) { autoEnter_ = on; }
    // The width the column had before it was hidden (not stored in form files).
    int SavedWidth() const { return savedWidth_; }
    void SetSavedWidth(int width) { savedWidth_ = width; }
    // Where the header band drew the column, computed by the grid.
    int HeaderLeft() const { return headerLeft_; }
    void SetHeaderLeft(int x) { headerLeft_ = x; }
    int HeaderTop() const { return headerTop_; }
    void SetHeaderTop(int y) { headerTop_ = y; }

    // Given by the collection when the definition is added; the definition never fires it.
    vcl::TNotifyEvent OnChange;

    // Width, alignment and caption (cut to 255 characters) in one step.
    void SetHeaderCell(int width, vcl::TAlignment alignment, const std::string& caption);
    // From another definition: caption, width and alignment only.
    void Assign(const vcl::TPersistent& source) override;

protected:
    std::string GetDisplayName() const override;

private:
    int width_ = 50;
    vcl::TAlignment alignment_ = vcl::taLeftJustify;
    std::string caption_;
    std::string colName_;
    vcl::TImeMode imeMode_ = vcl::imDisable;
    std::string imeName_;
    bool readOnly_ = false;
    vcl::TPopupMenu* popupMenu_ = nullptr;
    data::TFieldType dataType_ = data::ftUnknown;
    TTHDataTypePro dataTypePro_ = dpString;
    TTHDataTypeApp dataTypeApp_ = daNone;
    int dataWidth_ = 0;
    int dataDec_ = 0;
    std::string editMask_;
    std::unique_ptr<vcl::TFont> titleFont_;
    std::string curValue_;
    bool loadButton_ = false;
    bool showZero_ = false;
    bool autoEnter_ = false;
    int savedWidth_ = 0;
    int headerLeft_ = 0;
    int headerTop_ = 0;
};

class TGridHeaderControl;

// The definitions of one grid, owned by the grid's header control.
class TGridCols : public vcl::TCollection {
public:
    explicit TGridCols(TGridHeaderControl* header);

    TGridHeaderControl* HeaderControl() const { return header_; }
    // Appends a definition, hands it OnChange, then fires OnChange with no sender.
    TGridCol* Add();
    // Raises base::EListError for an index outside the collection.
    TGridCol* Items(int index) const { return static_cast<TGridCol*>(TCollection::Items(index)); }
    TGridCol* GetItem(int index) const { return Items(index); }

    vcl::TNotifyEvent OnChange;

protected:
    vcl::TCollectionItem* NewItem() override { return new TGridCol(this); }
    void Update(vcl::TCollectionItem* item) override;

private:
    TGridHeaderControl* header_;
};

}  // namespace common

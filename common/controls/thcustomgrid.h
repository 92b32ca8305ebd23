#pragma once

// The base of the string, draw and data grids: the class library's grid with one typed
// column definition per column (GridCols), a header band of its own height drawn from the
// definitions' captions, colours for the data area, lines, empty area and header, a
// grid-wide read-only switch, columns found, hidden and shown by ColName, locked columns and
// columns fixed by a header double click, editing events, a load button for the edited cell,
// and a column layout restored when the grid is loaded and saved when it is destroyed.

#include <functional>
#include <memory>
#include <string>

#include "common/controls/gridcol.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"

namespace vcl {
class TSpeedButton;
}

namespace common {

class TGridHeaderControl;
class TInplaceEdit;

// A double click on a header cell or a sizing line: the form sets canLock to let the grid
// fix (or lock) the columns up to `col`.
using THeaderDblClickEvent = std::function<void(vcl::TObject* sender, int col, bool& canLock)>;

class TTHCustomGrid : public vcl::TCustomGrid, private vcl::TFormObserver {
public:
    explicit TTHCustomGrid(vcl::TComponent* owner);
    // Saves the layout (unless designing), then frees the definitions.
    ~TTHCustomGrid() override;

    // Joins the form's life: the layout is loaded when the form is first shown.
    void SetParent(vcl::TWinControl* parent) override;
    // After the form has built the grid: loads the saved layout.
    virtual void Loaded();

    TGridCols& GridCols() { return *gridCols_; }
    const TGridCols& GridCols() const { return *gridCols_; }
    TGridHeaderControl& HeaderControl() { return *header_; }

    vcl::TColor LineColor() const { return lineColor_; }
    void SetLineColor(vcl::TColor color);
    vcl::TColor BKColor() const { return bkColor_; }
    void SetBKColor(vcl::TColor color);
    vcl::TColor HeaderColor() const { return headerColor_; }
    void SetHeaderColor(vcl::TColor color);
    int HeaderHeight() const { return headerHeight_; }
    void SetHeaderHeight(int height);
    // Frame lines of header cells and of column 0's cells; above 3 is ignored.
    int Ctl3DThickNess() const { return ctl3DThickNess_; }
    void SetCtl3DThickNess(int thickness);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool on);
    vcl::TPenStyle LineStyle() const { return lineStyle_; }
    void SetLineStyle(vcl::TPenStyle style);
    bool AutoNext() const { return autoNext_; }
    void SetAutoNext(bool on) { autoNext_ = on; }
    bool ShowLock() const { return showLock_; }
    void SetShowLock(bool on);
    // The whole grid read-only: goEditing off and the editor hidden.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);
    // 0: the grid makes default definitions for new columns; above 0 a descendant does.
    int ColumnsManaged() const { return columnsManaged_; }
    void SetColumnsManaged(int value) { columnsManaged_ = value; }

    // Never fewer columns than definitions; new columns get default definitions.
    void SetColCount(int count) override;
    // Keeps the column's definition at the same width.
    void SetColWidths(int col, int width) override;
    // A value equal to the present one, negative or not below ColCount is ignored.
    void SetFixedCols(int count) override;
    // Moves within the row only while the current column has a definition.
    void SetCol(int col) override;
    // Without goAlwaysShowEditor the options keep goEditing off while ReadOnly is on.
    void SetOptions(vcl::TGridOptions options) override;

    // The first definition whose ColName equals `name` ignoring case; -1 for none or "".
    int ColumnIndexByName(const std::string& name) const;
    // Hides the named column (width -1, moved to the end, the width kept in SavedWidth).
    void HideColumn(const std::string& name);
    // Shows a hidden column again with its saved width, right after the last shown column.
    void ShowColumn(const std::string& name);
    // Moves a column with its width, tab stop, texts and definition; hidden columns stay at
    // the end and the locked block stays put.
    void MoveColumn(int from, int to) override;
    void MoveColumnDefinition(int from, int to);
    // Stores a column width without repainting.
    void PutColWidth(int col, int width);
    // Appends definitions until there is one per column.
    void EnsureColumnDefinitions();

    // Columns after the fixed ones that stay at the left of the scrollable area.
    int LockCount() const { return lockCount_; }
    void SetLockCount(int count);
    // The named column, with the scrollable ones before it, joins the fixed columns.
    void FixColumn(const std::string& name);
    // The named fixed column becomes the first scrollable one.
    void UnfixColumn(const std::string& name);

    // The text of a number column with its decimals ("(12.5)" gives 1.25 with two
    // decimals); other columns keep the text.
    void NormalizeNumberText(int col, std::string& text) const;

    // The layout file of the grid (a blank name means GridLayoutFileName's choice).
    void SaveGridLayout(const std::string& fileName);
    void LoadGridLayout(const std::string& fileName);
    // The grid's section: the owner's name, "_", the grid's name.
    std::string LayoutSection() const;

    void ShowEditor() override;
    // Ends editing: the editor's text goes to its cell and OnEdited fires, also when no
    // editor was open.
    void HideEditor() override;
    vcl::TSpeedButton& LoadButton() { return *loadButton_; }

    // The header band, drawn from the definitions.
    void DrawHeader();
    void LayoutHeader();
    void DrawHeaderCell(vcl::TCanvas& canvas, int left, int top, int right, int bottom,
                        const std::string& text, int thickness, const vcl::TFont& font);
    static void DrawLockMark(vcl::TCanvas& canvas, int x, int y, vcl::TColor color);
    // Paints the whole grid on its canvas (a recording canvas in the tests).
    void Paint() override;

    vcl::TNotifyEvent OnEdited;
    vcl::TNotifyEvent OnEditing;
    vcl::TNotifyEvent OnColumnsNeeded;
    vcl::TNotifyEvent OnLoadButtonClick;
    THeaderDblClickEvent OnSizeLineDblClick;
    THeaderDblClickEvent OnHeaderDblClick;
    vcl::TNotifyEvent OnDrawHeader;

protected:
    friend class TInplaceEdit;

    vcl::TInplaceEdit* CreateEditor() override;
    virtual vcl::TColor GetRowColor(int row) { return (void)row, Color(); }
    std::string GetEditMask(int col, int row) override;
    void MoveTopLeft(int left, int top) override;
    void MoveCurrent(int col, int row, bool moveAnchor, bool show) override;
    bool ColumnEndsRow(int col) const override;
    void KeyDown(vcl::WORD& key, vcl::TShiftState shift) override;
    void KeyPress(char& key) override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void DblClick() override;
    void DoExit() override;
    // Accepts, converts or drops one typed byte for the current column; false drops it.
    bool FilterTypedKey(char& key);
    // A read-only column turns goEditing off (and the editor away), an editable one on.
    void SetColumnEditing(bool editable);
    // The definition of a column, or nullptr.
    TGridCol* ColDef(int col) const;
    // The editor's text, empty without an editor.
    std::string EditorText() const;
    // Draws one cell of the data area (the header band draws row 0).
    void PaintCell(vcl::TCanvas& canvas, int col, int row, const vcl::TRect& rect,
                   vcl::TGridDrawState state, bool fixedArea);
    void PaintLines(vcl::TCanvas& canvas);
    // The height of "Wg" in the grid's font, measured once per paint.
    int CellTextHeight() const { return cellTextHeight_; }
    // Row 0 is the header band, HeaderHeight high.
    void SyncHeaderRow();
    // Whether the grid is the control the user works in (it or its editor has the focus).
    bool IsActiveControl() const;
    // The column under an x of the header band among the shown ones, or -1.
    int HeaderColumnAt(int x);

    bool keyboardLeft_ = false;
    bool lockMoving_ = false;
    unsigned char prevTypedByte_ = 0;

private:
    void FormShowing(vcl::TCustomForm& form) override;
    void FormDestroying(vcl::TCustomForm& form) override;
    void StepLockedColumns(int direction);
    void SetColCountBase(int count);

    vcl::TColor lineColor_ = vcl::clSilver;
    vcl::TColor bkColor_ = vcl::clWhite;
    vcl::TColor headerColor_ = vcl::clSilver;
    int headerHeight_ = 50;
    int ctl3DThickNess_ = 2;
    bool ctl3D_ = true;
    vcl::TPenStyle lineStyle_ = vcl::psSolid;
    bool autoNext_ = false;
    bool showLock_ = false;
    bool readOnly_ = false;
    int columnsManaged_ = 0;
    int lockCount_ = 0;
    bool suppressDblClick_ = false;
    bool painting_ = false;
    int cellTextHeight_ = 0;
    bool layoutLoaded_ = false;
    bool layoutSaved_ = false;
    vcl::TCustomForm* form_ = nullptr;
    vcl::TSpeedButton* loadButton_ = nullptr;
    TGridHeaderControl* header_ = nullptr;
    TGridCols* gridCols_ = nullptr;
};

}  // namespace common

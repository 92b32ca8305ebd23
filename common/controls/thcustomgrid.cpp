/*
 * Keeps a grid and its column definitions in step. The definitions are the sections of the header
 * control, and they hold the name, type, width and saved width of each column; moving, hiding or
 * showing a column changes both sides. Hidden columns have a negative width and are moved to the
 * right end, while locked columns stay at the left of the scrolling area by being moved as it
 * scrolls. The layout is read when the grid is loaded or its form first shows, and written when
 * the form or the grid is destroyed.
 */
#include "common/controls/thcustomgrid.h"

#include <algorithm>

#include "common/controls/gridheadercontrol.h"
#include "common/controls/gridlayout.h"
#include "common/controls/gridnumbers.h"
#include "common/controls/inplaceedit.h"
#include "platform/base/inifile.h"
#include "platform/base/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/resbitmaps.h"

namespace common {

TTHCustomGrid::TTHCustomGrid(vcl::TComponent* owner) : vcl::TCustomGrid(owner) {
    // Goes to the base directly because SetColCount reads gridCols_, which points to the header's
    // sections only further down.
    SetColCountBase(2);
    SetOptions({vcl::goFixedVertLine, vcl::goFixedHorzLine, vcl::goVertLine, vcl::goHorzLine,
                vcl::goRangeSelect, vcl::goEditing});
    SetBounds(0, 0, ColCount() * DefaultColWidth(), RowCount() * DefaultRowHeight());
    loadButton_ = new vcl::TSpeedButton(this);
    loadButton_->SetParent(this);
    loadButton_->SetVisible(false);
    loadButton_->SetWidth(0);
    vcl::LoadResourceBitmap(loadButton_->Glyph(), "3DOT");
    header_ = new TGridHeaderControl(this);
    // The definitions belong to the header control; this is a pointer into it and lasts only as
    // long as header_ does.
    gridCols_ = &header_->Sections();
    SyncHeaderRow();
}

TTHCustomGrid::~TTHCustomGrid() {
    if (form_) form_->RemoveObserver(this);
    // When the form went first, FormDestroying has already written the layout, and this step is
    // skipped.
    if (!layoutSaved_) {
        try {
            SaveGridLayout("");
        } catch (...) {
            // A layout that cannot be written is lost; destroying the grid goes on.
        }
    }
}

void TTHCustomGrid::SetColCountBase(int count) {
    vcl::TCustomGrid::SetColCount(count);
}

void TTHCustomGrid::SetParent(vcl::TWinControl* parent) {
    vcl::TCustomGrid::SetParent(parent);
    vcl::TCustomForm* form = vcl::GetParentForm(this);
    // Registers with a form only when it changes, so that a new parent on the same form does not
    // add the grid as an observer twice.
    if (form == form_) return;
    if (form_) form_->RemoveObserver(this);
    form_ = form;
    if (form_) form_->AddObserver(this);
}

void TTHCustomGrid::FormShowing(vcl::TCustomForm&) {
    // A grid for which Loaded has not run by the time its form shows gets its layout here; the
    // flag keeps it from being read twice.
    if (!layoutLoaded_) Loaded();
}

void TTHCustomGrid::FormDestroying(vcl::TCustomForm& form) {
    form.RemoveObserver(this);
    // Cleared so that the destructor does not call into a form that is gone.
    form_ = nullptr;
    // Set before the attempt, so a write that fails here is not tried again in the destructor.
    layoutSaved_ = true;
    try {
        SaveGridLayout("");
    } catch (...) {
        // As above: the form closes whether or not its layout could be kept.
    }
}

void TTHCustomGrid::Loaded() {
    // Set before reading, so a layout counts as loaded even if there was none to read.
    layoutLoaded_ = true;
    LoadGridLayout("");
}

// ---- Properties -----------------------------------------------------------------------------

void TTHCustomGrid::SetLineColor(vcl::TColor color) {
    if (color == lineColor_) return;
    lineColor_ = color;
    Invalidate();
}

void TTHCustomGrid::SetBKColor(vcl::TColor color) {
    if (color == bkColor_) return;
    bkColor_ = color;
    Invalidate();
}

void TTHCustomGrid::SetHeaderColor(vcl::TColor color) {
    if (color == headerColor_) return;
    headerColor_ = color;
    Invalidate();
}

void TTHCustomGrid::SetHeaderHeight(int height) {
    if (height == headerHeight_) return;
    headerHeight_ = height;
    SyncHeaderRow();
    Invalidate();
}

// Brings the first fixed row to the header height. It does nothing when there is no fixed row or
// the height already fits; otherwise it stores the height and then announces the change itself.
void TTHCustomGrid::SyncHeaderRow() {
    if (FixedRows() > 0 && RowHeights(0) != headerHeight_) {
        StoreRowHeight(0, headerHeight_);
        RowHeightsChanged();
    }
}

void TTHCustomGrid::SetCtl3DThickNess(int thickness) {
    if (thickness > 3 || thickness == ctl3DThickNess_) return;
    ctl3DThickNess_ = thickness;
    DrawHeader();
}

void TTHCustomGrid::SetCtl3D(bool on) {
    if (on == ctl3D_) return;
    ctl3D_ = on;
    Invalidate();
}

void TTHCustomGrid::SetLineStyle(vcl::TPenStyle style) {
    if (style == lineStyle_) return;
    lineStyle_ = style;
    Invalidate();
}

void TTHCustomGrid::SetShowLock(bool on) {
    if (on == showLock_) return;
    showLock_ = on;
    Invalidate();
}

void TTHCustomGrid::SetReadOnly(bool on) {
    if (on == readOnly_) return;
    // The flag and the goEditing option change together. Switching to read-only also closes the
    // editor, while switching back opens it only if the grid has the focus.
    readOnly_ = on;
    vcl::TGridOptions options = Options();
    if (on) {
        options.Exclude(vcl::goEditing);
        vcl::TCustomGrid::SetOptions(options);
        HideEditor();
    } else {
        options.Include(vcl::goEditing);
        vcl::TCustomGrid::SetOptions(options);
        if (Focused()) ShowEditor();
    }
}

void TTHCustomGrid::SetOptions(vcl::TGridOptions options) {
    // While the grid is read-only, a caller cannot bring editing back through the options.
    if (readOnly_) options.Exclude(vcl::goEditing);
    vcl::TCustomGrid::SetOptions(options);
}

void TTHCustomGrid::SetColCount(int count) {
    // A count below the number of definitions is refused, so no definition is left without its
    // column.
    if (count == ColCount() || count < gridCols_->Count()) return;
    if (count < 1) count = 1;
    // The fixed columns must leave at least one column free, so they shrink before the count does.
    if (FixedCols() >= count) vcl::TCustomGrid::SetFixedCols(count - 1);
    // The width of the last column is read before the change and given to the last but one
    // afterwards. Growing from 5 to 6, that is column 4 again, which keeps its width.
    int lastWidth = ColWidths(ColCount() - 1);
    vcl::TCustomGrid::SetColCount(count);
    if (count >= 2) StoreColWidth(count - 2, lastWidth);
    if (gridCols_->Count() < ColCount() && columnsManaged_ == 0) EnsureColumnDefinitions();
    if (Options().Contains(vcl::goRowSelect)) {
        // With whole rows selected, the selection has to reach the new last column.
        anchor_.X = ColCount() - 1;
        Invalidate();
    }
}

void TTHCustomGrid::SetColWidths(int col, int width) {
    vcl::TCustomGrid::SetColWidths(col, width);
    // The definition gets the same width, as saving the layout and the hide and show steps read it
    // from there.
    if (TGridCol* def = ColDef(col)) def->SetWidth(width);
}

void TTHCustomGrid::SetFixedCols(int count) {
    // A count equal to the number of columns is refused too, so at least one column is not fixed.
    if (count == FixedCols() || count < 0 || count >= ColCount()) return;
    vcl::TCustomGrid::SetFixedCols(count);
}

void TTHCustomGrid::SetCol(int col) {
    if (Col() < 0 || Col() >= gridCols_->Count()) return;
    vcl::TCustomGrid::SetCol(col);
}

// Gives null for an index outside the definitions, which can be fewer than the grid's columns;
// callers must check for it.
TGridCol* TTHCustomGrid::ColDef(int col) const {
    return col >= 0 && col < gridCols_->Count() ? gridCols_->Items(col) : nullptr;
}

// ---- Columns by name ------------------------------------------------------------------------

int TTHCustomGrid::ColumnIndexByName(const std::string& name) const {
    // An empty name finds nothing, even when a column without a name exists.
    if (name.empty()) return -1;
    // Case does not matter, and with duplicate names the leftmost column is found.
    for (int i = 0; i < gridCols_->Count(); ++i)
        if (base::SameText(gridCols_->Items(i)->ColName(), name)) return i;
    return -1;
}

// Adds definitions until each grid column has one. New ones are named after their index, so the
// third column becomes A2, and are editable text columns of data width 6 with the name as heading.
// While columnsManaged_ is not 0 they are added bare, and filling them is left to the caller.
void TTHCustomGrid::EnsureColumnDefinitions() {
    while (gridCols_->Count() < ColCount()) {
        int i = gridCols_->Count();
        TGridCol* col = gridCols_->Add();
        if (columnsManaged_ != 0) continue;
        std::string name = "A" + std::to_string(i);
        col->SetColName(name);
        col->SetHeaderCell(ColWidths(i), vcl::taCenter, name);
        col->SetDataType(data::ftString);
        col->SetDataWidth(6);
        col->SetReadOnly(false);
    }
}

// Changes the grid's width only and leaves the definition alone, unlike SetColWidths.
void TTHCustomGrid::PutColWidth(int col, int width) {
    StoreColWidth(col, width);
}

void TTHCustomGrid::HideColumn(const std::string& name) {
    int k = ColumnIndexByName(name);
    if (k < 0) return;
    TGridCol* def = gridCols_->Items(k);
    // Already hidden: the column only has to go to the right end.
    if (def->Width() < 0) {
        MoveColumn(k, ColCount() - 1);
    } else {
        int formerFixed = FixedCols();
        // The fixed area is lifted while a fixed column leaves it and comes back one smaller: with
        // 3 fixed columns, hiding column 1 leaves 2.
        if (k < formerFixed) vcl::TCustomGrid::SetFixedCols(0);
        // Kept before the width becomes -1, because ShowColumn and the layout file need the width
        // to return to.
        def->SetSavedWidth(def->Width());
        def->SetWidth(-1);
        SetColWidths(k, -1);
        MoveColumn(k, ColCount() - 1);
        if (k < formerFixed) vcl::TCustomGrid::SetFixedCols(formerFixed - 1);
    }
    // The first column after the fixed and locked ones must be a visible one. If hiding has left a
    // hidden column there, the locked block gives up one column, or, with fewer than two locked,
    // the fixed area does.
    int b = FixedCols() + lockCount_;
    if (b <= ColCount() - 1 && ColWidths(b) <= 0) {
        if (lockCount_ >= 2)
            --lockCount_;
        else if (FixedCols() > 0)
            vcl::TCustomGrid::SetFixedCols(FixedCols() - 1);
    }
}

void TTHCustomGrid::ShowColumn(const std::string& name) {
    int k = ColumnIndexByName(name);
    if (k < 0 || k >= ColCount() || ColWidths(k) > 0) return;
    TGridCol* def = gridCols_->Items(k);
    if (def->Width() > 0) return;
    // The definition gets its width back before the move, since MoveColumn treats a column with a
    // positive width as a shown one.
    def->SetWidth(def->SavedWidth());
    SetColWidths(k, def->SavedWidth());
    if (k >= 2) {
        // Finds the nearest visible column to the left and puts this one right behind it. With
        // columns 0 to 2 visible and the shown one at 5, j is 2 and it moves to 3, ahead of the
        // columns that are still hidden.
        int j = 0;
        for (int i = k - 1; i >= 1; --i)
            if (ColWidths(i) > 0) {
                j = i;
                break;
            }
        if (j < k - 1) MoveColumn(k, j + 1);
    }
}

// Moves a column together with its definition. An index outside the grid throws, while a move into
// or out of the locked block is silently dropped unless lockMoving_ is set. The place reached can
// differ from the one asked for, because shown columns are kept in front of the hidden ones.
void TTHCustomGrid::MoveColumn(int from, int to) {
    if (from == to) return;
    if (from < 0 || to < 0 || from >= ColCount() || to >= ColCount())
        throw vcl::EInvalidGridOperation("Grid index out of range");
    if (!lockMoving_ && lockCount_ > 0) {
        int first = LeftCol(), last = LeftCol() + lockCount_ - 1;
        if ((from >= first && from <= last) || (to >= first && to <= last)) return;
    }
    TGridCol* moved = ColDef(from);
    if (moved && moved->Width() > 0) {
        // Counts the visible definitions from the left. With four visible and the rest hidden,
        // moving column 1 to 5 ends at 3, the last visible place; a shown column coming from
        // behind them ends at 4.
        int shown = 0;
        while (shown < gridCols_->Count() && gridCols_->Items(shown)->Width() > 0) ++shown;
        if (to >= shown) to = from < to ? shown - 1 : shown;
        if (to == from) return;
    }
    // The grid's own entries move first, because MoveColumnDefinition then reads the widths from
    // the grid.
    MoveColumnEntries(from, to);
    if (ColDef(from) && ColDef(to)) MoveColumnDefinition(from, to);
    ColumnMoveBookkeeping(from, to);
    DrawHeader();
}

namespace {

// What travels with a column when it moves; ShowZero, DataTypeApp and OnChange stay with
// the place.
struct MovedDefinition {
    vcl::TAlignment Alignment;
    bool AutoEnter;
    std::string Caption;
    TTHDataTypePro DataTypePro;
    int DataWidth;
    int DataDec;
    data::TFieldType DataType;
    vcl::TImeMode ImeMode;
    std::string ImeName;
    vcl::TPopupMenu* PopupMenu;
    bool ReadOnly;
    std::string ColName;
    std::string EditMask;
    std::string CurValue;
    int Width;
    bool LoadButton;
    vcl::TFont TitleFont;
    int SavedWidth;

    // Copies the values out of the definition, so it can be overwritten by its neighbour while
    // this copy waits for its new place.
    void Take(const TGridCol& c) {
        Alignment = c.Alignment();
        AutoEnter = c.AutoEnter();
        Caption = c.Caption();
        DataTypePro = c.DataTypePro();
        DataWidth = c.DataWidth();
        DataDec = c.DataDec();
        DataType = c.DataType();
        ImeMode = c.ImeMode();
        ImeName = c.ImeName();
        PopupMenu = c.PopupMenu();
        ReadOnly = c.ReadOnly();
        ColName = c.ColName();
        EditMask = c.EditMask();
        CurValue = c.CurValue();
        Width = c.Width();
        LoadButton = c.LoadButton();
        TitleFont.Assign(c.TitleFont());
        SavedWidth = c.SavedWidth();
    }

    // In the order the definitions' setters want: the type before the width before the
    // decimals, the alignment before the type.
    void Give(TGridCol& c, int width) const {
        c.SetAlignment(Alignment);
        c.SetAutoEnter(AutoEnter);
        c.SetCaption(Caption);
        c.SetDataTypePro(DataTypePro);
        c.SetDataWidth(DataWidth);
        c.SetDataDec(DataDec);
        c.SetDataType(DataType);
        c.SetImeMode(ImeMode);
        c.SetImeName(ImeName);
        c.SetPopupMenu(PopupMenu);
        c.SetReadOnly(ReadOnly);
        c.SetColName(ColName);
        c.SetEditMask(EditMask);
        c.SetCurValue(CurValue);
        // The width is a parameter because shifted columns take the one the grid holds for their
        // new place, not the one copied by Take.
        c.SetWidth(width);
        c.SetLoadButton(LoadButton);
        c.SetTitleFont(TitleFont);
        c.SetSavedWidth(SavedWidth);
    }
};

}  // namespace

void TTHCustomGrid::MoveColumnDefinition(int from, int to) {
    if (from == to || !ColDef(from) || !ColDef(to)) return;
    MovedDefinition saved;
    saved.Take(*gridCols_->Items(from));
    // The columns between the two places each move one step towards the gap. From 1 to 3, the
    // definition of 2 goes to 1, that of 3 goes to 2, and the saved one lands in 3.
    int step = from < to ? 1 : -1;
    for (int i = from; i != to; i += step) {
        MovedDefinition next;
        next.Take(*gridCols_->Items(i + step));
        next.Give(*gridCols_->Items(i), ColWidths(i));
    }
    saved.Give(*gridCols_->Items(to), saved.Width);
    // The grid gets the moved column's width as well, so that it agrees with the definition just
    // written.
    PutColWidth(to, saved.Width);
}

// ---- Numbers --------------------------------------------------------------------------------

void TTHCustomGrid::NormalizeNumberText(int col, std::string& text) const {
    TGridCol* def = ColDef(col);
    // Text in a column without a definition or without a number type stays as it is.
    if (!def || !IsNumberType(def->DataTypePro())) return;
    text = NormalizeNumber(text, def->DataDec());
}

// ---- Layout file ----------------------------------------------------------------------------

std::string TTHCustomGrid::LayoutSection() const {
    // Owner and grid name make up the section, so a grid named Grid on FormEntry uses
    // FormEntry_Grid. Grids that share both names would share one layout.
    std::string owner = Owner() ? Owner()->Name() : std::string();
    return std::string(base::Trim(owner + "_" + Name()));
}

void TTHCustomGrid::SaveGridLayout(const std::string& fileName) {
    // Nothing is written while the global switch is off or the grid is being designed;
    // LoadGridLayout holds to the same condition.
    if (!GblAutoSaveGridFormat || ComponentState().Contains(vcl::csDesigning)) return;
    base::IniDocument::Edit(GridLayoutFileName(fileName), [this](base::IniDocument& ini) {
        std::string section = LayoutSection();
        // The old section goes first, so that entries of columns beyond the present count do not
        // linger.
        ini.EraseSection(section);
        for (int i = 0; i < ColCount(); ++i) {
            TGridCol* def = ColDef(i);
            std::string name = def ? def->ColName() : std::string();
            int width = def ? def->Width() : ColWidths(i);
            std::string w = std::to_string(width);
            // A hidden column is written with both widths, such as -1/80, so that a later load can
            // hide it and still show it again at 80.
            if (width < 1 && def) w += "/" + std::to_string(def->SavedWidth());
            ini.SetValue(section, "CN" + std::to_string(i), name);
            ini.SetValue(section, "CW" + std::to_string(i), w);
        }
        return true;
    });
}

namespace {

// A width as the file holds it; what is no number gives 50.
int LayoutWidth(const std::string& text) {
    std::string t(base::Trim(text));
    if (t.empty()) return 50;
    // stoi stops at the first character that is no digit. Comparing the used length with the whole
    // turns a text like 80x into 50, and a number out of range ends in the handler with the same
    // result.
    std::size_t used = 0;
    try {
        int value = std::stoi(t, &used);
        return used == t.size() ? value : 50;
    } catch (const std::exception&) {
        return 50;
    }
}

}  // namespace

void TTHCustomGrid::LoadGridLayout(const std::string& fileName) {
    if (!GblAutoSaveGridFormat || ComponentState().Contains(vcl::csDesigning)) return;
    base::IniDocument ini;
    try {
        // A file that cannot be loaded leaves the columns as they are, and so does one without
        // this grid's section.
        ini = base::IniDocument::Load(GridLayoutFileName(fileName));
    } catch (const base::Exception&) {
        return;
    }
    std::string section = LayoutSection();
    if (!ini.HasSection(section)) return;
    // The index of the column to hide when a saved name is not found. It starts at 1, or at 0 when
    // the file names column 0, and goes up by one with each column that is found, so it points
    // behind the columns already placed.
    int fallback = 1;
    for (int i = 0; i < ColCount(); ++i) {
        try {
            std::string name = ini.Value(section, "CN" + std::to_string(i)).value_or(std::string());
            std::string width = ini.Value(section, "CW" + std::to_string(i)).value_or("50");
            if (i == 0 && !base::Trim(name).empty()) fallback = 0;
            int k = ColumnIndexByName(name);
            if (k < 0) {
                if (TGridCol* def = ColDef(fallback)) {
                    // Hiding may fail for one column without ending the load; the loop goes on
                    // with the next entry.
                    try {
                        HideColumn(def->ColName());
                    } catch (const base::Exception&) {
                    }
                }
                continue;
            }
            ++fallback;
            TGridCol* def = gridCols_->Items(k);
            if (auto slash = width.find('/'); slash != std::string::npos) {
                // The part before the slash is the current width and the part after it the saved
                // one, the form SaveGridLayout writes.
                def->SetWidth(LayoutWidth(width.substr(0, slash)));
                def->SetSavedWidth(LayoutWidth(width.substr(slash + 1)));
            } else {
                def->SetWidth(LayoutWidth(width));
            }
            SetColWidths(k, def->Width());
            // Columns are placed from left to right, each shown one at its index in the file,
            // while a hidden one goes to the right end.
            if (ColWidths(k) < 0)
                MoveColumn(k, ColCount() - 1);
            else
                MoveColumn(k, i);
        } catch (const base::Exception&) {
            // An error ends the load, and the columns placed so far keep their new places.
            break;
        }
    }
}

// ---- Locked and fixed columns ---------------------------------------------------------------

void TTHCustomGrid::SetLockCount(int count) {
    // At least two columns must remain beyond the fixed and locked ones. With 6 columns and 1
    // fixed, up to 3 can be locked.
    if (count < 0 || FixedCols() + count >= ColCount() - 1) return;
    lockCount_ = count;
    DrawHeader();
}

void TTHCustomGrid::FixColumn(const std::string& name) {
    int a = FixedCols() + lockCount_;
    if (a >= ColCount() - 1 || ColWidths(a + 1) <= 0) return;
    int c = ColumnIndexByName(name);
    // Also catches an unknown name, whose index is -1, besides a column that is already fixed.
    if (c < FixedCols()) return;
    // A locked column that becomes fixed leaves the locked block, so the block gets one smaller.
    if (lockCount_ > 0 && c >= LeftCol() && c < LeftCol() + lockCount_) --lockCount_;
    // Lets MoveColumn work on the locked block. It must be taken back on an exception too, or
    // later moves would no longer spare that block.
    lockMoving_ = true;
    try {
        MoveColumn(c, FixedCols());
    } catch (...) {
        lockMoving_ = false;
        throw;
    }
    lockMoving_ = false;
    vcl::TCustomGrid::SetFixedCols(FixedCols() + 1);
    if (c + 1 < ColCount()) vcl::TCustomGrid::SetFixedCols(c + 1);
}

void TTHCustomGrid::UnfixColumn(const std::string& name) {
    if (FixedCols() + lockCount_ > ColCount() - 1) return;
    int v = ColumnIndexByName(name);
    if (v < 0 || v >= FixedCols()) return;
    int f = FixedCols(), l = LeftCol();
    // The fixed area first ends before this column, so that it is no longer fixed when it moves.
    vcl::TCustomGrid::SetFixedCols(v);
    lockMoving_ = true;
    try {
        // The column goes behind the remaining fixed columns and the locked block. With 3 fixed, 2
        // locked from column 3 and v at 1, it lands at 4 and the block sits at 2 and 3, right
        // after the 2 columns still fixed.
        MoveColumn(v, std::max(l + lockCount_ - 1, v));
    } catch (...) {
        lockMoving_ = false;
        throw;
    }
    lockMoving_ = false;
    vcl::TCustomGrid::SetFixedCols(f - 1);
}

// Scrolls by one column while the locked block keeps its place on screen. With 2 locked columns at
// 3 and 4, a step right moves column 5 to 3 and makes 4 the left column, so the block now sits at
// 4 and 5. A step left is the reverse. MoveTopLeft checks that there is a column to move.
void TTHCustomGrid::StepLockedColumns(int direction) {
    int left = LeftCol();
    lockMoving_ = true;
    if (direction < 0) {
        MoveColumn(left - 1, left + lockCount_ - 1);
        topLeft_.X = left - 1;
    } else {
        MoveColumn(left + lockCount_, left);
        topLeft_.X = left + 1;
    }
    lockMoving_ = false;
}

void TTHCustomGrid::MoveTopLeft(int left, int top) {
    // Without locked columns, or when only the row changes, the base does all the work.
    if (lockCount_ <= 0 || left == LeftCol()) {
        vcl::TCustomGrid::MoveTopLeft(left, top);
        return;
    }
    // The locked block stays at the left of the scrollable area: every column scrolled out
    // to the left comes to stand in front of it, and scrolling back brings it behind the
    // block again, one column at a time for the distance scrolled.
    int steps = left - LeftCol();
    // Each step changes LeftCol, so the limit is checked anew; scrolling left ends at the fixed
    // columns and scrolling right when the locked block reaches the last column.
    while (steps < 0 && LeftCol() > FixedCols()) {
        StepLockedColumns(-1);
        ++steps;
    }
    while (steps > 0 && LeftCol() + lockCount_ < ColCount()) {
        StepLockedColumns(1);
        --steps;
    }
    // The steps set topLeft_ directly, so the scroll bars, the repaint and the notification must
    // be seen to here.
    topLeft_.Y = top;
    UpdateScrollBars();
    Invalidate();
    TopLeftChanged();
}

// ---- Editing --------------------------------------------------------------------------------

vcl::TInplaceEdit* TTHCustomGrid::CreateEditor() {
    return new TInplaceEdit(this);
}

std::string TTHCustomGrid::GetEditMask(int, int) {
    TGridCol* def = ColDef(Col());
    return def ? def->EditMask() : std::string();
}

std::string TTHCustomGrid::EditorText() const {
    // Empty text when no editor has been made yet.
    return editor_ ? editor_->Text() : std::string();
}

void TTHCustomGrid::ShowEditor() {
    vcl::TCustomGrid::ShowEditor();
    Fire(OnEditing);
}

void TTHCustomGrid::HideEditor() {
    vcl::TCustomGrid::HideEditor();
    if (loadButton_) {
        // The button is put back into the state the constructor gave it, hidden and without width.
        loadButton_->SetVisible(false);
        loadButton_->SetWidth(0);
    }
    // Fires on each call, whether or not an editor was open, so a handler must bear being called
    // more than once.
    Fire(OnEdited);
}

void TTHCustomGrid::SetColumnEditing(bool editable) {
    // A read-only grid stays so; a single column cannot open it for editing.
    if (readOnly_) return;
    vcl::TGridOptions options = Options();
    if (editable) {
        if (options.Contains(vcl::goEditing)) return;
        options.Include(vcl::goEditing);
        vcl::TCustomGrid::SetOptions(options);
    } else {
        if (options.Contains(vcl::goEditing)) {
            options.Exclude(vcl::goEditing);
            vcl::TCustomGrid::SetOptions(options);
        }
        // Closes the editor even when editing was already off.
        HideEditor();
    }
}

void TTHCustomGrid::DoExit() {
    vcl::TCustomGrid::DoExit();
    // Leaving the grid closes the editor, which also fires OnEdited.
    HideEditor();
}

}  // namespace common

// Keys and mouse of the base grid: Esc restores the edited cell, Tab ends a row at the hidden
// columns, Enter can move on to the next cell, number and code columns filter what is typed
// (full-width digits become ordinary ones), moves skip read-only columns, a right click
// shows the column's menu and double clicks on the header fix or lock columns.

#include <algorithm>

#include "common/controls/inplaceedit.h"
#include "common/controls/thcustomgrid.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"

namespace common {

namespace {

// GBK bytes of the full-width forms the number filter turns into ordinary characters: the
// ideographic full stop (A1 A3), the full-width hyphen (A3 AD) and digits (A3 B0 to A3 B9).
constexpr unsigned char PunctuationLead = 0xA1;
constexpr unsigned char FullWidthLead = 0xA3;
constexpr unsigned char IdeographicStopTrail = 0xA3;
constexpr unsigned char FullWidthHyphenTrail = 0xAD;

}  // namespace

bool TTHCustomGrid::ColumnEndsRow(int col) const {
    TGridCol* def = ColDef(col);
    return def && def->Width() < 1;
}

bool TTHCustomGrid::FilterTypedKey(char& key) {
    TGridCol* def = ColDef(Col());
    if (!def) return true;
    unsigned char b = static_cast<unsigned char>(key);
    if (IsNumberType(def->DataTypePro())) {
        unsigned char p = prevTypedByte_;
        if (p == PunctuationLead && b == IdeographicStopTrail)
            b = '.';
        else if (p == FullWidthLead && b == FullWidthHyphenTrail)
            b = '-';
        else if (p == FullWidthLead)
            b = static_cast<unsigned char>(b - 0x80);
        prevTypedByte_ = b;
        key = static_cast<char>(b);
        std::string text = EditorText();
        if (b == '-') return text.find('-') == std::string::npos;
        if (b == '.') return def->DataDec() >= 1 && text.find('.') == std::string::npos;
        return b >= '0' && b <= '9';
    }
    if (def->DataTypePro() == dpCode) {
        if (b >= 'a' && b <= 'z') {
            key = static_cast<char>(b - 'a' + 'A');
            return true;
        }
        return b == 8 || b == '*' || b == '-' || b == '.' || b == '_' || (b >= '0' && b <= '9') ||
               (b >= 'A' && b <= 'Z');
    }
    return true;
}

void TTHCustomGrid::KeyDown(vcl::WORD& key, vcl::TShiftState shift) {
    if (key == vcl::VK_ESCAPE && EditorMode() && editor_ && editor_->Visible()) {
        static_cast<TInplaceEdit*>(editor_)->Restore();
        key = 0;
        return;
    }
    if (key == vcl::VK_LEFT) keyboardLeft_ = true;
    vcl::TCustomGrid::KeyDown(key, shift);
}

void TTHCustomGrid::KeyPress(char& key) {
    if (key == '\r' && editor_ && !EditorMode()) {
        ShowEditor();
        key = 0;
        return;
    }
    if (key == '\r' && autoNext_ && (!editor_ || EditorMode())) {
        auto nextRow = [this, &key] {
            if (Row() == RowCount() - 1) return;
            if (LeftCol() > FixedCols()) MoveTopLeft(FixedCols(), TopRow());
            MoveCurrent(LeftCol(), Row() + 1, true, true);
            key = 0;
        };
        if (Col() == ColCount() - 1) {
            if (columnsManaged_ == 0) nextRow();
        } else if (TGridCol* next = ColDef(Col() + 1); next && next->Width() < 1) {
            nextRow();
        } else {
            MoveCurrent(Col() + 1, Row(), true, true);
        }
        if (auto* editor = static_cast<TInplaceEdit*>(editor_)) {
            if (TGridCol* def = ColDef(Col()); def && editor->ImeName() != def->ImeName()) {
                editor->SetImeMode(def->ImeMode());
                editor->SetImeName(def->ImeName());
            }
        }
        if (key == 0) return;
    }
    vcl::TCustomControl::KeyPress(key);
    if (key == 0) return;
    if (key != '\r' && key != 8 && !FilterTypedKey(key)) {
        key = 0;
        vcl::MessageBeep(0);
        return;
    }
    if (ToggleEditorOnReturn(key)) return;
    unsigned char c = static_cast<unsigned char>(key);
    if (!keyFromEditor_ && c >= 32) {
        if (!ReadOnly()) TypeIntoEditor(key);
        key = 0;
    }
}

void TTHCustomGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
    if (col < 0 || row < 0) throw vcl::EInvalidGridOperation("Grid index out of range");
    col = std::min(col, ColCount() - 1);
    row = std::min(row, RowCount() - 1);
    if (!Options().Contains(vcl::goAlwaysShowEditor)) HideEditor();
    if (TGridCol* def = ColDef(col); def && def->ReadOnly()) {
        if (row != Row()) {
            col = Col();
        } else if (col > Col()) {
            TGridCol* next = ColDef(col + 1);
            if (col + 1 >= ColCount() || (next && next->Width() == 0)) return;
            ++col;
        } else if (col < Col()) {
            if (col - 1 < FixedCols()) return;
            --col;
        }
    }
    if (!SelectCell(col, row)) return;
    if (lockCount_ > 0 && keyboardLeft_ && col < Col() && Col() == LeftCol() + lockCount_ &&
        LeftCol() > FixedCols()) {
        // Scrolling one column left brings the column before the block back behind it,
        // where the move then lands.
        MoveTopLeft(LeftCol() - 1, TopRow());
        keyboardLeft_ = false;
    }
    MoveCurrentTo(col, row, moveAnchor, show);
}

int TTHCustomGrid::HeaderColumnAt(int x) {
    LayoutHeader();
    auto hit = [&](int i) {
        TGridCol* def = ColDef(i);
        return def && def->HeaderLeft() + def->Width() + 4 > x;
    };
    for (int i = 0; i < FixedCols(); ++i)
        if (hit(i)) return i;
    for (int i = LeftCol(); i < ColCount(); ++i)
        if (hit(i)) return i;
    return -1;
}

void TTHCustomGrid::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    SyncHeaderRow();
    if (editor_ && editor_->Visible()) {
        // The editor closes, but the grid stays in editing mode.
        if (inplaceCell_.X >= 0 && inplaceCell_.Y >= 0 && inplaceCell_.X < ColCount() &&
            inplaceCell_.Y < RowCount())
            SetEditText(inplaceCell_.X, inplaceCell_.Y, editor_->Text());
        inplaceCell_ = {-1, -1};
        editor_->Hide();
    }
    if (!TakeFocus()) return;
    if (button == vcl::mbRight) {
        LayoutHeader();
        for (int i = LeftCol(); i < ColCount(); ++i) {
            TGridCol* def = ColDef(i);
            if (!def || !def->PopupMenu()) continue;
            if (x > def->HeaderLeft() && x < def->HeaderLeft() + def->Width()) {
                vcl::TPoint at = ClientToScreen(vcl::Point(x, y));
                def->PopupMenu()->SetPopupComponent(this);
                def->PopupMenu()->Popup(at.X, at.Y);
                break;
            }
        }
    } else if (button == vcl::mbLeft && shift.Contains(vcl::ssDouble)) {
        int index = -1;
        vcl::TGridState state = CalcSizingState(x, y, index);
        bool onSizingLine = state != vcl::gsNormal;
        bool onHeader = !onSizingLine && y > 0 && y < headerHeight_ && gridCols_->Count() > 0 &&
                        x > gridCols_->Items(0)->HeaderLeft();
        if (onSizingLine || onHeader) {
            suppressDblClick_ = true;
            int col = HeaderColumnAt(x);
            if (col >= 0) {
                bool canLock = false;
                if (onSizingLine && OnSizeLineDblClick) {
                    OnSizeLineDblClick(this, col, canLock);
                    if (canLock) SetLockCount(col - LeftCol() + 1);
                } else if (onHeader && OnHeaderDblClick) {
                    OnHeaderDblClick(this, col, canLock);
                    if (canLock) {
                        std::string name = ColDef(col) ? ColDef(col)->ColName() : std::string();
                        if (col < FixedCols())
                            UnfixColumn(name);
                        else
                            FixColumn(name);
                    }
                }
            }
        }
    } else if (button == vcl::mbLeft) {
        StartMousePress(shift, x, y);
    }
    vcl::TCustomControl::MouseDown(button, shift, x, y);
}

void TTHCustomGrid::DblClick() {
    if (suppressDblClick_) {
        suppressDblClick_ = false;
        return;
    }
    vcl::TCustomGrid::DblClick();
}

}  // namespace common

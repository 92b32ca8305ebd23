/*
 * Splits one voucher line into detail items of a single kind, cash flow or a custom auxiliary. The
 * constructor reads the line and its stored details from the voucher editor into a grid. Edits
 * stay in that grid, apart from a new line key, until OkClick checks them and replaces the
 * matching rows in the editor's detail grid. Line key and kind together tell which detail rows
 * belong to this dialog. Row changes that bypass the cell editor must set changed_ and refresh the
 * total themselves.
 */
#include "common/vouchers/formflmx.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/messagebox.h"
#include "common/pickers/formlistselectdm.h"
#include "common/pickers/pickerscope.h"
#include "common/session/glcodes.h"
#include "common/session/glparams.h"
#include "common/vouchers/amountcalculator.h"
#include "common/vouchers/formpz.h"
#include "common/controls/inplaceedit.h"
#include "common/vouchers/voucherbatch.h"
#include "common/vouchers/vouchertext.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// Two decimals give "#,##0.00" and none gives "#,##0", without a trailing point.
std::string AmountFormat() {
    const int d = GLParams().AmountDecimals;
    return d > 0 ? "#,##0." + std::string(d, '0') : "#,##0";
}

}  // namespace

// The editor is held by reference and must outlive the dialog, and row must stay the same line
// while it is open. Kind is 'X' for cash flow, otherwise a digit from '4' up.
TFormFLMX::TFormFLMX(vcl::TComponent* owner, TFormPZ& editor, int row, char kind)
    : vcl::TForm(owner), editor_(editor), row_(row), kind_(kind) {
    SetName("FormFLMX");
    // The digit indexes the custom names from 0: '4' takes the first, '5' the second.
    const std::string kindName =
        kind == 'X' ? std::string("现金流量") : GLParams().CustomAuxNames[kind - '4'];
    SetCaption(kindName);
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(300);
    TTHStringGrid& line = *editor_.THStringGridPz;
    std::string summary, account;
    line.GetCellByName(row_, "Zy", summary);
    line.GetCellByName(row_, "Km", account);
    LabelZY = vcl::PlaceFixedLabel(this, this, "LabelZY", 8, 8, 200, 18, summary);
    LabelKM = vcl::PlaceFixedLabel(this, this, "LabelKM", 212, 8, 200, 18, account);
    double debit = 0, credit = 0;
    line.GetCellFloatByName(row_, "Jfje", debit);
    line.GetCellFloatByName(row_, "Dfje", credit);
    // Any credit amount makes the line an outflow. A credit of 500 gives an outflow of 500; a line
    // with no amounts counts as an inflow of 0.
    outflow_ = credit != 0;
    lineAmount_ = outflow_ ? credit : debit;
    LabelJDJE = vcl::PlaceFixedLabel(this, this, "LabelJDJE", 8, 30, 200, 18, "");
    std::string kinds;
    line.GetCellByName(row_, "Fzhs", kinds);
    // Only the part before the first semicolon lists kinds; without a semicolon the whole text
    // does. "02;..." yields "02", which has a digit from 0 to 3 and so shows the auxiliary labels.
    kinds = kinds.substr(0, kinds.find(';'));
    const bool auxiliary = kinds.find_first_of("0123") != std::string::npos;
    LabelFX = vcl::PlaceFixedLabel(this, this, "LabelFX", 212, 30, 60, 18,
                                   auxiliary ? editor_.LabelFX1->Caption() : "辅项：");
    LabelFXValue = vcl::PlaceFixedLabel(this, this, "LabelFXValue", 272, 30, 140, 18,
                                        auxiliary ? editor_.LabelFXValue1->Caption() : "");
    LabelFX->SetVisible(auxiliary);
    LabelFXValue->SetVisible(auxiliary);
    if (kind == 'X')
        LabelJDJE->SetCaption(std::string("现金流向：") + (outflow_ ? "流出" : "流入") + " " +
                              base::FormatFloat(AmountFormat(), lineAmount_));

    THStringGridFLMX = vcl::Place<TTHStringGrid>(this, this, "THStringGridFLMX", 8, 52, 404, 180);
    TTHStringGrid& g = *THStringGridFLMX;
    g.SetColCount(6);
    g.SetRowCount(7);
    g.SetFixedCols(0);
    struct TCol {
        const char* Name;
        const char* Caption;
        TTHDataTypePro Type;
        int Width;
    };
    // The handlers find columns by these names, so a name changed here must change there too.
    const TCol cols[] = {{"XH", "序号", dpOrderNo, 36},
                         {"MXXM", kind == 'X' ? "现金流量项目" : kindName.c_str(), dpString, 200},
                         {"LX", "流向", dpString, 40},
                         {"JE", "金额", dpCurrency, 120},
                         {"BZ", "备注", dpString, 60},
                         {"MC", "MC", dpString, 60}};
    for (int i = 0; i < 6; ++i) {
        TGridCol* c = g.GridCols().Items(i);
        c->SetColName(cols[i].Name);
        c->SetCaption(cols[i].Caption);
        c->SetDataTypePro(cols[i].Type);
        if (cols[i].Type == dpCurrency) {
            c->SetDataWidth(16);
            c->SetDataDec(GLParams().AmountDecimals);
        }
        // Only the item column, index 1, gets the button that opens the picker.
        c->SetLoadButton(i == 1);
        g.SetColWidths(i, cols[i].Width);
    }
    g.HideColumn("BZ");
    g.HideColumn("LX");
    g.HideColumn("MC");
    g.SetOptions(vcl::TGridOptions{vcl::goFixedVertLine, vcl::goFixedHorzLine, vcl::goVertLine,
                                   vcl::goHorzLine, vcl::goEditing, vcl::goTabs});
    g.OnEdited = [this](vcl::TObject*) { ItemEdited(); };
    // Marks typing as a change; writes made by code set the flag on their own.
    g.OnSetEditText = [this](vcl::TObject*, int, int, const std::string&) { changed_ = true; };
    g.OnLoadButtonClick = [this](vcl::TObject*) { PickItems(); };
    g.OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        TTHStringGrid& grid = *THStringGridFLMX;
        // F7 gives the current row whatever the other rows leave of the line's amount. With a line
        // of 100 and others of 30 and 20 it gets 50; its own old amount is left out of the sum.
        if (key == vcl::VK_F7) {
            grid.HideEditor();
            double others = 0;
            for (int r = 1; r < grid.RowCount(); ++r)
                if (r != grid.Row()) others += RowAmount(r);
            grid.SetCellFloatByName(grid.Row(), "JE", lineAmount_ - others);
            changed_ = true;
            UpdateTotal();
            key = 0;
        } else if (key == vcl::VK_DOWN && grid.Row() == grid.RowCount() - 1 &&
                   (!Item(grid.Row()).empty() || RowAmount(grid.Row()) != 0)) {
            grid.SetRowCount(grid.RowCount() + 1);
        } else if (key == vcl::VK_ESCAPE) {
            key = 0;
            CancelClick();
        }
    };
    g.OnKeyPress = [this](vcl::TObject*, char& key) {
        TTHStringGrid& grid = *THStringGridFLMX;
        if (grid.Col() != grid.ColumnIndexByName("JE")) return;
        // While a cell is being edited the newest text is in the inplace editor, so that is read
        // before the stored cell.
        std::string typed;
        if (grid.EditorMode() && grid.InplaceEditor())
            typed = grid.InplaceEditor()->Text();
        else
            grid.GetCellByName(grid.Row(), "JE", typed);
        if (!OpensCalculator(typed, key)) return;
        double result = 0;
        if (CalculateTypedAmount(this, typed, key, result)) {
            grid.HideEditor();
            grid.SetCellFloatByName(grid.Row(), "JE", result);
            changed_ = true;
            UpdateTotal();
            // Clearing the key keeps the operator character out of the cell. If the calculator is
            // cancelled the key goes on to the grid.
            key = 0;
        }
    };
    BuildPopupMenu();
    LabelHJJE = vcl::PlaceFixedLabel(this, this, "LabelHJJE", 212, 238, 200, 18, "");
    LabelHJJE->SetAlignment(vcl::taRightJustify);

    // The line's key, new when it has none; its stored rows.
    key_ = Trimmed([&] {
        std::string k;
        line.GetCellByName(row_, "LSFLH", k);
        return k;
    }());
    // The new key is written into the line at once, before OK, and OkClick stamps the detail rows
    // with it.
    if (key_.empty()) {
        key_ = editor_.NewDetailKey();
        line.SetCellByName(row_, "LSFLH", key_);
    } else {
        int r = 1;
        for (const TVoucherDetail& d : editor_.LineDetails(key_)) {
            // The key's details can be of several kinds; the others are skipped here and left
            // alone by OkClick.
            if (d.Kind != kind_) continue;
            // The grid starts with rows 1 to 6 for data; a seventh detail makes r 7 and grows it
            // to 8 rows.
            if (r >= g.RowCount()) g.SetRowCount(r + 1);
            const std::string name = AuxCodeFullName(d.Code, kind_, false);
            // An item is shown as code[name]. A code without a known name stays bare, and OkClick
            // refuses a bare code.
            g.SetCellByName(r, "MXXM", name.empty() ? d.Code : d.Code + "[" + name + "]");
            g.SetCellFloatByName(r, "JE", d.Amount);
            ++r;
        }
    }
    UpdateTotal();
    BitBtnOk = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOk", 236, 264, 84, 28, "确定(&O)");
    BitBtnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 328, 264, 84, 28, "取消(&C)");
    BitBtnCancel->OnClick = [this](vcl::TObject*) { CancelClick(); };
    BitBtnHelp = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnHelp", 8, 264, 84, 28, "帮助(&H)");
    BitBtnHelp->OnClick = [this](vcl::TObject*) {
        vcl::Application->HelpJump(kind_ == 'X' ? "ZW_BZPZ_FXXX_XZXJLL" : "ZW_BZPZ_FXXX_FXHS");
    };
}

void TFormFLMX::CancelClick() {
    // With nothing changed the question is skipped and the dialog closes at once.
    if (!changed_ || SysMessageBox("当前数据信息已被修改，确定放弃吗？", WarningMessage,
                                   SysButtons({smYes, smNo})) == vcl::mrYes)
        SetModalResult(vcl::mrCancel);
}

// The menu works on whole rows with a copy of one row and a stack of deleted ones. Only item and
// amount are kept, so the hidden columns don't come back with a pasted or restored row.
void TFormFLMX::BuildPopupMenu() {
    TTHStringGrid& g = *THStringGridFLMX;
    PopupMenuFLMX = new vcl::TPopupMenu(this);
    PopupMenuFLMX->SetName("PopupMenuFLMX");
    auto item = [this](const char* name, const char* caption, std::function<void()> click) {
        return vcl::NewMenuItem(this, PopupMenuFLMX->Items(), name, caption, std::move(click));
    };
    // The click handlers outlive this method, so they take this helper by value. Their reference
    // to the grid stays good because the grid belongs to the form.
    auto setRow = [this, &g](int row, const std::string& text, double amount) {
        g.SetCellByName(row, "MXXM", text);
        g.SetCellFloatByName(row, "JE", amount);
        changed_ = true;
        UpdateTotal();
    };
    NCopy = item("NCopy", "行复制(&C)", [this, &g] {
        copied_ = {g.Row(), Item(g.Row()), RowAmount(g.Row())};
        NPaste->SetEnabled(true);
    });
    NPaste = item("NPaste", "行粘贴(&P)", [this, &g, setRow] {
        // Pastes over the current row; the row number stored with the copy isn't used.
        setRow(g.Row(), copied_.Item, copied_.Amount);
    });
    NInsert = item("NInsert", "插入行(&I)", [this, &g] {
        g.InsertRow(g.Row());
        changed_ = true;
    });
    NDelete = item("NDelete", "行删除(D)", [this, &g] {
        g.HideEditor();
        // The row is saved before it is deleted, as its cells can't be read afterwards.
        deleted_.push_back({g.Row(), Item(g.Row()), RowAmount(g.Row())});
        g.DeleteRow(g.Row());
        NUndo->SetEnabled(true);
        changed_ = true;
        UpdateTotal();
    });
    NUndo = item("NUndo", "恢复删除(&U)", [this, &g, setRow] {
        if (deleted_.empty()) return;
        const TRowCopy back = deleted_.back();
        deleted_.pop_back();
        // The grid may have shrunk since the deletion. Row 8 in a grid of 6 rows becomes 6, just
        // past the last row, and row 0, the heading, is never used.
        const int row = std::min(std::max(back.Row, 1), g.RowCount());
        g.InsertRow(row);
        setRow(row, back.Item, back.Amount);
        // The last deleted row comes back first, and the entry goes grey when the stack is empty.
        NUndo->SetEnabled(!deleted_.empty());
    });
    NPaste->SetEnabled(false);
    NUndo->SetEnabled(false);
    g.SetPopupMenu(PopupMenuFLMX);
}

std::string TFormFLMX::Item(int row) const {
    std::string text;
    THStringGridFLMX->GetCellByName(row, "MXXM", text);
    return Trimmed(text);
}

double TFormFLMX::RowAmount(int row) const {
    // Stays 0 when the cell yields no number, so blank rows add nothing to a sum.
    double value = 0;
    THStringGridFLMX->GetCellFloatByName(row, "JE", value);
    return value;
}

void TFormFLMX::UpdateTotal() {
    double total = 0;
    // Starts at 1 to leave out the heading row.
    for (int r = 1; r < THStringGridFLMX->RowCount(); ++r) total += RowAmount(r);
    LabelHJJE->SetCaption(base::FormatFloat(AmountFormat(), total));
}

// Completes a typed code to code[name]. The total is refreshed for every column, but the rest
// applies to the item column only.
void TFormFLMX::ItemEdited() {
    TTHStringGrid& g = *THStringGridFLMX;
    UpdateTotal();
    if (g.Col() != g.ColumnIndexByName("MXXM")) return;
    const std::string text = Item(g.Row());
    // A bracket means the name is already there, so the text isn't looked up again.
    if (text.empty() || text.find('[') != std::string::npos) return;
    const std::string name = AuxCodeFullName(text, kind_, false);
    // An unknown code opens the picker, whose choice overwrites the cell. If the picker is
    // cancelled the typed text stays.
    if (name.empty()) {
        PickItems();
        return;
    }
    // A code with others below it can't take an amount. The text stays without a bracket, so
    // OkClick would still stop on it.
    if (!IsLeafCode(text, kind_)) {
        vcl::Beep();
        SysMessageBox("非明细代码, 请重新输入.", WarningMessage, SysButtons({smOK}));
        return;
    }
    g.SetCellByName(g.Row(), "MXXM", text + "[" + name + "]");
}

void TFormFLMX::PickItems() {
    const std::string company = base::QuotedStr(GLParams().CompanyCode);
    // Limits the choice to this company, and for cash flow also to items of the line's direction,
    // so outflow_ must be set before this runs.
    const std::string condition =
        kind_ == 'X' ? std::string("syzt<'2' and xjlx=") + (outflow_ ? "'出'" : "'入'") +
                           " and gsdm=" + company
                     : "syzt<'2' and gsdm=" + company;
    const auto codes = TFormListSelectDM::SelectFromCodeList(
        GLPickerScope(), kind_ == 'X' ? "slXJLL" : std::string("slFX") + kind_, condition, true,
        "", false, 0);
    if (!codes || codes->empty()) return;
    TTHStringGrid& g = *THStringGridFLMX;
    int row = g.Row();
    bool first = true;
    for (const std::string& code : *codes) {
        // The first code replaces the current row's item and each further one gets a new row
        // below. Three codes picked on row 2 fill rows 2 to 4, and the old row 3 moves to 5.
        // Amounts are not filled in.
        if (!first) {
            g.InsertRow(row + 1);
            ++row;
        }
        first = false;
        const std::string name = AuxCodeFullName(code, kind_, false);
        g.SetCellByName(row, "MXXM", name.empty() ? code : code + "[" + name + "]");
    }
    changed_ = true;
}

// Checks every row before it touches the editor, so a refusal leaves the voucher's details as they
// were.
void TFormFLMX::OkClick() {
    TTHStringGrid& g = *THStringGridFLMX;
    g.HideEditor();
    for (int r = 1; r < g.RowCount(); ++r) {
        const std::string item = Item(r);
        // An item without a bracket was never matched to a name, so it counts as a code that
        // doesn't exist.
        if (!item.empty() && item.find('[') == std::string::npos) {
            SysMessageBox("第%1行代码并不存在，请重新输入。", WarningMessage, SysButtons({smOK}),
                          std::to_string(r));
            return;
        }
    }
    // The line's rows of this kind are replaced by the dialog's.
    TTHStringGrid& d = *editor_.THStringGridMXXM;
    // Runs from the bottom up, as deleting a row shifts those below it and a downward loop would
    // skip some. Row 1 is not removed even if it matches, and rows of other lines or kinds stay.
    for (int r = d.RowCount() - 1; r >= 2; --r) {
        std::string k, t;
        d.GetCellByName(r, "LSFLH", k);
        d.GetCellByName(r, "Type", t);
        if (k == key_ && t == std::string(1, kind_)) d.DeleteRow(r);
    }
    double total = 0;
    for (int r = 1; r < g.RowCount(); ++r) {
        const std::string item = Item(r);
        std::string code, name;
        // Rows without an item are dropped even if they hold an amount, and their amount stays out
        // of total.
        if (item.empty() || !SplitNameAndCode(item, code, name) || name.empty()) continue;
        // New rows go at the end, so the old row count is the index of the added row.
        const int at = d.RowCount();
        d.SetRowCount(at + 1);
        d.SetCellByName(at, "LSFLH", key_);
        d.SetCellByName(at, "Type", std::string(1, kind_));
        d.SetCellByName(at, "Code", Trimmed(code));
        d.SetCellByName(at, "Name", name);
        d.SetCellByName(at, "JE", VoucherAmountText(RowAmount(r)));
        total += RowAmount(r);
    }
    // Confirming without a change still rewrites the rows but doesn't mark the voucher as changed.
    if (changed_) editor_.MarkChanged();
    double debit = 0, credit = 0;
    editor_.THStringGridPz->GetCellFloatByName(row_, "Jfje", debit);
    editor_.THStringGridPz->GetCellFloatByName(row_, "Dfje", credit);
    // A line that has no amount yet takes the sum of its items as its debit: items of 30 and 20
    // give 50. An amount already on the line is kept, even if the items add up to something else.
    if (total != 0 && debit == 0 && credit == 0) {
        editor_.THStringGridPz->SetCellFloatByName(row_, "Jfje", total);
        editor_.UpdateTotals();
    }
    SetModalResult(vcl::mrOk);
}

}  // namespace common

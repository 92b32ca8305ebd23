// Line entry of the voucher editor: moving between cells, finishing a cell, keys, the cell
// buttons and the line commands.

#include <cmath>

#include "common/messagebox.h"
#include "common/pickers/formlistselectdm.h"
#include "common/pickers/formselectkm.h"
#include "common/pickers/pickerscope.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/glcodes.h"
#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "common/vouchers/amountcalculator.h"
#include "common/vouchers/formflmx.h"
#include "common/vouchers/formfzsm.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/formyspzxx.h"
#include "common/vouchers/voucherprofile.h"
#include "common/vouchers/vouchertext.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/vcl/curredit.h"

namespace common {

namespace {

// Takes the code out of a cell written as code[name]: "1001[Cash]" gives "1001". A cell without a
// bracket, or with the bracket in first place, comes back whole and trimmed. Department and
// project cells have the same shape and are read with it too.
std::string AccountCode(const std::string& cell) {
    const std::size_t bracket = cell.find('[');
    return Trimmed(bracket != std::string::npos && bracket > 0 ? cell.substr(0, bracket) : cell);
}

// SQL condition handed to the account picker, so that it offers accounts of the current company
// with syzt below '2'. The comparison is on text, not on a number.
std::string InUseAccounts() {
    return "gsdm=" + base::QuotedStr(GLParams().CompanyCode) + " and syzt<'2'";
}

}  // namespace

// A column index outside the grid gives an empty name. It equals none of the column names the
// handlers test for, so they fall through instead of reading past the grid.
std::string TFormPZ::ColName(int col) const {
    if (col < 0 || col >= THStringGridPz->ColCount()) return {};
    return THStringGridPz->GridCols().Items(col)->ColName();
}

// Summary, account and both amounts decide whether a line is blank. A line with only a currency,
// quantity or department still counts as blank, so GridSelectCell may treat it as free.
bool TFormPZ::LineBlank(int row) const {
    return Trimmed(Cell(row, "Zy")).empty() && Trimmed(Cell(row, "Km")).empty() &&
           Amount(row, "Jfje") == 0 && Amount(row, "Dfje") == 0;
}

// Takes text entered in a cell: switches saving on, then keeps a line on one side. Entering 100 in
// Jfje sets Dfje to 0 and the other way round, and the totals follow.
void TFormPZ::GridSetEditText(int col, int row, const std::string& text) {
    // Cells filled while loading_ is set, or in a voucher that cannot be edited, must not switch
    // saving on.
    if (loading_ || !Editable()) return;
    // A cell left with a navigation key changes the voucher only when its text was changed.
    const vcl::TInplaceEdit* editor = THStringGridPz->InplaceEditor();
    // Without an in-place editor there is no start text to compare with, so typed is false and a
    // navigation key alone leaves the save button as it was.
    const bool typed = editor && text != editor->StartText();
    if (!SpeedItemSave->Enabled() && (!navigationKey_ || typed)) EnableSave(true);
    const int dfje = THStringGridPz->ColumnIndexByName("Dfje");
    if (col > dfje || SpeedItemSave->Enabled()) modified_ = modified_ || SpeedItemSave->Enabled();
    if (Trimmed(text).empty()) return;
    const std::string name = ColName(col);
    double value = 0;
    try {
        // Thousands separators are dropped before the conversion, so "1,234.50" reads as 1234.5.
        // Text that is no number, such as a summary, throws and ends the method without touching
        // the amounts or the totals.
        std::string digits;
        for (char c : text)
            if (c != ',') digits += c;
        value = base::StrToFloat(Trimmed(digits));
    } catch (const base::Exception&) {
        return;
    }
    // A zero does not clear the opposite side; otherwise writing "0" into one amount would wipe
    // the real amount in the other.
    if (value != 0 && name == "Jfje") SetCell(row, "Dfje", "0");
    if (value != 0 && name == "Dfje") SetCell(row, "Jfje", "0");
    UpdateTotals();
}

// Runs before the grid moves. col and row are references, so the target can be redirected here.
// The order matters: the cell left is finished first, because its result may change the amounts
// and the blank lines that the rest looks at.
void TFormPZ::GridSelectCell(int& col, int& row, bool& canSelect) {
    TTHStringGrid& g = *THStringGridPz;
    const int fromRow = g.Row();
    // The cell left is finished first.
    if (!loading_) {
        if (g.EditorMode()) g.HideEditor();
        else FinishCell(g.Col(), fromRow);
    }
    const std::string target = ColName(col);
    // Fzhs holds kind letters up to the first semicolon and further text behind it. Only the front
    // part is searched, so a 'W' in the rest does not count: "0W;abc" is read as "0W". Without a
    // semicolon the whole cell is letters.
    const std::string kinds = Cell(row, "Fzhs");
    const bool foreign = kinds.substr(0, kinds.find(';')).find('W') != std::string::npos;
    // On a line without 'W' the three currency cells are skipped in the direction of travel: a
    // move to the left lands on Km, a move to the right on Jfje.
    if ((target == "Wb" || target == "HL" || target == "WBJE") && !foreign)
        col = g.ColumnIndexByName(col < g.Col() ? "Km" : "Jfje");
    if (Editable() && row > fromRow && LineBlank(row)) {
        // Lines are kept without gaps.
        int to = fromRow + 1;
        for (int r = row; r > fromRow; --r)
            if (!LineBlank(r)) {
                to = r + 1;
                break;
            }
        if (to < g.RowCount()) row = to;
        // A fresh line is filled with the balancing amount when the parameter is on and the line
        // above has an account and an amount text. The line itself must be blank, so it adds
        // nothing to the two sums below.
        if (GLParams().AutoBalanceLine && row > 1 && !Trimmed(Cell(row - 1, "Km")).empty() &&
            (!Trimmed(Cell(row - 1, "Jfje")).empty() || !Trimmed(Cell(row - 1, "Dfje")).empty()) &&
            LineBlank(row)) {
            double debit = 0, credit = 0;
            for (int r = 1; r < g.RowCount(); ++r) {
                debit += Amount(r, "Jfje");
                credit += Amount(r, "Dfje");
            }
            // With debits of 500 and credits of 300, x is 200 and goes to Dfje. A negative
            // difference goes to Jfje with its sign turned.
            const double x = debit - credit;
            if (x > 0) g.SetCellFloatByName(row, "Dfje", x);
            if (x < 0) g.SetCellFloatByName(row, "Jfje", -x);
            // The summary is copied only together with an amount. In a balanced voucher the new
            // line therefore stays blank.
            if (x != 0) {
                SetCell(row, "Zy", Cell(row - 1, "Zy"));
                UpdateTotals();
            }
        }
    }
    if (row != fromRow) {
        // FinishCell compares the account cell with this text to see whether the account was
        // really changed, so it has to be taken anew for each line entered.
        entryAccountText_ = Cell(row, "Km");
        ShowLineAuxInfo(row);
        const std::string left = Cell(fromRow, "Fzhs");
        if (pendingCashFlow_ && left.substr(0, left.find(';')).find('X') != std::string::npos &&
            fromRow >= 1) {
            // The flag falls before the dialog opens, so cell events raised while it is shown
            // cannot open it a second time.
            pendingCashFlow_ = false;
            TFormFLMX dialog(nullptr, *this, fromRow, 'X');
            dialog.ShowModal();
        }
        // A pending 'X' dialog belongs to the line just left. It is dropped on every change of
        // row, whether or not it was shown, so that it cannot appear for another line.
        pendingCashFlow_ = false;
    }
    canSelect = true;
    // Remembers the text on arrival, which FinishCell uses to detect a change. The "MUST LOAD"
    // marker is kept instead, until an amount cell is finished and clears it.
    if (entryCellText_ != "MUST LOAD") entryCellText_ = g.Cells(col, row);
    // A suppression that no FinishCell has used up ends with this move; otherwise the next cell
    // the user leaves would go unprocessed.
    suppress_ = false;
    UpdatePageLabel();
}

// Grows the grid only when the given row is its last one. The cells of the new row are emptied one
// by one so that LineBlank finds the line free.
void TFormPZ::AppendRowWhenNeeded(int row) {
    TTHStringGrid& g = *THStringGridPz;
    if (row == g.RowCount() - 1 && Editable()) {
        g.SetRowCount(g.RowCount() + 1);
        for (int c = 0; c < g.ColCount(); ++c) g.SetCells(c, g.RowCount() - 1, "");
    }
}

void TFormPZ::GridEdited() {
    if (loading_) return;
    FinishCell(THStringGridPz->Col(), THStringGridPz->Row());
}

// Does the work due when a cell is left, chosen by column: totals for amounts, lookups for account
// and currency, the base amount for rate and foreign amount. GridSelectCell, GridEdited and
// Changed all lead here, so it must bear being called twice for the same cell.
void TFormPZ::FinishCell(int col, int row) {
    // AccountEntered holds busy_ while it writes cells, moves the column and shows dialogs.
    // Without this test such an event could process the same account again from within.
    if (busy_) return;
    TTHStringGrid& g = *THStringGridPz;
    if (col < 0 || row < 1 || row >= g.RowCount()) return;
    // Text typed and then put back to what it was on arrival leaves the voucher unchanged, so the
    // save button that GridSetEditText switched on goes off again.
    if (!modified_ && g.Cells(col, row) == entryCellText_) EnableSave(false);
    // Works once: the caller sets the flag just before moving the column by code, and the next
    // finish uses it up.
    if (suppress_) {
        suppress_ = false;
        return;
    }
    const std::string name = ColName(col);
    if (name == "Jfje" || name == "Dfje") {
        UpdateTotals();
        modified_ = modified_ || SpeedItemSave->Enabled();
        entryCellText_.clear();
        // The 'X' dialog waits for a nonzero amount on the line. The flag goes down first, so
        // leaving the row afterwards does not open it again.
        if (pendingCashFlow_ && Amount(row, name.c_str()) != 0) {
            pendingCashFlow_ = false;
            const std::string kinds = Cell(row, "Fzhs");
            if (kinds.substr(0, kinds.find(';')).find('X') != std::string::npos) {
                TFormFLMX dialog(nullptr, *this, row, 'X');
                dialog.ShowModal();
            }
        }
    } else if (name == "Km" && Cell(row, "Km") != entryAccountText_) {
        // AccountEntered stores the finished cell text in entryAccountText_, so a second finish of
        // the same cell finds no difference and does not repeat the lookup.
        AccountEntered(row);
        modified_ = modified_ || SpeedItemSave->Enabled();
    } else if (name == "Wb" && g.Cells(col, row) != entryCellText_) {
        CurrencyEntered(row);
        // Has to be set before the column moves. The Wb text still differs from entryCellText_,
        // and finishing the cell again on the way out would repeat CurrencyEntered.
        suppress_ = true;
        g.SetCol(g.ColumnIndexByName("HL"));
    } else if ((name == "WBJE" || name == "HL") && Amount(row, "Jfje") == 0 &&
               Amount(row, "Dfje") == 0) {
        // The base amount of a foreign amount: times the rate, or divided by it where the
        // rate is quoted the other way round.
        const std::string kinds = Cell(row, "Fzhs");
        const std::string letters = kinds.substr(0, kinds.find(';'));
        const double rate = Amount(row, "HL"), foreign = Amount(row, "WBJE");
        // A zero rate or foreign amount computes nothing, which also rules out a division by zero.
        // At rate 8 an amount of 100 gives 800, or 12.5 when the letters contain 'f'. An amount
        // already on the line is not overwritten, since both sides must be zero to get here.
        if (letters.find('W') != std::string::npos && rate != 0 && foreign != 0) {
            g.SetCellFloatByName(row, "Jfje",
                                 letters.find('f') != std::string::npos ? foreign / rate
                                                                        : foreign * rate);
            UpdateTotals();
            // Ordinary cell text does not equal this marker, so the comparison near the top of
            // FinishCell does not switch saving off after an amount was computed.
            entryCellText_ = "MUST LOAD";
        }
    } else if (name == "Zy") {
        modified_ = modified_ || SpeedItemSave->Enabled();
    }
}

// Text still standing in an open editor is brought into the grid first; otherwise the answer would
// miss the cell being typed in.
bool TFormPZ::Changed() {
    TTHStringGrid& g = *THStringGridPz;
    vcl::TInplaceEdit* editor = g.InplaceEditor();
    if (Editable() && g.EditorMode() && editor && editor->Visible() &&
        editor->Text() != editor->StartText()) {
        // Position is read before the editor closes, since finishing a currency cell moves the
        // column.
        const int col = g.Col(), row = g.Row();
        g.HideEditor();
        FinishCell(col, row);
        MarkChanged();
    }
    return modified_;
}

// Removes what depended on the former account: text cells become empty, number cells "0", and the
// line's detail rows go from the second grid.
void TFormPZ::ClearLineAuxCells(int row) {
    // The key is read before the loop empties LSFLH; afterwards the detail rows of the line could
    // no longer be found.
    const std::string key = Cell(row, "LSFLH");
    for (const char* name : {"Wb", "BM", "Xm", "Wl", "Ywy", "RQ", "Ysdjh", "FZSM1", "FZSM2",
                             "FZSM3", "FZSM4", "FZSM5", "FZSM6", "FZSM7", "FZSM8", "FZSM9",
                             "LSFLH"})
        SetCell(row, name, "");
    for (const char* name : {"HL", "WBJE", "SL", "DJ"}) SetCell(row, name, "0");
    if (key.empty()) return;
    TTHStringGrid& d = *THStringGridMXXM;
    // Runs from the bottom because DeleteRow moves the later rows up, and a forward loop would
    // skip one after each deletion. Rows 0 and 1 are left alone.
    for (int r = d.RowCount() - 1; r >= 2; --r) {
        std::string k;
        d.GetCellByName(r, "LSFLH", k);
        if (k == key) d.DeleteRow(r);
    }
}

// Turns a typed or picked account into code[name], resets what hung on the old account, then sets
// up currency, dialogs and the spreading over departments or projects. The kinds read with the
// name steer all the later steps.
void TFormPZ::AccountEntered(int row) {
    busy_ = true;
    // Lowers busy_ on every way out, including the early returns and exceptions. If it stayed up,
    // FinishCell would ignore all further cells.
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{busy_};
    pendingCashFlow_ = false;
    std::string code = AccountCode(Cell(row, "Km"));
    if (code.empty()) {
        SetCell(row, "Fzhs", "");
        ClearLineAuxCells(row);
        entryAccountText_ = Cell(row, "Km");
        return;
    }
    std::string kinds;
    std::string name = AuxCodeFullName(code, 'K', true, &kinds);
    // An unknown code opens the account picker with the typed text as its start. When the picker
    // is cancelled, the name stays empty and the code is later written back alone, without kinds.
    if (name.empty()) {
        const std::string chosen =
            TFormSelectKM::SelectAccount(GLPickerScope(), InUseAccounts(), code);
        if (!chosen.empty()) {
            code = chosen;
            name = AuxCodeFullName(code, 'K', true, &kinds);
        }
    }
    ClearLineAuxCells(row);
    // A line may only be posted to a lowest-level account. For a code with others beneath it the
    // user is told so and has to pick another; without a choice the method ends here.
    if (!name.empty() && !IsLeafCode(code, 'K')) {
        SysMessageBox("凭证各分录行输入的科目必须为明细科目。", WarningMessage, SysButtons({smOK}));
        const std::string chosen =
            TFormSelectKM::SelectAccount(GLPickerScope(), InUseAccounts(), code);
        if (chosen.empty()) return;
        code = chosen;
        name = AuxCodeFullName(code, 'K', true, &kinds);
        if (name.empty()) return;
    }
    if (name.empty()) {
        SetCell(row, "Km", code);
        SetCell(row, "Fzhs", "");
    } else {
        SetCell(row, "Km", code + "[" + name + "]");
        SetCell(row, "Fzhs", kinds);
    }
    entryAccountText_ = Cell(row, "Km");
    const std::string letters = kinds.substr(0, kinds.find(';'));
    // Only noted here, because the line has no amount yet. OpenLineDetailDialogs is told to leave
    // out 'X', and the dialog follows when an amount is finished or the row is left.
    pendingCashFlow_ = letters.find('X') != std::string::npos;
    const bool foreign = letters.find('W') != std::string::npos;
    // The currency columns are shared by all lines. They may be hidden only when no line has 'W'
    // any more, so the other lines are looked at as well.
    bool anyForeign = foreign;
    for (int r = 1; r < THStringGridPz->RowCount(); ++r) {
        const std::string k = Cell(r, "Fzhs");
        if (k.substr(0, k.find(';')).find('W') != std::string::npos) anyForeign = true;
    }
    ShowCurrencyColumns(anyForeign);
    if (foreign) {
        // A fixed currency of the account goes in at once, with the month's rate.
        const std::string fixed = Trimmed(LookupValue("GL_Kmxx", "kmdm", code, "kmbz",
                                                      "gsdm=" + base::QuotedStr(GLParams().CompanyCode)));
        if (!fixed.empty()) {
            SetCell(row, "Wb", fixed);
            CurrencyEntered(row);
        }
        // busy_ is still up at this point, so a finish caused by this move returns at once.
        THStringGridPz->SetCol(THStringGridPz->ColumnIndexByName("Wb"));
    }
    if (!name.empty()) OpenLineDetailDialogs(row, true);
    ShowLineAuxInfo(row);
    std::string department, project;
    // The dialogs above may just have filled these cells, so they are read only now. With both
    // kinds present, the department alone is considered for spreading.
    if (letters.find('0') != std::string::npos) {
        department = AccountCode(Cell(row, "BM"));
        if (!department.empty() && !IsLeafCode(department, '0')) ExpandToLeafCodes(row, '0');
    } else if (letters.find('1') != std::string::npos) {
        project = AccountCode(Cell(row, "Xm"));
        if (!project.empty() && !IsLeafCode(project, '1')) ExpandToLeafCodes(row, '1');
    }
}

// The width of Wb tells whether the columns are visible now. When that already agrees with the
// wish, nothing is moved or laid out again.
void TFormPZ::ShowCurrencyColumns(bool show) {
    TTHStringGrid& g = *THStringGridPz;
    const bool shown = g.ColWidths(g.ColumnIndexByName("Wb")) > 0;
    if (show == shown) return;
    if (show) {
        // Right behind the account column: Wb, HL, WBJE.
        int at = g.ColumnIndexByName("Km") + 1;
        // The index is looked up again for each name, because showing and moving a column can
        // shift the others.
        for (const char* name : {"Wb", "HL", "WBJE"}) {
            g.ShowColumn(name);
            g.MoveColumn(g.ColumnIndexByName(name), at++);
        }
        g.SetColWidths(g.ColumnIndexByName("Wb"), 32);
    } else {
        for (const char* name : {"Wb", "HL", "WBJE"}) g.HideColumn(name);
    }
    Layout();
}

// The year picks the record and the month picks the column: period "202403" reads wbhl3 where kmnd
// is '2024'. A period of another length, a missing rate or an unreadable one gives 0, which
// callers treat as no rate.
double TFormPZ::MonthRate(const std::string& currency) const {
    if (voucherPeriod_.size() != 6) return 0;
    const int month = std::stoi(voucherPeriod_.substr(4, 2));
    const std::string rate = LookupValue(
        "PUBBIZH", "wbdm", currency, "wbhl" + std::to_string(month),
        "kmnd=" + base::QuotedStr(voucherPeriod_.substr(0, 4)) +
            " and gsdm=" + base::QuotedStr(GLParams().CompanyCode));
    try {
        return Trimmed(rate).empty() ? 0 : base::StrToFloat(Trimmed(rate));
    } catch (const base::Exception&) {
        return 0;
    }
}

void TFormPZ::CurrencyEntered(int row) {
    const std::string currency = Trimmed(Cell(row, "Wb"));
    if (currency.empty()) return;
    const std::string stored = LookupValue("PubBizh", "wbdm", currency, "wbdm");
    if (stored.empty()) {
        SysMessageBox("输入的币种并不存在，确定后币种将被忽略。", WarningMessage,
                      SysButtons({smOK}));
        SetCell(row, "Wb", "");
        return;
    }
    // Writes the code as the table holds it, which may differ from the typed text where the
    // database compares loosely.
    SetCell(row, "Wb", stored);
    std::string kinds = Cell(row, "Fzhs");
    // Marks a currency with wbzsfs 1 by the letter 'f', which makes FinishCell divide by the rate.
    // It has to stand before the semicolon to count as a letter: "0W;abc" becomes "0Wf;abc".
    if (Trimmed(LookupValue("PubBizh", "wbdm", currency, "wbzsfs")) == "1" &&
        kinds.substr(0, kinds.find(';')).find('f') == std::string::npos) {
        const std::size_t semicolon = kinds.find(';');
        kinds.insert(semicolon == std::string::npos ? kinds.size() : semicolon, "f");
        SetCell(row, "Fzhs", kinds);
    }
    // Only a zero rate is filled in, so a rate the user has entered stays.
    if (Amount(row, "HL") == 0) THStringGridPz->SetCellFloatByName(row, "HL", MonthRate(stored));
}

// Replaces a line on a parent department or project by one line for each lowest-level code beneath
// it. Kind '0' means departments; every other kind is handled as projects.
void TFormPZ::ExpandToLeafCodes(int row, char kind) {
    const bool dept = kind == '0';
    const char* table = dept ? "PUBBMXX" : "GL_XMZL";
    const char* code = dept ? "bmdm" : "xmdm";
    const char* name = dept ? "bmmc" : "xmmc";
    const char* cell = dept ? "BM" : "Xm";
    const std::string parent = AccountCode(Cell(row, cell));
    const std::string company = base::QuotedStr(GLParams().CompanyCode);
    std::vector<std::pair<std::string, std::string>> leaves;
    try {
        // Takes the codes that begin with the parent and have no longer code under them. With 01,
        // 0101, 0102 and 010201 present, parent 01 gives 0101 and 010201. The rtrim keeps trailing
        // blanks of a stored code out of the LIKE pattern.
        data::TClientDataSet& rows = TDataModuleDataPubVexo::Instance().Query(
            std::string("select a.") + code + ", a." + name + " from " + table +
            " a where a.gsdm=" + company + " and a." + code + " like " +
            base::QuotedStr(parent + "%") + " and not exists (select * from " + table +
            " b where b.gsdm=" + company + " and b." + code + " like rtrim(a." + code +
            ") + '%' and b." + code + " <> a." + code + ")");
        for (rows.First(); !rows.Eof(); rows.Next())
            leaves.emplace_back(FieldText(rows, code), FieldText(rows, name));
        rows.Close();
    } catch (const base::Exception&) {
        TDataModuleDataPubVexo::Instance().ClientDataSetPub.Close();
        SysMessageBox("在执行部门或项目代码展开时出错，请检查并重试。", WarningMessage,
                      SysButtons({smOK}));
        return;
    }
    if (leaves.empty()) return;
    TTHStringGrid& g = *THStringGridPz;
    int at = row;
    // Copies go in below the original, which therefore stays at row and serves as the pattern for
    // each of them. For row 3 and two codes they land on 4 and 5, and after the original is
    // deleted they stand on 3 and 4.
    for (const auto& [leaf, leafName] : leaves) {
        ++at;
        g.InsertRow(at);
        for (int c = 0; c < g.ColCount(); ++c) g.SetCells(c, at, g.Cells(c, row));
        // The amounts start at zero so that the old one is not counted once per copy, and the
        // detail key is emptied so that the copies do not share detail rows.
        SetCell(at, "Jfje", "0");
        SetCell(at, "Dfje", "0");
        SetCell(at, "LSFLH", "");
        SetCell(at, cell, leaf + "[" + leafName + "]");
    }
    g.DeleteRow(row);
    g.SetRow(row);
    UpdateTotals();
    Layout();
    MarkChanged();
}

// Shows the entry dialogs that the line's kinds ask for, one after the other. afterAccount is true
// when AccountEntered calls, and holds back the 'X' dialog.
void TFormPZ::OpenLineDetailDialogs(int row, bool afterAccount) {
    if (row < 1 || row >= THStringGridPz->RowCount()) return;
    const std::string kinds = Cell(row, "Fzhs");
    if (kinds.empty()) return;
    THStringGridPz->HideEditor();
    const std::size_t semicolon = kinds.find(';');
    const std::string letters = kinds.substr(0, semicolon);
    auto has = [&](char k) { return letters.find(k) != std::string::npos; };
    // These six kinds share one dialog, which is shown once however many of them are present.
    if (Editable() && (has('0') || has('1') || has('2') || has('3') || has('Y') || has('S'))) {
        TFormYSPZXX dialog(nullptr, *this, row);
        dialog.ShowModal();
    }
    // Kinds '4' to '7' get a dialog each, and only when the parameters list them as custom kinds.
    for (char k = '4'; k <= '7'; ++k)
        if (has(k) && GLParams().CustomAuxKinds.find(k) != std::string::npos) {
            TFormFLMX dialog(nullptr, *this, row, k);
            dialog.ShowModal();
        }
    // The text behind the semicolon goes to the dialog as it stands. A semicolon at the very end,
    // or a line without an account, opens nothing.
    if (semicolon != std::string::npos && semicolon + 1 < kinds.size() &&
        !AccountCode(Cell(row, "Km")).empty()) {
        TFormFZSM dialog(nullptr, *this, row, kinds.substr(semicolon + 1));
        dialog.ShowModal();
    }
    if (has('X') && !afterAccount) {
        TFormFLMX dialog(nullptr, *this, row, 'X');
        dialog.ShowModal();
    }
    ShowLineAuxInfo(row);
}

// Gives the line the amount that balances the voucher, leaving its own present amount out of the
// reckoning. With debits of 500, 100 of them on this line, and credits of 300, x is 100: the line
// changes to a credit of 100, and both sides come to 400.
void TFormPZ::BalanceLine(int row) {
    double debit = 0, credit = 0;
    for (int r = 1; r < THStringGridPz->RowCount(); ++r) {
        debit += Amount(r, "Jfje");
        credit += Amount(r, "Dfje");
    }
    const double own = Amount(row, "Jfje");
    const double x = own != 0 ? debit - credit - own : debit - credit + Amount(row, "Dfje");
    if (x > 0) {
        THStringGridPz->SetCellFloatByName(row, "Dfje", x);
        SetCell(row, "Jfje", "0");
    } else if (x < 0) {
        THStringGridPz->SetCellFloatByName(row, "Jfje", -x);
        SetCell(row, "Dfje", "0");
    }
    UpdateTotals();
    MarkChanged();
}

// A key that is dealt with here is set to 0 so that the grid does not act on it as well. The Ctrl
// commands come before the Editable test, so moving between vouchers also works in one that is
// read-only.
void TFormPZ::GridKeyDown(vcl::WORD& key, vcl::TShiftState shift) {
    TTHStringGrid& g = *THStringGridPz;
    const int row = g.Row();
    const std::string name = ColName(g.Col());
    const bool ctrl = shift.Contains(vcl::ssCtrl);
    // Recorded for every key, before any return, because GridSetEditText uses it to tell leaving a
    // cell from typing in it.
    navigationKey_ = key == vcl::VK_RETURN || key == vcl::VK_UP || key == vcl::VK_DOWN ||
                     key == vcl::VK_LEFT || key == vcl::VK_RIGHT || key == vcl::VK_PRIOR ||
                     key == vcl::VK_NEXT;
    if (ctrl && key == 'W') {
        key = 0;
        if (SaveSummaryToLibrary())
            SysMessageBox("当前行摘要已经正确写入常用凭证摘要库。", WarningMessage, SysButtons({smOK}));
        return;
    }
    if (ctrl && (key == vcl::VK_PRIOR || key == vcl::VK_DOWN || key == vcl::VK_NEXT)) {
        g.HideEditor();
        if (key == vcl::VK_PRIOR) FirstVoucher();
        if (key == vcl::VK_DOWN) NextVoucher();
        if (key == vcl::VK_NEXT) LastVoucher();
        // Cleared only after the three tests, as each of them still reads it.
        key = 0;
        return;
    }
    if (!Editable()) return;
    if (key == vcl::VK_SPACE && (name == "Jfje" || name == "Dfje")) {
        g.HideEditor();
        const char* other = name == "Jfje" ? "Dfje" : "Jfje";
        // Read after the editor has closed, so that an amount just typed is the one moved to the
        // other side.
        const double amount = Amount(row, name.c_str());
        g.SetCellFloatByName(row, other, amount);
        SetCell(row, name.c_str(), "0");
        suppress_ = true;
        g.SetCol(g.ColumnIndexByName(other));
        UpdateTotals();
        MarkChanged();
        key = 0;
    } else if (key == vcl::VK_RETURN && name == "Jfje" && Amount(row, "Jfje") != 0) {
        // Return on a filled Jfje ends the line and goes to the summary of the next. The row is
        // appended first so that row + 1 exists.
        g.HideEditor();
        AppendRowWhenNeeded(row);
        suppress_ = true;
        g.SetCol(g.ColumnIndexByName("Zy"));
        g.SetRow(row + 1);
        key = 0;
    } else if (key == vcl::VK_F3 && name == "Zy" && row > 1 && !Cell(row - 1, "Zy").empty()) {
        SetCell(row, "Zy", Cell(row - 1, "Zy"));
        MarkChanged();
        key = 0;
    } else if (key == vcl::VK_F7) {
        // The editor closes first so that a typed amount is part of the sums in BalanceLine.
        g.HideEditor();
        BalanceLine(row);
        key = 0;
    } else if (key == vcl::VK_DOWN && row == g.RowCount() - 1 &&
               (!Trimmed(Cell(row, "Zy")).empty() || !Trimmed(Cell(row, "Km")).empty())) {
        // The key is not cleared: the grid carries out the move itself and now finds a row below
        // the last one.
        AppendRowWhenNeeded(row);
        Layout();
    }
}

// On amount cells an operator starts the calculator; elsewhere '+' serves the summary, either as a
// literal plus or to call up a stored text by its code.
void TFormPZ::GridKeyPress(char& key) {
    if (!Editable()) return;
    TTHStringGrid& g = *THStringGridPz;
    const int row = g.Row();
    const std::string column = ColName(g.Col());
    if ((column == "Jfje" || column == "Dfje") &&
        (key == '+' || key == '-' || key == '*' || key == '/')) {
        // The calculator starts with the amount and the operator; a confirmed result replaces
        // the amount.
        const std::string typed =
            g.EditorMode() && g.InplaceEditor() ? g.InplaceEditor()->Text() : Cell(row, column.c_str());
        // typed comes from the open editor where there is one, as the cell does not hold that text
        // yet. When OpensCalculator declines, the key goes on into the cell as an ordinary
        // character.
        if (!OpensCalculator(typed, key)) return;
        double result = 0;
        if (CalculateTypedAmount(this, typed, key, result)) {
            g.HideEditor();
            g.SetCellFloatByName(row, column, result);
            UpdateTotals();
            MarkChanged();
            key = 0;
        }
        return;
    }
    if (key != '+') return;
    const std::string typed = ColName(g.Col()) == "Zy" && g.EditorMode() && g.InplaceEditor()
                                  ? g.InplaceEditor()->Text()
                                  : Cell(row, "Zy");
    const std::string summary = Trimmed(typed);
    // A slash before the plus asks for the plus itself: "abc/" followed by '+' becomes "abc+",
    // with no lookup.
    if (!summary.empty() && summary.back() == '/') {
        g.HideEditor();
        SetCell(row, "Zy", summary.substr(0, summary.size() - 1) + "+");
        key = 0;
        MarkChanged();
        return;
    }
    if (ColName(g.Col()) != "Zy" || summary.empty()) return;
    // From here on the plus is swallowed, even when no stored summary has this code or the query
    // fails; the cell then keeps its text.
    key = 0;
    try {
        data::TClientDataSet& found = TDataModuleDataPubVexo::Instance().Query(
            "select zynr from GL_PZZY where zydm=" + base::QuotedStr(summary));
        if (!found.IsEmpty()) {
            const std::string text = FieldText(found, "zynr");
            found.Close();
            g.HideEditor();
            SetCell(row, "Zy", text);
            suppress_ = true;
            g.SetCol(g.ColumnIndexByName("Km"));
            MarkChanged();
        } else {
            found.Close();
        }
    } catch (const base::Exception&) {
        TDataModuleDataPubVexo::Instance().ClientDataSetPub.Close();
    }
}

// The cell button opens the picker that fits the column: stored summaries for Zy, accounts for Km.
// Other columns do nothing.
void TFormPZ::GridLoadButtonClick() {
    if (!Editable()) return;
    TTHStringGrid& g = *THStringGridPz;
    const int row = g.Row();
    const std::string name = ColName(g.Col());
    if (name == "Zy") {
        const auto codes = TFormListSelectDM::SelectFromCodeList(GLPickerScope(), "slZY", "",
                                                                 false, "", false, 0);
        if (!codes || codes->empty()) return;
        data::TClientDataSet& row0 = TDataModuleDataPubVexo::Instance().Query(
            "select zydm, zynr, kmdm from GL_PZZY where zydm=" + base::QuotedStr(codes->front()));
        if (!row0.IsEmpty()) {
            // The chosen text is added behind what the cell already holds.
            SetCell(row, "Zy", Cell(row, "Zy") + FieldText(row0, "zynr"));
            const std::string account = FieldText(row0, "kmdm");
            // Fills an empty account cell only, and with the bare code. As entryAccountText_ is
            // not updated, finishing the Km cell later sees a change and lets AccountEntered add
            // the name and kinds.
            if (Trimmed(Cell(row, "Km")).empty() && !account.empty()) SetCell(row, "Km", account);
        }
        row0.Close();
        MarkChanged();
        g.SetCol(g.ColumnIndexByName("Km"));
    } else if (name == "Km") {
        const std::string chosen = TFormSelectKM::SelectAccount(GLPickerScope(), InUseAccounts(),
                                                                AccountCode(Cell(row, "Km")));
        if (chosen.empty()) return;
        SetCell(row, "Km", chosen);
        // Called directly instead of waiting for the cell to be left. It also updates
        // entryAccountText_, so leaving the cell does not run it again.
        AccountEntered(row);
        MarkChanged();
    }
}

// Stores the current line's summary under the next free code with a leading star. False means an
// empty summary, a text already in the library or a failed query.
bool TFormPZ::SaveSummaryToLibrary() {
    const std::string summary = Trimmed(Cell(THStringGridPz->Row(), "Zy"));
    if (summary.empty()) return false;
    TDataModuleDataPubVexo& pub = TDataModuleDataPubVexo::Instance();
    try {
        data::TClientDataSet& same =
            pub.Query("select zydm from GL_PZZY where zynr=" + base::QuotedStr(summary));
        const bool exists = !same.IsEmpty();
        same.Close();
        if (exists) return false;
        data::TClientDataSet& highest =
            pub.Query("select top 1 zydm from GL_PZZY where zydm like '*%' order by zydm desc");
        // Without a starred code the numbering begins at "*001". Otherwise the three digits after
        // the star are raised by one, "*017" giving "*018". The leading zeros make the descending
        // text order of the query agree with the order of the numbers.
        int next = 1;
        if (!highest.IsEmpty()) {
            const std::string code = FieldText(highest, "zydm");
            next = base::StrToInt(Trimmed(code.substr(1, 3))) + 1;
        }
        highest.Close();
        char code[8];
        std::snprintf(code, sizeof code, "*%03d", next % 1000);
        // An insert returns no rows, so the batch ends with a select. Its "OK" row shows that the
        // statement before it went through.
        data::TClientDataSet& done = pub.Query(
            "insert into GL_PZZY (zydm, zynr, zjm, kmdm) values (" + base::QuotedStr(code) + ", " +
            base::QuotedStr(Cell(THStringGridPz->Row(), "Zy")) + ", '', '')\nselect res='OK'");
        const bool ok = !done.IsEmpty() && Trimmed(FieldText(done, "res")) == "OK";
        done.Close();
        return ok;
    } catch (const base::Exception&) {
        pub.ClientDataSetPub.Close();
        return false;
    }
}

// Keeps the line as pairs of column name and text, so a paste finds its cells by name and not by
// position.
void TFormPZ::CopyLine() {
    auto& copied = CopiedVoucherLine();
    copied.clear();
    const int row = THStringGridPz->Row();
    for (int c = 0; c < THStringGridPz->ColCount(); ++c)
        copied.emplace_back(ColName(c), THStringGridPz->Cells(c, row));
    // The copy takes the line's detail rows with it, so that a paste can give them a key
    // of their own.
    const std::string key = Cell(row, "LSFLH");
    // Each detail row becomes a pair such as "#detail4" and "01", a tab, then the amount.
    // PasteLine takes the kind from the character behind the seven of "#detail".
    if (!key.empty())
        for (const TVoucherDetail& d : LineDetails(key))
            copied.emplace_back(std::string("#detail") + d.Kind,
                                d.Code + "\t" + VoucherAmountText(d.Amount));
    MenuPasteLine->SetEnabled(Editable());
}

// Overwrites the current line with the copied one; it does not insert a row.
void TFormPZ::PasteLine() {
    const auto& copied = CopiedVoucherLine();
    if (copied.empty() || !Editable()) return;
    TTHStringGrid& g = *THStringGridPz;
    const int row = g.Row();
    std::string key;
    for (const auto& [name, text] : copied) {
        if (name.rfind("#detail", 0) == 0) {
            // The pasted line's detail rows, under a key of its own.
            if (key.empty()) key = NewDetailKey();
            const std::size_t tab = text.find('\t');
            TTHStringGrid& d = *THStringGridMXXM;
            const int r = d.RowCount();
            d.SetRowCount(r + 1);
            const std::string code = text.substr(0, tab);
            d.SetCellByName(r, "Type", name.substr(7));
            d.SetCellByName(r, "LSFLH", key);
            d.SetCellByName(r, "Code", code);
            d.SetCellByName(r, "Name", AuxCodeFullName(code, name[7], false));
            d.SetCellByName(r, "JE", text.substr(tab + 1));
            continue;
        }
        // The key of the source line is not taken over; with it both lines would own the same
        // detail rows, and clearing one would empty the other.
        if (name == "LSFLH") continue;
        SetCell(row, name.c_str(), text);
    }
    SetCell(row, "LSFLH", key);
    // Marks the pasted account as already handled. Otherwise leaving the Km cell would run
    // AccountEntered, which clears the department, project and other cells just pasted.
    entryAccountText_ = Cell(row, "Km");
    ShowLineAuxInfo(row);
    UpdateTotals();
    MarkChanged();
}

void TFormPZ::InsertLine() {
    if (!Editable()) return;
    TTHStringGrid& g = *THStringGridPz;
    // Row 0 is not a voucher line, so an insert goes to row 1 at the lowest.
    const int row = std::max(1, g.Row());
    g.InsertRow(row);
    for (int c = 0; c < g.ColCount(); ++c) g.SetCells(c, row, "");
    Layout();
    MarkChanged();
}

void TFormPZ::DeleteLine() {
    if (!Editable()) return;
    TTHStringGrid& g = *THStringGridPz;
    const int row = g.Row();
    // The undo entry is the row number padded to four bytes, followed by the cells, each closed by
    // \x01. RestoreDeletedLine reads by position, so both name lists must stay the same in content
    // and order.
    std::string entry = base::GbkPad(std::to_string(row), 4);
    for (const char* name : {"Zy", "Km", "Jfje", "Dfje", "Wb", "HL", "WBJE", "SL", "DJ", "BM",
                             "Xm", "Wl", "Ysdjh", "Ywy", "RQ", "Fzhs", "FZSM1", "FZSM2", "FZSM3",
                             "FZSM4", "FZSM5", "FZSM6", "FZSM7", "FZSM8", "FZSM9"})
        entry += Cell(row, name) + '\x01';
    undelete_.push_back(entry);
    g.DeleteRow(row);
    // The grid keeps at least six rows; emptied ones are added at the end.
    while (g.RowCount() < 6) {
        g.SetRowCount(g.RowCount() + 1);
        for (int c = 0; c < g.ColCount(); ++c) g.SetCells(c, g.RowCount() - 1, "");
    }
    MenuUndelete->SetEnabled(true);
    UpdateTotals();
    UpdatePageLabel();
    MarkChanged();
}

// Entries come back in reverse order, the last deleted line first, each at the row number it had
// when it was deleted.
void TFormPZ::RestoreDeletedLine() {
    if (undelete_.empty() || !Editable()) return;
    const std::string entry = undelete_.back();
    undelete_.pop_back();
    TTHStringGrid& g = *THStringGridPz;
    const int row = std::max(1, std::stoi(Trimmed(entry.substr(0, 4))));
    g.InsertRow(row);
    // The cells start behind the four bytes of the row number. Each one runs up to the next \x01,
    // which is then stepped over.
    std::size_t at = 4;
    for (const char* name : {"Zy", "Km", "Jfje", "Dfje", "Wb", "HL", "WBJE", "SL", "DJ", "BM",
                             "Xm", "Wl", "Ysdjh", "Ywy", "RQ", "Fzhs", "FZSM1", "FZSM2", "FZSM3",
                             "FZSM4", "FZSM5", "FZSM6", "FZSM7", "FZSM8", "FZSM9"}) {
        const std::size_t end = entry.find('\x01', at);
        SetCell(row, name, entry.substr(at, end - at));
        at = end + 1;
    }
    // The entry holds no detail key, so the restored line starts without detail rows.
    SetCell(row, "LSFLH", "");
    g.SetCol(0);
    MenuUndelete->SetEnabled(!undelete_.empty());
    UpdateTotals();
    MarkChanged();
}

}  // namespace common

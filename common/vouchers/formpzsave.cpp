// The checks and the save of the voucher editor.

#include <cmath>

#include "common/glpickerdates.h"
#include "common/messagebox.h"
#include "common/session/glparams.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/glperiods.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/vouchernumbers.h"
#include "common/vouchers/voucherprofile.h"
#include "common/vouchers/vouchertext.h"
#include "common/waitbox.h"
#include "platform/base/datetime.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"

namespace common {

namespace {

// The code of a "code[name]" cell; the whole cell when it has no name part.
std::string CodePart(const std::string& cell) {
    // A bracket in the first position does not count as a name part, so "[x]" comes back whole,
    // while "1001[Cash]" gives "1001".
    const std::size_t bracket = cell.find('[');
    return Trimmed(bracket != std::string::npos && bracket > 0 ? cell.substr(0, bracket) : cell);
}

// True only when text stands before the '[' and a ']' follows it. CollectUsedCodes relies on this
// to mark a department, project or partner only when its cell carries a name beside the code.
bool Named(const std::string& cell) {
    const std::size_t bracket = cell.find('[');
    return bracket != std::string::npos && bracket > 0 && cell.find(']', bracket) != std::string::npos;
}

// Drops every dash and checks nothing else: "2024-03-05" becomes "20240305", and an empty cell
// stays empty.
std::string UndashedDate(const std::string& date) {
    std::string digits;
    for (char c : date)
        if (c != '-') digits += c;
    return digits;
}

}  // namespace

// The detail grid holds the rows of all voucher lines together; a line owns those whose LSFLH
// equals its own key. The result keeps the grid's order, and row 0 is never read as data.
std::vector<TVoucherDetail> TFormPZ::LineDetails(const std::string& key) const {
    std::vector<TVoucherDetail> details;
    // A line without a key has no details. Without this return it would pick up every detail row
    // whose own key is empty.
    if (key.empty()) return details;
    const TTHStringGrid& d = *THStringGridMXXM;
    for (int r = 1; r < d.RowCount(); ++r) {
        std::string k, kind, code, amount;
        d.GetCellByName(r, "LSFLH", k);
        if (k != key) continue;
        d.GetCellByName(r, "Type", kind);
        d.GetCellByName(r, "Code", code);
        d.GetCellByName(r, "JE", amount);
        TVoucherDetail detail;
        // A row with no kind is given 'X', since kind[0] needs a character to stand for the kind.
        detail.Kind = kind.empty() ? 'X' : kind[0];
        detail.Code = Trimmed(code);
        try {
            detail.Amount = Trimmed(amount).empty() ? 0 : base::StrToFloat(Trimmed(amount));
        } catch (const base::Exception&) {
            // An amount that does not parse counts as 0, so the detail row still reaches the
            // checks and the save instead of breaking them off.
            detail.Amount = 0;
        }
        details.push_back(detail);
    }
    return details;
}

// Takes the highest of the counter and the numeric keys in both grids, then adds one: with the
// counter at 2, a line key "5" and a detail key "7", the result is "8". The counter remembers the
// last key given, so that key is not given again after its line is removed. Keys with anything but
// digits are passed over.
std::string TFormPZ::NewDetailKey() {
    // Above every key a line holds: loaded keys are line numbers, new ones count on from the
    // highest.
    int highest = detailKeyCounter_;
    for (int r = 1; r < THStringGridPz->RowCount(); ++r) {
        const std::string key = Trimmed(Cell(r, "LSFLH"));
        if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos)
            highest = std::max(highest, std::stoi(key));
    }
    for (int r = 1; r < THStringGridMXXM->RowCount(); ++r) {
        std::string key;
        THStringGridMXXM->GetCellByName(r, "LSFLH", key);
        key = Trimmed(key);
        if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos)
            highest = std::max(highest, std::stoi(key));
    }
    detailKeyCounter_ = highest + 1;
    return std::to_string(detailKeyCounter_);
}

// Hands the cells over as typed, with "code[name]" left unsplit, unlike CurrentVoucher, which cuts
// them to codes. HasDetailKey is kept apart from Details because a line may have a key and yet no
// detail rows.
TCheckLine TFormPZ::CheckLineOf(int row) const {
    TCheckLine l;
    l.Row = row;
    l.Summary = Cell(row, "Zy");
    l.AccountCell = Cell(row, "Km");
    l.Kinds = Cell(row, "Fzhs");
    l.Debit = Amount(row, "Jfje");
    l.Credit = Amount(row, "Dfje");
    l.ForeignAmount = Amount(row, "WBJE");
    l.Quantity = Amount(row, "SL");
    l.Currency = Cell(row, "Wb");
    l.DepartmentCell = Cell(row, "BM");
    l.ProjectCell = Cell(row, "Xm");
    l.PartnerCell = Cell(row, "Wl");
    l.DocumentNo = Cell(row, "Ysdjh");
    const std::string key = Trimmed(Cell(row, "LSFLH"));
    l.HasDetailKey = !key.empty();
    l.Details = LineDetails(key);
    return l;
}

// Includes rows with a blank summary, which CurrentVoucher leaves out, so the checks see the whole
// grid.
std::vector<TCheckLine> TFormPZ::CheckLines() const {
    std::vector<TCheckLine> lines;
    for (int r = 1; r < THStringGridPz->RowCount(); ++r) lines.push_back(CheckLineOf(r));
    return lines;
}

// Returns the findings as text; an empty string means the voucher passed, and both SaveCommand and
// TrialAuditCommand test for that.
std::string TFormPZ::CheckVoucher() {
    TCheckInput input;
    input.Key = {GLParams().CompanyCode, voucherPeriod_, loadedSource_, loadedNumber_};
    input.Date = GLPickerDateText(*DateEditRQ);
    // The save button's enabled state serves as the mark of unsaved changes, so whoever calls
    // EnableSave also changes what the checks are told.
    input.Changed = SpeedItemSave->Enabled();
    input.Lines = CheckLines();
    input.Type = type_;
    return CheckVoucherFindings(input);
}

// Builds the record to be saved from the editor's controls and grid. Rows with a blank summary
// give no line, so positions in Lines can differ from grid rows; CollectUsedCodes has to repeat
// the same skip.
TVoucher TFormPZ::CurrentVoucher() const {
    TVoucher v;
    v.Key = {loadedCompany_, voucherPeriod_, loadedSource_, loadedNumber_};
    v.Date = GLPickerDateText(*DateEditRQ);
    v.Attachments = std::clamp(SpinEditFJZS->Value(), 0, 9999);
    const TVoucherProfile& profile = VoucherProfile();
    v.PreparerID = profile.OperatorID;
    v.Preparer = base::GbkLeft(profile.OperatorName, 8);
    v.MadeOn = TodayText();
    v.KeptCN = keptCN_;
    v.KeptBZ = keptBZ_;
    double debit = 0;
    for (int r = 1; r < THStringGridPz->RowCount(); ++r) {
        const std::string summary = Cell(r, "Zy");
        debit += Amount(r, "Jfje");
        if (Trimmed(summary).empty()) continue;
        TVoucherLine l;
        const std::string kinds = Cell(r, "Fzhs");
        // Fzhs holds single letters, then optionally ';' and two-character items. For "W2;0103"
        // the letters are "W2"; without a semicolon the whole cell is letters.
        const std::string letters = kinds.substr(0, kinds.find(';'));
        auto has = [&](char k) { return letters.find(k) != std::string::npos; };
        l.Summary = summary;
        l.Account = CodePart(Cell(r, "Km"));
        const double jf = Amount(r, "Jfje"), df = Amount(r, "Dfje");
        // A nonzero debit decides the side, negative ones included: Jfje -100 gives a debit of
        // -100. Jfje 0 with Dfje 250 gives a credit of 250, and a row with both zero becomes a
        // credit of 0.
        l.Debit = jf != 0;
        l.Amount = jf != 0 ? jf : df;
        if (has('W')) {
            l.Currency = Trimmed(Cell(r, "Wb"));
            l.Rate = Amount(r, "HL");
            l.ForeignAmount = Amount(r, "WBJE");
        }
        // Covers lines without 'W' and also 'W' lines whose currency cell is blank; for the latter
        // the rate and foreign amount just read are replaced.
        if (l.Currency.empty()) {
            l.Currency = " ";
            l.Rate = 1;
            l.ForeignAmount = 0;
        }
        l.DocumentNo = Cell(r, "Ysdjh");
        l.DocumentDate = UndashedDate(Cell(r, "RQ"));
        l.Quantity = Amount(r, "SL");
        l.Price = Amount(r, "DJ");
        // A blank department, project or partner is stored as one space, not as an empty string.
        l.Department = Trimmed(Cell(r, "BM")).empty() ? " " : CodePart(Cell(r, "BM"));
        l.Project = Trimmed(Cell(r, "Xm")).empty() ? " " : CodePart(Cell(r, "Xm"));
        l.Partner = Trimmed(Cell(r, "Wl")).empty() ? " " : CodePart(Cell(r, "Wl"));
        for (int i = 0; i < 8; ++i) l.Remarks[i] = Cell(r, ("FZSM" + std::to_string(i + 1)).c_str());
        // The salesperson and the ninth remark share one column: the salesperson is kept.
        l.Remarks[8] = !Cell(r, "Ywy").empty() ? Cell(r, "Ywy") : Cell(r, "FZSM9");
        l.Details = LineDetails(Trimmed(Cell(r, "LSFLH")));
        // The voucher's own summary is that of its first kept line.
        if (v.Lines.empty()) v.Summary = summary;
        v.Lines.push_back(std::move(l));
    }
    const int decimals = GLParams().AmountDecimals;
    // Formatting and parsing back rounds the sum to the ledger's decimals and sheds binary
    // residue: with 2 decimals, 0.1 + 0.2 goes through "0.30" and comes back as 0.3.
    v.Amount = base::StrToFloat(base::FormatFloat(
        decimals > 0 ? "0." + std::string(decimals, '0') : "0", debit));
    return v;
}

// Keeps usedCodes_ free of duplicates; kind and code together make the pair, so one code may
// appear under several kinds.
void TFormPZ::MarkCodeUsed(char kind, const std::string& code) {
    const TUsedCode pair{kind, code};
    for (const TUsedCode& used : usedCodes_)
        if (used == pair) return;
    usedCodes_.push_back(pair);
}

// Must be given the voucher CurrentVoucher built from the grid as it now stands, because rows and
// voucher lines are walked side by side.
void TFormPZ::CollectUsedCodes(const TVoucher& voucher) {
    MarkCodeUsed('L', Trimmed(LabelPzlx->Caption()).empty() ? "    " : LabelPzlx->Caption());
    MarkCodeUsed('R', std::to_string(voucher.PreparerID));
    int r = 0;
    for (int row = 1; row < THStringGridPz->RowCount(); ++row) {
        if (Trimmed(Cell(row, "Zy")).empty()) continue;
        // The index r moves only for rows with a summary, matching the skip in CurrentVoucher. If
        // the two tests differed, codes would be taken from the wrong line or from beyond the end
        // of Lines.
        const TVoucherLine& line = voucher.Lines[r++];
        const std::string kinds = Cell(row, "Fzhs");
        const std::string letters = kinds.substr(0, kinds.find(';'));
        MarkCodeUsed('K', line.Account);
        if (letters.find('W') != std::string::npos && !Trimmed(line.Currency).empty())
            MarkCodeUsed('W', line.Currency);
        if (Named(Cell(row, "BM"))) MarkCodeUsed('0', line.Department);
        if (Named(Cell(row, "Xm"))) MarkCodeUsed('1', line.Project);
        // The partner cell serves two kinds; the letter '2' in Fzhs picks kind '2', and otherwise
        // the code is marked as '3'.
        if (Named(Cell(row, "Wl")))
            MarkCodeUsed(letters.find('2') != std::string::npos ? '2' : '3', line.Partner);
        const std::size_t semicolon = kinds.find(';');
        if (semicolon != std::string::npos)
            for (std::size_t i = semicolon + 1; i + 1 < kinds.size() + 1; i += 2) {
                // Reads the items two characters at a time: "W2;0103" marks "01" and "03" under
                // 'S'. Blank pairs are skipped.
                const std::string item = Trimmed(kinds.substr(i, 2));
                if (!item.empty()) MarkCodeUsed('S', item);
            }
        for (const TVoucherDetail& d : line.Details) MarkCodeUsed(d.Kind, d.Code);
    }
}

// Returns true only once the batch has run. It does not run the checks itself; SaveCommand does
// that first.
bool TFormPZ::SaveVoucher() {
    const TGLParams& gl = GLParams();
    // These refusals show no message. Past this point loadedCompany_ and the session's company are
    // the same but for surrounding spaces.
    if (foreignCompany_ || Trimmed(loadedCompany_) != Trimmed(gl.CompanyCode) ||
        !VoucherEditAllowed())
        return false;
    // A status above 1 means audited or posted, as the message says, and stops the save before
    // anything is built.
    if (Editable() &&
        VoucherStatus(gl.CompanyCode, voucherPeriod_, loadedSource_, loadedNumber_) > 1) {
        SysMessageBox("当前凭证已被其它用户审核或记账，不能存盘。", ErrorMessage, SysButtons({smOK}));
        return false;
    }
    const TVoucher voucher = CurrentVoucher();
    CollectUsedCodes(voucher);
    // The used codes must be collected before this, as the batch is built from them together with
    // the voucher and the snapshot of what was loaded.
    const std::vector<std::string> batch = VoucherSaveBatch(voucher, usedCodes_, snapshot_);
    ShowWaitBox(0, "正在存盘！");
    const bool ok = RunVoucherBatch(list_.RemoteServer() ? list_.RemoteServer()
                                                         : TDataModuleDataPubVexo::Instance()
                                                               .ClientDataSetPub.RemoteServer(),
                                    batch);
    HideWaitBox();
    if (!ok) {
        // Another station's save since this one loaded is told apart from a failure.
        const TVoucherSnapshot now = ReadVoucherSnapshot(voucher.Key);
        // Amounts are compared with a tolerance of 1e-6 so that floating-point noise is not taken
        // for another user's change.
        const bool changed = now.Exists != snapshot_.Exists || now.MadeOn != snapshot_.MadeOn ||
                             now.Preparer != snapshot_.Preparer ||
                             now.Lines.size() != snapshot_.Lines.size() ||
                             now.DetailCount != snapshot_.DetailCount ||
                             std::fabs(now.Amount - snapshot_.Amount) > 1e-6;
        SysMessageBox(changed ? "当前凭证已被其它用户修改，不能存盘。请重新打开凭证。"
                              : "存盘失败，请稍候重试。",
                      ErrorMessage, SysButtons({smOK}));
        return false;
    }
    // The snapshot now has to describe what was just written; with the old one, the next save
    // would be built and compared against a state that this save replaced.
    snapshot_ = ReadVoucherSnapshot(voucher.Key);
    UpdateTotals();
    // Updates the list's current row in place, so the list must still stand on this voucher.
    if (list_.Active() && !list_.IsEmpty()) {
        list_.Edit();
        auto put = [&](const char* name, const data::Variant& value) {
            // Columns the list does not have are skipped, so lists with different fields can share
            // this code.
            if (data::TField* f = list_.FindField(name)) f->SetValue(value);
        };
        const std::string date = voucher.Date;
        // Puts the dashes back for the list: "20240305" becomes "2024-03-05". substr throws if the
        // text is shorter than the start position, so the date must be filled in.
        put("pzrq", data::Variant(date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6)));
        put("PZZY", data::Variant(voucher.Summary));
        put("PZJE", data::Variant(voucher.Amount));
        put("Fjzs", data::Variant(voucher.Attachments));
        put("sr", data::Variant(voucher.Preparer));
        put("srID", data::Variant(voucher.PreparerID));
        const std::string today = voucher.MadeOn;
        put("srrq", data::Variant(today.substr(0, 4) + "-" + today.substr(4, 2) + "-" + today.substr(6)));
        put("zt", data::Variant(1));
        list_.Post();
    }
    EnableSave(false);
    ApplyVoucherState();
    return true;
}

void TFormPZ::SaveCommand() {
    // The cell editor is closed before the checks read the grid.
    THStringGridPz->HideEditor();
    const std::string findings = CheckVoucher();
    if (!findings.empty()) {
        SysMessageBox(findings, ErrorMessage, SysButtons({smOK}));
        return;
    }
    // On failure modified_ and saved_ stay as they were, which is how ConfirmSaveChanges learns
    // that the save did not go through.
    if (!SaveVoucher()) return;
    LabelSR->SetCaption("制单：" + VoucherProfile().OperatorName);
    EnableSave(false);
    modified_ = false;
    saved_ = true;
    DateEditRQ->SetEnabled(false);
}

// Runs the same checks as a save and shows the outcome, but writes nothing and leaves modified_
// and saved_ alone.
void TFormPZ::TrialAuditCommand() {
    THStringGridPz->HideEditor();
    const std::string findings = CheckVoucher();
    SysMessageBox(findings.empty()
                      ? "该凭证通过试审核，正式审核在《Tavo账务处理系统》中完成。"
                      : findings,
                  WarningMessage, SysButtons({smOK}));
    DateEditRQ->SetEnabled(false);
}

// True means the caller may go on, because the changes were either saved or given up; false means
// stay, after a cancel or a save that failed.
bool TFormPZ::ConfirmSaveChanges() {
    const vcl::TModalResult answer =
        SysMessageBox("当前数据信息已被修改，确定存盘吗？", WarningMessage,
                      SysButtons({smSave, smAbolish, smMyCancel}));
    if (answer == mrSave) {
        SaveCommand();
        // SaveCommand returns nothing, so success is read from the flags. saved_ alone would not
        // do, since it may still be true from an earlier save.
        return saved_ && !modified_;
    }
    if (answer == mrAbolish) {
        // Giving up only clears the flag; the grid keeps the edited cells.
        modified_ = false;
        return true;
    }
    return false;
}

}  // namespace common

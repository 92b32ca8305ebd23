/*
 * Fills the fixed-asset change table FA_Bdd from two kinds of legacy data. Changes joins change
 * lines to the vouchers of the same year and lets ResolveChange work out the kind and the two
 * values. Adjustments reads the monthly corrections of accumulated depreciation from the card
 * files and takes reason, date and names from the vouchers. Each runs once for posted and once for
 * unposted data, and state.changeNumber numbers the records.
 */
#include <filesystem>

#include "platform/base/formatting.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/faconversions.h"
#include "setkeeper/legacyimport/faimport.h"
#include "setkeeper/legacyimport/legacytext.h"

namespace setkeeper::legacyimport {

namespace {

// The maximum of an empty table is null, which is not an integer, so the result is 0 and numbering
// begins at 1.
int HighestChangeNumber(TImportRun& run) {
    sqlserver::BatchResult result = run.Target().ExecuteBatch("select max(bddbh) cc from FA_Bdd");
    const std::vector<sqlserver::Value>* row = result.FirstRow();
    const auto* number = row ? std::get_if<std::int64_t>(&(*row)[0]) : nullptr;
    return number ? static_cast<int>(*number) : 0;
}

// Whether two legacy values are the same: their texts, trimmed.
bool Same(const bde::DbfRecord& a, const char* column, const bde::DbfRecord& b) {
    // Two blank values count as the same, so records with blank keys match each other.
    return base::TrimBlanks(a.AsString(column)) == base::TrimBlanks(b.AsString(column));
}

// The kind and the values before and after of a change line (`posted`: the value after of a
// value change is its amount, added to or taken from the value before).
void ResolveChange(const bde::DbfRecord& line, const bde::DbfRecord& voucher, bool posted,
                   TTargetRow& target) {
    std::string kind = MapChangeItem(line.AsString("bdxm"));
    std::string before = line.AsString("bdq"), after = line.AsString("bdh");
    // A value change is refined by the voucher's direction. Thousands separators go first, since
    // TextToAmount would fail on them.
    if (kind == "0") {
        before = StripCommas(before);
        after = StripCommas(after);
        const double from = TextToAmount(before);
        const std::string direction(base::TrimBlanks(voucher.AsString("ZJ")));
        // A value before of zero, or none at all, makes this a first value: the value after is
        // kept as given, whatever the direction.
        if (from == 0) {
            kind = "1";
        } else if (direction == "增") {
            // For a posted line the value after is only the amount of change: 1,000 before and 200
            // after give 1200 for an increase and 800 for a decrease. An unposted line keeps its
            // 200.
            kind = "Z";
            if (posted) after = base::FloatToStr(from + TextToAmount(after));
        } else if (direction == "减") {
            kind = "J";
            if (posted) after = base::FloatToStr(from - TextToAmount(after));
        } else {
            kind = "O";
        }
    }
    target.Text("bdlx", kind);
    // Kind F is a change of depreciation method, so its names become method codes; other kinds
    // keep their texts.
    target.Text("bdqnr", kind == "F" ? MapMethodName(before) : before);
    target.Text("bdhnr", kind == "F" ? MapMethodName(after) : after);
}

// Steps 6 and 7: the change lines of each year joined to their vouchers.
void Changes(TImportRun& run, TFaState& state, bool posted) {
    run.Begin(posted ? "开始升级卡片变动数据(已记账部分)" : "开始升级卡片变动数据(未记账部分)");
    const std::string pattern = posted ? "bdh????.dbf" : "bdq????.dbf";
    std::vector<std::string> found = run.Find(pattern);
    if (found.empty())
        run.Missing(posted ? "找不到记账後变动数据库" : "找不到记账前变动数据库",
                    std::string(posted ? "找不到记账後变动数据库(" : "找不到记账前变动数据库(") +
                        pattern + ")\r\r继续吗?");
    // The posted pass comes first and counts from 1. The unposted pass continues after the highest
    // number in the table, so the two do not collide.
    if (!run.Checking()) state.changeNumber = posted ? 0 : HighestChangeNumber(run);
    for (std::size_t f = 0; f < found.size(); ++f) {
        const std::string year = TImportRun::NameYear(found[f], 4);
        std::unique_ptr<TLegacyRows> lines = run.Open(found[f]);
        // The voucher file shares folder and year with the change file: bdh2003.dbf goes with
        // bdk2003.dbf, and bdq2003.dbf with bdsr2003.dbf. Both are opened before the checking
        // test, so a checking run covers the pair.
        std::unique_ptr<TLegacyRows> vouchers =
            run.Open(LegacyFileBeside(found[f], (posted ? "bdk" : "bdsr") + year + ".dbf"));
        if (run.Checking()) continue;
        // Asked once, with the first posted file. Asking again later would concern records this
        // import has just written.
        if (posted && f == 0) run.ExistingData({"FA_Bdd"});
        run.ImportFile(*lines, [&](TLegacyRows& rows) {
            for (std::size_t i = 0; i < rows.Count(); ++i) {
                const bde::DbfRecord& line = rows.Row(i);
                // Each line is held against all vouchers of the year. Every match gives a record
                // with a number of its own, and a line without a match gives none.
                for (std::size_t v = 0; v < vouchers->Count(); ++v) {
                    const bde::DbfRecord& voucher = vouchers->Row(v);
                    if (!Same(line, "PZXH", voucher) || (posted && !Same(line, "pzrq", voucher)))
                        continue;
                    run.AtRow(rows, i);
                    const std::string auditor = voucher.AsString("sh");
                    TTargetRow target("FA_Bdd");
                    target.Number("bddbh", ++state.changeNumber);
                    target.Text("gddm", line.AsString("gddm"));
                    ResolveChange(line, voucher, posted, target);
                    target.Text("bmyy", voucher.AsString("zy"));
                    target.Text("bdrq", DateToYmdText(voucher.AsDate("pzrq")));
                    target.Text("jsr", voucher.AsString("sr")).Text("sxr", auditor);
                    target.Text("bzpz", posted ? "1" : "0");
                    // Posted changes always count as audited, unposted ones only when the voucher
                    // names an auditor.
                    target.Text("ysh", posted || !auditor.empty() ? "1" : "0");
                    run.Store(target, FaFailureText);
                    run.Stored();
                }
            }
        });
    }
    run.End(posted ? "变动数据(已记账部分)升级完毕" : "变动数据(未记账部分)升级完毕");
}

// Steps 8 and 9: each month's adjustment of a card's accumulated depreciation becomes a change
// record, its values worked back from the card's final accumulated depreciation.
void Adjustments(TImportRun& run, TFaState& state, bool posted) {
    run.Begin(posted ? "开始升级卡片累计折旧变动数据(已记账部分)"
                     : "开始升级卡片累计折旧变动数据(未记账部分)");
    const std::string pattern = posted ? "bdk????.dbf" : "bdsr????.dbf";
    std::vector<std::string> found = run.Find(pattern);
    if (found.empty())
        run.Missing("找不到卡片变动数据库", "找不到卡片变动数据库(f_" + pattern + ")\r\r继续吗?");
    // Continues after the records the earlier passes have written, so their numbers are not used
    // again.
    if (!run.Checking()) state.changeNumber = HighestChangeNumber(run);
    for (const std::string& path : found) {
        // The second argument is where the year begins in the file name, counted from 1: 4 after
        // bdk, 5 after bdsr.
        const std::string year = TImportRun::NameYear(path, posted ? 4 : 5);
        std::unique_ptr<TLegacyRows> vouchers = run.Open(path);
        std::unique_ptr<TLegacyRows> cards = run.Open(LegacyFileBeside(path, "f_kp" + year + ".dbf"));
        if (run.Checking()) continue;
        run.ImportFile(*cards, [&](TLegacyRows& rows) {
            for (std::size_t i = 0; i < rows.Count(); ++i) {
                const bde::DbfRecord& card = rows.Row(i);
                run.AtRow(rows, i);
                for (std::size_t v = 0; v < vouchers->Count(); ++v) {
                    const bde::DbfRecord& voucher = vouchers->Row(v);
                    if (!Same(card, "gddm", voucher)) continue;
                    const std::string auditor = voucher.AsString("sh");
                    for (int month = 1; month <= 12; ++month) {
                        const double adjustment = card.AsFloat("ljzj" + std::to_string(month));
                        // Months without a correction are skipped, and so are negative ones.
                        if (adjustment <= 0.0001) continue;
                        // The card holds only the final total, so the later months' corrections
                        // and depreciation are taken off again. With a total of 1000, a correction
                        // of 50 in month 10, depreciation of 20 in months 11 and 12 and a
                        // correction of 30 in month 12, the value after is 1000 - 20 - 50 = 930
                        // and the value before is 880. For month 12 nothing is taken off.
                        double after = card.AsFloat("ljzj");
                        for (int later = month + 1; later <= 12; ++later)
                            after -= card.AsFloat("ljzj" + std::to_string(later)) +
                                     card.AsFloat("zj" + std::to_string(later));
                        TTargetRow target("FA_Bdd");
                        target.Number("bddbh", ++state.changeNumber);
                        target.Text("gddm", card.AsString("gddm")).Text("bdlx", "L");
                        target.Text("bdqnr", base::FloatToStr(after - adjustment));
                        target.Text("bdhnr", base::FloatToStr(after));
                        target.Text("bmyy", voucher.AsString("zy"));
                        target.Text("bdrq", DateToYmdText(voucher.AsDate("pzrq")));
                        target.Text("jsr", voucher.AsString("sr")).Text("sxr", auditor);
                        target.Text("bzpz", "0").Text("ysh", auditor.empty() ? "0" : "1");
                        run.Store(target, FaFailureText);
                    }
                }
                // Called once per card, however many records it gave.
                run.Stored();
            }
        });
    }
    run.End(posted ? "累计折旧变动数据(已计账部分)升级完毕" : "变动数据(累计折旧部分)升级完毕");
}

}  // namespace

// The posted changes have to come first: that pass restarts the numbering and asks about existing
// data, while the other three continue from what the table then holds.
void ImportFaChanges(TImportRun& run, TFaState& state) {
    Changes(run, state, true);
    Changes(run, state, false);
    Adjustments(run, state, false);
    Adjustments(run, state, true);
}

}  // namespace setkeeper::legacyimport

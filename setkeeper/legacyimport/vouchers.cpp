/*
 * Reads the legacy voucher and summary files and stores them as target rows through the import
 * run. ImportVouchers walks the unposted files, then the posted ones, and hands each to
 * ReadVouchers, which sorts the rows, gathers neighbours with the same number and period into one
 * Voucher and passes it to StoreVoucher when the next group begins or the rows end. The run is
 * shared by all steps: it holds the current period in groupKey2, the current legacy row, and the
 * log. ImportSummaries is simpler and turns each legacy row into one target row.
 */
#include "setkeeper/legacyimport/vouchers.h"

#include <vector>

#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/importrun.h"
#include "setkeeper/legacyimport/legacytext.h"

namespace setkeeper::legacyimport {

namespace {

// Header columns copied from the legacy columns of the same name.
constexpr const char* HeaderTexts[] = {"sr", "sh", "jsr", "jzr", "pzhzkmdy", "pzhzbz"};
// Line columns: target, legacy, whether a number.
struct LineColumn {
    const char* target;
    const char* legacy;
    bool number;
};
// The flag picks the accessor in ReadVouchers: true reads with AsFloat and writes a number, false
// copies text. wldrq is absent because it needs a date conversion and is written separately.
constexpr LineColumn LineColumns[] = {
    {"zy", "zy", false},     {"kmdm", "kmdm", false}, {"wbdm", "wbdm", false},
    {"hl", "hl", true},      {"jdbz", "jd", false},   {"wbje", "wb", true},
    {"je", "RMB", true},     {"spz", "YSPZ", false},  {"sl", "sl", true},
    {"dj", "dj", true},      {"bmdm", "bmdm", false}, {"wldm", "wldm", false},
    {"xmdm", "xmdm", false}};

// A voucher being gathered: its header and lines, the legacy row of each line.
struct Voucher {
    TTargetRow header{"GL_Pzml"};
    std::vector<TTargetRow> lines;
    // Runs parallel to lines: rows[i] is the legacy row that lines[i] came from, so both must grow
    // together.
    std::vector<std::size_t> rows;
    std::size_t headerRow = 0;
    double debit = 0;
};

void StoreVoucher(TImportRun& run, TLegacyRows& rows, Voucher& voucher) {
    // The debit total can be written only now, since it is complete only after the last line has
    // been gathered.
    voucher.header.Number("pzje", voucher.debit);
    // Gathering has moved the run on to a later row by this point, so the position is set back to
    // the row the header came from; the loop below does the same for each line.
    run.AtRow(rows, voucher.headerRow);
    // When the header is refused, the lines are given up as a whole and the log names the period,
    // the number and how many lines were left out.
    if (!run.Store(voucher.header, TImportRun::FailureText2)) {
        run.Append("凭证 " + voucher.header.Value("kjqj") + " " + voucher.header.Value("pzh") +
                   " 的凭证目录未能写入, 其 " + std::to_string(voucher.lines.size()) +
                   " 条凭证内容未写入");
        return;
    }
    for (std::size_t i = 0; i < voucher.lines.size(); ++i) {
        run.AtRow(rows, voucher.rows[i]);
        run.Store(voucher.lines[i], TImportRun::FailureText2);
        run.Stored();
    }
}

void ReadVouchers(TImportRun& run, TLegacyRows& rows, const std::string& year, bool posted) {
    // Each row is compared only with the group now open, so the rows of one voucher must be
    // adjacent; without the sort, scattered rows would become several headers with the same
    // number.
    rows.SortBy({"pzrq", "pzh"});
    // The key lives in the run and outlasts a file, so it is emptied before the next file's rows
    // are compared with it.
    run.groupKey2.clear();
    std::string number;
    Voucher voucher;
    bool open = false;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const bde::DbfRecord& row = rows.Row(i);
        run.AtRow(rows, i);
        const std::string rowNumber = row.AsString("pzh");
        const std::string_view date = row.Raw("pzrq");
        // A row with a blank number or a blank period is passed over before the group comparison,
        // so it neither adds a line nor closes the voucher that is open.
        if (base::TrimBlanks(rowNumber).empty() ||
            base::TrimBlanks(date.substr(0, std::min<std::size_t>(2, date.size()))).empty())
            continue;
        const std::string period = VoucherPeriod(year, date);
        const std::string padded = PadVoucherNumber(rowNumber);
        // The period is part of the comparison because the same number can occur again in another
        // period. The number is compared as read; the padded form is used only for the output.
        if (!open || rowNumber != number || period != run.groupKey2) {
            if (open) StoreVoucher(run, rows, voucher);
            // A fresh Voucher also resets the debit sum, the lines and their row numbers, which
            // would otherwise run on into this voucher.
            voucher = Voucher{};
            open = true;
            number = rowNumber;
            run.groupKey2 = period;
            voucher.headerRow = i;
            TTargetRow& header = voucher.header;
            header.Text("kjqj", period).Text("pzly", " ").Text("pzh", padded);
            header.Text("pzrq", VoucherDate(year, date)).Number("fjzs", row.AsFloat("fjzs"));
            for (const char* column : HeaderTexts) header.Text(column, row.AsString(column));
            header.Text("srrq", " ").Text("shrq", " ").Text("jzrq", " ");
            header.Text("pzzy", row.AsString("zy"));
            // Posted rows get 3 whatever sh holds; an unposted voucher gets 1 when sh is empty on
            // its first row and 2 when it is filled.
            header.Number("zt", posted ? 3 : row.AsString("sh").empty() ? 1 : 2);
        }
        TTargetRow line("GL_Pznr");
        line.Text("kjqj", period).Text("pzly", " ").Text("pzh", padded);
        // Numbers start at 1 in each voucher: the line is not yet in the list, so with two lines
        // gathered this one gets 3.
        line.Number("flh", static_cast<double>(voucher.lines.size() + 1));
        for (const LineColumn& column : LineColumns) {
            if (column.number)
                line.Number(column.target, row.AsFloat(column.legacy));
            else
                line.Text(column.target, row.AsString(column.legacy));
        }
        line.Text("wldrq", DateToYmdText(row.AsDate("wldrq")));
        // Only rows marked 借 count towards the header's amount: 借 rows of 100 and 50 beside
        // another row of 150 give pzje 150, not 300.
        if (row.AsString("jd") == "借") voucher.debit += row.AsFloat("RMB");
        voucher.lines.push_back(std::move(line));
        voucher.rows.push_back(i);
    }
    // No later row closes the last group, so it is stored here; when no row qualified, nothing is
    // open and nothing is stored.
    if (open) StoreVoucher(run, rows, voucher);
}

}  // namespace

std::string VoucherPeriod(const std::string& year, std::string_view legacyDate) {
    std::string period(legacyDate.substr(0, std::min<std::size_t>(2, legacyDate.size())));
    // Only a leading blank is replaced: year "1998" and date " 30115" give "199803". An empty date
    // gives the year alone.
    if (!period.empty() && period[0] == ' ') period[0] = '0';
    return year + period;
}

std::string VoucherDate(const std::string& year, std::string_view legacyDate) {
    // Skips the two period characters and takes up to four more: year "1998" and " 3 315" give
    // "19980315". A date of two characters or fewer yields just the year.
    std::string day(legacyDate.size() > 2 ? legacyDate.substr(2, 4) : std::string_view());
    for (char& c : day)
        if (c == ' ') c = '0';
    return year + day;
}

void ImportVouchers(TImportRun& run) {
    const TSectionFiles unposted{"A_pz????.dbf", "找不到凭证数据库", "找不到凭证数据库\r\r继续吗?"};
    const TSectionFiles posted{"A_Z????.dbf", "找不到凭证数据库", "找不到凭证数据库\r\r继续吗?"};
    run.Begin("开始升级凭证目录及内容数据");
    run.Append("开始升级未记账凭证数据");
    run.EachFile(unposted, {"GL_Pzml", "GL_Pznr"}, [&](TLegacyRows& rows) {
        // The 5 matches the file pattern: after the fixed "A_pz" the variable part begins at the
        // fifth character. For "A_Z" it begins at the fourth, hence the 4 in the posted pass.
        ReadVouchers(run, rows, TImportRun::NameYear(rows.Path(), 5), false);
    });
    run.Append("开始升级凭证目录及内容数据");
    run.Append("开始升级已记账凭证数据");
    run.EachFile(posted, {}, [&](TLegacyRows& rows) {
        ReadVouchers(run, rows, TImportRun::NameYear(rows.Path(), 4), true);
    });
    run.End("凭证目录及内容数据升级完毕.");
}

void ImportSummaries(TImportRun& run) {
    run.Begin("开始升级凭证摘要数据");
    run.EachFile({"hjcz.dbf", "找不到凭证摘要数据库", "找不到凭证摘要数据库(hjcz.dbf)\r\r继续吗?"},
                 {"GL_Pzzy"}, [&](TLegacyRows& rows) {
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         run.AtRow(rows, i);
                         TTargetRow target("GL_Pzzy");
                         // The code is the row's position counted from 1, so the first legacy row
                         // gets "1"; it depends on the order in which the rows are read.
                         target.Text("zydm", std::to_string(i + 1));
                         target.Text("zynr", rows.Row(i).AsString("czcz"));
                         run.Store(target, TImportRun::FailureText3);
                         run.Stored();
                     }
                 });
    run.End("凭证摘要升级完毕.");
}

}  // namespace setkeeper::legacyimport

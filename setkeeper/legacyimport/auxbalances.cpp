/*
 * Copies yearly legacy balance files into GL_Fzye, steered by a table that gives each family its
 * file pattern, columns and balance kind. ImportAuxiliaryBalances takes the families in table
 * order and has the run call back for each file's rows. AppendedFamily handles the department
 * files, which need repeats dropped and the side of a single opening amount worked out; RowFamily
 * handles the rest. Both build their target row with BalanceRow, and the run object carries the
 * file's year and the group keys.
 */
#include "setkeeper/legacyimport/auxbalances.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/base/paths.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/importrun.h"

namespace setkeeper::legacyimport {

namespace {

// One family of auxiliary balances: its texts, legacy file and columns, and its balance kind.
// opening2 is null where the legacy table holds one opening field; code2 null for a single
// breakdown. The department families are appended sorted with a group skip; the others go row
// by row in table order.
struct Family {
    const char* startText;
    const char* notFoundText;
    const char* question;
    const char* endText;
    const char* pattern;
    // Three characters: the first two name the breakdowns (0 department, 1 project, 3 partner,
    // with a blank second for a single one), the third the value: B base currency, W foreign
    // currency, S quantity. "03W" is department and partner in foreign currency.
    const char* kind;  // yeblx
    // The legacy column copied to fzdm1; code2 goes to fzdm2. They must follow the same order as
    // the digits in kind.
    const char* code1;
    const char* code2;
    // With both columns named, opening1 is the debit opening (ncj) and opening2 the credit opening
    // (ncd). With one, the side is decided row by row in AppendedFamily.
    const char* opening1;
    const char* opening2;
    // Completed with a period number from 1 to 13: "bmjf" reads bmjf1 to bmjf13.
    const char* debitPrefix;
    const char* creditPrefix;
    // Chooses AppendedFamily over RowFamily and also turns off the rounding in Value.
    bool appended;
};

// The order counts. The project quantity entry ("1 S") sets off the rebuild of GL_Xmkm, which
// reads what GL_Fzye holds at that moment, so the project entries above it must stay above it.
constexpr Family Families[] = {
    {"开始部门余额表(本位币)数据", "找不到部门余额表(本位币)数据库",
     "找不到开始部门余额表(本位币)数据库(bmkm????.dbf)\r\r继续吗?", "部门余额表(本位币)升级完毕.",
     "Bmkm????.dbf", "0 B", "bmdm", nullptr, "ncye", nullptr, "bmjf", "bmdf", true},
    {"开始部门余额表(外币)数据", "找不到部门余额表(外币)数据库",
     "找不到开始部门余额表(外币)数据库(bmwb????.dbf)\r\r继续吗?", "部门余额表(外币)升级完毕.",
     "Bmwb????.dbf", "0 W", "bmdm", nullptr, "bmwbye", nullptr, "bmjfwb", "bmdfwb", true},
    {"开始部门余额表(数量)数据", "找不到部门余额表(数量)数据库",
     "找不到开始部门余额表(数量)数据库(bmsl????.dbf)\r\r继续吗?", "部门余额表(数量)升级完毕.",
     "Bmsl????.dbf", "0 S", "bmdm", nullptr, "bmslye", nullptr, "bmjfsl", "bmdfsl", true},
    {"开始项目余额表(本位币)数据", "找不到项目余额表(本位币)数据库",
     "找不到项目余额表(本位币)数据库(xmkm????.dbf)\r\r继续吗?", "项目余额表(本位币)升级完毕.",
     "Xmkm????.dbf", "1 B", "xmdm", nullptr, "ncj", "ncd", "yj", "yd", false},
    {"开始项目余额表(外币)数据", "找不到项目余额表(外币)数据库",
     "找不到项目余额表(外币)数据库(xmwb????.dbf)\r\r继续吗?", "项目余额表(外币)升级完毕.",
     "Xmwb????.dbf", "1 W", "xmdm", nullptr, "ncjfwb", "ncdfwb", "jfwb", "dfwb", false},
    {"开始项目余额表(数量)数据", "找不到项目余额表(数量)数据库",
     "找不到项目余额表(数量)数据库(xmsl????.dbf)\r\r继续吗?", "项目余额表(数量)升级完毕.",
     "Xmsl????.dbf", "1 S", "xmdm", nullptr, "xmjfsl0", "xmdfsl0", "xmjfsl", "xmdfsl", false},
    {"开始部门项目金额余额表(本位币)数据", "找不到部门项目金额余额表(本位币)数据库",
     "找不到部门项目金额余额表(本位币)数据库(bmxm????.dbf)\r\r继续吗?",
     "部门项目金额余额表(本位币)升级完毕.", "Bmxm????.dbf", "01B", "bmdm", "xmdm", "ncjfye",
     "ncdfye", "jf", "df", false},
    {"开始部门项目金额余额表(外币)数据", "找不到部门项目金额余额表(外币)数据库",
     "找不到部门项目金额余额表(外币)数据库(bmxw????.dbf)\r\r继续吗?",
     "部门项目金额余额表(外币)升级完毕.", "BmXW????.dbf", "01W", "bmdm", "xmdm", "ncjfwb",
     "ncdfwb", "jfwb", "dfwb", false},
    {"开始部门项目金额余额表(数量)数据", "找不到部门项目金额余额表(数量)数据库",
     "找不到部门项目金额余额表(数量)数据库(bmxs????.dbf)\r\r继续吗?",
     "部门项目金额余额表(数量)升级完毕.", "BmXS????.dbf", "01S", "bmdm", "xmdm", "ncjfsl",
     "ncdfsl", "jfsl", "dfsl", false},
    {"开始部门往来科目库(本位币)数据", "找不到部门往来科目库(本位币)",
     "找不到部门往来科目库(本位币)(bmwl????.dbf)\r\r继续吗?", "部门往来科目库(本位币)升级完毕.",
     "Bmwl????.dbf", "03B", "bmdm", "dwbh", "ncjfye", "ncdfye", "bmjf", "bmdf", false},
    {"开始部门往来科目库(外币)数据", "找不到部门往来科目库(外币)",
     "找不到部门往来科目库(外币)(bmww????.dbf)\r\r继续吗?", "部门往来科目库(外币)升级完毕.",
     "Bmww????.dbf", "03W", "bmdm", "dwbh", "ncjfwb", "ncdfwb", "jfwb", "dfwb", false},
    {"开始部门往来科目库(数量)数据", "找不到部门往来科目库(数量)数据库",
     "找不到部门往来科目库(数量)数据库(bmws????.dbf)\r\r继续吗?", "部门往来科目库(数量)升级完毕.",
     "Bmws????.dbf", "03S", "bmdm", "dwbh", "ncjfsl", "ncdfsl", "jfsl", "dfsl", false},
    {"开始(单位)往来金额余额表(本位币)数据", "找不到(单位)往来金额余额表(本位币)",
     "找不到(单位)往来金额余额表(本位币)(wlkm????.dbf)\r\r继续吗?",
     "(单位)往来金额余额表(本位币)升级完毕.", "Wlkm????.dbf", "3 B", "dwbh", nullptr, "ncjfye",
     "ncdfye", "wljf", "wldf", false},
    {"开始(单位)往来金额余额表(外币)数据", "找不到(单位)往来金额余额表(外币)",
     "找不到(单位)往来金额余额表(外币)(wlwb????.dbf)\r\r继续吗?",
     "(单位)往来金额余额表(外币)升级完毕.", "Wlwb????.dbf", "3 W", "dwbh", nullptr, "ncjfwb",
     "ncdfwb", "wljfwb", "wldfwb", false},
    {"开始(单位)往来金额余额表(数量)数据", "找不到(单位)往来金额余额表(数量)数据库",
     "找不到(单位)往来金额余额表(数量)数据库(wlsl????.dbf)\r\r继续吗?",
     "(单位)往来金额余额表(数量)升级完毕.", "Wlsl????.dbf", "3 S", "dwbh", nullptr, "ncjfsl",
     "ncdfsl", "wljfsl", "wldfsl", false},
    {"开始项目往来金额余额表(本位币)数据", "找不到项目往来金额余额表(本位币)",
     "找不到项目往来金额余额表(本位币)(xmwl????.dbf)\r\r继续吗?",
     "项目往来金额余额表(本位币)升级完毕.", "Xmwl????.dbf", "13B", "xmdm", "dwbh", "ncjfye",
     "ncdfye", "wljf", "wldf", false},
    {"开始项目往来金额余额表(外币)数据", "找不到项目往来金额余额表(外币)",
     "找不到项目往来金额余额表(外币)(xmww????.dbf)\r\r继续吗?",
     "项目往来金额余额表(外币)升级完毕.", "XmWW????.dbf", "13W", "xmdm", "dwbh", "ncjfwb",
     "ncdfwb", "jfwb", "dfwb", false},
    {"开始项目往来金额余额表(数量)数据", "找不到项目往来金额余额表(数量)数据库",
     "找不到项目往来金额余额表(数量)数据库(xmws????.dbf)\r\r继续吗?",
     "项目往来金额余额表(数量)升级完毕.", "XmWS????.dbf", "13S", "xmdm", "dwbh", "ncjfsl",
     "ncdfsl", "jfsl", "dfsl", false},
};

char ValueKind(const Family& family) { return family.kind[2]; }

using DepartmentKey = std::tuple<std::string, std::string, std::string>;  // kmdm, wbdm, bmdm

// The directions of the department base-currency table of the same year beside a department
// foreign-currency table, by account, currency and department.
std::map<DepartmentKey, bool> DepartmentDebits(const TLegacyRows& rows) {
    std::map<DepartmentKey, bool> debits;
    // The companion file is found by name in the same folder: a currency file of the year 2001
    // leads to Bmkm2001.dbf.
    std::filesystem::path folder = std::filesystem::path(rows.Path()).parent_path();
    std::optional<std::string> base = base::paths::FindPathNoCase(
        folder.string() + "/", "Bmkm" + TImportRun::NameYear(rows.Path()) + ".dbf");
    // With an empty map AppendedFamily finds no direction and puts each foreign-currency opening
    // on the credit side.
    if (!base) return debits;
    TLegacyRows table(*base);
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const bde::DbfRecord& row = table.Row(i);
        // emplace keeps the first row of a repeated key and ignores later ones. Only "借" counts as
        // debit; a blank or other text gives false.
        debits.emplace(DepartmentKey{row.AsString("kmdm"), row.AsString("wbdm"), row.AsString("bmdm")},
                       base::TrimBlanks(row.AsString("ncyefx")) == "借");
    }
    return debits;
}

// Amounts of the row-by-row families are kept to the cent; quantities keep every decimal.
double Value(const Family& family, const bde::DbfRecord& row, const std::string& column) {
    double value = row.AsFloat(column);
    // Department amounts pass unrounded as well, not only quantities. For the other families
    // 12.346 becomes 12.35.
    if (family.appended || ValueKind(family) == 'S') return value;
    return base::RoundHalfAway15(value, 2);
}

// Builds the part common to both paths. The year comes from the run, not from the row, and fzdm2
// is set only for a double breakdown.
TTargetRow BalanceRow(TImportRun& run, const Family& family, const bde::DbfRecord& row) {
    TTargetRow target("GL_Fzye");
    target.Text("kjnd", run.fileYear).Text("kmdm", row.AsString("kmdm"));
    target.Text("yeblx", family.kind).Text("fzdm1", row.AsString(family.code1));
    if (family.code2) target.Text("fzdm2", row.AsString(family.code2));
    target.Text("wbdm", row.AsString("wbdm"));
    // For a single opening column nothing is set here; AppendedFamily adds ncj or ncd to the
    // returned row.
    if (family.opening2) {
        target.Number("ncj", Value(family, row, family.opening1));
        target.Number("ncd", Value(family, row, family.opening2));
    }
    // For the prefixes "wljf" and "wldf", period 3 copies wljf3 to yj3 and wldf3 to yd3.
    for (int n = 1; n <= 13; ++n) {
        const std::string period = std::to_string(n);
        target.Number("yj" + period, Value(family, row, family.debitPrefix + period));
        target.Number("yd" + period, Value(family, row, family.creditPrefix + period));
    }
    return target;
}

void AppendedFamily(TImportRun& run, const Family& family, TLegacyRows& rows) {
    std::map<DepartmentKey, bool> debits;
    // Only the foreign-currency family looks its directions up in another file, so the map stays
    // empty for the other two.
    if (ValueKind(family) == 'W') debits = DepartmentDebits(rows);
    // Sorting brings rows with the same account, currency and department together, so comparing
    // with the previous key is enough to notice a repeat.
    rows.SortBy({"kmdm", "wbdm", family.code1});
    // The keys live in the run and outlast a file. Left uncleared, the last group of one year's
    // file could match the first row of the next and drop it.
    run.groupKey1.clear();
    run.groupKey2.clear();
    run.groupKey3.clear();
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const bde::DbfRecord& row = rows.Row(i);
        run.AtRow(rows, i);
        const std::string account = row.AsString("kmdm");
        const std::string currency = row.AsString("wbdm");
        const std::string department = row.AsString(family.code1);
        // The first row of a group is stored; the amounts of later ones are dropped, not added up.
        if (account == run.groupKey1 && currency == run.groupKey2 && department == run.groupKey3)
            continue;
        run.groupKey1 = account;
        run.groupKey2 = currency;
        run.groupKey3 = department;
        double opening = row.AsFloat(family.opening1);
        bool debit = false;
        // The opening is one amount without its own debit and credit columns. Base currency takes
        // the side from the row's ncyefx, foreign currency from the base-currency row with the
        // same key, and quantity from the sign.
        switch (ValueKind(family)) {
        case 'B': debit = base::TrimBlanks(row.AsString("ncyefx")) == "借"; break;
        case 'W': {
            // A key with no base-currency row counts as credit.
            auto found = debits.find({account, currency, department});
            debit = found != debits.end() && found->second;
            break;
        }
        default:
            // The sign becomes the side, so the stored amount is not negative: -5 is stored as 5
            // in ncd, 5 as 5 in ncj, and zero goes to the debit side.
            debit = opening >= 0;
            if (!debit) opening = -opening;
        }
        TTargetRow target = BalanceRow(run, family, row);
        // Sets just one of the two opening columns; the other is left out of the row.
        target.Number(debit ? "ncj" : "ncd", opening);
        run.Store(target, TImportRun::FailureText3);
        run.Stored();
    }
}

// Rows are neither sorted nor compared, so repeated keys are each stored. BalanceRow already fills
// both openings here, as these families name two opening columns.
void RowFamily(TImportRun& run, const Family& family, TLegacyRows& rows) {
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        run.AtRow(rows, i);
        run.Store(BalanceRow(run, family, rows.Row(i)), TImportRun::FailureText3);
        run.Stored();
    }
}

}  // namespace

void ImportAuxiliaryBalances(TImportRun& run) {
    for (const Family& family : Families) {
        run.Begin(family.startText);
        // True for the first family alone ("0 B"), so GL_Fzye is named to EachFile once per import
        // and the later families pass an empty list.
        const bool asks = family.appended && ValueKind(family) == 'B';
        run.EachFile({family.pattern, family.notFoundText, family.question},
                     asks ? std::vector<std::string>{"GL_Fzye"} : std::vector<std::string>{},
                     [&](TLegacyRows& rows) {
                         if (family.appended)
                             AppendedFamily(run, family, rows);
                         else
                             RowFamily(run, family, rows);
                     });
        run.End(family.endText);
        // Runs once, after the last single-project family. charindex picks the kinds containing a
        // 1, which are those with a project breakdown, where fzdm1 holds the project code for "1
        // B", "1 W" and "1 S". The same project and account recur across years, currencies and
        // value kinds, hence the distinct; rows without an account are left out.
        if (std::string(family.kind) == "1 S")
            run.Statement(
                "delete GL_Xmkm insert GL_Xmkm (xmdm, kmdm) select distinct fzdm1, kmdm from"
                " GL_Fzye where kmdm <> '' and charindex('1', yeblx) > 0");
    }
}

}  // namespace setkeeper::legacyimport

/*
 * Carries a legacy set's code tables into the target database, one function per section. A section
 * opens with run.Begin, gives run.EachFile a file name or pattern, the texts for a missing file,
 * the target tables and a handler, and closes with run.End. The handler calls AtRow before it
 * reads a row, fills a TTargetRow and hands it to the run to store. The run also carries state
 * between these steps: fileYear for the file in hand, groupKey1 for spotting repeated codes, and
 * cashFlowPresent.
 */
#include "setkeeper/legacyimport/codetables.h"

#include <string>
#include <vector>

#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/importrun.h"
#include "setkeeper/legacyimport/legacytext.h"

namespace setkeeper::legacyimport {

namespace {

// The coding-scheme columns of the set's parameters and the legacy columns they come from.
struct SchemeColumn {
    // Column written in the target row. The same struct serves the coding schemes, whose text goes
    // through CodingSchemeText, and the partner columns, whose text is copied as read.
    const char* target;
    const char* legacy;
};
constexpr SchemeColumn SchemeColumns[] = {
    {"kmbmfa", "dwkm"}, {"bmbmfa", "dwbm"}, {"xmbmfa", "dwxm"}, {"dwbmfa", "dwwl"}};

// The voucher-type columns, the same name in the legacy table and the target.
constexpr const char* VoucherTypeColumns[] = {
    "pzlxdm",   "pzlxjc",   "pzlxmc",   "pzjfkm_1", "pzjfkm_2", "pzdfkm_1",
    "pzdfkm_2", "pzbykm_1", "pzbykm_2", "pzbwkm_1", "pzbwkm_2"};

// Partner columns: target, legacy.
constexpr SchemeColumn PartnerColumns[] = {
    {"txdz", "dwdz"},  {"yb", "dwyb"},   {"lxrxm", "dwlxr"}, {"tel", "dwdh"},
    {"zzsh", "dwswh"}, {"khyh", "dwzh"}, {"dwwb", "dwwb"},   {"bizh", "dwbz"}};

// Finds the company row that belongs to the legacy folder being imported and copies its first
// period and coding schemes into the set's parameters. The company table lists several companies,
// so the folder in dwlj decides which row counts.
void CodingScheme(TImportRun& run) {
    run.Begin("开始升级编码方案");
    // Serves twice: as the last argument of EachFile and as the text the company folders are
    // looked for in. Nothing is put between the two parts, so LegacyFolder() has to end with a
    // backslash. The ".." is left unresolved on purpose of the match: D:\OLD\001\..\zwsys still
    // contains D:\OLD\001.
    const std::string searchText = run.LegacyFolder() + "..\\zwsys";
    run.EachFile(
        {"A_dwdm.dbf", "找不到账套参数库。", "找不到账套参数库(..\\zwsys\\A_dwdm.dbf)，\r\r继续吗?"},
        {},
        [&](TLegacyRows& rows) {
            for (std::size_t i = 0; i < rows.Count(); ++i) {
                const bde::DbfRecord& row = rows.Row(i);
                run.AtRow(rows, i);
                // A row of another company is reported as done and passed over; nothing is written
                // for it.
                if (!CompanyFolderMatches(row.AsString("dwlj"), searchText)) {
                    run.Stored();
                    continue;
                }
                TTargetRow target("GL_Ztcs");
                target.Text("qykjqj", FirstPeriodText(row.AsString("dwrq")));
                for (const SchemeColumn& column : SchemeColumns)
                    target.Text(column.target, CodingSchemeText(row.AsString(column.legacy)));
                // The cash flow scheme is looked for only in a version 3.1 set. If the file has no
                // dwxj column, the run's cashFlowPresent flag is cleared instead of a column being
                // read that does not exist.
                if (run.Version31()) {
                    if (rows.HasField("dwxj"))
                        target.Text("xjbmfa", CodingSchemeText(row.AsString("dwxj")));
                    else
                        run.cashFlowPresent = false;
                }
                // The parameters row must already exist, as this is an update and not an insert.
                // The condition picks the row with the lowest ztbh.
                run.StoreUpdate(target, "ztbh = (select min(ztbh) from GL_Ztcs)",
                                TImportRun::FailureText1);
                // The first matching company ends the handler, so a later row with the same folder
                // cannot overwrite the parameters.
                return;
            }
        },
        searchText);
    run.End("编码方案升级完毕.");
}

// Stores one row per currency code and year, with both rates of thirteen periods side by side in
// its columns.
void Currencies(TImportRun& run) {
    run.Begin("开始升级币种信息数据");
    run.EachFile({"A_hl????.dbf", "找不到币种信息数据库", "找不到币种信息数据库(A_hl????.dbf)\r\r继续吗?"},
                 {"PubBizh"}, [&](TLegacyRows& rows) {
                     const std::string year = run.fileYear;
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         const bde::DbfRecord& row = rows.Row(i);
                         run.AtRow(rows, i);
                         const std::string code = row.AsString("wbdm");
                         // A code the target already holds for this year is passed over, and
                         // Stored is not called for it.
                         if (run.Exists("PubBizh", {{"wbdm", code}, {"kmnd", year}, {"gsdm", ""}}))
                             continue;
                         TTargetRow target("PubBizh");
                         target.Text("wbdm", code).Text("kmnd", year);
                         // The value 2 in wbxsw is fixed for every currency; no legacy column is
                         // read for it.
                         target.Text("wbmc", row.AsString("wbmc")).Number("wbxsw", 2);
                         target.Text("wbzsfs", row.AsString("wbzsfs"));
                         // Column names are the same on both sides, so one string serves to read
                         // and to write: wbhl1 and wbjzhl1 up to wbhl13 and wbjzhl13.
                         for (int period = 1; period <= 13; ++period) {
                             for (const char* rate : {"wbhl", "wbjzhl"}) {
                                 std::string column = rate + std::to_string(period);
                                 target.Number(column, row.AsFloat(column));
                             }
                         }
                         run.Store(target, TImportRun::FailureText1);
                         run.Stored();
                     }
                 });
    run.End("币种信息数据升级完毕.");
}

void Departments(TImportRun& run) {
    run.Begin("开始部门信息");
    run.EachFile({"A_bm????.dbf", "找不到部门信息数据库", "找不到部门信息数据库(A_bm????.dbf)\r\r继续吗?"},
                 {"PubBmxx"}, [&](TLegacyRows& rows) {
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         const bde::DbfRecord& row = rows.Row(i);
                         run.AtRow(rows, i);
                         const std::string code = row.AsString("bmdm");
                         if (run.Exists("PubBmxx", {{"bmdm", code}, {"gsdm", ""}})) continue;
                         TTargetRow target("PubBmxx");
                         target.Text("gsdm", run.fileYear).Text("bmdm", code);
                         // The name is read as raw bytes because DropBrokenDoubleBytes works on
                         // the undecoded field; the code column goes through AsString.
                         target.Text("bmmc", DropBrokenDoubleBytes(row.Raw("bmmc")));
                         run.Store(target, TImportRun::FailureText1);
                         run.Stored();
                     }
                 });
    run.End("部门信息升级完毕.");
}

// The legacy rows hold only the day a period begins. Its end is the day before the next row
// begins, and its number is the row's position counted from 1. Rows are taken in file order
// without a sort, so both results depend on the file being in date order.
void Periods(TImportRun& run) {
    run.Begin("开始会计期间");
    run.EachFile({"A_yj????.dbf", "找不到会计期间数据库", "找不到会计期间数据库(A_yj.dbf)\r\r继续吗?"},
                 {"PubKjqj"}, [&](TLegacyRows& rows) {
                     // Row(0) is read just below, so an empty file has to leave here.
                     if (rows.Count() == 0) return;
                     // The last period has no following row and ends on 31 December of the year in
                     // which the first period begins, taken from the date and not from the file
                     // name: 20030101 gives 20031231.
                     const std::string yearEnd =
                         DateToYmdText(rows.Row(0).AsDate("kjbegin")).substr(0, 4) + "1231";
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         const bde::DbfRecord& row = rows.Row(i);
                         run.AtRow(rows, i);
                         TTargetRow target("PubKjqj");
                         target.Text("kjnd", run.fileYear).Number("kjqjxh", static_cast<double>(i + 1));
                         target.Text("qsrq", DateToYmdText(row.AsDate("kjbegin")));
                         // With periods beginning on 20030101 and 20030201, the first ends on
                         // 20030131.
                         target.Text("jsrq", i + 1 < rows.Count()
                                                 ? DateToYmdText(rows.Row(i + 1).AsDate("kjbegin") - 1)
                                                 : yearEnd);
                         target.Text("jzbz", row.AsString("jzbz"));
                         run.Store(target, TImportRun::FailureText1);
                         run.Stored();
                     }
                 });
    run.End("会计期间升级完毕.");
}

// Stores the first row of each partner code and, once per file, a region row that stands for all
// regions.
void Partners(TImportRun& run) {
    run.Begin("开始升级往来单位信息数据");
    // Runs once, ahead of the files. Inside the handler it would remove the region row that an
    // earlier file had just added.
    run.Statement("delete PUBDQZL");
    run.EachFile(
        {"Wldm????.dbf", "找不到往来单位信息数据库", "找不到往来单位信息数据库(Wldm????.dbf)\r\r继续吗?"},
        {"PubKszl"}, [&](TLegacyRows& rows) {
            // The comparison below looks only at the previous code, so equal codes have to be
            // neighbours.
            rows.SortBy({"dwbh"});
            // The key is shared with Projects and keeps its value from file to file. Without the
            // reset, a file starting with the code the last one ended with would lose that row. A
            // blank code equals the cleared key, so leading blank rows are skipped.
            run.groupKey1.clear();
            for (std::size_t i = 0; i < rows.Count(); ++i) {
                const bde::DbfRecord& row = rows.Row(i);
                run.AtRow(rows, i);
                // Codes are compared trimmed and in upper case, while dwdm receives the code as it
                // was read.
                const std::string group = base::UpperCase(base::TrimBlanks(row.AsString("dwbh")));
                if (group == run.groupKey1) continue;
                run.groupKey1 = group;
                TTargetRow target("PubKszl");
                target.Text("gsdm", run.fileYear).Text("dwdm", row.AsString("dwbh"));
                target.Text("dwmc", DropBrokenDoubleBytes(row.Raw("dwmc")));
                for (const SchemeColumn& column : PartnerColumns)
                    target.Text(column.target, row.AsString(column.legacy));
                run.Store(target, TImportRun::FailureText1);
                run.Stored();
            }
            // Added after the partners of each file, even when the file has no rows. It goes out
            // as a plain insert statement, not through Store.
            TTargetRow region("PUBDQZL");
            region.Text("DQDM", "").Text("GSDM", run.fileYear).Text("DQMC", "所有地区");
            region.Text("DQQC", "所有地区").Text("FZRDH", "").Text("FZRXM", "").Number("ZDQCD", 0);
            run.Statement(region.InsertText());
        });
    run.End("往来单位信息数据升级完毕.");
}

// Stores the first row of each project code. Codes are compared exactly as read, without the
// trimming and upper-casing used for partners.
void Projects(TImportRun& run) {
    run.Begin("开始升级项目基础资料数据");
    run.EachFile(
        {"A_Xm????.dbf", "找不到项目基础资料数据库", "找不到项目基础资料数据库(A_Xm????.dbf)\r\r继续吗?"},
        {"GL_Xmzl"}, [&](TLegacyRows& rows) {
            rows.SortBy({"xmdm"});
            run.groupKey1.clear();
            for (std::size_t i = 0; i < rows.Count(); ++i) {
                const bde::DbfRecord& row = rows.Row(i);
                run.AtRow(rows, i);
                const std::string code = row.AsString("xmdm");
                if (code == run.groupKey1) continue;
                std::string start = DateToYmdText(row.AsDate("ksrq"));
                std::string end = DateToYmdText(row.AsDate("jsrq"));
                TTargetRow target("GL_Xmzl");
                target.Text("gsdm", run.fileYear).Text("xmdm", code);
                target.Text("xmmc", DropBrokenDoubleBytes(row.Raw("xmmc")));
                // A project without dates is given the whole year of its file: for 2003, 20030101
                // to 20031231. Each end is filled in on its own, so one known date is kept.
                target.Text("ksrq", start.empty() ? run.fileYear + "0101" : start);
                target.Text("jsrq", end.empty() ? run.fileYear + "1231" : end);
                target.Text("bm", row.AsString("bm")).Text("ren", row.AsString("ren"));
                target.Text("zy", row.AsString("zy"));
                run.Store(target, TImportRun::FailureText1);
                run.Stored();
                run.groupKey1 = code;
            }
        });
    run.End("项目基础资料数据升级完毕.");
}

// Each pair is stored from the debit side: the debit account in kmdm, 借 as its direction, and the
// credit account as the counterpart it must not meet. The same three values decide whether the
// pair is already there.
void IllegalPairs(TImportRun& run) {
    run.Begin("开始升级非法科目对应关系数据");
    run.EachFile({"A_ff.dbf", "找不到非法科目对应关系数据库",
                  "找不到非法科目对应关系数据库(A_ff.dbf)\r\r继续吗?"},
                 {"GL_Ffkmgx"}, [&](TLegacyRows& rows) {
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         const bde::DbfRecord& row = rows.Row(i);
                         run.AtRow(rows, i);
                         const std::string debit = row.AsString("jfkm");
                         const std::string credit = row.AsString("dfkm");
                         if (run.Exists("GL_Ffkmgx",
                                        {{"kmdm", debit}, {"jdfx", "借"}, {"ffdykmdm", credit}}))
                             continue;
                         TTargetRow target("GL_Ffkmgx");
                         target.Text("kmdm", debit).Text("jdfx", "借").Text("ffdykmdm", credit);
                         target.Text("bz", "");
                         run.Store(target, TImportRun::FailureText2);
                         run.Stored();
                     }
                 });
    run.End("非法科目对应关系数据升级完毕.");
}

// Copies the voucher types column by column under unchanged names, skipping a code the target
// already has.
void VoucherTypes(TImportRun& run) {
    run.Begin("开始升级凭证类型数据");
    run.EachFile({"Pzlx????.dbf", "找不到凭证类型数据库", "找不到凭证类型数据库(Pzlx????.dbf)\r\r继续吗?"},
                 {"GL_Pzlx"}, [&](TLegacyRows& rows) {
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         const bde::DbfRecord& row = rows.Row(i);
                         run.AtRow(rows, i);
                         if (run.Exists("GL_Pzlx", {{"pzlxdm", row.AsString("pzlxdm")}, {"gsdm", ""}}))
                             continue;
                         TTargetRow target("GL_Pzlx");
                         for (const char* column : VoucherTypeColumns)
                             target.Text(column, row.AsString(column));
                         run.Store(target, TImportRun::FailureText2);
                         run.Stored();
                     }
                 });
    run.End("凭证类型数据升级完毕.");
}

}  // namespace

bool CompanyFolderMatches(std::string_view companyFolder, std::string_view searchText) {
    std::string folder = base::UpperCase(base::TrimBlanks(companyFolder));
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    // An empty search string is found at every position, so a company without a folder must be
    // turned away before the search.
    if (folder.empty()) return false;
    const std::string text = base::UpperCase(searchText);
    // A partial hit does not end the search. For OLD in D:\OLD2\OLD\..\ZWSYS the hit at 3 fails
    // because a 2 follows, and the one at 8 succeeds.
    for (std::size_t pos = text.find(folder); pos != std::string::npos;
         pos = text.find(folder, pos + 1)) {
        std::size_t end = pos + folder.size();
        bool wholeStart = pos == 0 || text[pos - 1] == '\\' || text[pos - 1] == '/';
        bool wholeEnd = end == text.size() || text[end] == '\\' || text[end] == '/';
        if (wholeStart && wholeEnd) return true;
    }
    return false;
}

// Runs the sections one after another on the same run, so the state one of them leaves there is
// what the next one finds.
void ImportCodeTables(TImportRun& run) {
    CodingScheme(run);
    Currencies(run);
    Departments(run);
    Periods(run);
    Partners(run);
    Projects(run);
    IllegalPairs(run);
    VoucherTypes(run);
}

}  // namespace setkeeper::legacyimport

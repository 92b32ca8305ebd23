/*
 * Moves partner items, the bank journal, bank statements, bank accounts and reconciliation
 * statements from legacy dBASE tables into their GL_ tables. Each of the five steps opens its
 * messages, lets EachFile hand it the table, builds a target row per legacy row and closes the
 * messages. Columns that need no conversion are listed in CopiedColumn arrays and moved by Copy;
 * the steps themselves set keys, converted dates and quoted summaries. Running numbers are counted
 * here, by group in the first two steps and by row position for statements and reconciliations.
 */
#include "setkeeper/legacyimport/bankdata.h"

#include <string>

#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/importrun.h"
#include "setkeeper/legacyimport/legacytext.h"

namespace setkeeper::legacyimport {

namespace {

// A target column and the legacy column it is copied from; numbers are copied as numbers.
struct CopiedColumn {
    const char* target;
    const char* legacy;
    // True reads with AsFloat and writes with Number; false reads with AsString and writes with
    // Text.
    bool number;
};

// Amounts change names on the way: wb becomes wbje and rmb becomes je. wldrq travels as plain
// text, unlike rq and dzrq, which PartnerItems converts with DateToYmdText.
constexpr CopiedColumn PartnerItemColumns[] = {
    {"jsr", "jsr", false}, {"dzbz", "dzbz", false}, {"wbdm", "wbdm", false},
    {"hl", "hl", true},    {"wbje", "wb", true},    {"jd", "jd", false},
    {"je", "rmb", true},   {"yspz", "yspz", false}, {"sl", "sl", true},
    {"dj", "dj", true},    {"bmdm", "bmdm", false}, {"xmdm", "xmdm", false},
    {"wldrq", "wldrq", false}};
constexpr CopiedColumn JournalColumns[] = {
    {"kmdm", "kmdm", false}, {"jd", "jd", false}, {"je", "rmb", true},
    {"yspz", "yspz", false}, {"bz", "bz", false}};
// xh and pzrq are not listed, because BankStatements counts the first and converts the second.
constexpr CopiedColumn StatementColumns[] = {
    {"dzdbh", "bh", false},  {"zy", "zy", false}, {"kmdm", "kmdm", false}, {"jd", "jd", false},
    {"je", "rmb", true},     {"yspz", "yspz", false}, {"bz", "bz", false}};
constexpr CopiedColumn AccountColumns[] = {
    {"zh", "zh", false},    {"yhye", "yhye", true}, {"bcye", "bcye", true}, {"yjje", "yjje", true},
    {"ydje", "ydje", true}, {"bjje", "bjje", true}, {"bdje", "bdje", true}};
// Two names are easy to mix up: jspz is filled from yyspz, but yspz from ryspz.
constexpr CopiedColumn ReconciliationColumns[] = {
    {"yzy", "yzy", false},   {"jspz", "yyspz", false}, {"yjje", "yjje", true},
    {"ydje", "ydje", true},  {"rzy", "rzy", false},    {"yspz", "ryspz", false},
    {"rjje", "rjje", true},  {"rdje", "rdje", true}};

// The array is taken by reference so that its length N is deduced; an entry added to a list is
// copied without any other change.
template <std::size_t N>
void Copy(TTargetRow& target, const bde::DbfRecord& row, const CopiedColumn (&columns)[N]) {
    for (const CopiedColumn& column : columns) {
        if (column.number)
            target.Number(column.target, row.AsFloat(column.legacy));
        else
            target.Text(column.target, row.AsString(column.legacy));
    }
}

// For partner items FixUps in closing.cpp takes the pair off again, so it must wrap the whole
// text. An empty summary becomes just two quote characters, which FixUps turns back into an empty
// text.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Numbers the items of one account, partner and period from 0 in xh. The sort brings such rows
// together, and the group keys hold the values of the row before, so a change in any of them
// starts a new count. Three items in one period get 0, 1 and 2, and the first item of the next
// period gets 0 again.
void PartnerItems(TImportRun& run) {
    run.Begin("开始升级往来业务资料");
    run.EachFile(
        {"Wlyw????.dbf", "找不到往来业务资料数据库", "找不到往来业务资料数据库(Wlyw????.dbf)\r\r继续吗?"},
        {"GL_Wlyw"}, [&](TLegacyRows& rows) {
            rows.SortBy({"kmdm", "dwbh", "rq"});
            // Keys left over from an earlier step or file could otherwise match the first row and
            // start its number at 1.
            run.groupKey1.clear();
            run.groupKey2.clear();
            run.groupKey3.clear();
            int serial = 0;
            for (std::size_t i = 0; i < rows.Count(); ++i) {
                const bde::DbfRecord& row = rows.Row(i);
                run.AtRow(rows, i);
                const std::string account = row.AsString("kmdm");
                // Upper case is applied before the comparison and not just for storing, so
                // neighbouring rows with a1 and A1 continue one group.
                const std::string partner = base::UpperCase(row.AsString("dwbh"));
                // The group uses the period and not the date itself, so items of different days in
                // one period share a count.
                const std::string period = run.PeriodOfDate(row.AsDate("rq"));
                if (account == run.groupKey1 && partner == run.groupKey2 && period == run.groupKey3) {
                    ++serial;
                } else {
                    run.groupKey1 = account;
                    run.groupKey2 = partner;
                    run.groupKey3 = period;
                    serial = 0;
                }
                TTargetRow target("GL_Wlyw");
                // pzly, like fzdm1 and fzdm2 below, is not read from the legacy row and receives a
                // single space, not an empty text.
                target.Text("kjqj", period).Text("pzly", " ");
                target.Text("pzh", PadVoucherNumber(row.AsString("pzh")));
                target.Number("xh", serial).Text("pzrq", DateToYmdText(row.AsDate("rq")));
                target.Text("dzrq", DateToYmdText(row.AsDate("dzrq"))).Number("flh", 0);
                target.Text("zy", Quoted(row.AsString("zy"))).Text("kmdm", account);
                target.Text("wldm", partner).Text("fzdm1", " ").Text("fzdm2", " ");
                Copy(target, row, PartnerItemColumns);
                run.Store(target, TImportRun::FailureText3);
                run.Stored();
            }
        });
    run.End("往来业务资料数据升级完毕.");
}

// Gives journal rows with the same voucher number and period line numbers from 0 in flh. The
// period is part of the group because a number can return in another period: voucher 5 in two
// periods makes two groups, each starting at 0.
void BankJournal(TImportRun& run) {
    run.Begin("开始升级银行日记账");
    run.EachFile({"A_yh.dbf", "找不到银行日记账数据库", "找不到银行日记账数据库(A_yh.dbf)\r\r继续吗?"},
                 {"GL_Yhrjz"}, [&](TLegacyRows& rows) {
                     rows.SortBy({"pzh", "pzrq"});
                     run.groupKey1.clear();
                     run.groupKey2.clear();
                     int line = 0;
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         const bde::DbfRecord& row = rows.Row(i);
                         run.AtRow(rows, i);
                         // Padding comes before the comparison, so the group key has the same form
                         // as the number stored in pzh.
                         const std::string number = PadVoucherNumber(row.AsString("pzh"));
                         const std::string period = run.PeriodOfDate(row.AsDate("pzrq"));
                         if (number == run.groupKey1 && period == run.groupKey2) {
                             ++line;
                         } else {
                             run.groupKey1 = number;
                             run.groupKey2 = period;
                             line = 0;
                         }
                         TTargetRow target("GL_Yhrjz");
                         target.Text("kjqj", period).Text("pzly", " ").Text("pzh", number);
                         target.Number("flh", line).Text("pzrq", DateToYmdText(row.AsDate("pzrq")));
                         target.Text("zy", Quoted(row.AsString("zy")));
                         Copy(target, row, JournalColumns);
                         run.Store(target, TImportRun::FailureText3);
                         run.Stored();
                     }
                 });
    run.End("银行日记账数据升级完毕.");
}

// Takes the rows as they come, without sorting or skipping, so xh is the row position plus one:
// the first row gets 1 and the numbers have no gaps. A sort or a skip added here would change the
// numbering.
void BankStatements(TImportRun& run) {
    run.Begin("开始升级银行对账单");
    run.EachFile({"A_dzd.dbf", "找不到银行对账单数据库", "找不到银行对账单数据库(A_dzd.dbf)\r\r继续吗?"},
                 {"GL_Yhdzd"}, [&](TLegacyRows& rows) {
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         const bde::DbfRecord& row = rows.Row(i);
                         run.AtRow(rows, i);
                         TTargetRow target("GL_Yhdzd");
                         target.Number("xh", static_cast<double>(i + 1));
                         target.Text("pzrq", DateToYmdText(row.AsDate("pzrq")));
                         Copy(target, row, StatementColumns);
                         run.Store(target, TImportRun::FailureText3);
                         run.Stored();
                     }
                 });
    run.End("银行对账单数据升级完毕.");
}

// Keeps one row per account number: a zh that already exists in GL_Yhzh is skipped, so the one
// stored first stays.
void BankAccounts(TImportRun& run) {
    run.Begin("开始升级银行账号文件");
    run.EachFile({"A_zh.dbf", "找不到银行账号文件数据库", "找不到银行账号文件数据库(A_zh.dbf)\r\r继续吗?"},
                 {"GL_Yhzh"}, [&](TLegacyRows& rows) {
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         const bde::DbfRecord& row = rows.Row(i);
                         run.AtRow(rows, i);
                         if (run.Exists("GL_Yhzh", {{"zh", row.AsString("zh")}})) continue;
                         TTargetRow target("GL_Yhzh");
                         Copy(target, row, AccountColumns);
                         // kmmc is kept out of AccountColumns because Copy would read it with
                         // AsString, while DropBrokenDoubleBytes is given the raw field.
                         target.Text("kmmc", DropBrokenDoubleBytes(row.Raw("kmmc")));
                         target.Text("rq", DateToYmdText(row.AsDate("rq")));
                         run.Store(target, TImportRun::FailureText3);
                         run.Stored();
                     }
                 });
    run.End("银行账号文件升级完毕.");
}

// Numbers the rows from 1 by position in tjbh, as BankStatements does in xh. The dates yrq and rrq
// stand apart from the copied columns because they go through DateToYmdText.
void Reconciliations(TImportRun& run) {
    run.Begin("开始升级余额调节表");
    run.EachFile({"A_tjb.dbf", "找不到余额调节表数据库", "找不到余额调节表数据库(A_tjb.dbf)\r\r继续吗?"},
                 {"GL_Yetjb"}, [&](TLegacyRows& rows) {
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         const bde::DbfRecord& row = rows.Row(i);
                         run.AtRow(rows, i);
                         TTargetRow target("GL_Yetjb");
                         target.Number("tjbh", static_cast<double>(i + 1));
                         target.Text("yrq", DateToYmdText(row.AsDate("yrq")));
                         target.Text("rrq", DateToYmdText(row.AsDate("rrq")));
                         Copy(target, row, ReconciliationColumns);
                         run.Store(target, TImportRun::FailureText3);
                         run.Stored();
                     }
                 });
    run.End("余额调节表升级完毕.");
}

}  // namespace

// No step reads rows stored by another, and the two that use the group keys clear them first, so a
// step can be changed without regard to its neighbours.
void ImportPartnerAndBankData(TImportRun& run) {
    PartnerItems(run);
    BankJournal(run);
    BankStatements(run);
    BankAccounts(run);
    Reconciliations(run);
}

}  // namespace setkeeper::legacyimport

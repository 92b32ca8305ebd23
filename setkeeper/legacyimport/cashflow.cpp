/*
 * Imports the chart of accounts and, where the legacy data has a cash-flow part, the cash-flow
 * items, voucher line details and balances. Accounts runs first and hands back the first account
 * with kmqx set to 1, under which CashFlowBalances later files its rows. Items must be stored
 * before balances, because the removal of non-leaf balances counts codes in GL_Xjllxm. Account and
 * item rows carry the legacy year in gsdm, which the SQL here uses to keep the years apart.
 */
#include "setkeeper/legacyimport/cashflow.h"

#include <string>

#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/importrun.h"
#include "setkeeper/legacyimport/legacytext.h"
#include "setkeeper/legacyimport/vouchers.h"

namespace setkeeper::legacyimport {

namespace {

// Account columns copied from the legacy column of the same name.
constexpr const char* AccountTexts[] = {"kmxz", "kmmx", "kmgs",   "kmbz", "kmdw", "kmlb",
                                        "kmhdfx", "kmpz", "acc_na", "kmjx", "kmqx"};
constexpr const char* AccountNumbers[] = {"jfmax", "dfmax", "yemax"};

// Lets flags padded with blanks be compared with plain texts such as "1". The result is an owned
// string, so it does not depend on the temporary returned by AsString.
std::string Trimmed(const bde::DbfRecord& row, const char* column) {
    return std::string(base::TrimBlanks(row.AsString(column)));
}

// Stores each account once per legacy year and reports the cash-flow account through the
// parameter. That parameter is cleared once before the files and set by the first match, so one
// account serves all years; it stays empty when no account has kmqx 1.
void Accounts(TImportRun& run, std::string& cashFlowAccount) {
    cashFlowAccount.clear();
    run.Begin("开始升级科目基础信息数据");
    run.EachFile(
        {"A_Km????.dbf", "找不到科目基础信息数据库", "找不到科目基础信息数据库(A_km????.dbf)\r\r继续吗?"},
        {"GL_Kmxx"}, [&](TLegacyRows& rows) {
            rows.SortBy({"kmdm"});
            run.groupKey1.clear();
            for (std::size_t i = 0; i < rows.Count(); ++i) {
                const bde::DbfRecord& row = rows.Row(i);
                run.AtRow(rows, i);
                const std::string account = row.AsString("kmdm");
                // After the sort, duplicates follow each other and the first one stays. The key is
                // cleared per file, so the same account is stored again for another year.
                if (account == run.groupKey1) continue;
                run.groupKey1 = account;
                TTargetRow target("GL_Kmxx");
                // gsdm holds the legacy year for the time being; FixUps in closing.cpp blanks it
                // for the latest year.
                target.Text("gsdm", run.fileYear).Text("kmdm", account);
                target.Text("zjm", row.AsString("jym"));
                target.Text("kmmc", DropBrokenDoubleBytes(row.Raw("kmmc")));
                target.Text("Jl_RQ", DateToYmdText(row.AsDate("kmrq")));
                // Whatever is not 0, a blank included, becomes 1.
                target.Text("syzt", Trimmed(row, "kmzy") == "0" ? "0" : "1");
                for (const char* column : AccountTexts) target.Text(column, row.AsString(column));
                const std::string use = Trimmed(row, "kmsyfx");
                target.Text("kmsyfx", use.empty() ? "0" : use);
                // The braces fill AccountFlags by position: kmgs, kmqx, kmbm, kmlb. All four are
                // strings, so a swapped pair would still compile and give wrong marks.
                target.Text("fzhs", AuxiliaryMark({Trimmed(row, "kmgs"), Trimmed(row, "kmqx"),
                                                   Trimmed(row, "kmbm"), Trimmed(row, "kmlb")}));
                for (const char* column : AccountNumbers)
                    target.Number(column, row.AsFloat(column));
                run.Store(target, TImportRun::FailureText2);
                run.Stored();
                if (Trimmed(row, "kmqx") == "1" && cashFlowAccount.empty())
                    cashFlowAccount = account;
            }
            // Runs after the whole file is stored, since it looks for longer codes of the same
            // year. With 1001 and 100101 present, 1001 gets kmmx 0 and 100101 keeps its copied
            // value. rtrim stops padding blanks from landing in front of the percent sign, and the
            // <> test keeps an account from matching itself.
            run.Statement("update GL_Kmxx set kmmx = '0' where gsdm = " +
                          base::QuotedStr(run.fileYear) +
                          " and exists (select * from GL_Kmxx b where b.gsdm = GL_Kmxx.gsdm"
                          " and b.kmdm <> GL_Kmxx.kmdm and b.kmdm like rtrim(GL_Kmxx.kmdm) + '%')");
        });
    run.End("科目基础信息数据升级完毕.");
}

// Opens the messages that EntryDetails continues and CashFlowBalances ends, so the three belong
// together in this order. Repeated items are dropped per file in the same way as accounts.
void CashFlowItems(TImportRun& run) {
    run.Begin("开始升级现金流量基础资料");
    run.EachFile(
        {"A_XJ????.dbf", "找不到现金流量基础资料库", "找不到现金流量基础资料库(A_XJ????.dbf)\r\r继续吗?"},
        {"GL_Xjllxm"}, [&](TLegacyRows& rows) {
            rows.SortBy({"xjdm"});
            run.groupKey1.clear();
            for (std::size_t i = 0; i < rows.Count(); ++i) {
                const bde::DbfRecord& row = rows.Row(i);
                run.AtRow(rows, i);
                const std::string item = row.AsString("xjdm");
                if (item == run.groupKey1) continue;
                run.groupKey1 = item;
                TTargetRow target("GL_Xjllxm");
                target.Text("gsdm", run.fileYear).Text("xjdm", item);
                target.Text("xjmc", row.AsString("xjmc")).Text("zjm", row.AsString("xjsmmc"));
                // An xjxz of 1 means inflow (入); other values, blank included, are stored as
                // outflow (出).
                target.Text("xjlx", Trimmed(row, "xjxz") == "1" ? "入" : "出");
                target.Text("syzt", row.AsString("xjzy")).Text("bz", "");
                run.Store(target, TImportRun::FailureText2);
                run.Stored();
            }
        });
    run.Append("现金流量基础资料数据升级完毕.");
}

void EntryDetails(TImportRun& run) {
    const char* const passes[][2] = {{"开始升级未记账凭证分录明细数据", "WJXJ????.dbf"},
                                     {"开始升级已记账凭证分录明细数据", "YJXJ????.dbf"}};
    for (const auto& pass : passes) {
        // Compares addresses, so pass has to stay a reference; a copy would never equal the array
        // element. The second pass names no table, as GL_Pzflmx may already hold rows of the
        // first.
        const bool first = &pass == &passes[0];
        run.Append(pass[0]);
        run.EachFile(
            {pass[1], "未找到现金业务库", "找不到现金业务库\r\r继续吗?"},
            first ? std::vector<std::string>{"GL_Pzflmx"} : std::vector<std::string>{},
            [&](TLegacyRows& rows) {
                rows.SortBy({"pzrq", "pzh", "hh"});
                std::string previous;
                int detail = 1;
                for (std::size_t i = 0; i < rows.Count(); ++i) {
                    const bde::DbfRecord& row = rows.Row(i);
                    run.AtRow(rows, i);
                    // Number, date, account and line make up the key of a voucher line. Successive
                    // rows with the same key get mxxh 1, 2, 3, and a change goes back to 1. The
                    // joined text holds at least three spaces, so the first row never equals the
                    // empty previous.
                    const std::string line = Trimmed(row, "pzh") + " " + Trimmed(row, "pzrq") + " " +
                                             Trimmed(row, "kmdm") + " " + Trimmed(row, "hh");
                    detail = line == previous ? detail + 1 : 1;
                    previous = line;
                    TTargetRow target("GL_Pzflmx");
                    target.Text("gsdm", " ");
                    target.Text("kjqj", VoucherPeriod(run.fileYear, row.Raw("pzrq")));
                    target.Text("pzly", " ").Text("pzh", PadVoucherNumber(row.AsString("pzh")));
                    // The cast to long drops any fraction, so flh is stored as a whole number.
                    target.Number("flh", static_cast<double>(static_cast<long>(row.AsFloat("hh"))));
                    target.Number("mxxh", detail).Text("mxlx", "X");
                    target.Text("fzdm", row.AsString("XJDM")).Number("je", row.AsFloat("RMB"));
                    run.Store(target, TImportRun::FailureText2);
                    run.Stored();
                }
            });
    }
    run.Append("凭证分录明细内容升级完毕。");
}

// Reads the A_XJ files a second time, now for the amounts, and files them under cashFlowAccount,
// which is empty if Accounts found none. After each file the delete counts the items of the year
// whose code starts with the row's code, itself included: with 01 and 0101, 01 counts 2 and goes,
// while 0101 counts 1 and stays.
void CashFlowBalances(TImportRun& run, const std::string& cashFlowAccount) {
    run.Append("开始升级现金流量余额数据");
    run.EachFile(
        {"A_XJ????.dbf", "找不到现金流量余额数据库", "找不到现金流量余额数据库(A_XJ????.dbf)\r\r继续吗?"},
        {}, [&](TLegacyRows& rows) {
            rows.SortBy({"xjdm"});
            run.groupKey1.clear();
            for (std::size_t i = 0; i < rows.Count(); ++i) {
                const bde::DbfRecord& row = rows.Row(i);
                run.AtRow(rows, i);
                const std::string item = row.AsString("xjdm");
                if (item == run.groupKey1) continue;
                run.groupKey1 = item;
                TTargetRow target("GL_Fzye");
                target.Text("kjnd", run.fileYear).Text("yeblx", "X B");
                target.Text("kmdm", cashFlowAccount).Text("wbdm", "").Text("fzdm1", item);
                // 借 puts the opening amount into ncj and anything else into ncd; the sign is not
                // changed.
                target.Number(Trimmed(row, "yefx") == "借" ? "ncj" : "ncd", row.AsFloat("ncye"));
                for (int n = 1; n <= 13; ++n) {
                    const std::string period = std::to_string(n);
                    target.Number("yj" + period, row.AsFloat("jf" + period));
                    target.Number("yd" + period, row.AsFloat("df" + period));
                }
                run.Store(target, TImportRun::FailureText3);
                run.Stored();
            }
            // Only the balances of leaf items stay.
            run.Execute(
                "delete GL_Fzye where yeblx = 'X B' and (select count(*) from GL_Xjllxm x"
                " where x.gsdm = rtrim(GL_Fzye.kjnd) and x.xjdm like rtrim(GL_Fzye.fzdm1) + '%')"
                " > 1");
        });
    run.End("现金流量余额表升级完毕.");
}

}  // namespace

// Expects trimmed flags, as it compares whole texts. kmgs 3 adds both W and S, so kmgs 3 with kmqx
// 1 and kmbm 1 gives WSX0. The project mark 1 is not made here; FixUps in closing.cpp puts it in
// front later.
std::string AuxiliaryMark(const AccountFlags& flags) {
    std::string mark;
    if (flags.kmgs == "1" || flags.kmgs == "3") mark += "W";
    if (flags.kmgs == "2" || flags.kmgs == "3") mark += "S";
    if (flags.kmqx == "1") mark += "X";
    if (flags.kmbm == "1") mark += "0";
    if (flags.kmlb == "1") mark += "3";
    return mark;
}

void ImportAccountsAndCashFlow(TImportRun& run) {
    std::string cashFlowAccount;
    Accounts(run, cashFlowAccount);
    if (!run.Version31() || !run.cashFlowPresent) return;
    CashFlowItems(run);
    EntryDetails(run);
    CashFlowBalances(run, cashFlowAccount);
}

}  // namespace setkeeper::legacyimport

/*
 * Turns the month's depreciation and the cards' change records into general-ledger vouchers, and
 * voids, restores, deletes and shows those vouchers. A compilation checks the account parameters,
 * reads its source rows, gets period and number from PrepareVoucher and collects its statements in
 * one TVoucherBatch, which Run sends as a whole. Guarded statements mark the source record, so
 * that a record already taken makes the batch fail. The marks tie both sides together: zjpz in
 * FA_RQ for depreciation, bzpz with pzh and pzrq in FA_BDD for changes. Queries go through one
 * shared data module, so a result is read and closed before the next query.
 */
#include "assetdesk/vouchers/assetvouchers.h"

#include <cmath>
#include <map>
#include <vector>

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/session/session.h"
#include "platform/vcl/dialogs.h"
#include "common/messagebox.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "assetdesk/vouchers/depreciationallocation.h"
#include "assetdesk/vouchers/formselectpzlx.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/voucherbatch.h"
#include "common/vouchers/vouchernumbers.h"
#include "common/vouchers/vouchertext.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

using common::InformationMessage;
using common::Trimmed;
using common::WarningMessage;
using common::ErrorMessage;

// Makes an SQL literal of a text: a'b becomes 'a''b'. Texts joined into the statements below pass
// through it, numbers go in through std::to_string.
std::string Q(const std::string& text) { return base::QuotedStr(text); }

// Offers nothing but OK, so the answer is not looked at; questions call SysMessageBox themselves.
void Show(const std::string& text, int kind) {
    common::SysMessageBox(text, kind, common::SysButtons({common::smOK}));
}

// The data set belongs to the shared data module and not to the caller. Copy the fields out and
// Close it before asking the next query.
data::TClientDataSet& Query(const std::string& sql) {
    return common::TDataModuleDataPubVexo::Instance().Query(sql);
}

// For the catch blocks, where the reference returned by Query is already out of scope.
void CloseQuery() { common::TDataModuleDataPubVexo::Instance().ClientDataSetPub.Close(); }

const char* const NoPeriod = "对不起,帐务系统没有定义编制凭证\r的会计期间,您不能编制凭证。";

// One line of a compiled voucher.
struct TLine {
    // An account may be empty here; Unbalanced looks for that once the voucher is put together.
    std::string Account;
    // True puts Amount on the debit side, false on the credit side.
    bool Debit = true;
    double Amount = 0;
    std::string Department;  // empty: a blank
};

// A voucher the station compiles: its header as the operator's, of the date, with the summary,
// the amount and the mark (none: null). Its lines come with AddLine.
common::TVoucher CompiledVoucher(const common::TVoucherKey& key, const std::string& date,
                                 const std::string& summary, double amount, const char* mark) {
    const TAssetSession& s = Session();
    common::TVoucher v;
    v.Key = key;
    v.Date = date;
    v.PreparerID = s.GOperator.ID;
    v.Preparer = base::GbkLeft(s.GOperator.Name, 8);
    v.MadeOn = date;
    v.Summary = summary;
    v.Amount = amount;
    // Change vouchers pass null and keep the default. The depreciation voucher passes
    // DepreciationVoucherMark, by which IsDepreciationVoucher and ShowCompiledVoucher recognise it
    // later.
    if (mark) v.KeptBZ = mark;
    return v;
}

void AddLine(std::vector<common::TVoucherLine>& lines, const std::string& summary,
             const TLine& l) {
    common::TVoucherLine line;
    line.Summary = summary;
    line.Account = l.Account;
    line.Debit = l.Debit;
    line.Amount = l.Amount;
    line.Department = l.Department;
    lines.push_back(std::move(line));
}

// Sends the batch through the same remote server as the queries. False means the batch was not
// carried out, and the caller has to tell the operator.
bool Run(const common::TVoucherBatch& batch) {
    return batch.Run(common::TDataModuleDataPubVexo::Instance().ClientDataSetPub.RemoteServer());
}

constexpr const char* UnbalancedVoucher =
    "凭证借贷不平衡或有分录没有科目，已作为错误凭证保存，不能审核记账；请在凭证中补齐分录后保存。";

// A voucher whose debits and credits differ, or with a line on no account, cannot be posted as
// it stands.
bool Unbalanced(const common::TVoucher& v) {
    double debit = 0, credit = 0;
    for (const common::TVoucherLine& line : v.Lines) {
        // One line without an account settles it, whatever the sums are.
        if (Trimmed(line.Account).empty()) return true;
        (line.Debit ? debit : credit) += line.Amount;
    }
    // Half a cent of tolerance, because sums of doubles are rarely exact: 0.1 + 0.2 against 0.3
    // passes, while a difference of 0.01 is caught.
    return std::fabs(debit - credit) > 0.005;
}

// The period, the number and the date checks every compilation starts with; false after the
// message.
bool PrepareVoucher(const std::string& date, const std::string& company,
                    common::TVoucherKey& key) {
    // GeneralLedgerExists shows its own message, so nothing is added here.
    if (!GeneralLedgerExists()) return false;
    // "0" stands for no open period and for a failed query alike; both end in the same refusal.
    // The period found may be later than the one the date lies in.
    const std::string period = Trimmed(FindOpenPeriod(date));
    if (period.empty() || period == "0") {
        Show(NoPeriod, InformationMessage);
        return false;
    }
    // The type is needed before the number, which is drawn for company, type and period together.
    const std::string type = Trimmed(Session().FszVoucherTypeName);
    if (type.empty()) {
        Show("请输入凭证类型，否则无法编制凭证", InformationMessage);
        return false;
    }
    // NextAssetVoucherNumber returns an empty text after a database error; its length 0 is refused
    // by the check below like any other number that is not 10 long.
    const std::string number = NextAssetVoucherNumber(company, "FA", type, period);
    if (base::GbkLength(number) != 10) {
        Show(NoPeriod, InformationMessage);
        return false;
    }
    // Filled in the order company, period, source, number. `key` is meaningful to the caller only
    // if this function returns true.
    key = {company, period, "FA", number};
    // Numbers that must rise with the dates: the new number must not precede a later date.
    if (common::GLParams().CheckVoucherNumber) {
        try {
            // Above 0 means the number would break the common order of numbers and dates.
            if (common::VoucherDateOrderConflicts(company, period, "FA", number, date) > 0) {
                Show("本账套限制：凭证号必须与凭证日期同时递增。", ErrorMessage);
                return false;
            }
        } catch (const base::Exception&) {
            // A check that could not be made refuses the voucher too, rather than letting an
            // unchecked number through.
            CloseQuery();
            Show("检查凭证号是否与日期同时递增时发生意外错误，请退出重试。", ErrorMessage);
            return false;
        }
    }
    return true;
}

// The month's voucher as one batch; false after the refusal's message.
bool DepreciationVoucherBatch(const std::string& date, const std::string& company,
                              common::TVoucherBatch& batch) {
    const TAssetSession& s = Session();
    // Checked before anything is read, since the credit line at the end needs this account.
    if (!CheckVoucherAccountParameter("ZJ", s.FszDeprAccount)) return false;
    // The month's depreciation of each card by the department code of its card; the
    // department's account from FA_BMZJ by that code.
    struct TDept {
        std::string Name;
        std::string Account;
        double Amount = 0;
    };
    // `depts` finds a department by its code, while `order` keeps the sequence of the query's rows
    // for the voucher's lines. The query is expected to give one row for a department code.
    std::map<std::string, TDept> depts;
    std::vector<std::string> order;
    try {
        data::TClientDataSet& rows = Query(DepartmentDepreciationQuery(company, date));
        for (rows.First(); !rows.Eof(); rows.Next()) {
            TDept d;
            d.Name = Trimmed(common::FieldText(rows, "bmmc"));
            d.Account = Trimmed(common::FieldText(rows, "kmdm"));
            d.Amount = rows.FieldByName("zj").AsFloat();
            const std::string code = Trimmed(common::FieldText(rows, "bmdm"));
            order.push_back(code);
            depts[code] = d;
        }
        rows.Close();
    } catch (const base::Exception&) {
        CloseQuery();
        Show("打开数据库失败！", ErrorMessage);
        return false;
    }
    // A department without an account (or with one the ledger does not know) is told before
    // anything is written; no card's depreciation is left out.
    for (const std::string& code : order)
        if (depts[code].Account.empty()) {
            // Names the department in the message, or gives its code when the name is blank.
            Show("\"" + (depts[code].Name.empty() ? code : depts[code].Name) +
                     "\"部门对应科目代码没有定义。",
                 WarningMessage);
            return false;
        }
    // Stops before PrepareVoucher, so that no voucher number is asked for when there is nothing to
    // compile.
    if (order.empty()) {
        Show("本月没有需要编制凭证的折旧。", InformationMessage);
        return false;
    }
    common::TVoucherKey key;
    if (!PrepareVoucher(date, company, key)) return false;
    // The month's mark first: a second station's compilation finds it set and is taken back.
    batch.AddGuarded("update FA_RQ set zjpz='1' where gsdm=" + Q(company) + " and zjpz<>'1'");
    const std::string summary = "计提折旧";
    double total = 0;
    std::vector<common::TVoucherLine> lines;
    // A debit line for each department, then one credit line of their sum, so the voucher balances
    // by construction: 100 and 50 on the debit side give a credit of 150.
    for (const std::string& code : order) {
        const TDept& d = depts[code];
        AddLine(lines, summary, {d.Account, true, d.Amount, code});
        total += d.Amount;
    }
    // The accumulated-depreciation account takes the whole sum in one line, so no department is
    // set on it.
    AddLine(lines, summary, {Trimmed(s.FszDeprAccount), false, total, ""});
    common::TVoucher voucher = CompiledVoucher(key, date, summary, total, DepreciationVoucherMark);
    voucher.Lines = std::move(lines);
    batch.AddVoucher(voucher);
    return true;
}

// Builds the batch and runs it. DepreciationVoucherBatch has shown its own message when it returns
// false; after a failed run the message depends on whether the month's mark is set by now.
bool MakeDepreciationVoucher(const std::string& date, const std::string& company) {
    common::TVoucherBatch batch;
    if (!DepreciationVoucherBatch(date, company, batch)) return false;
    if (Run(batch)) return true;
    // Run tells that the batch failed but not why, so the mark is read again: "1" means the
    // voucher exists already. If this query fails as well, the general message is shown.
    const bool madeElsewhere = [&] {
        try {
            data::TClientDataSet& row =
                Query("select zjpz from FA_RQ where gsdm=" + Q(company));
            const bool made = !row.IsEmpty() && Trimmed(common::FieldText(row, "zjpz")) == "1";
            row.Close();
            return made;
        } catch (const base::Exception&) {
            CloseQuery();
            return false;
        }
    }();
    Show(madeElsewhere ? "本月折旧凭证已经编制，不能再次编制。" : "编制凭证失败，请稍候重试。",
         ErrorMessage);
    return false;
}

// Links the name a caller passes as kind with the bdlx value of the change record and the
// voucher's summary.
struct TChangeKind {
    const char* Kind;
    char Type;  // bdlx
    const char* Summary;
};
// LJZJ has an empty summary because its wording depends on the sign of the change;
// MakeChangeVoucher sets it once the amounts are known.
const TChangeKind ChangeKinds[] = {
    {"ZCZJ", '1', "资产增加"}, {"YZZJ", 'Z', "原值增加"}, {"YZJS", 'J', "原值减少"},
    {"JZZB", 'B', "减值准备"}, {"LJZJ", 'L', ""},
};

bool MakeChangeVoucher(const TChangeKind& kind, const std::string& date,
                       const std::string& assetCode, const std::string& company,
                       const std::string& changeNumber) {
    // Compiles a voucher for a single audited change record. The record is read and its amounts
    // checked before a number is asked for; the statements then mark the record, mark the card for
    // an addition, and store the voucher.
    const TAssetSession& s = Session();
    // Changes of accumulated depreciation are booked on the depreciation account, the other kinds
    // on the fixed-asset account, so just the account in use has to be defined.
    const bool depreciation = std::string(kind.Kind) == "LJZJ";
    if (depreciation ? !CheckVoucherAccountParameter("ZJ", s.FszDeprAccount)
                     : !CheckVoucherAccountParameter("GZ", s.FszFAAccount))
        return false;
    // An addition is the one kind here that needs the method's account and also marks the card.
    const bool addition = std::string(kind.Kind) == "ZCZJ";
    int bddbh = 0;
    // The record number is used as an int in the SQL below, so a text such as "12a" is turned down
    // here.
    if (!base::TryStrToInt(Trimmed(changeNumber), bddbh)) {
        Show("编制凭证失败，请稍候重试。", ErrorMessage);
        return false;
    }
    std::string before, after, department, methodAccount, method;
    bool found = false;
    try {
        // Finds the record by company, number, type and asset, and only if it is audited and of
        // the date's month: 20010315 gives the pattern 200103%. The left join keeps a record whose
        // method has no row in FA_ZJFS; its account is then empty and is tested further down.
        data::TClientDataSet& row = Query(
            "select d.bdqnr, d.bdhnr, bmdm=rtrim(k.bmdm), k.zjfs, kmdm=isnull(f.kmdm,'') "
            "from FA_BDD d join FA_KP k on k.gsdm=d.gsdm and k.gddm=d.gddm "
            "left join FA_ZJFS f on f.gsdm=k.gsdm and f.zjfs=k.zjfs "
            "where d.gsdm=" + Q(company) + " and d.bddbh=" + std::to_string(bddbh) +
            " and d.bdlx=" + Q(std::string(1, kind.Type)) + " and d.ysh='1' and d.bdrq like " +
            Q(date.substr(0, 6) + "%") + " and d.gddm=" + Q(assetCode));
        found = !row.IsEmpty();
        // The fields are copied while the data set is open, since it is closed before the messages
        // and further queries.
        if (found) {
            before = Trimmed(common::FieldText(row, "bdqnr"));
            after = Trimmed(common::FieldText(row, "bdhnr"));
            department = Trimmed(common::FieldText(row, "bmdm"));
            method = Trimmed(common::FieldText(row, "zjfs"));
            methodAccount = Trimmed(common::FieldText(row, "kmdm"));
        }
        row.Close();
    } catch (const base::Exception& e) {
        CloseQuery();
        Show(addition ? std::string("打开数据库失败！\r") + e.what() : "打开数据库失败！",
             ErrorMessage);
        return false;
    }
    if (!found) {
        Show("没有找到需要编制凭证的已审核变动记录。", WarningMessage);
        return false;
    }
    double b = 0, a = 0;
    // The contents before and after the change are stored as text, so they have to be converted,
    // and a text that is no number refuses the voucher.
    try {
        b = base::StrToFloat(before);
        a = base::StrToFloat(after);
    } catch (const base::Exception&) {
        Show("变动记录的变动前后内容不是数字，不能编制凭证。", WarningMessage);
        return false;
    }
    // Refused here before anything is stored, unlike in MakeChangeRecordsVoucher, where a line
    // without an account is saved as an erroneous voucher.
    if (addition && methodAccount.empty()) {
        Show("\"" + method + "\"增减方式没有定义科目代码。", WarningMessage);
        return false;
    }
    common::TVoucherKey key;
    if (!PrepareVoucher(date, company, key)) return false;
    std::string summary = kind.Summary;
    std::vector<TLine> lines;
    double amount = 0;
    const std::string fa = Trimmed(s.FszFAAccount), zj = Trimmed(s.FszDeprAccount);
    // The amount is taken in the direction of the change. Type 'J' from 12000 to 10000 credits the
    // fixed-asset account with 2000; type '1' from 0 to 5000 debits it with 5000 and credits the
    // method's account. The types other than '1' give a single line, and MakeAndShowChangeVoucher
    // opens the voucher in the editor afterwards.
    switch (kind.Type) {
    case '1':
        amount = a - b;
        lines = {{fa, true, amount, department}, {methodAccount, false, amount, department}};
        break;
    case 'Z': amount = a - b; lines = {{fa, true, amount, department}}; break;
    case 'J': amount = b - a; lines = {{fa, false, amount, department}}; break;
    case 'B': amount = a - b; lines = {{fa, false, amount, department}}; break;
    default:
        amount = std::fabs(a - b);
        summary = a - b > 0 ? "累计折旧增加" : "累计折旧减少";
        // More depreciation is a credit, less is a debit: from 300 to 500 credits 200, from 500 to
        // 300 debits 200.
        lines = {{zj, !(a - b > 0), amount, department}};
        break;
    }
    common::TVoucherBatch batch;
    // The record is marked first, and only while it has no voucher: a record compiled twice
    // at once gets one voucher.
    batch.AddGuarded("update FA_BDD set pzh=" + Q(key.Number) + ", bzpz='1', pzrq=" + Q(date) +
                     " where gsdm=" + Q(company) + " and gddm=" + Q(assetCode) +
                     " and bddbh=" + std::to_string(bddbh) + " and isnull(bzpz,'0')<>'1'");
    // Added without a guard of its own; the guarded update of the record before it decides for the
    // whole batch.
    if (addition)
        batch.Add("update FA_KP set pzh=" + Q(key.Number) + ", bzpz='1' where gsdm=" +
                  Q(company) + " and gddm=" + Q(assetCode));
    common::TVoucher voucher = CompiledVoucher(key, date, summary, amount, nullptr);
    // The lines of a single record share the voucher's summary.
    for (const TLine& l : lines) AddLine(voucher.Lines, summary, l);
    batch.AddVoucher(voucher);
    if (Run(batch)) return true;
    Show("编制凭证失败，请稍候重试。", ErrorMessage);
    return false;
}

}  // namespace

// Starts at the period the date lies in and walks forward to the first open one. Returns it as
// year and two-digit number, such as "200103", or "0" if none is found or the database fails.
std::string FindOpenPeriod(const std::string& date) {
    try {
        data::TClientDataSet& row = Query("select kjnd, kjqjxh from PUBKJQJ where qsrq<=" +
                                          Q(date) + " and jsrq>=" + Q(date));
        if (row.IsEmpty()) {
            row.Close();
            return "0";
        }
        int year = base::StrToInt(Trimmed(common::FieldText(row, "kjnd")));
        int n = row.FieldByName("kjqjxh").AsInteger();
        row.Close();
        // At most 100 steps, so that the walk ends whatever the table holds; moving on to a new
        // year uses a step too.
        for (int guard = 0; guard < 100; ++guard) {
            data::TClientDataSet& p =
                Query("select jzbz, zzqmcl, syzt from PUBKJQJ where kjnd=" +
                      Q(std::to_string(year)) + " and kjqjxh=" + std::to_string(n));
            // No such period means the year has run out. With 12 periods in 2001, number 13 is
            // missing and the walk goes on at 2002, number 1; if number 1 itself is missing, the
            // next year is not set up and the search ends.
            if (p.IsEmpty()) {
                p.Close();
                if (n == 1) return "0";
                ++year;
                n = 1;
                continue;
            }
            // Open takes all three: jzbz and zzqmcl both "0", and syzt either "0" or "1".
            const bool open = Trimmed(common::FieldText(p, "jzbz")) == "0" &&
                              Trimmed(common::FieldText(p, "zzqmcl")) == "0" &&
                              (Trimmed(common::FieldText(p, "syzt")) == "0" ||
                               Trimmed(common::FieldText(p, "syzt")) == "1");
            p.Close();
            // The number is padded to two digits, so year and number make the six characters
            // IsPeriodOpen expects.
            if (open) return std::to_string(year) + (n < 10 ? "0" : "") + std::to_string(n);
            ++n;
        }
        return "0";
    } catch (const base::Exception&) {
        CloseQuery();
        return "0";
    }
}

// Looks for a row that blocks the period, with syzt '3' or jzbz '1', and calls the period open
// when there is none. Database errors are passed on; ChangeBoxVouchers catches them.
bool IsPeriodOpen(const std::string& period) {
    if (period.size() != 6) return false;
    int n = 0;
    // The column is compared as a number, so the "03" of "200103" is turned into 3.
    if (!base::TryStrToInt(period.substr(4, 2), n)) return false;
    data::TClientDataSet& row = Query("select n=count(*) from PUBKJQJ where kjnd=" +
                                      Q(period.substr(0, 4)) + " and kjqjxh=" +
                                      std::to_string(n) + " and (syzt='3' or jzbz='1')");
    const bool open = !row.IsEmpty() && row.FieldByName("n").AsInteger() == 0;
    row.Close();
    return open;
}

std::string NextAssetVoucherNumber(const std::string& company, const std::string& source,
                                   const std::string& type, const std::string& period) {
    // Turns a database error into a message and an empty number, which PrepareVoucher refuses by
    // its length.
    try {
        return common::NextGLVoucherNumber(company, period, source, type);
    } catch (const base::Exception& e) {
        CloseQuery();
        Show(std::string("打开数据库失败！\r") + e.what(), ErrorMessage);
        return {};
    }
}

bool CheckVoucherAccountParameter(const std::string& kind, const std::string& code) {
    // A defined account passes for any kind. A blank one is refused for "GZ" and "ZJ", each with
    // its own message; another kind passes even when blank.
    if (!Trimmed(code).empty()) return true;
    if (kind == "GZ") {
        Show("请先在帐套参数中定义固定资产入帐科目代码", WarningMessage);
        return false;
    }
    if (kind == "ZJ") {
        Show("请先在帐套参数中定义累计折旧入帐科目代码", WarningMessage);
        return false;
    }
    return true;
}

bool GeneralLedgerExists() {
    try {
        // What matters is whether the query runs, not what it returns: the year 1999 need not have
        // a row. A missing table raises the exception that gives false.
        Query("select * From PUBKJQJ Where  kjnd='1999'").Close();
        return true;
    } catch (const base::Exception&) {
        CloseQuery();
        Show("帐务系统不存在，您不能编制凭证。", WarningMessage);
        return false;
    }
}

bool MakeAssetVoucher(const std::string& kind, const std::string& date,
                      const std::string& assetCode, const std::string& company,
                      const std::string& changeNumber) {
    // The date must be eight characters, yyyymmdd, because the functions called from here cut the
    // month out of its first six.
    if (date.size() != 8) {
        Show(NoPeriod, InformationMessage);
        return false;
    }
    // Depreciation covers the whole company, so the asset code and the change number play no part
    // in it.
    if (kind == "BMZJ") return MakeDepreciationVoucher(date, company);
    for (const TChangeKind& k : ChangeKinds)
        if (kind == k.Kind) return MakeChangeVoucher(k, date, assetCode, company, changeNumber);
    // Reached for a kind that is not in the table.
    Show("编制凭证失败，请稍候重试。", ErrorMessage);
    return false;
}

namespace {

std::string PlainDate(const std::string& date) { return common::BoxVoucherPlainDate(date); }

// Void (restore) of the box's vouchers: the checks of all rows first, then one transaction
// per row.
bool ChangeBoxVouchers(const std::vector<TBoxVoucher>& selected, const std::string& date,
                       bool restore) {
    const std::string company = Session().GszCompanyCode;
    // Without a selection, voiding explains what to do, while restoring returns without a word.
    if (selected.empty()) {
        if (!restore) Show("请先选择需要作废凭证.", InformationMessage);
        return false;
    }
    const char* refused = restore ? "只能还原本月作废的凭证且凭证对应的业务未被取消\r,凭证对应帐务的会计期间未结帐、冻结。"
                                  : "只能作废本月编制的凭证且凭证对应帐务的会计期间未结帐、冻结。";
    try {
        // From the last selected to the first. One refused row ends the function before the
        // question, so no voucher has been changed by then.
        for (auto v = selected.rbegin(); v != selected.rend(); ++v) {
            // The voucher must be of the working date's month and its period still open: with
            // 20010315 as the date, a voucher of 20010402 is refused.
            bool ok = PlainDate(v->Date).substr(0, 6) == date.substr(0, 6) &&
                      IsPeriodOpen(Trimmed(v->Period));
            if (ok && restore) {
                // A restored voucher needs its business still free: the month's mark back at '0'
                // for depreciation, or an audited change record still carrying this number and
                // date. If the business was compiled again meanwhile, restoring would give it two
                // vouchers.
                data::TClientDataSet& row =
                    IsDepreciationVoucher(*v)
                        ? Query("select n=count(*) from FA_RQ where gsdm=" + Q(company) +
                                " and zjpz='0'")
                        : Query("select n=count(*) from FA_BDD where gsdm=" + Q(company) +
                                " and ysh='1' and pzh=" + Q(Trimmed(v->Number)) +
                                " and pzrq=" + Q(PlainDate(v->Date)));
                ok = !row.IsEmpty() && row.FieldByName("n").AsInteger() > 0;
                row.Close();
            }
            if (!ok) {
                Show(refused, WarningMessage);
                return false;
            }
        }
    } catch (const base::Exception&) {
        CloseQuery();
        Show("打开数据库失败！", ErrorMessage);
        return false;
    }
    // Asked once for the whole selection; anything but Yes leaves the vouchers as they are.
    if (common::SysMessageBox(restore ? "确定要还原选择的所有作废凭证吗?" : "确定要作废选择的所有凭证吗?",
                              WarningMessage,
                              common::SysButtons({common::smYes, common::smNo})) != vcl::mrYes)
        return false;
    // A failed row is counted and the loop goes on. Rows already carried out stay changed, so
    // false can mean that part of the selection was done.
    int failed = 0;
    for (auto v = selected.rbegin(); v != selected.rend(); ++v) {
        common::TVoucherBatch batch;
        const std::string number = Trimmed(v->Number);
        // The voucher's state guards each row: only a voucher not audited is voided, only a
        // void one restored.
        batch.AddGuarded("update GL_PZML set zt=" + std::string(restore ? "1" : "0") +
                         " where pzh=" + Q(number) + " and kjqj=" + Q(Trimmed(v->Period)) +
                         " and gsdm=" + Q(company) + " and pzly='FA' and zt=" +
                         (restore ? "0" : "1"));
        // The business mark follows the voucher's state in the same batch. For change records pzh
        // and pzrq are kept and just bzpz is turned, because the check for restoring finds the
        // record by that number and date.
        if (IsDepreciationVoucher(*v))
            batch.Add("update FA_RQ set zjpz=" + Q(restore ? "1" : "0") + " where gsdm=" +
                      Q(company));
        else
            batch.Add("update FA_BDD set bzpz=" + Q(restore ? "1" : "0") + " where pzrq=" +
                      Q(PlainDate(v->Date)) + " and pzh=" + Q(number) + " and gsdm=" +
                      Q(company));
        if (!Run(batch)) ++failed;
    }
    if (failed > 0) {
        Show("有" + std::to_string(failed) +
                 (restore ? "张凭证未能还原（凭证已被其它用户修改或删除）。"
                          : "张凭证未能作废（凭证已被其它用户审核、修改或删除）。"),
             ErrorMessage);
        return false;
    }
    return true;
}

}  // namespace

bool IsDepreciationVoucher(const TBoxVoucher& voucher) {
    // A mark decides by itself when there is one. The summary is consulted for vouchers without a
    // mark, and is the text DepreciationVoucherBatch writes.
    if (!Trimmed(voucher.Mark).empty()) return Trimmed(voucher.Mark) == DepreciationVoucherMark;
    return Trimmed(voucher.Summary) == "计提折旧";
}

bool VoidAssetVoucher(const std::vector<TBoxVoucher>& selected, const std::string& date) {
    return ChangeBoxVouchers(selected, date, false);
}

bool RestoreAssetVoucher(const std::vector<TBoxVoucher>& selected, const std::string& date) {
    return ChangeBoxVouchers(selected, date, true);
}

// Deletes a voided voucher with its lines and frees its business for a new compilation. It shows
// no message; the caller learns from the result whether the batch went through.
bool DeleteAssetVoucher(const TBoxVoucher& v) {
    const std::string company = v.Company;
    const std::string number = Trimmed(v.Number), date = PlainDate(v.Date);
    // One condition for the header and both detail tables, so that the three deletes cover the
    // same voucher.
    const std::string key = " where gsdm=" + Q(company) + " and kjqj=" + Q(Trimmed(v.Period)) +
                            " and pzly='FA' and pzh=" + Q(number);
    common::TVoucherBatch batch;
    // The header goes only while the voucher is void; when another station restored it
    // meanwhile nothing at all is deleted.
    batch.AddGuarded("delete from GL_PZML" + key + " and zt=0");
    // These stand behind the guarded header delete in the same batch and take effect just when
    // that one does.
    batch.Add("delete from GL_PZNR" + key);
    batch.Add("delete from GL_PZFLMX" + key);
    if (IsDepreciationVoucher(v)) {
        // With the mark back at '0', DepreciationVoucherBatch can set it again and the month can
        // be compiled anew.
        batch.Add("update FA_RQ set zjpz='0' where gsdm=" + Q(company));
    } else {
        const std::string records = " where gsdm=" + Q(company) + " and pzh=" + Q(number) +
                                    " and pzrq=" + Q(date);
        // The cards of this voucher's own change records, and only while they carry its number.
        batch.Add("update FA_KP set bzpz='0', pzh='' where gsdm=" + Q(company) + " and pzh=" +
                  Q(number) + " and gddm in (select gddm from FA_BDD" + records + ")");
        // Must stay last: the card update above looks up the records by pzh and pzrq, which this
        // statement clears. With bzpz at '0' the records show up in ReadWaitingChanges again if
        // they are of its month.
        batch.Add("update FA_BDD set bzpz='0', pzh='', pzrq=''" + records);
    }
    return Run(batch);
}

std::vector<TWaitingChange> ReadWaitingChanges(const std::string& company,
                                               const std::string& date) {
    std::vector<TWaitingChange> rows;
    // Audited records of the date's month that have no voucher yet, in the order of their numbers.
    // The left join keeps a record whose card is missing, with an empty name. Type 'B' is not in
    // the list. Exceptions go to the caller.
    data::TClientDataSet& set = Query(
        "select d.bddbh, d.bdlx, d.bdrq, d.gddm, gdmc=isnull(k.gdmc,'') from FA_BDD d "
        "left join FA_KP k on k.gsdm=d.gsdm and k.gddm=d.gddm where d.gsdm=" + Q(company) +
        " and substring(d.bdrq,1,6)=" + Q(date.substr(0, 6)) + " and d.ysh='1' and "
        "isnull(d.bzpz,'0')='0' and d.bdlx in ('1','2','Z','J','L') order by d.bddbh");
    for (set.First(); !set.Eof(); set.Next()) {
        TWaitingChange w;
        w.Number = set.FieldByName("bddbh").AsInteger();
        const std::string type = Trimmed(common::FieldText(set, "bdlx"));
        // A blank type becomes 0, for which WaitingChangeKindText gives an empty text.
        w.Type = type.empty() ? 0 : type[0];
        w.Date = Trimmed(common::FieldText(set, "bdrq"));
        w.AssetCode = Trimmed(common::FieldText(set, "gddm"));
        w.AssetName = Trimmed(common::FieldText(set, "gdmc"));
        rows.push_back(w);
    }
    set.Close();
    return rows;
}

std::string WaitingChangeKindText(char type, bool putBack) {
    switch (type) {
    case '1': return "资产增加";
    case '2': return "资产减少";
    case 'Z': return "原值增加";
    case 'J': return "原值减少";
    // The one type whose wording depends on putBack.
    case 'L': return putBack ? "累计折旧变动" : "累计折旧变动减少";
    default: return {};
    }
}

std::string MakeChangeRecordsVoucher(const std::vector<int>& numbers, const std::string& company,
                                     const std::string& date) {
    // Nothing chosen ends quietly. Going on would also build an empty "in ()", which is no valid
    // SQL.
    if (numbers.empty()) return {};
    // Compiles the chosen records into one voucher and returns its number, or an empty text after
    // a refusal or failure. Nothing is written before Run at the end, so a refusal in the middle
    // of the loop leaves the database as it was.
    const TAssetSession& s = Session();
    common::TVoucherKey key;
    if (!PrepareVoucher(date, company, key)) return {};
    // The depreciation account is demanded unless FszAccountingKind is "0"; the fixed-asset
    // account is needed in any case.
    if (s.FszAccountingKind != "0" && !CheckVoucherAccountParameter("ZJ", s.FszDeprAccount))
        return {};
    if (!CheckVoucherAccountParameter("GZ", s.FszFAAccount)) return {};
    // The chosen records still waiting, with their cards and their methods' accounts.
    struct TRecord {
        char Type = 0;
        std::string AssetCode, MethodAccount, Department, Before, After;
        // Whether the asset still has a card; a record without one cannot be compiled.
        bool Card = false;
        // The card's original value (yz) and net value (jz), used for a disposal.
        double Value = 0, Net = 0;
    };
    // Keyed by record number, so the loop below can follow the chosen order and notice a record
    // the query did not return.
    std::map<int, TRecord> records;
    std::string in;
    // Builds the list for the SQL: 3 and 7 give "3,7".
    for (int n : numbers) in += (in.empty() ? "" : ",") + std::to_string(n);
    try {
        // Grouping gives a row for each record and method account; count(k.gddm) is 0 when the
        // left join finds no card. Audited, still waiting and in the date's month are tested again
        // here, as the operator's list may be out of date.
        data::TClientDataSet& set = Query(
            "select d.bddbh, d.bdlx, d.gddm, d.bdqnr, d.bdhnr, kmdm=isnull(f.kmdm,''), "
            "card=count(k.gddm), yz=isnull(max(k.yz),0), jz=isnull(max(k.jz),0), "
            "bmdm=isnull(max(rtrim(k.bmdm)),'') from FA_BDD d "
            "left join FA_KP k on k.gsdm=d.gsdm and k.gddm=d.gddm "
            "left join FA_ZJFS f on f.gsdm=d.gsdm and rtrim(f.zjfs)=rtrim(d.bmyy) "
            "where d.gsdm=" + Q(company) + " and d.bddbh in (" + in + ") and d.ysh='1' and "
            "isnull(d.bzpz,'0')='0' and substring(d.bdrq,1,6)=" + Q(date.substr(0, 6)) +
            " group by d.bddbh, d.bdlx, d.gddm, d.bdqnr, d.bdhnr, f.kmdm");
        for (set.First(); !set.Eof(); set.Next()) {
            TRecord r;
            const std::string type = Trimmed(common::FieldText(set, "bdlx"));
            r.Type = type.empty() ? 0 : type[0];
            r.AssetCode = Trimmed(common::FieldText(set, "gddm"));
            r.MethodAccount = Trimmed(common::FieldText(set, "kmdm"));
            r.Department = Trimmed(common::FieldText(set, "bmdm"));
            r.Before = Trimmed(common::FieldText(set, "bdqnr"));
            r.After = Trimmed(common::FieldText(set, "bdhnr"));
            r.Card = set.FieldByName("card").AsInteger() > 0;
            r.Value = set.FieldByName("yz").AsFloat();
            r.Net = set.FieldByName("jz").AsFloat();
            records[set.FieldByName("bddbh").AsInteger()] = r;
        }
        set.Close();
    } catch (const base::Exception&) {
        CloseQuery();
        Show("打开数据库失败！", ErrorMessage);
        return {};
    }
    const std::string fa = Trimmed(s.FszFAAccount), zj = Trimmed(s.FszDeprAccount);
    common::TVoucherBatch batch;
    std::vector<common::TVoucherLine> voucherLines;
    double amount = 0;
    std::string summary;
    for (int n : numbers) {
        auto found = records.find(n);
        // A single missing record refuses the whole voucher, for instance one that another station
        // compiled after the list was shown.
        if (found == records.end() || !found->second.Card) {
            Show("数据有误，不能做凭证", WarningMessage);
            return {};
        }
        const TRecord& r = found->second;
        double before = 0, after = 0;
        // Both contents are converted for all types, so they must be numbers even for a disposal,
        // whose lines come from the card's values.
        try {
            before = base::StrToFloat(r.Before);
            after = base::StrToFloat(r.After);
        } catch (const base::Exception&) {
            Show("变动记录的变动前后内容不是数字，不能编制凭证。", WarningMessage);
            return {};
        }
        const double d = after - before;
        // Carries the record's number into each of its lines, so that the lines of a joint voucher
        // can be told apart.
        const std::string tail = "(变动单号:" + std::to_string(n) + ")";
        std::vector<TLine> lines;
        bool card = false;
        switch (r.Type) {
        case '1':
            summary = "资产增加" + tail;
            lines = {{fa, true, d, r.Department}, {r.MethodAccount, false, d, r.Department}};
            amount += std::fabs(d);
            card = true;
            break;
        case '2':
            // The card leaves the books at its original value: its net value against the
            // method's account and its accumulated depreciation against that account.
            summary = "资产减少" + tail;
            // An original value of 12000 with a net value of 3000 gives a credit of 12000 against
            // debits of 3000 and 9000. Without accumulated depreciation the third line is left
            // out, as it would be 0.
            lines = {{fa, false, std::fabs(r.Value), r.Department},
                     {r.MethodAccount, true, std::fabs(r.Net), r.Department}};
            if (std::fabs(r.Value) - std::fabs(r.Net) != 0)
                lines.push_back({zj, true, std::fabs(r.Value) - std::fabs(r.Net), r.Department});
            amount += std::fabs(r.Value);
            card = true;
            break;
        case 'Z':
            summary = "原值增加" + tail;
            // A single line with no counter-account, so a voucher of this record alone does not
            // balance and is stored as erroneous below.
            lines = {{fa, true, d, r.Department}};
            amount += std::fabs(d);
            break;
        case 'J':
            summary = "原值减少" + tail;
            lines = {{fa, false, std::fabs(d), r.Department}};
            amount += std::fabs(d);
            break;
        default:
            summary = (d > 0 ? "累计折旧增加" : "累计折旧减少") + tail;
            // An increase is credited and a decrease debited, with the amount positive either way:
            // from 300 to 500 credits 200.
            lines = {{zj, !(d > 0), std::fabs(d), r.Department}};
            amount += std::fabs(d);
            break;
        }
        for (const TLine& l : lines) AddLine(voucherLines, summary, l);
        // Set for additions and disposals, the two types that concern the card as a whole; the
        // other types mark just the change record.
        if (card)
            batch.Add("update FA_KP set pzh=" + Q(key.Number) + ", bzpz='1' where gsdm=" +
                      Q(company) + " and gddm=" + Q(r.AssetCode));
        // Only while the record still waits: a record compiled meanwhile by another station
        // takes the whole voucher back.
        batch.AddGuarded("update FA_BDD set pzh=" + Q(key.Number) + ", bzpz='1', pzrq=" +
                         Q(date) + " where gsdm=" + Q(company) + " and bddbh=" +
                         std::to_string(n) + " and isnull(bzpz,'0')<>'1'");
    }
    // One record leaves its own summary on the voucher; several share this general one in place of
    // the last record's.
    if (numbers.size() > 1) summary = "固定资产(增减,原值变动,累计折旧变动)";
    common::TVoucher voucher = CompiledVoucher(key, date, summary, amount, nullptr);
    voucher.Lines = std::move(voucherLines);
    batch.AddVoucher(voucher);
    // One that cannot balance is stored marked erroneous (shID -2) in the same transaction, for
    // the operator to complete in the editor, whose save clears the mark.
    const bool erroneous = Unbalanced(voucher);
    // Stands behind AddVoucher in the batch, because the header row must exist before it can be
    // updated.
    if (erroneous)
        batch.Add("update GL_PZML set shID=-2 where gsdm=" + Q(key.Company) + " and kjqj=" +
                  Q(key.Period) + " and pzly=" + Q(key.Source) + " and pzh=" + Q(key.Number));
    // An erroneous voucher counts as made: the warning is shown and the number returned all the
    // same.
    if (Run(batch)) {
        if (erroneous) Show(UnbalancedVoucher, WarningMessage);
        return key.Number;
    }
    Show("编制凭证失败，请稍候重试。", ErrorMessage);
    return {};
}

std::vector<std::string> DepreciationVoucherStatements(const std::string& date,
                                                       const std::string& company) {
    // Gives the statements of the month's voucher without running them. The checks and their
    // messages are those of a real compilation; a refusal gives an empty list.
    common::TVoucherBatch batch;
    if (!DepreciationVoucherBatch(date, company, batch)) return {};
    return batch.Statements();
}

bool DepreciationVoucherMade() {
    bool made = false;
    try {
        TSessionCards cards;
        made = TCardLookups(cards.Context()).MonthDepreciationVoucherMade(
            Session().GszBusinessDate);
    } catch (const base::Exception&) {
        // The run that follows reports the database itself.
        return false;
    }
    // The message comes from here, so a caller that gets true need not explain why the calculation
    // stops.
    if (made)
        vcl::MessageDlg("本月已编制凭证,不能再计算折旧。", vcl::mtInformation, {vcl::mbOK}, 0);
    return made;
}

bool MakeAndShowChangeVoucher(const std::string& company, const std::string& assetCode,
                              const std::string& kind, const std::string& changeNumber,
                              const std::string& date) {
    // The type is chosen first because PrepareVoucher refuses a blank voucher type; cancelling
    // ends before anything is compiled.
    if (!SelectVoucherType()) return false;
    if (!MakeAssetVoucher(kind, date, assetCode, company, changeNumber)) return false;
    int bddbh = 0;
    base::TryStrToInt(Trimmed(changeNumber), bddbh);
    std::string number;
    try {
        // The number is read back from the change record, where the batch has just written it,
        // because MakeAssetVoucher returns no more than success.
        data::TClientDataSet& row = Query("select pzh from FA_BDD where bddbh=" +
                                          std::to_string(bddbh) + " and ysh='1' and gddm=" +
                                          Q(assetCode) + " and gsdm=" + Q(company));
        if (!row.IsEmpty()) number = common::FieldText(row, "pzh");
        row.Close();
    } catch (const base::Exception&) {
        // A failed query leaves the number empty and so ends in the message below.
        CloseQuery();
    }
    if (Trimmed(number).empty()) {
        Show("编制凭证回写变动库失败,请重新编制该凭证。", InformationMessage);
        return false;
    }
    return ShowCompiledVoucher(company, date, number);
}

bool ShowCompiledVoucher(const std::string& company, const std::string& date,
                         const std::string& number) {
    // A data set of its own, not the shared one, as the editor is handed this list and may outlast
    // further queries on the shared set.
    data::TClientDataSet list;
    common::BindToProvider(
        list, common::TDataModuleDataPubVexo::Instance().ClientDataSetPub.RemoteServer(),
        "ProviderStaticDosk");
    try {
        // zt=1 leaves out voided vouchers. With a number the voucher is found by it; without one,
        // the depreciation voucher of that date is found by its mark.
        list.SetData(list.DataRequest(data::Variant(
            "select kjqj, pzly, pzh, pzrq, pzzy, pzje, fjzs, sr, srID, srrq, sh, shrq, jzr, jzrq, "
            "gsdm, zt from GL_PZML where pzrq=" + Q(date) + " and zt=1 and " +
            (number.empty() ? "BZ=" + Q(DepreciationVoucherMark) : "pzh=" + Q(number)) +
            " and pzly='FA' and gsdm=" + Q(company))));
    } catch (const base::Exception&) {
        Show("打开数据库失败！", ErrorMessage);
        return false;
    }
    // When no voucher matches, the editor is not opened and the result is still true; false is
    // kept for a failed query.
    if (!list.IsEmpty()) common::TFormPZ::OpenVoucher(common::TFormPZ::ModeEdit, list);
    list.Close();
    return true;
}

}  // namespace assetdesk

/*
 * Audits the change records in FA_BDD and takes audits back, carrying each record's content over
 * to its card in FA_KP or restoring what was there before. AuditRecord and UnauditRecord follow
 * the same path: a refusal check, a read of the card, then one transaction that sets the record's
 * ysh mark and updates the card. Both return report lines for the operator instead of raising the
 * conversion and database errors they catch. The two refusal methods share a three-way result: no
 * value for an unknown kind, an empty text to go ahead, any other text as the reason to stop.
 */
#include "assetdesk/cards/changeaudit.h"

#include <algorithm>
#include <array>

#include "assetdesk/cards/assetcard.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/changekinds.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/cards/transaction.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

// Shown when the card table has no jzzbj column, which both directions test before they write.
constexpr const char* MissingReserveText = "打开数据库失败！请与管理员联系升级脚本文件。";
constexpr const char* DepreciationDoneReason = "折旧提完(系统)";

base::Currency Amount(const std::string& text) {
    return ParseAmountText(text);
}
// Method codes and years of life are held as text and go through the amount parser. Empty text
// gives 0, a fraction is cut off (2.9 gives 2), and text that is no number raises
// base::EConvertError.
int Code(const std::string& text) {
    return static_cast<int>(ParseAmountText(text).ToDouble());
}
std::string Num(double value) {
    return base::FloatToStr(value);
}
std::string Head(const TChangeRecord& r) {
    return base::IntToStr(r.bddbh) + "号变动记录:";
}

// Nulls become empty text and blanks are trimmed away, so RecordRefusal can find missing content
// with a plain empty() test. A null number becomes 0, which is refused there too.
TChangeRecord RecordOfRow(const TQueryRows& rows, std::size_t i) {
    auto text = [&](const char* column) {
        const data::Variant& v = rows.Value(i, column);
        return v.IsNull() ? std::string() : std::string(base::Trim(v.AsString()));
    };
    TChangeRecord r;
    const data::Variant& number = rows.Value(i, "bddbh");
    r.bddbh = number.IsNull() ? 0 : static_cast<int>(number.AsFloat());
    r.gddm = text("gddm");
    r.bdlx = ChangeKindOfText(text("bdlx"));
    r.bdqnr = text("bdqnr");
    r.bdhnr = text("bdhnr");
    r.bmyy = text("bmyy");
    r.bdrq = text("bdrq");
    r.jsr = text("jsr");
    r.sxr = text("sxr");
    return r;
}

// Ends in an open where clause; callers must add the company condition first.
constexpr const char* RecordColumns =
    "select bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, sxr from FA_BDD where ";

// Looks at the columns of the result, so the rows must come from a "select *". Letter case does
// not matter.
bool HasColumn(const TQueryRows& rows, const char* column) {
    return std::any_of(rows.columns.begin(), rows.columns.end(),
                       [&](const std::string& c) { return base::SameText(c, column); });
}

// Reads row 0 without a check, so callers make sure beforehand that the result is not empty. A
// null counts as 0.
double Number(const TQueryRows& rows, const char* column) {
    const data::Variant& v = rows.Value(0, column);
    return v.IsNull() ? 0.0 : v.AsFloat();
}

}  // namespace

// The reason is compared as exact text with what is stored in bmyy. Rewording one of these
// constants would make records already stored under the old wording look like an operator's own.
bool IsSystemChangeReason(const std::string& bmyy) {
    static const std::array<const char*, 5> reasons = {
        ValueDecreaseReason, CategoryMethodReason, DepreciationDoneReason,
        DecreaseDepreciationReason, NewAssetDepreciationReason};
    return std::any_of(reasons.begin(), reasons.end(),
                       [&](const char* reason) { return bmyy == reason; });
}

TChangeRecord ReadChangeRecord(const TCardContext& context, int bddbh) {
    TQueryRows rows = context.db.Select(std::string(RecordColumns) + context.Company() +
                                        " and bddbh=" + base::IntToStr(bddbh));
    if (!rows.Empty()) return RecordOfRow(rows, 0);
    TChangeRecord none;
    // A record that was not found is signalled by the kind '\0', not by an exception.
    none.bdlx = '\0';
    return none;
}

// The audited list leaves out records whose bzpz is not '0'; the unaudited list has no such
// condition. For the business month 202405 the dates are matched with '202405%'.
std::vector<TChangeRecord> ReadMonthChangeRecords(const TCardContext& context, bool audited) {
    std::string month = context.session.BusinessMonth();
    TQueryRows rows =
        context.db.Select(std::string(RecordColumns) + context.Company() +
                          (audited ? " and ysh='1' and bzpz='0'" : " and ysh='0'") +
                          " and bdrq like " + QuotedStr(month + "%") + " order by bddbh");
    std::vector<TChangeRecord> records;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) records.push_back(RecordOfRow(rows, i));
    return records;
}

// The checks that both directions share: the record whole, of this month, not the
// operator's own work.
std::optional<std::string> TChangeAudit::RecordRefusal(const TChangeRecord& r,
                                                       const std::string& person,
                                                       bool audit) const {
    // The first objection found is returned. No value here means no objection, which differs from
    // AuditRefusal and UnauditRefusal, where no value means an unknown kind.
    const std::string verb = audit ? "不能审核" : "不能消审";
    if (r.bdqnr.empty()) return "    变动前内容为空，" + verb;
    if (r.bdhnr.empty()) return "    变动后内容为空，" + verb;
    if (r.bddbh == 0) return "    变动单编号为零，" + verb;
    if (r.gddm.empty()) return "    固定资产编号为空，" + verb;
    if (r.bdlx == '\0' || r.bdlx == ' ') return "    变动类型为空，" + verb;
    if (person.empty()) return "    经手人为空，" + verb;
    if (r.bdrq.empty()) return "    变动时间为空，" + verb;
    // The first six characters of the date are its yyyymm month.
    if (r.bdrq.substr(0, 6) != c_.session.BusinessMonth())
        return audit ? "    不是本期变动，不能审核" : "    不是本期内的变动，不能消审";
    // The caller chooses the person: jsr for an audit, sxr for taking one back. AuditRecord writes
    // the auditor into sxr, so without FblAuditOwn the operator who audited a record cannot also
    // take the audit back.
    if (!c_.session.FblAuditOwn && person == c_.session.OperatorName) return "    录入人" + verb;
    return std::nullopt;
}

std::optional<std::string> TChangeAudit::AuditRefusal(const TChangeRecord& r) const {
    if (auto refusal = RecordRefusal(r, r.jsr, true)) return refusal;
    const TCardSession& s = c_.session;
    TCardLookups lookups(c_);
    // These two tests apply to every kind and come before the switch. Without FblFBD a card with 0
    // or fewer months left is refused; without FblBDLastMonth a card with exactly 1 month left is.
    const int monthsLeft = lookups.RemainingLifeMonths(r.gddm);
    if (!s.FblFBD && monthsLeft <= 0) return std::string("    逾龄资产不能变动");
    if (!s.FblBDLastMonth && monthsLeft == 1) return std::string("    最后一个月不能变动");
    // Kept as a lambda so that the lookup runs only for the kinds that ask for it.
    auto voucherMade = [&] { return lookups.MonthDepreciationVoucherMade(s.GszBusinessDate); };
    const std::string voucher = "    本期折旧凭证已制,不能审核";
    switch (r.bdlx) {
        case '1':
            if (Amount(r.bdqnr) > Amount(r.bdhnr))
                return "    资产增加变动前原值应为零,变动后原值应大于零,不能审核";
            return "";
        case '2':
            if (Amount(r.bdhnr) > Amount(r.bdqnr)) return "    资产减少变动后原值应为零，不能审核";
            // The voucher rule is reversed for a decrease: the month's depreciation voucher must
            // already exist, whereas kinds S, F, N and G are refused once it does.
            if (s.FszAccountingKind != "0") {
                if (s.FblVoucherBeforeClose) {
                    if (!voucherMade()) return "    本月没有计提折旧,不能审核减少变动";
                } else {
                    // This is a reminder only. The audit goes on to the next check.
                    c_.Show(TCardMessage::Kind::Information, "请先计提完本折旧后,再做资产减少变动");
                }
            }
            if (lookups.HasUnauditedChangeInMonth(r.gddm, s.GszBusinessDate))
                return "    存在其它未审核变动,不能审核减少变动";
            return "";
        case 'Z':
            if (Amount(r.bdhnr) < Amount(r.bdqnr))
                return "    变动后原值应大于变动前原值，不能审核";
            return "";
        case 'J':
            if (Amount(r.bdhnr) > Amount(r.bdqnr))
                return "    变动后原值应小于变动前原值，不能审核";
            return "";
        case 'Y':
        case 'U':
            // For this kind both contents are department codes, and each has to resolve to a name.
            if (lookups.DepartmentNameByCode(r.bdhnr).empty() ||
                lookups.DepartmentNameByCode(r.bdqnr).empty())
                return "    部门不存在，不能审核";
            return "";
        case 'S':
            if (lookups.UsageStateNameByCode(r.bdhnr).empty())
                return "    变动后使用状况不存在,不能审核";
            if (lookups.UsageStateNameByCode(r.bdqnr).empty())
                return "    变动前使用状况不存在,不能审核";
            if (voucherMade()) return voucher;
            return "";
        case 'F': {
            std::string before = lookups.MethodNameByCode(Code(r.bdqnr));
            if (before.empty() || lookups.MethodNameByCode(Code(r.bdhnr)).empty())
                return "    折旧方法有误，不能审核";
            if (voucherMade()) return voucher;
            if (before == "双倍余额递减法" && monthsLeft < 24)
                return "    双倍余额递减折旧法使用年限小与两年,不能审核";
            return "";
        }
        case 'N':
            // base::Currency() is zero, so "0" and "0.00" are both refused.
            if (Amount(r.bdqnr) == base::Currency() || Amount(r.bdhnr) == base::Currency())
                return "    使用年限不能为零，不能审核";
            if (voucherMade()) return voucher;
            return "";
        case 'I':
            if (Amount(r.bdqnr) == base::Currency() || Amount(r.bdhnr) == base::Currency())
                return "    数量不能为零，不能审核";
            return "";
        case 'G':
            if (voucherMade()) return voucher;
            return "";
        case 'L':
        case 'C':
        case 'A':
        case 'B':
            return "";
        case 'T':
            if (lookups.LookupCategoryName(r.bdqnr).empty() ||
                lookups.LookupCategoryName(r.bdhnr).empty())
                return "    资产类别有误，不能审核";
            return "";
        default:
            // An unknown kind gives no value, and AuditRecord then returns an empty report without
            // touching the record or the card.
            return std::nullopt;
    }
}

// Taking an audit back has no test of the remaining life or of other unaudited changes, and a
// decrease needs no voucher. Kinds S, F, N and G are still blocked once the month's depreciation
// voucher is made.
std::optional<std::string> TChangeAudit::UnauditRefusal(const TChangeRecord& r) const {
    if (auto refusal = RecordRefusal(r, r.sxr, false)) return refusal;
    TCardLookups lookups(c_);
    auto voucherMade = [&] {
        return lookups.MonthDepreciationVoucherMade(c_.session.GszBusinessDate);
    };
    const std::string voucher = "    本期折旧凭证已制,不能消审";
    // Compares amounts rather than texts, so "0.00" counts as zero as well.
    auto zero = [](const std::string& text) { return Amount(text) == base::Currency(); };
    switch (r.bdlx) {
        case '1':
            if (Amount(r.bdqnr) > Amount(r.bdhnr))
                return "    资产增加变动前原值应为零,变动后原值应大于零，不能消审";
            return "";
        case '2':
            if (Amount(r.bdhnr) > Amount(r.bdqnr)) return "    资产减少变动后原值应为零，不能消审";
            return "";
        case 'Z':
            if (Amount(r.bdhnr) < Amount(r.bdqnr))
                return "    变动后原值应大于变动前原值，不能消审";
            return "";
        case 'J':
            if (Amount(r.bdhnr) > Amount(r.bdqnr))
                return "    变动后原值应小于变动前原值，不能消审";
            return "";
        case 'Y':
        case 'U':
            if (lookups.DepartmentNameByCode(r.bdhnr).empty() ||
                lookups.DepartmentNameByCode(r.bdqnr).empty())
                return "    部门不存在，不能消审";
            return "";
        case 'S':
            if (lookups.UsageStateNameByCode(r.bdhnr).empty() ||
                lookups.UsageStateNameByCode(r.bdqnr).empty())
                return "    使用状况有误，不能消审";
            if (voucherMade()) return voucher;
            return "";
        case 'F':
            if (lookups.MethodNameByCode(Code(r.bdqnr)).empty() ||
                lookups.MethodNameByCode(Code(r.bdhnr)).empty())
                return "    折旧方法有误，不能消审";
            if (voucherMade()) return voucher;
            return "";
        case 'N':
            if (zero(r.bdqnr) || zero(r.bdhnr)) return "    使用年限不能为零，不能消审";
            if (voucherMade()) return voucher;
            return "";
        case 'I':
            if (zero(r.bdqnr) || zero(r.bdhnr)) return "    数量不能为零，不能消审";
            return "";
        case 'G':
            if (voucherMade()) return voucher;
            return "";
        case 'L':
        case 'C':
        case 'B':
        case 'A':
            return "";
        case 'T':
            if (lookups.LookupCategoryName(r.bdqnr).empty() ||
                lookups.LookupCategoryName(r.bdhnr).empty())
                return "    资产类别有误，不能消审";
            return "";
        default:
            return std::nullopt;
    }
}

// A category change of the audit: a change between a depreciating and a non-depreciating
// category brings the new category's default method, with its method record first.
std::string TChangeAudit::ApplyCategory(const TChangeRecord& r, int zjff) const {
    TCardLookups lookups(c_);
    std::string set =
        "lbmc=" + QuotedStr(lookups.LookupCategoryName(r.bdhnr)) + ", lbdm=" + QuotedStr(r.bdhnr);
    // With the same accrual flag on both categories the card keeps its method, and only the
    // category's name and code change.
    if (lookups.CategoryAccrualFlagByCode(r.bdhnr) == lookups.CategoryAccrualFlagByCode(r.bdqnr))
        return set;
    int method = lookups.CategoryMethodCode(r.bdhnr);
    // A record is added only when the method really changes. For a card with method 2 and a new
    // default of 1, it is given 2 as before and 1 as after. It also gets the category record's
    // date, by which Restore looks for it.
    if (zjff != method)
        TSystemChanges(c_).AddCategoryMethodChangeRecord(r.gddm, r.bdrq, r.jsr, zjff, method);
    return "zjff=" + base::IntToStr(method) + ", " + set;
}

// The report is empty for an unknown kind, two lines (heading and reason) for a refusal, and one
// line for a record that passed.
std::vector<std::string> TChangeAudit::AuditRecord(const TChangeRecord& r) const {
    const std::string where = " where " + c_.Company() + " and gddm=" + QuotedStr(r.gddm);
    try {
        std::optional<std::string> refusal = AuditRefusal(r);
        if (!refusal) return {};
        if (!refusal->empty()) return {Head(r), *refusal};
        TQueryRows row = c_.db.Select("select * from FA_KP" + where);
        if (row.Empty()) return {Head(r), "    固定资产不存在，不能审核"};
        // Tested before the transaction starts, so a table without the column is left untouched.
        if (!HasColumn(row, "jzzbj")) {
            c_.Show(TCardMessage::Kind::Error, MissingReserveText);
            return {Head(r), std::string("    ") + MissingReserveText};
        }
        // Read before any write, so the card holds the values from before the change.
        TAssetCard card;
        ReadAssetCard(c_, r.gddm, card);
        TTransaction transaction(c_.db);
        // The record's mark and the card's update belong to one transaction, so a record does not
        // count as audited without its effect on the card.
        c_.db.Execute("update FA_BDD set ysh='1', sxr=" + QuotedStr(c_.session.OperatorName) +
                      " where " + c_.Company() + " and bddbh=" + base::IntToStr(r.bddbh));
        // Auditing an addition audits the card itself and leaves its amounts alone. A category
        // change needs the lookups of ApplyCategory, and the remaining kinds go to
        // ApplyAssetChange.
        if (r.bdlx == '1')
            c_.db.Execute("update FA_KP set ysh='1', shr=" + QuotedStr(c_.session.OperatorName) +
                          where);
        else if (r.bdlx == 'T')
            c_.db.Execute("update FA_KP set " + ApplyCategory(r, card.zjff) + where);
        else
            TAssetChanges(c_).ApplyAssetChange(r, card);
        // Comes last, so an exception from any statement above skips it and ends in one of the
        // handlers below.
        transaction.Commit();
    } catch (const EChangeRefused& refusal) {
        // This exception brings its own reason, which goes into the report; the two handlers below
        // use fixed texts.
        return {Head(r), std::string("    ") + refusal.what() + "，不能审核"};
    } catch (const base::EConvertError&) {
        return {Head(r), "    变动内容不是数值，不能审核"};
    } catch (const base::EDatabaseError&) {
        return {Head(r), std::string("    ") + NoDatabaseText + "，不能审核"};
    }
    return {base::IntToStr(r.bddbh) + "号变动记录: 通过审核"};
}

// The card statement that restores the record's before value; the rows the audit wrote
// beside it go first.
std::string TChangeAudit::Restore(const TChangeRecord& r, const TQueryRows& card) const {
    // Deletes rows at once but only returns the card's new assignments, so it has to run inside
    // the caller's transaction, and the caller must execute the text it gets.
    TCardLookups lookups(c_);
    const std::string& before = r.bdqnr;
    const std::string cardRows = " where " + c_.Company() + " and gddm=" + QuotedStr(r.gddm);
    // These are the card's figures as they stand after the audit, read before anything is undone.
    const double yz = Number(card, "yz");
    const double ljzj = Number(card, "ljzj");
    const double jczl = Number(card, "jczl");
    // Parsed only on demand: for kinds such as Y, U, S and T the before content is a code, which
    // need not be a number.
    auto value = [&] { return Amount(before).ToDouble(); };
    switch (r.bdlx) {
        case '1': {
            // Failure comes back as false here. Raising it as a database error takes it to
            // UnauditRecord's handler and past the commit.
            if (!TSystemChanges(c_).DeleteNewAssetChanges(r.gddm))
                throw base::EDatabaseError(NoDatabaseText);
            int zjff = static_cast<int>(Number(card, "zjff"));
            // A card under the workload method also has a year row, which goes with the addition.
            if (lookups.MethodNameByCode(zjff) == "工作量法")
                TSystemChanges(c_).DeleteWorkloadYearRow(r.gddm);
            return "ysh='0', shr=''";
        }
        case '2':
            try {
                c_.db.Execute("delete from FA_BDD" + cardRows +
                              " and bdlx='L' and bmyy=" + QuotedStr(DecreaseDepreciationReason) +
                              " and bdrq=" + QuotedStr(r.bdrq));
            } catch (const base::EDatabaseError&) {
                // The removal's depreciation record may stay; the card comes back anyway.
            }
            // Brings the card back into use and clears the details of its removal.
            return "yzx='0', jsfs='', zxr='', zxrq=''";
        case 'Z':
            // Accumulated depreciation stays as it is. With a before value of 10000, ljzj 2000 and
            // jczl 0.05, the net value is 8000 and the residual value 500.
            return "yz=" + Num(value()) + ", jz=" + Num(value() - ljzj) +
                   ", jcz=" + Num(value() * jczl);
        case 'J': {
            // The change in accumulated depreciation that came with the decrease, after minus
            // before. It stays 0 when no such record exists.
            double d = 0;
            // Must be read before the delete below, which removes this kind of record.
            TQueryRows rows = c_.db.Select(
                "select bdqnr, bdhnr from FA_BDD" + cardRows +
                " and ysh='1' and bdlx='L' and bmyy=" + QuotedStr(ValueDecreaseReason) +
                " and bdrq like " + QuotedStr(c_.session.BusinessMonth() + "%") +
                " order by bddbh");
            if (!rows.Empty())
                d = Amount(rows.Value(0, "bdhnr").AsString()).ToDouble() -
                    Amount(rows.Value(0, "bdqnr").AsString()).ToDouble();
            c_.db.Execute("delete from FA_BDD" + cardRows + " and bdlx in ('L', 'C') and bmyy=" +
                          QuotedStr(ValueDecreaseReason) + " and bdrq=" + QuotedStr(r.bdrq));
            // If the depreciation record went from 3000 to 2400, d is -600, and a card at 2400
            // returns to 3000. With a before value of 10000 the net value is then 7000.
            const double restored = ljzj - d;
            return "yz=" + Num(value()) + ", ljzj=" + Num(restored) +
                   ", jz=" + Num(value() - restored) + ", jcz=" + Num(value() * jczl);
        }
        case 'Y':
            // The depreciation account follows the department, so it is looked up again from the
            // old code. The using department (kind U) has no account to restore.
            return "bmmc=" + QuotedStr(lookups.DepartmentNameByCode(before)) +
                   ", bmdm=" + QuotedStr(before) +
                   ", zjkmdm=" + QuotedStr(lookups.DepartmentDepreciationAccount(before));
        case 'U':
            return "sybm=" + QuotedStr(lookups.DepartmentNameByCode(before)) +
                   ", sybmdm=" + QuotedStr(before);
        case 'S':
            return "zkmc=" + QuotedStr(lookups.UsageStateNameByCode(before)) +
                   ", zkdm=" + QuotedStr(before);
        case 'F':
            // The after value decides: if the change had brought in the workload method, its year
            // row is removed too.
            if (lookups.IsWorkloadMethod(Code(r.bdhnr)))
                TSystemChanges(c_).DeleteWorkloadYearRow(r.gddm);
            return "zjff=" + base::IntToStr(Code(before));
        case 'N':
            return "yjnx=" + base::IntToStr(Code(before));
        case 'I':
            return "gdsl=" + Num(value());
        case 'L':
            // The net value is derived again: with yz 10000 and a before value of 2500 it becomes
            // 7500.
            return "ljzj=" + Num(value()) + ", jz=" + Num(yz - value());
        case 'G':
            return "gzzl=" + Num(value());
        case 'C':
            // Amount and rate must agree, so the rate is worked out from the amount: 500 of 10000
            // gives 0.05. An original value of 0 gives the rate 0 and avoids the division.
            return "jcz=" + Num(value()) + ", jczl=" + Num(yz == 0 ? 0 : value() / yz);
        case 'B':
            return "jzzbj=" + Num(value());
        case 'A':
            // The opposite of kind C: here the rate is restored and the amount follows from it.
            return "jczl=" + Num(value()) + ", jcz=" + Num(yz * value());
        case 'T': {
            std::string set = "lbmc=" + QuotedStr(lookups.LookupCategoryName(before)) +
                              ", lbdm=" + QuotedStr(before);
            // Mirrors the test in ApplyCategory: with equal flags the audit left the method alone,
            // so zjff is not written here either.
            if (lookups.CategoryAccrualFlagByCode(r.bdhnr) ==
                lookups.CategoryAccrualFlagByCode(before))
                return set;
            // Finds the method record by kind, reason and date, the marks that set it apart from a
            // method change entered by an operator.
            const std::string methodRecord =
                cardRows + " and bdlx='F' and bmyy=" + QuotedStr(CategoryMethodReason) +
                " and bdrq=" + QuotedStr(r.bdrq);
            int method = 0;
            TQueryRows rows = c_.db.Select("select bdqnr from FA_BDD" + methodRecord);
            if (!rows.Empty()) {
                // The record's before value is the method the card had, so it is read before the
                // record is deleted.
                method = Code(rows.Value(0, "bdqnr").AsString());
                c_.db.Execute("delete from FA_BDD" + methodRecord);
            }
            // 0 means that no method record was found or that it held no code. The old category's
            // default method is used then.
            if (method == 0) method = lookups.CategoryMethodCode(before);
            return set + ", zjff=" + base::IntToStr(method);
        }
        default:
            // An empty text tells UnauditRecord to leave the card row alone.
            return {};
    }
}

std::vector<std::string> TChangeAudit::UnauditRecord(const TChangeRecord& r) const {
    // Such rows follow from another change and are not taken back by themselves. Restore removes
    // the method record of a category change, for example, when that category change is undone.
    if (IsSystemChangeReason(r.bmyy)) return {Head(r), "系统增加的变动,不能消审"};
    const std::string where = " where " + c_.Company() + " and gddm=" + QuotedStr(r.gddm);
    try {
        std::optional<std::string> refusal = UnauditRefusal(r);
        if (!refusal) return {};
        if (!refusal->empty()) return {Head(r), *refusal};
        // Restore calculates from this copy of the card, so it is read before the transaction
        // changes anything.
        TQueryRows card = c_.db.Select("select * from FA_KP" + where);
        if (card.Empty()) return {Head(r), "    固定资产不存在，不能消审"};
        if (!HasColumn(card, "jzzbj")) {
            c_.Show(TCardMessage::Kind::Error, MissingReserveText);
            return {Head(r), std::string("    ") + MissingReserveText};
        }
        TTransaction transaction(c_.db);
        // Clears the auditor together with the mark, so the record is open for a new audit.
        c_.db.Execute("update FA_BDD set ysh='0', sxr=''" + where +
                      " and bddbh=" + base::IntToStr(r.bddbh));
        std::string set = Restore(r, card);
        // An update with an empty set list would not be valid SQL, hence the test.
        if (!set.empty()) c_.db.Execute("update FA_KP set " + set + where);
        transaction.Commit();
    } catch (const base::EConvertError&) {
        return {Head(r), "    变动内容不是数值，不能消审"};
    } catch (const base::EDatabaseError&) {
        return {Head(r), std::string("    ") + NoDatabaseText + "，不能消审"};
    }
    return {base::IntToStr(r.bddbh) + "号变动记录: 已经消审"};
}

}  // namespace assetdesk

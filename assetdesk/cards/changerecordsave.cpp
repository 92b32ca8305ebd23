/*
 * Takes a change row from the form to a stored record and on to its audit. CheckForSave tests the
 * entry against the card and turns names into codes and numbers into plain text; Save writes that
 * result under a free number. Audit then runs CheckForAudit on the stored form of the record, has
 * TAssetChanges apply it, and may ask for a voucher. Save relies on the kind and texts
 * CheckForSave returned, so that check has to pass first. Refusals come back as text or are shown
 * through the context.
 */
#include "assetdesk/cards/changerecordsave.h"

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/changekinds.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

// Counts the first try with the row's own number, which leaves three tries with a new number.
constexpr int SaveAttempts = 4;
// Slack for floating-point remainders in the limits of kinds 'J' and 'L', so that a value exactly
// on the limit is not refused.
constexpr double Tolerance = 0.0001;

// Kinds whose form texts are names that stand for codes. They are compared as text and exempt from
// the number check.
bool IsCodeKind(char kind) {
    return kind == 'Y' || kind == 'U' || kind == 'S' || kind == 'F' || kind == 'T';
}

// An amount of the form at four decimals; false for text that is no number.
bool Amount(const std::string& text, double& value) {
    // On failure the value is left as it was, so callers that start it at 0 go on with 0.
    try {
        value = ParseAmountText(text).ToDouble();
        return true;
    } catch (const base::EConvertError&) {
        return false;
    }
}

// Leaves the kind and the stored texts unset; the refusal text tells the caller that nothing may
// be saved.
TChangeSaveCheck Refused(const std::string& text, int column) {
    TChangeSaveCheck check;
    check.refusal = text;
    check.column = column;
    return check;
}

}  // namespace

// An unknown name gives an empty code, which CheckForSave refuses for the after value. If several
// categories share the name, the first row returned counts.
std::string TChangeRecordSave::CategoryCodeByName(const std::string& name) const {
    TQueryRows rows = c_.db.Select("select lbdm from FA_GDLB where " + c_.Company() +
                                   " and lbmc=" + QuotedStr(name));
    return rows.Empty() ? std::string() : std::string(base::Trim(rows.rows[0][0].AsString()));
}

std::vector<TListedChange> TChangeRecordSave::CardChanges(const std::string& gddm) const {
    const TQueryRows rows = c_.db.Select(
        "select bddbh, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, ysh from FA_BDD where " + c_.Company() +
        " and gddm=" + QuotedStr(gddm) + " and bdlx<>'1' order by bddbh");
    std::vector<TListedChange> changes;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        // Null and blank columns both become an empty text, so the emptiness checks of
        // CheckForAudit catch either.
        auto text = [&](const char* column) {
            const data::Variant& v = rows.Value(i, column);
            return v.IsNull() ? std::string() : std::string(base::Trim(v.AsString()));
        };
        TListedChange listed;
        TChangeRecord& r = listed.record;
        // A number that cannot be read becomes 0, which CheckForAudit refuses.
        r.bddbh = base::StrToIntDef(text("bddbh"), 0);
        r.gddm = gddm;
        r.bdlx = ChangeKindOfText(text("bdlx"));
        r.bdqnr = text("bdqnr");
        r.bdhnr = text("bdhnr");
        r.bmyy = text("bmyy");
        r.bdrq = text("bdrq");
        r.jsr = text("jsr");
        listed.audited = text("ysh") == "1";
        changes.push_back(std::move(listed));
    }
    return changes;
}

void TChangeRecordSave::DeleteUnaudited(int bddbh) const {
    // The audit state is tested inside the delete itself, so a record that was audited since the
    // grid was loaded stays in place.
    c_.db.Execute("delete from FA_BDD where " + c_.Company() +
                  " and bddbh=" + std::to_string(bddbh) + " and ysh<>'1'");
}

// Runs the checks that hold for all kinds, then the kind's own against the card, and fills in the
// texts to store. The texts start as the form's own and are replaced where the stored form
// differs.
TChangeSaveCheck TChangeRecordSave::CheckForSave(const TChangeEntry& e,
                                                 const TAssetCard& card) const {
    if (e.kindName.empty()) return Refused("变动类型没有输入，不能存盘。", -1);
    if (e.after.empty()) return Refused("变动后内容没有输入，不能存盘。", -1);
    if (e.reason.find("(系统)") != std::string::npos)
        return Refused("'(系统)'是系统保留字符串，变动原因中不能使用。 ", -1);
    const char kind = ChangeKindCodeByName(e.kindName);
    double before = 0, after = 0;
    const bool numbers = Amount(e.before, before) && Amount(e.after, after);
    // Numbers are compared by value, so 100 and 100.00 count as the same, while names are compared
    // as text. If either amount is unreadable this test is passed over, and an unreadable after
    // value is caught below.
    if (IsCodeKind(kind) ? e.before == e.after : numbers && before == after)
        return Refused("变动前变动后的内容不能相同。", -1);
    if (kind == '0' || kind == '1') return Refused("变动类型错误，请重新输入。", 2);
    // The amount kinds need numbers; a text with letters is no amount.
    if (!IsCodeKind(kind) && kind != '2' && !Amount(e.after, after))
        return Refused("变动后内容不是数值，请重新输入。", 4);

    TCardLookups lookups(c_);
    TChangeSaveCheck check;
    check.kind = kind;
    check.bdqnr = e.before;
    check.bdhnr = e.after;
    auto plain = [&](double v) { return ChangeValueText(kind, v, c_.session.FiRateDecimals); };
    switch (kind) {
        case '2':
            if (e.reason.empty()) return Refused("请输入资产减少原因。", 5);
            // The reason of a removal is not free text: it has to be the name of a known change
            // way.
            if (lookups.ChangeWayCodeByName(e.reason).empty())
                return Refused("资产减少原因错误,请重新输入。", 5);
            check.bdqnr = plain(before);
            // Whatever the row holds as its after value, a removal is stored as 0, the one value
            // CheckForAudit accepts for it.
            check.bdhnr = "0";
            break;
        case 'Y':
        case 'U': {
            const std::string from = lookups.DepartmentCodeByName(e.before);
            const std::string to = lookups.DepartmentCodeByName(e.after);
            if (from.empty() || to.empty()) return Refused("部门名称错误，请重新输入。", 5);
            check.bdqnr = from;
            check.bdhnr = to;
            break;
        }
        case 'S': {
            const std::string to = lookups.UsageStateCodeByName(e.after);
            if (to.empty()) return Refused("使用状况不存在，请重新输入。", 5);
            check.bdqnr = lookups.UsageStateCodeByName(e.before);
            check.bdhnr = to;
            break;
        }
        case 'F': {
            const int to = lookups.MethodCodeByName(e.after);
            // Method codes are numbers, and 0 is how the lookup reports an unknown name.
            if (to == 0) return Refused("折旧方法不存在，请重新输入。", 5);
            check.bdqnr = base::IntToStr(lookups.MethodCodeByName(e.before));
            check.bdhnr = base::IntToStr(to);
            break;
        }
        case 'T': {
            const std::string to = CategoryCodeByName(e.after);
            if (to.empty()) return Refused("资产类别不存在，请重新输入。", 5);
            check.bdqnr = CategoryCodeByName(e.before);
            check.bdhnr = to;
            break;
        }
        case 'Z':
            if (after < card.yz) return Refused("变动后原值不能小于变动前原值,请重新输入。", 4);
            // The before value is taken from the card and not from the row, so the record starts
            // from the original value the check was made against.
            check.bdqnr = plain(card.yz);
            check.bdhnr = plain(after);
            break;
        case 'J': {
            if (after > card.yz) return Refused("变动后原值应小于变动前原值,请重新输入。", 4);
            // The accumulated depreciation the card keeps after the decrease: reduced in
            // proportion with the option, as it stands without; the net value left must
            // still cover the salvage of the new value.
            const double kept =
                c_.session.FblYZLJZJ && card.yz != 0 ? card.ljzj * after / card.yz : card.ljzj;
            // With yz 10000, ljzj 6000, jczl 0.05 and a new value of 5000, the option gives kept
            // 3000, and 3000 + 250 fits within 5000. Without the option kept stays 6000, and 6250
            // is refused. The test for yz 0 avoids a division by zero.
            if (kept + card.jczl * after > after + Tolerance)
                return Refused("变动后的原值已小于净值。不能存盘。", 4);
            check.bdqnr = plain(card.yz);
            check.bdhnr = plain(after);
            break;
        }
        case 'N':
            // The entry is in years and yynx is compared in months: with yynx 60, 5 years give 60
            // and are refused, 6 years give 72 and pass.
            if (after * 12 <= card.yynx)
                return Refused("使用年限变动值应大于已用年限，请重新输入。", 4);
            break;
        case 'L':
            // With yz 10000 and jcz 500 the accumulated depreciation may reach 9500 but not go
            // beyond it.
            if (after > card.yz - card.jcz + Tolerance)
                return Refused("累计折旧不能大于原值与净残值的差，请重新输入。", 4);
            break;
        case 'G':
            if (after < card.ljgzl) return Refused("工作总量不能小于累计工作量，请重新输入。", 4);
            break;
        case 'C':
            if (after > card.yz - card.ljzj) return Refused("净残值不能大于净值,请重新输入。", 4);
            break;
        case 'B':
            // With yz 10000, ljzj 6000 and jcz 500 at most 3500 can be set aside.
            if (after > card.yz - card.ljzj - card.jcz)
                return Refused("减值准备金额不能大于净值减净残值，请重新输入。", 4);
            break;
        case 'A':
            // The rate is a fraction: five percent is entered as 0.05, and an entry of 5 is
            // refused here.
            if (after >= 1) return Refused("净残值率不能大于 1 ，请重新输入。", 4);
            // With yz 10000 and ljzj 6000 a rate of 0.5 would give a salvage of 5000 against a net
            // value of 4000 and is refused.
            if (after * card.yz > card.yz - card.ljzj)
                return Refused("净残值率的变动不能使净残值大于净值,请重新输入。", 4);
            check.bdqnr = base::FloatToStrF(before, base::ffFixed, 18, c_.session.FiRateDecimals);
            check.bdhnr = base::FloatToStrF(after, base::ffFixed, 18, c_.session.FiRateDecimals);
            break;
        // Only 'I' comes here; a quantity has no limit on the card to be tested against.
        default:
            break;
    }
    // The other amounts are stored in the plain decimal form the procedures read.
    if (kind == 'N' || kind == 'L' || kind == 'G' || kind == 'C' || kind == 'B' || kind == 'I') {
        if (Amount(e.before, before)) check.bdqnr = plain(before);
        check.bdhnr = plain(after);
    }
    return check;
}

// Returns the number the record was stored under, or 0 when nothing was saved. The number can
// differ from the entry's after a retry, so the caller has to go on with the returned one.
int TChangeRecordSave::Save(const TChangeEntry& entry, const TChangeSaveCheck& checked,
                            const std::string& gddm) const {
    const std::string kind(1, checked.kind);
    const std::string card = c_.Company() + " and gddm=" + QuotedStr(gddm);
    const std::string reason = entry.reason.empty() ? " " : entry.reason;
    const std::string& date = c_.session.GszBusinessDate;
    int n = entry.bddbh;
    try {
        // One card may have just one unaudited record of a kind. The row's own number is excluded,
        // otherwise an unaudited record could not be saved again after an edit.
        if (!c_.db
                 .Select("select bddbh from FA_BDD where " + card + " and bdlx=" + QuotedStr(kind) +
                         " and ysh='0' and bddbh<>" + base::IntToStr(n))
                 .Empty()) {
            c_.Show(TCardMessage::Kind::Information, "存在同类未审核的变动纪录,不能存盘");
            return 0;
        }
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return 0;
    }
    for (int attempt = 0; attempt < SaveAttempts; ++attempt) {
        try {
            // Asked anew in each attempt, because n may have changed. Only an unaudited record of
            // this card and kind under this number is overwritten; in any other case a new one is
            // inserted, with ysh '0' as its audit state.
            const bool pending = !c_.db
                                      .Select("select bddbh from FA_BDD where " + card +
                                              " and bdlx=" + QuotedStr(kind) +
                                              " and ysh='0' and bddbh=" + base::IntToStr(n))
                                      .Empty();
            if (pending)
                c_.db.Execute("update FA_BDD set bdlx=" + QuotedStr(kind) + ", bdqnr=" +
                              QuotedStr(checked.bdqnr) + ", bdhnr=" + QuotedStr(checked.bdhnr) +
                              ", bmyy=" + QuotedStr(reason) + ", bdrq=" + QuotedStr(date) +
                              ", jsr=" + QuotedStr(c_.session.OperatorName) + " where " + card +
                              " and bddbh=" + base::IntToStr(n));
            else
                c_.db.Execute(
                    "insert into FA_BDD (gsdm, gddm, bddbh, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, "
                    "bzpz, ysh) values (" +
                    QuotedStr(c_.session.GszCompanyCode) + ", " + QuotedStr(gddm) + ", " +
                    base::IntToStr(n) + ", " + QuotedStr(kind) + ", " + QuotedStr(checked.bdqnr) +
                    ", " + QuotedStr(checked.bdhnr) + ", " + QuotedStr(reason) + ", " +
                    QuotedStr(date) + ", " + QuotedStr(c_.session.OperatorName) + ", '0', '0')");
            return n;
        } catch (const base::EDatabaseError&) {
            // The number was taken meanwhile: the next attempt takes the highest + 1.
            try {
                // If this lookup fails as well, n keeps its value and the next attempt repeats the
                // same number.
                n = TCardLookups(c_).MaxChangeNumber() + 1;
            } catch (const base::EDatabaseError&) {
            }
        }
    }
    c_.Show(TCardMessage::Kind::Warning, "变动记录存盘失败，请重试。");
    return 0;
}

// Returns the first reason that applies, or the passing line; the caller has to read passed, since
// the text is filled in both cases. The order runs from missing fields through the session's
// options to the conditions of the kind.
std::string TChangeRecordSave::CheckForAudit(const TChangeRecord& r, bool& passed) const {
    passed = false;
    const std::string n = base::IntToStr(r.bddbh);
    const TCardSession& s = c_.session;
    if (r.bdqnr.empty()) return n + "号变动记录: 变动前内容为空，不能审核";
    if (r.bdhnr.empty()) return n + "号变动记录: 变动后内容为空，不能审核";
    if (r.bddbh == 0) return n + "号变动记录: 变动单编号为零，不能审核";
    if (r.gddm.empty()) return n + "号变动记录: 固定资产编号为空，不能审核";
    if (r.bdlx == '\0' || r.bdlx == ' ') return n + "号变动记录: 变动类型为空，不能审核";
    if (r.jsr.empty()) return n + "号变动记录: 经手人为空，不能审核";
    if (r.bdrq.empty()) return n + "号变动记录:变动时间为空，不能审核";
    // With business month 202403 a record dated 20240229 is refused, even if it was saved in time.
    if (r.bdrq.substr(0, 6) != s.BusinessMonth()) return n + "号变动记录:不是本期变动，不能审核";
    if (!s.FblAuditOwn && r.jsr == s.OperatorName) return n + "号变动记录:录入人不能审核";
    TCardLookups lookups(c_);
    const int left = lookups.RemainingLifeMonths(r.gddm);
    // With 0 months left the record needs FblFBD, and with exactly 1 it needs FblBDLastMonth; from
    // 2 months on neither option matters.
    if (!s.FblFBD && left <= 0) return n + "号变动记录:逾龄资产不能变动";
    if (!s.FblBDLastMonth && left == 1) return n + "号变动记录:+最后一个月不能变动";
    double before = 0, after = 0;
    const bool numbers = Amount(r.bdqnr, before) && Amount(r.bdhnr, after);
    auto voucher = [&] { return lookups.MonthDepreciationVoucherMade(s.GszBusinessDate); };
    const std::string voucherMade = n + "号变动记录:本期折旧凭证已制,不能审核";
    // Yields 0 for a text that is no number, the value that stands for no method in CheckForSave.
    auto number = [](const std::string& text) {
        double v = 0;
        return Amount(text, v) ? static_cast<int>(v) : 0;
    };
    switch (r.bdlx) {
        case '2':
            // Together with the next test this leaves 0 as the sole accepted after value: 50 after
            // 100 passes here and is refused there.
            if (!numbers || after > before)
                return n + "号变动记录: 资产减少变动后原值应为零，不能审核";
            if (after != 0) return n + "号变动记录:资产减少变动后原值应为 0，不能审核";
            if (s.FszAccountingKind != "0") {
                if (s.FblVoucherBeforeClose && !voucher())
                    return n + "号变动记录:本月没有计提折旧,不能审核减少变动";
                // Only a notice: the audit goes on after it. The refusal above needs both the
                // option and a missing depreciation voucher.
                c_.Show(TCardMessage::Kind::Information, "请先计提完本折旧后,再做资产减少变动");
            }
            if (lookups.HasUnauditedChangeInMonth(r.gddm, s.GszBusinessDate))
                return n + "号变动记录:该资产存在其它未审核变动,不能审核减少变动";
            break;
        case 'Z':
            if (!numbers || after < before)
                return n + "号变动记录:原值增加变动后原值应大于变动前原值，不能审核";
            break;
        case 'J':
            if (!numbers || after > before)
                return n + "号变动记录:原值减少变动后原值应小于变动前原值，不能审核";
            break;
        case 'Y':
        case 'U':
            // The record holds codes, and both are looked up again here, so a department that no
            // longer exists stops the audit.
            if (lookups.DepartmentNameByCode(r.bdhnr).empty() ||
                lookups.DepartmentNameByCode(r.bdqnr).empty())
                return n + "号变动记录:部门不存在，不能审核";
            break;
        case 'S':
            if (lookups.UsageStateNameByCode(r.bdhnr).empty() ||
                lookups.UsageStateNameByCode(r.bdqnr).empty())
                return n + "号变动记录:该种使用状况不存在,不能审核";
            if (voucher()) return voucherMade;
            break;
        case 'F': {
            const std::string from = lookups.MethodNameByCode(number(r.bdqnr));
            if (from.empty() || lookups.MethodNameByCode(number(r.bdhnr)).empty())
                return n + "号变动记录:折旧方法有误，不能审核";
            if (voucher()) return voucherMade;
            if (from == "双倍余额递减法" && left < 24)
                return n + "号变动记录:双倍余额递减折旧法使用年限小与两年,不能审核";
            break;
        }
        case 'N':
            if (!numbers || after == 0) return n + "号变动记录:使用年限应大于 0，不能审核";
            if (voucher()) return voucherMade;
            break;
        case 'G':
            if (voucher()) return voucherMade;
            break;
        case 'I':
            if (!numbers || after == 0) return n + "号变动记录:数量应大于 0，不能审核";
            break;
        case 'T':
            if (lookups.LookupCategoryName(r.bdhnr).empty() ||
                lookups.LookupCategoryName(r.bdqnr).empty())
                return n + "号变动记录:资产类别有误，不能审核";
            break;
        // 'L', 'C', 'B' and 'A' get no test of their own here; their limits against the card are
        // applied in CheckForSave.
        default:
            break;
    }
    passed = true;
    return n + "号变动记录:通过审核";
}

// Returns true once the record has been applied to its card. A refused check is shown to the user
// and changes nothing.
bool TChangeRecordSave::Audit(const TChangeRecord& record, IChangeVoucher& vouchers) const {
    try {
        // A row of the grid can carry a number before it has been saved, and there would be no
        // stored record to mark.
        if (!TCardLookups(c_).ChangeNumberExists(record.bddbh)) {
            c_.Show(TCardMessage::Kind::Warning, "变动记录没有存盘,不能审核");
            return false;
        }
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return false;
    }
    bool passed = false;
    const std::string text = CheckForAudit(record, passed);
    if (!passed) {
        c_.Show(TCardMessage::Kind::Warning, text);
        return false;
    }
    // The record is marked and written into its card together or not at all.
    if (!TAssetChanges(c_).AuditAssetChange(record)) return false;
    if (!c_.session.FblVoucherAtOnce) return true;
    // These four kinds have a voucher of their own; for the others the pointer stays null and no
    // voucher is requested.
    const char* kind = record.bdlx == 'Z'   ? "YZZJ"
                       : record.bdlx == 'J' ? "YZJS"
                       : record.bdlx == 'L' ? "LJZJ"
                       : record.bdlx == 'B' ? "JZZB"
                                            : nullptr;
    // Comes after the audit because the voucher is for a change already applied; the call has no
    // influence on the result returned.
    if (kind)
        vouchers.MakeAndShowChangeVoucher(c_.session.GszCompanyCode, record.gddm, kind,
                                          base::IntToStr(record.bddbh), c_.session.GszBusinessDate);
    return true;
}

}  // namespace assetdesk

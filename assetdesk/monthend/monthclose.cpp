/*
 * Closes a business month: four checks recompute the depreciation, look for unaudited records and
 * missing vouchers, and compare the month's changes with the ledger; the close itself then moves
 * the date, advances the cards' counters and may compute the next month. Close calls none of the
 * checks, so running them first is up to the caller. The state they share is the session's
 * business date: it names the month being closed until the update commits and the new month
 * afterwards, so a check called after Close would look at the wrong month.
 */
#include "assetdesk/monthend/monthclose.h"

#include <cmath>

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/cards/transaction.h"
#include "assetdesk/monthend/depreciationrun.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/bde/valuetext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

// A sum over no rows still gives one row, holding NULL; read as 0 it adds nothing to a total.
double Number(const data::Variant& value) {
    return value.IsNull() ? 0 : value.AsFloat();
}

const char* const OpenFailure = "打开数据库失败！";

// The change records that are born without a voucher of their own: the accumulated
// depreciation the system books beside a new card, a removal or a value decrease goes into
// the voucher of the record that caused it.
bool NeedsNoVoucher(const std::string& kind, const std::string& reason) {
    return kind == "L" && (reason == NewAssetDepreciationReason ||
                           reason == DecreaseDepreciationReason || reason == ValueDecreaseReason);
}

// The last line stands for kind 'L', the only other kind CheckVouchersMade selects. A kind added
// to that query needs its own name here, or it is reported as a depreciation adjustment.
std::string KindName(const std::string& kind) {
    if (kind == "1") return "资产增加";
    if (kind == "2") return "资产减少";
    if (kind == "Z") return "原值增加";
    if (kind == "J") return "原值减少";
    return "累计折旧调整";
}

}  // namespace

bool TReconciliation::AssetIncreaseOff() const {
    // The figures are sums of doubles, so they are compared with a tolerance far below a cent: a
    // rounding residue passes, a difference of 0.01 does not.
    return std::fabs(assetIncrease - assetDebit) > 0.00001;
}
bool TReconciliation::AssetDecreaseOff() const {
    return std::fabs(assetDecrease - assetCredit) > 0.00001;
}
bool TReconciliation::DeprDecreaseOff() const {
    // With the administrative flag set neither depreciation figure is compared, so Balanced then
    // rests on the asset account alone.
    return !administrative && std::fabs(deprDecrease - deprDebit) > 0.000001;
}
bool TReconciliation::DeprIncreaseOff() const {
    return !administrative && std::fabs(deprIncrease - deprCredit) > 0.000001;
}
bool TReconciliation::Balanced() const {
    return !AssetIncreaseOff() && !AssetDecreaseOff() && !DeprDecreaseOff() && !DeprIncreaseOff();
}

bool TReconciliation::LedgerEmpty() const {
    // An exact comparison with zero: a ledger row of zeros or NULLs counts as empty too, since
    // Number reads NULL as 0.
    return assetDebit == 0 && assetCredit == 0 && deprDebit == 0 && deprCredit == 0;
}

TMonthClose::TMonthClose(TMonthContext context, TPassHooks hooks)
    : c_(std::move(context)), hooks_(std::move(hooks)) {}

// Expects yyyymmdd and ignores the day: 20240315 gives 20240401, and 20241231 gives 20250101. The
// month keeps its leading zero because callers cut it out by position.
std::string TMonthClose::NextMonthStart(const std::string& date) {
    int year = std::stoi(date.substr(0, 4));
    int month = std::stoi(date.substr(4, 2));
    if (month == 12) return base::IntToStr(year + 1) + "0101";
    return date.substr(0, 4) + TwoDigitMonth(month + 1) + "01";
}

// The check pass writes nothing. It compares each computed amount with the card's stored yzje, and
// a difference above 0.01 goes to the mismatch hook; if the hook answers false, the pass ends as
// aborted and the check fails. Without that hook differences go unreported.
bool TMonthClose::CheckPeriodDepreciation() {
    TCardPass pass(c_, TPassKind::Check, hooks_);
    if (!pass.LoadMonthData() || !pass.LoadCards()) return false;
    // A company without cards passes silently, without the message that the depreciation was
    // checked.
    if (pass.NoCards()) return true;
    TPassResult result = pass.Run();
    if (result.end != TPassResult::End::Completed) return false;
    c_.card.Show(TCardMessage::Kind::Information, "折旧计算已通过检查！");
    return true;
}

// Shows the refusal itself when the count is above zero. A database error is not caught here: the
// caller's handler turns it into the failure message.
bool TMonthClose::CountIsZero(const std::string& sql, const char* refusal) {
    TQueryRows rows = c_.db().Select(sql);
    if (!rows.Empty() && Number(rows.rows[0][0]) > 0) {
        c_.card.Show(TCardMessage::Kind::Information, refusal);
        return false;
    }
    return true;
}

bool TMonthClose::CheckAllAudited() {
    // Dates are stored as yyyymmdd text, so a prefix picks the month: 202403% matches 20240315.
    const std::string inMonth = QuotedStr(LikeLiteral(c_.session().BusinessMonth()) + "%");
    try {
        if (!CountIsZero("select count(*) as sl from FA_BDD where " + c_.card.Company() +
                             " and ysh='0' and bdrq like " + inMonth,
                         "本期还有变动业务没有审核！"))
            return false;
        // An unaudited card holds up the close only when zjfs or jsfs is filled; one with both
        // empty is passed over.
        if (!CountIsZero("select count(*) as sl from FA_KP where " + c_.card.Company() +
                             " and ysh='0' and lrrq like " + inMonth +
                             " and (isnull(zjfs,'')<>'' or isnull(jsfs,'')<>'')",
                         "本期还有录入卡片没有审核！"))
            return false;
    } catch (const base::Exception&) {
        c_.card.Show(TCardMessage::Kind::Error, OpenFailure);
        return false;
    }
    c_.card.Show(TCardMessage::Kind::Information, "所有业务均已审核！");
    return true;
}

bool TMonthClose::CheckVouchersMade() {
    // With the option off the check passes without reading anything or showing a message.
    if (!c_.options.voucherBeforeClose) return true;
    try {
        if (!c_.options.administrative) {
            // The zjpz mark sits in the company's date row. WriteBusinessDateRow puts it back to
            // '0' when the date moves, so a '1' found here belongs to the current month.
            TQueryRows made = c_.db().Select("select gsdm from FA_RQ where " + c_.card.Company() +
                                             " and zjpz='1'");
            if (made.Empty()) {
                c_.card.Show(TCardMessage::Kind::Information, " 本月折旧计算没有编制凭证");
                return false;
            }
        }
        TQueryRows rows = c_.db().Select(
            "select bddbh, gddm, bzpz, bdlx, bdrq, bmyy from FA_BDD where " + c_.card.Company() +
            " and bdrq like " + QuotedStr(LikeLiteral(c_.session().BusinessMonth()) + "%") +
            " and bdlx in ('1','2','Z','J','L')");
        // Stops at the first record lacking a voucher, so the operator sees one at a time and
        // repeats the check after each.
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            std::string kind = bde::DisplayText(rows.Value(i, "bdlx"));
            if (bde::DisplayText(rows.Value(i, "bzpz")) == "1" ||
                NeedsNoVoucher(kind, bde::DisplayText(rows.Value(i, "bmyy"))))
                continue;
            c_.card.Show(TCardMessage::Kind::Information,
                         bde::DisplayText(rows.Value(i, "bdrq")) + "资产'" +
                             bde::DisplayText(rows.Value(i, "gddm")) + "'的" + KindName(kind) +
                             "'变动没有编制凭证");
            return false;
        }
    } catch (const base::Exception&) {
        c_.card.Show(TCardMessage::Kind::Error, OpenFailure);
        return false;
    }
    c_.card.Show(TCardMessage::Kind::Information, "所有变动业务均已编制凭证");
    return true;
}

// An empty result means the figures could not be read and the message has been shown; it is not
// the same as figures that do not balance.
std::optional<TReconciliation> TMonthClose::ReconcileWithLedger() {
    const TCardSession& s = c_.session();
    const std::string month = s.BusinessMonth();
    const std::string inMonth = QuotedStr(LikeLiteral(month) + "%");
    TReconciliation r;
    r.administrative = c_.options.administrative;
    try {
        TQueryRows rows = c_.db().Select(
            "select bddbh, gddm, bdlx, bdrq, bdqnr, bdhnr, bmyy from FA_BDD where " +
            c_.card.Company() + " and ysh='1' and bdrq like " + inMonth +
            " and bdlx in ('1','2','Z','J','L')");
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            std::string kind = bde::DisplayText(rows.Value(i, "bdlx"));
            double difference;
            // Both values are stored as text. A conversion failure gets its own message here
            // instead of falling to the outer handler, which would report a database failure.
            try {
                difference = ParseAmountText(bde::DisplayText(rows.Value(i, "bdhnr"))).ToDouble() -
                             ParseAmountText(bde::DisplayText(rows.Value(i, "bdqnr"))).ToDouble();
            } catch (const base::EConvertError&) {
                c_.card.Show(TCardMessage::Kind::Error, "数据库表中存在非法数据。");
                return std::nullopt;
            }
            if (kind == "L") {
                // The depreciation booked for a removal is left out because the whole ljzj of the
                // cards removed this month is added below; counting both would double it. For the
                // rest the sign picks the side: 1000 to 1500 adds 500 to the increase, 1500 to
                // 1000 adds 500 to the decrease.
                if (bde::DisplayText(rows.Value(i, "bmyy")) == DecreaseDepreciationReason) continue;
                (difference > 0 ? r.deprIncrease : r.deprDecrease) += std::fabs(difference);
            } else {
                (difference > 0 ? r.assetIncrease : r.assetDecrease) += std::fabs(difference);
            }
        }
        const std::string mm = month.substr(4, 2);
        TQueryRows depreciation = c_.db().Select("select sum(zj" + mm + ") from FA_ZJFP where " +
                                                 c_.card.Company() + " and kjnd=" +
                                                 QuotedStr(s.GszCurrentYear()));
        if (!depreciation.Empty()) r.deprIncrease += Number(depreciation.rows[0][0]);
        TQueryRows removed = c_.db().Select("select sum(ljzj) from FA_KP where " +
                                            c_.card.Company() + " and yzx='1' and zxrq like " +
                                            inMonth);
        if (!removed.Empty()) r.deprDecrease += Number(removed.rows[0][0]);
        // The two tables name their month columns differently: for March the depreciation column
        // is zj03, while the ledger's are kmjf3 and kmdf3, so the leading zero is dropped.
        const std::string n = base::IntToStr(std::stoi(mm));
        auto ledger = [&](const std::string& account, double& debit, double& credit) {
            TQueryRows row = c_.db().Select("select kmjf" + n + ", kmdf" + n +
                                            " from GL_Kmye where " + c_.card.Company() +
                                            " and kjnd=" + QuotedStr(s.GszCurrentYear()) +
                                            " and kmdm=" + QuotedStr(account));
            // An account without a row for the year leaves its two figures as they were.
            if (row.Empty()) return;
            debit = Number(row.rows[0][0]);
            credit = Number(row.rows[0][1]);
        };
        ledger(c_.options.depreciationAccount, r.deprDebit, r.deprCredit);
        ledger(c_.options.assetAccount, r.assetDebit, r.assetCredit);
    } catch (const base::Exception&) {
        c_.card.Show(TCardMessage::Kind::Error, OpenFailure);
        return std::nullopt;
    }
    return r;
}

// The option lets unbalanced figures through, so a pass here does not prove that the books agree.
bool TMonthClose::ReconciliationPasses(const TReconciliation& figures) const {
    return figures.Balanced() || c_.options.closeIfUnreconciled;
}

// Moves the date and clears the voucher mark together, so that the new month does not inherit it.
// It opens no transaction: ApplyCloseUpdate calls it inside its own, and GroupClose calls it
// without one.
void TMonthClose::WriteBusinessDateRow(const std::string& gsdm, const std::string& date) {
    const std::string key = " where gsdm=" + QuotedStr(gsdm);
    TQueryRows row = c_.db().Select("select rq from FA_RQ" + key);
    if (row.Empty())
        c_.db().Execute("insert into FA_RQ (gsdm, rq, zjpz) values (" + QuotedStr(gsdm) + ", " +
                        QuotedStr(date) + ", '0')");
    else
        c_.db().Execute("update FA_RQ set rq=" + QuotedStr(date) + ", zjpz='0'" + key);
}

bool TMonthClose::ApplyCloseUpdate() {
    const TCardSession& s = c_.session();
    const std::string closing = s.BusinessMonth();
    const std::string newDate = NextMonthStart(s.GszBusinessDate);
    const std::string newMonth = newDate.substr(0, 6);
    const std::string company = c_.card.Company();
    const std::string gsdm = QuotedStr(s.GszCompanyCode);
    const std::string inClosing = QuotedStr(LikeLiteral(closing) + "%");
    // A card removed during the closing month still counts as in use for that month; one removed
    // earlier does not.
    const std::string inUse = "(yzx='0' or (yzx='1' and zxrq like " + inClosing + "))";
    // Shared by the months-depreciated counter and the search for finished cards below, so both go
    // by the same statuses. The counter also wants ksrq before the closing month: closing 202403,
    // a card of 202402 gains a month and one of 202403 does not.
    const std::string depreciating = "zkdm in (select zkdm from FA_SYZK where " + company +
                                     " and zkdm like '1%' and jtzj='1')";
    if (newMonth.substr(4, 2) == "01") {
        // The workload cards' rows of the new year, before the transaction; a row that is
        // there already stays as it is.
        try {
            // This insert stays even if the close fails later; the not exists test lets the close
            // be repeated without doubling the rows.
            c_.db().Execute("insert into FA_GZL (gsdm, gddm, gzdw, kjnd) select " + gsdm +
                            ", gddm, gzldw, " + QuotedStr(newDate.substr(0, 4)) +
                            " from FA_KP k where " + company + " and zjff=4 and isnull(yzx,'0')<>'1'" +
                            " and not exists (select 1 from FA_GZL g where g.gsdm=" + gsdm +
                            " and g.gddm=k.gddm and g.kjnd=" + QuotedStr(newDate.substr(0, 4)) +
                            ")");
        } catch (const base::Exception&) {
            c_.card.Show(TCardMessage::Kind::Error, OpenFailure);
            return false;
        }
    }
    try {
        // The result is not used: the read only finds out, before anything is changed, whether the
        // table can be reached, and reports that apart from a failed update.
        c_.db().Select("select rq from FA_RQ where " + company);
    } catch (const base::Exception&) {
        c_.card.Show(TCardMessage::Kind::Error, OpenFailure);
        return false;
    }
    try {
        TTransaction transaction(c_.db());
        // The date row changes inside the transaction, so the date never moves without the card
        // counters, which a second close would otherwise advance again.
        WriteBusinessDateRow(s.GszCompanyCode, newDate);
        // Both month counters in one pass over the cards: the months depreciated count among
        // the cards in use whose years in use count.
        c_.db().Execute("update FA_KP set yynx=yynx+1, yyyf=yyyf+case when zjff<>1 and ysh='1' "
                        "and substring(ksrq,1,6)<" + QuotedStr(closing) + " and " + depreciating +
                        " then 1 else 0 end where " + company + " and " + inUse +
                        " and zkdm like '1%'");
        // Finds cards with nothing left to depreciate: yz 1000, ljzj 950, jcz 50 and no jzzbj
        // leave 0, below 0.001. The isnull calls matter, as one NULL would make the whole
        // difference NULL and drop the card. Cards already at zjff=1 are excluded, so each gets
        // its record once.
        TQueryRows done = c_.db().Select(
            "select gddm, zjff from FA_KP where " + company +
            " and zjff<>1 and ysh='1' and yz-isnull(ljzj,0)-isnull(jcz,0)-isnull(jzzbj,0)<0.001 and " +
            depreciating + " order by gddm");
        if (!done.Empty()) {
            // Read once and counted up in memory: with 120 as the highest number, the new records
            // get 121, 122 and so on.
            int number = TCardLookups(c_.card).MaxChangeNumber();
            std::string text;
            for (std::size_t i = 0; i < done.rows.size(); ++i) {
                std::string gddm = QuotedStr(bde::DisplayText(done.Value(i, "gddm")));
                text += "update FA_KP set zjff=1 where " + company + " and gddm=" + gddm + "\n";
                // The record keeps the zjff read before the update, and it is dated in the new
                // month because LoadMonthData looks for kind 'F' in the business month itself. It
                // is born audited, so CheckAllAudited does not count it.
                text += "insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, "
                        "jsr, sxr, ysh, bzpz) values (" +
                        gsdm + ", " + base::IntToStr(++number) + ", " + gddm + ", 'F', " +
                        QuotedStr(base::IntToStr(static_cast<int>(Number(done.Value(i, "zjff"))))) +
                        ", '1', '折旧提完(系统)', " + QuotedStr(newDate) + ", " +
                        QuotedStr(s.OperatorName) + ", " + QuotedStr(s.OperatorName) +
                        ", '1', '0')\n";
            }
            c_.db().Execute(text);
        }
        // Prepares the new month, so it tests newMonth and not the session's month, which is still
        // the old one. It must follow the marking above, so that cards just set to zjff=1 are
        // cleared too.
        c_.db().Execute("update FA_KP set yzjl=0, yzje=0 where " + company +
                        " and ysh='1' and ((isnull(jsfs,'')<>'' and isnull(zxrq,'') not like " +
                        QuotedStr(LikeLiteral(newMonth) + "%") + ") or substring(ksrq,1,6)=" +
                        QuotedStr(newMonth) + " or zjff=1 or " + StoppedStatusCondition(c_.card) +
                        ")");
        transaction.Commit();
    } catch (const base::Exception&) {
        c_.card.Show(TCardMessage::Kind::Error, "结帐更新数据失败！");
        return false;
    }
    // Only after the commit: on a failure the session stays in the month the database still holds.
    c_.card.session.GszBusinessDate = newDate;
    return true;
}

// Call only once the session's date has moved, since the pass takes its month from the session.
TPassResult TMonthClose::ComputeNextMonthDepreciation() {
    TCardPass pass(c_, TPassKind::NextMonth, hooks_);
    TPassResult result;
    if (!pass.LoadMonthData() || !pass.LoadCards()) {
        result.end = TPassResult::End::LoadFailed;
        return result;
    }
    return pass.Run();
}

TCloseOutcome TMonthClose::Close() {
    TCloseOutcome outcome;
    outcome.updated = ApplyCloseUpdate();
    if (!outcome.updated) return outcome;
    outcome.newDate = c_.session().GszBusinessDate;
    if (c_.options.computeNextMonth) {
        outcome.nextMonth = ComputeNextMonthDepreciation();
        // Ok also looks at the failed cards, because this kind of pass goes on after a batch that
        // could not be saved and may still end as completed. The close is committed by now and is
        // not undone: updated stays true while done stays false. The refresh below is skipped, but
        // the depreciation run the operator is sent to ends with it.
        if (!outcome.nextMonth->Ok()) {
            c_.card.Show(TCardMessage::Kind::Warning,
                         "本月已结帐，但下月折旧没有全部计算，请用折旧计算重新计算下月折旧。");
            return outcome;
        }
    }
    outcome.done = true;
    TSystemChanges(c_.card).RefreshNetAndSalvage();
    return outcome;
}

std::string TMonthClose::GroupClose() {
    std::string newDate = NextMonthStart(c_.session().GszBusinessDate);
    // The group's date is kept under a company code of one blank. No cards or counters are
    // touched, and a database error goes to the caller before the session's date has changed.
    WriteBusinessDateRow(" ", newDate);
    c_.card.session.GszBusinessDate = newDate;
    return newDate;
}

}  // namespace assetdesk

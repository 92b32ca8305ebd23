/*
 * Builds and sends the SQL behind the system's own rows. Change records share one path: a method
 * works out the before and after texts, InsertText lays out the row, and NextChangeNumber or a
 * running counter supplies its number. Failures end in one of three ways: a message box, a box
 * after InsertWithRetry has used up its attempts, or an exception left to the caller, whose
 * transaction can then roll back.
 */
#include "assetdesk/cards/systemchanges.h"

#include "assetdesk/cards/assetcard.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/transaction.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/rounding.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

constexpr int InsertAttempts = 4;

}  // namespace

std::string SystemAmountText(double amount) {
    return base::RoundDecimalText(amount, 2, 18, base::TRoundMode::HalfAwayFromZero);
}

// Reads without reserving: two calls with no insert between them return the same number, so a
// batch takes one start number and counts on by itself.
int TSystemChanges::NextChangeNumber() const {
    return TCardLookups(c_).MaxChangeNumber() + 1;
}

// The last three values line up with ysh, sxr and bzpz, which makes the session's operator the
// auditor. `kind` goes between its quotes as it stands and has to be a plain code such as L; the
// other texts pass through QuotedStr.
std::string TSystemChanges::InsertText(int bddbh, const std::string& gddm, const char* kind,
                                       const std::string& before, const std::string& after,
                                       const std::string& reason, const std::string& date,
                                       const std::string& handler) const {
    return "insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, ysh, "
           "sxr, bzpz) values (" +
           QuotedStr(c_.session.GszCompanyCode) + ", " + base::IntToStr(bddbh) + ", " +
           QuotedStr(gddm) + ", '" + kind + "', " + QuotedStr(before) + ", " + QuotedStr(after) +
           ", " + QuotedStr(reason) + ", " + QuotedStr(date) + ", " + QuotedStr(handler) +
           ", '1', " + QuotedStr(c_.session.OperatorName) + ", '0')";
}

bool TSystemChanges::AddNewAssetChangeRecords(const std::string& gddm) const {
    try {
        TAssetCard card;
        // Read before the transaction opens, so a missing card returns with nothing to undo.
        if (!ReadAssetCard(c_, gddm, card)) {
            c_.Show(TCardMessage::Kind::Warning, "固定资产不存在");
            return false;
        }
        TTransaction transaction(c_.db);
        WriteNewAssetChangeRecords(gddm, card.yz, card.ljzj, card.zjfs, card.lrr);
        transaction.Commit();
        return true;
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return false;
    }
}

void TSystemChanges::WriteNewAssetChangeRecords(const std::string& gddm, double yz, double ljzj,
                                                const std::string& zjfs,
                                                const std::string& lrr) const {
    int next = NextChangeNumber();
    c_.db.Execute(NewAssetChangeRecordsText(next, gddm, yz, ljzj, zjfs, lrr));
}

std::string TSystemChanges::NewAssetChangeRecordsText(int& next, const std::string& gddm,
                                                      double yz, double ljzj,
                                                      const std::string& zjfs,
                                                      const std::string& lrr) const {
    const std::string& date = c_.session.GszBusinessDate;
    // With `next` at 7 and ljzj at 120 the rows get 7 and 8 and `next` ends at 9; with ljzj at 0
    // there is one row and it ends at 8. The card's zjfs serves as the first row's reason.
    std::string text = InsertText(next++, gddm, "1", "0", SystemAmountText(yz), zjfs, date, lrr);
    if (ljzj != 0)
        text += "\n" + InsertText(next++, gddm, "L", "0", SystemAmountText(ljzj),
                                  NewAssetDepreciationReason, date, lrr);
    return text;
}

bool TSystemChanges::DeleteNewAssetChanges(const std::string& gddm) const {
    try {
        std::string card = " where " + c_.Company() + " and gddm=" + QuotedStr(gddm);
        TTransaction transaction(c_.db);
        c_.db.Execute("delete from FA_BDD" + card + " and bdlx='1'");
        c_.db.Execute("delete from FA_BDD" + card +
                      " and bdlx='L' and bmyy=" + QuotedStr(NewAssetDepreciationReason));
        transaction.Commit();
        return true;
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return false;
    }
}

void TSystemChanges::AddCategoryMethodChangeRecord(const std::string& gddm, const std::string& date,
                                                   const std::string& handler, int oldMethod,
                                                   int newMethod) const {
    // Tried once and not caught here, so that a failure inside a caller's transaction surfaces and
    // the whole change can be undone.
    c_.db.Execute(InsertText(NextChangeNumber(), gddm, "F", base::IntToStr(oldMethod),
                             base::IntToStr(newMethod), CategoryMethodReason, date, handler));
}

void TSystemChanges::InsertWithRetry(const std::string& gddm, const char* kind,
                                     const std::string& before, const std::string& after,
                                     const std::string& reason, const std::string& date,
                                     const std::string& handler) const {
    // Reading the number is inside the try, so a failed read uses up an attempt as well.
    // Exceptions of other types pass straight through. Once the attempts are spent the box appears
    // and the method returns normally.
    for (int attempt = 0; attempt < InsertAttempts; ++attempt) {
        try {
            // A number taken by another session meanwhile fails the insert; the next attempt
            // reads the highest number again.
            c_.db.Execute(
                InsertText(NextChangeNumber(), gddm, kind, before, after, reason, date, handler));
            return;
        } catch (const base::EDatabaseError&) {
        }
    }
    c_.Show(TCardMessage::Kind::Error, "无法自动增加累计折旧变动，请与系统管理员联系");
}

void TSystemChanges::AddDecreaseDepreciationRecord(const std::string& gddm, const std::string& date,
                                                   const std::string& handler,
                                                   const std::string& ljzjText,
                                                   const std::string& /*afterText*/) const {
    // The before text is stored as passed, without SystemAmountText, so the caller brings it in
    // that form.
    InsertWithRetry(gddm, "L", ljzjText, "0", DecreaseDepreciationReason, date, handler);
}

void TSystemChanges::AddValueDecreaseDepreciationRecord(
    const std::string& gddm, const std::string& date, const std::string& handler,
    const std::string& oldValueText, const std::string& newValueText, double ljzj) const {
    double o = ParseAmountText(oldValueText).ToDouble();
    double n = ParseAmountText(newValueText).ToDouble();
    // The old value is the divisor and must not be 0. With ljzj 500 and a value going from 3000 to
    // 2000: 500 - 500 × 1000 / 3000 = 333.33 after rounding.
    double reduced = base::RoundHalfAway18(ljzj - ljzj * (o - n) / o, 2);
    InsertWithRetry(gddm, "L", SystemAmountText(ljzj), SystemAmountText(reduced),
                    ValueDecreaseReason, date, handler);
}

// In SQL a comparison with null is not true, so without the null tests a card whose jz or jcz was
// still empty would be passed over.
void TSystemChanges::RefreshNetAndSalvage() const {
    try {
        // Only the cards whose values are not those already: most are after a run.
        c_.db.Execute("update FA_KP set jz=yz-ljzj, jcz=yz*jczl where " + c_.Company() +
                      " and (jz is null or jcz is null or yz is null or ljzj is null or "
                      "jczl is null or jz<>yz-ljzj or jcz<>yz*jczl)");
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Error, NoDatabaseText);
    }
}

void TSystemChanges::UpdateStoredBusinessDate() const {
    TQueryRows rows = c_.db.Select("select rq from FA_RQ where " + c_.Company());
    if (rows.Empty()) return;
    std::string stored = rows.Value(0, "rq").AsString();
    // The dates are eight digits, year first, so text order is date order: 20030430 gives way to
    // 20030515, while an equal or later date stays.
    if (stored.substr(0, 8) < c_.session.GszBusinessDate)
        c_.db.Execute("update FA_RQ set rq=" + QuotedStr(c_.session.GszBusinessDate) + " where " +
                      c_.Company());
}

// Does not look for an existing row of the year; a caller who may meet one deletes it first.
void TSystemChanges::AddWorkloadYearRow(const std::string& gddm, const std::string& unit) const {
    c_.db.Execute("insert into FA_GZL (gsdm, gddm, gzdw, kjnd) values (" +
                  QuotedStr(c_.session.GszCompanyCode) + ", " + QuotedStr(gddm) + ", " +
                  QuotedStr(unit) + ", " + QuotedStr(c_.session.GszCurrentYear()) + ")");
}

void TSystemChanges::DeleteWorkloadYearRow(const std::string& gddm) const {
    c_.db.Execute("delete from FA_GZL where " + c_.Company() + " and gddm=" + QuotedStr(gddm) +
                  " and kjnd=" + QuotedStr(c_.session.GszCurrentYear()));
}

}  // namespace assetdesk

/*
 * Turns a change record into an update of one FA_KP row. AuditAssetChange loads the card, opens
 * the transaction, marks the record as audited and passes both on to ApplyAssetChange, which
 * builds a set clause by the kind of change and runs the update last. The card is a snapshot taken
 * before that update, so dependent columns such as net value and salvage are computed from its old
 * values and the record's after text. System records are written on the same path and rely on the
 * surrounding transaction to stand or fall with the card.
 */
#include "assetdesk/cards/assetchanges.h"

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/cards/transaction.h"
#include "platform/base/formatting.h"
#include "platform/base/rounding.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

// A number in a statement: the general format, up to 15 significant digits.
std::string Num(double value) {
    return base::FloatToStr(value);
}

// Parses the record's text and writes the number back, so that the raw text does not go unquoted
// into the statement.
std::string Amount(const std::string& text) {
    return Num(ParseAmountText(text).ToDouble());
}

}  // namespace

bool TAssetChanges::AuditAssetChange(const TChangeRecord& record) const {
    try {
        TAssetCard card;
        // Tested before the transaction opens, so a missing card leaves nothing to undo.
        if (!ReadAssetCard(c_, record.gddm, card)) throw EChangeRefused("固定资产不存在");
        TTransaction transaction(c_.db);
        // The mark comes first but holds only if the change can be applied: an exception from the
        // next call leaves the block before Commit.
        c_.db.Execute("update FA_BDD set ysh='1', sxr=" + QuotedStr(c_.session.OperatorName) +
                      " where " + c_.Company() + " and bddbh=" + base::IntToStr(record.bddbh));
        ApplyAssetChange(record, card);
        transaction.Commit();
        return true;
    } catch (const EChangeRefused& refusal) {
        c_.Show(TCardMessage::Kind::Warning, refusal.what());
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
    }
    return false;
}

// Kind J: the accumulated depreciation falls in proportion with the original value, unless
// the card was added last month and carries no more than this month's depreciation.
std::string TAssetChanges::ValueDecrease(const TChangeRecord& r, const TAssetCard& card) const {
    // The ratio rests on the record's own before and after values, while salvage rate and
    // depreciation come from the card.
    double before = ParseAmountText(r.bdqnr).ToDouble();
    double after = ParseAmountText(r.bdhnr).ToDouble();
    std::string value = "yz=" + Num(after) + ", jcz=" + Num(after * card.jczl);
    bool addedLastMonth = card.ksrq.substr(0, 6) == PreviousMonth(c_.session.BusinessMonth());
    // Here ljzj stays untouched, so the net value is the new value less the full ljzj and no ratio
    // is needed. That is why this case returns before the test for zero below.
    if (addedLastMonth && card.ljzj - card.yzje <= 0.01)
        return value + ", jz=" + Num(after - card.ljzj);
    if (before == 0) throw EChangeRefused("变动前原值为零，不能按比例减少累计折旧");
    // From 10000 to 8000 a fifth of the value goes, and with it a fifth of the depreciation: of
    // 3000 accumulated, 600 falls away and 2400 remains.
    double reduced = base::RoundHalfAway18(card.ljzj - (before - after) / before * card.ljzj, 2);
    // Without the option the accumulated depreciation stays while the net value already
    // follows the reduced one; the next net-value refresh sets it to yz - ljzj again.
    value += ", jz=" + Num(after - reduced);
    if (c_.session.FblYZLJZJ) {
        value += ", ljzj=" + Num(reduced);
        // The system record gets the amount before the reduction; with nothing accumulated there
        // is no reduction to record.
        if (card.ljzj != 0)
            TSystemChanges(c_).AddValueDecreaseDepreciationRecord(card.gddm, r.bdrq, r.jsr, r.bdqnr,
                                                                  r.bdhnr, card.ljzj);
    }
    return value;
}

// Kind T: a category that takes no depreciation brings the method "不提折旧"; leaving such a
// category for one that does brings the new category's default method.
std::string TAssetChanges::CategoryChange(const TChangeRecord& r, const TAssetCard& card) const {
    TCardLookups lookups(c_);
    std::string name = lookups.LookupCategoryName(r.bdhnr);
    std::string flag = lookups.CategoryAccrualFlagByName(name);
    std::string category = "lbmc=" + QuotedStr(name) + ", lbdm=" + QuotedStr(r.bdhnr);
    if (flag == "0") {
        int method = lookups.MethodCodeByName("不提折旧");
        // A card already on this method still gets the new category but no system record, as its
        // method does not change.
        if (card.zjff != method)
            TSystemChanges(c_).AddCategoryMethodChangeRecord(card.gddm, r.bdrq, r.jsr, card.zjff,
                                                             method);
        return "zjff=" + base::IntToStr(method) + ", " + category;
    }
    if (flag == "1") {
        // A card that already depreciates keeps its own method; the category's default replaces
        // only "不提折旧".
        if (lookups.MethodNameByCode(card.zjff) != "不提折旧") return category;
        int method = lookups.CategoryMethodCode(r.bdhnr);
        TSystemChanges(c_).AddCategoryMethodChangeRecord(card.gddm, r.bdrq, r.jsr, card.zjff,
                                                         method);
        return "zjff=" + base::IntToStr(method) + ", " + category;
    }
    return {};
}

void TAssetChanges::ApplyAssetChange(const TChangeRecord& r, const TAssetCard& card) const {
    TCardLookups lookups(c_);
    const std::string& after = r.bdhnr;
    // An empty after text stands for 0 in the numeric kinds below.
    double value = after.empty() ? 0 : ParseAmountText(after).ToDouble();
    std::string set;
    switch (r.bdlx) {
        case '2':
            // The system record takes the accumulated depreciation down to "0", while the card
            // update below leaves ljzj as it is and only marks the card as written off, with way,
            // person and date.
            if (card.ljzj > 0.0001)
                TSystemChanges(c_).AddDecreaseDepreciationRecord(card.gddm, r.bdrq, r.jsr,
                                                                 SystemAmountText(card.ljzj), "0");
            set = "yzx='1', jsfs=" + QuotedStr(r.bmyy) +
                  ", zxr=" + QuotedStr(c_.session.OperatorName) +
                  ", zxrq=" + QuotedStr(c_.session.GszBusinessDate);
            break;
        case 'Z':
            // Depreciation stays, salvage follows the rate: with ljzj 3000 and jczl 0.05, a new
            // value of 12000 gives jz 9000 and jcz 600.
            set = "yz=" + Num(value) + ", jz=" + Num(value - card.ljzj) +
                  ", jcz=" + Num(value * card.jczl);
            break;
        case 'J':
            set = ValueDecrease(r, card);
            break;
        case 'Y':
            // The depreciation account moves with this department; the department of kind U brings
            // no account.
            set = "bmdm=" + QuotedStr(after) +
                  ", bmmc=" + QuotedStr(lookups.DepartmentNameByCode(after)) +
                  ", zjkmdm=" + QuotedStr(lookups.DepartmentDepreciationAccount(after));
            break;
        case 'U':
            set = "sybmdm=" + QuotedStr(after) +
                  ", sybm=" + QuotedStr(lookups.DepartmentNameByCode(after));
            break;
        case 'S':
            set = "zkdm=" + QuotedStr(after) +
                  ", zkmc=" + QuotedStr(lookups.UsageStateNameByCode(after));
            break;
        case 'F':
            if (lookups.IsWorkloadMethod(static_cast<int>(value)))
                TSystemChanges(c_).AddWorkloadYearRow(card.gddm, card.gzldw);
            set = "zjff=" + Amount(after);
            break;
        case 'N':
            set = "yjnx=" + Amount(after);
            break;
        case 'L':
            set = "ljzj=" + Num(value) + ", jz=" + Num(card.yz - value);
            break;
        case 'G':
            set = "gzzl=" + Num(value);
            break;
        case 'C':
            // Amount and rate of the salvage are kept in step: this kind derives the rate from the
            // amount, kind A the amount from the rate. 500 on a value of 10000 gives 0.05, and a
            // value of 0 gives rate 0 instead of a division by zero.
            set = "jcz=" + Num(value) + ", jczl=" + Num(card.yz == 0 ? 0 : value / card.yz);
            break;
        case 'A':
            set = "jczl=" + Num(value) + ", jcz=" + Num(card.yz * value);
            break;
        case 'I':
            set = "gdsl=" + Num(value);
            break;
        case 'B':
            set = "jzzbj=" + Num(value);
            break;
        case 'T':
            set = CategoryChange(r, card);
            break;
        default:
            break;
    }
    // Without a clause the update below would not be a valid statement.
    if (set.empty()) return;
    c_.db.Execute("update FA_KP set " + set + " where " + c_.Company() +
                  " and gddm=" + QuotedStr(card.gddm));
}

}  // namespace assetdesk

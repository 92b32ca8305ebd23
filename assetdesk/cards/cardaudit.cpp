/*
 * Turns the audit flag of asset cards on and back off, together with the rows that belong to an
 * audit, and answers in result lines. Rows of FA_KP become TAuditCard values, and the refusal
 * checks and later statements work from those values. AuditCards sends ordinary cards through
 * AuditGroup and falls back to AuditCard when a group fails; workload-method cards go to AuditCard
 * directly. UnauditCard checks first, then undoes the audit in one transaction that ends in
 * TakeAuditBack. In AuditCard and UnauditCard a TCardStop carries the refusal text out of the
 * transaction's scope, so uncommitted work is rolled back before the line is returned.
 */
#include "assetdesk/cards/cardaudit.h"

#include <map>

#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/cards/transaction.h"
#include "platform/base/formatting.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

// Ends a card's work early with its result line; the open transaction rolls back.
struct TCardStop {
    // Begins with "):", closing the bracket that Line opens before the asset code. The throws here
    // pass string literals, so the pointer stays valid while the stack unwinds.
    const char* suffix;
};

// A null column becomes an empty string or 0. Texts are trimmed because names and codes are later
// compared with ==, where padding would make equal values differ.
TAuditCard CardOfRow(const TQueryRows& rows, std::size_t i) {
    auto text = [&](const char* column) {
        const data::Variant& v = rows.Value(i, column);
        return v.IsNull() ? std::string() : std::string(base::Trim(v.AsString()));
    };
    TAuditCard card;
    card.gddm = text("gddm");
    card.lrr = text("lrr");
    card.lrrq = text("lrrq");
    card.ksrq = text("ksrq");
    card.gzldw = text("gzldw");
    card.bzpz = text("bzpz");
    card.shr = text("shr");
    card.zjfs = text("zjfs");
    auto number = [&](const char* column) {
        const data::Variant& v = rows.Value(i, column);
        return v.IsNull() ? 0.0 : v.AsFloat();
    };
    card.zjff = static_cast<int>(number("zjff"));
    card.yz = number("yz");
    card.ljzj = number("ljzj");
    return card;
}

// CardOfRow fetches its values by these names, so a column it reads has to be in this list.
constexpr const char* CardColumns =
    "select gddm, lrr, lrrq, ksrq, gzldw, bzpz, shr, zjff, zjfs, yz, ljzj from FA_KP";
// Codes read in one statement at most.
constexpr std::size_t CodesPerRead = 500;
// Cards audited in one transaction at most: the card table's audit trigger copies a group
// as cheaply as one card.
constexpr std::size_t CardsPerAuditGroup = 100;

}  // namespace

std::string TCardAudit::Line(const TAuditCard& card, const char* suffix) const {
    return "固定资产(" + card.gddm + suffix;
}

// The month is the first six digits of yyyymmdd: an lrrq of "20240315" gives "202403" and matches
// a business date in March 2024.
bool TCardAudit::InBusinessMonth(const TAuditCard& card) const {
    return card.lrrq.substr(0, 6) == c_.session.BusinessMonth();
}

std::vector<TAuditCard> TCardAudit::ReadCards(const std::string& ysh, bool liveOnly) const {
    TQueryRows rows = c_.db.Select(std::string(CardColumns) + " where " + c_.Company() +
                                   " and ysh=" + QuotedStr(ysh) + (liveOnly ? " and yzx='0'" : "") +
                                   " order by kpbh");
    std::vector<TAuditCard> cards;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) cards.push_back(CardOfRow(rows, i));
    return cards;
}

bool TCardAudit::ReadCard(const std::string& gddm, TAuditCard& card) const {
    TQueryRows rows = c_.db.Select(std::string(CardColumns) + " where " + c_.Company() +
                                   " and gddm=" + QuotedStr(gddm));
    if (rows.Empty()) return false;
    card = CardOfRow(rows, 0);
    return true;
}

// An in-list returns rows in no promised order, so the cards are gathered by code first and then
// handed out by walking `codes`. A code without a card is left out, a code given twice yields its
// card twice, and an empty list runs no statement.
std::vector<TAuditCard> TCardAudit::ReadCards(const std::vector<std::string>& codes) const {
    std::map<std::string, TAuditCard> found;
    // 1200 codes are read as 500, 500 and 200.
    for (std::size_t at = 0; at < codes.size(); at += CodesPerRead) {
        std::string list;
        for (std::size_t i = at; i < codes.size() && i < at + CodesPerRead; ++i)
            list += (list.empty() ? "" : ", ") + QuotedStr(codes[i]);
        TQueryRows rows = c_.db.Select(std::string(CardColumns) + " where " + c_.Company() +
                                       " and gddm in (" + list + ")");
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            TAuditCard card = CardOfRow(rows, i);
            found[card.gddm] = card;
        }
    }
    std::vector<TAuditCard> cards;
    for (const std::string& code : codes) {
        auto it = found.find(std::string(base::Trim(code)));
        if (it != found.end()) cards.push_back(it->second);
    }
    return cards;
}

// Needs just the card's values and the session, so it can run before a transaction is opened. With
// FblAuditOwn set, the operator test is skipped.
const char* TCardAudit::AuditRefusal(const TAuditCard& card) const {
    if (!InBusinessMonth(card)) return "):不是本期间录入的卡片不能审核";
    if (!c_.session.FblAuditOwn && card.lrr == c_.session.OperatorName)
        return "):卡片录入人员不能审核";
    return nullptr;
}

std::vector<std::string> TCardAudit::AuditCards(const std::vector<TAuditCard>& cards,
                                                const std::function<void()>& progress) const {
    // One slot per input card: a refused card gets its line at once while grouped ones wait for
    // their flush. Joining the slots at the end restores the input order.
    std::vector<std::vector<std::string>> lines(cards.size());
    std::vector<std::size_t> group;
    auto step = [&] {
        if (progress) progress();
    };
    // Settles the cards collected so far. When AuditGroup returns false nothing of the group was
    // kept, so AuditCard can start afresh on each card and show its own warnings. Progress steps
    // for grouped cards therefore arrive together, after the group is done. Without the clear the
    // same cards would be audited again at the next flush.
    auto flush = [&] {
        if (group.empty()) return;
        const bool booked = AuditGroup(cards, group);
        for (std::size_t i : group) {
            lines[i] = booked ? std::vector<std::string>{Line(cards[i], "):已审核")}
                              : AuditCard(cards[i]);
            step();
        }
        group.clear();
    };
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (const char* refusal = AuditRefusal(cards[i])) {
            lines[i] = {Line(cards[i], refusal)};
            step();
        } else if (cards[i].zjff == WorkloadMethodCode) {
            // The workload row has its own rules of going on; the card keeps its place in
            // the order of the change numbers.
            flush();
            lines[i] = AuditCard(cards[i]);
            step();
        } else {
            group.push_back(i);
            if (group.size() == CardsPerAuditGroup) flush();
        }
    }
    // Takes the incomplete last group: 250 ordinary cards flush at 100 and 200, and this call
    // handles the remaining 50.
    flush();
    std::vector<std::string> all;
    for (std::vector<std::string>& card : lines)
        for (std::string& line : card) all.push_back(std::move(line));
    return all;
}

// Expects cards that passed AuditRefusal and do not use the workload method, since neither is
// tested here. A database failure shows no message, because the caller then repeats the cards
// singly and reports there.
bool TCardAudit::AuditGroup(const std::vector<TAuditCard>& cards,
                            const std::vector<std::size_t>& group) const {
    try {
        TTransaction transaction(c_.db);
        TSystemChanges changes(c_);
        std::string batch;
        std::string codes;
        int next = 0;
        bool numbered = false;
        for (std::size_t i : group) {
            const TAuditCard& card = cards[i];
            if (card.NewAsset()) {
                // The number is fetched once, at the first new asset. The records are only text
                // until the batch runs, so the same `next` is handed on from card to card.
                if (!numbered) next = changes.NextChangeNumber();
                numbered = true;
                batch += changes.NewAssetChangeRecordsText(next, card.gddm, card.yz, card.ljzj,
                                                           card.zjfs, card.lrr) +
                         "\n";
            }
            codes += (codes.empty() ? "" : ", ") + QuotedStr(card.gddm);
        }
        // The flag update closes the batch and covers the group with one in-list, so change
        // records and flags are sent in one Execute and committed together.
        batch += "update FA_KP set ysh='1', shr=" + QuotedStr(c_.session.OperatorName) +
                 " where " + c_.Company() + " and gddm in (" + codes + ")";
        c_.db.Execute(batch);
        transaction.Commit();
        return true;
    } catch (const base::EDatabaseError&) {
        return false;
    }
}

// Repeats the refusal check, being callable without AuditCards. The workload row and the change
// records come before the flag, and the single commit stands at the end, so a stop on the way
// leaves the card unaudited with none of its new rows.
std::vector<std::string> TCardAudit::AuditCard(const TAuditCard& card) const {
    const TCardSession& s = c_.session;
    if (const char* refusal = AuditRefusal(card)) return {Line(card, refusal)};
    const std::string where = " where " + c_.Company() + " and gddm=" + QuotedStr(card.gddm);
    try {
        TTransaction transaction(c_.db);
        if (card.zjff == WorkloadMethodCode) {
            // A row the card already has for the year gives way to a fresh one; when it
            // cannot be looked at or removed the card goes on with what is there.
            try {
                const std::string year = where + " and kjnd=" + QuotedStr(s.GszCurrentYear());
                if (!c_.db.Select("select gddm from FA_GZL" + year).Empty())
                    c_.db.Execute("delete from FA_GZL" + year);
                // A failed insert is turned into a TCardStop, which the database handler below
                // does not catch. That is how a failed insert refuses the card, while a failed
                // lookup or delete just warns and lets the audit go on.
                try {
                    TSystemChanges(c_).AddWorkloadYearRow(card.gddm, card.gzldw);
                } catch (const base::EDatabaseError&) {
                    throw TCardStop{"):不能添加工作量记录,不能审核"};
                }
            } catch (const base::EDatabaseError&) {
                c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
            }
        }
        if (card.NewAsset()) {
            try {
                TSystemChanges(c_).WriteNewAssetChangeRecords(card.gddm, card.yz, card.ljzj,
                                                              card.zjfs, card.lrr);
            } catch (const base::EDatabaseError&) {
                c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
                throw TCardStop{"):不能添加新增资产变动记录,不能审核"};
            }
        }
        // The commit is inside this try so that a commit that fails is reported like a failed flag
        // update.
        try {
            c_.db.Execute("update FA_KP set ysh='1', shr=" + QuotedStr(s.OperatorName) + where);
            transaction.Commit();
        } catch (const base::EDatabaseError&) {
            c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
            throw TCardStop{"):不能修改卡片审核标志,不能审核"};
        }
    } catch (const TCardStop& stop) {
        return {Line(card, stop.suffix)};
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return {Line(card, "):不能修改卡片审核标志,不能审核")};
    }
    return {Line(card, "):已审核")};
}

// Sets the flag and the auditor's name in a single statement, hence no explicit transaction, and
// writes neither a workload row nor change records. Refusals go to message boxes here instead of
// result lines.
bool TCardAudit::AuditOriginalCard(const std::string& gddm) const {
    const TCardSession& s = c_.session;
    try {
        TAuditCard card;
        if (!ReadCard(gddm, card)) return false;
        if (!InBusinessMonth(card)) {
            c_.Show(TCardMessage::Kind::Warning, "不是本期间录入的卡片不能审核。");
            return false;
        }
        if (!s.FblAuditOwn && card.lrr == s.OperatorName) {
            c_.Show(TCardMessage::Kind::Warning, "卡片录入人员不能审核。");
            return false;
        }
        c_.db.Execute("update FA_KP set ysh='1', shr=" + QuotedStr(s.OperatorName) + " where " +
                      c_.Company() + " and gddm=" + QuotedStr(card.gddm));
        return true;
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return false;
    }
}

// Records of type '1' are left out altogether, those of type 'L' when bmyy equals
// NewAssetDepreciationReason.
bool TCardAudit::HasLaterChanges(const std::string& gddm) const {
    // The new-asset records the audit wrote itself are no later change.
    return !c_.db
                .Select("select bddbh from FA_BDD where " + c_.Company() + " and gddm=" +
                        QuotedStr(gddm) + " and bdlx<>'1' and not (bdlx='L' and bmyy=" +
                        QuotedStr(NewAssetDepreciationReason) + ")")
                .Empty();
}

// Relies on the caller's transaction, and failures of its updates and delete pass on to it. The
// month's depreciation has to be read before the FA_ZJFP rows are deleted.
void TCardAudit::TakeAuditBack(const std::string& gddm) const {
    const TCardSession& s = c_.session;
    const std::string card = " and gddm=" + QuotedStr(gddm);
    double month = 0;
    try {
        // The month picks the column: a business date of "20240315" reads zj03 from the 2024 row.
        TQueryRows rows = c_.db.Select("select zj" + s.GszBusinessDate.substr(4, 2) +
                                       " as zj from FA_ZJFP where " + c_.Company() +
                                       " and kjnd=" + QuotedStr(s.GszCurrentYear()) + card);
        if (!rows.Empty() && !rows.rows[0][0].IsNull())
            month = base::RoundHalfEven(rows.rows[0][0].AsFloat(), 4);
    } catch (const base::EDatabaseError&) {
        // No depreciation row to read: nothing was depreciated this month.
    }
    // The parentheses matter for a negative amount: -5 gives "ljzj-(-5)", whereas "ljzj--5" would
    // start an SQL comment and cut off the condition.
    c_.db.Execute("update FA_KP set ysh='0', shr=' ', yzjl=0, yzje=0, ljzj=ljzj-(" +
                  base::FloatToStr(month) + ") where " + c_.Company() + card);
    // A separate statement, because an SQL update computes its right sides from the old column
    // values and jz must see the reduced ljzj. With yz 1000, ljzj 300 and 50 for the month, ljzj
    // becomes 250 and jz 750.
    c_.db.Execute("update FA_KP set jz=yz-ljzj, jcz=yz*jczl where " + c_.Company());
    c_.db.Execute("delete from FA_ZJFP where " + c_.Company() + card);
}

// The refusals are tested before the transaction opens. If the look for later changes fails, the
// card is refused as though there were some. The voucher refusal is the one that gives two lines.
std::vector<std::string> TCardAudit::UnauditCard(const TAuditCard& card) const {
    const TCardSession& s = c_.session;
    if (card.NewAsset() && card.bzpz == "1")
        return {Line(card, "):新增资产已作凭证,不能消审"),
                "         :如要消审,请消审删除凭证后,再消审卡片"};
    try {
        if (HasLaterChanges(card.gddm)) return {Line(card, "):存在其它的变动记录,不能消审")};
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return {Line(card, "):存在其它的变动记录,不能消审")};
    }
    if (!InBusinessMonth(card)) return {Line(card, "):不是本期间审核的卡片不能消审")};
    // Compared with the auditor in shr, where the audit compares the enterer in lrr; FblAuditOwn
    // lifts both.
    if (!s.FblAuditOwn && card.shr == s.OperatorName) return {Line(card, "):卡片审核人员不能消审")};
    try {
        TTransaction transaction(c_.db);
        if (card.zjff == WorkloadMethodCode) {
            const std::string year = " where " + c_.Company() +
                                     " and gddm=" + QuotedStr(card.gddm) +
                                     " and kjnd=" + QuotedStr(s.GszCurrentYear());
            // Stays false when the lookup fails, so the un-audit goes on after the warning without
            // deleting a row. A failed delete, in contrast, stops it.
            bool exists = false;
            try {
                exists = !c_.db.Select("select gddm from FA_GZL" + year).Empty();
            } catch (const base::EDatabaseError&) {
                c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
            }
            try {
                if (exists) c_.db.Execute("delete from FA_GZL" + year);
            } catch (const base::EDatabaseError&) {
                c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
                throw TCardStop{"):不能删除工作量记录,不能消审"};
            }
        }
        // Comes before the flag is taken back; on a stop here the workload row deleted above
        // returns with the rollback.
        if (card.NewAsset() && !TSystemChanges(c_).DeleteNewAssetChanges(card.gddm))
            throw TCardStop{"):不能删除资产变动记录,不能消审"};
        try {
            TakeAuditBack(card.gddm);
            transaction.Commit();
        } catch (const base::EDatabaseError&) {
            c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
            throw TCardStop{"):不能修改卡片审核标志,不能消审"};
        }
    } catch (const TCardStop& stop) {
        return {Line(card, stop.suffix)};
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return {Line(card, "):不能修改卡片审核标志,不能消审")};
    }
    return {Line(card, "):已消审")};
}

}  // namespace assetdesk

/*
 * Lists a company's card styles, tells whether one is in use and deletes styles or their label
 * layouts. A style is tied to cards only through the categories: FA_GDLB.kpys names the style, and
 * the category's code leads to the cards. The deletes do not check for use themselves, so a caller
 * that must keep a used style has to ask CardStyleInUse first.
 */
#include "assetdesk/codetables/cardstylelist.h"

#include "assetdesk/codetables/transactionbatch.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

// A value's text without the padding of its fixed-width column.
std::string Unpadded(const data::Variant& value) {
    std::string text = value.IsNull() ? std::string() : value.AsString();
    // With nothing but blanks in the text, npos + 1 wraps to 0 and the result is empty.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

std::string CardStyleListSelect(const std::string& gsdm) {
    return "select * from FA_YSLB where gsdm=" + base::QuotedStr(gsdm);
}

// Uses the same select as the list, so both cover the same styles.
std::vector<TCardStyleName> CardStyles(ICardDatabase& db, const std::string& gsdm) {
    const TQueryRows rows = db.Select(CardStyleListSelect(gsdm));
    std::vector<TCardStyleName> styles;
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        styles.push_back({rows.Value(r, "ysdm").AsInteger(), Unpadded(rows.Value(r, "ysmc"))});
    return styles;
}

// Goes through the categories laid out by the style and stops at the first with cards. A card's
// code begins with the codes of the categories above it, so category "1" is searched as '1%' and
// finds cards under "1" as well as "1001".
bool CardStyleInUse(ICardDatabase& db, const std::string& gsdm, int ysdm) {
    const std::string company = base::QuotedStr(gsdm);
    const TQueryRows categories = db.Select("select lbdm from FA_GDLB where gsdm=" + company +
                                            " and kpys=" + std::to_string(ysdm) + " order by lbdm");
    for (std::size_t r = 0; r < categories.rows.size(); ++r) {
        // The padding must go before the % is added: "1   %" would look for blanks after the 1 and
        // miss "1001".
        const std::string lbdm = Unpadded(categories.Value(r, "lbdm"));
        const TQueryRows count = db.Select("select count(*) cc from FA_KP where gsdm=" + company +
                                           " and lbdm like " + base::QuotedStr(lbdm + "%"));
        if (!count.Empty() && count.Value(0, "cc").AsInteger() > 0) return true;
    }
    return false;
}

// Deletes from the three tables by the same company and number, so another company's rows under
// that number stay.
void DeleteCardStyle(ICardDatabase& db, const std::string& gsdm, int ysdm) {
    std::vector<std::string> statements;
    for (const char* table : {"FA_YSLB", "FA_YS", "FA_YSOUT"})
        statements.push_back(std::string("delete ") + table + " where gsdm=" +
                             base::QuotedStr(gsdm) + " and ysdm=" + std::to_string(ysdm));
    RunInOneTransaction(db, statements);
}

bool HasLabelLayout(ICardDatabase& db, const std::string& gsdm, int ysdm) {
    const TQueryRows rows =
        db.Select("select count(*) cc from FA_YSOUT where gsdm=" + base::QuotedStr(gsdm) +
                  " and ysdm=" + std::to_string(ysdm));
    // count(*) returns a row even when nothing matches, so the answer rests on the number and not
    // on whether a row came back.
    return !rows.Empty() && rows.rows[0][0].AsFloat() > 0;
}

// A single statement needs no batch. Where the company has no label layout it deletes nothing.
void DeleteLabelLayout(ICardDatabase& db, const std::string& gsdm, int ysdm) {
    db.Execute("delete from FA_YSOUT where gsdm=" + base::QuotedStr(gsdm) +
               " and ysdm=" + std::to_string(ysdm));
}

// The select has no order, so with several categories on the style which one comes first is up to
// the database.
std::string CategoryOfStyle(ICardDatabase& db, const std::string& gsdm, int ysdm) {
    const TQueryRows rows =
        db.Select("select lbdm from FA_GDLB where gsdm=" + base::QuotedStr(gsdm) +
                  " and kpys=" + std::to_string(ysdm));
    return rows.Empty() ? std::string() : base::Trimmed(rows.rows[0][0].AsString());
}

}  // namespace assetdesk

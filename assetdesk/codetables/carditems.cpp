/*
 * Reads and changes a company's card items and finds free numbers for new ones. The lookups that
 * need one number go through a helper that turns a missing or null result into 0, so callers can
 * add to it or compare it directly. The writes take the item as given, have its statements built
 * by carditemschema and run them as one batch. A new item therefore needs its number and column
 * name filled in from the two lookups for new numbers before it is added.
 */
#include "assetdesk/codetables/carditems.h"

#include "assetdesk/codetables/transactionbatch.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

using base::QuotedStr;

// The first value of the first row as a number, 0 for none.
int Number(ICardDatabase& db, const std::string& sql) {
    const TQueryRows rows = db.Select(sql);
    // An aggregate such as max() over no rows still returns one row, holding null, so the null
    // test is needed besides the test for an empty result.
    if (rows.Empty() || rows.rows[0].empty() || rows.rows[0][0].IsNull()) return 0;
    return rows.rows[0][0].AsInteger();
}

}  // namespace

std::string CardItemListSelect(const std::string& gsdm) {
    return "select * from FA_KPJG where gsdm=" + QuotedStr(gsdm);
}

// A type letter or gdyn value that no branch names prints as null, since neither case has an else.
std::string CardItemPrintSelect(const std::string& gsdm) {
    return "select name,xmdm,fname,ftype=case ftype when 'C' then '字符型' when 'I' then '整型' "
           "when 'N' then '数值型' when 'D' then '日期型' end,Flen,Fdec,gdyn = case gdyn when '1' "
           "then '固定项' when '0' then '非固定项' end from FA_KPJG where gsdm=" +
           QuotedStr(gsdm);
}

bool TableHasColumn(ICardDatabase& db, const std::string& table, const std::string& column) {
    return Number(db, "select count(*) from syscolumns where id=object_id(" + QuotedStr(table) +
                          ") and name=" + QuotedStr(column)) > 0;
}

// A company without items gives null from max(), read as 0, so its first item takes 1. Gaps below
// the highest number are not filled: 1, 2 and 5 give 6.
int NextCardItemNumber(ICardDatabase& db, const std::string& gsdm) {
    return Number(db, "select max(xmdm) from FA_KPJG where gsdm=" + QuotedStr(gsdm)) + 1;
}

int NextCardItemColumnNumber(ICardDatabase& db, const std::string& gsdm) {
    const TQueryRows user = db.Select("select FName from FA_KPJG where gsdm=" + QuotedStr(gsdm) +
                                      " and gdyn='0' order by xmdm");
    const int count = static_cast<int>(user.rows.size());
    std::string last;
    if (count > 0) {
        const data::Variant& value = user.Value(user.rows.size() - 1, "FName");
        if (!value.IsNull()) last = value.AsString();
        // For a blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so the erase
        // empties the text.
        last.erase(last.find_last_not_of(' ') + 1);
    }
    int number = count + 1;
    // Skips the two letters of "gd" without comparing them: "gd7" leaves "7" and gives 8. A name
    // of two characters or fewer leaves no digits, and the count of user items plus one stands.
    const std::string digits = last.size() > 2 ? last.substr(2) : "";
    // At most eight digits are converted, which keeps std::stoi and the added one within int.
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos &&
        digits.size() < 9)
        number = std::stoi(digits) + 1;
    // The items were read for one company, but the columns belong to the whole table, so a number
    // free in the list may still be taken there. With gd8 in either table, 8 moves on to 9.
    while (TableHasColumn(db, "FA_KP", "gd" + std::to_string(number)) ||
           TableHasColumn(db, "FA_KPBak", "gd" + std::to_string(number)))
        ++number;
    return number;
}

// Counts the rows of all companies, because altering the column's length affects the whole table.
// Leave `backup` unset when FA_KPBak lacks the column, or the second count names an unknown
// column.
int CardValuesTooLong(ICardDatabase& db, const TCardItem& item, bool backup) {
    const std::string longer = " where " + LongerValues(item);
    return Number(db, "select count(*) from FA_KP" + longer) +
           (backup ? Number(db, "select count(*) from FA_KPBak" + longer) : 0);
}

void AddCardItem(ICardDatabase& db, const std::string& gsdm, const TCardItem& item) {
    RunInOneTransaction(db, AddCardItemStatements(gsdm, item));
}

void ChangeCardItem(ICardDatabase& db, const std::string& gsdm, const TCardItem& item, bool backup,
                    bool cut) {
    RunInOneTransaction(db, ChangeCardItemStatements(gsdm, item, backup, cut));
}

void DropCardItem(ICardDatabase& db, const std::string& gsdm, const TCardItem& item, bool backup) {
    RunInOneTransaction(db, DropCardItemStatements(gsdm, item, backup));
}

}  // namespace assetdesk

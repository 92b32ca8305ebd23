#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"

// The plain routines every fixed-asset report shares: "code name" texts, code levels under a
// code rule, blanks for indentation, the code conditions of the report statements and the
// amount texts of the report rows. No state, no window, no request.
namespace assetdesk {

struct TCodeName {
    std::string code;
    std::string name;
};

// The trimmed text split at its first blank: the code before it, the trimmed rest as the name;
// a text without a blank is all code.
TCodeName SplitCodeName(const std::string& text);
// Every character of the trimmed text is a digit; true for an empty text.
bool IsAllDigits(const std::string& text);
// n blanks; empty for n <= 0.
std::string Spaces(int n);
// The digits of the trimmed text appended to `digits`, every other character to `others`.
void SplitDigits(std::string& digits, std::string& others, const std::string& text);
// The level of the trimmed code under the rule (segments of digits joined by "-", a segment
// may have several digits): the segment whose running sum is the code's length, from 1; one
// more than the segments when none is; 1 for an empty rule.
int CodeLevel(const std::string& rule, const std::string& code);
// The code cut to the level above; empty for a first-level code or a length no level has.
std::string ParentCodeOfLevel(const std::string& rule, const std::string& code);
// The code length of the last level ("2-1-1-2": 6), and of the level below a code (its length
// plus the next level's; the code's own length at the last level or a length no level has).
int CodeFullLength(const std::string& rule);
int ChildCodeLength(const std::string& rule, const std::string& code);

// A cell of a query's row as the reports read it: the trimmed text (empty for null), the
// number (0 for null).
std::string CellText(const TQueryRows& rows, std::size_t row, const char* column);
double CellNumber(const TQueryRows& rows, std::size_t row, const char* column);
// The same by the column's index (TQueryRows::Column), for a loop over many rows.
std::string CellText(const TQueryRows& rows, std::size_t row, std::size_t column);
double CellNumber(const TQueryRows& rows, std::size_t row, std::size_t column);

// The company's department ("BM", PUBBMXX) or category ("LB", FA_GDLB) of the trimmed code;
// both fields empty when there is none or for another kind. A failed request raises
// base::EDatabaseError.
TCodeName LookupCodeName(ICardDatabase& db, const std::string& company, const std::string& kind,
                         const std::string& code);

// " and <column> like '<code>%'" for a code prefix, with the code's quotes doubled and its
// wildcards literal; empty for an empty code. `column` is the statement's own column name.
std::string CodePrefixCondition(const std::string& column, const std::string& code);
// The condition on the first six characters of a date column in the database kind's dialect.
std::string MonthOf(const std::string& column, bool oracle);

// The shortest decimal text of an amount, as the report cells hold them ("1234.5", "0").
std::string AmountText(double value);
// An amount to the nearest 1/10000, halves away from zero, as base::RoundHalfAway18 gives
// it; 0 without a sign.
double RoundedAmount(double value);
// A total or group cell of depreciation or net value: empty at or below 0.001.
std::string TotalText(double value);

}  // namespace assetdesk

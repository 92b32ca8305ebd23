#pragma once

#include <string>
#include <vector>

#include "paydesk/wages/formulatokens.h"
#include "paydesk/wages/wagerows.h"
#include "platform/base/datetime.h"

// The translation of one wage formula statement for one employee: bracketed names become the
// employee's values and the payroll functions (dates, exchange rate, values of other runs,
// yearly averages) become numbers, so that the evaluator sees only its own language.
namespace paydesk::wages {

// The session values the formulas read.
struct TWageSession {
    std::string gsdm;       // company
    std::string lbdm;       // wage category
    std::string ffnd;       // current pay year
    int jzcs = 1;           // current pay run
    std::string ywrq;       // business date, "yyyymmdd"
    std::string startYear;  // the payroll's first year (first four characters of qyrq)
    base::TDateTime today = 0;  // the computer's date
};

// The values of the payroll functions that need the account set.
class IWageLookups {
public:
    virtual ~IWageLookups() = default;
    // hl(c): the exchange rate of a currency; 0 when there is none.
    virtual double ExchangeRate(const std::string& currency) = 0;
    // avgyear(nd, xm): the employee's average of an item over a pay year of the category.
    virtual double YearAverage(const std::string& year, const std::string& item,
                               const std::string& zydm) = 0;
    // lbqs(lb, nd, cs, xm): the employee's value of an item in another category, year, run or
    // month ("m" and a number).
    virtual double OtherRunValue(const std::string& category, const std::string& year,
                                 const std::string& run, const std::string& item,
                                 const std::string& zydm) = 0;
};

// What a statement is translated against: the current row of the rows being calculated.
struct TFormulaContext {
    const TWageSession& session;
    const std::vector<TWageItem>& items;  // every item of the category: bracketed item names
    const TWageRows& rows;
    std::size_t row = 0;
    const TEmployeeRecord* employee = nullptr;  // null when the employee has no record
    IWageLookups& lookups;
};

// The translated statement and an error text. An empty text with an empty error means the
// statement is skipped; a non-empty error means it is skipped and the error reported.
struct TTranslation {
    std::string text;
    std::string error;
};

// The first name of a formula that no calculation can read: a bracketed name that is neither
// an item of the category nor a field of the employee's record, or an item's name written
// without its brackets; empty when every name is known.
std::string UnknownFormulaName(const std::string& formula, const std::vector<TWageItem>& items);

TTranslation TranslateFormula(const std::string& statement, const TFormulaContext& context,
                              const std::string& zydm, const std::string& itemName);

// What a bracketed name of a statement stands for; the same for every row of one calculation.
struct TNameBinding {
    enum class Kind { RowColumn, RecordText, RecordNumber, Unknown } kind = Kind::Unknown;
    int column = -1;     // RowColumn: the column of the rows
    bool quoted = true;  // RowColumn: a text (quoted) or a number (bare)
    std::string TEmployeeRecord::*text = nullptr;  // RecordText: the field
};

// A statement tokenized and its bracketed names bound once, to be translated for every row.
struct TCompiledStatement {
    TFormulaTokens tokens;
    std::vector<TNameBinding> bindings;  // one per token; used for the bracketed ones
};

TCompiledStatement CompileStatement(const std::string& statement,
                                    const std::vector<TWageItem>& items, const TWageRows& rows);

// The translation of a compiled statement for the context's row.
TTranslation TranslateCompiled(const TCompiledStatement& statement, const TFormulaContext& context,
                               const std::string& zydm, const std::string& itemName);

// Day numbers (days since 30 December 1899) of "yyyymmdd" texts and back; false for a text
// that is no valid date.
bool DateTextToDay(const std::string& text, double& day);
std::string DayToDateText(double day);

}  // namespace paydesk::wages

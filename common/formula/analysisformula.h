#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/formula/analysiscalls.h"

// The analysis formulas of the budget module's report items, financial indicators and analysis
// factors: the evaluator's arithmetic over numbers, function calls (analysiscalls.h), report
// item references "[name]" (another report's item as "[report．item]") and fixed indicator
// references "<name>". Formulas are checked before they are stored and evaluated for one set
// of conditions.
namespace common::formula {

// The names the check looks references up in.
class TAnalysisCatalogue {
public:
    virtual ~TAnalysisCatalogue() = default;
    // The item names of the report of that name, trimmed.
    virtual std::vector<std::string> ReportItemNames(const std::string& reportName) = 0;
    // The items of every other report, as report name, "．" and item name, trimmed.
    virtual std::vector<std::string> OtherReportItemNames(const std::string& reportName) = 0;
    // The names of the fixed indicator items, trimmed.
    virtual std::vector<std::string> FixedIndicatorNames() = 0;
};

// What a checked formula may hold: 0 items of its own and other reports and function calls,
// 1 items of other reports and fixed indicators, 2 items of other reports and function calls,
// 3 function calls only.
enum TAnalysisObjectKind : int {
    okReportItem = 0,
    okIndicator = 1,
    okFactor = 2,
    okUserFormula = 3
};

// Checks the formulas (lines n=formula, the last line's n is their count) of an object kind;
// `items` are the current report's items (lines n=name, may be empty), `reportName` its name.
// Empty when every formula is good, else the first failure: the formula's number, "_", the
// position, two blanks and the message. Database errors of the catalogue pass through.
std::string CheckAnalysisFormula(const std::string& formulas, int objectKind,
                                 const std::string& items, const std::string& reportName,
                                 TAnalysisCatalogue& catalogue, const TReportLink* reportLink);

// Replaces every function call by "(" its value ")"; raises EUnevaluableCall when a call's
// value cannot be known or a call has no closing ")".
std::string ReplaceFunctionCallsByValues(const std::string& formula,
                                         const base::TStringList& conditions,
                                         TAnalysisSource& source);

// The formula's value as text under the conditions, or "?" when it cannot be evaluated
// (division by zero, overflow, a logarithm of a non-positive number included): never an
// infinity or NaN.
std::string EvaluateAnalysisFormula(const std::string& formula, const base::TStringList& conditions,
                                    TAnalysisSource& source);

// The value of a formula without references or calls as the evaluator writes it; raises the
// evaluator's error when it cannot be parsed or read.
std::string EvaluatePlainFormula(const std::string& formula);

// Name=value lines of a text separated by line breaks.
base::TStringList NameValueLines(const std::string& text);

}  // namespace common::formula

#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/formula/expression.h"
#include "platform/base/stringlist.h"

// The function calls of the analysis formulas: KM, KMZ, BM, XM, WL, XJLL, ZWBW, ZWBX, ZWXW,
// ZWBXJ and RPTLINK, written NAME('argument',...) with every argument in single quotes. Nine of
// them fetch an accounting value through a stored procedure of the account set, RPTLINK asks
// the report system's outside library. The values are texts, as the evaluator writes numbers.
namespace common::formula {

// The kind of value a call fetches, by the condition passed as its range: 'S' the condition
// QSFW, 'Y' the budget plan FAH, 'W' none (the call is not made and is worth 0).
char ValueKindGroup(std::string_view kind);

// The kinds a function accepts in the check.
enum class TValueKindSet : std::uint8_t { All, Partner, CashFlow, CrossedCashFlow };
bool ValueKindAllowed(TValueKindSet set, std::string_view kind);
// A mode argument begins with C, S or W.
bool CallModeValid(std::string_view mode);

// The trimmed text reads as a float.
bool IsNumberText(std::string_view text);
// A text of n blanks.
std::string BlankText(std::size_t n);
// The text with its ASCII letters made capitals; every other character as it is.
std::string UpperCaseWide(std::string_view text);

// The 1-based position, counted in characters, of a byte index of UTF-8 text.
int CharacterPosition(std::string_view text, std::size_t index);

// The eleven names in the order the calls are looked for.
const std::vector<std::string>& AnalysisFunctionNames();

// A call found in a formula: where its name begins, its name, and its end (one past its first
// ")" after the "("; npos when it has none).
struct TFunctionCallPlace {
    std::size_t Start = std::string::npos;
    std::string Name;
    std::size_t End = std::string::npos;
    bool Found() const { return Start != std::string::npos; }
    bool Closed() const { return End != std::string::npos; }
};
// The first call of the first name (in the order above) that occurs followed by "(".
TFunctionCallPlace FindFunctionCall(std::string_view formula);
// Whether any of the eleven names followed by "(" occurs.
bool HasFunctionCall(std::string_view formula);

// The outside report library: the value of a cross-reference text and whether the text is a
// valid cross-reference. It may be asked from several threads at once.
class TReportLink {
public:
    virtual ~TReportLink() = default;
    virtual double Value(const std::string& text) const = 0;
    virtual bool Check(const std::string& text) const = 0;
};

// An input argument of a stored procedure: its name without the at sign and a text or an
// integer.
struct TProcedureArgument {
    std::string Name;
    std::variant<std::string, int> Value;
};

// Where the calls get their values: the account set's procedures, whose float OUTPUT
// parameter `Result` carries the value, and the report library (nullptr when it is absent).
class TAnalysisSource {
public:
    virtual ~TAnalysisSource() = default;
    // The text of `Result` after the procedure ran; raises when the call fails.
    virtual std::string CallProcedure(const std::string& procedure,
                                      const std::vector<TProcedureArgument>& arguments) = 0;
    virtual const TReportLink* ReportLink() const = 0;
};

// Raised by a call whose value cannot be known: the range condition it needs is not an
// integer, or it asks the report library and the library is absent. The whole formula is then
// worth "?".
class EUnevaluableCall : public EExpression {
    using EExpression::EExpression;
};

// -1 when the call is good, else the 1-based position (counted in characters from the call's
// first one) where it departs from the syntax: the first character of a wrong kind, mode or
// period, the place of a missing quote or separator, 2 for a cross-reference the report library
// refuses or cannot be asked about because it is absent.
int CheckFunctionCall(std::string_view call, std::string_view name, const TReportLink* reportLink);

// The value of one call under the conditions (lines GSDM, QJLX, QJ, QSFW, FAH): "0" when the
// call is not made or its procedure fails. Raises EUnevaluableCall as said above.
std::string ComputeFunctionCall(std::string_view call, std::string_view name,
                                const base::TStringList& conditions, TAnalysisSource& source);

// The text of a RPTLINK call as the report library receives it: the period put in and every
// quote removed but the two around the third argument.
std::string ReportLinkText(const std::vector<std::string>& arguments, const std::string& period);

}  // namespace common::formula

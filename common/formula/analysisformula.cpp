/*
 * Rewrites the text of a formula until only arithmetic is left for the parser. CheckOne does this
 * on a copy with trial numbers, passing references, doubled operators and function calls before
 * one parse and one reading of the result; the step that fails fills TCheckFailure.
 * EvaluateAnalysisFormula does it with values from a TAnalysisSource and turns errors into "?".
 * Both paths capitalise the formula first, since functions and references are looked up by exact
 * text.
 */
#include "common/formula/analysisformula.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <random>

#include "common/formula/parser.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"

namespace common::formula {

namespace {

// One generator for the trial numbers of every check in the process.
int TrialNumber() {
    // The generator changes its state with each draw, so checks on several threads must take
    // turns.
    static std::mutex lock;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard<std::mutex> guard(lock);
    return std::uniform_int_distribution<int>(0, 99)(generator);
}

// "(" a trial number ")" padded with blanks to `length` bytes, so that the formula keeps the
// places of its characters.
std::string TrialText(std::size_t length) {
    std::string text = "(" + std::to_string(TrialNumber()) + ")";
    // A nine-byte reference or call with the trial number 42 becomes (42) and five blanks.
    if (text.size() < length) text += BlankText(length - text.size());
    return text;
}

struct TCheckFailure {
    int Position = 0;
    std::string Message;
};

std::string SyntaxAt(int position) {
    return "公式第" + std::to_string(position) + "位语法错误!";
}

bool IsOperator(char c) {
    return c == '*' || c == '+' || c == '-' || c == '/';
}

// Every "<open>name<close>" must be a known name; a known one is replaced by a trial number.
// `original` is the formula as it was, for the positions.
bool CheckReferences(std::string& formula, std::string_view original, char open, char close,
                     const std::vector<std::string>& known, const char* unknownText,
                     TCheckFailure& failure) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t start = formula.find(open, from);
        if (start == std::string::npos) return true;
        // The position is counted in `original`, because padding holds one blank per byte: a
        // three-byte character that was replaced would count as three characters in `formula`.
        const int position = CharacterPosition(original, start);
        const std::size_t end = formula.find(close, start + 1);
        if (end == std::string::npos) {
            failure = {position + 1, SyntaxAt(position)};
            return false;
        }
        const std::string name = formula.substr(start + 1, end - start - 1);
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            failure = {position + 1, std::string("公式错误,") + open + name + close + unknownText};
            return false;
        }
        formula.replace(start, end + 1 - start, TrialText(end + 1 - start));
        from = end + 1;
    }
}

// Two operators with nothing but blanks between them; the last character is not examined.
bool CheckOperators(std::string_view formula, std::string_view original, TCheckFailure& failure) {
    if (formula.size() < 2) return true;
    // In 5 + *3 the plus at index 2 skips the blank and meets the star at index 4, which gives
    // position 5. A sign counts as an operator too, so 3*-2 fails at position 3 and has to be
    // written 3*(-2).
    for (std::size_t i = 0; i + 1 < formula.size(); ++i) {
        if (!IsOperator(formula[i])) continue;
        std::size_t j = i + 1;
        while (j + 1 < formula.size() && formula[j] == ' ') ++j;
        if (j + 1 < formula.size() && IsOperator(formula[j])) {
            const int position = CharacterPosition(original, j);
            failure = {position, SyntaxAt(position)};
            return false;
        }
    }
    return true;
}

bool CheckCalls(std::string& formula, std::string_view original, const TReportLink* reportLink,
                TCheckFailure& failure) {
    // Each pass replaces the call it found by a number, so the next search finds another one or
    // none and the loop ends.
    for (TFunctionCallPlace call = FindFunctionCall(formula); call.Found();
         call = FindFunctionCall(formula)) {
        const std::size_t open = call.Start + call.Name.size();
        if (!call.Closed()) {
            // The missing parenthesis is reported one past the last character.
            const int position = CharacterPosition(original, formula.size());
            failure = {position, SyntaxAt(position)};
            return false;
        }
        const std::size_t inner = formula.find('(', open + 1);
        // A second opening parenthesis before the call's end is refused, so calls cannot be
        // nested.
        if (inner != std::string::npos && inner < call.End) {
            const int position = CharacterPosition(original, inner);
            failure = {position, SyntaxAt(position)};
            return false;
        }
        const std::string text = formula.substr(call.Start, call.End - call.Start);
        const int at = CheckFunctionCall(text, call.Name, reportLink);
        if (at != -1) {
            // Both positions are 1-based, hence the minus one: a call that begins at character 3
            // with an error at its own character 5 fails at 7.
            const int position = CharacterPosition(original, call.Start) + at - 1;
            failure = {position, SyntaxAt(position)};
            return false;
        }
        formula.replace(call.Start, text.size(), TrialText(text.size()));
    }
    return true;
}

bool CheckArithmetic(const std::string& formula, TCheckFailure& failure) {
    std::unique_ptr<TExpression> tree;
    try {
        tree = ParseExpression(formula);
    } catch (const base::Exception& e) {
        failure = {1, "公式语法错误!错误类型：" + std::string(base::Trim(e.Message()))};
        return false;
    }
    // The value itself is dropped; reading it once brings out errors that a formula of correct
    // syntax can still hold, such as a zero divisor.
    try {
        (void)tree->AsFloat();
    } catch (const base::Exception&) {
        failure = {1, "公式语法错误，被除数为零，计算溢出。"};
        return false;
    }
    return true;
}

bool CheckOne(const std::string& original, int objectKind,
              const std::vector<std::string>& itemNames,
              const std::function<std::vector<std::string>()>& indicatorNames,
              const TReportLink* reportLink, TCheckFailure& failure) {
    // The order of the steps matters: item references go before the operator test, so that signs
    // inside their names are not taken for operators, and the arithmetic comes last, when
    // references and calls have become numbers.
    std::string formula = original;
    if (objectKind != okUserFormula &&
        !CheckReferences(formula, original, '[', ']', itemNames, "的报表项目不存在。", failure))
        return false;
    if (!CheckOperators(formula, original, failure)) return false;
    if (objectKind == okIndicator && !CheckReferences(formula, original, '<', '>', indicatorNames(),
                                                      "的指标固定项不存在。", failure))
        return false;
    if (objectKind != okIndicator && !CheckCalls(formula, original, reportLink, failure))
        return false;
    return CheckArithmetic(formula, failure);
}

std::vector<std::string> Upper(std::vector<std::string> names) {
    // The catalogue's names are compared with capitalised formulas by exact text, so they get the
    // same capitals.
    for (std::string& name : names) name = UpperCaseWide(base::Trim(name));
    return names;
}

}  // namespace

base::TStringList NameValueLines(const std::string& text) {
    base::TStringList lines;
    lines.SetText(text);
    return lines;
}

std::string CheckAnalysisFormula(const std::string& formulas, int objectKind,
                                 const std::string& items, const std::string& reportName,
                                 TAnalysisCatalogue& catalogue, const TReportLink* reportLink) {
    const base::TStringList itemLines = NameValueLines(items);
    std::vector<std::string> names;
    for (int i = 0; i < itemLines.Count(); ++i) names.push_back(itemLines.ValueFromIndex(i));
    // The report's own items come from the catalogue only when the caller passed none.
    if (objectKind == okReportItem && names.empty())
        for (std::string& name : Upper(catalogue.ReportItemNames(reportName)))
            names.push_back(std::move(name));
    if (objectKind >= okReportItem && objectKind <= okFactor)
        for (std::string& name : Upper(catalogue.OtherReportItemNames(reportName)))
            names.push_back(std::move(name));

    const base::TStringList lines = NameValueLines(formulas);
    int count = 0;
    if (lines.Count() == 0 || !base::TryStrToInt(base::Trim(lines.Names(lines.Count() - 1)), count))
        return "1_1  传递检查公式处理错误";
    std::vector<std::string> indicators;
    bool indicatorsRead = false;
    // The fixed indicators are read at the first formula that needs them and kept for the rest of
    // this check. The flag is set after the read, so an error from the catalogue leaves it unset.
    auto indicatorNames = [&] {
        if (!indicatorsRead) indicators = Upper(catalogue.FixedIndicatorNames());
        indicatorsRead = true;
        return indicators;
    };
    for (int n = 1; n <= count; ++n) {
        const std::string formula = UpperCaseWide(base::Trim(lines.Values(std::to_string(n))));
        // A number whose formula is empty is passed over.
        if (formula.empty()) continue;
        TCheckFailure failure;
        if (!CheckOne(formula, objectKind, names, indicatorNames, reportLink, failure))
            return std::to_string(n) + "_" + std::to_string(failure.Position) + "  " +
                   failure.Message;
    }
    return {};
}

std::string ReplaceFunctionCallsByValues(const std::string& formula,
                                         const base::TStringList& conditions,
                                         TAnalysisSource& source) {
    std::string text = formula;
    // The text is searched anew after each replacement, as the places behind it shift.
    for (TFunctionCallPlace call = FindFunctionCall(text); call.Found();
         call = FindFunctionCall(text)) {
        if (!call.Closed()) throw EUnevaluableCall("A function call has no closing parenthesis");
        const std::string value =
            ComputeFunctionCall(std::string_view(text).substr(call.Start, call.End - call.Start),
                                call.Name, conditions, source);
        // The parentheses keep a negative value a single operand: 10-KM(...) with a value of -3
        // becomes 10-(-3).
        text.replace(call.Start, call.End - call.Start, "(" + value + ")");
    }
    return text;
}

std::string EvaluatePlainFormula(const std::string& formula) {
    const std::unique_ptr<TExpression> tree = ParseExpression(formula);
    // Read as text and not as a float, so an integer result is written without passing through a
    // double.
    std::string value = tree->AsString();
    // A float node reads as a finite number or raises; a text that is no number is no value.
    if (!IsNumberText(value)) throw EExpression("The formula's value is not a number");
    return value;
}

std::string EvaluateAnalysisFormula(const std::string& formula, const base::TStringList& conditions,
                                    TAnalysisSource& source) {
    std::string replaced;
    try {
        replaced = ReplaceFunctionCallsByValues(UpperCaseWide(formula), conditions, source);
    } catch (const base::Exception&) {
        return "?";
    }
    try {
        return EvaluatePlainFormula(replaced);
    } catch (const base::Exception&) {
        // A text that the parser or the evaluator refuses is still returned, trimmed, when it
        // reads as a number by itself.
        return IsNumberText(replaced) ? std::string(base::Trim(replaced)) : "?";
    }
}

}  // namespace common::formula

/*
 * Compiles a formula statement against the items and row columns, then translates it for one row
 * and employee at a time. Translation runs in two phases: bracketed names are replaced by values
 * from the row or the employee's record, then the payroll functions are replaced by numbers or
 * texts, pass by pass. Both phases work on tokens, and the result is rendered to text at the end.
 * Bindings hold column indexes, so a compiled statement belongs to rows with the column layout it
 * was compiled for. Exchange rates, averages and values of other runs come from the context's
 * lookups.
 */
#include "paydesk/wages/formulatranslation.h"

#include <cmath>
#include <memory>
#include <utility>

#include "common/formula/parser.h"
#include "paydesk/wages/formulatokens.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"

namespace paydesk::wages {

namespace {

// The days of the year in the payroll's month count: a day number times 12 / 364.64 counts
// months.
constexpr double DaysPerYear = 364.64;

TFormulaToken TextToken(std::string value) { return {TTokenKind::Text, std::move(value)}; }
TFormulaToken NumberToken(double value) { return {TTokenKind::Number, FormatFormulaNumber(value)}; }

// A value of the pay rows or of a record: a text in quotes, a number bare; a null value is
// written as nothing, and a value stored as text in a numeric column that reads as no number
// stays a quoted text.
void AppendValue(TFormulaTokens& out, const data::Variant& value, bool quoted) {
    // No token at all is added, so "[x]+1" with a null x becomes "+1".
    if (value.IsNull()) return;
    if (quoted) {
        out.push_back(TextToken(TrimRight(value.AsString())));
        return;
    }
    try {
        out.push_back(NumberToken(value.AsFloat()));
    } catch (const base::Exception&) {
        out.push_back(TextToken(TrimRight(value.AsString())));
    }
}

// The first item of that name wins. The pointer leads into the caller's vector and holds as long
// as that vector is unchanged.
const TWageItem* FindItem(const std::vector<TWageItem>& items, const std::string& name) {
    for (const TWageItem& item : items)
        if (item.name == name) return &item;
    return nullptr;
}

// The names a formula reads of the pay rows' own columns, and of the employee's record.
struct TRowName {
    const char* name;
    const char* column;
};
constexpr TRowName RowNames[] = {
    {"部门", "bmmc"}, {"职员类型", "lxmc"}, {"职员代码", "zydm"}, {"职员姓名", "zyxm"}};
// Pointers to members let a name be bound before any employee is known; the translation applies
// them to the current record.
const std::pair<const char*, std::string TEmployeeRecord::*> RecordFields[] = {
    {"职务", &TEmployeeRecord::zw}, {"职称", &TEmployeeRecord::zc},
    {"学历", &TEmployeeRecord::xl}, {"民族", &TEmployeeRecord::mz},
    {"到职日期", &TEmployeeRecord::dzrq}, {"性别", &TEmployeeRecord::xb}};
constexpr const char* RecordYears = "工龄";

// The order of the lookups settles name clashes: the fixed row names come before the items, and
// the items before the record fields. An item whose column the rows lack stays Unknown, which the
// translation reports as an illegal name. A fixed name without a column stays a RowColumn with a
// negative index and is written as nothing.
TNameBinding BindName(const std::string& name, const std::vector<TWageItem>& items,
                      const TWageRows& rows) {
    using Kind = TNameBinding::Kind;
    TNameBinding b;
    for (const TRowName& r : RowNames)
        if (name == r.name) {
            b.kind = Kind::RowColumn;
            b.column = rows.ColumnIndex(r.column);
            return b;
        }
    if (const TWageItem* item = FindItem(items, name)) {
        b.column = rows.ColumnIndex(item->fieldName);
        if (b.column >= 0) b.kind = Kind::RowColumn;
        // Types "C" and "D" are written as quoted texts, every other type as a bare number.
        b.quoted = item->fieldType == "C" || item->fieldType == "D";
        return b;
    }
    for (const auto& [fieldName, field] : RecordFields)
        if (name == fieldName) {
            b.kind = Kind::RecordText;
            b.text = field;
            return b;
        }
    if (name == RecordYears) b.kind = Kind::RecordNumber;
    return b;
}

// Searches the same tables as BindName but takes no rows, so an item counts as known whether or
// not its column is present. A name added to BindName has to be added here too.
bool IsKnownName(const std::string& name, const std::vector<TWageItem>& items) {
    if (FindItem(items, name) || name == RecordYears) return true;
    for (const TRowName& r : RowNames)
        if (name == r.name) return true;
    for (const auto& field : RecordFields)
        if (name == field.first) return true;
    return false;
}

// A call of a payroll function: the name token, "(" and the tokens up to the first ")".
struct TCall {
    std::size_t first;
    std::size_t last;  // the ")"
    TFormulaTokens arguments;
};

// Names are compared as whole tokens, so "date" matches neither "date1" nor "ywdate". A name
// without "(" right after it is passed over.
bool FindCall(const TFormulaTokens& tokens, const std::string& name, TCall& call) {
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TTokenKind::Identifier || tokens[i].text != name) continue;
        if (tokens[i + 1].kind != TTokenKind::Symbol || tokens[i + 1].text != "(") continue;
        for (std::size_t j = i + 2; j < tokens.size(); ++j)
            if (tokens[j].kind == TTokenKind::Symbol && tokens[j].text == ")") {
                call.first = i;
                call.last = j;
                call.arguments.assign(tokens.begin() + static_cast<std::ptrdiff_t>(i + 2),
                                      tokens.begin() + static_cast<std::ptrdiff_t>(j));
                return true;
            }
        // With no ")" after this call there is none after a later one either, so searching on is
        // pointless.
        return false;
    }
    return false;
}

// Erases from the token behind the name through the ")" and puts the value in the name's place.
// Positions in `call` no longer fit the list afterwards, so the next call has to be found anew;
// `call.arguments` is a copy and stays usable.
void Replace(TFormulaTokens& tokens, const TCall& call, TFormulaToken token) {
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(call.first + 1),
                 tokens.begin() + static_cast<std::ptrdiff_t>(call.last + 1));
    tokens[call.first] = std::move(token);
}

// The argument pieces of lbqs and avgyear, cut at the commas; a piece is trimmed and loses
// one pair of enclosing quotes. Pieces beyond `count` - 1 commas stay with the last.
std::vector<std::string> Pieces(const TFormulaTokens& arguments, std::size_t count) {
    std::vector<TFormulaTokens> pieces(1);
    for (const TFormulaToken& token : arguments) {
        if (token.kind == TTokenKind::Symbol && token.text == "," && pieces.size() < count)
            pieces.emplace_back();
        else
            pieces.back().push_back(token);
    }
    std::vector<std::string> texts;
    for (const TFormulaTokens& piece : pieces) texts.push_back(StripQuotes(ArgumentText(piece)));
    // Fills missing pieces with empty texts, so callers can index all `count` of them.
    texts.resize(count);
    return texts;
}

double WholeDay(base::TDateTime date) { return std::floor(date); }

}  // namespace

// The digit check comes before std::stoi, which would throw on other text. `day` is left untouched
// on failure, as for "20230230".
bool DateTextToDay(const std::string& text, double& day) {
    if (text.size() != 8) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    base::TDateTime date = 0;
    if (!base::TryEncodeDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                             std::stoi(text.substr(6, 2)), date))
        return false;
    day = date;
    return true;
}

std::string DayToDateText(double day) {
    int year = 0, month = 0, dayOfMonth = 0;
    base::DecodeDate(day, year, month, dayOfMonth);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, dayOfMonth);
    return text;
}

// Tokens and bindings share their indexes. The binding of a token that is no bracket keeps its
// defaults and is not read.
TCompiledStatement CompileStatement(const std::string& statement,
                                    const std::vector<TWageItem>& items, const TWageRows& rows) {
    TCompiledStatement compiled;
    compiled.tokens = TokenizeFormula(statement);
    compiled.bindings.resize(compiled.tokens.size());
    for (std::size_t i = 0; i < compiled.tokens.size(); ++i)
        if (compiled.tokens[i].kind == TTokenKind::Bracket)
            compiled.bindings[i] = BindName(compiled.tokens[i].text, items, rows);
    return compiled;
}

std::string UnknownFormulaName(const std::string& formula, const std::vector<TWageItem>& items) {
    for (const std::string& statement : SplitStatements(formula)) {
        const TFormulaTokens tokens = TokenizeFormula(statement);
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const TFormulaToken& t = tokens[i];
            if (t.kind == TTokenKind::Bracket && !IsKnownName(t.text, items)) return t.text;
            // An identifier followed by "(" is taken as a function, so a function that shares an
            // item's name is not reported.
            const bool called = i + 1 < tokens.size() && tokens[i + 1].text == "(";
            if (t.kind == TTokenKind::Identifier && !called && FindItem(items, t.text))
                return t.text;
        }
    }
    return {};
}

// Compiles on every call; for many rows, compile once and call TranslateCompiled.
TTranslation TranslateFormula(const std::string& statement, const TFormulaContext& c,
                              const std::string& zydm, const std::string& itemName) {
    return TranslateCompiled(CompileStatement(statement, c.items, c.rows), c, zydm, itemName);
}

TTranslation TranslateCompiled(const TCompiledStatement& compiled, const TFormulaContext& c,
                               const std::string& zydm, const std::string& itemName) {
    using Kind = TNameBinding::Kind;
    TTranslation result;
    TFormulaTokens tokens;
    tokens.reserve(compiled.tokens.size());
    // Set once an identifier is kept. Without one there can be no function call, and the passes
    // below are skipped.
    bool calls = false;
    for (std::size_t i = 0; i < compiled.tokens.size(); ++i) {
        const TFormulaToken& token = compiled.tokens[i];
        if (token.kind == TTokenKind::Symbol && (token.text == "[" || token.text == "]")) {
            // An empty or unmatched bracket ends the names' pass: the rest stays as written,
            // and the evaluator refuses the statement as it then stands.
            for (; i < compiled.tokens.size(); ++i) {
                calls = calls || compiled.tokens[i].kind == TTokenKind::Identifier;
                tokens.push_back(compiled.tokens[i]);
            }
            break;
        }
        if (token.kind != TTokenKind::Bracket) {
            calls = calls || token.kind == TTokenKind::Identifier;
            tokens.push_back(token);
            continue;
        }
        const TNameBinding& b = compiled.bindings[i];
        if (b.kind == Kind::RowColumn) {
            if (b.column >= 0) AppendValue(tokens, c.rows.Value(c.row, b.column), b.quoted);
            continue;
        }
        // Text and error are both empty here, so the statement is skipped without a report. An
        // unknown name is therefore reported only for an employee who has a record.
        if (!c.employee) return result;
        if (b.kind == Kind::RecordText) {
            tokens.push_back(TextToken(c.employee->*b.text));
        } else if (b.kind == Kind::RecordNumber) {
            tokens.push_back(NumberToken(c.employee->gl));
        } else {
            result.error = base::Format("公式中包含非法的工资项定义:%s", token.text);
            return result;
        }
    }
    if (!calls) {
        result.text = RenderFormula(tokens);
        return result;
    }

    // The order lets earlier functions serve as arguments of later ones: in d2s(date()) the date
    // pass has already put in a number when d2s is reached. FindCall ends a call at the first ")",
    // so an inner call has to be gone before the outer one is read.
    static const char* const passes[] = {"ywdate", "date", "date1", "s2d",    "sd",
                                         "d2s",    "hl",   "lbqs",  "avgyear"};
    for (const char* name : passes) {
        TCall call;
        // Each round must replace the call it found or return, or the same call would be found
        // forever. The tokens put in are texts or numbers, which FindCall does not match.
        while (FindCall(tokens, name, call)) {
            const std::string fn = name;
            if (fn == "ywdate") {
                double day = 0;
                if (!DateTextToDay(c.session.ywrq, day)) day = 0;
                Replace(tokens, call, NumberToken(day));
            } else if (fn == "date") {
                Replace(tokens, call, NumberToken(WholeDay(c.session.today)));
            } else if (fn == "date1") {
                // Day 45000 gives 45000 * 12 / 364.64 = 1480.91, plus 1 and cut to 1481.
                double months = std::trunc(WholeDay(c.session.today) * 12 / DaysPerYear + 1);
                Replace(tokens, call, NumberToken(months));
            } else if (fn == "s2d" || fn == "sd") {
                std::string argument = StripQuotes(ArgumentText(call.arguments));
                // A blank date or one of another length skips the statement silently; the fresh
                // result also carries no error from an earlier call.
                if (argument.empty() || base::GbkLength(argument) != 8) return {};
                double day = 0;
                if (!DateTextToDay(argument, day)) {
                    // The message is built before the replacement so that it still shows the call.
                    // Putting the text in afterwards lets the loop go on to the remaining calls,
                    // and a later error overwrites this one.
                    result.error = "错误的日期：" + argument + "|" + RenderFormula(tokens) + "|" +
                                   zydm + "|" + itemName;
                    Replace(tokens, call, TextToken(argument));
                    continue;
                }
                // For '20230315', s2d gives the day number 45000 and sd the month count 1480.91,
                // neither cut nor raised by 1 as in date1.
                Replace(tokens, call, NumberToken(fn == "sd" ? day * 12 / DaysPerYear : day));
            } else if (fn == "d2s") {
                TFormulaTokens whole(tokens.begin() + static_cast<std::ptrdiff_t>(call.first),
                                     tokens.begin() + static_cast<std::ptrdiff_t>(call.last + 1));
                try {
                    std::string argument = StripQuotes(ArgumentText(call.arguments));
                    // The argument may be arithmetic: d2s(s2d('20230315')+30) arrives as
                    // "45000+30" and gives 20230414. A null expression is turned into an exception
                    // so that it ends in the same handler as a failed parse.
                    std::unique_ptr<common::formula::TExpression> e =
                        common::formula::ParseExpression(argument);
                    if (!e) throw base::EConvertError("empty");
                    std::string text = DayToDateText(e->AsFloat());
                    Replace(tokens, call, {TTokenKind::Number, text});
                } catch (const base::Exception&) {
                    result.error = "公式错误" + RenderFormula(whole);
                    result.text.clear();
                    return result;
                }
            } else if (fn == "hl") {
                std::string currency = StripQuotes(ArgumentText(call.arguments));
                Replace(tokens, call, NumberToken(c.lookups.ExchangeRate(currency)));
            } else if (fn == "lbqs") {
                std::vector<std::string> p = Pieces(call.arguments, 4);
                Replace(tokens, call,
                        NumberToken(c.lookups.OtherRunValue(p[0], p[1], p[2], p[3], zydm)));
            } else {
                std::vector<std::string> p = Pieces(call.arguments, 2);
                // avgyear('2023') names no item and so averages the item being calculated.
                std::string item = p[1].empty() ? itemName : p[1];
                Replace(tokens, call, NumberToken(c.lookups.YearAverage(p[0], item, zydm)));
            }
        }
    }
    result.text = RenderFormula(tokens);
    return result;
}

}  // namespace paydesk::wages

/*
 * Edits the text of the expression dialogs and checks it against the server. The insertion
 * functions work out a piece of text and a caret step, then share one helper that returns a new
 * memo state and leaves the given one alone. Carets count characters while the text is UTF-8
 * bytes, so two small functions convert between them. The check builds a query that can return no
 * rows and takes its success as proof that the text compiles.
 */
#include "common/print/userreports/expressionbuilder.h"

#include <algorithm>

#include "common/print/userreports/userreportconnection.h"
#include "common/print/userreports/userreportsql.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

// Shared by both dialogs. FunctionGroups copies these lists into its own tables at its first call,
// so that call must not come from another unit's static initialisation, when they may not be built
// yet.
const std::vector<std::string> kDateFunctions = {
    "Year()", "Month()", "Day()", "GetDate()", "Dateadd()", "Datename()", "Datepart()"};
const std::vector<std::string> kAggregates = {"Count()", "Min()", "Max()", "Sum()", "Avg()"};

// Steps over whole UTF-8 sequences, so an insertion cannot split a character: in "编a" character 1
// starts at byte 3. A count past the end, or a cut-off last sequence, gives the text's size.
std::size_t ByteOffset(const std::string& text, int characters) {
    std::size_t offset = 0;
    for (int i = 0; i < characters && offset < text.size(); ++i)
        offset += base::Utf8SequenceLength(static_cast<unsigned char>(text[offset]));
    return std::min(offset, text.size());
}

// Steps by the length each lead byte announces, so a cut-off last sequence still counts as one
// character, in agreement with ByteOffset.
int CharacterCount(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size();
         i += base::Utf8SequenceLength(static_cast<unsigned char>(text[i])))
        ++count;
    return count;
}

// Inserts `piece` at the caret and puts the caret `after` characters past the caret.
TMemoEdit Insert(const TMemoEdit& memo, const std::string& piece, int after) {
    TMemoEdit edited = memo;
    // A caret outside the text is moved to its nearest end, so the byte offset below is valid for
    // insertion.
    const int caret = std::clamp(memo.Caret, 0, CharacterCount(memo.Text));
    edited.Text.insert(ByteOffset(memo.Text, caret), piece);
    // At the end of the text there is nothing to step past: "abc" with caret 3, "+" and a step of
    // 2 would give 5, and the cap makes it 4.
    edited.Caret = std::min(caret + after, CharacterCount(edited.Text));
    return edited;
}

}  // namespace

const std::vector<TFunctionGroup>& FunctionGroups(TExpressionDialog dialog) {
    static const std::vector<TFunctionGroup> column = {
        {"数学函数",
         {"Abs()", "Round()", "Sign()", "Floor()", "Ceiling()", "Log()", "Square()", "Sqrt()",
          "Power()", "Exp()"}},
        {"日期函数", kDateFunctions},
        {"字符串函数",
         {"Len()", "Left()", "Right()", "Stuff()", "Substring()", "Lower()", "Upper()", "Ltrim()",
          "Rtrim()", "Space()", "Replace()"}},
        {"集合函数", kAggregates},
    };
    static const std::vector<TFunctionGroup> condition = {
        {"数学函数",
         {"Sign()", "Abs()", "Sqrt()", "Round()", "Floor()", "Ceiling()", "Log()", "Square()",
          "Power()", "Exp()", "Sin()", "Cos()", "Tan()", "Cot()"}},
        {"日期函数", kDateFunctions},
        {"字符串函数",
         {"Ascii()", "Char()", "Unicode()", "Nchar()", "Len()", "Left()", "Right()", "Stuff()",
          "Substring()", "Lower()", "Upper()", "Ltrim()", "Rtrim()", "Space()", "Replace()",
          "Replicate()"}},
        {"文本函数", {"Patindex()"}},
        {"集合函数", kAggregates},
    };
    // The tables are function statics, so the returned reference stays valid until the program
    // ends.
    return dialog == edColumn ? column : condition;
}

const std::vector<TFunctionGroup>& OperatorGroups() {
    static const std::vector<TFunctionGroup> groups = {
        {"比较运算符", {">", "=", "<", ">=", "<=", "<>", "!=", "!>", "!<"}},
        {"逻辑运算符",
         {"AND", "OR", "NOT", "BETWEEN", "NOT BETWEEN", "LIKE", "NOT LIKE", "IN", "NOT IN", "ALL",
          "ANY", "SOME"}},
    };
    return groups;
}

const std::vector<std::string>& OperatorButtons(TExpressionDialog dialog) {
    static const std::vector<std::string> column = {
        "+", "-", "*",  "/",  "%",  "(",  ")",  "\"", ">",
        "<", "=", "<=", ">=", "<>", "!>", "!<", "!=", ","};
    static const std::vector<std::string> condition = {
        "+",  "-",  "*",  "/",  "%",  "(",   ")",  "\"",  ">",    "<",  "=", "<=",
        ">=", "<>", "!>", "!<", "!=", "AND", "OR", "NOT", "LIKE", "IN", ","};
    return dialog == edColumn ? column : condition;
}

TMemoEdit InsertButton(const TMemoEdit& memo, TExpressionDialog dialog,
                       const std::string& caption) {
    // The length test catches AND, NOT and LIKE, as no symbol is longer than two characters. OR
    // and IN are named because "<=" is just as long as they are.
    const bool word = caption == "OR" || caption == "IN" || caption.size() >= 3;
    const std::string piece = dialog == edCondition && word ? " " + caption + " " : caption;
    return Insert(memo, piece, CharacterCount(piece) + 1);
}

TMemoEdit InsertOperator(const TMemoEdit& memo, const std::string& op) {
    // The step counts the leading blank and the operator but not the trailing blank: "LIKE"
    // inserted after "a" gives "a LIKE " with the caret at 6.
    return Insert(memo, " " + op + " ", CharacterCount(op) + 1);
}

TMemoEdit InsertFunction(const TMemoEdit& memo, const std::string& function) {
    // "Abs()" has five characters, so the caret moves four and stands between the brackets. The
    // lower bound keeps an empty name from moving it back.
    return Insert(memo, function, std::max(0, CharacterCount(function) - 1));
}

TMemoEdit InsertColumnReference(const TMemoEdit& memo, const std::string& table,
                                const std::string& column) {
    const std::string piece = "[" + table + "].[" + column + "]";
    return Insert(memo, piece, CharacterCount(piece) + 1);
}

std::string CheckExpression(TUserReportConnection& connection, TExpressionDialog dialog,
                            const std::string& text,
                            const std::vector<std::string>& dictionaryTables) {
    std::string checked;
    // Brackets are dropped wherever they stand, inside quoted text too. Going byte by byte is
    // sound because no byte of a longer UTF-8 character equals a bracket.
    for (char c : base::Trim(text))
        if (c != '[' && c != ']') checked += c;
    // Trimmed again because removing brackets can bare blanks: "[ a ]" becomes " a " and then "a".
    checked = std::string(base::Trim(checked));
    const std::string tables = DictionaryTablesNamed(checked, dictionaryTables);
    if (checked.empty() || tables.empty()) return {};
    // 1=2 keeps rows from coming back. The brackets round the condition are needed because AND
    // binds tighter than OR: without them "a=1 or b=2" would still return the rows where a is 1.
    const std::string probe =
        dialog == edColumn ? " Select " + checked + " From " + tables + " Where 1=2 "
                           : " Select 'Where' From " + tables + " Where (" + checked + ") and 1=2";
    try {
        connection.Query(probe);
    } catch (const base::Exception&) {
        // Every base::Exception ends as the same empty result, so the caller cannot tell an error
        // in the text from another failure of the query.
        return {};
    }
    return checked;
}

}  // namespace common

#pragma once

// The statement of a user-defined report: the operator's column expressions and condition
// over the account set's dictionary tables, made into one SELECT, and the check that any text
// sent on the report connection is exactly one SELECT that only reads.

#include <string>
#include <utility>
#include <vector>

#include "platform/base/exceptions.h"

namespace common {

// A text the report connection refuses to run; the message tells the operator why.
class EUserReportRefused : public base::Exception {
    using Exception::Exception;
};

// One data column of a report definition, as the designer holds it.
struct TReportColumn {
    std::string ColName;  // "Column" and a number: the statement's alias
    std::string Caption;
    std::string Expression;  // with [table].[column] references
    bool Sort = false;
    bool Collect = false;  // totalled
    bool Hidden = false;
    int DataTypePro = 0;  // 0 text, 1 number, 2 money
    int DataWidth = 20;
    int DataDec = 0;
    int Alignment = 0;  // 0 left, 1 right, 2 centred
    // False for a column added in the designer whose expression the column dialog has not yet
    // defined: it has no format, and the four values above are not its own.
    bool HasFormat = true;
};

// Whether an expression calls one of the aggregates sum, avg, count, max or min (a name
// followed by its parenthesis, outside quoted texts; letter case ignored).
bool IsAggregateExpression(const std::string& expression);

// The dictionary tables a text names, as whole names (letter case ignored, quoted texts
// skipped), in dictionary order, comma-separated; empty when it names none.
std::string DictionaryTablesNamed(const std::string& text,
                                  const std::vector<std::string>& dictionaryTables);

// The report's statement: " select " the expressions with their aliases, " From " the
// dictionary tables the expressions and the condition name (as whole names, in dictionary
// order), " Where " the condition, " Group by " the expressions that aggregate nothing when
// any does, " order by " the sort columns in column order. Square brackets are removed.
// Empty when no dictionary table is named.
std::string BuildReportStatement(const std::vector<TReportColumn>& columns,
                                 const std::string& condition,
                                 const std::vector<std::string>& dictionaryTables);

// The statement the designer shows for a definition: "select " the expressions without
// aliases, a line break and "From " the dictionary tables named, a line break and "Where " the
// condition, " Group by " as the report's statement, a blank, a line break and "order by " the
// sort columns' expressions. Empty when no dictionary table is named.
std::string BuildPreviewStatement(const std::vector<TReportColumn>& columns,
                                  const std::string& condition,
                                  const std::vector<std::string>& dictionaryTables);

// The run's condition with the operator's row rights: the condition (in parentheses) and the
// rights' condition of every table of `rights` that the expressions or the condition name as
// a dictionary table (whole names, letter case ignored), joined by " and ".
std::string WithRowRights(const std::vector<TReportColumn>& columns, const std::string& condition,
                          const std::vector<std::string>& dictionaryTables,
                          const std::vector<std::pair<std::string, std::string>>& rights);

// Refuses (EUserReportRefused) every text that is not exactly one SELECT that only reads, as
// the server's parser reads it: a second statement, a write, SELECT ... INTO, EXEC or a
// text that does not parse. Nothing runs.
void CheckOneSelect(const std::string& text);

}  // namespace common

#pragma once

// What the expression dialogs of the user-defined reports offer and how they edit: the lists
// of SQL functions and operators, the operator buttons, the insertion of each at the caret of
// the memo, and the check of a written text against the dictionary tables it names.

#include <string>
#include <vector>

namespace common {

class TUserReportConnection;

enum TExpressionDialog { edColumn, edCondition };

struct TFunctionGroup {
    std::string Caption;  // Chinese; a group entry inserts nothing
    std::vector<std::string> Entries;
};

const std::vector<TFunctionGroup>& FunctionGroups(TExpressionDialog dialog);
const std::vector<TFunctionGroup>& OperatorGroups();
const std::vector<std::string>& OperatorButtons(TExpressionDialog dialog);

// A memo's text with its caret, counted in characters.
struct TMemoEdit {
    std::string Text;
    int Caret = 0;
};

// A button inserts its whole caption; in the condition dialog OR, IN and the words of three
// letters or more stand between blanks. The caret goes one character past the insertion.
TMemoEdit InsertButton(const TMemoEdit& memo, TExpressionDialog dialog, const std::string& caption);
// An operator of the list, between blanks; the caret stands after the operator.
TMemoEdit InsertOperator(const TMemoEdit& memo, const std::string& op);
// A function of the list; the caret stands before its last character (inside "()").
TMemoEdit InsertFunction(const TMemoEdit& memo, const std::string& function);
// "[table].[column]"; the caret goes one character past it.
TMemoEdit InsertColumnReference(const TMemoEdit& memo, const std::string& table,
                                const std::string& column);

// Checks a column expression or a condition by letting the server compile it over the
// dictionary tables it names, on the report connection, without rows. The text without its
// brackets when it passes; empty when it names no dictionary table, does not compile or is
// refused as more than one reading query.
std::string CheckExpression(TUserReportConnection& connection, TExpressionDialog dialog,
                            const std::string& text,
                            const std::vector<std::string>& dictionaryTables);

}  // namespace common

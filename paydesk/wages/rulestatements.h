#pragma once

#include <string>
#include <vector>

// The texts of the rules editor: the display form of a stored statement ("如果 … 那么 = …")
// and back, and the statement the rule dialog builds from its condition rows and its action.
namespace paydesk::wages {

// "if(cond,expr,[item])" shown as "如果 cond 那么 =expr"; any other statement unchanged.
std::string RuleDisplayForm(const std::string& stored);

// A line of the rule list (its "[公式n]" label first) stored again for the item.
std::string RuleStoredForm(const std::string& line, const std::string& itemName);

// One row of the dialog's condition grid.
struct TRuleCondition {
    std::string item;      // "[部门]", "[基本工资]" …
    std::string relation;  // "=", "<>", ">", "<", ">=", "<="
    std::string value;
    std::string link;  // "并且", "或者" or empty
};

// The action: the item takes the expression ("等于"), or its own value plus, minus or times
// an operand ('+', '-', '*').
struct TRuleAction {
    char op = '=';
    std::string text;  // the expression, or the operand
};

// The generated statement, and the message the dialog shows (the statement is then empty,
// except for the warning on a nested if, which keeps it).
struct TGeneratedRule {
    std::string statement;
    std::string message;
};

TGeneratedRule GenerateRuleStatement(const std::vector<TRuleCondition>& conditions,
                                     const TRuleAction& action, const std::string& itemName);

// A display text split back into the dialog's rows and action; false when it cannot be read
// (the dialog then starts empty).
bool SplitRuleDisplay(const std::string& display, const std::string& itemName,
                      std::vector<TRuleCondition>& conditions, TRuleAction& action);

}  // namespace paydesk::wages

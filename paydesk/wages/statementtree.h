#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/formula/expression.h"
#include "paydesk/wages/formulatranslation.h"

// A statement parsed once per kind of its values, its bracketed names read from the current row
// at evaluation. Per row it stands for exactly the text the translation would write: a value is
// the literal the evaluator would read back from that text (a whole number an integer, a number
// with a point a float, a text a text). A row whose values the text would not carry the same way
// (a null, a number too large for the evaluator's integers, a payroll function, an employee
// without record) is left to the translation, and so is a statement the evaluator refuses to
// parse, so the messages stay those of the translated text.
namespace paydesk::wages {

class TStatementTree {
public:
    explicit TStatementTree(const TCompiledStatement& compiled);
    ~TStatementTree();
    TStatementTree(const TStatementTree&) = delete;
    TStatementTree& operator=(const TStatementTree&) = delete;

    // The tree with the row's values in place, or nullptr when the row takes the translation.
    const common::formula::TExpression* Bind(const TFormulaContext& context);

    struct TSlot {
        TNameBinding binding;
        common::formula::TExprValueType type = common::formula::TExprValueType::String;
        std::string text;
        double number = 0;
        std::int32_t integer = 0;
    };

private:
    bool usable_ = true;
    std::string templateText_;
    std::vector<TSlot> slots_;
    // By the kinds of the slots, one letter each; a null tree: the evaluator refused it.
    std::map<std::string, std::unique_ptr<common::formula::TExpression>> trees_;
};

}  // namespace paydesk::wages

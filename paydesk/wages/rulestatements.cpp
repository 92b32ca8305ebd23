/*
 * Converts wage rules between three shapes: the stored statement, the Chinese line the editor
 * shows, and the dialog's condition rows with an action. RuleDisplayForm and RuleStoredForm turn
 * the first two into each other by text replacement, GenerateRuleStatement builds a stored
 * statement from the dialog, and SplitRuleDisplay takes a display line apart into rows and action.
 * A conditional statement ends with the item's own name, so that the item keeps its value when the
 * condition fails; the display line omits it, and RuleStoredForm has to add it back.
 */
#include "paydesk/wages/rulestatements.h"

#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace paydesk::wages {

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool ReplaceFirst(std::string& text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

std::string WithoutNul(std::string text) {
    std::erase(text, '\0');
    return text;
}

using base::Trimmed;

std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

}  // namespace

std::string RuleDisplayForm(const std::string& storedText) {
    std::string s = WithoutNul(storedText);
    if (s.size() < 2 || !base::SameText(s.substr(0, 2), "if")) return s;
    s.erase(0, 2);
    if (!s.empty() && s.front() == '(') s.erase(0, 1);
    s = "如果 " + s;
    // The first comma parts the condition from the expression and must be replaced before the last
    // one is cut: "if(([部门]=1),200,[奖金])" becomes "如果 ([部门]=1) 那么 =200".
    ReplaceFirst(s, ",", " 那么 =");
    ReplaceAll(s, "and", " 并且 ");
    ReplaceAll(s, "or", " 或者 ");
    std::size_t last = s.rfind(',');
    if (last != std::string::npos) s.erase(last);
    return s;
}

std::string RuleStoredForm(const std::string& line, const std::string& itemName) {
    std::string s = line;
    std::size_t label = s.find(']');
    // The label is expected: without it, a line such as "[基本工资]*2" would lose its first item and
    // keep only "*2".
    if (label != std::string::npos) s.erase(0, label + 1);
    s = Trimmed(s);
    if (s.rfind("如果", 0) == 0) {
        s = Trimmed(s.substr(std::string("如果").size()));
        s = "if(" + s + ",[" + itemName + "])";
        ReplaceFirst(s, "那么 =", ",");
        ReplaceFirst(s, "那么=", ",");
        ReplaceAll(s, "并且", "and");
        ReplaceAll(s, "或者", "or");
    }
    return WithoutNul(s);
}

TGeneratedRule GenerateRuleStatement(const std::vector<TRuleCondition>& conditions,
                                     const TRuleAction& action, const std::string& itemName) {
    TGeneratedRule result;
    std::string condition;
    const TRuleCondition* previous = nullptr;
    for (const TRuleCondition& row : conditions) {
        if (row.item.empty() || row.relation.empty() || row.value.empty()) continue;
        // Skipped rows do not count here, so the link is asked of the last row used, not of an
        // incomplete one between.
        if (!condition.empty() && previous && previous->link.empty()) {
            result.message = "条件表达式错误!条件之间需要逻辑关系.";
            return result;
        }
        std::string bare = row.item;
        if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']')
            bare = bare.substr(1, bare.size() - 2);
        if (bare == "到职日期" && base::GbkLength(row.value) != 8) {
            result.message = "日期输入错误,日期的输入格式应如\"19990905\"。";
            return result;
        }
        condition += "(" + row.item + row.relation + row.value + ")";
        if (row.link == "并且") condition += "and";
        if (row.link == "或者") condition += "or";
        previous = &row;
    }
    condition = Trimmed(condition);
    // The last row's link has nothing to join. Each condition ends in ")", so a tail of "and" or
    // "or" can only be such a link, and there is one at most.
    for (const char* tail : {"and", "or"}) {
        std::string t = tail;
        if (condition.size() >= t.size() && condition.compare(condition.size() - t.size(), t.size(), t) == 0) {
            condition.erase(condition.size() - t.size());
            break;
        }
    }
    std::string expression;
    if (action.op == '=') {
        expression = Trimmed(action.text);
        std::erase(expression, '\r');
        std::erase(expression, '\n');
    } else {
        expression = "[" + itemName + "]" + action.op + Trimmed(action.text);
    }
    if (expression.find("if") != std::string::npos) result.message = "公式定义不允许if嵌套!";
    // With the condition ([部门]=1) and plus 50 for 奖金 this gives "if(([部门]=1),[奖金]+50,[奖金])".
    result.statement =
        condition.empty() ? expression : "if(" + condition + "," + expression + ",[" + itemName + "])";
    return result;
}

bool SplitRuleDisplay(const std::string& display, const std::string& itemName,
                      std::vector<TRuleCondition>& conditions, TRuleAction& action) {
    conditions.clear();
    action = {};
    const std::string ifWord = "如果";
    if (display.rfind(ifWord, 0) != 0) {
        if (!display.empty() && (display[0] == '*' || display[0] == '+' || display[0] == '-')) {
            action.op = display[0];
            action.text = display.substr(1);
        } else {
            action.text = display;
        }
        return true;
    }
    std::string rest = display.substr(ifWord.size());
    std::size_t then = rest.find("那么");
    if (then == std::string::npos) return false;
    std::string condition = WithoutBlanks(rest.substr(0, then));
    std::string after = rest.substr(then + std::string("那么").size());
    std::size_t equals = after.find('=');
    if (equals == std::string::npos) return false;
    std::string expression = Trimmed(after.substr(equals + 1));
    while (!condition.empty()) {
        std::size_t andAt = condition.find("并且"), orAt = condition.find("或者");
        // npos is the largest value, so min picks the link that comes first, or the only one
        // present, or npos when this is the last condition.
        std::size_t cut = std::min(andAt, orAt);
        std::string part = condition.substr(0, cut);
        TRuleCondition row;
        if (cut != std::string::npos) {
            row.link = cut == andAt ? "并且" : "或者";
            condition.erase(0, cut + row.link.size());
        } else {
            condition.clear();
        }
        if (part.size() >= 2 && part.front() == '(' && part.back() == ')')
            part = part.substr(1, part.size() - 2);
        // In "[基本工资]>=100" the first and last sign stand at different places, so the relation
        // takes two characters and the value is "100"; with a single ">" both places are equal and
        // it takes one.
        std::size_t first = part.find_first_of("<=>");
        std::size_t last = part.find_last_of("<=>");
        // Rows already read stay in `conditions` when this returns false, so the caller must not
        // use them.
        if (first == std::string::npos) return false;
        row.item = part.substr(0, first);
        row.relation = part.substr(first, last > first ? 2 : 1);
        row.value = part.substr(last + 1);
        conditions.push_back(row);
    }
    std::string own = "[" + itemName + "]";
    // "[奖金]+50" for 奖金 gives '+' and "50"; a bare "[奖金]" stays an expression under '='. The size
    // test keeps the index inside the text.
    if (expression.rfind(own, 0) == 0 && expression.size() > own.size() &&
        std::string("*+-").find(expression[own.size()]) != std::string::npos) {
        action.op = expression[own.size()];
        action.text = expression.substr(own.size() + 1);
    } else {
        action.text = expression;
    }
    return true;
}

}  // namespace paydesk::wages

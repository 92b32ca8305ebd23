/*
 * Calculates pay rows in place from the formulas of their items. The items are put in order and
 * their statements compiled once; each row then takes them in that order, so a later formula works
 * on what earlier items have stored in the row. A statement is evaluated through its bound tree
 * when there is one, and is otherwise translated to text and parsed. Both ways end in StoreResult,
 * and a statement that fails adds a line to the returned list while the run goes on.
 */
#include "paydesk/wages/wagecalculation.h"

#include <algorithm>
#include <memory>

#include "common/formula/parser.h"
#include "paydesk/wages/formulatokens.h"
#include "paydesk/wages/statementtree.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"

namespace paydesk::wages {

namespace {

// A statement's value stored in its column by the column's kind; raises when the value does
// not fit the column.
data::Variant StoredValue(const common::formula::TExpression& e, TColumnKind kind, int decimals) {
    switch (kind) {
        case TColumnKind::Float:
            return data::Variant(RoundToDecimals(decimals, e.AsFloat()));
        case TColumnKind::SmallInt:
        case TColumnKind::Integer: {
            // The integer is read from the value's text, so a result such as 12.5 raises
            // EConvertError instead of losing its fraction. A small integer is also held to its
            // column's range: 32767 is stored, 32768 raises.
            std::int64_t value = base::StrToInt64(e.AsString());
            if (kind == TColumnKind::SmallInt && (value < -32768 || value > 32767))
                throw base::EConvertError("'" + e.AsString() + "' is not a small integer");
            return data::Variant(value);
        }
        case TColumnKind::Text:
            break;
    }
    return data::Variant(e.AsString());
}

// An item of the calculation with its column, its decimals and its statements compiled once.
struct TCompiledItem {
    // Points into the ordered list that CalculateWages holds, which must outlive this object and
    // not be resized.
    const TWageItem* item;
    // Negative when the rows have no such column; the fault is raised only when a statement is
    // stored.
    int column;
    TColumnKind kind;
    int decimals;
    std::vector<TCompiledStatement> statements;
    std::vector<std::unique_ptr<TStatementTree>> trees;  // one per statement
};

// Stores a statement's value and reports a negative number; raises what the value raises.
void StoreResult(TWageRows& rows, std::size_t row, const TCompiledItem& compiled,
                 const common::formula::TExpression& e, const std::string& zydm,
                 std::vector<std::string>& errors) {
    const TWageItem& item = *compiled.item;
    // Raised here, inside the callers' try blocks, so that a missing column costs one error line
    // for the statement and not the whole run.
    if (compiled.column < 0) throw base::EDatabaseError("Field '" + item.fieldName + "' not found");
    rows.SetValue(row, compiled.column, StoredValue(e, compiled.kind, compiled.decimals));
    // The negative value is already stored and stays in the row; the line only reports it. The
    // test uses the value before rounding, so -0.001 in a column of two decimals is reported
    // although it rounds to zero. Writing it as "not >= 0" also catches a value that is not a
    // number.
    if ((compiled.kind == TColumnKind::Integer || compiled.kind == TColumnKind::Float) &&
        !(e.AsFloat() >= 0))
        errors.push_back(
            base::Format("计算职工%s工资项%s时产生负数:\r\n%s", zydm, item.name, e.AsString()));
}

// Why a statement could not be calculated, in the operator's words; `parsed` when the
// statement was read and its values failed.
std::string FailureReason(const base::Exception& e, bool parsed) {
    if (dynamic_cast<const base::EZeroDivide*>(&e) || dynamic_cast<const base::EDivByZero*>(&e))
        return "除数为零。";
    if (dynamic_cast<const base::EOverflow*>(&e) || dynamic_cast<const base::EIntOverflow*>(&e))
        return "计算结果超出了工资项能存放的范围。";
    if (dynamic_cast<const base::EInvalidOp*>(&e)) return "运算无意义（如负数开方）。";
    if (dynamic_cast<const base::EConvertError*>(&e))
        return "计算结果不能存入这个工资项（类型或大小不符）。";
    if (dynamic_cast<const base::EDatabaseError*>(&e)) return "工资数据中没有这个工资项的列。";
    // Reached only by exceptions of none of the kinds above, so `parsed` is what tells a wrong
    // value from wrong syntax.
    if (parsed) return "公式中的值不能这样计算（如把文字当作数字）。";
    return "公式的写法不对（如括号不配对、工资项没有写在方括号中或函数名写错），请在工资项公式设置中改正。";
}

std::string CalculationError(const std::string& zydm, const TWageItem& item,
                             const std::string& statement, const base::Exception& e,
                             bool parsed) {
    return base::Format("计算职工%s工资项%s时发生错误:\r\n%s", zydm, item.name, statement) +
           "\r\n原因：" + FailureReason(e, parsed);
}

// Runs the item's statements in order, all storing into the same column, so the last one that
// succeeds decides the value. A statement that fails in conversion leaves what was there before.
void CalculateItem(TWageRows& rows, std::size_t row, const TCompiledItem& compiled,
                   const TFormulaContext& context, const std::string& zydm,
                   std::vector<std::string>& errors) {
    const TWageItem& item = *compiled.item;
    for (std::size_t k = 0; k < compiled.statements.size(); ++k) {
        const TCompiledStatement& statement = compiled.statements[k];
        // Binding and translation stand outside the try blocks: an exception that leaves them,
        // such as one from a lookup, ends the calculation instead of becoming an error line.
        if (const common::formula::TExpression* tree = compiled.trees[k]->Bind(context)) {
            try {
                StoreResult(rows, row, compiled, *tree, zydm, errors);
            } catch (const base::Exception& e) {
                // The bound tree has no text of its own to show, so the statement is translated
                // here, only after a failure, for the message.
                errors.push_back(CalculationError(
                    zydm, item, TranslateCompiled(statement, context, zydm, item.name).text, e,
                    true));
            }
            continue;
        }
        TTranslation t = TranslateCompiled(statement, context, zydm, item.name);
        if (!t.error.empty()) {
            errors.push_back(t.error);
            continue;
        }
        // A statement that translates to nothing stores nothing and is no error.
        if (t.text.empty()) continue;
        bool parsed = false;
        try {
            std::unique_ptr<common::formula::TExpression> e =
                common::formula::ParseExpression(t.text);
            // Set before the value is stored, so that a failure from here on is put down to the
            // values and not to the way the formula is written.
            parsed = e != nullptr;
            if (!e) throw common::formula::EExpression("empty statement");
            StoreResult(rows, row, compiled, *e, zydm, errors);
        } catch (const base::Exception& e) {
            errors.push_back(CalculationError(zydm, item, t.text, e, parsed));
        }
    }
}

}  // namespace

std::vector<TWageItem> CalculationOrder(const std::vector<TWageItem>& items) {
    std::vector<TWageItem> order;
    for (const TWageItem& item : items)
        if (item.jssx != 0) order.push_back(item);
    // For (jssx, gzdm) pairs (2, 9), (1, 20), (1, 5) the order becomes (1, 5), (1, 20), (2, 9).
    // Items equal in both keep the order they came in.
    std::stable_sort(order.begin(), order.end(), [](const TWageItem& a, const TWageItem& b) {
        return a.jssx != b.jssx ? a.jssx < b.jssx : a.gzdm < b.gzdm;
    });
    return order;
}

int LookupItemDecimals(const std::vector<TWageItem>& visibleItems, const std::string& column) {
    for (const TWageItem& item : visibleItems)
        if (base::SameText(item.fieldName, column)) return item.fieldDec;
    return 2;
}

double RoundToDecimals(int decimals, double value) {
    // The clamp takes a negative number of decimals as 0 and one above 18 as 18.
    return base::RoundHalfAway15(value, std::clamp(decimals, 0, 18));
}

std::vector<std::string> CalculateWages(TWageRows& rows, const TWageCalcInput& input,
                                        IWageLookups& lookups) {
    std::vector<std::string> errors;
    // The compiled items keep pointers into this vector, so it must stay unchanged until the last
    // row is done.
    const std::vector<TWageItem> order = CalculationOrder(input.items);
    std::vector<TCompiledItem> compiled;
    for (const TWageItem& item : order) {
        TCompiledItem c{&item, rows.ColumnIndex(item.fieldName), TColumnKind::Text,
                        LookupItemDecimals(input.visibleItems, item.fieldName), {}, {}};
        if (c.column >= 0) c.kind = rows.Columns()[c.column].kind;
        for (const std::string& statement : SplitStatements(item.gs)) {
            c.statements.push_back(CompileStatement(statement, input.items, rows));
            c.trees.push_back(std::make_unique<TStatementTree>(c.statements.back()));
        }
        compiled.push_back(std::move(c));
    }
    const int zydmColumn = rows.ColumnIndex("zydm");
    const int dateColumn = rows.ColumnIndex("ffDate");
    for (std::size_t row = 0; row < rows.Count(); ++row) {
        // Trailing blanks are cut so that a padded code still matches the key of the employee map.
        std::string zydm = zydmColumn >= 0 ? TrimRight(rows.Value(row, zydmColumn).AsString()) : "";
        auto found = input.employees.find(zydm);
        // A row without an employee record is still calculated, with a null employee in its
        // context.
        const TEmployeeRecord* employee = found == input.employees.end() ? nullptr : &found->second;
        bool stopped = employee && TrimRight(employee->gztf) == "是";
        TFormulaContext context{input.session, input.items, rows, row, employee, lookups};
        for (const TCompiledItem& item : compiled) {
            // For an employee whose pay is stopped no formula runs: the numeric items of the
            // calculation become 0, while text items and items without a calculation position keep
            // their values.
            if (stopped) {
                if (item.item->fieldType == "N" && item.column >= 0)
                    rows.SetValue(row, item.column, 0.0);
                continue;
            }
            CalculateItem(rows, row, item, context, zydm, errors);
        }
        // Every row ends up marked as changed, even one whose figures came out the same; without a
        // date column to write, the mark is set directly.
        if (dateColumn >= 0)
            rows.SetValue(row, dateColumn, data::Variant(input.session.ywrq));
        else
            rows.MarkChanged(row);
    }
    return errors;
}

}  // namespace paydesk::wages

#include "paydesk/wages/wagecalculation.h"

#include <algorithm>
#include <memory>

#include "common/formula/parser.h"
#include "paydesk/wages/formulatokens.h"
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

void CalculateItem(TWageRows& rows, std::size_t row, const TWageItem& item, int column,
                   const TWageCalcInput& input, const TFormulaContext& context,
                   const std::string& zydm, std::vector<std::string>& errors) {
    TColumnKind kind = column >= 0 ? rows.Columns()[column].kind : TColumnKind::Text;
    int decimals = LookupItemDecimals(input.visibleItems, item.fieldName);
    for (const std::string& statement : SplitStatements(item.gs)) {
        TTranslation t = TranslateFormula(statement, context, zydm, item.name);
        if (!t.error.empty()) {
            errors.push_back(t.error);
            continue;
        }
        if (t.text.empty()) continue;
        try {
            std::unique_ptr<common::formula::TExpression> e =
                common::formula::ParseExpression(t.text);
            if (!e) throw common::formula::EExpression("empty statement");
            if (column < 0) throw base::EDatabaseError("Field '" + item.fieldName + "' not found");
            rows.SetValue(row, column, StoredValue(*e, kind, decimals));
            if ((kind == TColumnKind::Integer || kind == TColumnKind::Float) && !(e->AsFloat() >= 0))
                errors.push_back(base::Format("计算职工%s工资项%s时产生负数:\r\n%s", zydm,
                                              item.name, e->AsString()));
        } catch (const base::Exception&) {
            errors.push_back(
                base::Format("计算职工%s工资项%s时发生错误:\r\n%s", zydm, item.name, t.text));
        }
    }
}

}  // namespace

std::vector<TWageItem> CalculationOrder(const std::vector<TWageItem>& items) {
    std::vector<TWageItem> order;
    for (const TWageItem& item : items)
        if (item.jssx != 0) order.push_back(item);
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
    return base::RoundHalfAway15(value, std::clamp(decimals, 0, 18));
}

std::vector<std::string> CalculateWages(TWageRows& rows, const TWageCalcInput& input,
                                        IWageLookups& lookups) {
    std::vector<std::string> errors;
    const std::vector<TWageItem> order = CalculationOrder(input.items);
    std::vector<int> columns;
    for (const TWageItem& item : order) columns.push_back(rows.ColumnIndex(item.fieldName));
    const int zydmColumn = rows.ColumnIndex("zydm");
    const int dateColumn = rows.ColumnIndex("ffDate");
    for (std::size_t row = 0; row < rows.Count(); ++row) {
        std::string zydm = zydmColumn >= 0 ? TrimRight(rows.Value(row, zydmColumn).AsString()) : "";
        auto found = input.employees.find(zydm);
        const TEmployeeRecord* employee = found == input.employees.end() ? nullptr : &found->second;
        bool stopped = employee && TrimRight(employee->gztf) == "是";
        TFormulaContext context{input.session, input.items, rows, row, employee, lookups};
        for (std::size_t i = 0; i < order.size(); ++i) {
            const TWageItem& item = order[i];
            if (stopped) {
                if (item.fieldType == "N" && columns[i] >= 0) rows.SetValue(row, columns[i], 0.0);
                continue;
            }
            CalculateItem(rows, row, item, columns[i], input, context, zydm, errors);
        }
        if (dateColumn >= 0)
            rows.SetValue(row, dateColumn, data::Variant(input.session.ywrq));
        else
            rows.MarkChanged(row);
    }
    return errors;
}

}  // namespace paydesk::wages

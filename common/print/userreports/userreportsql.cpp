#include "common/print/userreports/userreportsql.h"

#include <algorithm>
#include <cctype>

#include "platform/base/strutils.h"
#include "platform/sqlserver/server.h"

namespace common {

namespace {

bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsNamePart(char c) {
    return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$';
}

// The names of a text, each with the next non-blank character after it; quoted texts are
// skipped and a bracketed name is a name.
struct TName {
    std::string Text;
    char Next = 0;
};

std::vector<TName> Names(const std::string& text) {
    std::vector<TName> names;
    std::size_t i = 0;
    auto nextAfter = [&](std::size_t j) {
        while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        return j < text.size() ? text[j] : '\0';
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\'') {  // a quoted text, '' standing for a quote inside it
            ++i;
            while (i < text.size()) {
                if (text[i] != '\'') {
                    ++i;
                } else if (i + 1 < text.size() && text[i + 1] == '\'') {
                    i += 2;
                } else {
                    ++i;
                    break;
                }
            }
            continue;
        }
        if (c == '[') {
            const std::size_t end = text.find(']', i);
            const std::size_t stop = end == std::string::npos ? text.size() : end;
            names.push_back({text.substr(i + 1, stop - i - 1), nextAfter(stop + 1)});
            i = stop + 1;
            continue;
        }
        if (IsNameStart(c)) {
            std::size_t j = i;
            while (j < text.size() && IsNamePart(text[j])) ++j;
            names.push_back({text.substr(i, j - i), nextAfter(j)});
            i = j;
            continue;
        }
        ++i;
    }
    return names;
}

std::string WithoutBrackets(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '[' && c != ']') out += c;
    return out;
}

void Join(std::string& list, const std::string& item) {
    if (!list.empty()) list += ',';
    list += item;
}

}  // namespace

bool IsAggregateExpression(const std::string& expression) {
    for (const TName& name : Names(expression))
        if (name.Next == '(')
            for (const char* aggregate : {"sum", "avg", "count", "max", "min"})
                if (base::SameText(name.Text, aggregate)) return true;
    return false;
}

std::string DictionaryTablesNamed(const std::string& text,
                                  const std::vector<std::string>& dictionaryTables) {
    const std::vector<TName> named = Names(text);
    std::string tables;
    for (const std::string& table : dictionaryTables) {
        const std::string name(base::Trim(table));
        for (const TName& n : named)
            if (base::SameText(n.Text, name)) {
                Join(tables, name);
                break;
            }
    }
    return tables;
}

std::string BuildReportStatement(const std::vector<TReportColumn>& columns,
                                 const std::string& condition,
                                 const std::vector<std::string>& dictionaryTables) {
    std::string select, grouping, sort;
    bool aggregates = false;
    for (const TReportColumn& c : columns) {
        const std::string expression = WithoutBrackets(base::Trim(c.Expression));
        if (IsAggregateExpression(expression))
            aggregates = true;
        else
            Join(grouping, expression);
        Join(select, expression + " " + c.ColName);
        if (c.Sort) Join(sort, c.ColName);
    }
    const std::string where = WithoutBrackets(base::Trim(condition));

    const std::string tables = DictionaryTablesNamed(select + " " + where, dictionaryTables);
    if (tables.empty()) return {};

    std::string statement = " select " + select + " From " + tables;
    if (!where.empty()) statement += " Where " + where;
    if (aggregates && !grouping.empty()) statement += " Group by " + grouping;
    if (!sort.empty()) statement += " order by " + sort;
    return statement;
}

std::string BuildPreviewStatement(const std::vector<TReportColumn>& columns,
                                  const std::string& condition,
                                  const std::vector<std::string>& dictionaryTables) {
    std::string select, grouping, order;
    bool aggregates = false;
    for (const TReportColumn& c : columns) {
        const std::string expression = WithoutBrackets(base::Trim(c.Expression));
        Join(select, expression);
        if (c.Sort) Join(order, expression);
        if (IsAggregateExpression(expression))
            aggregates = true;
        else
            Join(grouping, expression);
    }
    const std::string where = WithoutBrackets(condition);
    const std::string tables = DictionaryTablesNamed(select + " " + where, dictionaryTables);
    if (tables.empty()) return {};
    std::string statement = "select " + select + "\nFrom " + tables;
    if (!base::Trim(where).empty()) statement += "\nWhere " + where;
    if (aggregates && !grouping.empty()) statement += " Group by " + grouping;
    if (!order.empty()) statement += " \norder by " + order;
    return statement;
}

std::string WithRowRights(const std::vector<TReportColumn>& columns, const std::string& condition,
                          const std::vector<std::string>& dictionaryTables,
                          const std::vector<std::pair<std::string, std::string>>& rights) {
    std::string text;
    for (const TReportColumn& c : columns) text += c.Expression + " ";
    text += condition;
    std::vector<std::string> named;
    const std::string list = DictionaryTablesNamed(text, dictionaryTables);
    for (std::size_t start = 0; start < list.size();) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        named.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    std::string out = base::Trim(condition).empty() ? "" : "(" + std::string(base::Trim(condition)) + ")";
    for (const auto& [table, rule] : rights) {
        const bool read = std::any_of(named.begin(), named.end(), [&](const std::string& n) {
            return base::SameText(base::Trim(n), base::Trim(table));
        });
        if (!read || base::Trim(rule).empty()) continue;
        out += (out.empty() ? "(" : " and (") + rule + ")";
    }
    return out;
}

void CheckOneSelect(const std::string& text) {
    std::vector<sqlserver::StatementClass> classes;
    try {
        classes = sqlserver::ClassifyBatch(text);
    } catch (const sqlserver::SqlError& e) {
        throw EUserReportRefused("自定义报表语句有语法错误：" + e.Error().text);
    }
    if (classes.empty()) throw EUserReportRefused("自定义报表语句是空的。");
    if (classes.size() > 1)
        throw EUserReportRefused("自定义报表只能执行一条查询语句，语句中含有多条语句。");
    if (classes[0] != sqlserver::StatementClass::Query)
        throw EUserReportRefused("自定义报表只能执行只读的查询语句(SELECT)。");
}

}  // namespace common

#include "platform/sqlserver/translate/translator.h"

#include <algorithm>
#include <functional>

#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/parser/parser.h"
#include "platform/sqlserver/storage/connection.h"

// The translation of queries (FROM lists, select lists, grouping, ordering, unions) and of
// INSERT, UPDATE and DELETE.
namespace sqlserver {
namespace {

std::string OutName(std::size_t i) {
    return "_c" + std::to_string(i + 1);
}

bool SameExpr(const Expr& a, const Expr& b);

}  // namespace

std::string Translator::OrderBy(const Select& s, const Scope& scope,
                                const std::vector<OutputColumn>& columns,
                                const std::vector<const Expr*>& itemExprs,
                                const std::vector<std::string>& itemSqls, bool compound) {
    std::string sql;
    for (const auto& item : s.orderBy) {
        std::string part;
        const Expr& e = *item.expr;
        const Expr* orderExpr = &e;
        if (e.kind == ExprKind::Literal &&
            static_cast<TokenKind>(e.literalKind) == TokenKind::Integer) {
            int pos = std::atoi(e.text.c_str());
            if (pos < 1 || pos > static_cast<int>(columns.size()))
                throw SqlException(
                    108, 16,
                    "The ORDER BY position number " + e.text +
                        " is out of range of the number of items in the select list.",
                    ErrorScope::Batch);
            part = std::to_string(pos);
        } else if (e.kind == ExprKind::Column && e.qualifier.name.empty()) {
            // A bare name means a select-list column first and a FROM column only when no item
            // has that name, so "a.k k ... order by k" runs over a join that has two k's. Two
            // items of that name that are not one and the same column are ambiguous.
            int found = -1;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (columns[i].name.empty() || CatalogKey(columns[i].name) != CatalogKey(e.name))
                    continue;
                if (found < 0) {
                    found = static_cast<int>(i);
                    if (compound) break;
                } else if (itemSqls[i] != itemSqls[found]) {
                    throw SqlException(209, 16, "Ambiguous column name '" + e.name + "'.",
                                       ErrorScope::Batch, e.line);
                }
            }
            const Expr* item = found < 0 ? nullptr : itemExprs[found];
            if (found >= 0 && !compound && item && item->kind == ExprKind::Column) {
                // The item's own column, ordered as a column is (with its collation).
                orderExpr = item;
            } else if (found >= 0) {
                part = std::to_string(found + 1);
            }
        }
        if (part.empty()) {
            if (compound) {
                // A union orders by its select list only.
                for (std::size_t i = 0; i < itemExprs.size(); ++i)
                    if (itemExprs[i] && itemExprs[i]->kind == ExprKind::Column &&
                        e.kind == ExprKind::Column &&
                        CatalogKey(itemExprs[i]->name) == CatalogKey(e.name))
                        part = std::to_string(i + 1);
                if (part.empty())
                    throw SqlException(104, 16,
                                       "ORDER BY items must appear in the select list if the "
                                       "statement contains a UNION "
                                       "operator.",
                                       ErrorScope::Batch);
            } else {
                ExprSql x = Expression(*orderExpr, scope);
                if (s.distinct) {
                    bool listed = false;
                    for (const Expr* item : itemExprs) {
                        if (!item) continue;
                        listed = listed || SameExpr(*item, e) ||
                                 (item->kind == ExprKind::Column && e.kind == ExprKind::Column &&
                                  Expression(*item, scope).sql == x.sql);
                    }
                    if (!listed)
                        throw SqlException(
                            145, 15,
                            "ORDER BY items must appear in the select list if SELECT "
                            "DISTINCT is specified.",
                            ErrorScope::Batch, e.line);
                }
                part = IsText(x.type.kind) ? "(" + x.sql + ") COLLATE SS" : x.sql;
            }
        }
        sql += (sql.empty() ? " ORDER BY " : ", ") + part + (item.descending ? " DESC" : "");
    }
    return sql;
}

QuerySql Translator::CursorRowQuery(const Select& s, const Param& rowParam) {
    cursorRow_ = &rowParam;
    struct Restore {
        const Param*& row;
        ~Restore() { row = nullptr; }
    } restore{cursorRow_};
    return Core(s, nullptr, false);
}

QuerySql Translator::IntoQuery(const Select& s) {
    into_ = true;
    struct Restore {
        bool& flag;
        ~Restore() { flag = false; }
    } restore{into_};
    return Query(s, nullptr);
}

QuerySql Translator::Query(const Select& s, const Scope* outer) {
    if (!s.unions.empty()) return Compound(s, outer);
    return Core(s, outer, false);
}

namespace {

// Whether two expressions are written alike (names without case).
bool SameExpr(const Expr& a, const Expr& b) {
    if (a.kind != b.kind || a.op != b.op || a.args.size() != b.args.size() ||
        a.negated != b.negated || a.distinct != b.distinct ||
        CatalogKey(a.name) != CatalogKey(b.name) ||
        CatalogKey(a.qualifier.name) != CatalogKey(b.qualifier.name) || a.select || b.select)
        return false;
    if (a.kind == ExprKind::Literal && (a.text != b.text || a.literalKind != b.literalKind))
        return false;
    if ((a.kind == ExprKind::Cast || a.kind == ExprKind::Convert) &&
        !(a.castType.type == b.castType.type))
        return false;
    for (std::size_t i = 0; i < a.args.size(); ++i)
        if (!SameExpr(*a.args[i], *b.args[i])) return false;
    return true;
}

bool HasAggregate(const Expr& e) {
    if (e.kind == ExprKind::Function && IsAggregateName(e.op)) return true;
    for (const auto& a : e.args)
        if (HasAggregate(*a)) return true;
    return false;
}

}  // namespace

// A grouped query (or one with aggregates) may show, test in HAVING and order by only what it
// groups by, aggregates, and values of an outer query.
void Translator::CheckGrouping(const Select& s, const Scope& scope) {
    bool aggregates = s.having && HasAggregate(*s.having);
    for (const auto& item : s.items) aggregates = aggregates || HasAggregate(*item.expr);
    if (s.groupBy.empty() && !aggregates) return;
    Scope local;
    local.sources = scope.sources;
    std::vector<std::string> groupColumns;
    for (const auto& g : s.groupBy)
        if (g->kind == ExprKind::Column) {
            try {
                groupColumns.push_back(ResolveColumn(local, g->qualifier, g->name).sql);
            } catch (const SqlException&) {
            }
        }
    enum class Clause { SelectList, Having, OrderBy };
    std::function<void(const Expr&, Clause)> check = [&](const Expr& e, Clause clause) {
        for (const auto& g : s.groupBy)
            if (SameExpr(e, *g)) return;
        if (e.kind == ExprKind::Function && IsAggregateName(e.op)) return;
        if (e.kind == ExprKind::Column) {
            ResolvedColumn c;
            try {
                c = ResolveColumn(local, e.qualifier, e.name);
            } catch (const SqlException&) {
                return;  // a column of an outer query
            }
            if (std::find(groupColumns.begin(), groupColumns.end(), c.sql) != groupColumns.end())
                return;
            std::string table = c.sql.substr(1, c.sql.find("\".\"") - 1);
            std::string name = table + "." + e.name;
            static const struct {
                int ungrouped, grouped;
                const char *prefix, *where;
            } kClauses[] = {{8118, 8120, "Column '", "the select list"},
                            {8119, 8121, "Column '", "the HAVING clause"},
                            {8126, 8127, "Column name '", "the ORDER BY clause"}};
            const auto& k = kClauses[static_cast<int>(clause)];
            if (s.groupBy.empty())
                throw SqlException(k.ungrouped, 16,
                                   k.prefix + name + "' is invalid in " + k.where +
                                       " because it is not contained in an aggregate function "
                                       "and there is no GROUP BY clause.",
                                   ErrorScope::Batch, e.line);
            throw SqlException(k.grouped, 16,
                               k.prefix + name + "' is invalid in " + k.where +
                                   " because it is not contained in either an aggregate "
                                   "function or the GROUP BY clause.",
                               ErrorScope::Batch, e.line);
        }
        for (const auto& a : e.args) check(*a, clause);
    };
    for (const auto& item : s.items)
        if (item.expr->kind != ExprKind::Star) check(*item.expr, Clause::SelectList);
    if (s.having) check(*s.having, Clause::Having);
    if (!s.unions.empty()) return;  // a union's ORDER BY names its select list
    for (const auto& o : s.orderBy) {
        const Expr& e = *o.expr;
        // Positions, names of the select list and its own expressions were checked with it.
        if (e.kind == ExprKind::Literal) continue;
        bool listed = false;
        for (const auto& item : s.items)
            listed = listed || SameExpr(e, *item.expr) ||
                     (e.kind == ExprKind::Column && e.qualifier.name.empty() &&
                      (CatalogKey(item.alias) == CatalogKey(e.name) ||
                       (item.alias.empty() && item.expr->kind == ExprKind::Column &&
                        CatalogKey(item.expr->name) == CatalogKey(e.name))));
        if (!listed) check(e, Clause::OrderBy);
    }
}

// The columns `*` or `t.*` stands for.
void Translator::StarColumns(const Expr& e, const Scope& scope, const AddColumn& add) {
    std::vector<const SourceScope*> sources;
    if (e.qualifier.name.empty()) {
        if (scope.sources.empty())
            throw SqlException(263, 16, "Must specify table to select from.", ErrorScope::Batch);
        for (const auto& src : scope.sources) sources.push_back(&src);
    } else {
        const SourceScope* src = FindSource(scope, e.qualifier.name);
        if (!src)
            throw SqlException(
                107, 16,
                "The column prefix '" + e.qualifier.name +
                    "' does not match with a table name or alias name used in the query.",
                ErrorScope::Batch);
        sources.push_back(src);
    }
    for (const SourceScope* src : sources) {
        if (src->table) {
            for (const auto& c : src->table->columns) {
                OutputColumn oc;
                oc.name = c.name;
                oc.type = c.type;
                oc.nullable = c.nullable;
                oc.source = &c;
                add(QuoteName(src->sqlAlias) + "." + QuoteName(c.name), oc, nullptr, "");
            }
        } else {
            for (const auto& c : src->columns)
                add(QuoteName(src->sqlAlias) + "." + QuoteName(c.sqlName), c, nullptr, "");
        }
    }
}

// IDENTITY(type, seed, increment) of a SELECT INTO: a place in the select list for the column
// that the new table numbers its rows by.
void Translator::IdentityColumn(const Expr& e, const std::string& alias, const Scope* outer,
                                const AddColumn& add) {
    // The new table numbers its rows; the select list holds a place for the column.
    if (!into_ || outer)
        throw SqlException(
            177, 15,
            "The IDENTITY function can only be used when the SELECT statement has an INTO "
            "clause.",
            ErrorScope::Batch, e.line);
    TypeKind kind = TypeKind::Int;
    if (e.args.empty() || e.args[0]->kind != ExprKind::Column ||
        !TypeFromName(e.args[0]->name, kind) ||
        !(IsInteger(kind) || kind == TypeKind::Numeric || kind == TypeKind::Decimal))
        throw SqlException(170, 15,
                           "Line " + std::to_string(e.line) + ": Incorrect syntax near 'IDENTITY'.",
                           ErrorScope::Batch, e.line);
    OutputColumn oc;
    oc.name = alias;
    oc.type =
        CompleteType(kind, 0, 18, 0, false, kind == TypeKind::Numeric || kind == TypeKind::Decimal);
    oc.nullable = false;
    oc.identity = true;
    if (e.args.size() > 1) oc.seed = SignedIntegerLiteral(*e.args[1], 1);
    add("NULL", oc, &e, "");
}

QuerySql Translator::Core(const Select& s, const Scope* outer, bool member) {
    QuerySql q;
    Scope scope;
    scope.outer = outer;
    std::string from;
    if (!s.from.empty()) from = From(s.from, scope, outer);
    std::string items;
    std::vector<const Expr*> itemExprs;
    std::vector<std::string> itemSqls;  // each item's SQL, to tell one column named twice
    bool anyAssign = false, anyRetrieve = false;
    auto addColumn = [&](const std::string& sql, const OutputColumn& c, const Expr* e,
                         const std::string& variable) {
        std::size_t i = q.columns.size();
        if (i) items += ", ";
        items += sql + " AS " + QuoteName(OutName(i));
        OutputColumn oc = c;
        oc.sqlName = OutName(i);
        q.columns.push_back(oc);
        q.assignments.push_back(variable);
        itemExprs.push_back(e);
        itemSqls.push_back(sql);
    };
    bool assigns = false;
    for (const auto& item : s.items)
        if (!item.variable.empty()) assigns = true;
    AssigningScope assigning(assigning_, assigns);
    for (const auto& item : s.items) {
        const Expr& e = *item.expr;
        if (e.kind == ExprKind::Star) {
            anyRetrieve = true;
            StarColumns(e, scope, addColumn);
            continue;
        }
        if (e.kind == ExprKind::Function && e.op == "identity") {
            anyRetrieve = true;
            IdentityColumn(e, item.alias, outer, addColumn);
            continue;
        }
        ExprSql x = Expression(e, scope);
        OutputColumn oc;
        oc.name = !item.alias.empty() ? item.alias : x.name;
        oc.type = x.nullLiteral ? IntType() : x.type;
        oc.source = x.column;
        oc.nullable = x.column ? x.column->nullable : true;
        if (e.kind == ExprKind::Literal &&
            static_cast<TokenKind>(e.literalKind) == TokenKind::String && !inline_)
            oc.literalSlot = e.slot;
        if (!item.variable.empty()) {
            anyAssign = true;
            const SqlType* vt = context_.VariableType(item.variable);
            if (!vt)
                throw SqlException(137, 15, "Must declare the variable '" + item.variable + "'.",
                                   ErrorScope::Batch, e.line);
            addColumn("ss_assign(" + QuoteText(item.variable) + ", " +
                          Convert(x, *vt, Fit::Convert) + ")",
                      oc, &e, item.variable);
        } else {
            anyRetrieve = true;
            addColumn(IsText(x.type.kind) && !x.column ? "(" + x.sql + ") COLLATE SS" : x.sql, oc,
                      &e, "");
        }
    }
    assigning.End();
    CheckGrouping(s, scope);
    if (anyAssign && anyRetrieve)
        throw SqlException(
            141, 15,
            "A SELECT statement that assigns a value to a variable must not be combined with "
            "data-retrieval operations.",
            ErrorScope::Batch);
    std::string sql = "SELECT ";
    if (s.distinct) sql += "DISTINCT ";
    sql += items;
    if (!from.empty()) sql += " FROM " + from;
    if (cursorRow_) {
        q.sql = sql + " WHERE " + QuoteName(scope.sources.at(0).sqlAlias) +
                ".rowid = " + AddParam(*cursorRow_);
        return q;
    }
    if (s.where) sql += " WHERE " + Condition(*s.where, scope);
    if (!s.groupBy.empty()) {
        sql += " GROUP BY ";
        for (std::size_t i = 0; i < s.groupBy.size(); ++i) {
            ExprSql g = Expression(*s.groupBy[i], scope);
            sql += (i ? ", " : "") + Collated(g);
        }
    }
    if (s.having) sql += " HAVING " + Condition(*s.having, scope);
    // A member of a union leaves the order to the union.
    if (!member && !s.orderBy.empty()) {
        sql += OrderBy(s, scope, q.columns, itemExprs, itemSqls, false);
    } else if (!member && s.groupBy.empty() && !s.distinct && scope.sources.size() == 1 &&
               scope.sources[0].table && !anyAssign) {
        // Without ORDER BY, rows come in the order of the clustered index.
        const IndexInfo* ci = scope.sources[0].table->ClusteredIndex();
        bool aggregate = false;
        for (const auto& item : s.items)
            if (item.expr->kind == ExprKind::Function && IsAggregateName(item.expr->op))
                aggregate = true;
        if (ci && !aggregate) {
            std::string order;
            for (const auto& c : ci->columns)
                order += (order.empty() ? " ORDER BY " : ", ") +
                         QuoteName(scope.sources[0].sqlAlias) + "." + QuoteName(c);
            sql += order;
        }
    }
    if (s.top) {
        std::string n = Literal(*s.top).sql;
        // TOP n PERCENT: the share of the rows, rounded up; the parameters appear twice
        // under the same numbers.
        if (s.topPercent)
            sql += " LIMIT (SELECT (count(*) * " + n + " + 99) / 100 FROM (" + sql + "))";
        else
            sql += " LIMIT " + n;
    }
    q.sql = sql;
    return q;
}

QuerySql Translator::Compound(const Select& s, const Scope* outer) {
    std::vector<const Select*> members;
    std::vector<bool> all;
    members.push_back(&s);
    all.push_back(false);
    for (const auto& u : s.unions) {
        members.push_back(u.select.get());
        all.push_back(u.all);
    }
    QuerySql result;
    std::vector<const Expr*> firstExprs;
    std::string sql;
    std::size_t inChunk = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Select& m = *members[i];
        QuerySql q = i == 0 ? Core(m, outer, true)
                            : (m.unions.empty() ? Core(m, outer, true) : Query(m, outer));
        std::string part = q.sql;
        // A member with its own TOP (or a union of its own) stands as a derived table.
        if (m.top || !m.unions.empty()) part = "SELECT * FROM (" + part + ")";
        if (i == 0) {
            result.columns = q.columns;
            result.assignments = q.assignments;
            for (const auto& item : m.items)
                firstExprs.push_back(item.expr->kind == ExprKind::Star ? nullptr : item.expr.get());
            firstExprs.resize(q.columns.size(), nullptr);
            sql = part;
            inChunk = 1;
            continue;
        }
        if (q.columns.size() != result.columns.size())
            throw SqlException(205, 16,
                               "All queries in an SQL statement containing a UNION operator must "
                               "have an equal number "
                               "of expressions in their target lists.",
                               ErrorScope::Batch);
        for (std::size_t c = 0; c < q.columns.size(); ++c)
            result.columns[c].type = CommonType(result.columns[c].type, q.columns[c].type);
        // The storage takes a bounded number of members at one level: longer unions nest,
        // left to right, which keeps their meaning.
        if (inChunk >= 400) {
            sql = "SELECT * FROM (" + sql + ")";
            inChunk = 1;
        }
        sql += (all[i] ? " UNION ALL " : " UNION ") + part;
        ++inChunk;
    }
    Scope none;
    none.outer = outer;
    if (!s.orderBy.empty()) sql += OrderBy(s, none, result.columns, firstExprs, {}, true);
    result.sql = sql;
    return result;
}

std::string Translator::DefaultSql(const ColumnInfo& column) {
    if (column.defaultText.empty()) return "NULL";
    std::vector<Token> tokens = Tokenize(column.defaultText, false);
    std::string_view text = column.defaultText;
    // A named default bound to the column keeps its whole CREATE DEFAULT statement: the value
    // is what follows its AS.
    if (tokens.size() > 3 && EqualsNoCase(tokens[0].text, "create") &&
        EqualsNoCase(tokens[1].text, "default")) {
        std::size_t as = 2;
        while (as + 1 < tokens.size() &&
               !(EqualsNoCase(tokens[as].text, "as") && !tokens[as].quoted))
            ++as;
        text = text.substr(tokens[std::min(as + 1, tokens.size() - 1)].offset);
        tokens = Tokenize(text, false);
    }
    ExprPtr e = ParseExpression(text, tokens);
    std::vector<Param> none;
    Translator inlined(context_, none, true);
    Scope empty;
    ExprSql x = inlined.Expression(*e, empty);
    return Convert(x, column.type, ColumnStore());
}

std::string KeyValue(const TableInfo& table, const ColumnInfo& column, const std::string& value,
                     const char* verb) {
    return "ss_notnull(" + value + ", " + QuoteText(column.name) + ", " +
           QuoteText(table.database + ".dbo." + table.name) + ", '" + verb + "')";
}

DmlSql Translator::Insert(const InsertStmt& s) {
    DmlSql d;
    d.table = context_.ResolveTable(s.table);
    const TableInfo& t = *d.table;
    bool identityInsert =
        context_.Options().identityInsertTable == CatalogKey(t.database + "." + t.name);
    if (t.type == "V")
        throw SqlException(4406, 16,
                           "Update or insert of view or function '" + t.name +
                               "' failed because it contains a derived or constant field.",
                           ErrorScope::Statement);
    // Which table column each supplied value goes to.
    std::vector<int> targets;
    if (!s.columns.empty()) {
        for (const auto& name : s.columns) {
            int i = t.FindColumn(name);
            if (i < 0) ThrowInvalidColumn(name);
            targets.push_back(i);
        }
    } else {
        if (identityInsert && t.HasIdentity())
            throw SqlException(8101, 16,
                               "An explicit value for the identity column in table '" + t.name +
                                   "' can only be specified when a column list is used and "
                                   "IDENTITY_INSERT is ON.");
        for (std::size_t i = 0; i < t.columns.size(); ++i)
            if (!t.columns[i].identity) targets.push_back(static_cast<int>(i));
    }
    for (int i : targets)
        if (t.columns[static_cast<std::size_t>(i)].identity && !identityInsert)
            throw SqlException(544, 16,
                               "Cannot insert explicit value for identity column in table '" +
                                   t.name + "' when IDENTITY_INSERT is set to OFF.");
    auto countError = [&](std::size_t supplied) {
        if (s.columns.empty())
            throw SqlException(213, 16,
                               "Insert Error: Column name or number of supplied values does not "
                               "match table definition.",
                               ErrorScope::Batch);
        if (supplied < targets.size())
            throw SqlException(109, 15,
                               "There are more columns in the INSERT statement than values "
                               "specified in the VALUES "
                               "clause. The number of values in the VALUES clause must match the "
                               "number of columns "
                               "specified in the INSERT statement.",
                               ErrorScope::Batch);
        throw SqlException(
            110, 15,
            "There are fewer columns in the INSERT statement than values specified in the VALUES "
            "clause. The number of values in the VALUES clause must match the number of columns "
            "specified in the INSERT statement.",
            ErrorScope::Batch);
    };
    std::string columns;
    std::vector<int> written;
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        bool given =
            std::find(targets.begin(), targets.end(), static_cast<int>(i)) != targets.end();
        if (t.columns[i].identity && !given && StorageNumbers(t.columns[i])) continue;
        written.push_back(static_cast<int>(i));
        columns += (columns.empty() ? "" : ", ") + QuoteName(t.columns[i].name);
    }
    Scope empty;
    const ColumnInfo* key = t.RowidKey();
    // The SQL of one row: each written column gets its value, its default or NULL; a numbered
    // identity the value of the statement's `ordinal`-th row.
    auto row = [&](const std::vector<ExprSql>& values, const std::vector<bool>& isDefault,
                   std::string_view ordinal) {
        std::string r;
        for (int ci : written) {
            const ColumnInfo& c = t.columns[static_cast<std::size_t>(ci)];
            auto at = std::find(targets.begin(), targets.end(), ci);
            std::string v;
            if (at == targets.end()) {
                v = c.identity ? NextIdentitySql(t, ordinal) : DefaultSql(c);
            } else {
                std::size_t k = static_cast<std::size_t>(at - targets.begin());
                v = isDefault[k] ? DefaultSql(c) : Convert(values[k], c.type, ColumnStore());
            }
            if (&c == key) v = KeyValue(t, c, v, "INSERT");
            r += (r.empty() ? "" : ", ") + v;
        }
        return r;
    };
    std::string sql = "INSERT INTO " + t.SqlName() + (columns.empty() ? "" : " (" + columns + ")");
    if (s.defaultValues || (!s.select && s.values.empty())) {
        std::vector<bool> defaults(targets.size(), true);
        std::vector<ExprSql> values(targets.size());
        std::string r = row(values, defaults, "1");
        d.sql = sql + (r.empty() ? " DEFAULT VALUES" : " VALUES (" + r + ")");
        return d;
    }
    if (s.select) {
        QuerySql q = Query(*s.select, nullptr);
        if (q.columns.size() != targets.size()) countError(q.columns.size());
        std::vector<ExprSql> values;
        for (const auto& c : q.columns) {
            ExprSql x;
            x.sql = "\"_q\"." + QuoteName(c.sqlName);
            x.type = c.type;
            values.push_back(x);
        }
        std::vector<bool> defaults(targets.size(), false);
        d.sql = sql + " SELECT " + row(values, defaults, "row_number() OVER ()") + " FROM (" +
                q.sql + ") AS \"_q\"";
        return d;
    }
    sql += " VALUES ";
    for (std::size_t r = 0; r < s.values.size(); ++r) {
        const auto& exprs = s.values[r];
        if (exprs.size() != targets.size()) countError(exprs.size());
        std::vector<ExprSql> values;
        std::vector<bool> defaults;
        for (const auto& e : exprs) {
            defaults.push_back(e->kind == ExprKind::Default);
            values.push_back(e->kind == ExprKind::Default ? ExprSql{} : Expression(*e, empty));
        }
        sql += (r ? ", (" : "(") + row(values, defaults, std::to_string(r + 1)) + ")";
    }
    d.sql = sql;
    return d;
}

namespace {

// The FROM source that a statement's target names, or -1 when the target is not in FROM.
int TargetSource(const Scope& scope, std::size_t firstFrom, const ObjectName& target) {
    for (std::size_t i = firstFrom; i < scope.sources.size(); ++i)
        if (CatalogKey(scope.sources[i].alias) == CatalogKey(target.name))
            return static_cast<int>(i);
    for (std::size_t i = firstFrom; i < scope.sources.size(); ++i)
        if (CatalogKey(scope.sources[i].tableName) == CatalogKey(target.name) &&
            target.database.empty())
            return static_cast<int>(i);
    return -1;
}

}  // namespace

DmlSql Translator::Update(const UpdateStmt& s) {
    DmlSql d;
    Scope scope;
    std::string from;
    int target = -1;
    std::vector<std::string> pieces, conditions;
    if (!s.from.empty()) {
        from = From(s.from, scope, nullptr, &pieces, &conditions);
        target = TargetSource(scope, 0, s.table);
    }
    std::string targetAlias;
    if (target >= 0) {
        d.table = scope.sources[static_cast<std::size_t>(target)].table;
        if (!d.table) ThrowInvalidObject(s.table.name);
        targetAlias = scope.sources[static_cast<std::size_t>(target)].sqlAlias;
        for (const auto& src : s.from)
            if (src.join == JoinKind::Left || src.join == JoinKind::Right ||
                src.join == JoinKind::Full)
                throw SqlException(
                    170, 15,
                    "Line " + std::to_string(s.line) +
                        ": Incorrect syntax near 'JOIN'. An UPDATE target may join its FROM list "
                        "by inner joins only.",
                    ErrorScope::Batch, s.line);
    } else {
        d.table = context_.ResolveTable(s.table);
        SourceScope self;
        self.table = d.table;
        self.alias = d.table->name;
        self.tableName = d.table->name;
        self.sqlAlias = d.table->name;
        scope.sources.push_back(self);
        targetAlias = d.table->name;
    }
    const TableInfo& t = *d.table;
    if (t.type == "V")
        throw SqlException(4406, 16,
                           "Update or insert of view or function '" + t.name +
                               "' failed because it contains a derived or constant field.");
    // Variables set by the UPDATE read and take their values row by row
    // (SET @n = @n + 1, seq = @n), in the order written.
    bool assigns = false;
    for (const auto& c : s.sets) assigns = assigns || !c.variable.empty();
    AssigningScope assigning(assigning_, assigns);
    std::vector<std::pair<std::string, std::string>> columns;  // column, value
    std::vector<std::string> pending;                          // assignments before the next column
    const ColumnInfo* key = t.RowidKey();
    for (const auto& c : s.sets) {
        if (c.column.empty()) {
            const SqlType* vt = context_.VariableType(c.variable);
            if (!vt)
                throw SqlException(137, 15, "Must declare the variable '" + c.variable + "'.",
                                   ErrorScope::Batch, s.line);
            pending.push_back("ss_assign(" + QuoteText(c.variable) + ", " +
                              Convert(Expression(*c.value, scope), *vt, Fit::Convert) + ")");
            continue;
        }
        int i = t.FindColumn(c.column);
        if (i < 0) ThrowInvalidColumn(c.column);
        const ColumnInfo& col = t.columns[static_cast<std::size_t>(i)];
        if (col.identity)
            throw SqlException(8102, 16, "Cannot update identity column '" + col.name + "'.");
        std::string v = c.value->kind == ExprKind::Default
                            ? DefaultSql(col)
                            : Convert(Expression(*c.value, scope), col.type, ColumnStore());
        if (&col == key) v = KeyValue(t, col, v, "UPDATE");
        if (!c.variable.empty()) v = "ss_assign(" + QuoteText(c.variable) + ", " + v + ")";
        if (!pending.empty()) {
            std::string seq = "ss_last(";
            for (const auto& a : pending) seq += a + ", ";
            v = seq + v + ")";
            pending.clear();
        }
        columns.emplace_back(col.name, v);
    }
    if (!pending.empty()) {
        // Assignments after the last column ride on a column set to itself.
        std::string name = columns.empty() ? t.columns.front().name : columns.back().first;
        std::string base = columns.empty() ? QuoteName(targetAlias) + "." + QuoteName(name)
                                           : columns.back().second;
        std::string seq = "ss_last(" + base;
        for (const auto& a : pending) seq += ", " + a;
        // The column keeps its own value: the last argument is it again.
        seq += ", " + base + ")";
        if (columns.empty())
            columns.emplace_back(name, seq);
        else
            columns.back().second = seq;
    }
    std::string sets;
    for (const auto& [name, value] : columns)
        sets += (sets.empty() ? "" : ", ") + QuoteName(name) + " = " + value;
    assigning.End();
    std::string where = s.where ? Condition(*s.where, scope) : "";
    if (target >= 0) {
        // The target is the storage's UPDATE table under its alias; the rest of the FROM list
        // joins it, with the join conditions among the WHERE terms.
        std::string rest, terms = where;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (!conditions[i].empty()) terms += (terms.empty() ? "" : " AND ") + conditions[i];
            if (static_cast<int>(i) == target) continue;
            rest += (rest.empty() ? "" : ", ") + pieces[i];
        }
        d.sql = "UPDATE " + t.SqlName() + " AS " + QuoteName(targetAlias) + " SET " + sets +
                (rest.empty() ? "" : " FROM " + rest) + (terms.empty() ? "" : " WHERE " + terms);
    } else if (from.empty() && context_.Options().rowCount > 0) {
        // SET ROWCOUNT n: the first n rows only.
        d.sql = "UPDATE " + t.SqlName() + " AS " + QuoteName(targetAlias) + " SET " + sets +
                " WHERE rowid IN (SELECT " + QuoteName(targetAlias) + ".rowid FROM " + t.SqlName() +
                " AS " + QuoteName(targetAlias) + (where.empty() ? "" : " WHERE " + where) +
                " LIMIT " + std::to_string(context_.Options().rowCount) + ")";
    } else {
        d.sql = "UPDATE " + t.SqlName() + " AS " + QuoteName(targetAlias) + " SET " + sets +
                (from.empty() ? "" : " FROM " + from) + (where.empty() ? "" : " WHERE " + where);
    }
    return d;
}

DmlSql Translator::Delete(const DeleteStmt& s) {
    DmlSql d;
    Scope scope;
    std::string from;
    int target = -1;
    if (!s.from.empty()) {
        from = From(s.from, scope, nullptr);
        target = TargetSource(scope, 0, s.table);
    }
    if (target >= 0) {
        d.table = scope.sources[static_cast<std::size_t>(target)].table;
        if (!d.table) ThrowInvalidObject(s.table.name);
        std::string where = s.where ? " WHERE " + Condition(*s.where, scope) : "";
        d.sql = "DELETE FROM " + d.table->SqlName() + " WHERE rowid IN (SELECT " +
                QuoteName(scope.sources[static_cast<std::size_t>(target)].sqlAlias) +
                ".rowid FROM " + from + where + ")";
        return d;
    }
    d.table = context_.ResolveTable(s.table);
    if (d.table->type == "V")
        throw SqlException(4406, 16,
                           "Update or insert of view or function '" + d.table->name +
                               "' failed because it contains a derived or constant field.");
    SourceScope self;
    self.table = d.table;
    self.alias = d.table->name;
    self.tableName = d.table->name;
    self.sqlAlias = d.table->name;
    Scope own;
    own.sources.push_back(self);
    if (from.empty() && context_.Options().rowCount > 0) {
        // SET ROWCOUNT n: the first n rows only.
        d.sql = "DELETE FROM " + d.table->SqlName() + " WHERE rowid IN (SELECT " +
                QuoteName(self.sqlAlias) + ".rowid FROM " + d.table->SqlName() + " AS " +
                QuoteName(self.sqlAlias) + (s.where ? " WHERE " + Condition(*s.where, own) : "") +
                " LIMIT " + std::to_string(context_.Options().rowCount) + ")";
        return d;
    }
    if (from.empty()) {
        d.sql = "DELETE FROM " + d.table->SqlName() + " AS " + QuoteName(self.sqlAlias) +
                (s.where ? " WHERE " + Condition(*s.where, own) : "");
        return d;
    }
    // DELETE t FROM u WHERE ...: t joins the FROM list.
    own.sources.insert(own.sources.end(), scope.sources.begin(), scope.sources.end());
    d.sql = "DELETE FROM " + d.table->SqlName() + " AS " + QuoteName(self.sqlAlias) +
            " WHERE EXISTS (SELECT 1 FROM " + from +
            (s.where ? " WHERE " + Condition(*s.where, own) : "") + ")";
    return d;
}

}  // namespace sqlserver

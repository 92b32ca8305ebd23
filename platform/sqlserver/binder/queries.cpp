/*
 * Binds a parsed SELECT into a BoundQuery: names become references into the storage's SQL, and
 * queries that break the dialect's rules raise SqlException with its error numbers. Query and
 * SetQuery send a statement with unions to Compound and others to Core; Compound in turn binds its
 * members and merges their columns. Core works in a fixed order, since later steps depend on
 * earlier ones: From fills the scope, SelectList expands and names the items, CheckGrouping tests
 * them, and then come WHERE, GROUP BY, HAVING, ordering and TOP. The entry points IntoQuery and
 * CursorRowQuery work through flags on the Binder that the deeper methods read.
 */
#include <algorithm>
#include <functional>

#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/storage/connection.h"

// Binding of queries: FROM lists, select lists, grouping, ordering and unions.
namespace sqlserver {
namespace {

// The type a select-list column gets when its expression is a bare NULL, which has no type of its
// own.
const SqlType kInt = CompleteType(TypeKind::Int, 0, 0, 0, false, false);

// Takes a zero-based index, so item 0 becomes _c1. Names made from positions stay distinct even
// when two items share a client name or have none.
std::string OutName(std::size_t i) {
    return "_c" + std::to_string(i + 1);
}

// Whether two expressions are written alike (names without case).
bool SameExpr(const Expr& a, const Expr& b) {
    // Expressions that hold a subquery never match, not even themselves. Qualifiers count as
    // written, so k and t.k differ here; callers that must treat them as one column compare the
    // resolved SQL instead.
    if (a.kind != b.kind || a.op != b.op || a.args.size() != b.args.size() ||
        a.negated != b.negated || a.distinct != b.distinct ||
        CatalogKey(a.name) != CatalogKey(b.name) ||
        CatalogKey(a.qualifier.name) != CatalogKey(b.qualifier.name) || a.select || b.select)
        return false;
    // Literals match by exact text: 1 and 1.0 differ, and so do 'a' and 'A', although names are
    // compared without case.
    if (a.kind == ExprKind::Literal && (a.text != b.text || a.literalKind != b.literalKind))
        return false;
    // The target type is not among the args, so without this test CAST(k AS int) and CAST(k AS
    // bigint) would pass as alike.
    if ((a.kind == ExprKind::Cast || a.kind == ExprKind::Convert) &&
        !(a.castType.type == b.castType.type))
        return false;
    // The sizes were found equal above, so indexing b.args with a's index stays in range.
    for (std::size_t i = 0; i < a.args.size(); ++i)
        if (!SameExpr(*a.args[i], *b.args[i])) return false;
    return true;
}

// The walk follows args and does not enter a subquery held in `select`, whose aggregates belong to
// that subquery.
bool HasAggregate(const Expr& e) {
    if (e.kind == ExprKind::Function && IsAggregateName(e.op)) return true;
    for (const auto& a : e.args)
        if (HasAggregate(*a)) return true;
    return false;
}

// Whether the expression's storage SQL takes no value from outside it: no literal passed as a
// parameter, no variable, no global.
bool TakesNoValues(const Expr& e, bool inlined) {
    if (e.kind == ExprKind::Variable || e.kind == ExprKind::GlobalVariable) return false;
    // A literal with a slot is passed as a parameter unless literals are written into the SQL, so
    // the text alone does not fix its value.
    if (e.kind == ExprKind::Literal && e.slot >= 0 && !inlined &&
        static_cast<TokenKind>(e.literalKind) != TokenKind::Identifier)
        return false;
    for (const auto& a : e.args)
        if (!TakesNoValues(*a, inlined)) return false;
    return true;
}

// A select-list item as a reference to a column, as ORDER BY compares two items of one name.
std::string ColumnReference(const BoundItem& item) {
    if (item.star) return item.columnSql;
    // An empty result means the item is not a plain column, which sends SameItem on to compare the
    // written expressions.
    if (!item.variable.empty() || item.value.kind != BoundKind::Column) return "";
    const BoundExpr& x = item.value;
    // A text column with no table column behind it carries an explicit collation here, so its
    // string differs from the plain columnSql of a `*` item.
    return IsText(x.type.kind) && !x.column ? "(" + x.text + ") COLLATE SS" : x.text;
}

// Whether two select-list items are one and the same value (two names for one column).
bool SameItem(const BoundItem& a, const BoundItem& b, bool inlined) {
    std::string ra = ColumnReference(a), rb = ColumnReference(b);
    // Once either side is a column, the reference strings decide alone. A column against a
    // computed item compares a name with "" and is therefore different.
    if (!ra.empty() || !rb.empty()) return ra == rb;
    if (a.star || b.star || a.identity || b.identity || a.variable != b.variable) return false;
    // Being written alike is not enough: in `k + 1 x, k + 1 x` the two literals may be separate
    // parameters, so the items count as one value only when nothing comes from outside.
    return a.syntax && b.syntax && SameExpr(*a.syntax, *b.syntax) &&
           TakesNoValues(*a.syntax, inlined);
}

}  // namespace

// Core sees the flag and stops after the select list and the grouping check, so the result has no
// WHERE, ordering or TOP.
std::shared_ptr<const BoundQuery> Binder::CursorRowQuery(const Select& s) {
    cursorRow_ = true;
    // The destructor clears the flag even when binding throws; otherwise the next query bound by
    // this Binder would be cut short too.
    struct Restore {
        bool& flag;
        ~Restore() { flag = false; }
    } restore{cursorRow_};
    return Core(s, nullptr, false);
}

// IdentityColumn accepts IDENTITY(...) only while into_ is set and there is no outer scope, hence
// the null outer passed below.
std::shared_ptr<const BoundQuery> Binder::IntoQuery(const Select& s) {
    into_ = true;
    struct Restore {
        bool& flag;
        ~Restore() { flag = false; }
    } restore{into_};
    return Query(s, nullptr);
}

std::shared_ptr<const BoundQuery> Binder::Query(const Select& s, const Scope* outer) {
    if (!s.unions.empty()) return Compound(s, outer);
    return Core(s, outer, false);
}

// Like Query, but drops the implied clustered-index order of a single SELECT. With TOP the order
// stays, because it decides which rows the query yields. An explicit ORDER BY is held in orderBy
// and is not touched.
std::shared_ptr<const BoundQuery> Binder::SetQuery(const Select& s, const Scope* outer) {
    if (!s.unions.empty()) return Compound(s, outer);
    std::shared_ptr<BoundQuery> q = Core(s, outer, false);
    if (!q->hasTop) q->clusteredOrder.clear();
    return q;
}

// Two passes: Sources first puts the whole FROM list into the scope, then Joins binds the ON
// conditions against it. Joins counts on Sources having appended exactly one entry to `out` for
// each entry of `from`.
void Binder::From(const std::vector<TableSource>& from, Scope& scope, const Scope* outer,
                  std::vector<BoundSource>& out) {
    Sources(from, scope, outer, out, true);
    Joins(from, scope, out);
}

// Nested joins recurse into b.joined but share the one scope, so their tables are visible to the
// whole query. `read` chooses between the lookup that demands the right to read and the one for a
// table being written.
void Binder::Sources(const std::vector<TableSource>& from, Scope& scope, const Scope* outer,
                     std::vector<BoundSource>& out, bool read) {
    for (const auto& src : from) {
        SourceScope s;
        BoundSource b;
        b.join = src.join;
        if (!src.joined.empty()) {
            // Its sources stand in the scope beside the others.
            Sources(src.joined, scope, outer, b.joined, read);
            out.push_back(std::move(b));
            continue;
        }
        if (src.derived) {
            // Bound against the outer scope and not the one being filled, so a derived table
            // cannot see its neighbours in the same FROM list.
            b.derived = Query(*src.derived, outer);
            s.alias = src.alias;
            s.sqlAlias = src.alias;
            const auto& columns = b.derived->columns;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                // Outer queries can reach a derived column only by name, so a nameless one is
                // refused. The message counts from one: i = 0 is reported as column 1.
                if (columns[i].name.empty())
                    throw SqlException(8155, 16,
                                       "No column was specified for column " +
                                           std::to_string(i + 1) + " of '" + src.alias + "'.",
                                       ErrorScope::Batch);
                s.columns.push_back(columns[i]);
            }
        } else {
            s.table = read ? context_.ResolveTable(src.table) : context_.ResolveTarget(src.table);
            s.alias = src.alias.empty() ? s.table->name : src.alias;
            // Qualifiers match the name as written: a trigger's `inserted` and `deleted` are
            // tables of other names underneath.
            s.tableName = src.table.name;
            s.sqlAlias = s.alias;
            b.table = s.table;
        }
        // The scope already holds the sources of nested joins, so a clash between one of them and
        // a table outside the parentheses is caught as well.
        for (const auto& other : scope.sources)
            if (CatalogKey(other.alias) == CatalogKey(s.alias))
                throw SqlException(
                    1013, 16,
                    "Tables or functions '" + s.alias + "' and '" + other.alias +
                        "' have the same exposed names. Use correlation names to distinguish them.",
                    ErrorScope::Batch);
        // Must come before s is moved into the scope on the next line.
        b.sqlAlias = s.sqlAlias;
        scope.sources.push_back(std::move(s));
        out.push_back(std::move(b));
    }
}

void Binder::Joins(const std::vector<TableSource>& from, const Scope& scope,
                   std::vector<BoundSource>& out) {
    for (std::size_t i = 0; i < from.size(); ++i) {
        // `out` may already hold earlier entries; this list's own are the last from.size() of
        // them. With five entries in `out` and two in `from`, i = 0 gives index 3 and i = 1 gives
        // index 4.
        BoundSource& b = out[out.size() - from.size() + i];
        if (!from[i].joined.empty()) Joins(from[i].joined, scope, b.joined);
        if (!from[i].on) continue;
        b.hasOn = true;
        b.on = Expression(*from[i].on, scope);
    }
}

// The columns `*` or `t.*` stands for.
void Binder::StarColumns(const Expr& e, const Scope& scope, BoundQuery& q) {
    // The pointers lead into scope.sources, which must not grow while they are in use; nothing
    // below adds to it.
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
                // A column denied to the login is left out silently, so `*` yields the remaining
                // ones instead of failing.
                if (!context_.MayUseColumn(*src->table, c.name, false)) continue;
                BoundItem item;
                item.star = true;
                item.column.name = c.name;
                item.column.type = c.type;
                item.column.nullable = c.nullable;
                item.column.source = &c;
                item.columnSql = QuoteName(src->sqlAlias) + "." + QuoteName(c.name);
                q.items.push_back(std::move(item));
            }
        } else {
            // The storage knows a derived table's columns by their generated names, so the
            // reference uses sqlName while the client still sees name. The copied sqlName is
            // replaced later by SelectList: an inner _c3 may become _c1 here.
            for (const auto& c : src->columns) {
                BoundItem item;
                item.star = true;
                item.column = c;
                item.columnSql = QuoteName(src->sqlAlias) + "." + QuoteName(c.sqlName);
                q.items.push_back(std::move(item));
            }
        }
    }
}

// IDENTITY(type, seed, increment) of a SELECT INTO: a place in the select list for the column
// that the new table numbers its rows by.
BoundItem Binder::IdentityColumn(const Expr& e, const std::string& alias,
                                 const Scope* outer) const {
    if (!into_ || outer)
        throw SqlException(
            177, 15,
            "The IDENTITY function can only be used when the SELECT statement has an INTO "
            "clause.",
            ErrorScope::Batch, e.line);
    TypeKind kind = TypeKind::Int;
    // The type arrives as an ordinary column expression, since it is written as a bare name.
    // TypeFromName fills `kind` before the last test reads it, so the order of these conditions
    // matters.
    if (e.args.empty() || e.args[0]->kind != ExprKind::Column ||
        !TypeFromName(e.args[0]->name, kind) ||
        !(IsInteger(kind) || kind == TypeKind::Numeric || kind == TypeKind::Decimal))
        throw SqlException(170, 15,
                           "Line " + std::to_string(e.line) + ": Incorrect syntax near 'IDENTITY'.",
                           ErrorScope::Batch, e.line);
    BoundItem item;
    item.identity = true;
    item.syntax = &e;
    OutputColumn& oc = item.column;
    oc.name = alias;
    oc.type =
        CompleteType(kind, 0, 18, 0, false, kind == TypeKind::Numeric || kind == TypeKind::Decimal);
    oc.nullable = false;
    oc.identity = true;
    // IDENTITY(int, 100, 1) gives seed 100; IDENTITY(int) keeps the default seed of 1 from
    // OutputColumn.
    if (e.args.size() > 1) oc.seed = SignedIntegerLiteral(*e.args[1], 1);
    return item;
}

void Binder::SelectList(const Select& s, const Scope* outer, BoundQuery& q) {
    // One assigning item marks the whole list, and that must be known before the first item is
    // bound, so the list is scanned ahead.
    bool assigns = false;
    for (const auto& item : s.items)
        if (!item.variable.empty()) assigns = true;
    AssigningScope assigning(assigning_, assigns);
    for (const auto& item : s.items) {
        const Expr& e = *item.expr;
        // One `*` adds as many items as it has columns, so q.items can be longer than s.items and
        // the two must not be indexed alike.
        if (e.kind == ExprKind::Star) {
            StarColumns(e, q.scope, q);
            continue;
        }
        if (e.kind == ExprKind::Function && e.op == "identity") {
            q.items.push_back(IdentityColumn(e, item.alias, outer));
            continue;
        }
        BoundItem b;
        b.syntax = &e;
        BoundExpr x = Expression(e, q.scope);
        OutputColumn& oc = b.column;
        oc.name = !item.alias.empty() ? item.alias : x.name;
        oc.type = x.nullLiteral ? kInt : x.type;
        oc.source = x.column;
        // Without a table column behind it, a value is assumed to be nullable.
        oc.nullable = x.column ? x.column->nullable : true;
        // The same bound statement can serve texts whose strings differ in length, so the column
        // remembers the literal's slot instead of relying on the size seen now. Inlined literals
        // need no slot.
        if (e.kind == ExprKind::Literal &&
            static_cast<TokenKind>(e.literalKind) == TokenKind::String && !inline_)
            oc.literalSlot = e.slot;
        if (!item.variable.empty()) {
            const SqlType* vt = context_.VariableType(item.variable);
            if (!vt)
                throw SqlException(137, 15, "Must declare the variable '" + item.variable + "'.",
                                   ErrorScope::Batch, e.line);
            b.variable = item.variable;
            // x is moved here, so the column's name, type and source have to be taken from it
            // first.
            b.value = Converted(std::move(x), *vt, Fit::Convert);
        } else {
            b.value = std::move(x);
        }
        q.items.push_back(std::move(b));
    }
    // Naming waits until `*` has been expanded, when positions are final: `select *, 1` over two
    // columns gives _c1 to _c3. Items, columns and assignments then run parallel by index, which
    // Order and Compound depend on.
    for (std::size_t i = 0; i < q.items.size(); ++i) {
        q.items[i].column.sqlName = OutName(i);
        q.columns.push_back(q.items[i].column);
        q.assignments.push_back(q.items[i].variable);
    }
}

// `member` is true for a part of a union: its ORDER BY is not bound here and it gets no clustered
// order, as Compound orders the combined result.
std::shared_ptr<BoundQuery> Binder::Core(const Select& s, const Scope* outer, bool member) {
    auto q = std::make_shared<BoundQuery>();
    q->select = &s;
    q->scope.outer = outer;
    if (!s.from.empty()) From(s.from, q->scope, outer, q->from);
    if (!q->scope.sources.empty()) q->firstAlias = q->scope.sources[0].sqlAlias;
    SelectList(s, outer, *q);
    // Runs after SelectList, which has already raised errors for select-list names found in no
    // scope. CheckGrouping can therefore take a name it cannot resolve for one of an outer query.
    CheckGrouping(s, q->scope);
    bool anyAssign = false, anyRetrieve = false;
    // The conditional picks which flag to set. Items from `*` have no variable and count as
    // retrieval, so `select @a = 1, *` raises 141.
    for (const auto& item : q->items) (item.variable.empty() ? anyRetrieve : anyAssign) = true;
    if (anyAssign && anyRetrieve)
        throw SqlException(
            141, 15,
            "A SELECT statement that assigns a value to a variable must not be combined with "
            "data-retrieval operations.",
            ErrorScope::Batch);
    if (cursorRow_) {
        q->cursorRow = true;
        return q;
    }
    if (s.where) {
        q->hasWhere = true;
        q->where = Expression(*s.where, q->scope);
    }
    for (const auto& g : s.groupBy) q->groupBy.push_back(Expression(*g, q->scope));
    // GROUP BY ALL keeps the groups whose rows WHERE filtered out; with no WHERE it equals a plain
    // GROUP BY.
    q->groupAll = s.groupByAll && q->hasWhere;
    if (s.having) {
        q->hasHaving = true;
        q->having = Expression(*s.having, q->scope);
    }
    // A member of a union leaves the order to the union.
    if (!member && !s.orderBy.empty())
        Order(s, q->scope, *q, false, q->orderBy);
    else if (!member)
        ClusteredOrder(s, *q, anyAssign);
    if (s.top) {
        q->hasTop = true;
        q->top = Literal(*s.top);
    }
    return q;
}

// Without ORDER BY, rows come in the order of the clustered index.
void Binder::ClusteredOrder(const Select& s, BoundQuery& q, bool anyAssign) const {
    const Scope& scope = q.scope;
    // The index order is carried over for a plain read of one table. Grouping, DISTINCT, a join, a
    // derived table or variable assignment leaves clusteredOrder empty.
    if (!s.groupBy.empty() || s.distinct || scope.sources.size() != 1 || !scope.sources[0].table ||
        anyAssign)
        return;
    const IndexInfo* ci = scope.sources[0].table->ClusteredIndex();
    bool aggregate = false;
    for (const auto& item : s.items)
        if (item.expr->kind == ExprKind::Function && IsAggregateName(item.expr->op))
            aggregate = true;
    if (ci && !aggregate) q.clusteredOrder = ci->columns;
}

std::shared_ptr<BoundQuery> Binder::Compound(const Select& s, const Scope* outer) {
    auto result = std::make_shared<BoundQuery>();
    result->select = &s;
    result->scope.outer = outer;
    std::vector<const Select*> members;
    members.push_back(&s);
    // `all` runs parallel to `members`. Nothing precedes the first member, so its entry is a
    // filler: `a union all b union c` gives false, true, false.
    result->all.push_back(false);
    for (const auto& u : s.unions) {
        members.push_back(u.select.get());
        result->all.push_back(u.all);
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Select& m = *members[i];
        // Member 0 is s itself, whose unions are not empty; passing it to Query would come
        // straight back to Compound without end. A later member with unions of its own does go
        // through Query.
        std::shared_ptr<const BoundQuery> q =
            i == 0 || m.unions.empty() ? Core(m, outer, true) : Query(m, outer);
        // The first member gives the union its column names and items. The items are kept so that
        // Order can match names against them.
        if (i == 0) {
            result->columns = q->columns;
            result->assignments = q->assignments;
            result->items = q->items;
        } else {
            if (q->columns.size() != result->columns.size())
                throw SqlException(205, 16,
                                   "All queries in an SQL statement containing a UNION operator "
                                   "must have an equal number "
                                   "of expressions in their target lists.",
                                   ErrorScope::Batch);
            // Types fold from left to right: with three members a column ends as
            // CommonType(CommonType(t1, t2), t3). The counts were checked above, so c is valid in
            // both lists.
            for (std::size_t c = 0; c < q->columns.size(); ++c)
                result->columns[c].type = CommonType(result->columns[c].type, q->columns[c].type);
        }
        result->members.push_back(std::move(q));
    }
    // The union's ORDER BY hangs on the first SELECT. The result's scope has no sources, so
    // ordering works from the select list alone.
    if (!s.orderBy.empty()) Order(s, result->scope, *result, true, result->orderBy);
    return result;
}

void Binder::Order(const Select& s, const Scope& scope, const BoundQuery& q, bool compound,
                   std::vector<BoundOrder>& out) {
    // An ORDER BY item ends up as a one-based select-list position or as a bound expression;
    // position 0 means that none has been found yet.
    const std::vector<OutputColumn>& columns = q.columns;
    const std::vector<BoundItem>& items = q.items;
    // The expression each column comes from (none for the columns of `*`).
    auto itemExpr = [&](std::size_t i) { return items[i].syntax; };
    for (const auto& o : s.orderBy) {
        BoundOrder order;
        order.descending = o.descending;
        const Expr& e = *o.expr;
        const Expr* orderExpr = &e;
        if (e.kind == ExprKind::Literal &&
            static_cast<TokenKind>(e.literalKind) == TokenKind::Integer) {
            int pos = std::atoi(e.text.c_str());
            // Positions count the columns after `*` is expanded. With three columns, 1 to 3 are
            // valid, while 0 and 4 raise 108.
            if (pos < 1 || pos > static_cast<int>(columns.size()))
                throw SqlException(
                    108, 16,
                    "The ORDER BY position number " + e.text +
                        " is out of range of the number of items in the select list.",
                    ErrorScope::Batch);
            order.position = pos;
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
                    // In a union the first column of that name wins. Elsewhere the scan goes on,
                    // so that `select a.k, b.k ... order by k` is caught as ambiguous while
                    // `select a.k, a.k` passes.
                    if (compound) break;
                } else if (!SameItem(items[i], items[static_cast<std::size_t>(found)], inline_)) {
                    throw SqlException(209, 16, "Ambiguous column name '" + e.name + "'.",
                                       ErrorScope::Batch, e.line);
                }
            }
            // Null for a column that came from `*`, which is then ordered by position.
            const Expr* item = found < 0 ? nullptr : itemExpr(static_cast<std::size_t>(found));
            if (found >= 0 && !compound && item && item->kind == ExprKind::Column) {
                // The item's own column, ordered as a column is (with its collation).
                orderExpr = item;
            } else if (found >= 0) {
                // A computed item, such as `a + b s ... order by s`, has no FROM column to bind,
                // so its place in the list is used.
                order.position = found + 1;
            }
        }
        if (order.position == 0) {
            if (compound) {
                // A union orders by its select list only.
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    // Reached by names that are not output names: `order by k` still finds an item
                    // written `k as x`, and `order by t.k` finds it too, as the qualifier is
                    // ignored.
                    const Expr* item = itemExpr(i);
                    if (item && item->kind == ExprKind::Column && e.kind == ExprKind::Column &&
                        CatalogKey(item->name) == CatalogKey(e.name))
                        order.position = static_cast<int>(i + 1);
                }
                if (order.position == 0)
                    throw SqlException(104, 16,
                                       "ORDER BY items must appear in the select list if the "
                                       "statement contains a UNION "
                                       "operator.",
                                       ErrorScope::Batch);
            } else {
                order.value = Expression(*orderExpr, scope);
                // Items already placed by position are in the list by definition and never reach
                // this test.
                if (s.distinct) {
                    bool listed = false;
                    for (std::size_t i = 0; i < columns.size(); ++i) {
                        const Expr* item = itemExpr(i);
                        if (!item) continue;
                        // Either both are written alike or both resolve to the same SQL, which
                        // lets `select distinct k from t order by t.k` through.
                        listed = listed || SameExpr(*item, e) ||
                                 (item->kind == ExprKind::Column && e.kind == ExprKind::Column &&
                                  Column(*item, scope).text == order.value.text);
                    }
                    if (!listed)
                        throw SqlException(
                            145, 15,
                            "ORDER BY items must appear in the select list if SELECT "
                            "DISTINCT is specified.",
                            ErrorScope::Batch, e.line);
                }
            }
        }
        out.push_back(std::move(order));
    }
}

// A grouped query (or one with aggregates) may show, test in HAVING and order by only what it
// groups by, aggregates, and values of an outer query.
void Binder::CheckGrouping(const Select& s, const Scope& scope) const {
    bool aggregates = s.having && HasAggregate(*s.having);
    for (const auto& item : s.items) aggregates = aggregates || HasAggregate(*item.expr);
    if (s.groupBy.empty() && !aggregates) return;
    // A copy of the sources without the outer link, so a column of an outer query fails to resolve
    // here and can be told apart from a local one.
    Scope local;
    local.sources = scope.sources;
    std::vector<std::string> groupColumns;
    for (const auto& g : s.groupBy)
        if (g->kind == ExprKind::Column) {
            // A grouping column that does not resolve locally is passed over; Core binds the GROUP
            // BY list itself later, against the full scope.
            try {
                groupColumns.push_back(ResolveColumn(local, g->qualifier, g->name).sql);
            } catch (const SqlException&) {
            }
        }
    enum class Clause { SelectList, Having, OrderBy };
    std::function<void(const Expr&, Clause)> check = [&](const Expr& e, Clause clause) {
        // A match accepts the whole subtree. With GROUP BY a + b, the item (a + b) * 2 passes: the
        // product does not match, but its argument a + b does. The item a alone goes on to the
        // column test and raises 8120.
        for (const auto& g : s.groupBy)
            if (SameExpr(e, *g)) return;
        // Arguments of an aggregate may use ungrouped columns, so the walk stops here.
        if (e.kind == ExprKind::Function && IsAggregateName(e.op)) return;
        if (e.kind == ExprKind::Column) {
            ResolvedColumn c;
            try {
                c = ResolveColumn(local, e.qualifier, e.name);
            } catch (const SqlException&) {
                return;  // a column of an outer query
            }
            // Compares resolved SQL, so k and t.k count as the same grouping column.
            if (std::find(groupColumns.begin(), groupColumns.end(), c.sql) != groupColumns.end())
                return;
            // Takes the alias out of the quoted reference: in "ord"."k" the separator starts at
            // index 4, so three characters from index 1 give ord.
            std::string table = c.sql.substr(1, c.sql.find("\".\"") - 1);
            std::string name = table + "." + e.name;
            // Indexed by Clause, so the rows must keep the order of that enum. HAVING is row 1:
            // 8119 without GROUP BY, 8121 with it.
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
        // An output name takes precedence over a table column: `count(*) n ... order by n` is
        // accepted even when the table has an ungrouped column n.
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

}  // namespace sqlserver

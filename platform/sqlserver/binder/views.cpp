#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/parser/parser.h"
#include "platform/sqlserver/storage/connection.h"

// The view an INSERT, UPDATE or DELETE names: the statement writes the one table beneath it.
namespace sqlserver {
namespace {

constexpr int kViewNesting = 32;

bool HasAggregate(const Expr& e) {
    if (e.kind == ExprKind::Function && IsAggregateName(e.op)) return true;
    for (const auto& a : e.args)
        if (a && HasAggregate(*a)) return true;
    return false;
}

// The column of the view's source that a select item names as it stands, or -1.
int SourceColumn(const Expr& e, const SourceScope& source, const TableInfo& read) {
    if (e.kind != ExprKind::Column) return -1;
    if (!e.qualifier.name.empty() && !SameCatalogName(e.qualifier.name, source.alias) &&
        !SameCatalogName(e.qualifier.name, read.name))
        return -1;
    return read.FindColumn(e.name);
}

}  // namespace

Binder::ViewWrite Binder::WritableView(const TableInfo& view, const std::string& sqlAlias,
                                       int depth) {
    const std::string text = context_.DefinitionOf(view);
    auto parsed = std::make_shared<Batch>(ParseBatch(text, Tokenize(text, false)));
    if (parsed->statements.empty() || parsed->statements[0]->kind != StmtKind::CreateView ||
        depth > kViewNesting)
        ThrowInvalidObject(view.name);
    const auto& def = static_cast<const CreateViewStmt&>(*parsed->statements[0]);
    const Select& sel = *def.select;
    bool aggregates = false;
    for (const auto& item : sel.items) aggregates = aggregates || HasAggregate(*item.expr);
    if (sel.distinct || sel.top || !sel.groupBy.empty() || sel.having || !sel.unions.empty() ||
        aggregates)
        throw SqlException(4403, 16,
                           "Cannot update the view or function '" + view.name +
                               "' because it contains aggregates, or a DISTINCT or GROUP BY "
                               "clause.");
    if (sel.from.size() != 1 || !sel.from[0].IsTable())
        throw SqlException(4405, 16,
                           "View or function '" + view.name +
                               "' is not updatable because the modification affects multiple "
                               "base tables.");
    const TableSource& from = sel.from[0];
    std::shared_ptr<const TableInfo> read = context_.ResolveTarget(from.table);
    ViewWrite w;
    std::vector<int> readToBase;  // each column of what the view reads: its base column
    std::vector<BoundExpr> readValues;
    std::vector<bool> readValued;  // and the value of each derived one
    if (read->type == "V") {
        w = WritableView(*read, sqlAlias, depth + 1);
        readToBase = w.baseColumn;
        readValues = std::move(w.values);
        readValued = std::move(w.valued);
    } else {
        w.base = read;
        for (std::size_t i = 0; i < read->columns.size(); ++i)
            readToBase.push_back(static_cast<int>(i));
        readValues.resize(read->columns.size());
        readValued.resize(read->columns.size());
    }
    // What the view's own conditions see: the source it reads, as the base table's row.
    SourceScope source;
    source.alias = from.alias.empty() ? read->name : from.alias;
    source.tableName = read->name;
    for (std::size_t i = 0; i < read->columns.size(); ++i) {
        if (readToBase[i] < 0) continue;
        const ColumnInfo& base = w.base->columns[static_cast<std::size_t>(readToBase[i])];
        source.columns.push_back(
            OutputColumn{read->columns[i].name, base.name, base.type, base.nullable, &base});
    }
    Binder inlined(context_, true);
    Scope scope;
    scope.sources.push_back(source);
    scope.sources.back().sqlAlias = sqlAlias;
    std::vector<int> map;
    w.values.clear();
    w.valued.clear();
    auto same = [&](std::size_t k) {
        map.push_back(readToBase[k]);
        w.values.push_back(readValues[k]);
        w.valued.push_back(readValued[k]);
    };
    for (const auto& item : sel.items) {
        if (item.expr->kind == ExprKind::Star) {
            for (std::size_t k = 0; k < readToBase.size(); ++k) same(k);
            continue;
        }
        if (int k = SourceColumn(*item.expr, source, *read); k >= 0) {
            same(static_cast<std::size_t>(k));
            continue;
        }
        // A derived column: its value over the base row, where the view's source gives it
        // from the base table's columns alone.
        map.push_back(-1);
        w.values.emplace_back();
        w.valued.push_back(false);
        try {
            w.values.back() = inlined.Expression(*item.expr, scope);
            w.values.back().ownedSyntax = std::shared_ptr<const Expr>(parsed, item.expr.get());
            w.valued.back() = true;
        } catch (const SqlException&) {
            // A value the base row does not give (a derived column of a view beneath) leaves
            // the column without one: naming it is then an invalid column.
        }
    }
    w.baseColumn = std::move(map);
    if (sel.where) {
        std::shared_ptr<const Expr> where(parsed, sel.where.get());
        w.conditions.push_back(inlined.Expression(*where, scope));
        w.conditions.back().ownedSyntax = where;
        scope.sources.back().sqlAlias = "NEW";
        w.newRow.push_back(inlined.Expression(*where, scope));
        w.newRow.back().ownedSyntax = where;
    }
    if (def.checkOption) {
        w.checks = w.newRow;
        w.checkedView = view.name;
    }
    return w;
}

// The conditions of a view that a statement's rows must meet, as one (none: an empty Null).
BoundExpr Binder::AllOf(std::vector<BoundExpr> conditions) {
    if (conditions.empty()) return {};
    BoundExpr all = std::move(conditions[0]);
    for (std::size_t i = 1; i < conditions.size(); ++i) {
        BoundExpr both;
        both.kind = BoundKind::And;
        both.type = all.type;
        both.args.push_back(std::move(all));
        both.args.push_back(std::move(conditions[i]));
        all = std::move(both);
    }
    return all;
}

// The view as the source of the statement's own names: its columns that are the base table's.
SourceScope Binder::ViewSource(const TableInfo& view, ViewWrite& w, const std::string& sqlAlias) {
    SourceScope s;
    s.alias = s.tableName = view.name;
    s.sqlAlias = sqlAlias;
    for (std::size_t i = 0; i < view.columns.size() && i < w.baseColumn.size(); ++i) {
        if (w.baseColumn[i] >= 0) {
            const ColumnInfo& base = w.base->columns[static_cast<std::size_t>(w.baseColumn[i])];
            s.columns.push_back(
                OutputColumn{view.columns[i].name, base.name, base.type, base.nullable, &base});
        } else if (w.valued[i]) {
            OutputColumn derived{view.columns[i].name, "", w.values[i].type};
            derived.derived = static_cast<int>(derived_.size());
            derived_.push_back(std::move(w.values[i]));
            s.columns.push_back(std::move(derived));
        }
    }
    return s;
}

Binder::TargetView Binder::ThroughView(BoundChange& d, SourceScope& source, BoundSource* bound) {
    TargetView t;
    t.view = d.table;
    ViewWrite w = WritableView(*t.view, source.sqlAlias);
    d.table = w.base;
    d.check = {w.checkedView, AllOf(std::move(w.checks))};
    SourceScope viewSource = ViewSource(*t.view, w, source.sqlAlias);
    viewSource.alias = source.alias;
    viewSource.tableName = source.tableName;
    source = std::move(viewSource);
    if (bound) bound->table = w.base;
    t.conditions = std::move(w.conditions);
    t.columns = std::move(w.baseColumn);
    return t;
}

std::vector<int> Binder::ViewTargets(const TableInfo& view, const ViewWrite& w,
                                     const std::vector<std::string>& columns) {
    std::vector<int> named;
    for (const auto& name : columns) {
        int i = view.FindColumn(name);
        if (i < 0) ThrowInvalidColumn(name);
        named.push_back(i);
    }
    // No column list: the view's columns but those the base table numbers itself.
    for (std::size_t i = 0; columns.empty() && i < view.columns.size(); ++i)
        if (w.baseColumn[i] < 0 ||
            !w.base->columns[static_cast<std::size_t>(w.baseColumn[i])].identity)
            named.push_back(static_cast<int>(i));
    std::vector<int> targets;
    for (int i : named) {
        if (w.baseColumn[static_cast<std::size_t>(i)] < 0) ThrowDerived(view);
        targets.push_back(w.baseColumn[static_cast<std::size_t>(i)]);
    }
    return targets;
}

[[noreturn]] void Binder::ThrowDerived(const TableInfo& view) {
    throw SqlException(4406, 16,
                       "Update or insert of view or function '" + view.name +
                           "' failed because it contains a derived or constant field.");
}

}  // namespace sqlserver

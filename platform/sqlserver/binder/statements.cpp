#include <algorithm>

#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/parser/parser.h"
#include "platform/sqlserver/storage/connection.h"

// Binding of INSERT, UPDATE and DELETE, and of the defaults they store.
namespace sqlserver {
namespace {

[[noreturn]] void ThrowView(const TableInfo& t) {
    throw SqlException(4406, 16,
                       "Update or insert of view or function '" + t.name +
                           "' failed because it contains a derived or constant field.");
}

// The FROM source that a statement's target names, or -1 when the target is not in FROM.
int TargetSource(const Scope& scope, const ObjectName& target) {
    for (std::size_t i = 0; i < scope.sources.size(); ++i)
        if (CatalogKey(scope.sources[i].alias) == CatalogKey(target.name))
            return static_cast<int>(i);
    for (std::size_t i = 0; i < scope.sources.size(); ++i)
        if (CatalogKey(scope.sources[i].tableName) == CatalogKey(target.name) &&
            target.database.empty())
            return static_cast<int>(i);
    return -1;
}

// Whether a FROM list, or a joined table in parentheses in it, has an outer join.
bool JoinsOuter(const std::vector<TableSource>& from) {
    return std::any_of(from.begin(), from.end(), [](const TableSource& src) {
        return src.join == JoinKind::Left || src.join == JoinKind::Right ||
               src.join == JoinKind::Full || JoinsOuter(src.joined);
    });
}

// The table or derived table `index` places into a bound FROM list, in the order of its scope.
BoundSource* LeafSource(std::vector<BoundSource>& from, int& index) {
    for (BoundSource& source : from) {
        if (source.joined.empty()) {
            if (index-- == 0) return &source;
        } else if (BoundSource* found = LeafSource(source.joined, index)) {
            return found;
        }
    }
    return nullptr;
}

// The table an UPDATE or DELETE without FROM writes; qualifiers match the name as written too,
// which may name the table's users' view.
SourceScope Self(const std::shared_ptr<const TableInfo>& table, const std::string& written) {
    SourceScope self;
    self.table = table;
    self.alias = self.sqlAlias = table->name;
    self.tableName = written;
    return self;
}

[[noreturn]] void ThrowCount(bool columnList, std::size_t supplied, std::size_t targets) {
    if (!columnList)
        throw SqlException(213, 16,
                           "Insert Error: Column name or number of supplied values does not "
                           "match table definition.",
                           ErrorScope::Batch);
    if (supplied < targets)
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
}

}  // namespace

BoundExpr Binder::Default(const ColumnInfo& column) {
    BoundExpr r;
    r.kind = BoundKind::Default;
    if (column.defaultText.empty()) return r;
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
    std::shared_ptr<const Expr> e = ParseExpression(text, tokens);
    // The default's own text is written into the statement, whatever this one's literals are.
    Binder inlined(context_, true);
    Scope empty;
    r.args.push_back(Converted(inlined.Expression(*e, empty), column.type, ColumnStore()));
    r.ownedSyntax = std::move(e);
    return r;
}

std::unique_ptr<const BoundInsert> Binder::Insert(const InsertStmt& s, BoundRows rows) {
    auto d = std::make_unique<BoundInsert>();
    d->table = context_.ResolveTarget(s.table);
    // Which table column each supplied value goes to.
    std::vector<int> targets;
    const bool throughView = d->table->type == "V";
    if (throughView) {
        // Through a view: its columns are the base table's, none derived.
        const TableInfo& view = *d->table;
        ViewWrite w = WritableView(view, view.name);
        d->table = w.base;
        d->check = {w.checkedView, AllOf(std::move(w.checks))};
        targets = ViewTargets(view, w, s.columns);
    }
    const TableInfo& t = *d->table;
    bool identityInsert =
        context_.Options().identityInsertTable == CatalogKey(t.database + "." + t.name);
    if (!throughView && !s.columns.empty()) {
        for (const auto& name : s.columns) {
            int i = t.FindColumn(name);
            if (i < 0) ThrowInvalidColumn(name);
            targets.push_back(i);
        }
    } else if (!throughView) {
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
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        bool given =
            std::find(targets.begin(), targets.end(), static_cast<int>(i)) != targets.end();
        if (t.columns[i].identity && !given && StorageNumbers(t.columns[i])) continue;
        d->written.push_back(static_cast<int>(i));
    }
    // The storage works the values of a row out in the table's order, the column it keys
    // the rows by last.
    const ColumnInfo* key = t.RowidKey();
    for (std::size_t k = 0; k < d->written.size(); ++k)
        if (&t.columns[static_cast<std::size_t>(d->written[k])] != key) d->printOrder.push_back(k);
    for (std::size_t k = 0; k < d->written.size(); ++k)
        if (&t.columns[static_cast<std::size_t>(d->written[k])] == key) d->printOrder.push_back(k);
    // One row: each written column gets its value, its default or NULL; a numbered identity
    // the value of the statement's `ordinal`-th row.
    auto row = [&](std::vector<BoundExpr> values, const std::vector<bool>& isDefault,
                   const std::string& ordinal) {
        std::vector<BoundExpr> r;
        for (int ci : d->written) {
            const ColumnInfo& c = t.columns[static_cast<std::size_t>(ci)];
            auto at = std::find(targets.begin(), targets.end(), ci);
            if (at == targets.end()) {
                if (c.identity) {
                    BoundExpr next;
                    next.kind = BoundKind::NextIdentity;
                    next.text = ordinal;
                    r.push_back(std::move(next));
                } else {
                    r.push_back(Default(c));
                }
                continue;
            }
            std::size_t k = static_cast<std::size_t>(at - targets.begin());
            r.push_back(isDefault[k] ? Default(c)
                                     : Converted(std::move(values[k]), c.type, ColumnStore()));
        }
        d->rows.push_back(std::move(r));
    };
    if (s.defaultValues || (!s.select && s.values.empty())) {
        d->form = BoundInsert::Form::DefaultValues;
        row(std::vector<BoundExpr>(targets.size()), std::vector<bool>(targets.size(), true), "1");
        return d;
    }
    if (s.select) {
        d->form = BoundInsert::Form::Select;
        d->select = Query(*s.select, nullptr);
        if (d->select->columns.size() != targets.size())
            ThrowCount(!s.columns.empty(), d->select->columns.size(), targets.size());
        std::vector<BoundExpr> values;
        for (const auto& c : d->select->columns) {
            BoundExpr x;
            x.kind = BoundKind::Reference;
            x.text = "\"_q\"." + QuoteName(c.sqlName);
            x.type = c.type;
            values.push_back(std::move(x));
        }
        row(std::move(values), std::vector<bool>(targets.size(), false), "");
        return d;
    }
    for (std::size_t r = 0; r < s.values.size(); ++r) {
        const auto& exprs = s.values[r];
        if (exprs.size() != targets.size())
            ThrowCount(!s.columns.empty(), exprs.size(), targets.size());
        std::vector<BoundExpr> values;
        std::vector<bool> defaults;
        Scope empty;
        for (const auto& e : exprs) {
            defaults.push_back(e->kind == ExprKind::Default);
            values.push_back(e->kind == ExprKind::Default ? BoundExpr{} : Expression(*e, empty));
        }
        row(std::move(values), defaults, std::to_string(r + 1));
    }
    if (rows == BoundRows::Every)
        ConvertEveryRowWhenBound(*d);
    else
        ConvertWhenBound(*d, d->rows.front());
    return d;
}

// The literals of an INSERT's first row are converted to their columns' types when the
// statement's parameters are bound, once, not by the storage for the row: by the same
// conversion, so with the same value or the same error. The storage works the values out in
// the order of `printOrder` and the first that fails ends the statement, before the rows after
// the first are reached; so a literal is converted when bound only while no value worked out
// before it can fail.
void Binder::ConvertWhenBound(const BoundInsert& d, std::vector<BoundExpr>& row) const {
    if (inline_) return;
    for (std::size_t k : d.printOrder) {
        BoundExpr& x = row[k];
        if (x.kind == BoundKind::Convert && x.args[0].kind == BoundKind::Literal &&
            !x.args[0].inlined) {
            x.whenBound = true;
            x.args[0].typed = false;  // its type is read again when it is bound
            continue;
        }
        bool cannotFail = x.nullLiteral || x.kind == BoundKind::NextIdentity ||
                          (x.kind == BoundKind::Default && x.args.empty());
        if (!cannotFail) return;
    }
}

// Every literal of every row converted when bound: the storage is left the values that are
// not literals, and the statement serves every text of its shape whatever digits its
// literals write.
void Binder::ConvertEveryRowWhenBound(BoundInsert& d) const {
    if (inline_) return;
    for (std::vector<BoundExpr>& row : d.rows)
        for (BoundExpr& x : row)
            if (x.kind == BoundKind::Convert && x.args[0].kind == BoundKind::Literal &&
                !x.args[0].inlined) {
                x.whenBound = true;
                x.args[0].typed = false;
            }
}

// A literal whose digits make its type (a decimal's precision and scale) stored into a column
// is converted by the storage from the type its running text gives, bound beside it: the
// conversion and its errors stay the storage's, row by row, and the statement serves every
// text of its shape (a client's UPDATE of a row's changed amounts) instead of being made anew
// whenever an amount has another number of digits.
void Binder::ConvertFromBound(BoundExpr& x) const {
    if (inline_ || x.kind != BoundKind::Convert || x.args.size() != 1) return;
    BoundExpr& literal = x.args[0];
    if (literal.kind != BoundKind::Literal || literal.inlined || !literal.typed) return;
    x.fromBound = true;
    literal.typed = false;
}

bool Binder::FromTarget(const std::vector<TableSource>& from, const ObjectName& table, Scope& scope,
                        BoundChange& d, TargetView& view) {
    if (from.empty()) return false;
    Sources(from, scope, nullptr, d.from, false);
    d.target = TargetSource(scope, table);
    for (std::size_t i = 0; i < scope.sources.size(); ++i)
        if (static_cast<int>(i) != d.target && scope.sources[i].table)
            context_.RequireRead(*scope.sources[i].table);
    if (d.target >= 0) {
        SourceScope& target = scope.sources[static_cast<std::size_t>(d.target)];
        d.table = target.table;
        if (!d.table) ThrowInvalidObject(table.name);
        d.targetAlias = target.sqlAlias;
        if (d.table->type == "V") {
            int index = d.target;
            view = ThroughView(d, target, LeafSource(d.from, index));
        }
        Writes(target);
    }
    Joins(from, scope, d.from);
    return d.target >= 0;
}

void Binder::Writes(const SourceScope& target) {
    written_ = &target;
    writtenRead_ = false;
}

void Binder::ReadWritten(const TableInfo& target) {
    written_ = nullptr;
    if (writtenRead_) context_.RequireRead(target);
}

// A statement through a view changes only the rows the view shows.
void Binder::WhereOfView(BoundChange& d, std::vector<BoundExpr> conditions) {
    if (conditions.empty()) return;
    if (d.hasWhere) conditions.insert(conditions.begin(), std::move(d.where));
    d.hasWhere = true;
    d.where = AllOf(std::move(conditions));
}

std::unique_ptr<const BoundChange> Binder::Update(const UpdateStmt& s) {
    auto d = std::make_unique<BoundChange>();
    Scope scope;
    TargetView through;
    if (FromTarget(s.from, s.table, scope, *d, through)) {
        if (JoinsOuter(s.from))
            throw SqlException(
                170, 15,
                "Line " + std::to_string(s.line) +
                    ": Incorrect syntax near 'JOIN'. An UPDATE target may join its FROM list "
                    "by inner joins only.",
                ErrorScope::Batch, s.line);
    } else {
        d->table = context_.ResolveTarget(s.table);
        d->targetAlias = d->table->name;
        scope.sources.push_back(Self(d->table, s.table.name));
        if (d->table->type == "V") through = ThroughView(*d, scope.sources.back(), nullptr);
        Writes(scope.sources.back());
    }
    const std::shared_ptr<const TableInfo>& view = through.view;  // the view it names, if any
    if (d->table->type == "V") ThrowView(*d->table);
    {
        // Variables set by the UPDATE read and take their values row by row
        // (SET @n = @n + 1, seq = @n), in the order written.
        bool assigns = false;
        for (const auto& c : s.sets) assigns = assigns || !c.variable.empty();
        AssigningScope assigning(assigning_, assigns);
        const TableInfo& t = *d->table;
        for (const auto& c : s.sets) {
            BoundChange::Set set;
            set.variable = c.variable;
            if (c.column.empty()) {
                const SqlType* vt = context_.VariableType(c.variable);
                if (!vt)
                    throw SqlException(137, 15, "Must declare the variable '" + c.variable + "'.",
                                       ErrorScope::Batch, s.line);
                set.value = Converted(Expression(*c.value, scope), *vt, Fit::Convert);
                d->sets.push_back(std::move(set));
                continue;
            }
            int i = view ? view->FindColumn(c.column) : t.FindColumn(c.column);
            if (i < 0) ThrowInvalidColumn(c.column);
            if (view && (i = through.columns[static_cast<std::size_t>(i)]) < 0) ThrowDerived(*view);
            const ColumnInfo& col = t.columns[static_cast<std::size_t>(i)];
            if (col.identity)
                throw SqlException(8102, 16, "Cannot update identity column '" + col.name + "'.");
            if (!context_.MayUseColumn(t, col.name, true))
                ThrowColumnPermission("UPDATE", col.name, t.name, t.database);
            set.column = col.name;
            set.value = c.value->kind == ExprKind::Default
                            ? Default(col)
                            : Converted(Expression(*c.value, scope), col.type, ColumnStore());
            ConvertFromBound(set.value);
            d->sets.push_back(std::move(set));
        }
    }
    if (s.where) {
        d->hasWhere = true;
        d->where = Expression(*s.where, scope);
    }
    WhereOfView(*d, std::move(through.conditions));
    ReadWritten(view ? *view : *d->table);
    d->rowCount = context_.Options().rowCount;
    return d;
}

std::unique_ptr<const BoundChange> Binder::Delete(const DeleteStmt& s) {
    auto d = std::make_unique<BoundChange>();
    Scope scope;
    TargetView through;
    if (!FromTarget(s.from, s.table, scope, *d, through)) {
        d->table = context_.ResolveTarget(s.table);
        d->targetAlias = d->table->name;
        // DELETE t FROM u WHERE ...: t joins the FROM list, before it.
        Scope own;
        own.sources.push_back(Self(d->table, s.table.name));
        if (d->table->type == "V") through = ThroughView(*d, own.sources.back(), nullptr);
        own.sources.insert(own.sources.end(), scope.sources.begin(), scope.sources.end());
        scope = std::move(own);
        Writes(scope.sources.front());
    }
    if (s.where) {
        d->hasWhere = true;
        d->where = Expression(*s.where, scope);
    }
    WhereOfView(*d, std::move(through.conditions));
    ReadWritten(through.view ? *through.view : *d->table);
    d->rowCount = context_.Options().rowCount;
    return d;
}

}  // namespace sqlserver

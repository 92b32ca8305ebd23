#include <algorithm>
#include <cstdio>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/storage/connection.h"
#include "platform/sqlserver/translate/translator.h"

// The printing of bound queries (FROM lists, select lists, grouping, ordering, unions) and of
// INSERT, UPDATE and DELETE.
namespace sqlserver {

QuerySql Translator::Query(const Select& s, const Scope* outer) {
    return Print(*binder_.Query(s, outer));
}

QuerySql Translator::IntoQuery(const Select& s) {
    return Print(*binder_.IntoQuery(s));
}

QuerySql Translator::CursorRowQuery(const Select& s, const Param& rowParam) {
    std::shared_ptr<const BoundQuery> q = binder_.CursorRowQuery(s);
    cursorRow_ = &rowParam;
    struct Restore {
        const Param*& row;
        ~Restore() { row = nullptr; }
    } restore{cursorRow_};
    return Print(*q);
}

std::string Translator::DefaultSql(const ColumnInfo& column) {
    return Print(binder_.Default(column)).sql;
}

QuerySql Translator::Print(const BoundQuery& q) {
    return q.members.empty() ? Core(q) : Compound(q);
}

std::string Translator::From(const std::vector<BoundSource>& from, std::vector<std::string>* pieces,
                             std::vector<std::string>* conditions, const BoundSource* rowidOf) {
    std::string sql;
    for (std::size_t i = 0; i < from.size(); ++i) {
        const BoundSource& src = from[i];
        if (i > 0) {
            switch (src.join) {
                case JoinKind::None:
                    sql += ", ";
                    break;
                case JoinKind::Inner:
                    sql += " JOIN ";
                    break;
                case JoinKind::Left:
                    sql += " LEFT JOIN ";
                    break;
                case JoinKind::Right:
                    sql += " RIGHT JOIN ";
                    break;
                case JoinKind::Full:
                    sql += " FULL JOIN ";
                    break;
                case JoinKind::Cross:
                    sql += " CROSS JOIN ";
                    break;
            }
        }
        if (!src.joined.empty()) {
            sql += "(" + From(src.joined, pieces, conditions, rowidOf) + ")";
        } else {
            std::string piece =
                src.derived ? "(" + Print(*src.derived).sql + ") AS " + QuoteName(src.sqlAlias)
                : &src == rowidOf ? "(SELECT rowid AS ss_rowid, * FROM " + src.table->SqlName() +
                                        ") AS " + QuoteName(src.sqlAlias)
                                  : src.table->SqlName() + " AS " + QuoteName(src.sqlAlias);
            sql += piece;
            if (pieces) pieces->push_back(piece);
        }
        if (!src.hasOn) continue;
        std::string on = Print(src.on).sql;
        sql += " ON " + on;
        if (conditions) conditions->push_back(on);
    }
    return sql;
}

namespace {

// Every source of a FROM list, the joined tables in parentheses and their sources too; with
// `leaves` only the tables and derived tables, in the order of the statement's scope.
void AddSources(const std::vector<BoundSource>& from, bool leaves,
                std::vector<const BoundSource*>& out) {
    for (const BoundSource& source : from) {
        if (!leaves || source.joined.empty()) out.push_back(&source);
        AddSources(source.joined, leaves, out);
    }
}

std::vector<const BoundSource*> AllSources(const std::vector<BoundSource>& from,
                                           bool leaves = false) {
    std::vector<const BoundSource*> out;
    AddSources(from, leaves, out);
    return out;
}

bool Mentions(const BoundExpr& e, const ColumnInfo& column) {
    if (e.kind == BoundKind::Column && e.column == &column) return true;
    return std::any_of(e.args.begin(), e.args.end(),
                       [&](const BoundExpr& a) { return Mentions(a, column); });
}

// Whether a condition compares the column for equality (=, IN): the storage then may take the
// column's order as given.
bool ComparedForEquality(const BoundExpr& e, const ColumnInfo& column) {
    if (((e.kind == BoundKind::Compare && e.op == "=") || e.kind == BoundKind::InList) &&
        Mentions(e, column))
        return true;
    return std::any_of(e.args.begin(), e.args.end(),
                       [&](const BoundExpr& a) { return ComparedForEquality(a, column); });
}

// Whether the storage may give the rows in a text term's order without sorting them: a
// column that an index of its table holds or that the conditions compare for equality, or a
// column whose table it cannot tell (of a derived table, a view, a system table, an outer
// query). An expression is sorted whatever its form.
bool MayComeOrdered(const BoundQuery& q, const ExprSql& term) {
    const std::string& sql = term.sql;
    if (sql.size() < 2 || sql.front() != '"' || sql.back() != '"') return false;
    if (!term.column) return true;
    const BoundSource* owner = nullptr;
    const std::vector<const BoundSource*> sources = AllSources(q.from);
    for (const BoundSource* source : sources)
        if (source->table &&
            std::any_of(source->table->columns.begin(), source->table->columns.end(),
                        [&](const ColumnInfo& c) { return &c == term.column; }))
            owner = source;
    if (!owner || owner->table->type != "U") return true;
    for (const IndexInfo& index : owner->table->indexes)
        for (const std::string& c : index.columns)
            if (EqualsNoCase(c, term.column->name)) return true;
    if (q.hasWhere && ComparedForEquality(q.where, *term.column)) return true;
    return std::any_of(sources.begin(), sources.end(), [&](const BoundSource* source) {
        return source->hasOn && ComparedForEquality(source->on, *term.column);
    });
}

// Whether the storage sorts the rows for these terms of GROUP BY or ORDER BY whatever form
// their texts take. Then each text is given as its sort key under the collation (SortKey),
// which the storage sorts and compares as plain bytes, faster than through the collation; the
// rows come in the same order, equal texts included, so that a group shows the text of the
// same row. COLLATE BINARY keeps a collation named inside a term off its key.
bool SortedAnyway(const BoundQuery& q, const std::vector<const ExprSql*>& terms) {
    return std::none_of(terms.begin(), terms.end(), [&](const ExprSql* t) {
        return IsText(t->type.kind) && MayComeOrdered(q, *t);
    });
}

std::string SortKeySql(const ExprSql& e) {
    return "ss_sortkey(" + e.sql + ") COLLATE BINARY";
}

// The text an RTRIM term trims: its sort key is the text's own, which leaves the trailing
// blanks off already. Null for any other term.
const BoundExpr* TrimmedText(const BoundExpr& term) {
    if (term.kind != BoundKind::Call || !term.function ||
        std::string_view(term.function->name) != "rtrim" || term.args.size() != 1 ||
        !IsText(term.args[0].type.kind))
        return nullptr;
    return &term.args[0];
}

}  // namespace

std::string Translator::OrderBy(const std::vector<BoundOrder>& order, const BoundQuery* query) {
    std::vector<ExprSql> values(order.size());
    std::vector<const ExprSql*> terms;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i].position == 0) {
            values[i] = Print(order[i].value);
            terms.push_back(&values[i]);
        }
    const bool keyed = query && SortedAnyway(*query, terms);
    std::string sql;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ExprSql& x = values[i];
        std::string part = order[i].position > 0  ? std::to_string(order[i].position)
                           : !IsText(x.type.kind) ? x.sql
                           : keyed                ? SortKeySql(x)
                                                  : "(" + x.sql + ") COLLATE SS";
        sql += (sql.empty() ? " ORDER BY " : ", ") + part + (order[i].descending ? " DESC" : "");
    }
    return sql;
}

std::string Translator::GroupBy(const BoundQuery& q, std::string& byBytes,
                                std::vector<std::string>& texts) {
    // An RTRIM term is an expression, sorted whatever its form: the other terms tell whether
    // the rows are keyed, and a keyed RTRIM is grouped by its text's key, without the call for
    // every row.
    const std::size_t count = q.groupBy.size();
    std::vector<ExprSql> values(count);
    std::vector<const ExprSql*> terms;
    for (std::size_t i = 0; i < count; ++i)
        if (!TrimmedText(q.groupBy[i])) {
            values[i] = Print(q.groupBy[i]);
            terms.push_back(&values[i]);
        }
    const bool keyed = SortedAnyway(q, terms);
    // Keyed texts that are all a table's columns may be grouped by their bytes as well.
    bool asBytes = keyed;
    std::string sql, bytes;
    texts.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const BoundExpr* trimmed = TrimmedText(q.groupBy[i]);
        std::string part, bytePart;
        if (trimmed && keyed) {
            part = SortKeySql(Print(*trimmed));
            asBytes = false;
        } else {
            if (trimmed) values[i] = Print(q.groupBy[i]);
            const ExprSql& x = values[i];
            part = keyed && IsText(x.type.kind) ? SortKeySql(x) : Collated(x);
            bytePart = part;
            if (IsText(x.type.kind) && x.column) {
                bytePart = x.sql + " COLLATE BINARY";
                texts.push_back(x.sql);
            } else if (IsText(x.type.kind)) {
                asBytes = false;
            }
        }
        sql += (sql.empty() ? " GROUP BY " : ", ") + part;
        bytes += (bytes.empty() ? " GROUP BY " : ", ") + bytePart;
    }
    if (!asBytes || texts.empty()) texts.clear();
    byBytes = texts.empty() ? std::string() : std::move(bytes);
    return sql;
}

// A GROUP BY that hands on every group (no HAVING, TOP or DISTINCT) and whose keyed texts are
// a table's columns: the same select grouped by the texts' bytes as they stand, each text read
// after the select list's columns for the runner to prove the groups by (ByteGroupProof).
void Translator::ByteGroups(const BoundQuery& q, const std::string& items, const std::string& rest,
                            const std::vector<std::string>& texts, QuerySql& out) {
    if (texts.empty() || q.hasHaving || q.hasTop || q.select->distinct || q.groupAll ||
        q.items.size() != q.columns.size())
        return;
    std::string shown = items;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        shown += ", " + texts[k];
        out.byteGroupTexts.push_back(static_cast<int>(q.items.size() + k));
    }
    out.byteGroupSql = "SELECT " + shown + rest;
}

// A table keeps its rows in the order of their rowids, which a scan reads without looking each
// row up through the key's index. Where the key is not the rowid itself, the runner reads that
// way and checks the keys as they come (StatementRunner::ReadInStorageOrder).
void Translator::StorageOrder(const BoundQuery& q, const std::string& items,
                              const std::string& from, QuerySql& out) {
    if (q.clusteredOrder.empty() || q.hasTop || q.hasWhere || q.hasHaving || q.cursorRow ||
        !q.groupBy.empty() || q.select->distinct || q.scope.sources.size() != 1)
        return;
    const TableInfo* t = q.scope.sources[0].table.get();
    if (!t) return;
    const ColumnInfo* rowid = t->HasIdentity() ? t->IdentityColumn() : t->RowidKey();
    // The select list's column that gives `c` as the table holds it; -1 for none.
    auto given = [&](const ColumnInfo& c) {
        if (q.items.size() != q.columns.size()) return -1;
        for (std::size_t i = 0; i < q.items.size(); ++i) {
            const BoundItem& item = q.items[i];
            if (item.star ? item.column.source == &c
                          : item.variable.empty() && !item.identity &&
                                item.value.kind == BoundKind::Column && item.value.column == &c)
                return static_cast<int>(i);
        }
        return -1;
    };
    std::string keys;
    std::vector<int> places;
    std::vector<std::string> collations;
    int after = static_cast<int>(q.columns.size());
    for (const std::string& name : q.clusteredOrder) {
        int i = t->FindColumn(name);
        if (i < 0) return;
        const ColumnInfo& c = t->columns[static_cast<std::size_t>(i)];
        if (&c == rowid && q.clusteredOrder.size() == 1) return;  // read so already
        int place = given(c);
        if (place < 0) {
            place = after++;
            keys += ", " + QuoteName(q.firstAlias) + "." + QuoteName(name);
        }
        places.push_back(place);
        // Texts under the server's collation (StorageDeclaration); dates by their bytes.
        collations.push_back(IsText(c.type.kind) ? "SS" : "");
    }
    out.storageOrderSql = "SELECT " + items + keys + " FROM " + from + " ORDER BY " +
                          QuoteName(q.firstAlias) + ".rowid";
    out.storageOrderKeys = std::move(places);
    out.storageOrderCollations = std::move(collations);
    out.storageOrderTable = q.scope.sources[0].table;
}

QuerySql Translator::Core(const BoundQuery& q) {
    QuerySql out;
    out.columns = q.columns;
    out.assignments = q.assignments;
    std::string from = From(q.from);
    // The filter of a GROUP BY ALL is its own query's: a subquery's aggregates take their rows.
    std::string outerFilter = std::exchange(groupFilter_, std::string());
    if (q.groupAll) groupFilter_ = Print(q.where).sql;
    std::string items;
    for (std::size_t i = 0; i < q.items.size(); ++i) {
        const BoundItem& item = q.items[i];
        std::string sql;
        if (item.star) {
            sql = item.columnSql;
        } else if (item.identity) {
            sql = "NULL";  // the new table numbers its rows
        } else if (!item.variable.empty()) {
            sql = "ss_assign(" + QuoteText(item.variable) + ", " + Print(item.value).sql + ")";
        } else {
            ExprSql x = Print(item.value);
            sql = IsText(x.type.kind) && !x.column ? "(" + x.sql + ") COLLATE SS" : x.sql;
        }
        items += (i ? ", " : "") + sql + " AS " + QuoteName(item.column.sqlName);
    }
    std::string sql = "SELECT ";
    if (q.select->distinct) sql += "DISTINCT ";
    sql += items;
    if (q.cursorRow) {
        if (!from.empty()) sql += " FROM " + from;
        groupFilter_ = std::move(outerFilter);
        out.sql = sql + " WHERE " + QuoteName(q.firstAlias) + ".rowid = " + AddParam(*cursorRow_);
        return out;
    }
    std::string body = from.empty() ? "" : " FROM " + from;  // with the WHERE
    if (q.hasWhere && !q.groupAll) body += " WHERE " + Print(q.where).sql;
    sql += body;
    std::string byBytes;
    std::vector<std::string> texts;
    sql += GroupBy(q, byBytes, texts);
    if (q.hasHaving) sql += " HAVING " + Print(q.having).sql;
    const std::string order = OrderBy(q.orderBy, &q);
    sql += order;
    groupFilter_ = std::move(outerFilter);
    StorageOrder(q, items, from, out);
    ByteGroups(q, items, body + byBytes + order, texts, out);
    for (std::size_t i = 0; i < q.clusteredOrder.size(); ++i)
        sql += (i ? ", " : " ORDER BY ") + QuoteName(q.firstAlias) + "." +
               QuoteName(q.clusteredOrder[i]);
    if (q.hasTop) {
        std::string n = Print(q.top).sql;
        // TOP n PERCENT: the share of the rows, rounded up; the parameters appear twice
        // under the same numbers.
        if (q.select->topPercent)
            sql += " LIMIT (SELECT (count(*) * " + n + " + 99) / 100 FROM (" + sql + "))";
        else
            sql += " LIMIT " + n;
    }
    out.sql = sql;
    return out;
}

QuerySql Translator::Compound(const BoundQuery& q) {
    QuerySql result;
    result.columns = q.columns;
    result.assignments = q.assignments;
    std::string sql;
    std::size_t inChunk = 0;
    for (std::size_t i = 0; i < q.members.size(); ++i) {
        const BoundQuery& m = *q.members[i];
        std::string part = Print(m).sql;
        // A member with its own TOP (or a union of its own) stands as a derived table.
        if (m.select->top || !m.select->unions.empty()) part = "SELECT * FROM (" + part + ")";
        if (i == 0) {
            sql = part;
            inChunk = 1;
            continue;
        }
        // The storage takes a bounded number of members at one level: longer unions nest,
        // left to right, which keeps their meaning.
        if (inChunk >= 400) {
            sql = "SELECT * FROM (" + sql + ")";
            inChunk = 1;
        }
        sql += (q.all[i] ? " UNION ALL " : " UNION ") + part;
        ++inChunk;
    }
    result.sql = sql + OrderBy(q.orderBy, nullptr);
    return result;
}

std::string KeyValue(const TableInfo& table, const ColumnInfo& column, const std::string& value,
                     const char* verb) {
    return "ss_notnull(" + value + ", " + QuoteText(column.name) + ", " +
           QuoteText(table.database + ".dbo." + table.name) + ", '" + verb + "')";
}

// The values of one row for the columns the INSERT writes, worked out in the order the
// statement gives them.
std::string Translator::InsertRow(const BoundInsert& d, const std::vector<BoundExpr>& row) {
    const TableInfo& t = *d.table;
    const ColumnInfo* key = t.RowidKey();
    std::vector<std::string> values(row.size());
    for (std::size_t i : d.printOrder) {
        const ColumnInfo& c = t.columns[static_cast<std::size_t>(d.written[i])];
        std::string& v = values[i];
        v = row[i].kind == BoundKind::NextIdentity
                ? NextIdentitySql(t, row[i].text.empty() ? "row_number() OVER ()" : row[i].text)
                : Print(row[i]).sql;
        // A literal converted when bound is a number, no NULL.
        if (&c == key && !row[i].whenBound) v = KeyValue(t, c, v, "INSERT");
    }
    std::string r;
    for (const auto& v : values) r += (r.empty() ? "" : ", ") + v;
    return r;
}

void Translator::CheckTrigger(const ViewCheck& check, const TableInfo& table, const char* verb,
                              DmlSql& out) {
    if (check.view.empty()) return;
    SqlException refused(550, 16,
                         "The attempted insert or update failed because the target view either "
                         "specifies WITH CHECK OPTION or spans a view that specifies WITH CHECK "
                         "OPTION and one or more rows resulting from the operation did not "
                         "qualify under the CHECK OPTION constraint.");
    const std::string on = std::string(" BEFORE ") + verb + " ON " + table.SqlName();
    const std::string refuses = "NOT coalesce(" + Print(check.condition).sql + ", 0) BEGIN " +
                                RaiseSql(refused) + "; END";
    char hash[24];
    std::snprintf(hash, sizeof hash, "$%016zx", std::hash<std::string>{}(on + refuses));
    out.checkName = kViewCheckTrigger + std::string(hash);
    out.checkTrigger = "CREATE TEMP TRIGGER " + QuoteName(out.checkName) + on +
                       " WHEN ss_viewcheck() = " + QuoteText(out.checkName) + " AND " + refuses;
}

DmlSql Translator::Insert(const InsertStmt& s, BoundRows rows) {
    std::unique_ptr<const BoundInsert> d = binder_.Insert(s, rows);
    const TableInfo& t = *d->table;
    std::string columns;
    for (int ci : d->written)
        columns +=
            (columns.empty() ? "" : ", ") + QuoteName(t.columns[static_cast<std::size_t>(ci)].name);
    DmlSql out;
    out.table = d->table;
    CheckTrigger(d->check, t, "INSERT", out);
    std::string sql = "INSERT INTO " + t.SqlName() + (columns.empty() ? "" : " (" + columns + ")");
    switch (d->form) {
        case BoundInsert::Form::DefaultValues: {
            std::string r = InsertRow(*d, d->rows[0]);
            out.sql = sql + (r.empty() ? " DEFAULT VALUES" : " VALUES (" + r + ")");
            return out;
        }
        case BoundInsert::Form::Select:
            out.sql = sql + " SELECT " + InsertRow(*d, d->rows[0]) + " FROM (" +
                      Print(*d->select).sql + ") AS \"_q\"";
            return out;
        case BoundInsert::Form::Values:
            break;
    }
    sql += " VALUES ";
    for (std::size_t r = 0; r < d->rows.size(); ++r)
        sql += (r ? ", (" : "(") + InsertRow(*d, d->rows[r]) + ")";
    out.sql = sql;
    return out;
}

// The SET list of an UPDATE: columns with their values, and variables assigned on the way.
std::string Translator::UpdateSets(const BoundChange& d) {
    const TableInfo& t = *d.table;
    const ColumnInfo* key = t.RowidKey();
    std::vector<std::pair<std::string, std::string>> columns;  // column, value
    std::vector<std::string> pending;                          // assignments before the next column
    for (const auto& set : d.sets) {
        if (set.column.empty()) {
            pending.push_back("ss_assign(" + QuoteText(set.variable) + ", " + Print(set.value).sql +
                              ")");
            continue;
        }
        const ColumnInfo& col = t.columns[static_cast<std::size_t>(t.FindColumn(set.column))];
        std::string v = Print(set.value).sql;
        if (&col == key) v = KeyValue(t, col, v, "UPDATE");
        if (!set.variable.empty()) v = "ss_assign(" + QuoteText(set.variable) + ", " + v + ")";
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
        std::string base = columns.empty() ? QuoteName(d.targetAlias) + "." + QuoteName(name)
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
    return sets;
}

DmlSql Translator::Update(const UpdateStmt& s) {
    std::unique_ptr<const BoundChange> d = binder_.Update(s);
    const TableInfo& t = *d->table;
    DmlSql out;
    out.table = d->table;
    CheckTrigger(d->check, t, "UPDATE", out);
    std::vector<std::string> pieces, conditions;
    std::string from = From(d->from, &pieces, &conditions);
    std::string sets = UpdateSets(*d);
    std::string where = d->hasWhere ? Print(d->where).sql : "";
    std::string target = "UPDATE " + t.SqlName() + " AS " + QuoteName(d->targetAlias);
    if (d->target >= 0) {
        // The target is the storage's UPDATE table under its alias; the rest of the FROM list
        // joins it, with the join conditions among the WHERE terms (its joins are inner ones,
        // in parentheses or not).
        std::string rest, terms = where;
        for (const std::string& condition : conditions)
            terms += (terms.empty() ? "" : " AND ") + condition;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (static_cast<int>(i) != d->target) rest += (rest.empty() ? "" : ", ") + pieces[i];
        out.sql = target + " SET " + sets + (rest.empty() ? "" : " FROM " + rest) +
                  (terms.empty() ? "" : " WHERE " + terms);
    } else if (from.empty() && d->rowCount > 0) {
        // SET ROWCOUNT n: the first n rows only.
        out.sql = target + " SET " + sets + " WHERE rowid IN (SELECT " + QuoteName(d->targetAlias) +
                  ".rowid FROM " + t.SqlName() + " AS " + QuoteName(d->targetAlias) +
                  (where.empty() ? "" : " WHERE " + where) + " LIMIT " +
                  std::to_string(d->rowCount) + ")";
    } else {
        out.sql = target + " SET " + sets + (from.empty() ? "" : " FROM " + from) +
                  (where.empty() ? "" : " WHERE " + where);
    }
    return out;
}

DmlSql Translator::Delete(const DeleteStmt& s) {
    std::unique_ptr<const BoundChange> d = binder_.Delete(s);
    const TableInfo& t = *d->table;
    DmlSql out;
    out.table = d->table;
    // A target in parentheses shows its rowid by another name.
    const BoundSource* nested = nullptr;
    if (d->target >= 0) {
        nested = AllSources(d->from, true)[static_cast<std::size_t>(d->target)];
        for (const BoundSource& source : d->from)
            if (&source == nested) nested = nullptr;
    }
    std::string from = From(d->from, nullptr, nullptr, nested);
    std::string where = d->hasWhere ? " WHERE " + Print(d->where).sql : "";
    std::string alias = QuoteName(d->targetAlias);
    if (d->target >= 0) {
        out.sql = "DELETE FROM " + t.SqlName() + " WHERE rowid IN (SELECT " + alias +
                  (nested ? ".ss_rowid" : ".rowid") + " FROM " + from + where + ")";
    } else if (from.empty() && d->rowCount > 0) {
        // SET ROWCOUNT n: the first n rows only.
        out.sql = "DELETE FROM " + t.SqlName() + " WHERE rowid IN (SELECT " + alias +
                  ".rowid FROM " + t.SqlName() + " AS " + alias + where + " LIMIT " +
                  std::to_string(d->rowCount) + ")";
    } else if (from.empty()) {
        out.sql = "DELETE FROM " + t.SqlName() + " AS " + alias + where;
    } else {
        // DELETE t FROM u WHERE ...: t joins the FROM list.
        out.sql = "DELETE FROM " + t.SqlName() + " AS " + alias + " WHERE EXISTS (SELECT 1 FROM " +
                  from + where + ")";
    }
    return out;
}

}  // namespace sqlserver

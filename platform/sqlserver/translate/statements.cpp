#include <algorithm>

#include "platform/sqlserver/errors.h"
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
                             std::vector<std::string>* conditions) {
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
        std::string piece = src.derived
                                ? "(" + Print(*src.derived).sql + ") AS " + QuoteName(src.sqlAlias)
                                : src.table->SqlName() + " AS " + QuoteName(src.sqlAlias);
        sql += piece;
        std::string on = src.hasOn ? Print(src.on).sql : "";
        if (!on.empty()) sql += " ON " + on;
        if (pieces) pieces->push_back(piece);
        if (conditions) conditions->push_back(on);
    }
    return sql;
}

std::string Translator::OrderBy(const std::vector<BoundOrder>& order) {
    std::string sql;
    for (const auto& o : order) {
        std::string part;
        if (o.position > 0) {
            part = std::to_string(o.position);
        } else {
            ExprSql x = Print(o.value);
            part = IsText(x.type.kind) ? "(" + x.sql + ") COLLATE SS" : x.sql;
        }
        sql += (sql.empty() ? " ORDER BY " : ", ") + part + (o.descending ? " DESC" : "");
    }
    return sql;
}

QuerySql Translator::Core(const BoundQuery& q) {
    QuerySql out;
    out.columns = q.columns;
    out.assignments = q.assignments;
    std::string from = From(q.from);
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
    if (!from.empty()) sql += " FROM " + from;
    if (q.cursorRow) {
        out.sql = sql + " WHERE " + QuoteName(q.firstAlias) + ".rowid = " + AddParam(*cursorRow_);
        return out;
    }
    if (q.hasWhere) sql += " WHERE " + Print(q.where).sql;
    for (std::size_t i = 0; i < q.groupBy.size(); ++i)
        sql += (i ? ", " : " GROUP BY ") + Collated(Print(q.groupBy[i]));
    if (q.hasHaving) sql += " HAVING " + Print(q.having).sql;
    sql += OrderBy(q.orderBy);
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
    result.sql = sql + OrderBy(q.orderBy);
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

DmlSql Translator::Insert(const InsertStmt& s) {
    std::unique_ptr<const BoundInsert> d = binder_.Insert(s);
    const TableInfo& t = *d->table;
    std::string columns;
    for (int ci : d->written)
        columns +=
            (columns.empty() ? "" : ", ") + QuoteName(t.columns[static_cast<std::size_t>(ci)].name);
    DmlSql out;
    out.table = d->table;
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
    std::vector<std::string> pieces, conditions;
    std::string from = From(d->from, &pieces, &conditions);
    std::string sets = UpdateSets(*d);
    std::string where = d->hasWhere ? Print(d->where).sql : "";
    std::string target = "UPDATE " + t.SqlName() + " AS " + QuoteName(d->targetAlias);
    if (d->target >= 0) {
        // The target is the storage's UPDATE table under its alias; the rest of the FROM list
        // joins it, with the join conditions among the WHERE terms.
        std::string rest, terms = where;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (!conditions[i].empty()) terms += (terms.empty() ? "" : " AND ") + conditions[i];
            if (static_cast<int>(i) == d->target) continue;
            rest += (rest.empty() ? "" : ", ") + pieces[i];
        }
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
    std::string from = From(d->from);
    std::string where = d->hasWhere ? " WHERE " + Print(d->where).sql : "";
    std::string alias = QuoteName(d->targetAlias);
    if (d->target >= 0) {
        out.sql = "DELETE FROM " + t.SqlName() + " WHERE rowid IN (SELECT " + alias +
                  ".rowid FROM " + from + where + ")";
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

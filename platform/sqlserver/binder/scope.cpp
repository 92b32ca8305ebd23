/*
 * Finds what a column name or qualifier refers to, searching from the innermost scope outwards.
 * ResolveColumn walks the scopes, uses FindSource when there is a qualifier and ColumnOf to look
 * inside a source, and returns the quoted SQL reference with its type. The result points into the
 * scope and the catalog data, so both must outlive it.
 */
#include "platform/sqlserver/binder/scope.h"

#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/storage/connection.h"

namespace sqlserver {

const SourceScope* FindSource(const Scope& scope, const std::string& qualifier) {
    // Aliases of the whole list are tried before table names, so an alias wins over a table of the
    // same name.
    std::string key = CatalogKey(qualifier);
    for (const auto& s : scope.sources)
        if (CatalogKey(s.alias) == key) return &s;
    // A table's own name qualifies its columns only while the query gives it no alias: once
    // aliased, the name means the table of an outer query, if any.
    for (const auto& s : scope.sources)
        if (!s.tableName.empty() && CatalogKey(s.tableName) == key &&
            (!s.table || CatalogKey(s.alias) == CatalogKey(s.table->name)))
            return &s;
    return nullptr;
}

namespace {

bool ColumnOf(const SourceScope& s, const std::string& name, ResolvedColumn& out) {
    out.source = &s;
    if (s.table) {
        int i = s.table->FindColumn(name);
        if (i < 0) return false;
        const ColumnInfo& c = s.table->columns[static_cast<std::size_t>(i)];
        out.sql = QuoteName(s.sqlAlias) + "." + QuoteName(c.name);
        out.type = c.type;
        out.name = c.name;
        out.nullable = c.nullable;
        out.column = &c;
        return true;
    }
    for (const auto& c : s.columns) {
        if (!SameCatalogName(c.name, name)) continue;
        out.sql = QuoteName(s.sqlAlias) + "." + QuoteName(c.sqlName);
        out.type = c.type;
        out.name = c.name;
        out.nullable = c.nullable;
        out.column = c.source;
        out.derived = c.derived;
        return true;
    }
    return false;
}

}  // namespace

ResolvedColumn ResolveColumn(const Scope& scope, const ObjectName& qualifier,
                             const std::string& name) {
    for (const Scope* sc = &scope; sc; sc = sc->outer) {
        ResolvedColumn found;
        if (!qualifier.name.empty()) {
            const SourceScope* s = FindSource(*sc, qualifier.name);
            if (!s) continue;
            // Once a qualifier matches a source, a missing column is an error at once; outer
            // scopes are tried only when the qualifier matches nothing.
            if (!ColumnOf(*s, name, found)) ThrowInvalidColumn(name);
            return found;
        }
        // Hits are counted per scope: a single match hides the same name further out, and two
        // matches in one scope are ambiguous.
        int hits = 0;
        for (const auto& s : sc->sources) {
            ResolvedColumn r;
            if (ColumnOf(s, name, r)) {
                if (++hits == 1) found = r;
            }
        }
        if (hits > 1)
            throw SqlException(209, 16, "Ambiguous column name '" + name + "'.", ErrorScope::Batch);
        if (hits == 1) return found;
    }
    if (!qualifier.name.empty())
        throw SqlException(107, 16,
                           "The column prefix '" + qualifier.name +
                               "' does not match with a table name or alias name "
                               "used in the query.",
                           ErrorScope::Batch);
    ThrowInvalidColumn(name);
}

}  // namespace sqlserver

/*
 * Helpers over the syntax tree: names as messages show them, the flat list of a FROM's sources,
 * and the value of a signed literal.
 */
#include "platform/sqlserver/ast/ast.h"

#include <cstdlib>

namespace sqlserver {

// Defined here, where Select and Expr are complete types, because deleting through their
// unique_ptr members needs that.
Expr::~Expr() = default;
TableSource::~TableSource() = default;
Select::~Select() = default;

std::string ObjectName::Display() const {
    // An empty owner keeps both dots: database "pubs" and name "titles" give "pubs..titles".
    if (!database.empty()) return database + "." + (owner.empty() ? "" : owner) + "." + name;
    if (!owner.empty()) return owner + "." + name;
    return name;
}

namespace {

void AddSources(const std::vector<TableSource>& from, std::vector<const TableSource*>& out) {
    for (const TableSource& src : from) {
        if (src.joined.empty())
            out.push_back(&src);
        else
            AddSources(src.joined, out);
    }
}

}  // namespace

// The pointers lead into `from`, which must outlive the result and stay unchanged.
std::vector<const TableSource*> SourcesOf(const std::vector<TableSource>& from) {
    std::vector<const TableSource*> out;
    AddSources(from, out);
    return out;
}

long long SignedIntegerLiteral(const Expr& e, long long otherwise) {
    const Expr* literal = &e;
    // -5 is a Unary "-" over the literal "5", so the sign is put back after the digits are read.
    bool negative = e.kind == ExprKind::Unary && e.op == "-" && !e.args.empty();
    if (negative) literal = e.args[0].get();
    if (literal->kind != ExprKind::Literal) return otherwise;
    long long v = std::atoll(literal->text.c_str());
    return negative ? -v : v;
}

}  // namespace sqlserver

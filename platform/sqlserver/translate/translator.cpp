#include "platform/sqlserver/translate/translator.h"

#include <algorithm>

#include "platform/sqlserver/collation/collation.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/storage/connection.h"

// The printing of bound expressions as the storage's SQL.
namespace sqlserver {
namespace {

const SqlType kInt = CompleteType(TypeKind::Int, 0, 0, 0, false, false);

std::string CallSql(const std::string& name, const std::vector<ExprSql>& a) {
    std::string s = name + "(";
    for (std::size_t i = 0; i < a.size(); ++i) s += (i ? ", " : "") + a[i].sql;
    return s + ")";
}

// A literal as a parameter of the statement.
Param LiteralParam(const BoundExpr& literal) {
    Param p;
    p.kind = Param::Kind::Literal;
    p.slot = literal.syntax->slot;
    p.type = literal.type;
    p.typed = literal.typed;
    return p;
}

}  // namespace

const SqlType& IntType() {
    return kInt;
}

std::string Collated(const ExprSql& e) {
    if (IsText(e.type.kind) && !e.column) return "(" + e.sql + ") COLLATE SS";
    return e.sql;
}

Translator::Translator(BindContext& context, std::vector<Param>& params, bool inlineLiterals)
    : binder_(context, inlineLiterals), params_(params), inline_(inlineLiterals) {}

std::string Translator::AddParam(Param p) {
    params_.push_back(std::move(p));
    return "?" + std::to_string(params_.size());
}

Fit Translator::ColumnStore() const {
    return binder_.ColumnStore();
}

ExprSql Translator::Expression(const Expr& e, const Scope& scope) {
    return Print(binder_.Expression(e, scope));
}

std::string Translator::Condition(const Expr& e, const Scope& scope) {
    return Expression(e, scope).sql;
}

std::string Translator::Convert(const ExprSql& e, const SqlType& to, Fit fit) {
    return Convert(e, to, fit, inline_);
}

std::string Translator::Convert(const ExprSql& e, const SqlType& to, Fit fit, bool inlined) {
    if (e.nullLiteral) return "NULL";
    // A text or binary value given as a parameter is checked against the length of the type,
    // whatever the length of the one the statement was made for.
    bool sized = IsText(to.kind) || IsBinary(to.kind);
    if (e.type == to && !IsFixedText(to.kind) && !(e.parameter && sized)) return e.sql;
    // A char column's values are stored padded to its length already.
    if (e.type == to && e.column && !e.parameter) return e.sql;
    if (IsInteger(to.kind) && IsInteger(e.type.kind) && to.kind == TypeKind::Int &&
        e.type.kind != TypeKind::Null)
        return e.sql;
    if (IsApprox(to.kind) && to.kind == TypeKind::Float &&
        (IsApprox(e.type.kind) || IsInteger(e.type.kind)))
        return e.sql;
    std::string cv = "ss_cv(" + e.sql + ", " + std::to_string(PackType(to)) + ", " +
                     std::to_string(PackType(e.type)) + ", " +
                     std::to_string(static_cast<int>(fit)) + ")";
    // An integer, or a stored exact number of no more decimals, needs no rounding: only its
    // range is checked, by the storage itself while it is in range.
    bool exactTarget = to.kind == TypeKind::Numeric || to.kind == TypeKind::Decimal;
    bool exactSource =
        IsInteger(e.type.kind) ||
        (e.column && (e.type.kind == TypeKind::Numeric || e.type.kind == TypeKind::Decimal));
    int sourceScale = IsInteger(e.type.kind) ? 0 : e.type.scale;
    if (exactTarget && exactSource && sourceScale <= to.scale && !inlined &&
        to.precision - to.scale <= 15)
        return "(CASE WHEN abs(" + e.sql + ") < 1e" + std::to_string(to.precision - to.scale) +
               " THEN " + e.sql + " ELSE " + cv + " END)";
    return cv;
}

std::string Translator::Literal(const BoundExpr& b) {
    const Expr& e = *b.syntax;
    TokenKind kind = static_cast<TokenKind>(e.literalKind);
    if (kind == TokenKind::Identifier) return QuoteText(e.text);  // a date part word
    if (!b.inlined) return AddParam(LiteralParam(b));
    switch (kind) {
        case TokenKind::String:
            return QuoteText(e.text);
        case TokenKind::Hex:
            return "X'" + (e.text.size() % 2 ? "0" + e.text : e.text) + "'";
        case TokenKind::Integer:
            return b.type.kind == TypeKind::Int ? e.text : e.text + ".0";
        case TokenKind::Decimal:
            return (e.text.front() == '.' ? "0" : "") + e.text + (e.text.back() == '.' ? "0" : "");
        default:
            return e.text;
    }
}

// For a table's text column matched against a pattern given as a literal with a literal
// prefix: the range of the column, under its collation, that the matches lie in, so that the
// storage reads an index on the column from there; the match stays the test where the range
// holds values that do not match. The batch's shape keeps the texts of LIKE patterns
// (ReadShape), so a cached plan is reused only for the same pattern.
std::string Translator::LikeIndexRange(const Expr& like, const ExprSql& value, bool& exact) {
    auto literal = [](const Expr& e) {
        return e.kind == ExprKind::Literal &&
               static_cast<TokenKind>(e.literalKind) == TokenKind::String;
    };
    exact = false;
    if (!value.column || !IsText(value.type.kind) || !literal(*like.args[1])) return "";
    int escape = -1;
    if (like.args.size() > 2) {
        if (!literal(*like.args[2])) return "";
        if (!like.args[2]->text.empty()) escape = static_cast<unsigned char>(like.args[2]->text[0]);
    }
    std::string from, to;
    if (!LikeRange(like.args[1]->text, escape, from, to, &exact)) return "";
    return value.sql + " >= " + QuoteText(from) + " COLLATE SS AND " + value.sql + " < " +
           QuoteText(to) + " COLLATE SS";
}

namespace {

// Chains longer than this are printed as one call of a helper that takes the terms in order:
// SQLite's parser takes a level of its fixed stack for each pair of parentheses and each call,
// and a nested print of a payroll formula's forty terms would exhaust it.
constexpr std::size_t kNestedChain = 24;
// AND and OR chains longer than this are grouped as a balanced tree: SQLite's expressions are
// at most a thousand levels deep. Either operator is associative, so the grouping is the same
// condition.
constexpr std::size_t kFlatLogicChain = 256;

// A call of a helper takes at most this many terms (the storage allows few more arguments).
constexpr std::size_t kTermsPerCall = 100;

bool Additive(const std::string& op) {
    return op == "+" || op == "-";
}

// Products, quotients, remainders and the bitwise operators: each step of a chain of them is
// worked on the value so far, whatever the order of their precedence.
bool Stepwise(const std::string& op) {
    return op == "*" || op == "/" || op == "%" || op == "&" || op == "|" || op == "^";
}

}  // namespace

// The terms of a chain of one operator, of sums and differences mixed, or of stepwise operators
// mixed, over values of one type: `ops` gets the operator before each term (a blank before the
// first).
std::vector<const BoundExpr*> Translator::ChainTerms(const BoundExpr& e, std::string* ops) {
    const bool arithmetic = e.kind == BoundKind::Arithmetic;
    auto sameChain = [&](const BoundExpr& x) {
        if (arithmetic && Stepwise(e.op)) return Stepwise(x.op);
        return (x.op == e.op || (arithmetic && Additive(x.op) && Additive(e.op))) &&
               x.checked == e.checked;
    };
    std::vector<const BoundExpr*> terms;
    std::string before;
    const BoundExpr* left = &e;
    while (left->kind == e.kind && sameChain(*left) && left->type.kind == e.type.kind &&
           left->nullYieldsNull == e.nullYieldsNull && left->args.size() == 2) {
        terms.push_back(&left->args[1]);
        before.push_back(left->op[0]);
        left = &left->args[0];
    }
    terms.push_back(left);
    before.push_back(' ');
    std::reverse(terms.begin(), terms.end());
    std::reverse(before.begin(), before.end());
    if (ops) *ops = std::move(before);
    return terms;
}

// A long sum or concatenation, left to right as the nested print would run it: ss_isum and
// ss_fsum check each partial sum as ss_int and ss_float check one, ss_rsum adds as the storage
// does, ss_cat keeps or drops NULLs as the session's option says.
// A call takes at most kTermsPerCall terms: the first term of the next is the call before it,
// the sum or text so far.
std::string Translator::Chain(const BoundExpr& e, const std::vector<const BoundExpr*>& terms,
                              const std::string& ops) {
    const std::string helper = e.kind == BoundKind::Concat    ? "ss_cat("
                               : !e.checked                   ? "ss_rsum("
                               : e.type.kind == TypeKind::Int ? "ss_isum("
                                                              : "ss_fsum(";
    std::string sql = Print(*terms[0]).sql;
    for (std::size_t i = 1; i < terms.size();) {
        std::string call = helper + sql;
        for (std::size_t n = 1; n < kTermsPerCall && i < terms.size(); ++n, ++i)
            call += (ops[i] == '-' ? ", - " : ", ") + Print(*terms[i]).sql;
        sql = call + ")";
    }
    return sql;
}

// A long chain of stepwise operators, left to right as the nested print would run it, as calls
// of ss_chain: a product checked as ss_int or ss_float checks one where the type asks it, each
// other step as ss_div, ss_mod, ss_xor or the storage's own operator works it.
std::string Translator::Steps(const BoundExpr& e, const std::vector<const BoundExpr*>& terms,
                              const std::string& ops) {
    const std::string kind = e.type.kind == TypeKind::Int     ? "'i'"
                             : e.type.kind == TypeKind::Float ? "'f'"
                                                              : "'r'";
    std::string sql = Print(*terms[0]).sql;
    for (std::size_t i = 1; i < terms.size();) {
        const std::size_t first = i;
        std::string args;
        for (std::size_t n = 1; n < kTermsPerCall && i < terms.size(); ++n, ++i)
            args += ", " + Print(*terms[i]).sql;
        sql = "ss_chain(" + kind + ", " + QuoteText(ops.substr(first, i - first)) + ", " + sql +
              args + ")";
    }
    return sql;
}

// The terms [from, to) of an AND or OR chain: flat when they are few, else two halves grouped.
std::string Translator::Grouped(const std::vector<const BoundExpr*>& terms, std::size_t from,
                                std::size_t to, const char* op) {
    std::string sql = "(";
    if (to - from > kFlatLogicChain) {
        const std::size_t middle = from + (to - from) / 2;
        return sql + Grouped(terms, from, middle, op) + op + Grouped(terms, middle, to, op) + ")";
    }
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) sql += op;
        sql += Print(*terms[i]).sql;
    }
    return sql + ")";
}

std::string Translator::Operator(const BoundExpr& e) {
    if ((e.kind == BoundKind::Concat ||
         (e.kind == BoundKind::Arithmetic && (Additive(e.op) || Stepwise(e.op)))) &&
        e.args.size() == 2) {
        std::string ops;
        if (const auto terms = ChainTerms(e, &ops); terms.size() > kNestedChain)
            return Stepwise(e.op) && e.kind == BoundKind::Arithmetic ? Steps(e, terms, ops)
                                                                     : Chain(e, terms, ops);
    }
    ExprSql a = Print(e.args[0]);
    // A unary operator binds tighter than any other but COLLATE, so it needs no parentheses:
    // each pair would take a level of the storage's parser stack that the source did not.
    // The blank keeps "- -x" from reading as a comment.
    if (e.kind == BoundKind::Unary) return e.op + " " + a.sql;
    ExprSql b = Print(e.args[1]);
    const std::string& op = e.op;
    switch (e.kind) {
        case BoundKind::Concat:
            return e.nullYieldsNull ? "(" + a.sql + " || " + b.sql + ")"
                                    : "ss_cat(" + a.sql + ", " + b.sql + ")";
        case BoundKind::DateDifference:
            return "(julianday(" + a.sql + ") " + op + " julianday(" + b.sql + "))";
        case BoundKind::DateShift: {
            std::string days = op == "-" ? "(-" + b.sql + ")" : b.sql;
            return "ss_dateadd('ms', CAST(round(" + days + " * 86400000) AS INTEGER), " + a.sql +
                   ")";
        }
        default:
            break;
    }
    if (op == "/") return "ss_div(" + a.sql + ", " + b.sql + ")";
    if (op == "%") return "ss_mod(" + a.sql + ", " + b.sql + ")";
    if (op == "^") return "ss_xor(" + a.sql + ", " + b.sql + ")";
    if (e.checked)
        return (e.type.kind == TypeKind::Int ? "ss_int(" : "ss_float(") + a.sql + " " + op + " " +
               b.sql + ")";
    return "(" + a.sql + " " + op + " " + b.sql + ")";
}

std::string Translator::Predicate(const BoundExpr& e) {
    switch (e.kind) {
        case BoundKind::Compare: {
            ExprSql a = Print(e.args[0]);
            ExprSql b = Print(e.args[1]);
            std::string rhs = e.collate ? b.sql + " COLLATE SS" : b.sql;
            if (e.nullTest) return "(" + a.sql + (e.op == "=" ? " IS " : " IS NOT ") + rhs + ")";
            return "(" + a.sql + " " + e.op + " " + rhs + ")";
        }
        case BoundKind::NullCompare:
            if (e.args.empty()) return "NULL";
            return "(" + Print(e.args[0]).sql + (e.op == "=" ? " IS NULL)" : " IS NOT NULL)");
        case BoundKind::Like: {
            ExprSql a = Print(e.args[0]);
            bool exact = false;
            const std::string range = e.negated ? "" : LikeIndexRange(*e.syntax, a, exact);
            // The pattern is printed (and made a parameter) only where the match is tested.
            if (exact) return "(" + range + ")";
            std::string sql = "ss_like(" + a.sql + ", " + Print(e.args[1]).sql;
            if (e.args.size() > 2) sql += ", " + Print(e.args[2]).sql;
            sql += ")";
            if (e.negated) return "(NOT " + sql + ")";
            return range.empty() ? "(" + sql + ")" : "(" + range + " AND " + sql + ")";
        }
        case BoundKind::Between: {
            std::string a = Print(e.args[0]).sql;
            std::string lo = Print(e.args[1]).sql;
            std::string hi = Print(e.args[2]).sql;
            return "(" + a + (e.collate ? " COLLATE SS" : "") + (e.negated ? " NOT" : "") +
                   " BETWEEN " + lo + " AND " + hi + ")";
        }
        case BoundKind::InList: {
            std::string sql = "(" + Print(e.args[0]).sql + (e.collate ? " COLLATE SS" : "") +
                              (e.negated ? " NOT IN (" : " IN (");
            for (std::size_t i = 1; i < e.args.size(); ++i)
                sql += (i > 1 ? ", " : "") + Print(e.args[i]).sql;
            return sql + "))";
        }
        case BoundKind::InSelect: {
            std::string left = Print(e.args[0]).sql;
            if (e.collate) left = "(" + left + ") COLLATE SS";
            return "(" + left + (e.negated ? " NOT IN (" : " IN (") + Print(*e.query).sql + "))";
        }
        case BoundKind::Exists:
            return "EXISTS (" + Print(*e.query).sql + ")";
        case BoundKind::Subquery: {
            QuerySql q = Print(*e.query);
            if (e.oneRow) return "(" + q.sql + ")";
            return "(SELECT CASE WHEN count(*) > 1 THEN ss_subquery_rows() ELSE max(\"_s\"." +
                   QuoteName(q.columns[0].sqlName) + ") END FROM (SELECT * FROM (" + q.sql +
                   ") LIMIT 2) AS \"_s\")";
        }
        default: {  // Quantified
            std::string cmp = Print(e.args[0]).sql;
            std::string q = Print(*e.query).sql;
            if (e.op == "all")
                return "(NOT EXISTS (SELECT 1 FROM (" + q + ") AS \"_q\" WHERE NOT " + cmp + "))";
            return "(EXISTS (SELECT 1 FROM (" + q + ") AS \"_q\" WHERE " + cmp + "))";
        }
    }
}

std::string Translator::Case(const BoundExpr& e) {
    std::string sql = "CASE";
    std::size_t i = 0;
    ExprSql saved = subject_;
    if (e.simpleCase) subject_ = Print(e.args[i++]);
    std::size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
    for (; i + 1 < whenEnd + 1 && i < whenEnd; i += 2) {
        std::string cond = Print(e.args[i]).sql;
        sql += " WHEN " + cond + " THEN " + Print(e.args[i + 1]).sql;
    }
    subject_ = std::move(saved);
    if (e.hasElse) sql += " ELSE " + Print(e.args.back()).sql;
    return sql + " END";
}

std::string Translator::Call(const BoundExpr& e) {
    const BuiltinFunction& fn = *e.function;
    std::vector<ExprSql> a;
    if (e.kind == BoundKind::NullIf) {
        a.push_back(Print(e.args[0]));
        ExprSql saved = subject_;
        subject_ = a[0];
        std::string cmp = Print(e.args[1]).sql;
        subject_ = std::move(saved);
        return "CASE WHEN " + cmp + " THEN NULL ELSE " + a[0].sql + " END";
    }
    for (const auto& x : e.args) a.push_back(Print(x));
    std::string d = e.distinct ? "DISTINCT " : "";
    if (e.kind == BoundKind::Aggregate) {
        if (!groupFilter_.empty()) {
            if (a.empty()) return "count(CASE WHEN " + groupFilter_ + " THEN 1 END)";
            a[0].sql = "CASE WHEN " + groupFilter_ + " THEN " + a[0].sql + " END";
            a[0].column = nullptr;  // no longer the column, nor compared by its collation
        }
        if (a.empty()) return "count(*)";
        // A sum of floats may overflow a float.
        const bool overflows = e.type.kind == TypeKind::Float;
        switch (fn.result) {
            case ResultRule::Sum:
                if (overflows) return "ss_float(sum(" + d + a[0].sql + "))";
                return "sum(" + d + a[0].sql + ")";
            case ResultRule::Average:
                // AVG of integers is an integer, cut toward zero.
                if (IsInteger(a[0].type.kind)) return "CAST(avg(" + d + a[0].sql + ") AS INTEGER)";
                if (overflows) return "ss_float(avg(" + d + a[0].sql + "))";
                return "avg(" + d + a[0].sql + ")";
            default:
                return std::string(fn.storageName) + "(" + d + Collated(a[0]) + ")";
        }
    }
    switch (fn.form) {
        case CallForm::DatePartOf:
            return "ss_datepart('" + std::string(fn.name) + "', " + a[0].sql + ")";
        case CallForm::Coalesce:
            return a.size() == 1 ? a[0].sql : CallSql("coalesce", a);
        default:
            break;
    }
    // The length of a number or a date is its type's.
    if (std::string_view(fn.name) == "datalength" && !IsText(a[0].type.kind) &&
        !IsBinary(a[0].type.kind) && !a[0].nullLiteral)
        return "CASE WHEN " + a[0].sql + " IS NULL THEN NULL ELSE " +
               std::to_string(a[0].type.length) + " END";
    return CallSql(fn.storageName, a);
}

ExprSql Translator::Print(const BoundExpr& e) {
    ExprSql r;
    r.type = e.type;
    r.nullLiteral = e.nullLiteral;
    switch (e.kind) {
        case BoundKind::Literal:
            r.sql = Literal(e);
            r.parameter = !e.inlined;
            return r;
        case BoundKind::Null:
        case BoundKind::Default:
            r.sql = e.args.empty() ? "NULL" : Print(e.args[0]).sql;
            return r;
        case BoundKind::Column:
            r.sql = e.text;
            r.name = e.name;
            r.column = e.column;
            return r;
        case BoundKind::Variable:
        case BoundKind::Global: {
            if (e.rowByRow) {
                r.sql = "ss_var(" + QuoteText(e.text) + ")";
                return r;
            }
            Param p;
            p.kind = e.kind == BoundKind::Variable ? Param::Kind::Variable : Param::Kind::Global;
            p.name = e.text;
            r.sql = AddParam(p);
            return r;
        }
        case BoundKind::Reference:
        case BoundKind::NextIdentity:
            r.sql = e.text;
            return r;
        case BoundKind::Subject:
            return subject_;
        case BoundKind::Convert:
            if (e.whenBound) {
                Param p = LiteralParam(e.args[0]);
                p.converts = true;
                p.to = e.type;
                p.fit = e.fit;
                r.sql = AddParam(p);
                return r;
            }
            if (e.fromBound) {
                Param value = LiteralParam(e.args[0]);
                Param from;
                from.kind = Param::Kind::LiteralType;
                from.slot = value.slot;
                r.sql = "ss_cv(" + AddParam(value) + ", " + std::to_string(PackType(e.type)) +
                        ", " + AddParam(from) + ", " + std::to_string(static_cast<int>(e.fit)) +
                        ")";
                return r;
            }
            r.sql = Convert(Print(e.args[0]), e.type, e.fit, e.inlined);
            r.column = e.column;
            return r;
        case BoundKind::Cast: {
            ExprSql a = Print(e.args[0]);
            std::string style = e.args.size() > 1 ? Print(e.args[1]).sql : "-1";
            r.sql = "ss_cv(" + a.sql + ", " + std::to_string(PackType(e.type)) + ", " +
                    std::to_string(PackType(a.type)) + ", 0, " + style + ")";
            return r;
        }
        case BoundKind::Unary:
        case BoundKind::Concat:
        case BoundKind::DateDifference:
        case BoundKind::DateShift:
        case BoundKind::Arithmetic:
            r.sql = Operator(e);
            return r;
        case BoundKind::And:
        case BoundKind::Or: {
            // A chain of one operator is printed in one pair of parentheses: SQLite's parser
            // takes a level of its stack for each pair, and a row found by the old values of
            // its eighty columns would otherwise exhaust it.
            std::vector<const BoundExpr*> chain;
            const BoundExpr* left = &e;
            while (left->kind == e.kind) {
                chain.push_back(&left->args[1]);
                left = &left->args[0];
            }
            const char* op = e.kind == BoundKind::And ? " AND " : " OR ";
            chain.push_back(left);
            std::reverse(chain.begin(), chain.end());
            r.sql = Grouped(chain, 0, chain.size(), op);
            return r;
        }
        case BoundKind::Not:
            // What NOT negates is printed whole (in parentheses, or a call), and nothing
            // printed takes a NOT as the operand of an operator that binds tighter: no
            // parentheses of its own, which would take a level of the storage's parser stack
            // for each NOT of a long run.
            r.sql = "NOT " + Print(e.args[0]).sql;
            return r;
        case BoundKind::IsNull:
            r.sql = "(" + Print(e.args[0]).sql + (e.negated ? " IS NOT NULL)" : " IS NULL)");
            return r;
        case BoundKind::Case:
            r.sql = Case(e);
            return r;
        case BoundKind::Aggregate:
        case BoundKind::Call:
        case BoundKind::NullIf:
            r.sql = Call(e);
            return r;
        default:
            r.sql = Predicate(e);
            return r;
    }
}

}  // namespace sqlserver

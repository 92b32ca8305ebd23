#include "platform/sqlserver/translate/translator.h"

#include <algorithm>
#include <functional>

#include "platform/base/gbk.h"
#include "platform/sqlserver/collation/collation.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/parser/parser.h"
#include "platform/sqlserver/storage/connection.h"

namespace sqlserver {
namespace {

const SqlType kInt = CompleteType(TypeKind::Int, 0, 0, 0, false, false);
const SqlType kFloat = CompleteType(TypeKind::Float, 0, 0, 0, false, false);
const SqlType kDateTime = CompleteType(TypeKind::DateTime, 0, 0, 0, false, false);

SqlType VarChar(int n) {
    return MakeType(TypeKind::VarChar, std::max(n, 1));
}

bool IsNullish(const ExprSql& e) {
    return e.nullLiteral;
}

}  // namespace

const SqlType& IntType() {
    return kInt;
}

std::string Collated(const ExprSql& e) {
    if (IsText(e.type.kind) && !e.column) return "(" + e.sql + ") COLLATE SS";
    return e.sql;
}

bool IsAggregateName(const std::string& name) {
    return name == "count" || name == "sum" || name == "avg" || name == "min" || name == "max";
}

Translator::Translator(BindContext& context, std::vector<Param>& params, bool inlineLiterals)
    : context_(context), params_(params), inline_(inlineLiterals) {}

std::string Translator::AddParam(Param p) {
    params_.push_back(std::move(p));
    return "?" + std::to_string(params_.size());
}

Fit Translator::ColumnStore() const {
    return context_.Options().ansiWarnings ? Fit::Store : Fit::StoreCut;
}

std::string Translator::Convert(const ExprSql& e, const SqlType& to, Fit fit) {
    if (e.nullLiteral) return "NULL";
    if (e.type == to && !IsFixedText(to.kind)) return e.sql;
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
    if (exactTarget && exactSource && sourceScale <= to.scale && !inline_ &&
        to.precision - to.scale <= 15)
        return "(CASE WHEN abs(" + e.sql + ") < 1e" + std::to_string(to.precision - to.scale) +
               " THEN " + e.sql + " ELSE " + cv + " END)";
    return cv;
}

ExprSql Translator::Literal(const Expr& e) {
    ExprSql r;
    r.type = LiteralType(e.literalKind, e.text);
    TokenKind kind = static_cast<TokenKind>(e.literalKind);
    if (kind == TokenKind::Identifier) {  // a date part word
        r.sql = QuoteText(e.text);
        r.type = VarChar(static_cast<int>(e.text.size()));
        return r;
    }
    if (inline_ || e.slot < 0) {
        switch (kind) {
            case TokenKind::String:
                r.sql = QuoteText(e.text);
                break;
            case TokenKind::Hex:
                r.sql = "X'" + (e.text.size() % 2 ? "0" + e.text : e.text) + "'";
                break;
            case TokenKind::Integer:
                r.sql = r.type.kind == TypeKind::Int ? e.text : e.text + ".0";
                break;
            case TokenKind::Decimal:
                r.sql =
                    (e.text.front() == '.' ? "0" : "") + e.text + (e.text.back() == '.' ? "0" : "");
                break;
            default:
                r.sql = e.text;
                break;
        }
        return r;
    }
    Param p;
    p.kind = Param::Kind::Literal;
    p.slot = e.slot;
    r.sql = AddParam(p);
    return r;
}

void Translator::CoerceForCompare(ExprSql& a, ExprSql& b) {
    TypeKind ka = a.type.kind, kb = b.type.kind;
    if (ka == TypeKind::Null || kb == TypeKind::Null) return;
    auto target = [](const SqlType& t) {
        if (IsInteger(t.kind)) return t.kind == TypeKind::Bit ? t : kInt;
        if (IsNumber(t.kind)) return kFloat;
        return t;
    };
    if (IsBinary(ka) && IsNumber(kb)) {
        a.sql = Convert(a, kInt, Fit::Convert);
        a.type = kInt;
        return;
    }
    if (IsBinary(kb) && IsNumber(ka)) {
        b.sql = Convert(b, kInt, Fit::Convert);
        b.type = kInt;
        return;
    }
    if (IsText(ka) && !IsText(kb)) {
        SqlType to = IsDate(kb) ? kDateTime : target(b.type);
        if (IsBinary(kb)) return;
        a.sql = Convert(a, to, Fit::Convert);
        a.type = to;
        a.column = nullptr;
    } else if (IsText(kb) && !IsText(ka)) {
        SqlType to = IsDate(ka) ? kDateTime : target(a.type);
        if (IsBinary(ka)) return;
        b.sql = Convert(b, to, Fit::Convert);
        b.type = to;
        b.column = nullptr;
    } else if (IsDate(ka) && IsNumber(kb)) {
        b.sql = Convert(b, kDateTime, Fit::Convert);
        b.type = kDateTime;
    } else if (IsDate(kb) && IsNumber(ka)) {
        a.sql = Convert(a, kDateTime, Fit::Convert);
        a.type = kDateTime;
    }
}

std::string Translator::Compare(const std::string& op, ExprSql a, ExprSql b, bool variableOrNull) {
    const SessionOptions& o = context_.Options();
    if (IsNullish(a) || IsNullish(b)) {
        if (o.ansiNulls) return "NULL";
        const ExprSql& other = IsNullish(a) ? b : a;
        if (op == "=") return "(" + other.sql + " IS NULL)";
        if (op == "<>") return "(" + other.sql + " IS NOT NULL)";
        return "NULL";
    }
    CoerceForCompare(a, b);
    bool text = IsText(a.type.kind) && IsText(b.type.kind);
    std::string rhs = text ? b.sql + " COLLATE SS" : b.sql;
    if (variableOrNull && !o.ansiNulls && (op == "=" || op == "<>"))
        return "(" + a.sql + (op == "=" ? " IS " : " IS NOT ") + rhs + ")";
    return "(" + a.sql + " " + op + " " + rhs + ")";
}

std::string Translator::Condition(const Expr& e, const Scope& scope) {
    return Expression(e, scope).sql;
}

// For a table's text column matched against a pattern given as a literal with a literal
// prefix: the range of the column, under its collation, that the matches lie in, so that the
// storage reads an index on the column from there; the match itself stays the test. The
// batch's shape keeps the texts of LIKE patterns (ShapeKey), so a cached plan is reused only
// for the same pattern.
std::string Translator::LikeIndexRange(const Expr& like, const ExprSql& value) {
    auto literal = [](const Expr& e) {
        return e.kind == ExprKind::Literal &&
               static_cast<TokenKind>(e.literalKind) == TokenKind::String;
    };
    if (!value.column || !IsText(value.type.kind) || !literal(*like.args[1])) return "";
    int escape = -1;
    if (like.args.size() > 2) {
        if (!literal(*like.args[2])) return "";
        if (!like.args[2]->text.empty()) escape = static_cast<unsigned char>(like.args[2]->text[0]);
    }
    std::string from, to;
    if (!LikeRange(like.args[1]->text, escape, from, to)) return "";
    return value.sql + " >= " + QuoteText(from) + " COLLATE SS AND " + value.sql + " < " +
           QuoteText(to) + " COLLATE SS AND ";
}

ExprSql Translator::Binary(const Expr& e, const Scope& scope) {
    ExprSql a = Expression(*e.args[0], scope);
    ExprSql b = Expression(*e.args[1], scope);
    ExprSql r;
    const std::string& op = e.op;
    TypeKind ka = a.type.kind, kb = b.type.kind;
    bool textA = IsText(ka) || (ka == TypeKind::Null && IsText(kb));
    bool textB = IsText(kb) || (kb == TypeKind::Null && IsText(ka));
    if (op == "+" && textA && textB) {
        r.sql = context_.Options().concatNullYieldsNull ? "(" + a.sql + " || " + b.sql + ")"
                                                        : "ss_cat(" + a.sql + ", " + b.sql + ")";
        TypeKind k =
            (ka == TypeKind::Char && kb == TypeKind::Char) ? TypeKind::Char : TypeKind::VarChar;
        if (ka == TypeKind::Text || kb == TypeKind::Text) k = TypeKind::Text;
        r.type = MakeType(k, std::min(8000, a.type.length + b.type.length));
        return r;
    }
    if ((op == "+" || op == "-") && (IsDate(ka) || IsDate(kb))) {
        if (IsDate(ka) && IsDate(kb)) {
            r.sql = "(julianday(" + a.sql + ") " + op + " julianday(" + b.sql + "))";
            r.type = kDateTime;
            return r;
        }
        const ExprSql& date = IsDate(ka) ? a : b;
        const ExprSql& n = IsDate(ka) ? b : a;
        std::string days = Convert(n, kFloat, Fit::Convert);
        if (op == "-") days = "(-" + days + ")";
        r.sql =
            "ss_dateadd('ms', CAST(round(" + days + " * 86400000) AS INTEGER), " + date.sql + ")";
        r.type = date.type;
        return r;
    }
    // Binary values meeting numbers are integers (sysstat & 0xf).
    if (IsBinary(ka) && IsNumber(kb)) {
        a.sql = Convert(a, kInt, Fit::Convert);
        a.type = kInt;
        ka = TypeKind::Int;
    }
    if (IsBinary(kb) && IsNumber(ka)) {
        b.sql = Convert(b, kInt, Fit::Convert);
        b.type = kInt;
        kb = TypeKind::Int;
    }
    // A text meeting a number becomes the number.
    if (IsText(ka) && IsNumber(kb)) {
        a.sql = Convert(a, IsInteger(kb) ? kInt : b.type, Fit::Convert);
        a.type = IsInteger(kb) ? kInt : b.type;
        ka = a.type.kind;
    } else if (IsText(kb) && IsNumber(ka)) {
        b.sql = Convert(b, IsInteger(ka) ? kInt : a.type, Fit::Convert);
        b.type = IsInteger(ka) ? kInt : a.type;
        kb = b.type.kind;
    } else if (IsText(ka) && IsText(kb)) {
        throw SqlException(403, 16,
                           "Invalid operator for data type. Operator equals " +
                               std::string(op == "-"   ? "subtract"
                                           : op == "*" ? "multiply"
                                           : op == "/" ? "divide"
                                                       : "modulo") +
                               ", type equals varchar.",
                           ErrorScope::Batch);
    }
    r.type = ArithmeticType(op, a.type, b.type);
    if (op == "/")
        r.sql = "ss_div(" + a.sql + ", " + b.sql + ")";
    else if (op == "%")
        r.sql = "ss_mod(" + a.sql + ", " + b.sql + ")";
    else if (op == "^")
        r.sql = "ss_xor(" + a.sql + ", " + b.sql + ")";
    else if (r.type.kind == TypeKind::Int && (op == "+" || op == "-" || op == "*"))
        r.sql = "ss_int(" + a.sql + " " + op + " " + b.sql + ")";
    else
        r.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
    if (a.nullLiteral || b.nullLiteral) r.type = a.nullLiteral ? b.type : a.type;
    return r;
}

ExprSql Translator::Case(const Expr& e, const Scope& scope) {
    ExprSql r;
    std::string sql = "CASE";
    std::size_t i = 0;
    ExprSql subject;
    if (e.simpleCase) subject = Expression(*e.args[i++], scope);
    std::size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
    SqlType type;
    bool first = true;
    for (; i + 1 < whenEnd + 1 && i < whenEnd; i += 2) {
        std::string cond;
        if (e.simpleCase) {
            ExprSql w = Expression(*e.args[i], scope);
            cond = Compare("=", subject, w, false);
        } else {
            cond = Condition(*e.args[i], scope);
        }
        ExprSql then = Expression(*e.args[i + 1], scope);
        type = first ? then.type : CommonType(type, then.type);
        first = false;
        sql += " WHEN " + cond + " THEN " + then.sql;
    }
    if (e.hasElse) {
        ExprSql other = Expression(*e.args.back(), scope);
        type = CommonType(type, other.type);
        sql += " ELSE " + other.sql;
    }
    r.sql = sql + " END";
    r.type = type;
    return r;
}

ExprSql Translator::Variable(const Expr& e) {
    ExprSql r;
    switch (e.kind) {
        case ExprKind::Variable: {
            const SqlType* t = context_.VariableType(e.op);
            if (!t)
                throw SqlException(137, 15, "Must declare the variable '" + e.op + "'.",
                                   ErrorScope::Batch, e.line);
            if (inline_)
                throw SqlException(1051, 15, "Variables are not allowed in this statement.",
                                   ErrorScope::Batch);
            if (assigning_) {
                // Each row sees what the rows before it assigned: SELECT @s = @s + name FROM t.
                r.sql = "ss_var(" + QuoteText(e.op) + ")";
                r.type = *t;
                return r;
            }
            Param p;
            p.kind = Param::Kind::Variable;
            p.name = e.op;
            r.sql = AddParam(p);
            r.type = *t;
            return r;
        }
        case ExprKind::GlobalVariable: {
            static const std::pair<const char*, SqlType> globals[] = {
                {"@@error", kInt},
                {"@@rowcount", kInt},
                {"@@identity", CompleteType(TypeKind::Numeric, 0, 38, 0, false, true)},
                {"@@trancount", kInt},
                {"@@fetch_status", kInt},
                {"@@spid", CompleteType(TypeKind::SmallInt, 0, 0, 0, false, false)},
                {"@@nestlevel", kInt},
                {"@@version", MakeType(TypeKind::NVarChar, 512)},
                {"@@servername", MakeType(TypeKind::NVarChar, 256)},
                {"@@servicename", MakeType(TypeKind::NVarChar, 256)},
                {"@@language", MakeType(TypeKind::NVarChar, 256)},
                {"@@datefirst", CompleteType(TypeKind::TinyInt, 0, 0, 0, false, false)},
                {"@@max_connections", kInt},
                {"@@procid", kInt},
                {"@@textsize", kInt},
                {"@@options", kInt},
                {"@@langid", CompleteType(TypeKind::SmallInt, 0, 0, 0, false, false)},
                {"@@microsoftversion", kInt},
                {"@@cursor_rows", kInt},
            };
            // UPDATE(column) in a trigger: the session answers it as it answers the globals.
            if (e.op.rfind("update(", 0) == 0) {
                Param p;
                p.kind = Param::Kind::Global;
                p.name = e.op;
                r.sql = AddParam(p);
                r.type = kInt;
                return r;
            }
            for (const auto& [name, type] : globals)
                if (e.op == name) {
                    Param p;
                    p.kind = Param::Kind::Global;
                    p.name = e.op;
                    r.sql = AddParam(p);
                    r.type = type;
                    return r;
                }
            throw SqlException(137, 15, "Must declare the variable '" + e.op + "'.",
                               ErrorScope::Batch, e.line);
        }
        default:
            break;
    }
    return r;
}

namespace {

// A subquery that gives values (not EXISTS) gives one column.
void RequireOneColumn(const QuerySql& q) {
    if (q.columns.size() != 1)
        throw SqlException(116, 16,
                           "Only one expression can be specified in the select list when the "
                           "subquery is not introduced with EXISTS.",
                           ErrorScope::Batch);
}

}  // namespace

ExprSql Translator::Subquery(const Expr& e, const Scope& scope) {
    ExprSql r;
    switch (e.kind) {
        case ExprKind::InSelect: {
            ExprSql a = Expression(*e.args[0], scope);
            QuerySql q = Query(*e.select, &scope);
            RequireOneColumn(q);
            std::string left = a.sql;
            const SqlType& t = q.columns[0].type;
            if (IsText(a.type.kind) && IsNumber(t.kind))
                left = Convert(a, IsInteger(t.kind) ? kInt : kFloat, Fit::Convert);
            if (IsText(a.type.kind) && IsText(t.kind)) left = "(" + left + ") COLLATE SS";
            r.sql = "(" + left + (e.negated ? " NOT IN (" : " IN (") + q.sql + "))";
            r.type = kInt;
            return r;
        }
        case ExprKind::Exists: {
            QuerySql q = Query(*e.select, &scope);
            r.sql = "EXISTS (" + q.sql + ")";
            r.type = kInt;
            return r;
        }
        case ExprKind::Subquery: {
            QuerySql q = Query(*e.select, &scope);
            RequireOneColumn(q);
            r.type = q.columns[0].type;
            // A value from a subquery must come from one row at most: an aggregate without
            // GROUP BY and TOP 1 give one; anything else is counted.
            const Select& sub = *e.select;
            bool oneRow = sub.unions.empty() && sub.groupBy.empty() && !sub.items.empty();
            for (const auto& item : sub.items)
                oneRow = oneRow && item.expr->kind == ExprKind::Function &&
                         IsAggregateName(item.expr->op);
            bool top1 = sub.top && sub.top->text == "1" && !sub.topPercent;
            if (oneRow || top1)
                r.sql = "(" + q.sql + ")";
            else
                r.sql = "(SELECT CASE WHEN count(*) > 1 THEN ss_subquery_rows() ELSE max(\"_s\"." +
                        QuoteName(q.columns[0].sqlName) + ") END FROM (SELECT * FROM (" + q.sql +
                        ") LIMIT 2) AS \"_s\")";
            return r;
        }
        case ExprKind::QuantifiedCompare: {
            ExprSql a = Expression(*e.args[0], scope);
            QuerySql q = Query(*e.select, &scope);
            RequireOneColumn(q);
            ExprSql b;
            b.sql = "\"_q\".\"_c1\"";
            b.type = q.columns[0].type;
            std::string cmp = Compare(e.op, a, b, false);
            if (e.name == "all")
                r.sql =
                    "(NOT EXISTS (SELECT 1 FROM (" + q.sql + ") AS \"_q\" WHERE NOT " + cmp + "))";
            else
                r.sql = "(EXISTS (SELECT 1 FROM (" + q.sql + ") AS \"_q\" WHERE " + cmp + "))";
            r.type = kInt;
            return r;
        }
        default:
            break;
    }
    return r;
}

ExprSql Translator::Expression(const Expr& e, const Scope& scope) {
    ExprSql r;
    switch (e.kind) {
        case ExprKind::Literal:
            return Literal(e);
        case ExprKind::Null:
            r.sql = "NULL";
            r.nullLiteral = true;
            return r;
        case ExprKind::Default:
            throw SqlException(156, 15, "Incorrect syntax near the keyword 'DEFAULT'.",
                               ErrorScope::Batch, e.line);
        case ExprKind::Column: {
            ResolvedColumn c = ResolveColumn(scope, e.qualifier, e.name);
            r.sql = c.sql;
            r.type = c.type;
            r.name = e.name;  // a result column is named as the query spells it
            r.column = c.column;
            return r;
        }
        case ExprKind::Star:
            throw SqlException(170, 15,
                               "Line " + std::to_string(e.line) + ": Incorrect syntax near '*'.",
                               ErrorScope::Batch, e.line);
        case ExprKind::Variable:
        case ExprKind::GlobalVariable:
            return Variable(e);
        case ExprKind::Unary: {
            ExprSql a = Expression(*e.args[0], scope);
            if (IsText(a.type.kind)) {
                a.sql = Convert(a, kInt, Fit::Convert);
                a.type = kInt;
            }
            r.sql = "(" + e.op + a.sql + ")";
            r.type = a.type;
            if (r.type.kind == TypeKind::Bit || r.type.kind == TypeKind::TinyInt) r.type = kInt;
            return r;
        }
        case ExprKind::Binary:
            return Binary(e, scope);
        case ExprKind::Compare: {
            ExprSql a = Expression(*e.args[0], scope);
            ExprSql b = Expression(*e.args[1], scope);
            bool variable =
                e.args[0]->kind == ExprKind::Variable || e.args[1]->kind == ExprKind::Variable;
            r.sql = Compare(e.op, a, b, variable);
            r.type = kInt;
            return r;
        }
        case ExprKind::And:
        case ExprKind::Or:
            r.sql = "(" + Condition(*e.args[0], scope) +
                    (e.kind == ExprKind::And ? " AND " : " OR ") + Condition(*e.args[1], scope) +
                    ")";
            r.type = kInt;
            return r;
        case ExprKind::Not:
            r.sql = "(NOT " + Condition(*e.args[0], scope) + ")";
            r.type = kInt;
            return r;
        case ExprKind::IsNull:
            r.sql = "(" + Expression(*e.args[0], scope).sql +
                    (e.negated ? " IS NOT NULL)" : " IS NULL)");
            r.type = kInt;
            return r;
        case ExprKind::Like: {
            ExprSql a = Expression(*e.args[0], scope);
            ExprSql p = Expression(*e.args[1], scope);
            std::string value = IsText(a.type.kind) || a.nullLiteral
                                    ? a.sql
                                    : Convert(a, VarChar(30), Fit::Convert);
            std::string sql = "ss_like(" + value + ", " + p.sql;
            if (e.args.size() > 2) sql += ", " + Expression(*e.args[2], scope).sql;
            sql += ")";
            r.sql = e.negated ? "(NOT " + sql + ")" : "(" + LikeIndexRange(e, a) + sql + ")";
            r.type = kInt;
            return r;
        }
        case ExprKind::Between: {
            ExprSql a = Expression(*e.args[0], scope);
            ExprSql lo = Expression(*e.args[1], scope);
            ExprSql hi = Expression(*e.args[2], scope);
            ExprSql a2 = a;
            CoerceForCompare(a, lo);
            CoerceForCompare(a2, hi);
            bool text = IsText(a.type.kind) && IsText(lo.type.kind);
            std::string sql = "(" + a.sql + (text ? " COLLATE SS" : "") +
                              (e.negated ? " NOT" : "") + " BETWEEN " + lo.sql + " AND " + hi.sql +
                              ")";
            r.sql = sql;
            r.type = kInt;
            return r;
        }
        case ExprKind::InList: {
            ExprSql a = Expression(*e.args[0], scope);
            std::string items;
            bool text = IsText(a.type.kind);
            for (std::size_t i = 1; i < e.args.size(); ++i) {
                ExprSql item = Expression(*e.args[i], scope);
                ExprSql left = a;
                CoerceForCompare(left, item);
                if (i > 1) items += ", ";
                items += item.sql;
            }
            r.sql = "(" + a.sql + (text ? " COLLATE SS" : "") +
                    (e.negated ? " NOT IN (" : " IN (") + items + "))";
            r.type = kInt;
            return r;
        }
        case ExprKind::InSelect:
        case ExprKind::Exists:
        case ExprKind::Subquery:
        case ExprKind::QuantifiedCompare:
            return Subquery(e, scope);
        case ExprKind::Case:
            return Case(e, scope);
        case ExprKind::Function:
            return Function(e, scope);
        case ExprKind::Cast:
        case ExprKind::Convert: {
            ExprSql a = Expression(*e.args[0], scope);
            SqlType to = e.castType.type;
            if (a.nullLiteral) {
                r.sql = "NULL";
                r.type = to;
                return r;
            }
            std::string style = "-1";
            if (e.args.size() > 1) style = Expression(*e.args[1], scope).sql;
            r.sql = "ss_cv(" + a.sql + ", " + std::to_string(PackType(to)) + ", " +
                    std::to_string(PackType(a.type)) + ", 0, " + style + ")";
            r.type = to;
            return r;
        }
    }
    return r;
}

namespace {

void CheckArgumentCount(const Expr& e, std::size_t lo, std::size_t hi) {
    if (e.args.size() < lo || e.args.size() > hi)
        throw SqlException(
            174, 15, "The " + e.op + " function requires " + std::to_string(lo) + " arguments.",
            ErrorScope::Batch, e.line);
}

std::string CallSql(const std::string& name, const std::vector<ExprSql>& a) {
    std::string s = name + "(";
    for (std::size_t i = 0; i < a.size(); ++i) s += (i ? ", " : "") + a[i].sql;
    return s + ")";
}

// The result type of a built-in function by its row's rule, from its arguments as written.
SqlType BuiltinResultType(const BuiltinFunction& fn, const Expr& e, const std::vector<ExprSql>& a) {
    switch (fn.result) {
        case ResultRule::Int:
            return kInt;
        case ResultRule::Float:
            return kFloat;
        case ResultRule::FirstArgument:
        case ResultRule::WholeNumber: {
            SqlType t = a.empty() || a[0].nullLiteral ? kInt : a[0].type;
            if (IsText(t.kind) || IsDate(t.kind)) return kFloat;
            if (fn.result == ResultRule::WholeNumber &&
                (t.kind == TypeKind::Numeric || t.kind == TypeKind::Decimal))
                return CompleteType(t.kind, 0, std::max(1, t.precision - t.scale + 1), 0, false,
                                    true);
            return t;
        }
        case ResultRule::FirstArgumentText: {
            int len = IsText(a[0].type.kind) ? a[0].type.length : 30;
            if (fn.lengthArgument >= 0) {
                const Expr& n = *e.args[static_cast<std::size_t>(fn.lengthArgument)];
                if (n.kind == ExprKind::Literal &&
                    static_cast<TokenKind>(n.literalKind) == TokenKind::Integer)
                    len = std::min(len, std::max(1, std::atoi(n.text.c_str())));
            }
            bool national =
                a[0].type.kind == TypeKind::NChar || a[0].type.kind == TypeKind::NVarChar;
            return MakeType(national ? TypeKind::NVarChar : TypeKind::VarChar, len);
        }
        case ResultRule::DateTime:
            return kDateTime;
        case ResultRule::LongText:
            return VarChar(8000);
        case ResultRule::NumberText: {
            int len = 10;
            if (e.args.size() > 1 && e.args[1]->kind == ExprKind::Literal)
                len = std::max(1, std::atoi(e.args[1]->text.c_str()));
            return MakeType(TypeKind::Char, len);
        }
        case ResultRule::OneCharacter:
            return MakeType(TypeKind::Char, 1);
        case ResultRule::SoundexCode:
            return MakeType(TypeKind::VarChar, 4);
        case ResultRule::DatePartName:
            return MakeType(TypeKind::NVarChar, 60);
        case ResultRule::Name:
        case ResultRule::Helper:
            break;
    }
    return MakeType(TypeKind::NVarChar, 256);
}

}  // namespace

ExprSql Translator::Aggregate(const Expr& e, const Scope& scope) {
    const std::string& f = e.op;
    ExprSql r;
    CheckArgumentCount(e, 1, 1);
    if (f == "count") {
        r.type = kInt;
        if (e.args[0]->kind == ExprKind::Star) {
            r.sql = "count(*)";
            return r;
        }
        ExprSql x = Expression(*e.args[0], scope);
        r.sql = std::string("count(") + (e.distinct ? "DISTINCT " : "") + Collated(x) + ")";
        return r;
    }
    ExprSql x = Expression(*e.args[0], scope);
    if ((f == "sum" || f == "avg") && (IsText(x.type.kind) || IsDate(x.type.kind)))
        throw SqlException(409, 16,
                           "The " + f + " or average aggregate operation cannot take a " +
                               std::string(TypeName(x.type.kind)) + " data type as an argument.",
                           ErrorScope::Batch);
    std::string d = e.distinct ? "DISTINCT " : "";
    if (f == "min" || f == "max") {
        r.sql = f + "(" + d + Collated(x) + ")";
        r.type = x.type;
        return r;
    }
    if (f == "sum") {
        r.sql = "sum(" + d + x.sql + ")";
        if (IsInteger(x.type.kind))
            r.type = kInt;
        else if (x.type.kind == TypeKind::Numeric || x.type.kind == TypeKind::Decimal)
            r.type = CompleteType(x.type.kind, 0, 38, x.type.scale, false, true);
        else
            r.type = x.type;
        return r;
    }
    // AVG of integers is an integer, cut toward zero.
    if (IsInteger(x.type.kind)) {
        r.sql = "CAST(avg(" + d + x.sql + ") AS INTEGER)";
        r.type = kInt;
    } else {
        r.sql = "avg(" + d + x.sql + ")";
        if (x.type.kind == TypeKind::Numeric || x.type.kind == TypeKind::Decimal)
            r.type = CompleteType(x.type.kind, 0, 38, std::max(6, x.type.scale), false, true);
        else
            r.type = x.type;
    }
    return r;
}

ExprSql Translator::Builtin(const BuiltinFunction& fn, const Expr& e, const Scope& scope) {
    CheckArgumentCount(e, static_cast<std::size_t>(fn.minArguments),
                       static_cast<std::size_t>(fn.maxArguments));
    std::vector<ExprSql> a;
    for (const auto& x : e.args) a.push_back(Expression(*x, scope));
    ExprSql r;
    r.type = BuiltinResultType(fn, e, a);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ExprSql& x = a[i];
        if ((fn.dateArguments >> i & 1) && !IsDate(x.type.kind) && !x.nullLiteral) {
            x.sql = Convert(x, kDateTime, Fit::Convert);
            x.type = kDateTime;
        }
        // Numbers handed to text functions are converted to text first.
        if ((fn.textArguments >> i & 1) && !IsText(x.type.kind) && !x.nullLiteral &&
            !IsBinary(x.type.kind)) {
            x.sql = Convert(x, VarChar(30), Fit::Convert);
            x.type = VarChar(30);
        }
    }
    r.sql = CallSql(fn.storageName, a);
    // The length of a number or a date is its type's.
    if (std::string_view(fn.name) == "datalength" && !IsText(a[0].type.kind) &&
        !IsBinary(a[0].type.kind) && !a[0].nullLiteral)
        r.sql = "CASE WHEN " + a[0].sql + " IS NULL THEN NULL ELSE " +
                std::to_string(a[0].type.length) + " END";
    return r;
}

ExprSql Translator::Function(const Expr& e, const Scope& scope) {
    const std::string& f = e.op;
    if (IsAggregateName(f)) return Aggregate(e, scope);
    ExprSql r;
    std::vector<ExprSql> a;
    auto args = [&]() {
        for (const auto& x : e.args) a.push_back(Expression(*x, scope));
    };
    if (f == "isnull") {
        CheckArgumentCount(e, 2, 2);
        args();
        if (a[0].nullLiteral) return a[1];
        r.sql = "coalesce(" + a[0].sql + ", " + Convert(a[1], a[0].type, Fit::Convert) + ")";
        r.type = a[0].type;
        return r;
    }
    if (f == "coalesce") {
        args();
        SqlType t;
        for (auto& x : a) t = CommonType(t, x.type);
        r.sql = a.size() == 1 ? a[0].sql : CallSql("coalesce", a);
        r.type = t;
        return r;
    }
    if (f == "nullif") {
        CheckArgumentCount(e, 2, 2);
        args();
        r.sql =
            "CASE WHEN " + Compare("=", a[0], a[1], false) + " THEN NULL ELSE " + a[0].sql + " END";
        r.type = a[0].type;
        return r;
    }
    if (f == "year" || f == "month" || f == "day") {
        CheckArgumentCount(e, 1, 1);
        args();
        if (!IsDate(a[0].type.kind) && !a[0].nullLiteral)
            a[0].sql = Convert(a[0], kDateTime, Fit::Convert);
        r.sql = "ss_datepart('" + f + "', " + a[0].sql + ")";
        r.type = kInt;
        return r;
    }
    if (const BuiltinFunction* fn = FindBuiltin(f)) return Builtin(*fn, e, scope);
    throw SqlException(195, 15, "'" + f + "' is not a recognized function name.", ErrorScope::Batch,
                       e.line);
}

std::string Translator::From(const std::vector<TableSource>& from, Scope& scope, const Scope* outer,
                             std::vector<std::string>* pieces,
                             std::vector<std::string>* conditions) {
    std::vector<std::string> derivedSql;
    for (const auto& src : from) {
        SourceScope s;
        if (src.derived) {
            QuerySql q = Query(*src.derived, outer);
            derivedSql.push_back(q.sql);
            s.alias = src.alias;
            s.sqlAlias = src.alias;
            for (std::size_t i = 0; i < q.columns.size(); ++i) {
                if (q.columns[i].name.empty())
                    throw SqlException(8155, 16,
                                       "No column was specified for column " +
                                           std::to_string(i + 1) + " of '" + src.alias + "'.",
                                       ErrorScope::Batch);
                s.columns.push_back(q.columns[i]);
            }
        } else {
            s.table = context_.ResolveTable(src.table);
            s.alias = src.alias.empty() ? s.table->name : src.alias;
            // Qualifiers match the name as written: a trigger's `inserted` and `deleted` are
            // tables of other names underneath.
            s.tableName = src.table.name;
            s.sqlAlias = s.alias;
        }
        for (const auto& other : scope.sources)
            if (CatalogKey(other.alias) == CatalogKey(s.alias))
                throw SqlException(
                    1013, 16,
                    "Tables or functions '" + s.alias + "' and '" + other.alias +
                        "' have the same exposed names. Use correlation names to distinguish them.",
                    ErrorScope::Batch);
        scope.sources.push_back(std::move(s));
    }
    std::string sql;
    std::size_t derivedIndex = 0;
    for (std::size_t i = 0; i < from.size(); ++i) {
        const TableSource& src = from[i];
        const SourceScope& s = scope.sources[scope.sources.size() - from.size() + i];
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
                                ? "(" + derivedSql[derivedIndex++] + ") AS " + QuoteName(s.sqlAlias)
                                : s.table->SqlName() + " AS " + QuoteName(s.sqlAlias);
        sql += piece;
        std::string on = src.on ? Condition(*src.on, scope) : "";
        if (!on.empty()) sql += " ON " + on;
        if (pieces) pieces->push_back(piece);
        if (conditions) conditions->push_back(on);
    }
    return sql;
}

}  // namespace sqlserver

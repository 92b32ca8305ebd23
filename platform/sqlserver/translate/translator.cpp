#include "platform/sqlserver/translate/translator.h"

#include <algorithm>
#include <functional>

#include "platform/base/gbk.h"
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

std::string OutName(std::size_t i) {
    return "_c" + std::to_string(i + 1);
}

// Texts compare by the server's collation wherever the storage would use its own.
std::string Collated(const ExprSql& e) {
    if (IsText(e.type.kind) && !e.column) return "(" + e.sql + ") COLLATE SS";
    return e.sql;
}

bool IsNullish(const ExprSql& e) {
    return e.nullLiteral;
}

}  // namespace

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
            r.sql = e.negated ? "(NOT " + sql + ")" : sql;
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
        case ExprKind::InSelect: {
            ExprSql a = Expression(*e.args[0], scope);
            QuerySql q = Query(*e.select, &scope);
            if (q.columns.size() != 1)
                throw SqlException(116, 16,
                                   "Only one expression can be specified in the select list when "
                                   "the subquery is not "
                                   "introduced with EXISTS.",
                                   ErrorScope::Batch);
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
            if (q.columns.size() != 1)
                throw SqlException(116, 16,
                                   "Only one expression can be specified in the select list when "
                                   "the subquery is not "
                                   "introduced with EXISTS.",
                                   ErrorScope::Batch);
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
            if (q.columns.size() != 1)
                throw SqlException(116, 16,
                                   "Only one expression can be specified in the select list when "
                                   "the subquery is not "
                                   "introduced with EXISTS.",
                                   ErrorScope::Batch);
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

namespace {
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
    struct Restore {
        bool& flag;
        bool saved;
        ~Restore() { flag = saved; }
    } restore{assigning_, assigning_};
    assigning_ = assigning_ || assigns;
    for (const auto& item : s.items) {
        const Expr& e = *item.expr;
        if (e.kind == ExprKind::Star) {
            anyRetrieve = true;
            std::vector<const SourceScope*> sources;
            if (e.qualifier.name.empty()) {
                if (scope.sources.empty())
                    throw SqlException(263, 16, "Must specify table to select from.",
                                       ErrorScope::Batch);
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
                        addColumn(QuoteName(src->sqlAlias) + "." + QuoteName(c.name), oc, nullptr,
                                  "");
                    }
                } else {
                    for (const auto& c : src->columns)
                        addColumn(QuoteName(src->sqlAlias) + "." + QuoteName(c.sqlName), c, nullptr,
                                  "");
                }
            }
            continue;
        }
        if (e.kind == ExprKind::Function && e.op == "identity") {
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
                throw SqlException(
                    170, 15,
                    "Line " + std::to_string(e.line) + ": Incorrect syntax near 'IDENTITY'.",
                    ErrorScope::Batch, e.line);
            OutputColumn oc;
            oc.name = item.alias;
            oc.type = CompleteType(kind, 0, 18, 0, false,
                                   kind == TypeKind::Numeric || kind == TypeKind::Decimal);
            oc.nullable = false;
            oc.identity = true;
            if (e.args.size() > 1) oc.seed = SignedIntegerLiteral(*e.args[1], 1);
            anyRetrieve = true;
            addColumn("NULL", oc, &e, "");
            continue;
        }
        ExprSql x = Expression(e, scope);
        OutputColumn oc;
        oc.name = !item.alias.empty() ? item.alias : x.name;
        oc.type = x.nullLiteral ? kInt : x.type;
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
    assigning_ = restore.saved;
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
    struct Restore {
        bool& flag;
        bool saved;
        ~Restore() { flag = saved; }
    } restore{assigning_, assigning_};
    assigning_ = assigning_ || assigns;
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
    assigning_ = restore.saved;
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

/*
 * Turns parsed expressions into bound nodes that carry a kind, a result type and their operands.
 * Expression switches on the syntax kind and hands over to a handler, which calls Expression again
 * for its operands; types are thus settled from the leaves upwards, and a parent can wrap an
 * operand in a Convert node before it takes its own type. Subqueries are bound with the current
 * scope as their outer one. Some state outlives a single call: the subject of the simple CASE
 * being bound, the CASE depth, and a flag that the written source was read. Statements that break
 * a rule end in an SqlException.
 */
#include <algorithm>

#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/lexer/lexer.h"

// Binding of expressions: names, types and the implicit conversions of operators, comparisons
// and function calls.
namespace sqlserver {
namespace {

const SqlType kInt = CompleteType(TypeKind::Int, 0, 0, 0, false, false);
const SqlType kFloat = CompleteType(TypeKind::Float, 0, 0, 0, false, false);
const SqlType kDateTime = CompleteType(TypeKind::DateTime, 0, 0, 0, false, false);

// A length below 1 is raised to 1, so an empty text still gets varchar(1).
SqlType VarChar(int n) {
    return MakeType(TypeKind::VarChar, std::max(n, 1));
}

// Keeps a pointer to the syntax, not a copy, so the parsed tree has to outlive the bound one.
BoundExpr Node(BoundKind kind, const Expr& syntax, const SqlType& type) {
    BoundExpr r;
    r.kind = kind;
    r.syntax = &syntax;
    r.type = type;
    return r;
}

// Both bounds are inclusive. The callers run this before they bind the arguments, so a wrong count
// is reported ahead of an error inside an argument.
void CheckArgumentCount(const Expr& e, std::size_t lo, std::size_t hi) {
    if (e.args.size() < lo || e.args.size() > hi)
        throw SqlException(
            174, 15, "The " + e.op + " function requires " + std::to_string(lo) + " arguments.",
            ErrorScope::Batch, e.line);
}

// The result type of a built-in function by its row's rule, from its arguments as written.
SqlType ResultType(const BuiltinFunction& fn, const Expr& e, const std::vector<BoundExpr>& a) {
    switch (fn.result) {
        case ResultRule::Int:
            return kInt;
        case ResultRule::Float:
            return kFloat;
        case ResultRule::FirstArgument:
        case ResultRule::WholeNumber: {
            // No argument or a bare NULL counts as int; a text or date argument makes the result
            // float.
            SqlType t = a.empty() || a[0].nullLiteral ? kInt : a[0].type;
            if (IsText(t.kind) || IsDate(t.kind)) return kFloat;
            // The scale is dropped and one digit added, because rounding up can carry:
            // numeric(10,2) has 8 whole digits, 99999999.99 rounds up to 100000000, and the result
            // is numeric(9,0).
            if (fn.result == ResultRule::WholeNumber &&
                (t.kind == TypeKind::Numeric || t.kind == TypeKind::Decimal))
                return CompleteType(t.kind, 0, std::max(1, t.precision - t.scale + 1), 0, false,
                                    true);
            return t;
        }
        case ResultRule::FirstArgumentText: {
            // An argument that is not text counts as 30 characters, the width Call uses when it
            // converts such arguments to text.
            int len = IsText(a[0].type.kind) ? a[0].type.length : 30;
            if (fn.lengthArgument >= 0) {
                // Only an integer literal can narrow the length, since other expressions have no
                // value yet. On a varchar(40) argument a literal 5 gives length 5, a literal 0
                // gives 1, a literal 60 leaves 40, and so does a variable.
                const Expr& n = *e.args[static_cast<std::size_t>(fn.lengthArgument)];
                if (n.kind == ExprKind::Literal &&
                    static_cast<TokenKind>(n.literalKind) == TokenKind::Integer)
                    len = std::min(len, std::max(1, std::atoi(n.text.c_str())));
            }
            // The result keeps the national character set of the argument but is of varying
            // length, even where the argument is char or nchar.
            bool national =
                a[0].type.kind == TypeKind::NChar || a[0].type.kind == TypeKind::NVarChar;
            return MakeType(national ? TypeKind::NVarChar : TypeKind::VarChar, len);
        }
        case ResultRule::DateTime:
            return kDateTime;
        case ResultRule::LongText:
            return VarChar(8000);
        case ResultRule::NumberText: {
            // Ten characters unless the second argument is a literal; a length given by a variable
            // or a calculation leaves the ten.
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
        case ResultRule::SameAsFirst:
            return a[0].type;
        case ResultRule::Common: {
            // The fold starts from a default-constructed type, the same type Expression gives a
            // bare NULL.
            SqlType t;
            for (const auto& x : a) t = CommonType(t, x.type);
            return t;
        }
        case ResultRule::Sum: {
            // A sum can outgrow the precision of its terms, so decimals widen to 38 digits and
            // keep their scale: numeric(10,2) gives numeric(38,2). Integers smaller than int also
            // sum as int.
            const SqlType& t = a[0].type;
            if (IsInteger(t.kind)) return kInt;
            if (t.kind == TypeKind::Numeric || t.kind == TypeKind::Decimal)
                return CompleteType(t.kind, 0, 38, t.scale, false, true);
            return t;
        }
        case ResultRule::Average: {
            // As for sums, but with at least six decimals for the quotient: numeric(10,2) gives
            // numeric(38,6), while a scale of 8 stays 8. The average of integers is an int.
            const SqlType& t = a[0].type;
            if (IsInteger(t.kind)) return kInt;
            if (t.kind == TypeKind::Numeric || t.kind == TypeKind::Decimal)
                return CompleteType(t.kind, 0, 38, std::max(6, t.scale), false, true);
            return t;
        }
        // These two rules leave the switch and take the nvarchar(256) below it.
        case ResultRule::Name:
        case ResultRule::Helper:
            break;
    }
    return MakeType(TypeKind::NVarChar, 256);
}

// A subquery that gives values (not EXISTS) gives one column.
void RequireOneColumn(const BoundQuery& q) {
    // Callers run this straight after binding the subquery and before they read columns[0], which
    // an empty column list would not have.
    if (q.columns.size() != 1)
        throw SqlException(116, 16,
                           "Only one expression can be specified in the select list when the "
                           "subquery is not introduced with EXISTS.",
                           ErrorScope::Batch);
}

}  // namespace

// With inlineLiterals set, literals are typed from their own text instead of as parameters, and
// local variables are refused.
Binder::Binder(BindContext& context, bool inlineLiterals)
    : context_(context), inline_(inlineLiterals) {}

// The option is read at each call, so the fit follows the session's ANSI_WARNINGS setting as it
// stands during binding.
Fit Binder::ColumnStore() const {
    return context_.Options().ansiWarnings ? Fit::Store : Fit::StoreCut;
}

// Wraps the expression in a Convert node, even if it already has the target type; callers that
// want to spare the node test first. The NULL literal mark is carried over so that later tests
// still see it, and keepColumn decides whether the node still points to the column underneath.
BoundExpr Binder::Converted(BoundExpr e, const SqlType& to, Fit fit, bool keepColumn) const {
    BoundExpr r;
    r.kind = BoundKind::Convert;
    r.syntax = e.syntax;
    r.type = to;
    r.fit = fit;
    r.inlined = inline_;
    r.nullLiteral = e.nullLiteral;
    r.column = keepColumn ? e.column : nullptr;
    // Moved last, because the assignments above still read from e.
    r.args.push_back(std::move(e));
    return r;
}

BoundExpr Binder::Literal(const Expr& e) const {
    TokenKind kind = static_cast<TokenKind>(e.literalKind);
    // A literal without a parameter slot is inlined whatever mode the binder is in.
    bool inlined = inline_ || e.slot < 0;
    // A literal written into the statement has the type of its text as parsed; a parameter
    // the type of the running text's literal.
    BoundExpr r = Node(BoundKind::Literal, e,
                       inlined ? LiteralType(e.literalKind, e.text) : context_.LiteralTypeOf(e));
    // The word's own length replaces the literal type: month becomes varchar(5).
    if (kind == TokenKind::Identifier)  // a date part word
        r.type = VarChar(static_cast<int>(e.text.size()));
    r.inlined = inlined;
    // Only parameters are marked: decimals, and integers whose type came out as something other
    // than int. Compare takes the mark off again where both sides are numbers.
    r.typed = !inlined && (kind == TokenKind::Decimal ||
                           (kind == TokenKind::Integer && r.type.kind != TypeKind::Int));
    return r;
}

// Resolves the name first, since the permission check needs the table and column it leads to.
// Names that do not lead to a table's own column skip that check.
BoundExpr Binder::Column(const Expr& e, const Scope& scope) {
    ResolvedColumn c = ResolveColumn(scope, e.qualifier, e.name);
    if (c.source && c.source->table && c.column &&
        !context_.MayUseColumn(*c.source->table, c.column->name, false))
        ThrowColumnPermission("SELECT", c.column->name, c.source->table->name,
                              c.source->table->database);
    // Recorded before the branch below returns, so a reference that ends in a derived value counts
    // as a read too.
    if (c.source == written_) writtenRead_ = true;
    // A derived column has no storage of its own: each reference gets a full copy of the bound
    // expression behind it, renamed to the spelling used here.
    if (c.derived >= 0) {
        BoundExpr value = derived_[static_cast<std::size_t>(c.derived)];
        value.name = e.name;
        return value;
    }
    BoundExpr r = Node(BoundKind::Column, e, c.type);
    r.text = c.sql;
    r.name = e.name;  // a result column is named as the query spells it
    r.column = c.column;
    return r;
}

// Handles local variables, whose types come from the context, and the @@ globals, whose types are
// listed here. A local that was not declared raises 137 even in inline mode, as that test comes
// before the refusal of variables.
BoundExpr Binder::Variable(const Expr& e) const {
    if (e.kind == ExprKind::Variable) {
        const SqlType* t = context_.VariableType(e.op);
        if (!t)
            throw SqlException(137, 15, "Must declare the variable '" + e.op + "'.",
                               ErrorScope::Batch, e.line);
        if (inline_)
            throw SqlException(1051, 15, "Variables are not allowed in this statement.",
                               ErrorScope::Batch);
        BoundExpr r = Node(BoundKind::Variable, e, *t);
        r.text = e.op;
        // Each row sees what the rows before it assigned: SELECT @s = @s + name FROM t.
        r.rowByRow = assigning_;
        return r;
    }
    // Built once, on the first call that reaches it. The lookup compares names exactly, so e.op
    // has to arrive in lower case; a name missing from the list is reported as an undeclared
    // variable.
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
    BoundExpr r = Node(BoundKind::Global, e, kInt);
    // Int is the type until a table entry replaces it, which is what UPDATE(column) relies on when
    // it returns early.
    r.text = e.op;
    // UPDATE(column) in a trigger: the session answers it as it answers the globals.
    if (e.op.rfind("update(", 0) == 0) return r;
    for (const auto& [name, type] : globals)
        if (e.op == name) {
            r.type = type;
            return r;
        }
    throw SqlException(137, 15, "Must declare the variable '" + e.op + "'.", ErrorScope::Batch,
                       e.line);
}

BoundExpr Binder::Unary(const Expr& e, const Scope& scope) {
    BoundExpr a = Expression(*e.args[0], scope);
    // A text operand is read as an integer, so -'5' has type int.
    if (IsText(a.type.kind)) a = Converted(std::move(a), kInt, Fit::Convert, true);
    BoundExpr r = Node(BoundKind::Unary, e, a.type);
    r.op = e.op;
    // Tinyint holds 0 to 255 and bit only 0 and 1, so neither could hold a result such as -5; both
    // widen to int.
    if (r.type.kind == TypeKind::Bit || r.type.kind == TypeKind::TinyInt) r.type = kInt;
    r.args.push_back(std::move(a));
    return r;
}

// Tries the cases in a fixed order: concatenation, date arithmetic, then plain arithmetic after
// binary and text operands have been made numbers. The order matters: two texts under + must leave
// as a concatenation before the later test that rejects two texts, and dates must leave before the
// numeric rules see them.
BoundExpr Binder::Binary(const Expr& e, const Scope& scope) {
    BoundExpr a = Expression(*e.args[0], scope);
    BoundExpr b = Expression(*e.args[1], scope);
    const std::string& op = e.op;
    TypeKind ka = a.type.kind, kb = b.type.kind;
    // A NULL beside a text counts as text, so 'a' + NULL is a concatenation. With NULL on both
    // sides neither flag is set and the expression goes on to arithmetic.
    bool textA = IsText(ka) || (ka == TypeKind::Null && IsText(kb));
    bool textB = IsText(kb) || (kb == TypeKind::Null && IsText(ka));
    BoundExpr r = Node(BoundKind::Arithmetic, e, SqlType{});
    r.op = op;
    if (op == "+" && textA && textB) {
        r.kind = BoundKind::Concat;
        // Under CONCAT_NULL_YIELDS_NULL a NULL operand makes the whole result NULL; with the
        // option off it acts as an empty text. The setting is fixed in the node at binding.
        r.nullYieldsNull = context_.Options().concatNullYieldsNull;
        TypeKind k =
            (ka == TypeKind::Char && kb == TypeKind::Char) ? TypeKind::Char : TypeKind::VarChar;
        if (ka == TypeKind::Text || kb == TypeKind::Text) k = TypeKind::Text;
        // Lengths add up to a limit of 8000: char(10) + varchar(20) gives varchar(30), and 5000 +
        // 4000 characters give 8000.
        r.type = MakeType(k, std::min(8000, a.type.length + b.type.length));
        r.args.push_back(std::move(a));
        r.args.push_back(std::move(b));
        return r;
    }
    if ((op == "+" || op == "-") && (IsDate(ka) || IsDate(kb))) {
        // Two dates give another datetime, not a number of days.
        if (IsDate(ka) && IsDate(kb)) {
            r.kind = BoundKind::DateDifference;
            r.type = kDateTime;
            r.args.push_back(std::move(a));
            r.args.push_back(std::move(b));
            return r;
        }
        // References, not copies: they pick out which operand is the date, so that it becomes the
        // first argument on whichever side it was written. For 1 + d the arguments are d, then 1.
        BoundExpr& date = IsDate(ka) ? a : b;
        BoundExpr& n = IsDate(ka) ? b : a;
        r.kind = BoundKind::DateShift;
        r.type = date.type;
        // Float keeps fractions of a day: d + 0.5 is twelve hours later. Converting to int would
        // lose them.
        BoundExpr days = Converted(std::move(n), kFloat, Fit::Convert, true);
        r.args.push_back(std::move(date));
        r.args.push_back(std::move(days));
        return r;
    }
    // Binary values meeting numbers are integers (sysstat & 0xf).
    if (IsBinary(ka) && IsNumber(kb)) {
        a = Converted(std::move(a), kInt, Fit::Convert, true);
        // The kind has to follow the conversion, because the tests below look at ka and kb and not
        // at the types.
        ka = TypeKind::Int;
    }
    if (IsBinary(kb) && IsNumber(ka)) {
        b = Converted(std::move(b), kInt, Fit::Convert, true);
        kb = TypeKind::Int;
    }
    // A text meeting a number becomes the number.
    if (IsText(ka) && IsNumber(kb)) {
        // Beside an integer of whatever size the text becomes int, so '300' + a tinyint is not
        // squeezed into tinyint. Beside another number it takes that number's exact type, for
        // example numeric(4,2).
        SqlType to = IsInteger(kb) ? kInt : b.type;
        a = Converted(std::move(a), to, Fit::Convert, true);
        ka = a.type.kind;
    } else if (IsText(kb) && IsNumber(ka)) {
        SqlType to = IsInteger(ka) ? kInt : a.type;
        b = Converted(std::move(b), to, Fit::Convert, true);
        kb = b.type.kind;
    } else if (IsText(ka) && IsText(kb)) {
        // Two texts under + have already returned as a concatenation, so only other operators get
        // here.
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
    // Marks the operations that can leave the range of int or float; division is not among them.
    r.checked = (r.type.kind == TypeKind::Int || r.type.kind == TypeKind::Float) &&
                (op == "+" || op == "-" || op == "*");
    // A bare NULL has no type to contribute, so the result takes the other operand's type in place
    // of the computed one.
    if (a.nullLiteral || b.nullLiteral) r.type = a.nullLiteral ? b.type : a.type;
    r.args.push_back(std::move(a));
    r.args.push_back(std::move(b));
    return r;
}

// Brings two operands to comparable types in place, changing at most one of them. Pairs with a
// NULL type and pairs of the same family, such as two numbers or two texts, stay as they are, as
// does text against binary.
void Binder::CoerceForCompare(BoundExpr& a, BoundExpr& b) const {
    TypeKind ka = a.type.kind, kb = b.type.kind;
    if (ka == TypeKind::Null || kb == TypeKind::Null) return;
    // The type a text takes when it meets the given one: bit stays bit, other integers become int,
    // and the remaining numbers become float. A text compared with a numeric(10,2) is therefore
    // converted to float, not rounded to two decimals.
    auto target = [](const SqlType& t) {
        if (IsInteger(t.kind)) return t.kind == TypeKind::Bit ? t : kInt;
        if (IsNumber(t.kind)) return kFloat;
        return t;
    };
    if (IsBinary(ka) && IsNumber(kb)) {
        a = Converted(std::move(a), kInt, Fit::Convert, true);
        return;
    }
    if (IsBinary(kb) && IsNumber(ka)) {
        b = Converted(std::move(b), kInt, Fit::Convert, true);
        return;
    }
    if (IsText(ka) && !IsText(kb)) {
        // Text gives way to the other side, and against a date of either kind it becomes datetime,
        // so a time of day in the text is not rounded to whole minutes as in smalldatetime.
        SqlType to = IsDate(kb) ? kDateTime : target(b.type);
        if (IsBinary(kb)) return;
        a = Converted(std::move(a), to, Fit::Convert);
    } else if (IsText(kb) && !IsText(ka)) {
        SqlType to = IsDate(ka) ? kDateTime : target(a.type);
        if (IsBinary(ka)) return;
        b = Converted(std::move(b), to, Fit::Convert);
    } else if (IsDate(ka) && IsNumber(kb)) {
        // The number moves to the date's side, where it counts days, and the date operand is left
        // untouched.
        b = Converted(std::move(b), kDateTime, Fit::Convert, true);
    } else if (IsDate(kb) && IsNumber(ka)) {
        a = Converted(std::move(a), kDateTime, Fit::Convert, true);
    }
}

// Serves written comparisons and also those that simple CASE, NULLIF and quantified subqueries
// build. NULL literals are dealt with first, since they have no type for the coercion to work
// with.
BoundExpr Binder::Compare(const std::string& op, BoundExpr a, BoundExpr b, bool variableOrNull) {
    const SessionOptions& o = context_.Options();
    BoundExpr r;
    r.type = kInt;
    r.syntax = a.syntax;
    r.op = op;
    if (a.nullLiteral || b.nullLiteral) {
        // With ANSI_NULLS OFF, x = NULL and x <> NULL test for NULL; anything else is NULL.
        r.kind = BoundKind::NullCompare;
        // An argument here means a test of that operand for NULL; an empty argument list stands
        // for a result of NULL, as for x < NULL or for any operator under ANSI_NULLS ON.
        if (!o.ansiNulls && (op == "=" || op == "<>"))
            r.args.push_back(a.nullLiteral ? std::move(b) : std::move(a));
        return r;
    }
    CoerceForCompare(a, b);
    // Numbers are compared by their values, which the storage is given as they are: a literal's
    // precision and scale change nothing in the statement, and its plan serves the texts of its
    // shape whatever digits they write (a client's UPDATE ... WHERE of every old value).
    if (IsNumber(a.type.kind) && IsNumber(b.type.kind))
        for (BoundExpr* x : {&a, &b})
            if (x->kind == BoundKind::Literal) x->typed = false;
    r.kind = BoundKind::Compare;
    // Judged after the coercion, so a text that has become a number or date is no longer compared
    // by collation.
    r.collate = IsText(a.type.kind) && IsText(b.type.kind);
    // A variable's value is unknown during binding. With ANSI_NULLS OFF, x = @v must also match
    // when both are NULL, so the node is marked for = and <>.
    r.nullTest = variableOrNull && !o.ansiNulls && (op == "=" || op == "<>");
    r.args.push_back(std::move(a));
    r.args.push_back(std::move(b));
    return r;
}

BoundExpr Binder::Predicate(const Expr& e, const Scope& scope) {
    BoundExpr r = Node(BoundKind::Like, e, kInt);
    r.negated = e.negated;
    BoundExpr a = Expression(*e.args[0], scope);
    if (e.kind == ExprKind::Like) {
        BoundExpr p = Expression(*e.args[1], scope);
        // Only the value is turned into text, so a number can be matched against a pattern; the
        // pattern stays as bound.
        if (!IsText(a.type.kind) && !a.nullLiteral)
            a = Converted(std::move(a), VarChar(30), Fit::Convert);
        r.args.push_back(std::move(a));
        r.args.push_back(std::move(p));
        // The optional third argument is the ESCAPE character.
        if (e.args.size() > 2) r.args.push_back(Expression(*e.args[2], scope));
        return r;
    }
    if (e.kind == ExprKind::Between) {
        r.kind = BoundKind::Between;
        BoundExpr lo = Expression(*e.args[1], scope);
        BoundExpr hi = Expression(*e.args[2], scope);
        // The upper bound must meet the value's original type, not the type it may have taken on
        // meeting the lower bound, so it is coerced against a copy. Only the first value goes into
        // the node.
        BoundExpr a2 = a;
        CoerceForCompare(a, lo);
        CoerceForCompare(a2, hi);
        r.collate = IsText(a.type.kind) && IsText(lo.type.kind);
        r.args.push_back(std::move(a));
        r.args.push_back(std::move(lo));
        r.args.push_back(std::move(hi));
        return r;
    }
    // IN (list): each item meets the value's type; the value itself stays as it is.
    r.kind = BoundKind::InList;
    r.collate = IsText(a.type.kind);
    r.args.push_back(a);
    for (std::size_t i = 1; i < e.args.size(); ++i) {
        BoundExpr item = Expression(*e.args[i], scope);
        // The coercion may want to change the value instead of the item. That change lands in this
        // copy and is dropped, so a text value tested against the number 5 stays text and the item
        // stays a number.
        BoundExpr left = a;
        CoerceForCompare(left, item);
        r.args.push_back(std::move(item));
    }
    return r;
}

// Binds the four forms that hold a nested SELECT. The current scope is passed along as the outer
// one, which is how a correlated subquery finds the columns around it.
BoundExpr Binder::Subquery(const Expr& e, const Scope& scope) {
    BoundExpr r = Node(BoundKind::Exists, e, kInt);
    r.negated = e.negated;
    switch (e.kind) {
        case ExprKind::InSelect: {
            r.kind = BoundKind::InSelect;
            BoundExpr a = Expression(*e.args[0], scope);
            r.query = SetQuery(*e.select, &scope);
            RequireOneColumn(*r.query);
            const SqlType& t = r.query->columns[0].type;
            r.collate = IsText(a.type.kind) && IsText(t.kind);
            // Only a text value against a number column is converted. The change is made on the
            // value, since the subquery is already bound.
            if (IsText(a.type.kind) && IsNumber(t.kind))
                a = Converted(std::move(a), IsInteger(t.kind) ? kInt : kFloat, Fit::Convert, true);
            r.args.push_back(std::move(a));
            return r;
        }
        case ExprKind::Exists:
            r.query = SetQuery(*e.select, &scope);
            return r;
        case ExprKind::Subquery: {
            r.kind = BoundKind::Subquery;
            r.query = Query(*e.select, &scope);
            RequireOneColumn(*r.query);
            r.type = r.query->columns[0].type;
            // A value from a subquery must come from one row at most: an aggregate without
            // GROUP BY and TOP 1 give one; anything else is counted.
            const Select& sub = *e.select;
            // Accepts only a select list made up of bare aggregate calls. SELECT max(a), count(*)
            // qualifies; SELECT max(a) + 1 does not, because its item is an operator, and it is
            // counted at run time although it too gives one row.
            bool oneRow = sub.unions.empty() && sub.groupBy.empty() && !sub.items.empty();
            for (const auto& item : sub.items)
                oneRow = oneRow && item.expr->kind == ExprKind::Function &&
                         IsAggregateName(item.expr->op);
            // Looks at the text of the TOP value, so only a plain 1 without PERCENT qualifies.
            bool top1 = sub.top && sub.top->text == "1" && !sub.topPercent;
            r.oneRow = oneRow || top1;
            return r;
        }
        default: {  // ANY, SOME, ALL
            r.kind = BoundKind::Quantified;
            // The node's op holds the quantifier; the comparison operator itself, in e.op, goes to
            // Compare below.
            r.op = e.name;
            BoundExpr a = Expression(*e.args[0], scope);
            r.query = SetQuery(*e.select, &scope);
            RequireOneColumn(*r.query);
            // Stands for the subquery's column in the comparison of a single row. The name is
            // fixed, so the SQL made from this node has to call the subquery _q and its column
            // _c1.
            BoundExpr b;
            b.kind = BoundKind::Reference;
            b.text = "\"_q\".\"_c1\"";
            b.type = r.query->columns[0].type;
            r.args.push_back(Compare(e.op, std::move(a), std::move(b), false));
            return r;
        }
    }
}

// Lays the arguments out as the optional input, then pairs of condition and result, then the
// optional ELSE. For the simple form the conditions become comparisons with the input, so both
// forms hold conditions in the same places.
BoundExpr Binder::Case(const Expr& e, const Scope& scope) {
    constexpr int kCaseNesting = 10;
    // Counts the depth for as long as this call lasts; the destructor also runs when an exception
    // passes through, so the count stays right. It rises before the test, so ten levels are
    // accepted and the eleventh fails.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(++d) {}
        ~Level() { --depth; }
    } level(caseDepth_);
    if (caseDepth_ > kCaseNesting)
        throw SqlException(
            125, 15,
            "Case expressions may only be nested to level " + std::to_string(kCaseNesting) + ".",
            ErrorScope::Batch, e.line);
    BoundExpr r = Node(BoundKind::Case, e, SqlType{});
    r.simpleCase = e.simpleCase;
    r.hasElse = e.hasElse;
    std::size_t i = 0;
    // A CASE nested in a branch sets its own subject, so the outer one is kept here and put back
    // after the WHEN pairs.
    BoundExpr saved = subject_;
    if (e.simpleCase) {
        r.args.push_back(Expression(*e.args[i++], scope));
        // The input is bound once, as the first argument. Comparisons use a copy with its type but
        // without its operands or query, so the input is not repeated for each WHEN.
        subject_ = r.args.back();
        subject_.kind = BoundKind::Subject;
        subject_.args.clear();
        subject_.query.reset();
    }
    // Stops before the ELSE. CASE x WHEN 1 THEN 'a' ELSE 'b' has four arguments: whenEnd is 3, the
    // input took index 0, and the loop runs once with i at 1.
    std::size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
    bool first = true;
    for (; i < whenEnd; i += 2) {
        if (e.simpleCase)
            r.args.push_back(Compare("=", subject_, Expression(*e.args[i], scope), false));
        else
            r.args.push_back(Expression(*e.args[i], scope));
        BoundExpr then = Expression(*e.args[i + 1], scope);
        // The first result sets the type outright, and later ones, ELSE included, widen it to a
        // common type.
        r.type = first ? then.type : CommonType(r.type, then.type);
        first = false;
        r.args.push_back(std::move(then));
    }
    subject_ = std::move(saved);
    if (e.hasElse) {
        BoundExpr other = Expression(*e.args.back(), scope);
        r.type = CommonType(r.type, other.type);
        r.args.push_back(std::move(other));
    }
    return r;
}

BoundExpr Binder::Cast(const Expr& e, const Scope& scope) {
    BoundExpr a = Expression(*e.args[0], scope);
    const SqlType& to = e.castType.type;
    // A cast NULL becomes a NULL of the target type without the NULL literal mark, so comparisons
    // and operators treat it as an ordinary typed value.
    if (a.nullLiteral) return Node(BoundKind::Null, e, to);
    BoundExpr r = Node(BoundKind::Cast, e, to);
    r.args.push_back(std::move(a));
    // The second argument is the style number of CONVERT.
    if (e.args.size() > 1) r.args.push_back(Expression(*e.args[1], scope));
    return r;
}

BoundExpr Binder::Function(const Expr& e, const Scope& scope) {
    const BuiltinFunction* fn = FindBuiltin(e.op);
    if (!fn)
        throw SqlException(195, 15, "'" + e.op + "' is not a recognized function name.",
                           ErrorScope::Batch, e.line);
    switch (fn->form) {
        case CallForm::Aggregate:
            return Aggregate(*fn, e, scope);
        case CallForm::Call:
        case CallForm::DatePartOf:
            return Call(*fn, e, scope);
        // These three share NullForms, called after the switch.
        case CallForm::IsNull:
        case CallForm::NullIf:
        case CallForm::Coalesce:
            break;
    }
    return NullForms(*fn, e, scope);
}

BoundExpr Binder::Aggregate(const BuiltinFunction& fn, const Expr& e, const Scope& scope) {
    CheckArgumentCount(e, 1, 1);
    BoundExpr r = Node(BoundKind::Aggregate, e, kInt);
    r.function = &fn;
    r.distinct = e.distinct;
    // Must come before the argument is bound, because Expression rejects a star. Another aggregate
    // given a star therefore ends in that syntax error.
    if (fn.result == ResultRule::Int && e.args[0]->kind == ExprKind::Star) return r;  // count(*)
    r.args.push_back(Expression(*e.args[0], scope));
    const SqlType& x = r.args[0].type;
    if ((fn.result == ResultRule::Sum || fn.result == ResultRule::Average) &&
        (IsText(x.kind) || IsDate(x.kind)))
        throw SqlException(409, 16,
                           "The " + e.op + " or average aggregate operation cannot take a " +
                               std::string(TypeName(x.kind)) + " data type as an argument.",
                           ErrorScope::Batch);
    r.type = ResultType(fn, e, r.args);
    return r;
}

BoundExpr Binder::Call(const BuiltinFunction& fn, const Expr& e, const Scope& scope) {
    CheckArgumentCount(e, static_cast<std::size_t>(fn.minArguments),
                       static_cast<std::size_t>(fn.maxArguments));
    BoundExpr r = Node(BoundKind::Call, e, SqlType{});
    r.function = &fn;
    for (const auto& x : e.args) r.args.push_back(Expression(*x, scope));
    // Taken from the arguments as written. After the conversions below, a result typed by its
    // first argument would see varchar(30) or datetime instead.
    r.type = ResultType(fn, e, r.args);
    // Bit i of each mask stands for argument i, so a mask of 2 marks the second argument alone.
    // NULL literals are left unconverted, and so are binary values given to text arguments.
    for (std::size_t i = 0; i < r.args.size(); ++i) {
        BoundExpr& x = r.args[i];
        if ((fn.dateArguments >> i & 1) && !IsDate(x.type.kind) && !x.nullLiteral)
            x = Converted(std::move(x), kDateTime, Fit::Convert, true);
        // Numbers handed to text functions are converted to text first.
        if ((fn.textArguments >> i & 1) && !IsText(x.type.kind) && !x.nullLiteral &&
            !IsBinary(x.type.kind))
            x = Converted(std::move(x), VarChar(30), Fit::Convert, true);
    }
    return r;
}

BoundExpr Binder::NullForms(const BuiltinFunction& fn, const Expr& e, const Scope& scope) {
    CheckArgumentCount(e, static_cast<std::size_t>(fn.minArguments),
                       static_cast<std::size_t>(fn.maxArguments));
    std::vector<BoundExpr> a;
    for (const auto& x : e.args) a.push_back(Expression(*x, scope));
    // ISNULL(NULL, x) is simply x with its own type. Going on would convert x to the type of the
    // bare NULL.
    if (fn.form == CallForm::IsNull && a[0].nullLiteral) return std::move(a[1]);
    BoundExpr r = Node(fn.form == CallForm::NullIf ? BoundKind::NullIf : BoundKind::Call, e,
                       ResultType(fn, e, a));
    r.function = &fn;
    if (fn.form == CallForm::IsNull) {
        // Copied, not moved, because the next line still reads its type. ISNULL takes the type of
        // its first argument, so a replacement 'abcdef' for a varchar(3) column is cut to 'abc'.
        r.args.push_back(a[0]);
        r.args.push_back(Converted(std::move(a[1]), a[0].type, Fit::Convert, true));
    } else if (fn.form == CallForm::NullIf) {
        // Same arrangement as in a simple CASE: the first argument is held once, and the
        // comparison refers to it through a Subject node. The copy has to be made before the
        // original is moved.
        BoundExpr subject = a[0];
        subject.kind = BoundKind::Subject;
        subject.args.clear();
        subject.query.reset();
        r.args.push_back(std::move(a[0]));
        r.args.push_back(Compare("=", std::move(subject), std::move(a[1]), false));
    } else {
        // COALESCE arguments keep their own types; no conversions are added here.
        r.args = std::move(a);
    }
    return r;
}

// Entry point for binding an expression and the one the handlers return to for their operands. The
// scope is passed down unchanged, so operands resolve names as their parent does.
BoundExpr Binder::Expression(const Expr& e, const Scope& scope) {
    switch (e.kind) {
        case ExprKind::Literal:
            return Literal(e);
        case ExprKind::Null: {
            BoundExpr r = Node(BoundKind::Null, e, SqlType{});
            // Other methods recognise a bare NULL by this mark, not by the node's kind.
            r.nullLiteral = true;
            return r;
        }
        case ExprKind::Default:
            throw SqlException(156, 15, "Incorrect syntax near the keyword 'DEFAULT'.",
                               ErrorScope::Batch, e.line);
        case ExprKind::Column:
            return Column(e, scope);
        // A star is valid only inside count(*), which Aggregate takes out before its argument gets
        // here.
        case ExprKind::Star:
            throw SqlException(170, 15,
                               "Line " + std::to_string(e.line) + ": Incorrect syntax near '*'.",
                               ErrorScope::Batch, e.line);
        case ExprKind::Variable:
        case ExprKind::GlobalVariable:
            return Variable(e);
        case ExprKind::Unary:
            return Unary(e, scope);
        case ExprKind::Binary:
            return Binary(e, scope);
        case ExprKind::Compare: {
            BoundExpr a = Expression(*e.args[0], scope);
            BoundExpr b = Expression(*e.args[1], scope);
            // Looks at the syntax, so only a variable standing alone on one side counts: x = @v
            // does, x = @v + 1 does not, nor does a global such as @@rowcount.
            bool variable =
                e.args[0]->kind == ExprKind::Variable || e.args[1]->kind == ExprKind::Variable;
            return Compare(e.op, std::move(a), std::move(b), variable);
        }
        case ExprKind::And:
        case ExprKind::Or:
        case ExprKind::Not:
        // Conditions have type int in the bound tree, as comparisons and predicates do.
        case ExprKind::IsNull: {
            BoundExpr r = Node(e.kind == ExprKind::And   ? BoundKind::And
                               : e.kind == ExprKind::Or  ? BoundKind::Or
                               : e.kind == ExprKind::Not ? BoundKind::Not
                                                         : BoundKind::IsNull,
                               e, kInt);
            r.negated = e.negated;
            for (const auto& x : e.args) r.args.push_back(Expression(*x, scope));
            return r;
        }
        case ExprKind::Like:
        case ExprKind::Between:
        case ExprKind::InList:
            return Predicate(e, scope);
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
        case ExprKind::Convert:
            return Cast(e, scope);
    }
    // Reached only by a kind without a case above, and gives an empty node.
    return BoundExpr{};
}

}  // namespace sqlserver

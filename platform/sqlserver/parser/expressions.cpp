/*
 * Turns the tokens of an expression into a tree by recursive descent, with a method for each level
 * of precedence: OR, AND, NOT, predicates, the arithmetic and bitwise operators, signs, and single
 * operands. A level reads its operands from the next tighter one, so the tighter operator ends up
 * deeper in the tree. Parentheses, function arguments and CASE branches go back to ParseExpr, and
 * subqueries to ParseQuery. The methods share the cursor pos_ and leave it on the first token they
 * did not take. DepthGuard bounds the recursion and CheckChain the operator loops.
 */
#include "platform/sqlserver/parser/batchparser.h"

#include <algorithm>
#include <cstdlib>

namespace sqlserver {

// Joins to the left: "a or b or c" becomes Or(Or(a, b), c). ParseExpr enters here, so the guard
// counts a level whenever an expression nests in another. A pair of parentheses costs two levels,
// one here and one in ParsePrimary.
ExprPtr BatchParser::ParseOr() {
    DepthGuard guard(*this);
    ExprPtr left = ParseAnd();
    for (int terms = 0; IsWord("or"); ++terms) {
        // The loop adds no recursion, so DepthGuard does not see the tree growing deeper on its
        // left side. `terms` is the number of operators already joined, 0 at the first.
        CheckChain(terms);
        int line = Cur().line;
        ++pos_;
        auto e = std::make_unique<Expr>(ExprKind::Or, line);
        e->args.push_back(std::move(left));
        e->args.push_back(ParseAnd());
        left = std::move(e);
    }
    return left;
}

ExprPtr BatchParser::ParseAnd() {
    ExprPtr left = ParseNot();
    for (int terms = 0; IsWord("and"); ++terms) {
        CheckChain(terms);
        int line = Cur().line;
        ++pos_;
        auto e = std::make_unique<Expr>(ExprKind::And, line);
        e->args.push_back(std::move(left));
        e->args.push_back(ParseNot());
        left = std::move(e);
    }
    return left;
}

// Takes the whole predicate as its operand: "not a = b" is Not(Compare(a, b)). A run of NOTs
// recurses, hence the guard on this branch.
ExprPtr BatchParser::ParseNot() {
    if (IsWord("not")) {
        DepthGuard guard(*this);
        int line = Cur().line;
        ++pos_;
        auto e = std::make_unique<Expr>(ExprKind::Not, line);
        e->args.push_back(ParseNot());
        return e;
    }
    return ParsePredicate();
}

// Reads one value and at most one predicate over it. With no predicate word or operator behind it
// the plain value is returned, so the same path serves select items and conditions. A second
// comparison, as in "a = b = c", is left unread for the caller.
ExprPtr BatchParser::ParsePredicate() {
    if (IsWord("exists")) {
        int line = Cur().line;
        ++pos_;
        ExpectOp("(");
        auto e = std::make_unique<Expr>(ExprKind::Exists, line);
        e->select = ParseQuery();
        ExpectOp(")");
        return e;
    }
    ExprPtr left = ParseBitOr();
    int line = Cur().line;
    if (Cur().kind == TokenKind::Operator) {
        // Whole token texts are compared, so "<" does not match a "<=" token and the order of the
        // list is free.
        static const char* const ops[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
        for (const char* op : ops) {
            if (Cur().text != op) continue;
            ++pos_;
            std::string o = op;
            // The alternative spellings are folded, which leaves six operators for the readers of
            // the tree: "!<" is stored as ">=" and "!>" as "<=".
            if (o == "!=") o = "<>";
            if (o == "!<") o = ">=";
            if (o == "!>") o = "<=";
            if (IsWord("any") || IsWord("some") || IsWord("all")) {
                auto e = std::make_unique<Expr>(ExprKind::QuantifiedCompare, line);
                // SOME is stored as "any". The word must be tested before the cursor steps past
                // it.
                e->name = IsWord("all") ? "all" : "any";
                ++pos_;
                e->op = o;
                ExpectOp("(");
                e->select = ParseQuery();
                ExpectOp(")");
                e->args.push_back(std::move(left));
                return e;
            }
            auto e = std::make_unique<Expr>(ExprKind::Compare, line);
            e->op = o;
            e->args.push_back(std::move(left));
            e->args.push_back(ParseBitOr());
            return e;
        }
    }
    bool negated = false;
    // NOT is taken here just when the word after it shows that it belongs to the predicate;
    // otherwise the cursor stays on it.
    if (IsWord("not") && (IsWordAt(1, "like") || IsWordAt(1, "in") || IsWordAt(1, "between"))) {
        negated = true;
        ++pos_;
    }
    if (AcceptWord("is")) {
        auto e = std::make_unique<Expr>(ExprKind::IsNull, line);
        e->negated = AcceptWord("not");
        ExpectWord("null");
        e->args.push_back(std::move(left));
        return e;
    }
    if (AcceptWord("like")) {
        auto e = std::make_unique<Expr>(ExprKind::Like, line);
        e->negated = negated;
        e->args.push_back(std::move(left));
        e->args.push_back(ParseBitOr());
        // The escape character is an optional third argument, so the size of `args` tells whether
        // it was given.
        if (AcceptWord("escape")) e->args.push_back(ParseBitOr());
        return e;
    }
    if (AcceptWord("between")) {
        auto e = std::make_unique<Expr>(ExprKind::Between, line);
        e->negated = negated;
        e->args.push_back(std::move(left));
        e->args.push_back(ParseBitOr());
        // The bounds are read below the level of AND, so this AND is still there to be taken. "x
        // between 1 and 2 and y = 3" gives And(Between(x, 1, 2), Compare(y, 3)).
        ExpectWord("and");
        e->args.push_back(ParseBitOr());
        return e;
    }
    if (AcceptWord("in")) {
        ExpectOp("(");
        // A query counts as InSelect if SELECT directly follows the parenthesis. In "in ((select
        // ...))" it becomes a Subquery item of a list instead.
        if (IsWord("select")) {
            auto e = std::make_unique<Expr>(ExprKind::InSelect, line);
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->select = ParseQuery();
            ExpectOp(")");
            return e;
        }
        auto e = std::make_unique<Expr>(ExprKind::InList, line);
        e->negated = negated;
        e->args.push_back(std::move(left));
        // args[0] is the tested value and the items follow it. At least one is required: for "in
        // ()" ParseExpr fails on the closing parenthesis.
        do {
            e->args.push_back(ParseExpr());
        } while (AcceptOp(","));
        ExpectOp(")");
        return e;
    }
    if (negated) Fail();
    return left;
}

ExprPtr BatchParser::Binary(std::string op, ExprPtr a, ExprPtr b, int line) {
    auto e = std::make_unique<Expr>(ExprKind::Binary, line);
    e->op = std::move(op);
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return e;
}

ExprPtr BatchParser::ParseBitOr() {
    ExprPtr left = ParseAdditive();
    for (int terms = 0; IsOp("|") || IsOp("^"); ++terms) {
        CheckChain(terms);
        int line = Cur().line;
        std::string op = toks_[pos_++].text;
        left = Binary(op, std::move(left), ParseAdditive(), line);
    }
    return left;
}

// "&" shares the level of "+" and "-", tighter than "|" and "^": "a & b + c" is (a & b) + c, while
// "a | b + c" is a | (b + c).
ExprPtr BatchParser::ParseAdditive() {
    ExprPtr left = ParseMultiplicative();
    for (int terms = 0; IsOp("+") || IsOp("-") || IsOp("&"); ++terms) {
        CheckChain(terms);
        int line = Cur().line;
        std::string op = toks_[pos_++].text;
        left = Binary(op, std::move(left), ParseMultiplicative(), line);
    }
    return left;
}

ExprPtr BatchParser::ParseMultiplicative() {
    ExprPtr left = ParseUnary();
    for (int terms = 0; IsOp("*") || IsOp("/") || IsOp("%"); ++terms) {
        CheckChain(terms);
        int line = Cur().line;
        std::string op = toks_[pos_++].text;
        left = Binary(op, std::move(left), ParseUnary(), line);
    }
    return left;
}

// Signs bind tighter than "*" and may repeat. A plus leaves no node, and a minus before a number
// stays a Unary over the Literal; nothing is folded.
ExprPtr BatchParser::ParseUnary() {
    if (IsOp("-") || IsOp("+") || IsOp("~")) {
        DepthGuard guard(*this);
        int line = Cur().line;
        std::string op = toks_[pos_++].text;
        ExprPtr operand = ParseUnary();
        if (op == "+") return operand;
        auto e = std::make_unique<Expr>(ExprKind::Unary, line);
        e->op = op;
        e->args.push_back(std::move(operand));
        return e;
    }
    return ParsePrimary();
}

ExprPtr BatchParser::ParsePrimary() {
    DepthGuard guard(*this);
    const Token& t = Cur();
    int line = t.line;
    if (IsLiteral(t.kind)) {
        auto e = std::make_unique<Expr>(ExprKind::Literal, line);
        e->slot = t.slot;
        e->literalKind = static_cast<int>(t.kind);
        e->text = t.text;
        ++pos_;
        return e;
    }
    if (t.kind == TokenKind::Variable) {
        auto e = std::make_unique<Expr>(ExprKind::Variable, line);
        e->op = Lower(t.text);
        ++pos_;
        return e;
    }
    if (t.kind == TokenKind::GlobalVariable) {
        auto e = std::make_unique<Expr>(ExprKind::GlobalVariable, line);
        e->op = Lower(t.text);
        ++pos_;
        return e;
    }
    if (t.kind == TokenKind::Operator) {
        // Parentheses leave no node of their own; the grouping survives as the shape of the tree.
        if (t.text == "(") {
            ++pos_;
            if (IsWord("select")) {
                auto e = std::make_unique<Expr>(ExprKind::Subquery, line);
                e->select = ParseQuery();
                ExpectOp(")");
                return e;
            }
            ExprPtr inner = ParseExpr();
            ExpectOp(")");
            return inner;
        }
        Fail();
    }
    if (t.kind != TokenKind::Identifier) Fail();
    // A quoted identifier skips the keyword and function tests, so [null] or [case] is read as a
    // column name.
    if (!t.quoted) {
        if (EqualsNoCase(t.text, "null")) {
            ++pos_;
            return std::make_unique<Expr>(ExprKind::Null, line);
        }
        if (EqualsNoCase(t.text, "case")) return ParseCase();
        if (EqualsNoCase(t.text, "update") && IsOpAt(1, "(")) return ParseColumnUpdated();
        if (IsOpAt(1, "(") && (EqualsNoCase(t.text, "cast") || EqualsNoCase(t.text, "convert")))
            return ParseCast();
        // No function takes a bare SELECT: "n (select ...)" is a name, then a query.
        if (IsOpAt(1, "(") && !IsWordAt(2, "select") &&
            (!IsReservedWord(t.text) || EqualsNoCase(t.text, "left") ||
             EqualsNoCase(t.text, "right") || EqualsNoCase(t.text, "identity")))
            return ParseFunction();
        // Comes after the tests above because they admit reserved words in certain places, such as
        // LEFT before a parenthesis.
        if (IsReservedWord(t.text)) Fail();
    }
    // A column: name, t.name, db.owner.t.name, t.*
    std::vector<std::string> parts;
    parts.push_back(t.text);
    ++pos_;
    // An omitted middle part is kept as an empty string. For "db..t.c" the second dot pushes ""
    // and the next turn consumes it, giving db, "", t, c.
    while (IsOp(".")) {
        ++pos_;
        if (IsOp("*")) {
            ++pos_;
            auto e = std::make_unique<Expr>(ExprKind::Star, line);
            // Before a star the parts are all qualifiers, so the last one is the table: "o.t.*"
            // has name t and owner o.
            e->qualifier.name = parts.back();
            if (parts.size() >= 2) e->qualifier.owner = parts[parts.size() - 2];
            if (parts.size() >= 3) e->qualifier.database = parts[parts.size() - 3];
            return e;
        }
        if (IsOp(".")) {
            parts.push_back("");
            continue;
        }
        if (Cur().kind != TokenKind::Identifier) Fail();
        parts.push_back(toks_[pos_++].text);
    }
    if (parts.size() > 4) Fail();
    auto e = std::make_unique<Expr>(ExprKind::Column, line);
    // Parts are assigned from the end, since the leading ones are optional: "o.t.c" is column c of
    // table t with owner o.
    e->name = parts.back();
    if (parts.size() >= 2) e->qualifier.name = parts[parts.size() - 2];
    if (parts.size() >= 3) e->qualifier.owner = parts[parts.size() - 3];
    if (parts.size() >= 4) e->qualifier.database = parts[parts.size() - 4];
    return e;
}

// `args` is flat: the input if simpleCase, then WHEN and THEN in pairs, then the ELSE if hasElse.
// The flags are needed to read it: "case x when 1 then 2 else 3 end" and "case when a then b when
// c then d end" both hold four entries.
ExprPtr BatchParser::ParseCase() {
    int line = Cur().line;
    ++pos_;
    auto e = std::make_unique<Expr>(ExprKind::Case, line);
    if (!IsWord("when")) {
        e->simpleCase = true;
        e->args.push_back(ParseExpr());
    }
    if (!IsWord("when")) Fail();
    while (AcceptWord("when")) {
        e->args.push_back(ParseExpr());
        ExpectWord("then");
        e->args.push_back(ParseExpr());
    }
    if (AcceptWord("else")) {
        e->hasElse = true;
        e->args.push_back(ParseExpr());
    }
    ExpectWord("end");
    return e;
}

// The caller has checked the word and the parenthesis after it, which are skipped together.
// CONVERT gives its type first, CAST last.
ExprPtr BatchParser::ParseCast() {
    int line = Cur().line;
    bool convert = EqualsNoCase(Cur().text, "convert");
    pos_ += 2;
    auto e = std::make_unique<Expr>(convert ? ExprKind::Convert : ExprKind::Cast, line);
    bool lengthGiven = false;
    if (convert) {
        e->castType = ParseTypeSpec();
        // Copied at once, because a cast inside the argument overwrites castLength_. In
        // "convert(varchar, cast(x as char(5)))" a later read would see the inner length and miss
        // the default for varchar.
        lengthGiven = castLength_;
        ExpectOp(",");
        e->args.push_back(ParseExpr());
        if (AcceptOp(",")) {
            if (Cur().kind == TokenKind::Integer) MarkStructural(Cur());
            e->args.push_back(ParseExpr());
        }
    } else {
        e->args.push_back(ParseExpr());
        ExpectWord("as");
        e->castType = ParseTypeSpec();
        lengthGiven = castLength_;
    }
    // An unknown type is refused before its kind picks a default length. That length counts bytes,
    // so nchar and nvarchar get 60 for the same 30 characters.
    if (!e->castType.known) Fail();
    // A text or binary type without a length converts to 30 characters.
    if (!lengthGiven && (IsText(e->castType.type.kind) || IsBinary(e->castType.type.kind)) &&
        e->castType.type.kind != TypeKind::Text && e->castType.type.kind != TypeKind::NText &&
        e->castType.type.kind != TypeKind::Image)
        e->castType.type.length =
            e->castType.type.kind == TypeKind::NChar || e->castType.type.kind == TypeKind::NVarChar
                ? 60
                : 30;
    ExpectOp(")");
    return e;
}

// Expects the cursor on the name with a parenthesis next. Neither the name nor the number of
// arguments is checked here.
ExprPtr BatchParser::ParseFunction() {
    int line = Cur().line;
    auto e = std::make_unique<Expr>(ExprKind::Function, line);
    e->op = Lower(Cur().text);
    pos_ += 2;
    if (AcceptOp(")")) return e;
    // The star is accepted for COUNT alone; in another function it reaches ParsePrimary, which
    // fails on it.
    if ((e->op == "count") && IsOp("*")) {
        ++pos_;
        ExpectOp(")");
        e->args.push_back(std::make_unique<Expr>(ExprKind::Star, line));
        return e;
    }
    if (AcceptWord("distinct"))
        e->distinct = true;
    else
        AcceptWord("all");
    bool datePartFunction =
        e->op == "dateadd" || e->op == "datediff" || e->op == "datepart" || e->op == "datename";
    do {
        if (datePartFunction && e->args.empty() && Cur().kind == TokenKind::Identifier) {
            // The date part is a word, not a column.
            auto part = std::make_unique<Expr>(ExprKind::Literal, Cur().line);
            part->literalKind = static_cast<int>(TokenKind::Identifier);
            part->text = Lower(Cur().text);
            ++pos_;
            e->args.push_back(std::move(part));
            // In a do-while this jumps to the condition, so the comma after the date part is still
            // consumed.
            continue;
        }
        e->args.push_back(ParseExpr());
    } while (AcceptOp(","));
    ExpectOp(")");
    return e;
}

}  // namespace sqlserver

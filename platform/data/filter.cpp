/*
 * Turns a filter text into a tree of conditions and tests records against it. Tokenize cuts the
 * text into tokens, Parser builds Node objects from them by recursive descent, and
 * FilterExpression owns the root. Bind must run before Evaluate, because it fills in the field
 * pointers that evaluation reads and converts some text constants to their field's type. Evaluate
 * then walks the tree with Eval, taking current values from the bound fields, so one bound tree
 * serves record after record. Errors in the text, in field names or in constant types leave
 * through FilterError as EDatabaseError.
 */
#include "platform/data/filter.h"

#include <cctype>
#include <cmath>

#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace data {

namespace {

// Minus is kept apart from Op because it serves only as the sign of a number constant; the grammar
// has no arithmetic.
enum class Tok { End, Name, Text, Number, LParen, RParen, Op, Minus };

struct Token {
    Tok kind = Tok::End;
    std::string text;  // the name, the text's value, the number or the operator
    // Set for names written in brackets, so that [NOT] or [Null] is taken as a field name and not
    // as a key word.
    bool bracketed = false;
};

// Being noreturn, it can end a branch that would otherwise have to produce a value, as in the
// default case of Parser::Operand.
[[noreturn]] void FilterError(const std::string& message) {
    throw base::EDatabaseError(message);
}

// Cuts the text in one pass without judging the order of the tokens. The result is never empty,
// since an End token closes it even for a blank text.
std::vector<Token> Tokenize(const std::string& s) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Control characters such as tabs and line breaks count as blanks too.
        if (c <= ' ') {
            ++i;
            continue;
        }
        Token t;
        if (c == '\'') {
            t.kind = Tok::Text;
            ++i;
            // A doubled quote adds one quote and goes on, a single one ends the text: 'it''s'
            // yields it's. The end of input is tested first on each turn, so s[i] is not read past
            // the end.
            for (;;) {
                if (i >= s.size()) FilterError("Unterminated string constant");
                if (s[i] == '\'') {
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        t.text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.text += s[i++];
            }
        } else if (c == '[') {
            // The first ']' ends the name, so a name cannot contain one. Blanks and punctuation
            // between the brackets are kept as they are.
            std::size_t close = s.find(']', i + 1);
            if (close == std::string::npos) FilterError("Unterminated field name");
            t.kind = Tok::Name;
            t.bracketed = true;
            t.text = s.substr(i + 1, close - i - 1);
            i = close + 1;
        } else if ((c >= '0' && c <= '9') ||
                   (c == '.' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9')) {
            // Takes any run of digits and points, so 1.2.3 becomes a single token and it is left
            // to Operand to convert or reject it. Exponents are not read: 1e5 splits into the
            // number 1 and the name e5.
            t.kind = Tok::Number;
            while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) t.text += s[i++];
        } else if (std::isalpha(c) || c == '_' || c >= 0x80) {
            // Bytes from 0x80 up are accepted as letters, which keeps the multi-byte characters of
            // a UTF-8 name together.
            t.kind = Tok::Name;
            while (i < s.size()) {
                unsigned char d = static_cast<unsigned char>(s[i]);
                if (!(std::isalnum(d) || d == '_' || d >= 0x80)) break;
                t.text += s[i++];
            }
        } else if (c == '(' || c == ')') {
            t.kind = c == '(' ? Tok::LParen : Tok::RParen;
            t.text = std::string(1, static_cast<char>(c));
            ++i;
        } else if (c == '-') {
            t.kind = Tok::Minus;
            t.text = "-";
            ++i;
        } else if (c == '=' || c == '<' || c == '>') {
            t.kind = Tok::Op;
            t.text = std::string(1, static_cast<char>(c));
            ++i;
            if (i < s.size() && (s[i] == '=' || (c == '<' && s[i] == '>'))) t.text += s[i++];
        } else {
            FilterError("Invalid filter expression character: '" + std::string(1, s[i]) + "'");
        }
        tokens.push_back(std::move(t));
    }
    // The parser stops on this End token and never steps over it, which is why Peek needs no
    // bounds check.
    tokens.push_back(Token{});
    return tokens;
}

}  // namespace

// One tree node for all kinds; which members are meaningful depends on kind. Nodes own their
// children, so releasing the root releases the tree.
struct FilterExpression::Node {
    enum Kind { Or, And, Not, Compare, Like, IsNull, Field, Constant } kind;
    std::string op;  // of a comparison
    // Two for Or, And, Compare and Like, one for Not and IsNull, none for Field and Constant. Eval
    // indexes them without checking, so new code that builds nodes must keep these counts.
    std::vector<std::unique_ptr<Node>> children;
    // Field
    std::string name;
    // Null until BindNode sets it, and not owned. The field object must stay alive for as long as
    // the expression is evaluated.
    TField* field = nullptr;
    // Constant
    Variant value;
    // BindNode also sets this when it converts a text for a numeric field. It keeps the constant
    // out of a further conversion and out of the '*' prefix match.
    bool number = false;  // the constant was written as a number
};

namespace {

using Node = FilterExpression::Node;

// Each grammar method starts at pos_ and leaves it on the first token it did not use. Condition
// calls Term and Term calls Factor, so AND binds tighter than OR.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    std::unique_ptr<Node> ParseAll() {
        auto node = Condition();
        // Condition stops at the first token it cannot use, so leftovers as in "a = 1 2" or "a =
        // 1)" are noticed only here.
        if (Peek().kind != Tok::End) FilterError("Filter expression incorrectly terminated");
        return node;
    }

private:
    const Token& Peek() const { return t_[pos_]; }
    bool IsWord(const char* word) const {
        return Peek().kind == Tok::Name && !Peek().bracketed && base::SameText(Peek().text, word);
    }
    std::string Found() const {
        return Peek().kind == Tok::End ? "nothing" : "'" + Peek().text + "'";
    }
    static std::unique_ptr<Node> Make(Node::Kind kind) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        return n;
    }

    std::unique_ptr<Node> Condition() {
        auto left = Term();
        // The loop nests to the left: a OR b OR c becomes Or(Or(a, b), c), which Eval tests in
        // written order.
        while (IsWord("OR")) {
            ++pos_;
            auto n = Make(Node::Or);
            n->children.push_back(std::move(left));
            n->children.push_back(Term());
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> Term() {
        auto left = Factor();
        while (IsWord("AND")) {
            ++pos_;
            auto n = Make(Node::And);
            n->children.push_back(std::move(left));
            n->children.push_back(Factor());
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> Factor() {
        if (IsWord("NOT")) {
            ++pos_;
            auto n = Make(Node::Not);
            // Recursing into Factor makes NOT cover a whole comparison but no following AND: NOT a
            // = 1 AND b = 2 means (NOT a = 1) AND b = 2.
            n->children.push_back(Factor());
            return n;
        }
        // A parenthesis here opens a condition, not an operand. In "(a) = 1" the group ends after
        // a, and the "=" is then reported by ParseAll as a wrong ending.
        if (Peek().kind == Tok::LParen) {
            ++pos_;
            auto inner = Condition();
            if (Peek().kind != Tok::RParen) FilterError("')' expected but " + Found() + " found");
            ++pos_;
            return inner;
        }
        auto left = Operand();
        if (Peek().kind == Tok::Op) {
            auto n = Make(Node::Compare);
            n->op = Peek().text;
            ++pos_;
            n->children.push_back(std::move(left));
            n->children.push_back(Operand());
            return NullTest(std::move(n));
        }
        bool negate = false;
        // After an operand, NOT can only introduce LIKE; the form with NULL is written IS NOT NULL
        // and handled below.
        if (IsWord("NOT")) {
            negate = true;
            ++pos_;
            if (!IsWord("LIKE")) FilterError("LIKE expected but " + Found() + " found");
        }
        if (IsWord("LIKE")) {
            ++pos_;
            auto n = Make(Node::Like);
            n->children.push_back(std::move(left));
            n->children.push_back(Operand());
            // Only the pattern is checked. A NULL on the left is accepted and makes the test false
            // in Eval.
            if (IsNullConstant(*n->children[1])) FilterError("NULL only allowed with '=' and '<>'");
            return negate ? Negate(std::move(n)) : std::move(n);
        }
        if (IsWord("IS")) {
            ++pos_;
            bool isNot = false;
            if (IsWord("NOT")) {
                isNot = true;
                ++pos_;
            }
            if (!IsWord("NULL")) FilterError("NULL expected but " + Found() + " found");
            ++pos_;
            auto n = Make(Node::IsNull);
            n->children.push_back(std::move(left));
            return isNot ? Negate(std::move(n)) : std::move(n);
        }
        // A constant cannot be a condition by itself, so a lone TRUE is rejected. Whether a lone
        // field is Boolean is not known before binding and is checked by CheckCondition.
        if (left->kind != Node::Field) FilterError("Incorrectly formed filter expression");
        return left;
    }

    static bool IsNullConstant(const Node& n) {
        return n.kind == Node::Constant && n.value.IsNull();
    }

    static std::unique_ptr<Node> Negate(std::unique_ptr<Node> inner) {
        auto n = Make(Node::Not);
        n->children.push_back(std::move(inner));
        return n;
    }

    // "x = NULL" and "x <> NULL" mean IS NULL and IS NOT NULL; other operators with NULL are
    // an error.
    static std::unique_ptr<Node> NullTest(std::unique_ptr<Node> cmp) {
        bool leftNull = IsNullConstant(*cmp->children[0]);
        bool rightNull = IsNullConstant(*cmp->children[1]);
        if (!leftNull && !rightNull) return cmp;
        if (cmp->op != "=" && cmp->op != "<>") FilterError("NULL only allowed with '=' and '<>'");
        auto test = Make(Node::IsNull);
        // Keeps the side that is not NULL. When both are, as in NULL = NULL, the right one is kept
        // and the test is true.
        test->children.push_back(std::move(cmp->children[leftNull ? 1 : 0]));
        return cmp->op == "=" ? std::move(test) : Negate(std::move(test));
    }

    // Reads one operand and steps past it. The reference t stays usable after pos_ moves because
    // t_ is not changed during parsing.
    std::unique_ptr<Node> Operand() {
        const Token& t = Peek();
        switch (t.kind) {
            case Tok::Text: {
                auto n = Make(Node::Constant);
                n->value = Variant(t.text);
                ++pos_;
                return n;
            }
            case Tok::Minus:
            case Tok::Number: {
                std::string text;
                if (t.kind == Tok::Minus) {
                    ++pos_;
                    if (Peek().kind != Tok::Number)
                        FilterError("Expression expected but " + Found() + " found");
                    text = "-";
                }
                // The sign is joined to the digits before conversion, so -9223372036854775808 is
                // converted as a whole; its digits alone would exceed a 64-bit signed integer.
                text += Peek().text;
                ++pos_;
                auto n = Make(Node::Constant);
                n->number = true;
                std::int64_t i = 0;
                double d = 0;
                // Whole numbers are tried first, so 12 is held as an integer, while 1.5 goes on to
                // the floating-point conversion.
                if (base::TryStrToInt64(text, i))
                    n->value = Variant(i);
                else if (base::TryStrToFloat(text, d))
                    n->value = Variant(d);
                else
                    FilterError("Constant out of range");
                return n;
            }
            case Tok::Name: {
                if (!t.bracketed && base::SameText(t.text, "NULL")) {
                    ++pos_;
                    // The value is left at its default, which IsNullConstant and Eval recognise
                    // through IsNull.
                    return Make(Node::Constant);
                }
                if (!t.bracketed &&
                    (base::SameText(t.text, "TRUE") || base::SameText(t.text, "FALSE"))) {
                    auto n = Make(Node::Constant);
                    n->value = Variant(base::SameText(t.text, "TRUE"));
                    ++pos_;
                    return n;
                }
                if (!t.bracketed) {
                    // Catches a key word where an operand is due, as in "a = AND", instead of
                    // looking for a field of that name. Brackets lift the restriction.
                    for (const char* word : {"AND", "OR", "NOT", "LIKE", "IS"})
                        if (base::SameText(t.text, word))
                            FilterError("Expression expected but " + Found() + " found");
                }
                auto n = Make(Node::Field);
                n->name = t.text;
                ++pos_;
                return n;
            }
            default:
                FilterError("Expression expected but " + Found() + " found");
        }
    }

    std::vector<Token> t_;
    std::size_t pos_ = 0;
};

bool IsDateType(TFieldType type) {
    return type == ftDate || type == ftDateTime;
}

// Resolves fields and then adapts constants, changing the tree in place. Blob fields are refused
// wherever they appear, even under IS NULL.
void BindNode(Node& n, const TDataSet& dataSet) {
    if (n.kind == Node::Field) {
        n.field = dataSet.FindField(n.name);
        if (!n.field) FilterError("Field '" + n.name + "' not found");
        if (n.field->DataType() == ftBlob)
            FilterError("Field '" + n.name + "' cannot be used in a filter expression");
    }
    // Children come first because the conversion below reads the data type of their resolved
    // fields.
    for (auto& c : n.children) BindNode(*c, dataSet);
    if (n.kind != Node::Compare) return;
    // A constant compared with a number or date field must read as one; it is converted now.
    for (int side = 0; side < 2; ++side) {
        // Both directions are tried, so '5' = a is treated like a = '5'. For a numeric field '5'
        // becomes the number 5, while 'abc' or '5*' raises a type mismatch unless it converts to a
        // number.
        Node& f = *n.children[side];
        Node& k = *n.children[1 - side];
        if (f.kind != Node::Field || k.kind != Node::Constant || k.number) continue;
        if (k.value.Type() != VarType::String) continue;
        TFieldType type = f.field->DataType();
        if (IsNumericType(type)) {
            double d = 0;
            if (!base::TryStrToFloat(k.value.AsString(), d))
                FilterError("Type mismatch in expression");
            k.value = Variant(d);
            k.number = true;
        } else if (IsDateType(type)) {
            base::TDateTime d = 0;
            if (!base::TryStrToDateTime(k.value.AsString(), d))
                FilterError("Type mismatch in expression");
            // The value now has type DateTime, which IsNumberValue accepts, so dates are compared
            // by value and not by their written form.
            k.value = Variant::FromDateTime(d);
        }
    }
}

// A field that stands alone as a condition must be Boolean.
void CheckCondition(const Node& n) {
    if (n.kind == Node::Field && n.field->DataType() != ftBoolean)
        FilterError("Type mismatch in expression");
    // Descends only through the logical nodes; fields below Compare, Like and IsNull are operands
    // and may have other types. It reads n.field, so BindNode must have run.
    if (n.kind == Node::Or || n.kind == Node::And || n.kind == Node::Not)
        for (const auto& c : n.children) CheckCondition(*c);
}

Variant NodeValue(const Node& n) {
    return n.kind == Node::Field ? n.field->Value() : n.value;
}

bool IsNumberValue(const Variant& v) {
    switch (v.Type()) {
        case VarType::Integer:
        case VarType::Double:
        case VarType::Currency:
        case VarType::DateTime:
            return true;
        default:
            return false;
    }
}

std::string Fold(std::string s, bool caseInsensitive) {
    return caseInsensitive ? base::UpperCase(s) : s;
}

int Sign(double d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Compares two non-null values: as numbers when both are numbers (or one is a number and the
// other a text that reads as one), as Booleans when one is Boolean, else as texts.
int CompareValues(const Variant& a, const Variant& b, bool caseInsensitive) {
    if (a.Type() == VarType::Boolean || b.Type() == VarType::Boolean) {
        try {
            return static_cast<int>(a.AsBoolean()) - static_cast<int>(b.AsBoolean());
        } catch (const EVariantError&) {
        }
    }
    if (IsNumberValue(a) || IsNumberValue(b)) {
        double x = 0, y = 0;
        // x and y receive a value here only for a side that is text; a side that is a number is
        // filled in further down. If the text does not read as a number, both sides are compared
        // as texts.
        bool okA = IsNumberValue(a) || base::TryStrToFloat(a.AsString(), x);
        bool okB = IsNumberValue(b) || base::TryStrToFloat(b.AsString(), y);
        if (okA && okB) {
            // Two Currency values are compared in their own type, without a detour through
            // floating point.
            if (a.Type() == VarType::Currency && b.Type() == VarType::Currency)
                return a.AsCurrency() < b.AsCurrency() ? -1
                                                       : (b.AsCurrency() < a.AsCurrency() ? 1 : 0);
            if (IsNumberValue(a)) x = a.AsFloat();
            if (IsNumberValue(b)) y = b.AsFloat();
            return Sign(x - y);
        }
    }
    std::string x = Fold(a.AsString(), caseInsensitive);
    std::string y = Fold(b.AsString(), caseInsensitive);
    return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
}

// Length in bytes of the character at i, which must be inside s. A sequence cut off by the end is
// shortened to what is left: a three-byte lead with one byte after it gives 2.
std::size_t CharLength(const std::string& s, std::size_t i) {
    std::size_t n = base::Utf8SequenceLength(static_cast<unsigned char>(s[i]));
    return i + n > s.size() ? s.size() - i : n;
}

// '%' matches any run of characters and '_' one character (a whole UTF-8 sequence). The
// greedy match with one remembered '%' takes time proportional to the product of the lengths
// at worst, whatever the pattern.
bool LikeMatch(const std::string& text, const std::string& pat) {
    const std::size_t none = std::string::npos;
    std::size_t ti = 0, pi = 0, starP = none, starT = 0;
    while (ti < text.size()) {
        if (pi < pat.size() && pat[pi] == '%') {
            starP = ++pi;
            starT = ti;
            continue;
        }
        if (pi < pat.size()) {
            std::size_t tl = CharLength(text, ti);
            if (pat[pi] == '_') {
                ti += tl;
                ++pi;
                continue;
            }
            std::size_t pl = CharLength(pat, pi);
            if (tl == pl && text.compare(ti, tl, pat, pi, pl) == 0) {
                ti += tl;
                pi += pl;
                continue;
            }
        }
        // On a mismatch, or with the pattern used up while text remains, the last '%' takes one
        // more character and matching resumes after it. For "abcb" and "%b", the b at index 1 fits
        // but leaves text over, so the '%' grows until the final b ends both.
        if (starP == none) return false;
        starT += CharLength(text, starT);
        ti = starT;
        pi = starP;
    }
    while (pi < pat.size() && pat[pi] == '%') ++pi;
    return pi == pat.size();
}

// Logic is two-valued: a test on Null gives plain false, so NOT turns it into true. With a Null in
// a, both NOT (a = 1) and a NOT LIKE 'x%' hold. Or and And skip their second child when the first
// decides.
bool Eval(const Node& n, TFilterOptions options) {
    bool ci = (options & foCaseInsensitive) != 0;
    switch (n.kind) {
        case Node::Or:
            return Eval(*n.children[0], options) || Eval(*n.children[1], options);
        case Node::And:
            return Eval(*n.children[0], options) && Eval(*n.children[1], options);
        case Node::Not:
            return !Eval(*n.children[0], options);
        case Node::IsNull:
            return NodeValue(*n.children[0]).IsNull();
        case Node::Field: {
            Variant v = n.field->Value();
            // A Null Boolean field counts as false, and the test comes before the conversion.
            return !v.IsNull() && v.AsBoolean();
        }
        case Node::Constant:
            return false;
        case Node::Like: {
            Variant a = NodeValue(*n.children[0]);
            Variant b = NodeValue(*n.children[1]);
            if (a.IsNull() || b.IsNull()) return false;
            return LikeMatch(Fold(a.AsString(), ci), Fold(b.AsString(), ci));
        }
        case Node::Compare: {
            const Node& l = *n.children[0];
            const Node& r = *n.children[1];
            Variant a = NodeValue(l);
            Variant b = NodeValue(r);
            if (a.IsNull() || b.IsNull()) return false;
            if ((n.op == "=" || n.op == "<>") && !(options & foNoPartialCompare)) {
                // A text constant ending in '*' against a field: a prefix match.
                const Node* k =
                    r.kind == Node::Constant ? &r : (l.kind == Node::Constant ? &l : nullptr);
                const Node* f = k == &r ? &l : &r;
                if (k && f->kind == Node::Field && !k->number &&
                    k->value.Type() == VarType::String) {
                    const std::string& pattern = k->value.AsBytes();
                    if (!pattern.empty() && pattern.back() == '*') {
                        std::string prefix = Fold(pattern.substr(0, pattern.size() - 1), ci);
                        std::string text = Fold(f->field->AsString(), ci);
                        // Only the first prefix.size() bytes take part, so 'Sm*' accepts Smith. A
                        // text shorter than the prefix does not match, and '*' alone has an empty
                        // prefix that matches any non-null value.
                        bool match = text.compare(0, prefix.size(), prefix) == 0;
                        return n.op == "=" ? match : !match;
                    }
                }
            }
            int c = CompareValues(a, b, ci);
            if (n.op == "=") return c == 0;
            if (n.op == "<>") return c != 0;
            if (n.op == "<") return c < 0;
            if (n.op == ">") return c > 0;
            if (n.op == "<=") return c <= 0;
            return c >= 0;
        }
    }
    return false;
}

}  // namespace

// Defined here because destroying root_ needs the complete Node type, which the header only
// declares.
FilterExpression::~FilterExpression() = default;

std::unique_ptr<FilterExpression> FilterExpression::Parse(const std::string& text) {
    // The constructor is private, so std::make_unique could not call it. If parsing throws, e
    // releases the half-built object.
    std::unique_ptr<FilterExpression> e(new FilterExpression());
    e->root_ = Parser(Tokenize(text)).ParseAll();
    return e;
}

// The tree is bound before it is checked, since CheckCondition reads the types of the resolved
// fields. If either step raises, the tree may already be partly bound.
void FilterExpression::Bind(const TDataSet& dataSet) {
    BindNode(*root_, dataSet);
    CheckCondition(*root_);
}

// Options are passed per call and not stored, so the same bound expression can be evaluated with
// different ones.
bool FilterExpression::Evaluate(TFilterOptions options) const {
    return Eval(*root_, options);
}

}  // namespace data

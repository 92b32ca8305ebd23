/*
 * Works out result types from operand types or a literal's text alone, with no value computed.
 * Arithmetic first settles null and text operands, then tries float, integer and money results,
 * and only what is left reaches the precision and scale formulas. Those formulas, the merging of
 * exact types and the typing of long or decimal literals end in one helper that keeps precision
 * within 38. The functions share no mutable state, so they can be called in any order.
 */
#include "platform/sqlserver/binder/typerules.h"

#include <algorithm>

#include "platform/base/gbk.h"
#include "platform/sqlserver/lexer/lexer.h"

namespace sqlserver {

namespace {

// Precision and scale of a type taken as an exact number.
void AsExact(const SqlType& t, int& p, int& s) {
    switch (t.kind) {
        case TypeKind::Bit:
            p = 1, s = 0;
            return;
        case TypeKind::TinyInt:
            p = 3, s = 0;
            return;
        case TypeKind::SmallInt:
            p = 5, s = 0;
            return;
        case TypeKind::Int:
            p = 10, s = 0;
            return;
        case TypeKind::Money:
            p = 19, s = 4;
            return;
        case TypeKind::SmallMoney:
            p = 10, s = 4;
            return;
        default:
            // A precision of zero counts as unset and becomes 18.
            p = t.precision ? t.precision : 18, s = t.scale;
            return;
    }
}

// Digits over 38 are taken from the scale first, to spare the integer part: (51,18) is 13 over and
// becomes (38,5).
SqlType Numeric(int p, int s) {
    if (p > 38) {
        s = std::max(0, s - (p - 38));
        p = 38;
    }
    if (s > p) s = p;
    return CompleteType(TypeKind::Numeric, 0, p, s, false, true);
}

}  // namespace

SqlType ArithmeticType(const std::string& op, const SqlType& a, const SqlType& b) {
    // An untyped NULL counts as int, and text takes the kind of the other operand.
    TypeKind ka = a.kind == TypeKind::Null ? TypeKind::Int : a.kind;
    TypeKind kb = b.kind == TypeKind::Null ? TypeKind::Int : b.kind;
    if (IsText(ka)) ka = kb;
    if (IsText(kb)) kb = ka;
    if (IsApprox(ka) || IsApprox(kb)) return CompleteType(TypeKind::Float, 0, 0, 0, false, false);
    // These operators keep the higher-ranking integer type, so tinyint % tinyint stays tinyint
    // where + would give int. Operands that are not both integers go on to the rules below.
    if (op == "&" || op == "|" || op == "^" || op == "%") {
        if (IsInteger(ka) && IsInteger(kb)) {
            TypeKind k = Precedence(ka) >= Precedence(kb) ? ka : kb;
            return CompleteType(k, 0, 0, 0, false, false);
        }
    }
    bool moneyA = ka == TypeKind::Money || ka == TypeKind::SmallMoney;
    bool moneyB = kb == TypeKind::Money || kb == TypeKind::SmallMoney;
    // Beside a numeric or decimal, money is instead treated as an exact number with scale 4.
    if ((moneyA || moneyB) && !(ka == TypeKind::Numeric || ka == TypeKind::Decimal ||
                                kb == TypeKind::Numeric || kb == TypeKind::Decimal))
        return CompleteType(TypeKind::Money, 0, 0, 0, false, false);
    if (IsInteger(ka) && IsInteger(kb)) {
        TypeKind k = Precedence(ka) >= Precedence(kb) ? ka : kb;
        if (k == TypeKind::Bit || k == TypeKind::TinyInt || k == TypeKind::SmallInt)
            k = TypeKind::Int;
        return CompleteType(k, 0, 0, 0, false, false);
    }
    int p1, s1, p2, s2;
    AsExact(MakeType(ka, 0, a.precision, a.scale), p1, s1);
    AsExact(MakeType(kb, 0, b.precision, b.scale), p2, s2);
    if (op == "*") return Numeric(p1 + p2 + 1, s1 + s2);
    if (op == "/") {
        // (10,2) / (5,1) gets scale max(6, 2+5+1) = 8 and precision 10-2+1+8 = 17.
        int s = std::max(6, s1 + p2 + 1);
        return Numeric(p1 - s1 + s2 + s, s);
    }
    // The extra digit holds a carry: (5,2) + (6,4) keeps 4 decimals and 3 integer digits, giving
    // (8,4).
    int s = std::max(s1, s2);
    return Numeric(s + std::max(p1 - s1, p2 - s2) + 1, s);
}

SqlType CommonType(const SqlType& a, const SqlType& b) {
    if (a.kind == TypeKind::Null) return b;
    if (b.kind == TypeKind::Null) return a;
    if (IsText(a.kind) && IsText(b.kind)) {
        TypeKind k = Precedence(a.kind) >= Precedence(b.kind) ? a.kind : b.kind;
        // Char of one kind mixed with another text kind must not force padding, so the result
        // varies in length.
        if (a.kind != b.kind && (k == TypeKind::Char)) k = TypeKind::VarChar;
        return MakeType(k, std::max(a.length, b.length));
    }
    if ((a.kind == TypeKind::Numeric || a.kind == TypeKind::Decimal) &&
        (b.kind == TypeKind::Numeric || b.kind == TypeKind::Decimal || IsInteger(b.kind))) {
        int p1, s1, p2, s2;
        AsExact(a, p1, s1);
        AsExact(b, p2, s2);
        int s = std::max(s1, s2);
        // No carry digit here, as values are only merged: (5,2) with int gives (12,2).
        return Numeric(std::max(p1 - s1, p2 - s2) + s, s);
    }
    // Swapped operands meet the branch above, so the recursion goes one level deep.
    if ((b.kind == TypeKind::Numeric || b.kind == TypeKind::Decimal) && IsInteger(a.kind))
        return CommonType(b, a);
    return Precedence(a.kind) >= Precedence(b.kind) ? a : b;
}

SqlType LiteralType(int tokenKind, std::string_view text) {
    switch (static_cast<TokenKind>(tokenKind)) {
        case TokenKind::String: {
            int len = static_cast<int>(base::GbkLength(text));
            return MakeType(TypeKind::VarChar, std::max(len, 1));
        }
        case TokenKind::Integer: {
            std::size_t nz = text.find_first_not_of('0');
            int digits = nz == std::string_view::npos ? 1 : static_cast<int>(text.size() - nz);
            static const SqlType kInt = CompleteType(TypeKind::Int, 0, 0, 0, false, false);
            // Ten-digit texts of equal length compare as numbers do: 2147483647 is int, 2147483648
            // numeric(10,0). All zeros count as one digit, so substr never sees npos.
            if (digits <= 9 || (digits == 10 && text.substr(nz) <= "2147483647")) return kInt;
            return Numeric(std::max(digits, 1), 0);
        }
        case TokenKind::Decimal: {
            std::size_t dot = text.find('.');
            int before = static_cast<int>(dot);
            // Leading zeros add no precision: 012.50 is (4,2) and 0.05 is (2,2).
            std::size_t nz = text.find_first_not_of('0');
            if (nz != std::string_view::npos && nz < dot)
                before = static_cast<int>(dot - nz);
            else
                before = 0;
            int after = static_cast<int>(text.size() - dot - 1);
            return Numeric(std::max(before + after, 1), after);
        }
        case TokenKind::Float:
            return CompleteType(TypeKind::Float, 0, 0, 0, false, false);
        case TokenKind::Money:
            return CompleteType(TypeKind::Money, 0, 0, 0, false, false);
        case TokenKind::Hex:
            // Two characters make a byte, and an odd count rounds up.
            return MakeType(TypeKind::VarBinary,
                            std::max<int>(1, static_cast<int>(text.size() + 1) / 2));
        default:
            return MakeType(TypeKind::VarChar, static_cast<int>(text.size()));
    }
}

}  // namespace sqlserver

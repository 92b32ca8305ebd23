/*
 * Answers questions about the dialect's types: what a written name means, how wide and precise a
 * type is, how it is shown, which numbers stand for it and which of two types wins. Names and
 * numbers come from one constant table, searched row by row; sizes, groups and precedence come
 * from code that branches on the kind. A declaration typically goes through TypeFromName for its
 * kind and then CompleteType for its sizes, while TypeDisplay turns the finished type back into
 * text. Nothing here keeps state between calls.
 */
#include "platform/sqlserver/ast/types.h"

#include "platform/sqlserver/lexer/lexer.h"

namespace sqlserver {
namespace {

// One row per type. The two old numbers differ by nullability, which is why OldType needs to be
// told it.
struct TypeEntry {
    const char* name;
    TypeKind kind;
    int xtype, oldType, oldTypeNull, userType;
};

// The xtype values are distinct, so KindFromXType can go back from one to its kind. The old ones
// are not: tinyint, smallint and int all give 38 when nullable. TypeKind::Null has no row, so
// lookups must cope with finding none.
const TypeEntry kTypes[] = {
    {"bit", TypeKind::Bit, 104, 50, 50, 16},
    {"tinyint", TypeKind::TinyInt, 48, 48, 38, 5},
    {"smallint", TypeKind::SmallInt, 52, 52, 38, 6},
    {"int", TypeKind::Int, 56, 56, 38, 7},
    {"numeric", TypeKind::Numeric, 108, 63, 108, 10},
    {"decimal", TypeKind::Decimal, 106, 55, 106, 24},
    {"money", TypeKind::Money, 60, 60, 110, 11},
    {"smallmoney", TypeKind::SmallMoney, 122, 122, 110, 21},
    {"real", TypeKind::Real, 59, 59, 109, 23},
    {"float", TypeKind::Float, 62, 62, 109, 8},
    {"char", TypeKind::Char, 175, 47, 39, 1},
    {"varchar", TypeKind::VarChar, 167, 39, 39, 2},
    {"nchar", TypeKind::NChar, 239, 47, 39, 0},
    {"nvarchar", TypeKind::NVarChar, 231, 39, 39, 0},
    {"text", TypeKind::Text, 35, 35, 35, 19},
    {"ntext", TypeKind::NText, 99, 35, 35, 0},
    {"datetime", TypeKind::DateTime, 61, 61, 111, 12},
    {"smalldatetime", TypeKind::SmallDateTime, 58, 58, 111, 22},
    {"binary", TypeKind::Binary, 173, 45, 37, 3},
    {"varbinary", TypeKind::VarBinary, 165, 37, 37, 4},
    {"image", TypeKind::Image, 34, 34, 34, 20},
};

const TypeEntry* Find(TypeKind k) {
    for (const auto& e : kTypes)
        if (e.kind == k) return &e;
    return nullptr;
}

}  // namespace

// Takes the sizes as given and fills in nothing: a char made with the header's defaults has length
// 0, where CompleteType would give it 1.
SqlType MakeType(TypeKind kind, int length, int precision, int scale) {
    return SqlType{kind, length, precision, scale};
}

// Tries the table's own names first, then the aliases, ignoring case. On failure `kind` is left as
// it was.
bool TypeFromName(std::string_view name, TypeKind& kind) {
    for (const auto& e : kTypes)
        if (EqualsNoCase(name, e.name)) {
            kind = e.kind;
            return true;
        }
    // An alias survives only as its kind: "integer" becomes Int, which TypeName writes as "int".
    // No length comes with it, so for "sysname" or "timestamp" the caller has to supply one.
    static const std::pair<const char*, TypeKind> aliases[] = {
        {"integer", TypeKind::Int},      {"dec", TypeKind::Decimal},
        {"sysname", TypeKind::NVarChar}, {"double", TypeKind::Float},
        {"character", TypeKind::Char},   {"timestamp", TypeKind::VarBinary},
    };
    for (const auto& [n, k] : aliases)
        if (EqualsNoCase(name, n)) {
            kind = k;
            return true;
        }
    return false;
}

SqlType CompleteType(TypeKind kind, int length, int precision, int scale, bool lengthGiven,
                     bool precisionGiven) {
    // Types of fixed size ignore the sizes passed in.
    switch (kind) {
        case TypeKind::Bit:
            return {kind, 1, 1, 0};
        case TypeKind::TinyInt:
            return {kind, 1, 3, 0};
        case TypeKind::SmallInt:
            return {kind, 2, 5, 0};
        case TypeKind::Int:
            return {kind, 4, 10, 0};
        case TypeKind::Numeric:
        case TypeKind::Decimal: {
            // `precisionGiven` governs the scale too, so a caller with a precision alone must pass
            // scale 0. With neither given the type is (18,0).
            int p = precisionGiven ? precision : 18;
            int s = precisionGiven ? scale : 0;
            // Storage bytes grow in steps with the precision: numeric(10,2) takes 9 bytes,
            // numeric(28,0) takes 13.
            int len = p <= 9 ? 5 : p <= 19 ? 9 : p <= 28 ? 13 : 17;
            return {kind, len, p, s};
        }
        case TypeKind::Money:
            return {kind, 8, 19, 4};
        case TypeKind::SmallMoney:
            return {kind, 4, 10, 4};
        case TypeKind::Real:
            return {kind, 4, 7, 0};
        case TypeKind::Float:
            return {kind, 8, 15, 0};
        case TypeKind::Char:
        case TypeKind::VarChar:
        case TypeKind::Binary:
        case TypeKind::VarBinary:
            return {kind, lengthGiven ? length : 1, 0, 0};
        case TypeKind::NChar:
        case TypeKind::NVarChar:
            // Declared in characters but kept in bytes: nchar(10) gets length 20, and one without
            // a length gets 2.
            return {kind, lengthGiven ? length * 2 : 2, 0, 0};
        case TypeKind::Text:
        case TypeKind::NText:
        case TypeKind::Image:
            // A fixed 16 whatever length was passed, so this is not the size of the value.
            return {kind, 16, 0, 0};
        case TypeKind::DateTime:
            return {kind, 8, 23, 3};
        case TypeKind::SmallDateTime:
            return {kind, 4, 16, 0};
        case TypeKind::Null:
            return {kind, 0, 0, 0};
    }
    // Every enumerator returns above; this serves only a value outside the enumeration.
    return {kind, length, precision, scale};
}

const char* TypeName(TypeKind kind) {
    // An untyped NULL is named as an int, in line with the numbers XType and UserType fall back
    // to.
    if (kind == TypeKind::Null) return "int";
    const TypeEntry* e = Find(kind);
    return e ? e->name : "int";
}

std::string TypeDisplay(const SqlType& t) {
    std::string s = TypeName(t.kind);
    // Text and ntext count as texts but are shown bare, as their length is not a declared one.
    // Lengths in bytes are halved for the national types: nvarchar of length 20 prints as
    // "nvarchar(10)".
    if (IsText(t.kind) && t.kind != TypeKind::Text && t.kind != TypeKind::NText)
        s += "(" +
             std::to_string(t.kind == TypeKind::NChar || t.kind == TypeKind::NVarChar ? t.length / 2
                                                                                      : t.length) +
             ")";
    else if (t.kind == TypeKind::Binary || t.kind == TypeKind::VarBinary)
        s += "(" + std::to_string(t.length) + ")";
    else if (t.kind == TypeKind::Numeric || t.kind == TypeKind::Decimal)
        s += "(" + std::to_string(t.precision) + "," + std::to_string(t.scale) + ")";
    return s;
}

// Bit counts as an integer here, and so as a number in IsNumber.
bool IsInteger(TypeKind k) {
    return k == TypeKind::Bit || k == TypeKind::TinyInt || k == TypeKind::SmallInt ||
           k == TypeKind::Int;
}
// Leaves the integers out, so a test for every type without rounding needs IsInteger as well.
bool IsExact(TypeKind k) {
    return k == TypeKind::Numeric || k == TypeKind::Decimal || k == TypeKind::Money ||
           k == TypeKind::SmallMoney;
}
bool IsApprox(TypeKind k) {
    return k == TypeKind::Real || k == TypeKind::Float;
}
bool IsNumber(TypeKind k) {
    return IsInteger(k) || IsExact(k) || IsApprox(k);
}
bool IsText(TypeKind k) {
    return k == TypeKind::Char || k == TypeKind::VarChar || k == TypeKind::NChar ||
           k == TypeKind::NVarChar || k == TypeKind::Text || k == TypeKind::NText;
}
bool IsFixedText(TypeKind k) {
    return k == TypeKind::Char || k == TypeKind::NChar;
}
bool IsDate(TypeKind k) {
    return k == TypeKind::DateTime || k == TypeKind::SmallDateTime;
}
bool IsBinary(TypeKind k) {
    return k == TypeKind::Binary || k == TypeKind::VarBinary || k == TypeKind::Image;
}

// Dates rank over numbers, numbers over texts and texts over most binaries, so int (23) wins
// against varchar (14). Decimal and numeric tie at 26, and a caller comparing them must settle
// that itself.
int Precedence(TypeKind k) {
    switch (k) {
        case TypeKind::DateTime:
            return 30;
        case TypeKind::SmallDateTime:
            return 29;
        case TypeKind::Float:
            return 28;
        case TypeKind::Real:
            return 27;
        case TypeKind::Decimal:
        case TypeKind::Numeric:
            return 26;
        case TypeKind::Money:
            return 25;
        case TypeKind::SmallMoney:
            return 24;
        case TypeKind::Int:
            return 23;
        case TypeKind::SmallInt:
            return 22;
        case TypeKind::TinyInt:
            return 21;
        case TypeKind::Bit:
            return 20;
        case TypeKind::NText:
            return 19;
        case TypeKind::Text:
            return 18;
        case TypeKind::Image:
            return 17;
        case TypeKind::NVarChar:
            return 16;
        case TypeKind::NChar:
            return 15;
        case TypeKind::VarChar:
            return 14;
        case TypeKind::Char:
            return 13;
        case TypeKind::VarBinary:
            return 12;
        case TypeKind::Binary:
            return 11;
        case TypeKind::Null:
            // Lowest of all, so a NULL takes the type of whatever stands beside it.
            return 0;
    }
    return 0;
}

int XType(TypeKind k) {
    const TypeEntry* e = Find(k);
    // 56 is int's own number, used for a kind without a row.
    return e ? e->xtype : 56;
}
int OldType(TypeKind k, bool nullable) {
    const TypeEntry* e = Find(k);
    return e ? (nullable ? e->oldTypeNull : e->oldType) : 56;
}
int UserType(TypeKind k) {
    const TypeEntry* e = Find(k);
    return e ? e->userType : 7;
}

// Usertype 100 becomes 257, above every xtype in the table (239 at most), so the two ranges do not
// meet.
int UserTypeXType(int usertype) {
    return usertype + 157;
}

// An unknown number gives Int without any sign of failure. That includes the results of
// UserTypeXType, so a user-defined type must be resolved to its base xtype first.
TypeKind KindFromXType(int xtype) {
    for (const auto& e : kTypes)
        if (e.xtype == xtype) return e.kind;
    return TypeKind::Int;
}

}  // namespace sqlserver

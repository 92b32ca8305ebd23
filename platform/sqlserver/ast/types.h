#pragma once

#include <string>
#include <string_view>

namespace sqlserver {

// The data types of the dialect. The order is not the precedence; see Precedence().
enum class TypeKind {
    Null,
    Bit,
    TinyInt,
    SmallInt,
    Int,
    Numeric,
    Decimal,
    Money,
    SmallMoney,
    Real,
    Float,
    Char,
    VarChar,
    NChar,
    NVarChar,
    Text,
    NText,
    DateTime,
    SmallDateTime,
    Binary,
    VarBinary,
    Image,
};

struct SqlType {
    TypeKind kind = TypeKind::Null;
    int length = 0;  // bytes for texts and binaries
    int precision = 0;
    int scale = 0;

    bool operator==(const SqlType&) const = default;
};

SqlType MakeType(TypeKind kind, int length = 0, int precision = 0, int scale = 0);
// A type by its name as written in a declaration ("int", "char", "sysname", "numeric").
// Returns false when the name is no built-in type.
bool TypeFromName(std::string_view name, TypeKind& kind);
// The type's standard size, precision and scale where a declaration leaves them out.
SqlType CompleteType(TypeKind kind, int length, int precision, int scale, bool lengthGiven,
                     bool precisionGiven);
const char* TypeName(TypeKind kind);
std::string TypeDisplay(const SqlType& type);  // "char(8)", "numeric(10,2)"

bool IsInteger(TypeKind k);  // bit, tinyint, smallint, int
bool IsExact(TypeKind k);    // numeric, decimal, money, smallmoney
bool IsApprox(TypeKind k);   // real, float
bool IsNumber(TypeKind k);
bool IsText(TypeKind k);       // char, varchar, nchar, nvarchar, text, ntext
bool IsFixedText(TypeKind k);  // char, nchar
bool IsDate(TypeKind k);
bool IsBinary(TypeKind k);
int Precedence(TypeKind k);  // the higher wins an implicit conversion

// SQL Server's type numbers for the system tables: xtype and the older type column.
int XType(TypeKind k);
int OldType(TypeKind k, bool nullable);
int UserType(TypeKind k);
// The xusertype of a type sp_addtype made, from its usertype number (100 and up).
int UserTypeXType(int usertype);
TypeKind KindFromXType(int xtype);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_AST
#error "ast/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif

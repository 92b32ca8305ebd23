/*
 * Keeps the columns of the wage tables in step with the payroll item rows of GZ_YSGZX. Adding or
 * changing an item checks its values, turns its type and size into a TShape, reads the shape each
 * table has now from the catalogue, and collects the alter statements that close the gap. The item
 * row's own statement goes last, and RunInOneTransaction runs the whole list. Refusals by result
 * code or by a check's exception come before that call, so they leave the database as it was.
 */
#include "acctserver/wageitemcolumns.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "acctserver/sqltext.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace acctserver {

namespace {

const char* const WageTable = "GZ_GZ";
const char* const StoppedPayTable = "GZ_GZ_TFBAK";

using base::QuotedStr;

// What a column holds and how big it is: kind 'N' numbers with digits before and after the
// point, 'C' text of a length, 'I' whole numbers.
struct TShape {
    char Kind = 'C';
    int Digits = 0;  // 'N': before the point
    int Scale = 0;   // 'N': after the point
    int Length = 0;  // 'C'
    bool Nullable = true;
};

// For 'N' the width counts only the digits before the point: width 8 with 2 decimals ends as
// numeric(10,2). 'D' and 'I' ignore the width, because their columns have a fixed size.
TShape ShapeOfItem(char type, int width, int decimals) {
    switch (type) {
        case 'N':
            return {'N', width, decimals, 0, false};
        case 'I':
            return {'I', 0, 0, 0, false};
        case 'D':
            return {'C', 0, 0, 8, true};
        default:
            return {'C', 0, 0, width, true};
    }
}

// Takes the larger of each measure separately: 8 digits with scale 2 and 6 digits with scale 4
// give 8 with 4, so values of both fit. Kind and Nullable come from the first argument.
TShape Wider(TShape a, const TShape& b) {
    a.Digits = std::max(a.Digits, b.Digits);
    a.Scale = std::max(a.Scale, b.Scale);
    a.Length = std::max(a.Length, b.Length);
    return a;
}

// True when even one measure shrinks, whatever the others do: going from 10 digits with scale 2 to
// 8 with scale 4 counts as narrower.
bool Narrower(const TShape& wanted, const TShape& present) {
    return wanted.Digits < present.Digits || wanted.Scale < present.Scale ||
           wanted.Length < present.Length;
}

// Nullable is left out, since an alteration carries over the column's present setting and never
// needs to change it.
bool SameShape(const TShape& a, const TShape& b) {
    return a.Kind == b.Kind && a.Digits == b.Digits && a.Scale == b.Scale && a.Length == b.Length;
}

std::string TypeText(const TShape& shape) {
    switch (shape.Kind) {
        case 'N':
            // SQL counts all digits in the precision, so those before and after the point are
            // added.
            return "numeric(" + std::to_string(shape.Digits + shape.Scale) + "," +
                   std::to_string(shape.Scale) + ")";
        case 'I':
            return "int";
        default:
            return "char(" + std::to_string(shape.Length) + ")";
    }
}

// Null and value types not tested here become an empty text.
std::string TextOf(const sqlserver::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (const auto* real = std::get_if<double>(&value)) return std::to_string(*real);
    return {};
}

// Trailing spaces are trimmed so that padded char values compare and convert cleanly. A batch
// without a result set gives an empty list, the same as a query that finds no rows.
std::vector<std::vector<std::string>> Rows(TServerDatabase& database, const std::string& sql) {
    const sqlserver::BatchResult result = database.Execute(sql);
    std::vector<std::vector<std::string>> rows;
    if (const sqlserver::ResultSet* set = result.FirstResultSet())
        for (const auto& row : set->rows) {
            std::vector<std::string> texts;
            for (const auto& value : row) texts.push_back(TrimTrailingSpaces(TextOf(value)));
            rows.push_back(texts);
        }
    return rows;
}

bool TableExists(TServerDatabase& database, const std::string& table) {
    return !Rows(database, "select name from sysobjects where type='U' and name=" +
                               QuotedStr(table))
                .empty();
}

// The column as the catalogue has it; false when the table has no such column. The catalogue
// is read, not a select of the table, so a column another session added counts at once.
bool PresentShape(TServerDatabase& database, const std::string& table, const std::string& column,
                  TShape& shape) {
    // User-defined types share the xtype of their base type, so the join could return one column
    // several times; the list of names keeps the built-in types.
    const auto rows = Rows(
        database,
        "select t.name, c.xprec, c.xscale, c.length, c.isnullable from syscolumns c, systypes t "
        "where c.xtype=t.xtype and t.name in ('numeric','decimal','int','smallint','tinyint',"
        "'char','varchar','text','datetime','float','money') and c.id=object_id(" +
            QuotedStr(table) + ") and c.name=" + QuotedStr(column));
    if (rows.empty()) return false;
    const auto& row = rows.front();
    const std::string type = base::LowerCase(row[0]);
    const int precision = std::atoi(row[1].c_str());
    const int scale = std::atoi(row[2].c_str());
    // The reverse of TypeText: numeric(10,2) gives 8 digits before the point. A type outside the
    // three groups gets the kind '?', which equals no item's kind, so callers answer wcOtherKind.
    if (type == "numeric" || type == "decimal")
        shape = {'N', precision - scale, scale, 0, false};
    else if (type == "int" || type == "smallint" || type == "tinyint")
        shape = {'I', 0, 0, 0, false};
    else if (type == "char" || type == "varchar")
        shape = {'C', 0, 0, std::atoi(row[3].c_str()), true};
    else
        shape = {'?', 0, 0, 0, true};
    // Replaces the nullability set with the shape above by the one the catalogue reports.
    shape.Nullable = row[4] != "0";
    return true;
}

std::string AddText(const std::string& table, const std::string& column, const TShape& shape) {
    std::string text = "alter table " + QuotedName(table) + " add " + QuotedName(column) + " " +
                       TypeText(shape);
    // Rows already in the table need a value for a not null column, which the default 0 supplies;
    // a text column starts as null instead.
    return text + (shape.Kind == 'C' ? " null" : " default 0 not null");
}

std::string AlterText(const std::string& table, const std::string& column, const TShape& shape,
                      bool nullable) {
    // Nullability is spelled out because an alter column that omits it may change it.
    return "alter table " + QuotedName(table) + " alter column " + QuotedName(column) + " " +
           TypeText(shape) + (nullable ? " null" : " not null");
}

// Whether values stored in the column would not fit the shape.
bool ValuesTooLong(TServerDatabase& database, const std::string& table, const std::string& column,
                   const TShape& shape) {
    // Numbers are rounded to the new scale first, since rounding can add a digit: with 3 digits
    // and scale 2, 999.996 becomes 1000.00 and no longer fits. Text is measured without the
    // padding of char columns. Null values meet neither condition.
    const std::string name = QuotedName(column);
    std::string condition;
    if (shape.Kind == 'N')
        condition = "abs(round(" + name + "," + std::to_string(shape.Scale) +
                    "))>=power(10.0," + std::to_string(shape.Digits) + ")";
    else if (shape.Kind == 'C')
        condition = "datalength(rtrim(" + name + "))>" + std::to_string(shape.Length);
    else
        return false;
    // A count returns one row even for an empty table, so front() has something to read. It has no
    // leading zeros, so a text starting with "0" means that no value is too long.
    return !Rows(database, "select count(*) from " + QuotedName(table) + " where " + condition)
                .front()
                .front()
                .starts_with("0");
}

void RunInOneTransaction(TServerDatabase& database, const std::vector<std::string>& statements) {
    database.Execute("begin tran");
    try {
        for (const std::string& statement : statements) database.Execute(statement);
        database.Execute("commit tran");
    } catch (...) {
        try {
            // Some errors make the server end the transaction by itself, and a rollback without an
            // open one would raise an error of its own, hence the test of @@trancount.
            database.Execute("if @@trancount>0 rollback tran");
        } catch (const std::exception&) {
            // The first failure is the one to tell.
        }
        throw;
    }
}

void CheckItem(const TWageItemRow& item) {
    if (!ValidWageItemSize(item.Type, item.Width, item.Decimals))
        throw base::EInvalidOperation("the size does not suit the wage item's type");
    if (item.Inherited != "0" && item.Inherited != "1")
        throw base::EInvalidOperation("the inherited mark is 0 or 1");
}

// The wage table is listed without a check; the stopped-pay copy is optional and takes part only
// when it exists.
std::vector<std::string> Tables(TServerDatabase& database) {
    std::vector<std::string> tables{WageTable};
    if (TableExists(database, StoppedPayTable)) tables.push_back(StoppedPayTable);
    return tables;
}

}  // namespace

bool ValidWageItemSize(char type, int width, int decimals) {
    switch (type) {
        case 'N':
            // Half the width is the limit for decimals: width 8 allows 4, width 7 allows 3.
            return width >= 1 && width <= 28 && decimals >= 0 && 2 * decimals <= width;
        case 'C':
            return width >= 1 && width <= 255 && decimals == 0;
        case 'D':
        case 'I':
            return width >= 0 && width <= 255 && decimals == 0;
        default:
            return false;
    }
}

bool ValidCustomColumnName(const std::string& column) {
    // Two letters and one to six digits, so "gz1" up to "gz999999"; the letters may be in either
    // case.
    if (column.size() < 3 || column.size() > 8) return false;
    if (!base::SameText(column.substr(0, 2), "gz")) return false;
    // The parameter is unsigned char because isdigit is undefined for negative values, which a
    // signed char would pass on.
    return std::all_of(column.begin() + 2, column.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

TWageColumnResult AddWageItem(TServerDatabase& database, const TWageItemRow& item) {
    CheckItem(item);
    // The name becomes an identifier in the DDL, where a parameter cannot stand, so its form is
    // checked before any statement is built.
    if (!ValidCustomColumnName(item.Column))
        throw base::EInvalidOperation("a custom wage item's column is gz and digits");
    const TShape wanted = ShapeOfItem(item.Type, item.Width, item.Decimals);
    const std::string row =
        "insert into GZ_YSGZX (gsdm,lbdm,lbmc,gzdm,name,FieldName,FieldType,FieldLen,FieldDec,"
        "gd,jcx,sdsx,gs,jssx,ysy) values (" +
        QuotedStr(item.Company) + "," + QuotedStr(item.Category) + "," +
        QuotedStr(item.CategoryName) + "," + std::to_string(item.Number) + "," +
        QuotedStr(item.Name) + "," + QuotedStr(item.Column) + "," +
        QuotedStr(std::string(1, item.Type)) + "," + std::to_string(item.Width) + "," +
        std::to_string(item.Decimals) + ",'0'," + QuotedStr(item.Inherited) + ",'0','',0,'0')";
    std::vector<std::string> statements;
    for (const std::string& table : Tables(database)) {
        TShape present;
        if (!PresentShape(database, table, item.Column, present)) {
            statements.push_back(AddText(table, item.Column, wanted));
            continue;
        }
        // A column shared with same-named items keeps its kind and grows to what each needs.
        if (present.Kind != wanted.Kind) return wcOtherKind;
        // With a present column of numeric(10,2) and an item of 6 digits and scale 4, the result
        // is numeric(12,4). The present shape goes first, so the column never shrinks here.
        const TShape shape = Wider(present, wanted);
        if (!SameShape(shape, present))
            statements.push_back(AlterText(table, item.Column, shape, present.Nullable));
    }
    // A failing insert, on a duplicate key for instance, also takes back the column changes made
    // before it.
    statements.push_back(row);
    RunInOneTransaction(database, statements);
    return wcDone;
}

// The stored row decides the column and type; the Column and Type of the item passed in are not
// used.
TWageColumnResult ChangeWageItem(TServerDatabase& database, const TWageItemRow& item,
                                 bool resize) {
    const std::string key = " where gsdm=" + QuotedStr(item.Company) +
                            " and lbdm=" + QuotedStr(item.Category) +
                            " and gzdm=" + std::to_string(item.Number);
    const auto found = Rows(database, "select FieldName, FieldType from GZ_YSGZX" + key);
    if (found.empty()) throw base::EInvalidOperation("the wage item is not there");
    const std::string column = found[0][0];
    // An item stored with a blank type is treated as a number.
    const char type = found[0][1].empty() ? 'N' : found[0][1][0];
    TWageItemRow checked = item;
    checked.Type = type;
    CheckItem(checked);
    const std::string row =
        "update GZ_YSGZX set name=" + QuotedStr(item.Name) + ",jcx=" + QuotedStr(item.Inherited) +
        ",FieldLen=" + std::to_string(item.Width) + ",FieldDec=" + std::to_string(item.Decimals) + key;
    std::vector<std::string> statements;
    // Date and integer columns have a fixed size, so for them only the item row is updated.
    if (resize && (type == 'N' || type == 'C')) {
        // The other items of the column (same-named items of other categories and companies)
        // keep the room they need.
        TShape wanted = ShapeOfItem(type, item.Width, item.Decimals);
        // This item is left out of the search, or its old size would keep the column from
        // shrinking. If it goes from 10 to 6 characters while another item needs 8, the column
        // becomes 8. The leading "0" lets an empty length convert to 0 and leaves other numbers
        // unchanged.
        for (const auto& other :
             Rows(database, "select FieldLen, FieldDec from GZ_YSGZX where FieldName=" +
                                QuotedStr(column) + " and FieldType=" +
                                QuotedStr(std::string(1, type)) + " and not (gsdm=" +
                                QuotedStr(item.Company) + " and lbdm=" + QuotedStr(item.Category) +
                                " and gzdm=" + std::to_string(item.Number) + ")"))
            wanted = Wider(wanted, ShapeOfItem(type, std::stoi("0" + other[0]),
                                               std::stoi("0" + other[1])));
        bool inWageTable = false;
        for (const std::string& table : Tables(database)) {
            TShape present;
            // A table without the column is passed over, but for the wage table this ends in the
            // exception after the loop.
            if (!PresentShape(database, table, column, present)) continue;
            inWageTable = inWageTable || table == WageTable;
            if (present.Kind != wanted.Kind) return wcOtherKind;
            if (SameShape(present, wanted)) continue;
            // The stored values are searched only when a measure shrinks, as a column that merely
            // grows still holds what it has.
            if (Narrower(wanted, present) && ValuesTooLong(database, table, column, wanted))
                return wcValuesTooLong;
            statements.push_back(AlterText(table, column, wanted, present.Nullable));
        }
        if (!inWageTable) throw base::EInvalidOperation("the wage item's column is not there");
    }
    statements.push_back(row);
    RunInOneTransaction(database, statements);
    return wcDone;
}

}  // namespace acctserver

#pragma once

#include <string>
#include <vector>

#include "platform/data/variant.h"

// The plain values the wage calculation works on: the category's wage items, the employees'
// records and the pay rows of one run. The calculation reads no table and shows no window;
// its caller fills these from the account set and stores what changed.
namespace paydesk::wages {

// A wage item of a category, a row of GZ_Ysgzx.
struct TWageItem {
    int gzdm = 0;           // item number; below 12 the fixed items every operator sees
    std::string name;       // caption, and the name a formula writes in brackets
    std::string fieldName;  // the item's column of GZ_GZ
    std::string fieldType;  // "C" text, "D" date text, "N" number, "I" whole number
    int fieldDec = 0;       // decimals of a number
    std::string sdsx;       // "1": the amount income tax is reckoned on
    std::string gs;         // formula text: statements separated by ";"
    int jssx = 0;           // calculation position; 0 is never calculated
    int fieldLen = 0;       // width: characters of a text, digits before the point
};

// What the formulas read of an employee's record (GZ_Zyxx).
struct TEmployeeRecord {
    std::string zydm;  // employee code
    std::string zw;    // post
    std::string zc;    // professional title
    std::string xl;    // education
    double gl = 0;     // years of service
    std::string mz;    // nationality
    std::string dzrq;  // date of joining, "yyyymmdd"
    std::string xb;    // sex
    std::string gztf;  // "是": pay stopped
    std::string jsff;  // tax method: "0" none, "1" ordinary, "2" foreign staff
};

// How a column of the pay rows stores a value.
enum class TColumnKind { Text, SmallInt, Integer, Float };

struct TWageColumn {
    std::string name;
    TColumnKind kind = TColumnKind::Text;
};

// Pay rows (GZ_GZ) with their columns; a row that the calculation touched is marked changed.
class TWageRows {
public:
    explicit TWageRows(std::vector<TWageColumn> columns);

    const std::vector<TWageColumn>& Columns() const { return columns_; }
    // The column's index, named without regard to case; -1 when there is none.
    int ColumnIndex(const std::string& name) const;

    // Appends a row of values in column order (missing values are null).
    void Add(std::vector<data::Variant> values);
    std::size_t Count() const { return rows_.size(); }

    const data::Variant& Value(std::size_t row, int column) const;
    // The value of a named column; raises base::EDatabaseError for a column the rows lack.
    const data::Variant& Value(std::size_t row, const std::string& column) const;
    // Stores a value and marks the row changed.
    void SetValue(std::size_t row, int column, data::Variant value);
    void SetValue(std::size_t row, const std::string& column, data::Variant value);

    // Lets the values of a row go once they are no longer needed; the row has none after.
    void Release(std::size_t row) { std::vector<data::Variant>().swap(rows_.at(row)); }

    bool Changed(std::size_t row) const { return changed_.at(row); }
    void MarkChanged(std::size_t row) { changed_.at(row) = true; }
    void ClearChanged();

private:
    int Required(const std::string& column) const;

    std::vector<TWageColumn> columns_;
    std::vector<std::vector<data::Variant>> rows_;
    std::vector<bool> changed_;
};

// A text without trailing blanks (char columns come back padded).
std::string TrimRight(std::string text);

}  // namespace paydesk::wages

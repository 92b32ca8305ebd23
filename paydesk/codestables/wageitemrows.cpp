/*
 * Reads and writes the item rows of GZ_YSGZX and asks the wage table GZ_GZ about its columns and
 * values. Most queries are narrowed to one company and category by the shared condition Category,
 * and Texts turns a one-column answer into strings. Nothing is caught here, so a database error
 * reaches the caller. The inserts and deletes touch item rows only and leave the columns of GZ_GZ
 * alone.
 */
#include "paydesk/codestables/wageitemrows.h"

#include <cstdlib>

#include "platform/base/strutils.h"

namespace paydesk::codes {

namespace {

using base::QuotedStr;

// Comes without "where", so it can stand alone or follow another condition: "gd='0' and " +
// Category(...).
std::string Category(const std::string& gsdm, const std::string& lbdm) {
    return "gsdm=" + QuotedStr(gsdm) + " and lbdm=" + QuotedStr(lbdm);
}

// One text for each row in the order of the answer, duplicates included.
std::vector<std::string> Texts(const data::DataPacket& p, const std::string& column) {
    std::vector<std::string> texts;
    for (std::size_t r = 0; r < p.Rows.size(); ++r)
        texts.push_back(wages::PacketText(p, r, column));
    return texts;
}

}  // namespace

std::string WageItemRowsSelect(const std::string& gsdm, const std::string& lbdm) {
    return "Select * from GZ_YSGZX where " + Category(gsdm, lbdm);
}

std::string WageItemListSelect(const std::string& gsdm, const std::string& lbdm) {
    // The case expressions have no else branch, so a stored mark outside those listed is shown as
    // null.
    return "select gzdm,name,fieldname,sdsx,FieldType=case FieldType when 'N' then '数值型' "
           "when 'C' then '字符型' when 'D' then '日期型' when 'I' then '整型' end,FieldLen,"
           "FieldDec,gd=case gd when '0' then '变动项' when '1' then '固定项' end,"
           "jcx=case jcx when '0' then '非继承项' when '1' then '继承项' end "
           "from GZ_YSGZX where " +
           Category(gsdm, lbdm);
}

std::set<std::string> WageTableColumns(wages::IPayrollDatabase& db) {
    std::set<std::string> columns;
    // Item rows may spell a column in mixed case, such as ffDate, so names are stored here in
    // lower case and must be looked up in lower case.
    for (const std::string& name :
         Texts(db.Select("select name from syscolumns where id=object_id('GZ_GZ')"), "name"))
        columns.insert(base::LowerCase(name));
    return columns;
}

std::set<std::string> FixedItemNames(wages::IPayrollDatabase& db, const std::string& gsdm,
                                     const std::string& lbdm) {
    const std::vector<std::string> names = Texts(
        db.Select("Select name from GZ_YSGZX where gd='1' and " + Category(gsdm, lbdm)), "name");
    return {names.begin(), names.end()};
}

// The column name goes into the statement unquoted, as an identifier, which is why it must come
// from the table's own columns. Distinct keeps the answer small: a thousand rows of 0 come back as
// one.
bool WageColumnHoldsData(wages::IPayrollDatabase& db, const std::string& gsdm,
                         const std::string& lbdm, const std::string& column) {
    const data::DataPacket values =
        db.Select("select distinct " + column + " from gz_gz where " + Category(gsdm, lbdm));
    // Amounts 0 and 3 give two distinct values, which settles it without looking at them.
    if (values.Rows.size() >= 2) return true;
    // No row at all means the category has no wage data, so the column holds none.
    if (values.Rows.size() != 1 || values.Rows[0].Values.empty()) return false;
    const data::Variant& value = values.Rows[0].Values[0];
    // One distinct value is shared by all rows: null or 0 is no data, 3 is.
    return !value.IsNull() && base::Trimmed(value.AsString()) != "0";
}

std::vector<std::string> SameNamedItemColumns(wages::IPayrollDatabase& db, const std::string& name,
                                              char type) {
    // The type is a single character and is made a string so that it can be quoted like the name.
    return Texts(db.Select("select FieldName from GZ_YSGZX where name=" + QuotedStr(name) +
                           " and FieldType=" + QuotedStr(std::string(1, type))),
                 "FieldName");
}

std::optional<std::string> LastCustomItemColumn(wages::IPayrollDatabase& db,
                                                const std::string& gsdm, const std::string& lbdm) {
    // Sorted by number, so the last row is the item with the highest one; gzdm is selected for the
    // sorting and not used afterwards.
    const std::vector<std::string> columns =
        Texts(db.Select("select FieldName,gzdm from GZ_YSGZX where gd='0' and " +
                        Category(gsdm, lbdm) + " order by gzdm"),
              "FieldName");
    if (columns.empty()) return std::nullopt;
    return columns.back();
}

int GreatestCustomItemNumber(wages::IPayrollDatabase& db, const std::string& gsdm,
                             const std::string& lbdm) {
    const data::DataPacket p =
        db.Select("select max(gzdm) MaxDM from GZ_YSGZX where gd='0' and " + Category(gsdm, lbdm));
    // Without custom items the maximum has no digits to read, and atoi then gives 0.
    return p.Rows.empty() ? 0 : std::atoi(wages::PacketText(p, 0, "MaxDM").c_str());
}

// Written as a fixed item (gd '1') with no formula and calculation place 0; only jcx depends on
// the caller, through inherited.
void InsertStandardItemRow(wages::IPayrollDatabase& db, const TStandardItemRow& item) {
    db.Execute(
        "insert into GZ_YSGZX (gsdm,lbdm,lbmc,gzdm,name,FieldName,FieldType,FieldLen,"
        "FieldDec,Gd,sdsx,ysy,gs,jcx,jssx) values (" +
        QuotedStr(item.gsdm) + "," + QuotedStr(item.lbdm) + "," + QuotedStr(item.lbmc) + "," +
        std::to_string(item.gzdm) + "," + QuotedStr(item.name) + "," + QuotedStr(item.column) +
        ",'" + item.type + "'," + std::to_string(item.width) + "," + std::to_string(item.decimals) +
        ",'1','0','0',' '," + QuotedStr(item.inherited ? "1" : "0") + ",0)");
}

void DeleteWageItemRow(wages::IPayrollDatabase& db, const std::string& gsdm,
                       const std::string& lbdm, int gzdm) {
    // Item numbers repeat from category to category, so the number counts only together with
    // company and category.
    db.Execute("delete GZ_YSGZX where " + Category(gsdm, lbdm) +
               " and gzdm=" + std::to_string(gzdm));
}

}  // namespace paydesk::codes

/*
 * Builds the SQL text that keeps a card item's row in FA_KPJG in step with its column in the card
 * tables, and touches no database itself. Each statement list starts with the row and goes on to
 * the columns, and has to be run in that order. Conditions on the company limit the row
 * statements, whereas the column statements act on a whole table. Values are quoted, but FName
 * goes in bare as an identifier, so it must already be a valid column name.
 */
#include "assetdesk/codetables/carditemschema.h"

#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

std::vector<std::string> Tables(bool backup) {
    if (backup) return {"FA_KP", "FA_KPBak"};
    return {"FA_KP"};
}

}  // namespace

std::string CardColumnType(const TCardItem& item) {
    switch (item.FType) {
        case 'D':
            return " char(8)";
        case 'N':
            return " Numeric(" + std::to_string(item.FLen) + "," + std::to_string(item.FDec) + ")";
        case 'I':
            return " int";
        default:
            return " char(" + std::to_string(item.FLen) + ")";
    }
}

// A text column added as char(n) becomes varchar(n) once its length is changed.
std::string ChangedCardColumnType(const TCardItem& item) {
    if (item.FType == 'N')
        return " Numeric(" + std::to_string(item.FLen) + "," + std::to_string(item.FDec) + ")";
    return " varchar(" + std::to_string(item.FLen) + ")";
}

// FLen counts the digits on both sides of the point, so FLen 8 and FDec 2 leave six before it: the
// limit is power(10.0,6), 999999.99 fits and 1000000 does not. Text is measured in bytes without
// its trailing blanks. A null value meets neither condition.
std::string LongerValues(const TCardItem& item) {
    if (item.FType == 'N')
        return "abs(" + item.FName + ")>=power(10.0," + std::to_string(item.FLen - item.FDec) + ")";
    return "datalength(rtrim(" + item.FName + "))>" + std::to_string(item.FLen);
}

std::vector<std::string> AddCardItemStatements(const std::string& company, const TCardItem& item) {
    std::vector<std::string> statements{
        "insert into FA_KPJG (gsdm,name,xmdm,FName,FType,FLen,FDec,gdyn) values (" +
        base::QuotedStr(company) + "," + base::QuotedStr(item.Name) + "," +
        std::to_string(item.Xmdm) + "," + base::QuotedStr(item.FName) + "," +
        base::QuotedStr(std::string(1, item.FType)) + "," + std::to_string(item.FLen) + "," +
        std::to_string(item.FDec) + ",'0')"};
    // Both tables get the column here, so there is no `backup` choice as in the change and the
    // drop.
    for (const std::string& table : Tables(true))
        statements.push_back("Alter table " + table + " ADD " + item.FName + CardColumnType(item));
    return statements;
}

std::vector<std::string> ChangeCardItemStatements(const std::string& company, const TCardItem& item,
                                                  bool backup, bool cut) {
    std::vector<std::string> statements{"update FA_KPJG set FLen=" + std::to_string(item.FLen) +
                                        ",FDec=" + std::to_string(item.FDec) +
                                        " where gsdm=" + base::QuotedStr(company) +
                                        " and name=" + base::QuotedStr(item.Name)};
    for (const std::string& table : Tables(backup)) {
        // The cut has to precede its table's alter, because SQL Server refuses an alter that would
        // truncate values. Numbers are not cut, so one too large for the new type makes the alter
        // fail.
        if (cut && item.FType == 'C')
            statements.push_back("update " + table + " set " + item.FName + "=left(" + item.FName +
                                 "," + std::to_string(item.FLen) + ") where " + LongerValues(item));
        statements.push_back("alter table " + table + " alter column " + item.FName +
                             ChangedCardColumnType(item));
    }
    return statements;
}

// The places in FA_YS are found by the item's name in xmmc, not by its number, so item.Name must
// be the name they were saved under.
std::vector<std::string> DropCardItemStatements(const std::string& company, const TCardItem& item,
                                                bool backup) {
    std::vector<std::string> statements{
        "delete from FA_KPJG where gsdm=" + base::QuotedStr(company) +
            " and name=" + base::QuotedStr(item.Name),
        "delete from FA_YS where gsdm=" + base::QuotedStr(company) +
            " and xmmc=" + base::QuotedStr(item.Name)};
    for (const std::string& table : Tables(backup))
        statements.push_back("alter table " + table + " drop column " + item.FName);
    return statements;
}

}  // namespace assetdesk

/*
 * Turns report definitions into SQL text for a borrowed report connection and turns the result
 * rows back into structs. ReportStoreOf chooses the table names and Key builds the owner
 * condition, and the reads, the update and the deletes use both, so they stay within one owner's
 * rows. Codes are unique only within that owner, which is why a code is always paired with Key. A
 * new report takes its code from NextCode before Save; an existing one brings the code that Find
 * returned, which also feeds Columns and Delete.
 */
#include "common/print/userreports/reportdefinitions.h"

#include "common/print/userreports/reportdictionary.h"
#include "common/print/userreports/reportvalue.h"
#include "common/print/userreports/userreportconnection.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/bde/valuetext.h"

namespace common {

namespace {

// The flags are written as quoted text, '1' or '0', and Columns tests for exactly that "1" when
// reading them back.
std::string Flag(bool on) {
    return on ? "'1'" : "'0'";
}

}  // namespace

// The connection is held by reference, so it must outlive this object.
TReportDefinitions::TReportDefinitions(TUserReportConnection& connection, std::string company,
                                       std::string system, std::string category,
                                       std::string categoryName)
    : connection_(connection),
      company_(std::move(company)),
      system_(std::move(system)),
      category_(std::move(category)),
      categoryName_(std::move(categoryName)) {}

// The result has no leading "where" or "and"; callers add it. For company 001 and a system AB in
// the common store it is: gsdm = '001' and sysdm = 'AB'. In a store kept by category the second
// test is on lbdm instead.
std::string TReportDefinitions::Key() const {
    return "gsdm = " + base::QuotedStr(company_) +
           (ReportStoreOf(system_).ByCategory ? " and lbdm = " + base::QuotedStr(category_)
                                               : " and sysdm = " + base::QuotedStr(system_));
}

// Code, name, title and condition are read by position, so the select list and the row.at indexes
// must change together. If several rows carry the name, the first one returned is used.
std::optional<TReportHeader> TReportDefinitions::Find(const std::string& name) {
    const sqlserver::ResultSet rows =
        connection_.QueryOwn("select zbdm, zbmc, zbpt, Expwhere from " + ReportStoreOf(system_).Definitions + " where " + Key() +
                             " and zbmc = " + base::QuotedStr(name));
    if (rows.rows.empty()) return std::nullopt;
    const std::vector<sqlserver::Value>& row = rows.rows.front();
    TReportHeader header;
    header.Code = ReportInt(row.at(0));
    header.Name = bde::DisplayText(row.at(1));
    header.Title = bde::DisplayText(row.at(2));
    header.Condition = bde::DisplayText(row.at(3));
    return header;
}

std::vector<TReportColumn> TReportDefinitions::Columns(int code) {
    // The ten selected fields are read below as row.at(0) to row.at(9); a field inserted in the
    // middle shifts all those after it. Ordering by ColNo restores the sequence in which Save
    // wrote the columns.
    const sqlserver::ResultSet rows = connection_.QueryOwn(
        "select ColName, Caption, expression, Sort, collect, Bxs, DataTypePro, DataWidth, "
        "DataDec, Alignment from " + ReportStoreOf(system_).DefinitionColumns + " where " +
        Key() + " and zbdm = " + std::to_string(code) + " order by ColNo");
    std::vector<TReportColumn> columns;
    for (const std::vector<sqlserver::Value>& row : rows.rows) {
        TReportColumn c;
        c.ColName = bde::DisplayText(row.at(0));
        c.Caption = bde::DisplayText(row.at(1));
        c.Expression = bde::DisplayText(row.at(2));
        // Any text other than exactly "1" reads as off, for this flag and the two after it.
        c.Sort = bde::DisplayText(row.at(3)) == "1";
        c.Collect = bde::DisplayText(row.at(4)) == "1";
        c.Hidden = bde::DisplayText(row.at(5)) == "1";
        c.DataTypePro = ReportInt(row.at(6));
        c.DataWidth = ReportInt(row.at(7));
        c.DataDec = ReportInt(row.at(8));
        c.Alignment = ReportInt(row.at(9));
        columns.push_back(std::move(c));
    }
    return columns;
}

bool TReportDefinitions::NameTaken(const std::string& name, int except) {
    // Both sides are trimmed, the stored name by the server and the given one here, so " Sales "
    // clashes with "Sales".
    std::string sql = "select count(*) from " + ReportStoreOf(system_).Definitions + " where " + Key() +
                      " and ltrim(rtrim(zbmc)) = " + base::QuotedStr(std::string(base::Trim(name)));
    // Zero or less excludes nothing, which suits a report without a code; a positive code lets a
    // report keep its own name.
    if (except > 0) sql += " and zbdm <> " + std::to_string(except);
    const sqlserver::ResultSet rows = connection_.QueryOwn(sql);
    return !rows.rows.empty() && ReportInt(rows.rows.front().at(0)) > 0;
}

int TReportDefinitions::NextCode() {
    const sqlserver::ResultSet rows =
        connection_.QueryOwn("select max(zbdm) from " + ReportStoreOf(system_).Definitions + " where " + Key());
    // The aggregate returns a row even when the owner has no reports, with a null maximum, so a
    // first code of 1 relies on ReportInt giving 0 for it.
    return (rows.rows.empty() ? 0 : ReportInt(rows.rows.front().at(0))) + 1;
}

// header.Code must be set beforehand, for new reports too, since it goes into the header row and
// every column row.
void TReportDefinitions::Save(bool isNew, const TReportHeader& header,
                              const std::vector<TReportColumn>& columns) {
    const std::string code = std::to_string(header.Code);
    const TReportStore& store = ReportStoreOf(system_);
    // The owner's key columns and values, as the store's rows carry them.
    const std::string owner = store.ByCategory ? "gsdm, lbdm, lbmc" : "gsdm, sysdm";
    // These values must keep the order of the names in owner, because both inserts below pair the
    // two lists by position.
    const std::string ownerValues =
        base::QuotedStr(company_) + ", " +
        (store.ByCategory ? base::QuotedStr(category_) + ", " + base::QuotedStr(categoryName_)
                          : base::QuotedStr(system_));
    connection_.StartTransaction();
    try {
        if (isNew) {
            connection_.ExecuteOwn(
                "insert into " + store.Definitions + " (" + owner + ", zbdm, zbmc, zbpt, Expwhere) values (" +
                ownerValues + ", " + code + ", " + base::QuotedStr(header.Name) + ", " +
                base::QuotedStr(header.Title) + ", " + base::QuotedStr(header.Condition) + ")");
        } else {
            connection_.ExecuteOwn("update " + store.Definitions + " set zbmc = " + base::QuotedStr(header.Name) +
                                   ", zbpt = " + base::QuotedStr(header.Title) +
                                   ", Expwhere = " + base::QuotedStr(header.Condition) + " where " +
                                   Key() + " and zbdm = " + code);
            // Removing the old column rows first lets the loop number them afresh, so columns
            // dropped or moved in the designer leave nothing behind.
            connection_.ExecuteOwn("delete from " + store.DefinitionColumns + " where " + Key() +
                                   " and zbdm = " + code);
        }
        // ColNo is the position plus one: three columns are stored as 1, 2 and 3.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const TReportColumn& c = columns[i];
            connection_.ExecuteOwn(
                "insert into " + store.DefinitionColumns + " (" + owner +
                ", zbdm, ColNo, ColName, Caption, expression, "
                "Sort, collect, Bxs, xFontName, xFontSize, xFontColor, xFontEffect, DataTypePro, "
                "DataWidth, DataDec, Alignment) values (" +
                ownerValues + ", " + code + ", " +
                std::to_string(i + 1) + ", " + base::QuotedStr(c.ColName) + ", " +
                base::QuotedStr(c.Caption) + ", " +
                base::QuotedStr(std::string(base::Trim(c.Expression))) + ", " + Flag(c.Sort) +
                ", " + Flag(c.Collect) + ", " + Flag(c.Hidden) + ", '', 0, 0, 0, " +
                std::to_string(c.DataTypePro) + ", " + std::to_string(c.DataWidth) + ", " +
                std::to_string(c.DataDec) + ", " + std::to_string(c.Alignment) + ")");
        }
        // The commit is inside the try, so its failure also leads to the rollback and reaches the
        // caller.
        connection_.Commit();
    } catch (...) {
        try {
            connection_.Rollback();
        } catch (const base::Exception&) {
            // The connection is gone; the server has undone the transaction with it.
        }
        // Rethrows the error that stopped the save; a base::Exception from the rollback was caught
        // above so that it cannot replace this one.
        throw;
    }
}

void TReportDefinitions::Delete(int code) {
    // Both deletes share this condition, since header and column rows carry the same owner key and
    // code.
    const std::string where = " where " + Key() + " and zbdm = " + std::to_string(code);
    const TReportStore& store = ReportStoreOf(system_);
    connection_.ExecuteOwn("delete from " + store.Definitions + where + "\ndelete from " +
                           store.DefinitionColumns + where);
}

}  // namespace common

/*
 * Moves fixed-asset tables between the server and exchange files, one table per file or a period's
 * tables in one group file. Exports select a company's rows and pass them to a writer, which is
 * committed only if the session has not been stopped. Imports run in two steps: the Check
 * functions read and verify a file without changing data, and the Replace functions then turn its
 * tables into a delete followed by inserts, handed over as one list. Table names are placed
 * directly in the SQL text, which is why TableColumns admits only names from the catalogue.
 */
#include "assetdesk/exchange/transfer/qvdtransfer.h"

#include <cctype>

#include "assetdesk/exchange/format/qvdwriter.h"
#include "common/exchange/qvdrows.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/linkfailure.h"
#include "common/session/servermethod.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"

namespace assetdesk::exchange {

namespace {

constexpr const char* SelectProvider = "ProviderStaticDosk";
constexpr const char* StatementProvider = "ProviderSave";

// The SQL text itself is the provider's request and the reply becomes the data set's contents;
// closing first lets a data set be used again.
void Select(const TTransferSession& session, data::TClientDataSet& rows, const std::string& sql) {
    rows.Close();
    common::BindToProvider(rows, session.Connection, SelectProvider);
    rows.SetData(rows.DataRequest(data::Variant(sql)));
}

// Uses the statement provider instead of the select one and ignores the reply; a failure reaches
// the caller as an exception.
void Run(const TTransferSession& session, const std::string& sql) {
    data::TClientDataSet statement;
    common::BindToProvider(statement, session.Connection, StatementProvider);
    statement.DataRequest(data::Variant(sql));
}

std::string CompanyCondition(const TTransferSession& session) {
    return "gsdm=" + base::QuotedStr(session.CompanyCode);
}

// Writes the rows of a result set into the open block of the writer.
void WriteRows(const TTransferSession& session, TQvdWriter& writer, const std::string& table,
               data::TClientDataSet& rows, bool leaveOutCardItems) {
    std::vector<std::string> columns;
    for (int i = 0; i < rows.FieldCount(); ++i) columns.push_back(rows.Fields()[i]->FieldName());
    writer.BeginTable(table, columns, leaveOutCardItems);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // A stop ends the rows early but the block is still closed below, so callers must test
        // Stopped again before they commit. Stopped may be unset, hence the double test.
        if (session.Stopped && session.Stopped()) break;
        std::vector<std::string> values;
        for (int i = 0; i < rows.FieldCount(); ++i) {
            const data::TField& f = *rows.Fields()[i];
            // NULL is written as empty text, so the file does not tell the two apart.
            values.push_back(f.IsNull() ? std::string() : f.AsString());
        }
        writer.WriteRow(values);
    }
    writer.EndTable();
}

// Empty text is not a number here, so callers may pass a text that succeeds straight to std::stoi.
// The cast is needed because isdigit is undefined for negative char values, such as the bytes of
// Chinese text.
bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

// Joins four schemes in a fixed order: category, two constant 1-3 entries, department. With
// category 2-2 and department 3-2 the field reads 2-2,1-3,1-3,3-2.
TQvdHeader SessionHeader(const TTransferSession& session, const std::string& period) {
    return {session.AccountSetName, session.UnitCode, period,
            session.CategoryScheme + ",1-3,1-3," + session.DeptScheme, std::nullopt};
}

// An empty result means the table has no code scheme, which the import form takes as nothing to
// compare. Keyed tables other than the category and department ones share the constant 1-3 that
// SessionHeader also writes.
std::string SessionScheme(const TTransferSession& session, const std::string& table) {
    const std::string key = SchemeKeyOf(table);
    if (key == "LBFJ=") return session.CategoryScheme;
    if (key == "BMFJ=") return session.DeptScheme;
    if (key.empty()) return {};
    return "1-3";
}

void WriteQvdTableFile(const TTransferSession& session, const std::string& table,
                       const std::string& path, bool readOnly) {
    data::TClientDataSet rows;
    // The rows are fetched before the writer is created, so a failing query throws before any
    // writing starts.
    Select(session, rows, "select * from " + table + " where " + CompanyCondition(session));
    TQvdWriter writer(path);
    writer.WriteHeader(SessionHeader(session, session.Year));
    writer.WriteTableFileFlags(table, readOnly, SessionScheme(session, table));
    WriteRows(session, writer, table, rows, false);
    // A stopped export leaves no file: a shortened one would read as whole.
    if (session.Stopped && session.Stopped()) return;
    writer.Commit();
}

void WriteQvdGroupFile(const TTransferSession& session, TQvdGroupKind kind, int period,
                       const std::string& path) {
    // Room for two digits and the terminator: the period must lie between 0 and 99.
    char pp[3];
    std::snprintf(pp, sizeof pp, "%02d", period);
    TQvdWriter writer(path);
    writer.WriteHeader(SessionHeader(session, session.Year + pp));
    const int year = std::stoi(session.Year);
    const std::string previous = base::QuotedStr(std::to_string(year - 1) + "%");
    // Days 00 and 32 lie just outside any month, so text comparison covers every real day without
    // knowing the month's length. For year 2024, period 3 gives 20240300 to 20240332; period 0
    // gives 20240100 to 20240132.
    const std::string from = session.Year + (period == 0 ? "0100" : std::string(pp) + "00");
    const std::string to = session.Year + (period == 0 ? "0132" : std::string(pp) + "32");
    for (int entry : GroupEntries(kind)) {
        if (session.Stopped && session.Stopped()) break;
        const std::string table = ExchangeCatalogue()[entry].Table;
        std::string condition = CompanyCondition(session);
        // Period 0 stands for the opening state: changes and yearly tables come from the previous
        // year, and cards are those entered before 20240100 in the 2024 example. Period 3 takes
        // the changes of March, the yearly rows of 2024 and all cards entered up to the end of
        // March. Tables not named here are sent whole for the company.
        if (table == "FA_BDD")
            condition += period == 0 ? " and bdrq like " + previous
                                     : " and bdrq between " + base::QuotedStr(from) + " and " +
                                           base::QuotedStr(to);
        else if (table == "FA_GZL" || table == "FA_ZJFP")
            condition += period == 0 ? " and kjnd like " + previous
                                     : " and kjnd=" + base::QuotedStr(session.Year);
        else if (table == "FA_KP")
            condition += " and lrrq<" + base::QuotedStr(period == 0 ? from : to);
        data::TClientDataSet rows;
        Select(session, rows, "select * from " + table + " where " + condition);
        WriteRows(session, writer, table, rows, table == "FA_KP");
        if (session.TableDone) session.TableDone(entry);
    }
    if (session.Stopped && session.Stopped()) return;
    writer.Commit();
}

std::optional<std::vector<std::string>> TableColumns(const TTransferSession& session,
                                                     const std::string& table) {
    // The name may come from a file, so it is looked up in the catalogue before it becomes part of
    // a query.
    if (ExchangeEntryOf(table) < 0) return std::nullopt;
    data::TClientDataSet rows;
    try {
        // The condition is never true: the reply carries the column structure and no rows.
        Select(session, rows, "select * from " + table + " where 1=2");
    } catch (const std::exception& e) {
        // A server that is gone says nothing of the table: the lost link is told as such.
        if (common::IsLinkFailure(e)) throw;
        return std::nullopt;
    }
    std::vector<std::string> columns;
    for (int i = 0; i < rows.FieldCount(); ++i) columns.push_back(rows.Fields()[i]->FieldName());
    return columns;
}

namespace {

// The kinds of a block's columns in the receiving table.
std::vector<std::optional<common::exchange::TQvdColumnKind>> ColumnKinds(
    const TTransferSession& session, const TQvdTable& table) {
    data::TClientDataSet structure;
    Select(session, structure, "select * from " + table.Name + " where 1=2");
    return common::exchange::QvdColumnKinds(structure, table);
}

// Checks every value of a block by the type and width of its column; with `company` every
// row's gsdm too.
void CheckValues(const TTransferSession& session, const TQvdTable& table, bool company) {
    common::exchange::CheckQvdValues(table, ColumnKinds(session, table),
                                     company ? &session.CompanyCode : nullptr);
}

}  // namespace

// The reader asks back through the callback for the columns of the table it meets. Values are then
// checked against the server's column types, and each row's company code against the session's.
TQvdFile CheckQvdTableFile(const TTransferSession& session, const std::string& path) {
    TQvdFile file = ReadQvdFile(path, TQvdLayout::Table, [&](const std::string& table) {
        return TableColumns(session, table);
    });
    CheckValues(session, file.Tables.front(), true);
    return file;
}

TQvdFile CheckQvdGroupFile(const TTransferSession& session, const std::string& path) {
    TQvdFile file = ReadQvdFile(path, TQvdLayout::Group, [&](const std::string& table) {
        return TableColumns(session, table);
    });
    // Company codes are not compared with the session's, since the file holds a member's data;
    // ReplaceGroupRows receives the member's code separately.
    for (const TQvdTable& table : file.Tables) CheckValues(session, table, false);
    return file;
}

// Builds all statements before running the first, so a failure while reading column kinds leaves
// the data untouched. Each delete precedes its table's inserts and must stay there, or it would
// remove the new rows.
void ReplaceGroupRows(const TTransferSession& session, const std::string& companyCode,
                      const TQvdFile& file, int period) {
    char pp[3];
    std::snprintf(pp, sizeof pp, "%02d", period);
    const int year = std::stoi(session.Year);
    const std::string previous = std::to_string(year - 1);
    std::vector<std::string> statements;
    for (const TQvdTable& table : file.Tables) {
        // A table without rows in the file is skipped entirely, so the company's existing rows of
        // it stay.
        if (table.Rows.empty()) continue;
        std::string condition = "gsdm=" + base::QuotedStr(companyCode);
        // Period 3 of 2024 deletes changes from 202403 onwards, later months included, because
        // 20240301 sorts after its own prefix 202403. Period 0 deletes only the previous year's
        // changes. The yearly tables are cleared from the chosen year onwards, and other tables
        // for the whole company.
        if (table.Name == "FA_BDD")
            condition += period == 0 ? " and bdrq like " + base::QuotedStr(previous + "%")
                                     : " and bdrq>=" + base::QuotedStr(session.Year + pp);
        else if (table.Name == "FA_GZL" || table.Name == "FA_ZJFP")
            condition += " and kjnd>=" + base::QuotedStr(period == 0 ? previous : session.Year);
        statements.push_back("delete from " + table.Name + " where " + condition);
        const auto kinds = ColumnKinds(session, table);
        for (const std::vector<std::string>& row : table.Rows)
            statements.push_back(common::exchange::QvdInsertStatement(table, kinds, row, &companyCode));
    }
    statements.push_back("delete from fa_kpjg where gdyn='0'");
    common::RunImport(session.Connection, statements);
}

int CountCompanyRows(const TTransferSession& session, const std::string& table) {
    data::TClientDataSet count;
    Select(session, count,
           "select count(*) sl from " + table + " where " + CompanyCondition(session));
    return count.Fields()[0]->AsInteger();
}

// Deletes the company's rows even when the table has none to insert. The rows go in with their own
// company code, which CheckQvdTableFile has compared with the session's.
void ReplaceCompanyRows(const TTransferSession& session, const TQvdTable& table) {
    const auto kinds = ColumnKinds(session, table);
    std::vector<std::string> statements{"delete from " + table.Name + " where " +
                                        CompanyCondition(session)};
    for (const std::vector<std::string>& row : table.Rows)
        statements.push_back(common::exchange::QvdInsertStatement(table, kinds, row, nullptr));
    common::RunImport(session.Connection, statements);
}

// Turns the company's card item definitions into columns of both card tables. All definitions are
// validated in the first loop, so a bad one throws before any table is altered.
void RebuildCardItemColumns(const TTransferSession& session) {
    data::TClientDataSet items;
    Select(session, items,
           "select * from FA_KPJG where " + CompanyCondition(session) + " and gdyn='0'");
    struct TItem {
        std::string Name, Type;
    };
    std::vector<TItem> columns;
    for (items.First(); !items.Eof(); items.Next()) {
        const std::string name = common::FieldText(items, "FName");
        const std::string kind = base::UpperCase(common::FieldText(items, "FType"));
        const std::string len = common::FieldText(items, "FLen");
        const std::string dec = common::FieldText(items, "FDec");
        // The name becomes a column of the card table: "gd" and digits only.
        if (name.size() < 3 || !base::SameText(name.substr(0, 2), "gd") ||
            !IsDigits(name.substr(2)))
            throw EQvdError("卡片项目的字段名“" + name + "”不是 gd 加数字。");
        std::string type;
        if (kind == "C" || kind == "N") {
            // IsDigits comes first in each test, so stoi is not called on empty or non-numeric
            // text. Lengths run from 1 to 255, and decimals may not exceed the length.
            if (!IsDigits(len) || std::stoi(len) < 1 || std::stoi(len) > 255 ||
                (kind == "N" && (!IsDigits(dec) || std::stoi(dec) > std::stoi(len))))
                throw EQvdError("卡片项目“" + name + "”的长度或小数位不是整数。");
            type =
                kind == "C" ? " char(" + len + ")" : " Numeric(" + len + "," + dec + ") default 0";
        } else if (kind == "D") {
            type = " char(8)";
        } else if (kind == "I") {
            type = " int default 0";
        } else {
            throw EQvdError("卡片项目“" + name + "”的类型“" + kind + "”不可识别。");
        }
        columns.push_back({name, type});
    }
    // The type text starts with a space because it is appended to the name: gd5 of kind N with
    // length 10 and 2 decimals is added as gd5 Numeric(10,2) default 0.
    for (const TItem& c : columns)
        for (const char* table : {"FA_KP", "FA_KPBak"}) {
            try {
                Run(session, "Alter table " + std::string(table) + " ADD " + c.Name + c.Type);
            } catch (const std::exception&) {
                // The column is there already: it takes the item's type.
                Run(session,
                    "Alter table " + std::string(table) + " alter column " + c.Name + c.Type);
            }
        }
}

}  // namespace assetdesk::exchange

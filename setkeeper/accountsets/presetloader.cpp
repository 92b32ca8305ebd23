/*
 * Writes preset files into an account set's tables, using the readers of presetfiles.h for
 * parsing. The line-file loaders turn each record into a fixed INSERT and report failure through a
 * bool and an error text. The text-backup loaders match a section to a table by name and build
 * each INSERT from the columns the server reports; they throw when the file cannot be read or a
 * row cannot be saved. No transaction is opened here, so rows saved before a failure are not
 * undone by these functions.
 */
#include "setkeeper/accountsets/presetloader.h"

#include <cstdlib>

#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/presetfiles.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

namespace {

using bde::QuotedStr;

// Runs an insert; false with the server's errors in `error` when it fails.
bool Save(sqlserver::Session& session, const std::string& insert, std::string& error) {
    sqlserver::BatchResult result = session.Execute(insert);
    if (!result.Failed()) return true;
    error = ServerErrors(result);
    return false;
}

// Needs the seven fields of a PrekmLayout record, in that order; the other columns get fixed
// values. A side of "借" is stored as 'J', and whatever else stands there as 'D'.
std::string AccountInsert(const std::vector<std::string>& r, const std::string& today) {
    // kmdm, zjm, kmmc, kmxz, kmlb, side, acc_na
    return "INSERT INTO GL_Kmxx (kmdm, gsdm, zjm, kmmc, syzt, kmxz, kmmxlb, kmmx, kmgs, kmbz, "
           "kmdw, kmslxsws, kmlb, kmhdfx, kmsyfx, syzcfs, kmpz, yefx, fzsm, fzhs, jfmax, dfmax, "
           "yemax, acc_na, kmjx, kmqx, Jlr_ID, Jl_RQ, Xgr_ID, Xg_RQ, sjly) VALUES (" +
           QuotedStr(r[0]) + ", ' ', " + QuotedStr(r[1]) + ", " + QuotedStr(r[2]) + ", '0', " +
           QuotedStr(r[3]) + ", '  ', '1', '0', '', '', 6, " + QuotedStr(r[4]) +
           ", '0', '0', 'Y', '0', " + (base::Trim(r[5]) == "借" ? "'J'" : "'D'") +
           ", '', '          ', 0, 0, 0, " + QuotedStr(r[6]) + ", '', '', -1, " + QuotedStr(today) +
           ", -1, '', '*')";
}

// The comparison is exact, so the type name must arrive in lower case.
bool IsNumericType(const std::string& type) {
    for (const char* t : {"int", "smallint", "tinyint", "bit", "float", "real", "numeric",
                          "decimal", "money", "smallmoney"})
        if (type == t) return true;
    return false;
}

bool IsBinaryType(const std::string& type) {
    return type == "binary" || type == "varbinary" || type == "image" || type == "timestamp";
}

bool IsNumber(const std::string& text) {
    std::string trimmed(base::Trim(text));
    // Without this test an empty text would pass, because strtod stops at once on the terminating
    // zero.
    if (trimmed.empty()) return false;
    char* end = nullptr;
    std::strtod(trimmed.c_str(), &end);
    // The whole text must be consumed: "12.5" passes, "12a" stops at the "a" and fails.
    return *end == '\0';
}

// The catalog's name of a user table of the set, or "" when there is none.
std::string UserTable(sqlserver::Session& session, const std::string& name) {
    auto rows = QueryRows(
        session, "SELECT name FROM sysobjects WHERE name = " + QuotedStr(name) + " AND type = 'U'");
    // Returns the name as the catalog spells it, which may differ in case from the upper-case name
    // of the section.
    return rows.empty() ? "" : std::string(base::TrimBlanks(rows[0][0]));
}

// Appends the rows of one section to the table of its name. Values go to the fields of the
// same position's name; a value the table has no field for, or that its field cannot take, is
// left out. A section without a table is skipped; a row that cannot be saved raises the
// database error.
void LoadPresetTableFile(sqlserver::Session& session, const TextBackupSection& section) {
    std::string table = UserTable(session, section.table);
    if (table.empty()) return;  // "没有指定的数据表。": the next section goes on
    // The condition matches no row, so this fetches only the names and types of the columns.
    sqlserver::BatchResult shape =
        session.Execute("SELECT * FROM " + QuotedName(table) + " WHERE 1 = 0");
    std::vector<sqlserver::Column> columns;
    if (const sqlserver::ResultSet* set = shape.LastResultSet()) columns = set->columns;
    // Holds one entry for each field of the section, null where the table has no such column. The
    // entries point into `columns`, which must not change while they are in use.
    std::vector<const sqlserver::Column*> target;
    for (const std::string& field : section.fields) {
        const sqlserver::Column* found = nullptr;
        for (const auto& column : columns)
            if (base::SameText(column.name, base::Trim(field))) found = &column;
        target.push_back(found);
    }
    for (const auto& row : section.rows) {
        std::string names, values;
        // A row may be shorter or longer than the field line; surplus values are ignored, and
        // columns without a value are left out of the INSERT.
        for (std::size_t i = 0; i < row.size() && i < target.size(); ++i) {
            const sqlserver::Column* column = target[i];
            if (!column || IsBinaryType(column->typeName)) continue;
            std::string value;
            if (IsNumericType(column->typeName)) {
                if (!IsNumber(row[i])) continue;
                // Numbers go in unquoted, which is why IsNumber has to accept the text first.
                value = std::string(base::Trim(row[i]));
            } else {
                value = QuotedStr(row[i]);
            }
            // Names and values grow together, after the last `continue`, so the two lists stay the
            // same length.
            names += (names.empty() ? "" : ", ") + QuotedName(column->name);
            values += (values.empty() ? "" : ", ") + value;
        }
        // With no usable value the INSERT would have an empty column list, which is not valid SQL.
        if (names.empty()) continue;
        RunBatch(session,
                 "INSERT INTO " + QuotedName(table) + " (" + names + ") VALUES (" + values + ")");
    }
}

TextBackupFile ReadOrThrow(const std::string& path, bool firstLineOpensSection) {
    TextBackupFile file = ReadTextBackupFile(path, firstLineOpensSection);
    // Turns the reader's error text into an exception, so the callers below can use the sections
    // without a check.
    if (!file.ok) throw base::EInOutError(file.error);
    return file;
}

}  // namespace

bool LoadPresetAccounts(sqlserver::Session& session, const std::string& path,
                        const std::string& section, std::string& error) {
    LineFileSection read = ReadLineFileSection(path, section, PrekmLayout);
    if (!read.found) {
        error = read.error;
        return false;
    }
    // Taken once, so that all accounts of a load carry the same creation date even across
    // midnight.
    std::string today = base::DateToYmd(base::Date());
    // The first failed insert ends the load, with the server's words left in `error`.
    for (const auto& record : read.records)
        if (!Save(session, AccountInsert(record, today), error)) return false;
    return true;
}

bool LoadPresetAccountCategories(sqlserver::Session& session, const std::string& path,
                                 std::string& error) {
    // The categories are read from section "1" whatever the industry.
    LineFileSection read = ReadLineFileSection(path, "1", PrekmmxlbLayout);
    if (!read.found) {
        error = read.error;
        return false;
    }
    for (const auto& r : read.records)
        if (!Save(session,
                  "INSERT INTO GL_kmmxfl (gsdm, kmxz, kmmxlb, kmmxlbmc) VALUES (' ', " +
                      QuotedStr(r[0]) + ", " + QuotedStr(r[1]) + ", " + QuotedStr(r[2]) + ")",
                  error))
            return false;
    return true;
}

void LoadPresetData(sqlserver::Session& session, const std::string& path, bool demo) {
    TextBackupFile file = ReadOrThrow(path, false);
    for (const auto& section : file.sections) {
        // Demo mode ends the whole load at this section, not just the section itself. The names
        // can be compared in upper case because the reader has converted them.
        if (section.table == "GL_XJLLXM" && demo) return;
        if (section.table == "GL_TDGSML" || section.table == "GL_TDGSNR" ||
            section.table == "GL_XJLLXM")
            LoadPresetTableFile(session, section);
    }
}

void LoadPresetTables(sqlserver::Session& session, const std::string& path,
                      bool firstLineOpensSection) {
    TextBackupFile file = ReadOrThrow(path, firstLineOpensSection);
    for (const auto& section : file.sections) LoadPresetTableFile(session, section);
}

void LoadDemoData(sqlserver::Session& session, const std::string& path) {
    // The load must come first, since the two statements below copy the balances from the tables
    // it fills. SELECT * pairs columns by position, so each pair of tables has to keep the same
    // column order.
    LoadPresetTables(session, path, true);
    session.Execute("INSERT INTO GL_Kmyek SELECT * FROM GL_Kmye");
    session.Execute("INSERT INTO GL_Fzyek SELECT * FROM GL_Fzye");
}

}  // namespace setkeeper

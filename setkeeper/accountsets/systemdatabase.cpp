/*
 * Keeps the system database with its registry of account sets and its notes of creations under
 * way. EnsureSystemDatabase has to run first, since the clearing and the listing read its tables.
 * ClearDeadCreations compares the notes with the registry and with the server's databases to find
 * what was left behind. NextDatabaseName works on the list of names it is given and does not ask
 * the server.
 */
#include "setkeeper/accountsets/systemdatabase.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

// Each object is looked for and made on its own, so a call after an interrupted one adds what is
// still lacking. The database must come first, as the later queries name it.
void EnsureSystemDatabase(sqlserver::Session& session) {
    if (QueryRows(session, "SELECT name FROM master..sysdatabases WHERE name = 'TavoSys'").empty())
        RunBatch(session, "CREATE DATABASE TavoSys");
    if (QueryRows(session,
                  "SELECT name FROM TavoSys..sysobjects WHERE name = 'TavoGL' AND "
                  "type = 'U'")
            .empty())
        RunBatch(session,
                 "CREATE TABLE TavoSys..TavoGL (\n"
                 "    zth char(12) NOT NULL DEFAULT '0001',\n"
                 "    ztmc char(40) NOT NULL DEFAULT ' ',\n"
                 "    dwmc char(40) NOT NULL DEFAULT ' ',\n"
                 "    cjr char(20) NOT NULL DEFAULT ' ',\n"
                 "    cjrq char(8) NOT NULL DEFAULT ' ',\n"
                 "    dbname char(10) NOT NULL DEFAULT 'zw0001',\n"
                 "    ljxt char(20) NOT NULL DEFAULT 'GL ',\n"
                 "    syzt char(1) NOT NULL DEFAULT '0',\n"
                 "    CONSTRAINT PK_TavoGL PRIMARY KEY CLUSTERED (zth))");
    if (QueryRows(session,
                  "SELECT name FROM TavoSys..sysobjects WHERE name = 'TavoGLBuilding' AND "
                  "type = 'U'")
            .empty())
        RunBatch(session, "CREATE TABLE TavoSys..TavoGLBuilding (dbname varchar(128) NOT NULL)");
}

// A note whose database is registered, or does not exist, is simply removed. The database is
// dropped before its note is deleted, so that a run that stops in between still finds the note
// next time.
void ClearDeadCreations(sqlserver::Session& session) {
    for (const auto& row : QueryRows(session, "SELECT dbname FROM TavoSys..TavoGLBuilding")) {
        const std::string database(base::TrimBlanks(row[0]));
        // The same name is needed in two forms: as a string literal for the comparisons and as a
        // quoted identifier for DROP DATABASE.
        const std::string name = bde::QuotedStr(database);
        const bool registered =
            !QueryRows(session, "SELECT 1 FROM TavoSys..TavoGL WHERE dbname = " + name).empty();
        const bool exists =
            !QueryRows(session, "SELECT 1 FROM master..sysdatabases WHERE name = " + name).empty();
        if (exists && !registered &&
            session.Execute("DROP DATABASE " + base::QuotedName(database)).Failed())
            continue;  // in use: its creation runs still
        RunBatch(session, "DELETE TavoSys..TavoGLBuilding WHERE dbname = " + name);
    }
}

// From "zw0001" and "zw0007" comes "zw0008". If "zwtest" is there too, it is the greatest in text
// order, "test" is no number, and the result is "zw9001".
std::string NextDatabaseName(const std::vector<std::string>& databaseNames) {
    std::string greatest;
    for (const std::string& name : databaseNames)
        if (base::StartsText("zw", name) && base::AnsiCompareText(name, greatest) > 0)
            greatest = name;
    if (greatest.empty()) return "zw0001";
    std::string digits = greatest.substr(2, 4);
    // An empty text would pass all_of, so a database named just "zw" needs the separate test
    // before stoi.
    bool isNumber = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
    int next = (isNumber ? std::stoi(digits) : 9000) + 1;
    // The last four characters are kept: 8 becomes "0008", and 13 becomes "00013" and then "0013".
    std::string padded = "000" + std::to_string(next);
    return "zw" + padded.substr(padded.size() - 4);
}

std::vector<RegistryRow> RegisteredAccountSets(sqlserver::Session& session) {
    std::vector<RegistryRow> rows;
    for (auto& r : QueryRows(session,
                             "SELECT zth, ztmc, dwmc, cjr, cjrq, dbname, ljxt, syzt "
                             "FROM TavoSys..TavoGL ORDER BY zth")) {
        // The columns are of type char, so the server pads their values with blanks.
        for (auto& value : r) value = std::string(base::TrimBlanks(value));
        // RegistryRow is filled by position; its fields and the SELECT list must keep the same
        // order.
        rows.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]});
    }
    return rows;
}

}  // namespace setkeeper

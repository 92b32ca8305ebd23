#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assetdesk/exchange/format/qvdreader.h"
#include "common/exchange/qvdcommand.h"

namespace data {
class TCustomRemoteServer;
}

namespace assetdesk::exchange {

// What a transfer takes from the session: the connection and the company's values.
struct TTransferSession {
    data::TCustomRemoteServer* Connection = nullptr;
    std::string CompanyCode;     // gsdm of every statement
    std::string AccountSetName;  // 公司名称 of the header
    std::string UnitCode;        // 公司代码 of the header
    std::string Year;            // the accounting year
    std::string CategoryScheme;  // the code rules of categories and departments
    std::string DeptScheme;
    // Asked after every row or line: true when the operator stopped the transfer.
    std::function<bool()> Stopped;
    // Told after every table of a group file (its catalogue entry).
    std::function<void(int entry)> TableDone;
};

// The header of the session's files: "yyyy" for a table file, "yyyypp" for a group file.
TQvdHeader SessionHeader(const TTransferSession& session, const std::string& period);
// The set's scheme of a table's scheme line ("" for a table without one).
std::string SessionScheme(const TTransferSession& session, const std::string& table);

// Writes the company's rows of one table into a table file (written whole under its name, or
// not at all: a stopped export writes nothing). Raises what the server raised, EQvdError for what
// the format cannot carry.
void WriteQvdTableFile(const TTransferSession& session, const std::string& table,
                       const std::string& path, bool readOnly);

// Writes a group file of a kind for a period (0 the start of the year, 1 to 12 a month).
void WriteQvdGroupFile(const TTransferSession& session, TQvdGroupKind kind, int period,
                       const std::string& path);

// The columns of a table of the account set, from its empty structure; nullopt when the set
// has no table of that name.
std::optional<std::vector<std::string>> TableColumns(const TTransferSession& session,
                                                     const std::string& table);

// A table file read and checked whole against the account set: its table, its columns, its
// values by the columns' types and every row's company. EQvdError says what is wrong; nothing
// has been changed then.
TQvdFile CheckQvdTableFile(const TTransferSession& session, const std::string& path);

// The number of the company's rows of a table.
int CountCompanyRows(const TTransferSession& session, const std::string& table);

// Replaces the company's rows of the file's table by the file's rows, in one transaction: when
// any statement fails nothing is deleted and nothing added, and the failure is raised. Both
// replacements are the server's RunImport, which refuses an operator without the data import's
// function right before anything changes.
void ReplaceCompanyRows(const TTransferSession& session, const TQvdTable& table);

// A group file read and checked whole: its blocks, columns and values as a table file's.
TQvdFile CheckQvdGroupFile(const TTransferSession& session, const std::string& path);

// Replaces, for the receiving company, the rows of the period that the group file carries, in
// one transaction: every block with rows deletes the company's rows of the period (the change
// records of the month and later, or of the previous year at the start of the year; the
// workloads and depreciation of the year and later, or of the previous year and later; every
// row of the other tables) and adds the file's rows under the company's code. The group set
// then keeps no user-defined card items.
void ReplaceGroupRows(const TTransferSession& session, const std::string& companyCode,
                      const TQvdFile& file, int period);

// The columns of the company's user-defined card items added to (or altered in) FA_KP and
// FA_KPBak. Only a column name "gd" followed by digits and whole widths are taken; an item
// that breaks that is refused with EQvdError before any column is touched.
void RebuildCardItemColumns(const TTransferSession& session);

// The compress and send commands of the group export (common/exchange/qvdcommand.h).
using common::exchange::CommandWords;
using common::exchange::RunCommandLine;
using common::exchange::TCommandOutcome;

}  // namespace assetdesk::exchange

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/exchange/qvdcommand.h"
#include "common/exchange/qvdfile.h"
#include "paydesk/wages/payrolldatabase.h"

// The payroll's exchange files and exports without a window: the catalogue of exchanged
// tables, the per-table exchange file and its five other formats, the group file of a member
// company, and the two imports. Every code, category and date enters the statements as a quoted
// literal; table names come only from the catalogue, column names only from the set itself
// (checked as plain names).
//
// Header lines of the payroll's files (common/exchange/qvdfile.h): 公司名称 the account-set
// name (gvZTMC), 公司代码 the accounting unit (gvHSDWDM), 月份 the pay year (gvFFND) and in a
// group file the month's index, 编码方案 the employee-type and the department scheme (gvLXFJ,
// gvBMBMFA), 工资类别代码 the category (gvLBDM) of a file limited to it, else "ALL". Table files
// of GZ_ZYLX and PUBBMXX carry the scheme line LXFJ= and BMFJ=.
namespace paydesk::exchange {

// What the exchange takes from the login.
struct TPayExchangeSession {
    wages::IPayrollDatabase* Db = nullptr;
    data::TCustomRemoteServer* Connection = nullptr;  // for the server's AddWageItem
    std::string CompanyCode;     // gvGSDM
    std::string AccountSetName;  // gvZTMC
    std::string UnitCode;        // gvHSDWDM
    std::string Year;            // gvFFND
    std::string TypeScheme;      // gvLXFJ
    std::string DeptScheme;      // gvBMBMFA
    std::string Category;        // gvLBDM
    // Asked after every row and table: true when the operator stopped the transfer.
    std::function<bool()> Stopped;
};

struct TPayExchangeEntry {
    std::string Label;  // 职员信息表, ...
    std::string Table;  // GZ_ZYXX, ...
};
// The seventeen tables in their fixed order: the first thirteen are the basic data, the last
// four the business data.
const std::vector<TPayExchangeEntry>& PayExchangeCatalogue();
inline constexpr int PayFirstBusinessEntry = 13;
// The catalogue's spelling of a table (without regard to case), "" for another table.
std::string PayCatalogueTable(const std::string& table);
const common::exchange::TQvdDialect& PayQvdDialect();

// The formats of the per-table export, in the order of the file-type box.
enum class TPayExportFormat { Qvd, Dbf, Paradox, Html, Text, Xls };
// ".qvd", ".dbf", ".db", ".htm", ".txt", ".xls".
std::string PayExportExtension(TPayExportFormat format);

// The select of a table's rows for an export: the company's rows (the budget subjects only of
// GL_FZXZL), with onlyCategory those of the current category for the tables that carry one
// (GZ_GZFT only in the exchange file); GZ_GZ with its fixed columns and every item column of
// the company.
std::string PayExportSelect(const TPayExchangeSession& s, const std::string& table,
                            bool onlyCategory, TPayExportFormat format);

// Writes one table in a format; the file appears whole under its name or not at all. A value
// the format cannot carry (0x01, CR or LF in an exchange or text file; a value a FoxPro field
// cannot take) is refused with common::exchange::EQvdError naming table, row and column; the
// HTML page escapes every text. The Paradox format is not written (EQvdError).
void ExportPayTable(const TPayExchangeSession& s, const std::string& table,
                    const std::string& label, const std::string& path, TPayExportFormat format,
                    bool onlyCategory, bool readOnly);

// Group files: "GZJCZL" basic data, "GZYWZL" business data, "GZSYZL" all data.
enum class TPayGroupKind { Basic, Business, All };
// "GZSYZL200103.qvd"; month 0 is the start of the year.
std::string PayGroupFileName(TPayGroupKind kind, const std::string& year, int month);
// The date range of a month of the pay year (yyyymmdd, from the accounting periods); month 0
// gives the start of period 1 twice.
std::pair<std::string, std::string> PayMonthDates(const TPayExchangeSession& s, int month);
// Writes the member company's group file for its group company: only the company's own rows;
// the wage rows of the month (before period 1 for month 0).
void WritePayGroupFile(const TPayExchangeSession& s, TPayGroupKind kind, int month,
                       bool onlyCategory, const std::string& path);

// A per-table exchange file read and checked whole against the set: its lines, its table (the
// file's name), its columns, its values by their columns' types and widths, every row of the
// login's company, and for GZ_YSGZX every custom item's column ("gz" and digits) and size.
// EQvdError says what is wrong; nothing has been changed then.
common::exchange::TQvdFile CheckPayTableFile(const TPayExchangeSession& s, const std::string& path);
// Whether a checked file's code scheme (GZ_ZYLX, PUBBMXX) fits the set's.
bool PaySchemeFits(const TPayExchangeSession& s, const common::exchange::TQvdFile& file);
// The category a file is limited to, "" for "ALL" in any case.
std::string PayFileCategory(const common::exchange::TQvdFile& file);

// Replaces the company's rows of the file's table (of the file's category, where it names one;
// the budget subjects of GL_FZXZL) by the file's rows, in one transaction, every row under the
// login's company. Custom items of GZ_YSGZX whose column GZ_GZ lacks get it first through the
// server's AddWageItem. After PUBBMXX every department of the company starts as not in use with
// the data source of the import (the company for a read-only file, "*" otherwise). The change is
// the server's RunImport, refused before anything changes to an operator without the data
// import's function right. Raises base::EDatabaseError when the transaction was rolled back.
void ImportPayTableFile(const TPayExchangeSession& s, const common::exchange::TQvdFile& file);

// A member's group file read and checked whole: the header's company name is the member's full
// name, its month the pay year and the month; its blocks as a table file's, the rows of any
// company (they take the member's code).
common::exchange::TQvdFile CheckPayGroupFile(const TPayExchangeSession& s, const std::string& path,
                                             const std::string& memberName, int month);
// Replaces the member's rows that the group file carries (the wage rows of the month) in one
// transaction, every row under the member's code. The member's custom items take the group's
// column of the same item name, or the next free "gz" number, and its wage rows follow.
void ImportPayGroupFile(const TPayExchangeSession& s, const std::string& memberCode,
                        const common::exchange::TQvdFile& file, int month);

using common::exchange::CommandWords;
using common::exchange::RunCommandLine;
using common::exchange::TCommandOutcome;

}  // namespace paydesk::exchange

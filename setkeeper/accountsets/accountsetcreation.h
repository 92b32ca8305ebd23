#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/periodtable.h"

// The creation of a general-ledger account set: its database, the general-ledger and shared
// tables, procedures and triggers, the preset data, the parameters and, last, the registration
// in TavoSys..TavoGL. A new database is noted in TavoSys..TavoGLBuilding before it is made and
// the note goes with the registration, in one transaction: a creation that died on the way
// (a kill, a power cut) leaves its note, and the next creation drops the database it names. The general-ledger wizard collects a NewAccountSet and calls
// CreateAccountSet; the tests' account-set fixture does the same.
namespace setkeeper {

// What the wizard collects.
struct NewAccountSet {
    bool summary = false;               // 汇总账套 (else 基础核算账套)
    bool demo = false;                  // 演示账套: loads the demo book
    std::string number;                 // 帐套号, digits
    std::string name;                   // 帐套名称
    std::string unitCode;               // 单位代码
    std::string unitName;               // 单位名称(简)
    std::string supervisor;             // 财务主管
    std::string industry = "工业企业";  // one of Industries, or a name of one's own
    bool presetAccounts = true;         // 预置科目: only for an industry of the list
    std::string currencyCode = "RMB", currencyName = "人民币", currencySymbol = "RMB",
                currencyUnit = "元";
    int currencyDecimals = 2;
    int periodCount = 12;                   // 12 or 13
    std::vector<AccountingPeriod> periods;  // the period table; empty: BuildPeriodTable
    base::TDateTime yearStart = 0;          // 会计年度起始日期
    int firstYear = 0;                      // 启用会计年度
    int firstPeriod = 1;                    // 启用会计期间
    std::string accountScheme = "3-2-2";    // 科目编码 levels
    std::string companyScheme = "2-3-2";    // 公司(隶属单位)编码 levels
    std::string adminPassword;              // the administrator's (operator 1's) password
};

// The steps of the creation, in their order.
enum class CreationStep {
    Database,        // name, duplicate check, CREATE DATABASE (or the check of a chosen one)
    Tables,          // drop script, table script, the administrator's password
    Procedures,      // the procedure script, block by block
    PresetAccounts,  // detail categories and first-level accounts of the industry
    Periods,         // PubKjqj
    Parameters,      // GL_Ztcs
    Unit,            // PubHsdw
    Functions,       // the administrative family's names of four functions
    Grants,          // every function to the administrator group and the administrator
    PresetData,      // PreData.QVF
    DemoData,        // the demo book
    Registration,    // the TavoGL row, last: a set is listed only once it is whole
};

// Where and how the set is made.
struct CreationOptions {
    // The server login the creation works under; its name is the creator in TavoGL.
    std::string login = "sa";
    std::string password;
    // A database name of one's own ("指定数据库名"); empty: generated as zwNNNN.
    std::string databaseName;
    // An existing database to use instead of a new one. Its tables are replaced only when
    // confirmReplace, asked with the database's name and its number of user tables, says yes;
    // a database without tables needs no answer.
    std::string existingDatabase;
    std::function<bool(const std::string& database, int tableCount)> confirmReplace;
    // The data files' folder (server path); empty: the folder of the model log device.
    std::string dataFolder;
    int sizeMB = 10;
    bool limitSize = false;  // 限制最大容量: at most five times the size
    // The folder of the preset files (Prekm.qvf, Prekmmxlb.qvf, PreData.QVF, the demo files).
    std::string presetFolder;
    // Told before each step; the wizard's progress pages follow it.
    std::function<void(CreationStep)> onStep;
};

struct CreationResult {
    bool ok = false;
    std::string database;  // the set's database
    CreationStep failedStep = CreationStep::Database;
    std::string message;  // the completion message, or the failure's
};

// Creates the account set. A failing step stops the creation: a database it created is
// dropped again and the registry row removed, and the message names the step followed by the
// server's or the file's own words. The administrator's password is stored as the suite's
// operator-password hash and appears in no message.
CreationResult CreateAccountSet(sqlserver::Server& server, const NewAccountSet& set,
                                const CreationOptions& options);

// The words a failure of that step begins with.
std::string StepFailureText(CreationStep step);

}  // namespace setkeeper

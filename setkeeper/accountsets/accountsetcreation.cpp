/*
 * Builds an account set by running a fixed series of steps over one server session. The session
 * starts in master and moves into the set's database when the tables are made; later steps name
 * their tables without a database and reach only TavoSys by its full name. A step reports failure
 * by throwing, and Run turns the exception into a result that names the step last recorded. After
 * a failure, two flags tell Undo what there is to take back. Registration runs last.
 */
#include "setkeeper/accountsets/accountsetcreation.h"

#include <filesystem>
#include <memory>

#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/passwordhash.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/grants.h"
#include "setkeeper/accountsets/industries.h"
#include "setkeeper/accountsets/presetloader.h"
#include "setkeeper/accountsets/procedureblocks.h"
#include "setkeeper/accountsets/scriptresource.h"
#include "setkeeper/accountsets/sqlrun.h"
#include "setkeeper/accountsets/systemdatabase.h"

namespace setkeeper {

namespace {

using bde::QuotedStr;

// A step's failure: the words of the step are added by the caller.
class EStepFailed : public base::Exception {
    using Exception::Exception;
};

using base::Trimmed;

// A value of the wizard for a char column of that width: trimmed and cut to whole characters.
std::string Fit(const std::string& text, std::size_t width) {
    // The width counts GBK bytes, so 12 holds at most six Chinese characters. Quoting follows the
    // cut, which keeps the closing quote from being cut off.
    return QuotedStr(base::GbkCut(Trimmed(text), width));
}

// Pads numbers from 0 to 9, so 3 becomes "03"; larger numbers keep their length.
std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Serves a single Run. It keeps references to the server, the set and the options, so all three
// must outlive it.
class Creation {
public:
    Creation(sqlserver::Server& server, const NewAccountSet& set, const CreationOptions& options)
        : server_(server), set_(set), options_(options) {}

    CreationResult Run();

private:
    // The step is recorded before the callback is told, so a failure in either the callback or the
    // step itself is reported under this step.
    void Step(CreationStep step) {
        step_ = step;
        if (options_.onStep) options_.onStep(step);
    }
    void CreateDatabase();
    void ChooseExistingDatabase();
    void CreateTables();
    void Register();
    void CreateProcedures();
    void LoadAccounts();
    void SavePeriods();
    void SaveParameters();
    void SaveUnit();
    void RenameFunctions();
    void Undo();
    // An empty folder gives the bare name, which is then relative to the working directory.
    std::string PresetFile(const std::string& name) const {
        std::string folder = options_.presetFolder;
        if (!folder.empty() && folder.back() != '/') folder += '/';
        return folder + name;
    }

    sqlserver::Server& server_;
    const NewAccountSet& set_;
    const CreationOptions& options_;
    std::unique_ptr<sqlserver::Session> session_;
    CreationStep step_ = CreationStep::Database;
    // Empty until the Database step picks a name; the result carries it after a failure too.
    std::string database_;
    // Tells Undo that the database may be dropped, so it must stay false for a database that was
    // there before.
    bool createdDatabase_ = false;
    bool noted_ = false;  // the database is noted in TavoGLBuilding
};

void Creation::CreateDatabase() {
    std::vector<std::string> names;
    for (const auto& row : QueryRows(*session_, "SELECT name FROM master..sysdatabases"))
        names.push_back(std::string(base::TrimBlanks(row[0])));
    database_ = options_.databaseName.empty() ? NextDatabaseName(names) : options_.databaseName;
    // The comparison ignores case, so "ZW0001" collides with an existing "zw0001".
    for (const auto& name : names)
        if (base::SameText(name, database_))
            throw EStepFailed("数据库名重复，请在<选项>中指定数据库名。");
    // Noted before it exists, so that a creation that dies at any point leaves the note.
    RunBatch(*session_,
             "INSERT INTO TavoSys..TavoGLBuilding (dbname) VALUES (" + QuotedStr(database_) + ")");
    noted_ = true;
    std::string folder = options_.dataFolder;
    if (folder.empty()) {
        auto rows =
            QueryRows(*session_, "SELECT phyname FROM master..sysdevices WHERE name = 'modellog'");
        std::string path = rows.empty() ? "" : std::string(base::TrimBlanks(rows[0][0]));
        // The search uses an upper-case copy and the cut uses the original path:
        // "D:\Data\modellog.ldf" leaves "D:\Data\", and the loop below removes the last separator.
        // Without a usable path the files go to "C:".
        std::size_t at = base::UpperCase(path).find("MODELLOG.LDF");
        folder = at == std::string::npos ? "C:" : path.substr(0, at);
    }
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    // The separator follows the server's path style, not that of the machine this runs on: a
    // folder with a slash in it gets a slash.
    std::string separator = folder.find('/') != std::string::npos ? "/" : "\\";
    std::string file = folder + separator + database_;
    std::string size = std::to_string(options_.sizeMB);
    // The default of 10 MB gives a limit of 50 MB.
    std::string maxSize = options_.limitSize ? std::to_string(options_.sizeMB * 5) : "UNLIMITED";
    sqlserver::BatchResult result = session_->Execute(
        "CREATE DATABASE " + QuotedName(database_) +
        " ON (NAME = " + QuotedStr(database_ + "_dat") +
        ", FILENAME = " + QuotedStr(file + ".mdf") + ", SIZE = " + size + ", MAXSIZE = " + maxSize +
        ", FILEGROWTH = 5) LOG ON (NAME = " + QuotedStr(database_ + "_log") +
        ", FILENAME = " + QuotedStr(file + ".ldf") + ", SIZE = 20, MAXSIZE = 50, FILEGROWTH = 5)");
    if (result.Failed())
        throw EStepFailed(
            "建立新数据库失败，请查数据库服务器操作日志。\n主要检查：\n    1) "
            "目标盘下的磁盘空间是否充足；\n    2) 目标文件：" +
            file + ".mdf及" + database_ + ".ldf是否已经存在\n" +
            "       如果存在，你可删除它（注意数据丢失）\n       或在选项中自行设置新数据库名。\n" +
            ServerErrors(result));
    // Set only after success: if CREATE DATABASE fails, Undo removes the note but drops nothing.
    createdDatabase_ = true;
    // The sets belong to whoever owns the system database: the application server serves them
    // under that login, which is no administrator.
    auto owner = QueryRows(*session_,
                           "SELECT l.name FROM master..sysdatabases d, master..syslogins l WHERE "
                           "d.name = 'TavoSys' AND l.sid = d.sid AND l.sysadmin = 0");
    // No row comes back when the owner of TavoSys is an administrator, and the database then keeps
    // the owner it was created with. sp_changedbowner works on the current database, hence the
    // move into it and back to master.
    if (!owner.empty())
        RunBatch(*session_, "USE " + QuotedName(database_) + " EXEC sp_changedbowner " +
                                QuotedStr(std::string(base::TrimBlanks(owner[0][0]))) +
                                " USE master");
}

// Sets neither createdDatabase_ nor noted_, so Undo leaves a chosen database in place. Tables that
// a later step has dropped do not come back.
void Creation::ChooseExistingDatabase() {
    database_ = options_.existingDatabase;
    for (const char* system : {"master", "model", "tempdb", "TavoSys"})
        if (base::SameText(database_, system))
            throw EStepFailed("系统数据库" + database_ + "不能用作账套。");
    if (QueryRows(*session_,
                  "SELECT name FROM master..sysdatabases WHERE name = " + QuotedStr(database_))
            .empty())
        throw EStepFailed("数据库" + database_ + "不存在。");
    // Type 'U' in sysobjects marks user tables; system tables are not counted.
    auto rows = QueryRows(*session_, "SELECT COUNT(*) FROM " + QuotedName(database_) +
                                         "..sysobjects WHERE type = 'U'");
    int tables = std::stoi(rows[0][0]);
    // A missing confirmReplace counts as a refusal. With no tables the question is not asked.
    if (tables > 0 && !(options_.confirmReplace && options_.confirmReplace(database_, tables)))
        throw EStepFailed("数据库" + database_ + "中已有数据表，未经确认不删除。");
}

void Creation::CreateTables() {
    // The session stays in this database for all later steps, whose unqualified table names depend
    // on it.
    RunBatch(*session_, "USE " + QuotedName(database_));
    sqlserver::BatchResult drop = session_->Execute(ScriptResource("gl_drop.sql"));
    if (drop.Failed()) throw EStepFailed("删除原数据表时出错.\n" + ServerErrors(drop));
    sqlserver::BatchResult tables = session_->Execute(ScriptResource("gl_tables.sql"));
    if (tables.Failed())
        throw EStepFailed("创建账套各数据表时出错,请删除后重试.\n" + ServerErrors(tables));
    // Relies on the table script having inserted the row with ID 1. Without that row the UPDATE
    // would change nothing and report no error.
    RunBatch(*session_, "UPDATE GL_Czy SET password = " +
                            QuotedStr(base::HashOperatorPassword(set_.adminPassword)) +
                            " WHERE ID = 1");
}

void Creation::Register() {
    // The row and the end of the note, together or not at all.
    sqlserver::BatchResult result = session_->Execute(
        "BEGIN TRANSACTION\n"
        "INSERT INTO TavoSys..TavoGL (zth, ztmc, dwmc, cjr, cjrq, dbname, ljxt, syzt) VALUES (" +
        Fit(set_.number, 12) + ", " + Fit(set_.name, 40) + ", " + Fit(set_.unitName, 40) + ", " +
        Fit(options_.login, 20) + ", " + QuotedStr(base::DateToYmd(base::Date())) + ", " +
        QuotedStr(database_) +
        ", 'GL', '1')\n"
        "IF @@ERROR <> 0 BEGIN ROLLBACK TRANSACTION RETURN END\n"
        "DELETE TavoSys..TavoGLBuilding WHERE dbname = " +
        QuotedStr(database_) + "\nCOMMIT TRANSACTION");
    // The batch itself checks only the INSERT. An error elsewhere can leave the transaction open,
    // so it is rolled back here, and the test of @@TRANCOUNT avoids a second error when none is
    // open.
    if (result.Failed()) {
        session_->Execute("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION");
        throw EStepFailed("增加账务账套记录时,操作失败,请重试.\n" + ServerErrors(result));
    }
    // The committed batch has deleted the note, so there is none left for Undo. For a chosen
    // existing database the DELETE simply matched no row.
    noted_ = false;
}

void Creation::CreateProcedures() {
    // SQL Server requires CREATE PROCEDURE and CREATE TRIGGER to open their batch, so each block
    // is sent on its own. The first failing block ends the step and its name goes into the
    // message.
    for (const ProcedureBlock& block : SplitProcedureBlocks(ScriptResource("gl_procedures.sql"))) {
        sqlserver::BatchResult result = session_->Execute(block.text);
        if (result.Failed())
            throw EStepFailed("创建存储过程或触发器" + block.name + "时出错(请检查磁盘空间)。\n" +
                              ServerErrors(result));
    }
}

void Creation::LoadAccounts() {
    std::string error;
    if (!LoadPresetAccountCategories(*session_, PresetFile("Prekmmxlb.qvf"), error))
        throw EStepFailed("预置科目明细类别时,存盘失败！请重试!\n" + error);
    if (!LoadPresetAccounts(*session_, PresetFile("Prekm.qvf"),
                            PresetSection(IndustryNumber(set_.industry)), error))
        throw EStepFailed("预置科目时,存盘失败！请重试!\n" + error);
    // Sets kmmx to '0' for each code that begins another one. With 101 and 10101 present, the
    // count for 101 is 2, itself included, and for 10101 it is 1, so only 101 changes. The rtrim
    // takes off trailing blanks, which would otherwise be part of the LIKE pattern.
    RunBatch(*session_,
             "update gl_kmxx set kmmx='0' where kmdm in ( Select kmdm from gl_kmxx k1 where "
             "(Select Count(*) from gl_kmxx k2 where k2.kmdm like rtrim(k1.kmdm)+'%')>1)");
}

void Creation::SavePeriods() {
    // A period table from the wizard is used as it is; only an empty one is computed from the
    // start date and the count. All rows get firstYear as kjnd, whatever dates they hold.
    std::vector<AccountingPeriod> periods =
        set_.periods.empty() ? BuildPeriodTable(set_.yearStart, set_.periodCount) : set_.periods;
    std::string batch;
    for (const AccountingPeriod& p : periods)
        batch += "INSERT INTO PubKjqj (kjnd, kjqjxh, qsrq, jsrq, jzbz, syzt) VALUES (" +
                 QuotedStr(std::to_string(set_.firstYear)) + ", " + std::to_string(p.number) +
                 ", " + QuotedStr(base::DateToYmd(p.start)) + ", " +
                 QuotedStr(base::DateToYmd(p.end)) + ", '0', '0')\n";
    sqlserver::BatchResult result = session_->Execute(batch);
    if (result.Failed())
        throw EStepFailed("保存会计期间时,存盘失败！请重试。\n" + ServerErrors(result));
}

void Creation::SaveParameters() {
    // The 32 values follow the order of the 32 columns, so both lists must be changed together.
    // For qykjqj, year 2002 and period 3 give '200203'. Of the eight code schemes at the end, only
    // the first and the last come from the wizard.
    sqlserver::BatchResult result = session_->Execute(
        "INSERT INTO GL_Ztcs (ztbh, ztmc, ztmce, ztlb, hsdwdm, hsdwmc, bwbdm, bwbmc, bwbbf, bwbdw, "
        "bwbjd, cwzg, kjqjs, qykjqj, wbhs, hllx, sfyjz, ztkz, yskz, pzygkz, yspzkz, slxsws, "
        "djxsws, tavobz, kmbmfa, kmzbmfa, bmbmfa, xmbmfa, dqbmfa, dwbmfa, xjbmfa, gsbmfa) VALUES "
        "(" +
        Fit(set_.number, 12) + ", " + Fit(set_.name, 50) + ", " + Fit(set_.number, 50) + ", " +
        (set_.summary ? "'S'" : "'0'") + ", " + Fit(set_.unitCode, 12) + ", " +
        Fit(set_.unitName, 50) + ", " + Fit(set_.currencyCode, 4) + ", " +
        Fit(set_.currencyName, 20) + ", " + Fit(set_.currencySymbol, 4) + ", " +
        Fit(set_.currencyUnit, 10) + ", " + std::to_string(set_.currencyDecimals) + ", " +
        Fit(set_.supervisor, 20) + ", " + std::to_string(set_.periodCount) + ", " +
        QuotedStr(std::to_string(set_.firstYear) + TwoDigits(set_.firstPeriod)) +
        ", '1', 'G', '1', '101101010011000   24', '1', '0', '0', 4, 2, '1', " +
        Fit(set_.accountScheme, 20) + ", '3-3-2', '2-3-2', '3-2-2', '3-3-2', '3-4-2', '2-2-2-2', " +
        Fit(set_.companyScheme, 20) + ")");
    if (result.Failed())
        throw EStepFailed("产生账套参数时,存盘失败！请重试!\n" + ServerErrors(result));
}

void Creation::SaveUnit() {
    sqlserver::BatchResult result =
        session_->Execute("INSERT INTO PubHsdw (dwdm, dwmc, hymc) VALUES (" +
                          Fit(set_.unitCode, 12) + ", " + Fit(set_.unitName, 30) + ", '  ')");
    if (result.Failed())
        throw EStepFailed("产生核算单位信息时,存盘失败！请重试!\n" + ServerErrors(result));
}

void Creation::RenameFunctions() {
    // Works on fixed row numbers, so these rows must exist by now; an UPDATE that finds no row
    // reports no error.
    RunBatch(*session_,
             "UPDATE GL_Gn SET GnScript = '隶属单位资料_编辑' WHERE GnID = 1\n"
             "UPDATE GL_Gn SET GnScript = '隶属单位资料_查阅' WHERE GnID = 2\n"
             "UPDATE GL_Gn SET GnScript = '合并数据汇总分析表_输出' WHERE GnID = 181\n"
             "UPDATE GL_Gn SET GnScript = '合并数据汇总分析表_查阅' WHERE GnID = 182");
}

// Takes back what a failed creation made: the database when it is new, and its note.
void Creation::Undo() {
    try {
        // Needs a session of its own in master, because SQL Server does not drop a database that
        // is in use.
        session_ = server_.Login(options_.login, options_.password, "master");
        if (createdDatabase_) session_->Execute("DROP DATABASE " + QuotedName(database_));
        // The note goes after the database: if the connection breaks in between, the note remains
        // for the next creation to clear up. The same holds when the login above fails.
        if (noted_)
            session_->Execute("DELETE TavoSys..TavoGLBuilding WHERE dbname = " +
                              QuotedStr(database_));
    } catch (const base::Exception&) {
        // The failure of the step is what the caller reports.
    }
}

CreationResult Creation::Run() {
    CreationResult result;
    try {
        // Checked before the login, so a missing password leaves the server untouched.
        if (set_.adminPassword.empty()) throw EStepFailed("没有设定系统管理员的口令。");
        session_ = server_.Login(options_.login, options_.password, "master");
        try {
            EnsureSystemDatabase(*session_);
        } catch (const base::EDatabaseError& e) {
            // Rethrown as a step failure so that the message begins with these words and not with
            // those of the Database step, which is still the current one.
            throw EStepFailed("系统库未建立,请重新注册使用数据库管理工具.\n" + e.Message());
        }
        // Runs before CreateDatabase lists the existing names, so databases dropped here no longer
        // count as taken.
        ClearDeadCreations(*session_);
        // A number in use is told before anything is made, though the row comes last.
        if (!QueryRows(*session_,
                       "SELECT 1 FROM TavoSys..TavoGL WHERE zth = " + Fit(set_.number, 12))
                 .empty()) {
            // Set directly and not through Step, so the failure is reported under Registration
            // without onStep being told of a step that never began.
            step_ = CreationStep::Registration;
            throw EStepFailed("增加账务账套记录时,操作失败,请重试.\n账套号" +
                              std::string(base::Trim(set_.number)) + "已经存在。");
        }
        Step(CreationStep::Database);
        options_.existingDatabase.empty() ? CreateDatabase() : ChooseExistingDatabase();
        Step(CreationStep::Tables);
        CreateTables();
        Step(CreationStep::Procedures);
        CreateProcedures();
        // An industry that is not in the list has no preset section, so the step is left out even
        // when preset accounts were asked for.
        if (set_.presetAccounts && IndustryNumber(set_.industry) > 0) {
            Step(CreationStep::PresetAccounts);
            LoadAccounts();
        }
        Step(CreationStep::Periods);
        SavePeriods();
        Step(CreationStep::Parameters);
        SaveParameters();
        Step(CreationStep::Unit);
        SaveUnit();
        if (FamilyOf(set_.industry) == AccountSetFamily::Administrative) {
            Step(CreationStep::Functions);
            RenameFunctions();
        }
        Step(CreationStep::Grants);
        GrantFunctions(*session_, GeneralLedgerFunctions);
        Step(CreationStep::PresetData);
        LoadPresetData(*session_, PresetFile("PreData.QVF"), set_.demo);
        if (set_.demo) {
            Step(CreationStep::DemoData);
            // The presence of this file decides which demo book is loaded, not the industry of the
            // set.
            std::string administrative = PresetFile("PreDemo_xzsy.QVF");
            LoadDemoData(*session_, std::filesystem::exists(administrative)
                                        ? administrative
                                        : PresetFile("PreDemo.QVF"));
        }
        Step(CreationStep::Registration);
        Register();
    } catch (const EStepFailed& e) {
        // EStepFailed derives from base::Exception, so its handler must stand first. Its message
        // is already complete, while the general handler puts the step's words in front.
        result.failedStep = step_;
        result.message = e.Message();
    } catch (const base::Exception& e) {
        result.failedStep = step_;
        result.message = StepFailureText(step_) + "\n" + e.Message();
    }
    // The session is still in the new database, so it must end before Undo can drop that database.
    session_.reset();
    result.database = database_;
    // Both handlers leave a non-empty message, so an empty one means that every step went through.
    if (!result.message.empty()) {
        Undo();
        session_.reset();
        return result;
    }
    result.ok = true;
    result.message = "新账套建立完成。初始设置为：\n用户名：系统管理员\n口令：建账时设定的口令";
    return result;
}

}  // namespace

// Several of these sentences also stand in the steps' own throws, so a change of wording belongs
// in both places.
std::string StepFailureText(CreationStep step) {
    switch (step) {
        case CreationStep::Database:
            return "建立新数据库失败，请查数据库服务器操作日志。";
        case CreationStep::Tables:
            return "创建账套各数据表时出错,请删除后重试.";
        case CreationStep::Registration:
            return "增加账务账套记录时,操作失败,请重试.";
        case CreationStep::Procedures:
            return "创建存储过程或触发器时出错(请检查磁盘空间)。";
        case CreationStep::PresetAccounts:
            return "预置科目时,存盘失败！请重试!";
        case CreationStep::Periods:
            return "保存会计期间时,存盘失败！请重试。";
        case CreationStep::Parameters:
            return "产生账套参数时,存盘失败！请重试!";
        case CreationStep::Unit:
            return "产生核算单位信息时,存盘失败！请重试!";
        case CreationStep::Functions:
            return "更改功能名称时出错.";
        case CreationStep::Grants:
            return "为系统管理员赋功能权限时发生存盘错误,请重试.";
        case CreationStep::PresetData:
            return "装入预置数据时出错.";
        case CreationStep::DemoData:
            return "装入演示数据时出错.";
    }
    // Reached only by a value outside the enumeration. With no default label, a compiler can warn
    // when a new step lacks its words.
    return "";
}

CreationResult CreateAccountSet(sqlserver::Server& server, const NewAccountSet& set,
                                const CreationOptions& options) {
    // The temporary lives until Run has returned, so the references it holds stay valid
    // throughout.
    return Creation(server, set, options).Run();
}

}  // namespace setkeeper

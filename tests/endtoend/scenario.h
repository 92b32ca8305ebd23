// The scenario's books and programs: the fixture every step of both cycles stands on, the
// users and their passwords, the code tables and cards the steps type, and the scripts of the
// steps more than one test walks.

#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/programs/newuserprograms.h"

namespace endtoend {

inline constexpr const char* SaPassword = "scene-sa-pw";
inline constexpr const char* AdminPassword = "admin-pw";
inline constexpr const char* ServerLogin = "tavoserver";
inline constexpr const char* ServerPassword = "server-pw";
inline constexpr const char* Clerk = "李会计";
inline constexpr const char* ClerkPassword = "clerk-pw";

// The departments, their depreciation accounts and two asset categories, typed into their
// windows.
struct TDepartment {
    const char* code;
    const char* name;
    const char* account;
};
inline constexpr TDepartment Departments[] = {
    {"01", "厂办", "522"}, {"02", "财务科", "522"}, {"03", "一车间", "405"}};
struct TCategory {
    const char* code;
    const char* name;
    const char* years;  // the life of its cards
    const char* unit;
};
inline constexpr TCategory Categories[] = {{"01", "房屋及建筑物", "30", "栋"}, {"02", "机器设备", "10", "台"}};

// The assets the books start with: entered before the first month, so original cards.
struct TOriginalCard {
    const char* category;
    const char* name;
    int value;
    int depreciated;
    int yearsAgo;
    const char* department;
};
inline constexpr TOriginalCard OriginalCards[] = {
    {"01", "办公楼", 1200000, 120000, 3, "01"},  {"01", "厂房", 2400000, 320000, 4, "03"},
    {"01", "仓库", 360000, 36000, 3, "03"},      {"01", "宿舍楼", 900000, 60000, 2, "01"},
    {"02", "车床", 120000, 24000, 2, "03"},      {"02", "铣床", 96000, 19200, 2, "03"},
    {"02", "钻床", 48000, 9600, 2, "03"},        {"02", "磨床", 150000, 30000, 2, "03"},
    {"02", "刨床", 60000, 12000, 2, "03"},       {"02", "冲床", 84000, 16800, 2, "03"},
    {"02", "行车", 200000, 40000, 2, "03"},      {"02", "空压机", 36000, 7200, 2, "03"},
    {"02", "电焊机", 12000, 2400, 2, "03"},      {"02", "叉车", 90000, 18000, 2, "03"},
    {"02", "货车", 180000, 36000, 2, "01"},      {"02", "轿车", 240000, 48000, 2, "01"},
    {"02", "复印机", 30000, 6000, 2, "02"},      {"02", "服务器", 60000, 12000, 2, "02"},
    {"02", "计算机", 12000, 2400, 2, "02"},      {"02", "打印机", 6000, 1200, 2, "02"},
};

// The payroll's employee types, kept in their window.
struct TEmployeeType {
    const char* code;
    const char* name;
};
inline constexpr TEmployeeType EmployeeTypes[] = {{"1", "管理人员"}, {"2", "生产工人"}};

// The payroll's staff, typed into the employee editor, and what each earns in the month.
struct TEmployee {
    std::string code, name, department, type, idNumber, account;
    int base = 0;       // 基本工资
    int post = 0;       // 岗位工资
    int bonus = 0;      // 奖金
    int leaveDays = 0;  // 事假天数
};
std::vector<TEmployee> Employees();
// The month's pay of an employee by the formulas the clerk keeps.
struct TPay {
    double leave = 0, merit = 0, gross = 0, tax = 0, deductions = 0, net = 0;
};
TPay PayOf(const TEmployee& employee);

// The assets bought in the second month: new cards of the additions window.
struct TNewCard {
    const char* category;
    const char* code;
    const char* name;
    int value;
    const char* department;
};
inline constexpr TNewCard NewCards[] = {{"02", "02017", "数控车床", 240000, "03"},
                                        {"02", "02018", "笔记本电脑", 9600, "02"}};

// The changes of the second month, entered in the change window: the card, the kind picked
// from the kind column's list, and the after value typed (a new original value) or picked with
// the cell's button (a department, a usage state).
struct TCardChange {
    const char* card;
    const char* kind;
    const char* typed;
    const char* picked;
};
inline constexpr TCardChange CardChanges[] = {{"车床", "原值增加", "150000", nullptr},
                                              {"铣床", "部门转移", nullptr, "01"},
                                              {"叉车", "使用状况变动", nullptr, "2"}};

class BothCycles : public ::testing::Test {
protected:
    // The rows of a query as isql prints them, the values of a row separated by tabs.
    std::vector<std::string> Rows(const std::string& database, const std::string& query) {
        const auto run = programs_.Sql("sa", SaPassword, database, "set nocount on\n" + query);
        EXPECT_EQ(run.status, 0) << query << "\n" << run.out << run.err;
        std::vector<std::string> rows;
        std::istringstream in(run.out);
        std::string line;
        bool header = true;
        while (std::getline(in, line)) {
            if (header) {
                header = false;
                continue;
            }
            if (line.rfind("(", 0) == 0 && line.find("rows affected)") != std::string::npos) {
                header = true;
                continue;
            }
            rows.push_back(line);
        }
        return rows;
    }
    std::string Scalar(const std::string& database, const std::string& query) {
        const auto rows = Rows(database, query);
        return rows.empty() ? "" : rows.front();
    }
    void Sa(const std::string& database, const std::string& batch) {
        const auto run = programs_.Sql("sa", SaPassword, database, batch);
        ASSERT_EQ(run.status, 0) << batch << "\n" << run.out << run.err;
    }

    // The application server on the books; its first start is configured in its dialog, and
    // serves once the dialog is closed.
    void StartServer(bool first) {
        const std::string steps =
            first ? "form FormSetup\n"
                    "  set EditUserName " + std::string(ServerLogin) + "\n"
                    "  set EditPassword " + std::string(ServerPassword) + "\n"
                    "  click BitBtnOk\n"
                    "idle\n"
                    "  note configured\n"
                  : "";
        server_ = programs_.Start(programs_.Server(), steps,
                                 first ? std::vector<std::string>{} : std::vector<std::string>{"--no-window"});
        ASSERT_TRUE(server_->WaitForError("listening on " + programs_.Place(),
                                          std::chrono::seconds(30)))
            << server_->Err();
        if (first) {
            ASSERT_TRUE(server_->WaitForError("note: configured", std::chrono::seconds(30)))
                << server_->Err();
        }
    }

    // Runs the fixed-asset client logged in as the operator, then the steps.
    // The first login of a client points it at the server first (FormServerSelect's steps).
    // The login; a business date (yyyymmdd) is picked when given, as after a close the books
    // take only a day of their new month.
    static std::string LoginSteps(const std::string& op, const std::string& password, bool first,
                                  const std::string& businessDate = {}) {
        return "form FormLogin\n" + std::string(first ? "  click SpeedButtonSetup\n" : "") +
               "  set ComboBoxCZY " + op + "\n"
               "  set MaskEditPassword " + password + "\n" +
               (businessDate.empty() ? "" : "  select DateTimePickerYWRQ " + businessDate + "\n") +
               "  click BitBtnOK\n";
    }
    // The clerk's program on the books' business day, which the login picks.
    testsupport::ProgramOutcome AssetDesk(const std::string& steps, const std::string& op = Clerk,
                                          const std::string& password = ClerkPassword,
                                          bool first = false) {
        const std::string day = Scalar("zw0001", "select rq from FA_rq");
        return programs_.Run(programs_.AssetDesk(),
                             LoginSteps(op, password, first, day) + steps + "idle\n  quit\n");
    }
    // The messages a run showed, in order.
    static std::vector<std::string> Messages(const std::string& err);

    // Set 0001 with the preset accounts, fixed assets and payroll; then whatever further steps
    // of setkeeper's main window are given.
    void MakeBooks(const std::string& moreSteps = {});
    // The server's own login owns the system database and the sets' databases.
    void ServeTheBooks(const std::vector<std::string>& sets = {"zw0001"});
    void MakeTheClerk();
    void KeepCodeTables();
    void EnterOriginalCards();
    void AuditTheCards();
    void RunAndCloseTheMonth(const std::string& name);
    void ExpectTheMonthClosed(const std::string& before);
    void UpToTheFirstRun();
    void BackUpAndRestore(const std::string& year);
    std::map<std::string, std::vector<std::string>> AllTables(const std::string& database);
    void LookAtTheLedger(const std::string& year);
    void AddTwoAssets();
    void AuditTheAdditions();
    void ChangeThreeCards();
    void AuditTheChanges();
    void CompileTheChangeVouchers();
    void RunAndCloseTheSecondMonth();
    // From the books made to the second month closed: the first month, the additions, the
    // changes and their vouchers, the second month.
    void TwoFixedAssetMonths();
    void UndoAndCloseAgain();
    // The tables a close and its undo write, one list of rows a table.
    std::vector<std::vector<std::string>> Books();
    void PrintTheLedgers(const std::string& year);

    // The payroll client logged in as the clerk, then the steps; the first login points it at
    // the server. A business date (yyyymmdd) is picked when given.
    testsupport::ProgramOutcome PayDesk(const std::string& steps, bool first = false,
                                        const std::string& businessDate = {});
    std::vector<std::string> FixedAssetBooks();
    void KeepPayrollCodes();
    void EnterEmployees();
    void CalculateTheMonth();
    void ExpectTheRunCalculated(int run);
    std::vector<std::string> WageRows(int run);
    void WriteTheBankFile();
    void AllocateTheWageBill();
    void PrintPaySlips();
    void CloseThePayPeriod();
    void CalculateTheNextMonth();
    void PayrollMonth();
    void OpenEveryReport();

    testsupport::NewUserPrograms programs_{TAVO_BUILD_DIR};
    std::unique_ptr<testsupport::ChildProcess> server_;
    // The books before and after the second month's close, which its undo and the close done
    // again are held against.
    std::vector<std::vector<std::string>> booksBeforeClose_, booksAfterClose_;
};

// The fixed assets start on the first day of the general ledger's year, this year, so that
// the months a road walks have their ledger periods whatever the day it runs on (yyyymmdd).
std::string FirstMonth();

// Where a picture of the run goes; its name is printed for whoever looks.
std::string Shot(const std::string& name);
// A tool of the poppler utilities, found on the PATH as a shell would.
std::string Tool(const std::string& name);
// An amount as isql prints it.
std::string Money(double amount);
// An employee's pay in a run of the scenario.
TPay PayOfRun(TEmployee employee, int run);

// The steps of one card typed into the card entry window; a department and a usage state
// are picked from their lists (F2), whose windows the blocks added to pickerBlocks answer.
std::string CardSteps(const TOriginalCard& card, const std::string& code,
                      const std::string& businessDate, bool firstOfCategory,
                      std::string& pickerBlocks);
// A client's first login points it at the server at `place` and trusts its certificate.
std::string ServerSelectSteps(const std::string& place);
// The administrator makes the clerk in the administrators' group in the operator manager.
std::string ClerkSteps();
// The cards typed one after another into the card entry window, numbered within their
// category from 001 (02001, 02002, ...); the pickers' blocks follow the window's steps.
std::string OriginalCardEntrySteps(std::span<const TOriginalCard> cards,
                                   const std::string& businessDate);
// The administrator audits the cards in the entry window, category by category in their order.
std::string CardAuditSteps(std::span<const TOriginalCard> cards);
// The clerk's code tables: the departments and their depreciation accounts, the two asset
// categories and the set's posting accounts and voucher type.
std::string CodeTableSteps();
// The month's depreciation run and the voucher of its allocation, from the main menu.
std::string RunSteps(const std::string& name);
// The month-end close: the depreciation's check declined, the reconciliation looked at.
std::string CloseSteps(const std::string& name);
// The vouchers of the month's audited changes, all of them chosen in the change register's
// tab of audited changes without a voucher, and looked at in the voucher editor.
std::string ChangeVoucherSteps();
// The steps of one new card typed into the additions window.
std::string AdditionSteps(const TNewCard& card, const std::string& businessDate,
                          std::string& pickerBlocks);

}  // namespace endtoend

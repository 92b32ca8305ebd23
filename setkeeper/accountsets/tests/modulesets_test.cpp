// The modules of the suite's other clients added to an account set (funds, cashier and bills,
// budget, fiscal indicators, reimbursement, inventory, central finance, external vouchers):
// their catalog against the layout their tables give (tests/data/modules_catalog.txt, every
// column's type, width, nullability and default, every key and index), their procedures'
// parameters (tests/data/modules_procedures.txt), their presets and parameter rows, their
// marks in TavoGL, and what a failure leaves.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "setkeeper/accountsets/bgsetcreation.h"
#include "setkeeper/accountsets/bzsetcreation.h"
#include "setkeeper/accountsets/cmsetcreation.h"
#include "setkeeper/accountsets/hszxsetcreation.h"
#include "setkeeper/accountsets/iacsetcreation.h"
#include "setkeeper/accountsets/prsetcreation.h"
#include "setkeeper/accountsets/zbsetcreation.h"
#include "setkeeper/accountsets/zjsetcreation.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/tempfolder.h"

namespace setkeeper {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testsupport::TempAccountSetTest;

constexpr const char* Modules = ACCOUNTSETS_MODULE_FILES;
constexpr const char* Presets = ACCOUNTSETS_PRESETS;

std::vector<std::vector<std::string>> ReadData(const std::string& name) {
    std::ifstream in(std::string(ACCOUNTSETS_TEST_DATA) + "/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t')) fields.push_back(field);
        if (line.back() == '\t') fields.emplace_back();
        rows.push_back(fields);
    }
    return rows;
}

std::string Lower(std::string text) {
    return base::LowerCase(text);
}

class ModuleSetTest : public TempAccountSetTest {
protected:
    void Created(const ModuleCreationResult& result, const std::string& done) {
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.message, done);
    }
    void CreateEveryModule() {
        Created(CreateFundsSet(*session_, {"20260101"}, Presets), "资金账套建立完成。");
        Created(CreateCashierSet(*session_, Cashier()), "出纳账套建立完成。");
        Created(CreateBillsSet(*session_, Cashier()), "票据账套建立完成。");
        Created(CreateBudgetSet(*session_, {"20260101", 2}, Modules), "预算账套建立完成。");
        Created(CreateFiscalIndicatorSet(*session_, Fiscal(), Modules),
                "财政指标与拨款账套建立完成。");
        Created(CreateReimbursementSet(*session_, {"0001", "20260101"}),
                "报账管理系统账套建立完成。");
        Created(CreateInventorySet(*session_, Inventory(), Modules), "Quillet账套建立完成。");
        Created(CreateCentralFinanceSet(*session_), "集中式财务管理专用账套建立完毕！");
        Created(CreateExternalVoucherSet(*session_, "0001", Modules), "外部凭证接口账套建立完成。");
    }
    static NewCashierSet Cashier(int period = 3) {
        return {testsupport::TempAccountSet::Database, 2026, period, "20260115"};
    }
    static NewFiscalIndicatorSet Fiscal() {
        NewFiscalIndicatorSet set;
        set.setNumber = "*0001";
        set.startDate = "20260201";
        return set;
    }
    static NewInventorySet Inventory() {
        NewInventorySet set;
        set.setNumber = "*0001";
        set.setName = "测试账套";
        set.hostName = "keeper-host";
        set.money = {14, 3};
        return set;
    }
    int Count(const std::string& query) { return std::stoi(Scalar(query)); }
    std::string Marks() {
        return std::string(
            base::Trim(Scalar("SELECT ljxt FROM TavoSys..TavoGL WHERE dbname = 'zw0001'")));
    }
};

// Every table of every module at once, column by column, with its key and its indexes as the
// layout gives them; every procedure with its parameters in order.
TEST_F(ModuleSetTest, ASetWithEveryModuleHasEveryTableAndProcedureAsItsLayoutGivesIt) {
    CreateEveryModule();
    std::map<std::string, std::vector<std::string>> columns, keys;
    std::vector<std::string> order;
    for (const auto& row : ReadData("modules_catalog.txt")) {
        const std::string& table = row[0];
        if (!columns.count(table) && !keys.count(table)) order.push_back(table);
        if (row[1] == "key" || row[1] == "index" || row[1] == "unique")
            keys[table].push_back(row[1] + "\t" + Lower(row[2]));
        else
            columns[table].push_back(row[0] + "\t" + row[1] + "\t" + row[2] + "\t" + row[3] + "\t" +
                                     row[4] + "\t" + row[5] + "\t" +
                                     (row[6].empty() ? "" : "(" + row[6] + ")"));
    }
    EXPECT_EQ(order.size(), 129u);
    for (const std::string& table : order) {
        EXPECT_EQ(Rows("SELECT o.name, c.colid, c.name, t.name, c.length, c.isnullable, "
                       "ISNULL(m.text, '') FROM sysobjects o JOIN syscolumns c ON c.id = o.id "
                       "JOIN systypes t ON t.usertype = c.usertype "
                       "LEFT JOIN syscomments m ON m.id = c.cdefault "
                       "WHERE o.name = '" +
                       table + "' AND o.type = 'U' ORDER BY c.colid"),
                  columns[table])
            << table;
        std::vector<std::string> indexes;
        for (const std::string& index :
             Rows("SELECT i.indid, i.status & 2048, i.status & 2 FROM sysindexes i "
                  "WHERE i.id = OBJECT_ID('" +
                  table +
                  "') AND i.indid BETWEEN 1 AND 254 "
                  "ORDER BY i.indid")) {
            std::vector<std::string> f;
            std::stringstream split(index);
            for (std::string x; std::getline(split, x, '\t');) f.push_back(x);
            std::string names;
            for (const std::string& name :
                 Rows("SELECT c.name FROM sysindexkeys k JOIN syscolumns c ON c.id = k.id AND "
                      "c.colid = k.colid WHERE k.id = OBJECT_ID('" +
                      table + "') AND k.indid = " + f[0] + " ORDER BY k.keyno"))
                names += (names.empty() ? "" : ",") + Lower(name);
            indexes.push_back(std::string(f[1] != "0"   ? "key"
                                          : f[2] != "0" ? "unique"
                                                        : "index") +
                              "\t" + names);
        }
        EXPECT_EQ(indexes, keys[table]) << table;
    }
    std::map<std::string, std::vector<std::string>> parameters;
    for (const auto& row : ReadData("modules_procedures.txt"))
        parameters[row[0]].push_back(row[1] + "\t" + Lower(row[2]) + "\t" + row[3] + "\t" + row[4] +
                                     "\t" + row[5]);
    EXPECT_EQ(parameters.size(), 39u);
    for (const auto& [procedure, expected] : parameters)
        EXPECT_EQ(Rows("SELECT c.colid, LOWER(c.name), t.name, c.length, (c.status & 64) / 64 "
                       "FROM syscolumns c JOIN systypes t ON t.usertype = c.usertype "
                       "JOIN sysobjects o ON o.id = c.id WHERE o.name = '" +
                       procedure + "' AND o.type = 'P' ORDER BY c.colid"),
                  expected)
            << procedure;
    EXPECT_EQ(Marks(), "GLCMPJZBBZPR");
}

// The funds module: its functions with the administrators' rights, the tables and columns of its
// reports, the preset data file, the parameter row, the delete guard of posted repayments, and
// the internal bank's tables in TavoSys, made once, with room for a password hash only.
TEST_F(ModuleSetTest, TheFundsSetHoldsItsPresetsGuardsPostedRepaymentsAndMakesTheBankTablesOnce) {
    Created(CreateFundsSet(*session_, {"20260101"}, Presets), "资金账套建立完成。");
    Ok("INSERT INTO TavoSys..BK_MAST (Account_no, Balance) VALUES ('0001', 0)");
    Created(CreateFundsSet(*session_, {"20260301"}, Presets), "资金账套建立完成。");
    struct Case {
        const char* query;
        const char* value;
    } cases[] = {
        {"SELECT COUNT(*) FROM GL_Gn WHERE GnID BETWEEN 500 AND 899", "116"},
        {"SELECT MIN(GnID) + MAX(GnID) FROM GL_Gn WHERE GnID BETWEEN 500 AND 899", "1118"},
        {"SELECT COUNT(*) FROM GL_Gn WHERE GnID = 600", "0"},
        {"SELECT RTRIM(GnScript) FROM GL_Gn WHERE GnID = 565", "内部拆借本金还款单_输出"},
        {"SELECT RTRIM(GnScript) FROM GL_Gn WHERE GnID = 617", "资金银行期初未达账装入"},
        {"SELECT COUNT(*) FROM GL_GnQx WHERE UserID = 0 AND GnID BETWEEN 500 AND 899", "116"},
        {"SELECT COUNT(*) FROM GL_GnQx WHERE UserID = 1 AND GnID BETWEEN 500 AND 899", "116"},
        {"SELECT COUNT(*) FROM UsersTables WHERE sysdm = 'ZJ'", "19"},
        {"SELECT COUNT(*) FROM UsersColumns WHERE sysdm = 'ZJ'", "214"},
        {"SELECT bz FROM UsersColumns WHERE sysdm = 'ZJ' AND bdm = 5 AND Lywm = 'zhzt'",
         "0:正常;1:透支;2:挂失;3:销户"},
        {"SELECT COUNT(*) FROM ZJ_Djlx", "17"},
        {"SELECT COUNT(*) FROM ZJ_Xxb", "1"},
        {"SELECT qyrq + '|' + RTRIM(by2) + '|' + RTRIM(zfgjjbl) + '|' + jzbj FROM ZJ_Xxb",
         "20260301|三项基金|5|0"},
        {"SELECT COUNT(*) FROM TavoSys..BK_MAST", "1"},
        {"SELECT c.length FROM TavoSys..syscolumns c JOIN TavoSys..sysobjects o ON o.id = c.id "
         "WHERE o.name = 'BK_MAST' AND c.name = 'Password'",
         "128"},
        {"SELECT COUNT(*) FROM sysobjects WHERE type = 'P' AND name LIKE 'ZJSP[_]%'", "20"},
    };
    for (const Case& c : cases) EXPECT_EQ(Scalar(c.query), c.value) << c.query;

    Ok("INSERT INTO ZJ_Hkb (hkywbh, dkywbh, zhdm, ywrq, jzrID) VALUES ('H1', 'D1', 'A', "
       "'20260301', 3)\n"
       "INSERT INTO ZJ_Hkb (hkywbh, dkywbh, zhdm, ywrq) VALUES ('H2', 'D1', 'A', '20260301')");
    EXPECT_THAT(Run("DELETE ZJ_Hkb WHERE hkywbh = 'H1'"), HasSubstr("已记帐的还款单不能删除。"));
    Ok("DELETE ZJ_Hkb WHERE hkywbh = 'H2'");
    EXPECT_EQ(Scalar("SELECT RTRIM(hkywbh) FROM ZJ_Hkb"), "H1");
}

TEST(FirstPeriodText, IsTheYearAndThePeriodInTwoDigits) {
    EXPECT_EQ(FirstPeriodText(2026, 1), "202601");
    EXPECT_EQ(FirstPeriodText(2026, 9), "202609");
    EXPECT_EQ(FirstPeriodText(2026, 10), "202610");
    EXPECT_EQ(FirstPeriodText(2026, 13), "202613");
}

// The bills module on a set with the cashier module keeps the cashier data and adds its own
// parameter row; made twice it marks the set once; the cashier module made again drops the
// tables the bills module shares.
TEST_F(ModuleSetTest, BillsKeepTheCashierDataAndACashierSetMadeAgainDropsTheSharedTables) {
    Created(CreateCashierSet(*session_, Cashier(13)), "出纳账套建立完成。");
    EXPECT_THAT(Rows("SELECT bHookGL, Qykjqj, Jzr, Jzrq, Closed, JCDZ FROM CM_Ztcs"),
                ElementsAre("1\t202613\t系统管理\t20260115\t0\t0"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CM_GL_kmxzlx"), 5);
    Ok("INSERT INTO CM_SFKXM (xmdm, xmmc, sfbz, Syzt) VALUES ('01', '差旅费', '1', '0')");
    Created(CreateBillsSet(*session_, Cashier()), "票据账套建立完成。");
    Created(CreateBillsSet(*session_, Cashier()), "票据账套建立完成。");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CM_SFKXM"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CM_Ztcs"), 1);
    EXPECT_THAT(Rows("SELECT Qykjqj, RTRIM(Jzr), Jzrq, RTRIM(Closed), RTRIM(Option1), "
                     "RTRIM(Option2) FROM PJ_Ztcs"),
                ElementsAre("202603\t系统管理员\t20260115\t0\t\t"));
    EXPECT_EQ(Marks(), "GLCMPJ");

    Ok("INSERT INTO PJ_PJLXDY (PJLXDM, PJLXMC) VALUES ('01', '收据')");
    Created(CreateCashierSet(*session_, Cashier()), "出纳账套建立完成。");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CM_SFKXM"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PJ_PJLXDY"), 1);
    EXPECT_EQ(Marks(), "GLCMPJ");
}

// The bills module on a set without the cashier module makes the cashier tables and both
// parameter rows.
TEST_F(ModuleSetTest, BillsWithoutTheCashierModuleMakeItsTablesAndBothParameterRows) {
    Created(CreateBillsSet(*session_, Cashier(2)), "票据账套建立完成。");
    EXPECT_EQ(Scalar("SELECT Qykjqj FROM CM_Ztcs"), "202602");
    EXPECT_EQ(Scalar("SELECT Qykjqj FROM PJ_Ztcs"), "202602");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CM_GL_kmxzlx"), 5);
    EXPECT_EQ(Marks(), "GLPJ");
}

// The budget presets as the module starts with them: the counts of every kind and ten formula
// texts exactly as stored; the home currency as the only amount unit; the rights of the
// administrators.
TEST_F(ModuleSetTest, TheBudgetPresetsHoldTheirCountsAndFormulasExactly) {
    Ok("UPDATE GL_Ztcs SET bwbdm = 'CNY', bwbdw = '元'");
    Created(CreateBudgetSet(*session_, {"20260101", 3}, Modules), "预算账套建立完成。");
    struct Count {
        const char* query;
        int count;
    } counts[] = {
        {"SELECT COUNT(*) FROM BG_Szgs", 3},
        {"SELECT COUNT(*) FROM BG_BB WHERE Gsdm = '_' AND Bbly = '0'", 6},
        {"SELECT COUNT(*) FROM BG_Bbxm WHERE Gsdm = '_'", 207},
        {"SELECT COUNT(*) FROM BG_Bbxm WHERE Xmxz = 'N'", 26},
        {"SELECT COUNT(*) FROM BG_Bbxm WHERE Bbbh = 1", 82},
        {"SELECT COUNT(*) FROM BG_Bbxm WHERE Bbbh = 3", 46},
        {"SELECT COUNT(*) FROM BG_Bbxm WHERE Bbbh = 4 AND Formula LIKE ''", 17},
        {"SELECT COUNT(*) FROM BG_Cwzb WHERE Zbly = '0' AND zbxc = zbbh", 25},
        {"SELECT COUNT(*) FROM BG_Cwzb WHERE Show = 'Y'", 9},
        {"SELECT COUNT(*) FROM BG_YSXX WHERE Ysly = '1'", 3},
        {"SELECT COUNT(*) FROM BG_Gdzbx", 6},
        {"SELECT COUNT(*) FROM BG_BBJGSZ", 155},
        {"SELECT COUNT(*) FROM BG_BBJGSZ WHERE Father IS NULL AND bz = '0'", 12},
        {"SELECT COUNT(*) FROM GL_Gn WHERE GnID BETWEEN 3001 AND 3109 AND GnScript LIKE '(预算)%'",
         109},
        {"SELECT COUNT(*) FROM GL_GnQx WHERE UserID = 0 AND GnID BETWEEN 3000 AND 3499", 109},
        {"SELECT COUNT(*) FROM GL_GnQx WHERE UserID = 1 AND GnID BETWEEN 3000 AND 3499", 109},
        {"SELECT COUNT(*) FROM BG_MODUSED WHERE StationName = '' AND OPEN_ZT = 0", 8},
        {"SELECT COUNT(*) FROM BGVIEW_BBXM WHERE Bbmc = '杜邦财务分析表'", 23},
    };
    for (const auto& c : counts) EXPECT_EQ(std::stoi(Scalar(c.query)), c.count) << c.query;
    struct Formula {
        const char* row;
        const char* text;
    } formulas[] = {
        {"BG_Bbxm WHERE Bbbh = 1 AND Xmbh = 3",
         "KM('MJ','101','C')+KM('MJ','102','C')+KM('MJ','109','C')"},
        {"BG_Bbxm WHERE Bbbh = 1 AND Xmbh = 11", "KM('MD','114','C')"},
        {"BG_Bbxm WHERE Bbbh = 2 AND Xmbh = 17", "[12]+[13]+[14]+[15]-[16]"},
        {"BG_Bbxm WHERE Bbbh = 3 AND Xmbh = 8", "XJLL('102001','DF','','C')"},
        {"BG_Bbxm WHERE Bbbh = 5 AND Xmbh = 2", "(KM('CJ','113','C')+KM('MJ','113','C'))/2"},
        {"BG_Bbxm WHERE Bbbh = 6 AND Xmbh = 11", "[2．13]+[2．14]+[2．15]-[2．16]"},
        {"BG_Bbxm WHERE Bbbh = 6 AND Xmbh = 23", "1/(1-[1．74]/[1．47])"},
        {"BG_Cwzb WHERE zbbh = 5", "<G06>/([2．4]/[5．1])"},
        {"BG_Cwzb WHERE zbbh = 19", "(<G04>/<G03>)/(([2．19]-<G02>)/<G05>)"},
        {"BG_YSXX WHERE Ysbh = 1",
         "[2．12]+KM('DF','531','C')+KM('DF','541','C')-KM('JF','542','C')"},
    };
    for (const auto& f : formulas)
        EXPECT_EQ(Scalar(std::string("SELECT Formula FROM ") + f.row), f.text) << f.row;
    EXPECT_EQ(Scalar("SELECT '[' + Xmmc + ']' FROM BG_Bbxm WHERE Bbbh = 1 AND Xmbh = 1"),
              "[资    产]");
    EXPECT_EQ(Scalar("SELECT '[' + RTRIM(Zbmc) + ']' FROM BG_Cwzb WHERE zbbh = 6"),
              "[ 应收账款周转率]");
    EXPECT_THAT(Rows("SELECT RTRIM(Dwdm), RTRIM(Dwmc), jbgx, Jbdw FROM BG_Jedw"),
                ElementsAre("CNY\t元\t1\t1"));
    EXPECT_THAT(Rows("SELECT Qyrq, YskzFa, BwbXsws, SlXsws, Sjqxkz, Szqxkz, Qxszfs, RTRIM(MRJEDW) "
                     "FROM BG_Ztcs"),
                ElementsAre("20260101\t1\t3\t2\tN\tN\t1\tCNY"));
    EXPECT_THAT(Rows("SELECT Fah, Famc, Ysbz, Bz FROM BG_YsFa"),
                ElementsAre("1\t基本预算方案\tM\t这是系统设置的预算方案"));
}

// Made again, the module's presets come back as they were: changed ones restored, rows of the
// users deleted, other operators' rights in the range gone.
TEST_F(ModuleSetTest, TheBudgetSetMadeAgainRestoresItsPresets) {
    Created(CreateBudgetSet(*session_, {"20260101", 2}, Modules), "预算账套建立完成。");
    Ok("UPDATE BG_Cwzb SET Formula = '1' WHERE zbbh = 1\n"
       "INSERT INTO BG_YSXX (Gsdm, Ysxc, Ysbh, Ysmc, Ysly, Formula) VALUES ('_', 4, 4, '我的', "
       "'1', '1')\n"
       "INSERT INTO GL_GnQx (UserID, GnID) VALUES (7, 3005)");
    Created(CreateBudgetSet(*session_, {"20260101", 2}, Modules), "预算账套建立完成。");
    EXPECT_EQ(Scalar("SELECT Formula FROM BG_Cwzb WHERE zbbh = 1"), "[1．23]/[1．64]");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BG_YSXX"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GL_GnQx WHERE UserID = 7"), 0);
}

// A step that fails takes back everything the creation did, and the message names the step:
// the budget module from a folder without its script files fails on its presets and leaves no
// budget table; one whose procedure script breaks leaves no table either.
TEST_F(ModuleSetTest, AFailingStepLeavesNoTraceAndIsNamed) {
    testsupport::TempFolder empty;
    ModuleCreationResult missing = CreateBudgetSet(*session_, {"20260101", 2}, empty.Path());
    EXPECT_FALSE(missing.ok);
    EXPECT_THAT(
        missing.message,
        StartsWith("建立预算账套时出现错误,服务器返回的错误信息如下:\r\n预置数据时出错\r\n"));

    testsupport::TempFolder broken;
    std::filesystem::copy_file(std::string(Modules) + "/BGTABLE_sql.SQL",
                               broken.Path() + "/BGTABLE_sql.SQL");
    std::ofstream(broken.Path() + "/BGSP_sql.sql")
        << "CREATE PROCEDURE BGSP_X AS SELECT FROM\nGO\n";
    ModuleCreationResult failed = CreateBudgetSet(*session_, {"20260101", 2}, broken.Path());
    EXPECT_FALSE(failed.ok);
    EXPECT_THAT(failed.message, HasSubstr("创建存储过程时出错\r\n"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM sysobjects WHERE name LIKE 'BG[_]%'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GL_Gn WHERE GnID > 3000"), 0);
    EXPECT_EQ(Count("SELECT @@TRANCOUNT"), 0);
}

// The reimbursement module's drop takes only its own functions: a fixed-asset function (1000)
// and its rights stay; its own rights are granted again, other operators' are gone.
TEST_F(ModuleSetTest, TheReimbursementSetDropsOnlyItsOwnFunctions) {
    Ok("INSERT INTO GL_Gn (GnID, GnScript) VALUES (1000, '(固资)卡片_编辑')\n"
       "INSERT INTO GL_GnQx (UserID, GnID) VALUES (7, 1000)\n"
       "INSERT INTO GL_GnQx (UserID, GnID) VALUES (7, 905)");
    Created(CreateReimbursementSet(*session_, {"*0001", "20260401"}), "报账管理系统账套建立完成。");
    Ok("INSERT INTO GL_GnQx (UserID, GnID) VALUES (7, 906)");
    Created(CreateReimbursementSet(*session_, {"*0001", "20260401"}), "报账管理系统账套建立完成。");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GL_Gn WHERE GnID = 1000"), 1);
    EXPECT_THAT(Rows("SELECT GnID FROM GL_GnQx WHERE UserID = 7"), ElementsAre("1000"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GL_Gn WHERE GnID BETWEEN 900 AND 999"), 16);
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM GL_GnQx WHERE UserID IN (0, 1) AND GnID BETWEEN 900 AND 999"),
        32);
    EXPECT_THAT(
        Rows("SELECT qyrq, jxyskz, jxyekz, sfbhzb, sfscjsd, RTRIM(zjzth), bzbz10 FROM BZ_XXB"),
        ElementsAre("20260401\t0\t0\t1\t0\t\t"));
    EXPECT_EQ(Marks(), "GLBZ");
}

// The fiscal-indicator module: its parameters become columns of GL_Ztcs once, the choices of
// the wizard are written there, the data files of the payment kind are loaded (a double quote
// in a value stays as it is), and a missing data file fails the creation without a trace.
TEST_F(ModuleSetTest, TheFiscalIndicatorSetAddsItsParametersAndLoadsTheDataOfThePaymentKind) {
    NewFiscalIndicatorSet set = Fiscal();
    set.centralTreasury = true;
    set.monthlyOrders = false;
    Created(CreateFiscalIndicatorSet(*session_, set, Modules), "财政指标与拨款账套建立完成。");
    EXPECT_THAT(
        Rows("SELECT ZBQYRQ, Gkjzzf, YBKSY, YBJSY, Zfpzbh, Bkdbh, KZQJ, BKDTD FROM GL_Ztcs"),
        ElementsAre("20260201\t0\t00\t00\tM\tY\t1\t0"));
    EXPECT_EQ(Scalar("SELECT zbmc FROM ZB_ZZB WHERE zbbh = 'ZB0002'"), "普通教育经费(集中支付)");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZB_YSKM"), 5);
    set.centralTreasury = false;
    set.demo = false;
    Created(CreateFiscalIndicatorSet(*session_, set, Modules), "财政指标与拨款账套建立完成。");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZB_ZZB"), 0);
    EXPECT_EQ(Scalar("SELECT Gkjzzf FROM GL_Ztcs"), "1");
    EXPECT_EQ(Marks(), "GLZB");

    testsupport::TempFolder folder;
    for (const char* name : {"ZBTABLE.SQL", "SetupZYS.SQL"})
        std::filesystem::copy_file(std::string(Modules) + "/" + name, folder.Path() + "/" + name);
    std::ofstream(folder.Path() + "/ZB_InsertYSKM.QVD")
        << base::Utf8ToGbk("[ZB_YSKM]\nyskmdm\x02yskmmc\n9\x02\"引号\"科目\n==End==\n");
    set.demo = true;
    ModuleCreationResult failed = CreateFiscalIndicatorSet(*session_, set, folder.Path());
    EXPECT_FALSE(failed.ok);
    EXPECT_THAT(failed.message, HasSubstr("装入初始数据时出错\r\n"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZB_YSKM"), 5);
    std::filesystem::remove(folder.Path() + "/ZBTABLE.SQL");
    std::ofstream(folder.Path() + "/ZBFJZZFInsert.QVD") << "";
    std::ofstream(folder.Path() + "/ZBZWFJZZFInsert.QVD") << "";
    Created(CreateFiscalIndicatorSet(*session_, set, folder.Path()),
            "财政指标与拨款账套建立完成。");
    EXPECT_EQ(Scalar("SELECT yskmmc FROM ZB_YSKM"), "\"引号\"科目");
}

// The inventory module: its parameter row once per set number (made again, the row is updated),
// and in TavoGL the computer of the server only, never a login or a password.
TEST_F(ModuleSetTest, TheInventorySetUpdatesItsRowAndRecordsNoLoginInTheRegistry) {
    testsupport::TempFolder empty;
    ModuleCreationResult failed = CreateInventorySet(*session_, Inventory(), empty.Path());
    EXPECT_FALSE(failed.ok);
    EXPECT_THAT(failed.message, HasSubstr("向账套参数表中插入数据时出错\r\n"));

    Created(CreateInventorySet(*session_, Inventory(), Modules), "Quillet账套建立完成。");
    NewInventorySet again = Inventory();
    again.setName = "改名账套";
    Created(CreateInventorySet(*session_, again, Modules), "Quillet账套建立完成。");
    EXPECT_THAT(Rows("SELECT RTRIM(ztbh), ztmc, RTRIM(bwbdm), RTRIM(bwbmc), RTRIM(bwbbf), "
                     "RTRIM(bwbdw), PriceLen, PriceDec, MoneyLen, MoneyDec FROM sys_Ztcs"),
                ElementsAre("0001\t改名账套\tRMB\t人民币\tRMB\t元\t12\t2\t14\t3"));
    EXPECT_THAT(Rows("SELECT hostname, servername, username, password FROM TavoSys..TavoGL"),
                ElementsAre("keeper-host\tkeeper-host\tNULL\tNULL"));
}

// The central-finance tables with their expense kinds, and the external-voucher interface with
// its mark.
TEST_F(ModuleSetTest, TheCentralFinanceAndExternalVoucherSetsHoldTheirTables) {
    Created(CreateCentralFinanceSet(*session_), "集中式财务管理专用账套建立完毕！");
    Created(CreateCentralFinanceSet(*session_), "集中式财务管理专用账套建立完毕！");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GL_BZFY"), 15);
    EXPECT_EQ(Scalar("SELECT RTRIM(FYMC) FROM GL_BZFY WHERE FYID = 12"), "设备购置费费");
    Created(CreateExternalVoucherSet(*session_, "*0001", Modules), "外部凭证接口账套建立完成。");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM sysobjects WHERE name = 'pr_ResMl' AND type = 'U'"), 1);
    EXPECT_EQ(Marks(), "GLPR");
}

// The budget procedures the analysis engine calls read the ledger's balances by kind and
// period; an analysis sets the plan's budget of the period beside them.
TEST_F(ModuleSetTest, TheBudgetProceduresReadTheLedgerByKindAndPeriod) {
    Created(CreateBudgetSet(*session_, {"20010101", 2}, Modules), "预算账套建立完成。");
    Ok("DELETE GL_Kmye WHERE kmdm = '101'\n"
       "INSERT INTO GL_Kmye (kjnd, yeblx, kmdm, wbdm, gsdm, kmncj, kmjf1, kmdf1, kmjf2, kmdf3) "
       "VALUES ('2001', '', '101', '', '', 50, 10, 5, 20, 100)\n"
       "INSERT INTO BG_Kmys (Gsdm, Kjnd, Ysblx, wbdm, Kmdm, Fah, Jdfx, Ys2, Ys3, Zj3) "
       "VALUES ('_', '2001', 'KB', '_', '101', 1, '借', 40, 60, 5)");
    struct Case {
        const char* kind;
        int range;
        const char* periodKind;
        const char* period;
        const char* value;
    } cases[] = {
        {"MJ", 0, "M", "200102", "75"},  // 50 + 10 - 5 + 20
        {"CJ", 0, "M", "200103", "75"},  // the balance before March
        {"MD", 0, "M", "200103", "25"},  // 75 - 100 on the credit side
        {"MJ", 0, "M", "200103", "0"},
        {"JF", 0, "S", "200103", "30"},  // the first quarter up to March
        {"JF", 0, "M", "200102", "20"},
        {"JF", 1, "M", "200102", "30"},  // from the year's start
        {"DF", 0, "Y", "200103", "105"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            Scalar(std::string("DECLARE @r float EXEC BGSP_KMQS @Result = @r OUTPUT, @Qslb = '") +
                   c.kind + "', @Qsfw = " + std::to_string(c.range) + ", @Kmdm = '101', @Qjlx = '" +
                   c.periodKind + "', @Qj = '" + c.period + "', @Cs2 = '', @Gsdm = '_' SELECT @r"),
            c.value)
            << c.kind << " " << c.periodKind << " " << c.period << " " << c.range;
    // Account 101 in the first quarter: budget 40 + 60 + 5, debit movement 30; February alone
    // beside it for comparison: 20.
    EXPECT_THAT(
        Rows("EXEC BGSP_KMYSFX '101', 2, 0, 'S', '200103', '200102', '0', 1, '1', '0', '0'"),
        ElementsAre("101\t105\t30\t-75\t30\t0"));
}

// The funds posting moves the accounts of audited documents and marks them posted; the check
// reports a balance that no document explains.
TEST_F(ModuleSetTest, TheFundsPostingMovesTheAccountsAndTheCheckFindsWhatNoDocumentExplains) {
    Created(CreateFundsSet(*session_, {"20260101"}, Presets), "资金账套建立完成。");
    Ok("INSERT INTO ZJ_Savekb (Ckywbh, zhdm, ywrq, je, shID) VALUES ('S1', 'A1', '20260105', 100, "
       "3)\n"
       "INSERT INTO ZJ_Qkb (qkywbh, zhdm, ywrq, je, shID) VALUES ('Q1', 'A1', '20260110', 30, 3)\n"
       "INSERT INTO ZJ_Qkb (qkywbh, zhdm, ywrq, je) VALUES ('Q2', 'A1', '20260112', 7)\n"
       "EXEC ZJSP_JZ '', '20260131', '记帐员', 7, 2, '', '', '0', 'RMB', '', ''");
    EXPECT_THAT(Rows("SELECT jzrq, ye, js FROM ZJ_Zhjs WHERE zhdm = 'A1' ORDER BY jzrq"),
                ElementsAre("20260105\t100\t0", "20260110\t70\t500"));
    EXPECT_THAT(Rows("SELECT RTRIM(Ckywbh), jzrID, RTRIM(jzr) FROM ZJ_Savekb"),
                ElementsAre("S1\t7\t记帐员"));
    EXPECT_THAT(Rows("SELECT RTRIM(qkywbh), jzrID FROM ZJ_Qkb ORDER BY qkywbh"),
                ElementsAre("Q1\t7", "Q2\t-1"));
    EXPECT_TRUE(Rows("EXEC ZJSP_ZJCHECK '20260101', '20261231', '', ''").empty());
    Ok("UPDATE ZJ_Zhjs SET ye = 90 WHERE jzrq = '20260110'");
    EXPECT_THAT(Rows("EXEC ZJSP_ZJCHECK '20260101', '20261231', 'A1', ''"),
                ElementsAre("A1                            \t20260110\t90\t70"));
}

}  // namespace
}  // namespace setkeeper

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

std::string Lower(std::string text) { return base::LowerCase(text); }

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
        Created(CreateFiscalIndicatorSet(*session_, Fiscal(), Modules), "财政指标与拨款账套建立完成。");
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
        return std::string(base::Trim(Scalar("SELECT ljxt FROM TavoSys..TavoGL WHERE dbname = 'zw0001'")));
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
                       "WHERE o.name = '" + table + "' AND o.type = 'U' ORDER BY c.colid"),
                  columns[table])
            << table;
        std::vector<std::string> indexes;
        for (const std::string& index :
             Rows("SELECT i.indid, i.status & 2048, i.status & 2 FROM sysindexes i "
                  "WHERE i.id = OBJECT_ID('" + table + "') AND i.indid BETWEEN 1 AND 254 "
                  "ORDER BY i.indid")) {
            std::vector<std::string> f;
            std::stringstream split(index);
            for (std::string x; std::getline(split, x, '\t');) f.push_back(x);
            std::string names;
            for (const std::string& name :
                 Rows("SELECT c.name FROM sysindexkeys k JOIN syscolumns c ON c.id = k.id AND "
                      "c.colid = k.colid WHERE k.id = OBJECT_ID('" + table + "') AND k.indid = " +
                      f[0] + " ORDER BY k.keyno"))
                names += (names.empty() ? "" : ",") + Lower(name);
            indexes.push_back(std::string(f[1] != "0" ? "key" : f[2] != "0" ? "unique" : "index") +
                              "\t" + names);
        }
        EXPECT_EQ(indexes, keys[table]) << table;
    }
    std::map<std::string, std::vector<std::string>> parameters;
    for (const auto& row : ReadData("modules_procedures.txt"))
        parameters[row[0]].push_back(row[1] + "\t" + Lower(row[2]) + "\t" + row[3] + "\t" +
                                     row[4] + "\t" + row[5]);
    EXPECT_EQ(parameters.size(), 39u);
    for (const auto& [procedure, expected] : parameters)
        EXPECT_EQ(Rows("SELECT c.colid, LOWER(c.name), t.name, c.length, (c.status & 64) / 64 "
                       "FROM syscolumns c JOIN systypes t ON t.usertype = c.usertype "
                       "JOIN sysobjects o ON o.id = c.id WHERE o.name = '" + procedure +
                       "' AND o.type = 'P' ORDER BY c.colid"),
                  expected)
            << procedure;
    EXPECT_EQ(Marks(), "GLCMPJZBBZPR");
}

}  // namespace
}  // namespace setkeeper

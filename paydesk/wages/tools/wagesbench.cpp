// Times, over the payroll server module on a fresh account set, the opening of a pay run of
// 10,000 employees in the editor's data set and the calculation of its 60 items (formulas,
// tax, second pass, rounding, every step applied), and the formulas alone on plain rows.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>

#include "paydesk/wages/payruncalculation.h"
#include "paydesk/wages/wagecalculation.h"
#include "paydesk/wages/wagedataset.h"
#include "paydesk/wages/wagedatareader.h"
#include "wagefixture.h"

namespace paydesk::wages {
namespace {

constexpr int EmployeeCount = 10000;
constexpr int AddedItems = 40;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class WagesBench : public testing::WageSetTest {
protected:
    void Prepare() {
        std::string sql;
        // Twenty preset items and forty added ones: 60 items with formulas.
        const char* preset[] = {"gwgz", "glgz", "flf",  "fsbt", "jb",   "sjkk", "bjkk",
                                "gwjt", "xlf",  "jbf",  "shbz", "yfhj", "kkhj", "sfhj"};
        int position = 1;
        for (const char* column : preset) {
            std::string n = std::to_string(position++);
            sql += "UPDATE GZ_Ysgzx SET jssx = " + n +
                   ", gs = 'if([基本工资]>1500,[基本工资]*0.1,[奖金]*0.2)+" + n +
                   "' WHERE FieldName = '" + column + "'\n";
        }
        sql += "UPDATE GZ_Ysgzx SET gs = '[基本工资]+[奖金]+[岗位工资]', jssx = 50 "
               "WHERE FieldName = 'yfhj'\n"
               "UPDATE GZ_Ysgzx SET gs = '[应发合计]-[个人所得税]', jssx = 70 "
               "WHERE FieldName = 'sfhj'\n"
               "UPDATE GZ_Month SET ksbz = '1', klbz = '1', klsz = 'J' WHERE lbdm = '01'\n";
        Ok(sql);
        sql.clear();
        for (int k = 1; k <= AddedItems + 6; ++k) {
            std::string column = "x" + std::to_string(k);
            sql += "ALTER TABLE GZ_Gz ADD " + column + " numeric(12,2) NOT NULL DEFAULT 0\n";
            sql += "INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, "
                   "FieldDec, gs, jssx) VALUES (' ', '01', '普通工资类别', " +
                   std::to_string(100 + k) + ", '项" + std::to_string(k) + "', '" + column +
                   "', 'N', 2, 'if(([部门]=''一部'')and([工龄]>5),[基本工资]*0.0" +
                   std::to_string(k % 9 + 1) + ",round([奖金]/3));[项" + std::to_string(k) +
                   "]+1', " + std::to_string(k <= AddedItems ? 15 + k : 0) + ")\n";
        }
        Ok(sql);
        sql.clear();
        for (int i = 1; i <= EmployeeCount; ++i) {
            std::string zydm = std::to_string(100000 + i);
            sql += "INSERT INTO GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, gl) "
                   "VALUES ('', '01', '普通', '01', '一部', '01', '工人', '" + zydm + "', '职员', 'Z', " +
                   std::to_string(i % 30) + ")\n";
            sql += "INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, "
                   "ffDate, ffcs, jbgz, jj) VALUES ('', '2001', '01', '普通', '01', '一部', '01', "
                   "'工人', '" + zydm + "', '职员', '20010101', 1, " + std::to_string(1000 + i % 900) +
                   ", " + std::to_string(100 + i % 300) + ")\n";
            if (i % 500 == 0) {
                Ok(sql);
                sql.clear();
            }
        }
    }
};

TEST_F(WagesBench, TenThousandEmployees) {
    Prepare();
    Connect();
    auto start = std::chrono::steady_clock::now();
    auto rows = OpenRun("01", 1);
    double open = Seconds(start);

    TPayRunSettings settings;
    settings.session = {" ", "01", "2001", 1, "20010115", "2001", 36900};
    settings.runsToTax = {1};
    TServerWageLookups lookups(*db_, settings.session);

    TWageCalcInput input;
    input.session = settings.session;
    input.items = LoadWageItems(*db_, " ", "01");
    input.visibleItems = input.items;
    input.employees = LoadEmployeeRecords(*db_, " ", "01");
    TWageRows plain = ReadWageRows(*rows);
    start = std::chrono::steady_clock::now();
    std::vector<std::string> errors = CalculateWages(plain, input, lookups);
    double formulas = Seconds(start);

    start = std::chrono::steady_clock::now();
    TPayRunOutcome outcome = TPayRunCalculation(*db_, lookups, settings).Calculate(*rows);
    double run = Seconds(start);
    // The parts of storing: the values into the data set, the data set's changes to the server.
    for (std::size_t row = 0; row < plain.Count(); ++row)
        plain.SetValue(row, "jj", data::Variant(1.0 * (row % 77)));
    start = std::chrono::steady_clock::now();
    WriteWageRows(plain, *rows);
    double write = Seconds(start);
    start = std::chrono::steady_clock::now();
    std::string applyError = ApplyWageChanges(*rows);
    double apply = Seconds(start);
    std::cout << "rows " << rows->RecordCount() << ", items " << CalculationOrder(input.items).size()
              << "\nopening the editor's rows: " << open << " s (goal 0.5 s)"
              << "\nformulas alone, one pass: " << formulas << " s"
              << "\nwhole calculation with tax, second pass and rounding: " << run
              << " s (goal 2 s)\n  of which storing: into the data set " << write
              << " s, applying to the server " << apply << " s" << applyError << "\nerrors " << errors.size() << " / " << outcome.errors.size()
              << (outcome.applyError.empty() ? "" : ", apply error " + outcome.applyError) << "\n";
}

}  // namespace
}  // namespace paydesk::wages

// The calculation of a whole pay run over the server: 200 employees in five departments and
// two categories, 30 items with formulas reading other items, the employee records, the
// payroll functions and the tax, checked against figures worked out here by hand.

#include "paydesk/wages/payruncalculation.h"

#include <gmock/gmock.h>

#include <cmath>

#include "paydesk/wages/wagedatareader.h"
#include "paydesk/wages/wagedataset.h"
#include "platform/base/currency.h"
#include "platform/base/datetime.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"
#include "wagefixture.h"

namespace paydesk::wages {
namespace {

using base::QuotedStr;

// The position is Employee::department, and the stored code is that position plus one, 01 to 05.
// Three of the names hold a quote, a bracketed name or the start of a function call, so they would
// break a formula if their text were read as part of it.
const char* const Departments[] = {"行政部", "财务'科", "[部门]", "一车间", "date(部"};

// One wage item: the column of GZ_Gz its result goes to, its type (N for a number, C for a text),
// and the formula with its position as they are written to GZ_Ysgzx.
struct Item {
    int gzdm;
    const char* name;
    const char* column;
    const char* type;
    int jssx;
    const char* gs;
};

// The items of category 01 that this run calculates; the preset items keep their columns.
const Item Items01[] = {
    {13, "岗位工资", "gwgz", "N", 1, "if([职员类型]='管理',800,500)"},
    {14, "工龄工资", "glgz", "N", 2, "[工龄]*10"},
    {15, "福利费", "flf", "N", 3, "round([基本工资]*0.1)"},
    {16, "副食补贴", "fsbt", "N", 4, "if([部门]='[部门]',111,50)"},
    {17, "交补", "jb", "N", 5, "if([部门] = '财务''科', 30, 20)"},
    {20, "事假扣款", "sjkk", "N", 6, "trunc([基本工资]/21.75*[事假天数]*100)/100"},
    {22, "病假扣款", "bjkk", "N", 7,
     "if([病假天数]>3,[基本工资]*0.2,0);if([病假天数]>10,[病假扣款]*2,[病假扣款])"},
    {23, "岗位津贴", "gwjt", "N", 8,
     "if(([工龄]>=10) and ([职务]='经理'),300,if([性别]='女',120,100))"},
    {24, "洗理费", "xlf", "N", 9, "if(length([职员姓名])>6,15,10)"},
    {25, "加班费", "jbf", "N", 10, "abs([奖金]-500)*0.05"},
    {26, "生活补助", "shbz", "N", 11, "if(s2d([到职日期])<s2d('20000101'),60,40)"},
    {27, "应发合计", "yfhj", "N", 20,
     "[基本工资]+[岗位工资]+[工龄工资]+[福利费]+[副食补贴]+[交补]+[奖金]+[岗位津贴]+[洗理费]+"
     "[加班费]+[生活补助]"},
    {28, "扣款合计", "kkhj", "N", 21, "[事假扣款]+[病假扣款]+[住房公积金]+[个人所得税]"},
    {29, "实发合计", "sfhj", "N", 22, "[应发合计]-[扣款合计]"},
    {33, "住房公积金", "zfgj", "N", 12, "round([基本工资]*8)/100"},
    {34, "医疗保险", "ylbx", "N", 13, "[基本工资]*0.02"},
    {35, "备注", "bz", "C", 14, "if([部门]='[部门]','方括号',[部门])"},
    {36, "在职天数", "tsjs", "N", 15, "ywdate()-s2d([到职日期])"},
    {37, "上次奖金", "syjj", "N", 16, "lbqs('','','-1','奖金')"},
    {38, "其他类别", "qtlb", "N", 17, "lbqs('02','','','基本工资')"},
    {39, "外币奖金", "hlxm", "N", 18, "[奖金]*hl('USD')"},
    {40, "平均奖金", "pjjj", "N", 19, "avgyear('','奖金')"},
    {41, "负数项", "fsx", "N", 23, "if([职员代码]='0001',-5,0)"},
};

// Two decimals, the scale of the numeric(12,2) columns the results are stored in.
double R2(double x) { return base::RoundHalfAway15(x, 2); }
// A date as a day count, so that the difference of two is a number of days.
double Day(int y, int m, int d) { return base::EncodeDate(y, m, d); }

// The inputs of one generated employee, used both to fill the tables and to work out the expected
// figures. When record is false, no row in GZ_Zyxx is written for category 01.
struct Employee {
    int i;
    std::string zydm, zyxm;
    int department;  // 0..4
    bool manager;
    int gl;
    std::string zw, xb, jsff, gztf;
    int joinYear;
    bool record;
    double jbgz, jj, sjts, bjts, sycl;
};

// Everything follows from i, so the rows inserted and the figures expected can't drift apart. The
// different remainders mix the formulas' conditions: employee 18 is in the department named [部门],
// is a manager, is female and pays no tax.
Employee MakeEmployee(int i) {
    Employee e;
    e.i = i;
    char code[8];
    // Four digits with leading zeros make the order by zydm the same as the order of i.
    std::snprintf(code, sizeof code, "%04d", i);
    e.zydm = code;
    e.zyxm = i == 7 ? "O'Brien" : "职员" + std::to_string(i);
    e.department = (i - 1) % 5;
    e.manager = i % 3 == 0;
    e.gl = i % 25;
    e.zw = i % 10 == 0 ? "经理" : "职员";
    e.xb = i % 2 ? "男" : "女";
    // The test for 9 comes first, so employee 99, who is also a multiple of 11, gets "0".
    e.jsff = i % 9 == 0 ? "0" : i % 11 == 0 ? "2" : "1";
    // Employee 5 alone takes the branch where the calculated items come out as zero.
    e.gztf = i == 5 ? "是" : "否";
    // The years run from 1990 to 2000. Only a remainder of 10 gives 2000, which puts the joining
    // date after the 20000101 that 生活补助 compares with.
    e.joinYear = 1990 + i % 11;
    // The last two employees of category 01 have no record, so formulas that read one are skipped
    // for them.
    e.record = i != 149 && i != 150;
    e.jbgz = 1000 + 10.5 * i;
    e.jj = 200 + (i % 7) * 50;
    e.sjts = i % 4;
    e.bjts = i % 13;
    e.sycl = (i % 3) * 0.3;
    return e;
}

// The preset tax table, worked through by hand: base 1000, foreign staff 3000.
double HandTax(double total, const Employee& e) {
    if (e.record && e.jsff == "0") return 0;
    // Without a record nothing is deducted, not even the base. For foreign staff 3000 is the base
    // of 1000 plus 2000: a total of 4500 leaves 1500, and 1500 × 10 % − 25 is 125.
    double deduction = !e.record ? 0 : e.jsff == "2" ? 3000 : 1000;
    double taxable = total - deduction;
    if (taxable <= 0) return 0;
    struct Bracket {
        double from, to, rate, quick;
    } brackets[] = {{0, 500, 5, 0},        {500, 2000, 10, 25},    {2000, 5000, 15, 125},
                    {5000, 20000, 20, 375}, {20000, 40000, 25, 1375}};
    for (const Bracket& b : brackets)
        if (taxable >= b.from && taxable < b.to) {
            // Kept with four decimals, then half up to the cent.
            long long tenThousandths = std::llround((taxable * b.rate / 100 - b.quick) * 10000);
            // Adding 50 before the whole division rounds half up: 12.345 is 123450
            // ten-thousandths, which gives 1235 cents, or 12.35.
            return static_cast<double>((tenThousandths + 50) / 100) / 100;
        }
    // The table here stops at 40000. A larger amount fails the test, so a missing bracket can't
    // pass for zero tax.
    ADD_FAILURE() << "no bracket for " << taxable;
    return 0;
}

// The numbers are keyed by column name, so the test can compare them in one loop; bz is the one
// text result and stands apart.
struct Expected {
    std::map<std::string, double> numbers;
    std::string bz;
};

// The order follows what each figure reads: total pay, then the tax on it, then the deductions
// that include the tax, then net pay. Amounts are rounded to the cent before a later figure uses
// them, because the formulas read the rounded values.
Expected HandCalculation(const Employee& e) {
    Expected x;
    auto& n = x.numbers;
    if (e.gztf == "是") {
        for (const Item& item : Items01)
            if (std::string(item.type) == "N") n[item.column] = 0;
        n["grsds"] = 0;
        // Nothing is earned here, so what is left is the remainder carried over. Employee 5 brings
        // 0.60, which is less than one whole unit and therefore stays in bykl. The text bz keeps
        // its empty default.
        base::Currency base = base::Currency(0.0) + base::Currency(e.sycl);
        n["sfhj"] = 0;
        n["bykl"] = base.ToDouble();
        return x;
    }
    const std::string department = Departments[e.department];
    n["gwgz"] = e.manager ? 800 : 500;
    // The formula reads the record, so without one it is skipped and the column keeps its zero.
    // The same holds for gwjt, shbz and tsjs below.
    n["glgz"] = e.record ? e.gl * 10 : 0;
    n["flf"] = std::floor(e.jbgz * 0.1 + 0.5);
    n["fsbt"] = department == "[部门]" ? 111 : 50;
    n["jb"] = department == "财务'科" ? 30 : 20;
    // The formula cuts to the cent and does not round: for employee 1, 1010.5 / 21.75 × 1 day is
    // 46.459..., which gives 46.45.
    n["sjkk"] = R2(std::trunc(e.jbgz / 21.75 * e.sjts * 100) / 100);
    double bjkk = e.bjts > 3 ? R2(e.jbgz * 0.2) : 0;
    // The item has two statements, and the second reads the first one's rounded result. Employee
    // 11 has 11 days and a basic wage of 1115.50: 223.10 first, then 446.20.
    n["bjkk"] = e.bjts > 10 ? R2(bjkk * 2) : bjkk;
    n["gwjt"] = !e.record ? 0 : (e.gl >= 10 && e.zw == "经理") ? 300 : e.xb == "女" ? 120 : 100;
    // The length counts GBK bytes, two for a Chinese character. The name of employee 99 has 6 and
    // gets 10; that of employee 100 has 7 and gets 15.
    n["xlf"] = base::GbkLength(e.zyxm) > 6 ? 15 : 10;
    n["jbf"] = R2(std::fabs(e.jj - 500) * 0.05);
    n["shbz"] = !e.record ? 0 : e.joinYear < 2000 ? 60 : 40;
    // Rounding eight times the wage and then dividing by 100 is eight per cent to the nearest
    // cent.
    n["zfgj"] = R2(std::floor(e.jbgz * 8 + 0.5) / 100);
    n["ylbx"] = R2(e.jbgz * 0.02);
    x.bz = department == "[部门]" ? "方括号" : department;
    n["tsjs"] = e.record ? Day(2001, 2, 15) - Day(e.joinYear, 3, 15) : 0;
    // The bonus of run 1, which the fixture stores as 100 + i.
    n["syjj"] = 100 + e.i;
    // Only the first ten employees also have a row in category 02, with a basic wage of 2000 + i.
    // For the others the lookup finds nothing and gives zero.
    n["qtlb"] = e.i <= 10 ? 2000 + e.i : 0;
    n["hlxm"] = R2(e.jj * 8.27);
    // The run being calculated doesn't enter the average. Were it included, employee 1 with 101
    // and 250 would show 175.50, not 101.
    n["pjjj"] = 100 + e.i;
    n["yfhj"] = R2(e.jbgz + n["gwgz"] + n["glgz"] + n["flf"] + n["fsbt"] + n["jb"] + e.jj +
                   n["gwjt"] + n["xlf"] + n["jbf"] + n["shbz"]);
    n["grsds"] = HandTax(n["yfhj"], e);
    n["kkhj"] = R2(n["sjkk"] + n["bjkk"] + n["zfgj"] + n["grsds"]);
    n["fsx"] = e.i == 1 ? -5 : 0;
    base::Currency base = base::Currency(R2(n["yfhj"] - n["kkhj"])) + base::Currency(e.sycl);
    // Currency counts ten-thousandths, so the whole division drops everything below one unit:
    // 1234.86 is 12348600, kept as 12340000, and the 0.86 goes to bykl.
    base::Currency kept = base::Currency::FromRaw(base.Raw() / 10000 * 10000);
    n["sfhj"] = kept.ToDouble();
    n["bykl"] = (base - kept).ToDouble();
    return x;
}

// Fills a database with the items, employees and pay rows that the tests calculate. employees_
// keeps the same people in code order for the hand-worked figures.
class PayRunTest : public testing::WageSetTest {
protected:
    PayRunTest() {
        std::string sql;
        // Items from 33 on write to columns the table lacks, so these must be added before any row
        // or item refers to them.
        for (const char* column : {"zfgj", "ylbx", "tsjs", "syjj", "qtlb", "hlxm", "pjjj", "fsx"})
            sql += std::string("ALTER TABLE GZ_Gz ADD ") + column +
                   " numeric(12,2) NOT NULL DEFAULT 0\n";
        sql += "ALTER TABLE GZ_Gz ADD bz char(40) NULL\n";
        // The items from 33 on are this test's own, in place of the set's preset ones.
        sql += "DELETE GZ_Ysgzx WHERE lbdm = '01' AND gzdm >= 33\n";
        for (const Item& item : Items01) {
            // Items below 33 already exist and need just the formula and its position. The others
            // are inserted with a blank formula first, and the update that follows serves both.
            if (item.gzdm >= 33)
                sql += "INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, "
                       "FieldLen, FieldDec, gs) VALUES (' ', '01', '普通工资类别', " +
                       std::to_string(item.gzdm) + ", " + QuotedStr(item.name) + ", " +
                       QuotedStr(item.column) + ", " + QuotedStr(item.type) + ", 12, " +
                       (std::string(item.type) == "N" ? "2" : "0") + ", ' ')\n";
            sql += "UPDATE GZ_Ysgzx SET gs = " + QuotedStr(item.gs) +
                   ", jssx = " + std::to_string(item.jssx) +
                   " WHERE lbdm = '01' AND gzdm = " + std::to_string(item.gzdm) + "\n";
        }
        // Category 02 has a formula of its own for 应发合计, so a calculation that strayed into it
        // would leave figures other than zero there.
        sql += "INSERT INTO GZ_Gzlb (gsdm, lbdm, lbmc, jlrq, jlr) VALUES ('', '02', '计件', '20010101', 'sa')\n"
               "INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldDec, sdsx, gs, jssx) "
               "VALUES (' ', '02', '计件', 12, '基本工资', 'jbgz', 'N', 2, '0', ' ', 0)\n"
               "INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldDec, sdsx, gs, jssx) "
               "VALUES (' ', '02', '计件', 13, '应发合计', 'yfhj', 'N', 2, '1', '[基本工资]*2', 1)\n"
               "INSERT INTO GZ_Month (gsdm, lbdm, jzdate, jzcs, klbz, klsz, ykl, ksbz) "
               "VALUES ('', '01', '20010201', 2, '1', 'J', '1', '1')\n"
               "INSERT INTO PubHlb (wbdm, hlrq, hl) VALUES ('USD', '20010215', 8.27)\n"
               "INSERT INTO GZ_Zylx (gsdm, lxdm, lxmc) VALUES ('', '01', '管理')\n"
               "INSERT INTO GZ_Zylx (gsdm, lxdm, lxmc) VALUES ('', '02', '工人')\n";
        for (int d = 0; d < 5; ++d)
            sql += "INSERT INTO PubBmxx (bmdm, gsdm, bmmc) VALUES ('0" + std::to_string(d + 1) +
                   "', '', " + QuotedStr(Departments[d]) + ")\n";
        // The new columns and items have to be in place before the pay rows, which are sent in the
        // batches below.
        Ok(sql);
        sql.clear();
        for (int i = 1; i <= 200; ++i) {
            Employee e = MakeEmployee(i);
            employees_.push_back(e);
            // Category 01 holds employees 1 to 150; category 02 holds 151 to 200 and also the
            // first ten, who give the lookup across categories something to find.
            bool in01 = i <= 150, in02 = i > 150 || i <= 10;
            for (const char* lbdm : {"01", "02"}) {
                if (std::string(lbdm) == "01" ? !in01 : !in02) continue;
                if (e.record || std::string(lbdm) == "02")
                    sql += Record(e, lbdm);
                // Run 1 exists only in category 01. Its bonus of 100 + i differs from that of run
                // 2, so a figure taken from the wrong run shows.
                if (std::string(lbdm) == "01") sql += PayRow(e, lbdm, 1, e.jbgz, 100 + i);
                sql += PayRow(e, lbdm, 2, std::string(lbdm) == "01" ? e.jbgz : 2000 + i, e.jj);
            }
            // Inserts go out for 25 employees at a time. The count of 200 is a multiple of 25, so
            // the last batch leaves inside the loop; with another count the rest would have to be
            // sent after it.
            if (i % 25 == 0) {
                Ok(sql);
                sql.clear();
            }
        }
        // The business date is 15 February and today is the 20th, so 在职天数 shows which of the two
        // ywdate() used.
        settings_.session = {" ", "01", "2001", 2, "20010215", "2001", Day(2001, 2, 20)};
        settings_.runsToTax = {2};
        Connect();
    }

    // Names that may hold a quote go through QuotedStr; the codes and fixed words contain none and
    // are joined directly.
    static std::string Record(const Employee& e, const char* lbdm) {
        return "INSERT INTO GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, xb, zjm, "
               "zw, gl, dzrq, jsff, gztf) VALUES ('', '" + std::string(lbdm) + "', '类别', '0" +
               std::to_string(e.department + 1) + "', " + QuotedStr(Departments[e.department]) +
               ", " + (e.manager ? "'01', '管理'" : "'02', '工人'") + ", '" + e.zydm + "', " +
               QuotedStr(e.zyxm) + ", '" + e.xb + "', 'ZY', '" + e.zw + "', " +
               std::to_string(e.gl) + ", '" + std::to_string(e.joinYear) + "0315', '" + e.jsff +
               "', '" + e.gztf + "')\n";
    }
    // Writes the inputs alone and leaves the calculated columns at their defaults, which is why a
    // nonzero yfhj later proves that a row was calculated. The date is built from a run of one
    // digit: run 2 gives 20010215.
    static std::string PayRow(const Employee& e, const char* lbdm, int run, double jbgz, double jj) {
        return "INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, jsff, "
               "ffDate, ffcs, jbgz, jj, sjts, bjts, sycl) VALUES ('', '2001', '" + std::string(lbdm) +
               "', '类别', '0" + std::to_string(e.department + 1) + "', " +
               QuotedStr(Departments[e.department]) + ", " +
               (e.manager ? "'01', '管理'" : "'02', '工人'") + ", '" + e.zydm + "', " +
               QuotedStr(e.zyxm) + ", '" + e.jsff + "', '20010" + std::to_string(run) + "15', " +
               std::to_string(run) + ", " + base::FloatToStr(jbgz) + ", " + base::FloatToStr(jj) +
               ", " + std::to_string(static_cast<int>(e.sjts)) + ", " +
               std::to_string(static_cast<int>(e.bjts)) + ", " + base::FloatToStr(e.sycl) + ")\n";
    }

    std::vector<Employee> employees_;
    TPayRunSettings settings_;
};

TEST_F(PayRunTest, EveryEmployeeGetsTheHandWorkedFigures) {
    auto rows = OpenRun("01", 2);
    ASSERT_EQ(rows->RecordCount(), 150);
    TServerWageLookups lookups(*db_, settings_.session);
    TPayRunCalculation run(*db_, lookups, settings_);
    TPayRunOutcome outcome = run.Calculate(*rows);
    ASSERT_FALSE(outcome.refused) << outcome.message;
    EXPECT_EQ(outcome.applyError, "");
    // The one negative result, once per pass (the tax item is named, so there are two).
    EXPECT_THAT(outcome.errors, ::testing::ElementsAre("计算职工0001工资项负数项时产生负数:\r\n-5",
                                                       "计算职工0001工资项负数项时产生负数:\r\n-5"));
    // The calculated rows have been sent, so none is left pending in the data set.
    EXPECT_EQ(rows->ChangeCount(), 0);

    // The figures are read back from the server and not from the data set, so this checks what was
    // stored. Sorting by zydm lines row r up with employees_[r].
    data::DataPacket stored = db_->Select(
        "select * from GZ_GZ where lbdm = '01' and ffnd = '2001' and ffcs = 2 order by zydm");
    ASSERT_EQ(stored.Rows.size(), 150u);
    for (std::size_t r = 0; r < stored.Rows.size(); ++r) {
        const Employee& e = employees_[r];
        // Stops at once if the rows and employees are out of step, since every comparison after
        // that would be meaningless.
        ASSERT_EQ(PacketText(stored, r, "zydm"), e.zydm);
        Expected x = HandCalculation(e);
        for (const auto& [column, value] : x.numbers)
            EXPECT_NEAR(PacketValue(stored, r, column).AsFloat(), value, 1e-6)
                << e.zydm << " " << column;
        EXPECT_EQ(PacketText(stored, r, "bz"), x.bz) << e.zydm;
        EXPECT_EQ(PacketText(stored, r, "ffDate"), "20010215");
    }
    EXPECT_EQ(Scalar("SELECT ykl FROM GZ_Month WHERE lbdm = '01' AND jzcs = 2"), "1");
    // The other category's and the other run's rows are untouched.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Gz WHERE ffcs = 1 AND yfhj <> 0"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Gz WHERE lbdm = '02' AND yfhj <> 0"), "0");
}

TEST_F(PayRunTest, WithoutATaxableItemNothingIsWritten) {
    // Category 02 keeps its taxable item, so the refusal also shows that the check looks at the
    // calculated category.
    Ok("UPDATE GZ_Ysgzx SET sdsx = '0' WHERE lbdm = '01'");
    auto rows = OpenRun("01", 2);
    TServerWageLookups lookups(*db_, settings_.session);
    TPayRunOutcome outcome = TPayRunCalculation(*db_, lookups, settings_).Calculate(*rows);
    EXPECT_TRUE(outcome.refused);
    EXPECT_THAT(outcome.message, ::testing::HasSubstr("个人所得税"));
    EXPECT_EQ(rows->ChangeCount(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Gz WHERE yfhj <> 0"), "0");
}

TEST_F(PayRunTest, AnEmptiedNumberStopsTheCalculationBeforeAnyChange) {
    auto rows = OpenRun("01", 2);
    rows->First();
    rows->Next();
    // Remembered before the edit, and trimmed so that it matches the code inside the message.
    std::string zydm = TrimRight(rows->FieldByName("zydm").AsString());
    rows->Edit();
    // Clearing leaves a null and not a zero, and that null is what the calculation must refuse.
    rows->FieldByName("jj").Clear();
    rows->Post();
    TServerWageLookups lookups(*db_, settings_.session);
    TPayRunOutcome outcome = TPayRunCalculation(*db_, lookups, settings_).Calculate(*rows);
    EXPECT_TRUE(outcome.refused);
    EXPECT_THAT(outcome.message, ::testing::HasSubstr("您可以试着检查一下职员代码为： " + zydm + " 的值。"));
    // The one pending change is the edit above; the refused calculation added none.
    EXPECT_EQ(rows->ChangeCount(), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Gz WHERE yfhj <> 0"), "0");
}

TEST_F(PayRunTest, ChangedBracketsCountAtTheNextCalculation) {
    auto rows = OpenRun("01", 2);
    TServerWageLookups lookups(*db_, settings_.session);
    // The same object calculates twice, so brackets kept from the first call would make the two
    // results equal.
    TPayRunCalculation run(*db_, lookups, settings_);
    run.Calculate(*rows);
    std::string before = Scalar("SELECT grsds FROM GZ_Gz WHERE ffcs = 2 AND lbdm = '01' AND zydm = '0002'");
    // Employee 2 has a total of 2223, so the taxable amount goes from 1223 to 1723 and the tax
    // from 97.30 to 147.30.
    Ok("UPDATE GZ_Grsds SET js = 500");
    run.Calculate(*rows);
    std::string after = Scalar("SELECT grsds FROM GZ_Gz WHERE ffcs = 2 AND lbdm = '01' AND zydm = '0002'");
    // 500 more taxable, all of it within the employee's 10 % bracket.
    EXPECT_NEAR(std::stod(after) - std::stod(before), 50, 1e-6);
}

TEST_F(PayRunTest, ItemsHiddenFromTheOperatorStillGetTheSecondPass) {
    // 扣款合计 names the tax and is hidden from this operator; net pay follows it all the same.
    settings_.itemRightsCondition = "gzdm <> 28";
    auto rows = OpenRun("01", 2);
    TServerWageLookups lookups(*db_, settings_.session);
    TPayRunOutcome outcome = TPayRunCalculation(*db_, lookups, settings_).Calculate(*rows);
    ASSERT_FALSE(outcome.refused) << outcome.message;
    data::DataPacket stored = db_->Select(
        "select * from GZ_GZ where lbdm = '01' and ffnd = '2001' and ffcs = 2 order by zydm");
    // Employees 2, 21 and 100. The index is one less than the number in the code.
    for (std::size_t r : {1u, 20u, 99u}) {
        Expected x = HandCalculation(employees_[r]);
        // With no tax the second pass would change nothing, and the comparison below would prove
        // nothing.
        ASSERT_GT(x.numbers["grsds"], 0);
        for (const char* column : {"grsds", "kkhj", "sfhj", "bykl"})
            EXPECT_NEAR(PacketValue(stored, r, column).AsFloat(), x.numbers[column], 1e-6)
                << employees_[r].zydm << " " << column;
    }
}

// The account set's channel whose commit the server never gets: it answers with a failure.
class TRefusedCommit : public IPayrollDatabase {
public:
    explicit TRefusedCommit(IPayrollDatabase& db) : db_(db) {}
    data::DataPacket Select(const std::string& sql) override { return db_.Select(sql); }
    void Execute(const std::string& sql) override {
        // The match is on the exact text. Every other statement reaches the server, so the
        // transaction is really opened and filled before the commit fails.
        if (sql == "commit transaction") throw base::EDatabaseError("连接中断");
        db_.Execute(sql);
    }

private:
    IPayrollDatabase& db_;
};

// Every row of a run changed and sent in parts: all of them stored in one transaction, or,
// when it does not commit, none of them, and the rows still pending.
TEST_F(PayRunTest, ARunSentInPartsIsStoredWholeOrNotAtAll) {
    // The successful round has to come first: the sum checked at the end includes its increase,
    // and the failed round must leave that sum as it is.
    for (const bool commits : {true, false}) {
        auto rows = OpenRun("01", 2);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            rows->Edit();
            data::TField& bonus = rows->FieldByName("jj");
            bonus.SetAsFloat(bonus.AsFloat() + 1);
            rows->Post();
        }
        TRefusedCommit refused(*db_);
        // The cast gives both branches the same pointer type, which the conditional needs.
        const std::string error = ApplyWageChanges(
            *rows, commits ? static_cast<IPayrollDatabase*>(db_.get()) : &refused, 40);
        EXPECT_EQ(error, commits ? "" : "连接中断");
        EXPECT_EQ(rows->ChangeCount(), commits ? 0 : 150);
        // A failed commit must not leave a transaction open on the connection, where later
        // statements would run inside it.
        EXPECT_EQ(PacketText(db_->Select("select @@TRANCOUNT n"), 0, "n"), "0");
        // Raised once, stored once: the bonuses of run 2 are their first values plus one.
        double stored = 0, first = 0;
        for (std::size_t i = 0; i < 150; ++i) first += employees_[i].jj;
        data::DataPacket sums = db_->Select(
            "select sum(jj) s from GZ_GZ where lbdm = '01' and ffnd = '2001' and ffcs = 2");
        stored = PacketValue(sums, 0, "s").AsFloat();
        // Both rounds expect the same sum: 150 rows raised by one in the first, and nothing added
        // by the second.
        EXPECT_NEAR(stored, first + 150, 1e-6) << commits;
    }
}

}  // namespace
}  // namespace paydesk::wages

// The allocation vouchers of a 200-employee pay run: two types over five departments and four
// accounts, the lines against sums worked out here, the numbers by the ledger's rule, the links
// with their periods, and the deletion of the category's vouchers only.

#include "paydesk/allocation/allocationvoucher.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>

#include "common/session/datamodulepubvexo.h"
#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "paydesk/wages/wagedatareader.h"
#include "platform/base/formatting.h"
#include "wagefixture.h"

namespace paydesk::allocation {
namespace {

// The fixture picks the code by i % 5, so employee 5 falls in "01" and employee 6 in "0101". Since
// "0101" begins with "01", matching departments by prefix instead of by equality would mix their
// sums and show up in the amounts.
const char* const DepartmentCodes[] = {"01", "0101", "02", "03", "04"};

// Seeds the types, accounts and wage rows, adds up the expected amounts in whole cents along the
// way, and lets MakeVouchers take the rows through to marked vouchers.
class AllocationVoucherTest : public wages::testing::WageSetTest {
protected:
    AllocationVoucherTest() {
        // The first type is the wage total over 基本工资+奖金 with rate 0, the second accrues 14 % of
        // 基本工资 alone. Of the four accounts only 5101 carries a '0' in fzhs, and the tests expect
        // department codes on its lines alone.
        std::string sql =
            "DELETE FROM GZ_Ftlx\n"
            "INSERT INTO GZ_Ftlx (gsdm, lbdm, lbmc, ftlxdm, ftlx, gzze, tqbl) VALUES ('', '01', '普通', 1, '工资总额', '基本工资+奖金', 0)\n"
            "INSERT INTO GZ_Ftlx (gsdm, lbdm, lbmc, ftlxdm, ftlx, gzze, tqbl) VALUES ('', '01', '普通', 2, '计提福利费', '基本工资', 0.14)\n"
            "DELETE FROM GL_Kmxx WHERE kmdm IN ('5101', '5502', '2151', '2153')\n"
            "INSERT INTO GL_Kmxx (kmdm, gsdm, kmmc, fzhs) VALUES ('5101', '', '制造费用', '0         ')\n"
            "INSERT INTO GL_Kmxx (kmdm, gsdm, kmmc, fzhs) VALUES ('5502', '', '管理费用', '          ')\n"
            "INSERT INTO GL_Kmxx (kmdm, gsdm, kmmc, fzhs) VALUES ('2151', '', '应付工资', '          ')\n"
            "INSERT INTO GL_Kmxx (kmdm, gsdm, kmmc, fzhs) VALUES ('2153', '', '应付福利费', '          ')\n";
        for (int i = 1; i <= 200; ++i) {
            // The remainders by 5 and by 2 do not depend on each other, so i % 10 fixes the pair:
            // ten pairs of department and type with 20 employees in each. Employees 1, 11, 21 and
            // so on to 191 share "0101" and type "01".
            int d = i % 5;
            std::string lx = i % 2 ? "01" : "02";
            double jbgz = 1200 + i * 7.07, jj = (i % 6) * 33.3;
            sql += "INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, "
                   "ffDate, ffcs, jbgz, jj) VALUES ('', '2001', '01', '普通', '" +
                   std::string(DepartmentCodes[d]) + "', '部门', '" + lx + "', '类型', '" +
                   std::to_string(1000 + i) + "', '职员', '20010315', 1, " + base::FloatToStr(jbgz) +
                   ", " + base::FloatToStr(jj) + ")\n";
            // Rounding each employee to cents before adding keeps the expected sums free of
            // floating-point drift. Employee 1 has 1207.07 and 33.30, which adds 124037 to the
            // first sum and 120707 to the second.
            cents_[{DepartmentCodes[d], lx}].first += std::llround((jbgz + jj) * 100);
            cents_[{DepartmentCodes[d], lx}].second += std::llround(jbgz * 100);
            // The rows go out in batches of 50, the first batch led by the set-up statements. 200
            // is a multiple of 50, so nothing is left over; a count that is not would need one
            // more Ok after the loop.
            if (i % 50 == 0) {
                Ok(sql);
                sql.clear();
            }
        }
        Connect();
        pub_ = std::make_unique<common::TDataModuleDataPubVexo>(connection_.get());
        // GLParams hands out one object shared by the whole process, so it is put back to its
        // defaults here and again in the destructor, and no test inherits another's settings.
        common::GLParams() = common::TGLParams();
        // The company code is a blank here but '' in the inserted rows. SQL Server ignores
        // trailing blanks when it compares strings, so the two match.
        scope_ = {" ", "01", "2001", 1, std::nullopt, ""};
    }
    ~AllocationVoucherTest() override { common::GLParams() = common::TGLParams(); }

    // Makes both types' vouchers the way the allocation window does.
    std::vector<std::string> MakeVouchers(bool summarize) {
        std::vector<wages::TWageItem> items = wages::LoadWageItems(*db_, " ", "01");
        std::vector<std::string> numbers;
        for (const TAllocationType& type : LoadAllocationTypes(*db_, " ", "01")) {
            std::string error;
            std::vector<TAllocationRow> rows = AllocationRows(*db_, items, type, scope_, error);
            for (TAllocationRow& r : rows) {
                // The debit account follows the employee type and the credit account the
                // allocation type. One voucher therefore debits both 5101 and 5502 but credits a
                // single account, which is what lets the credit side be summarized into one line.
                r.jfkm = r.lxdm == "01" ? "5101" : "5502";
                r.dfkm = type.ftlx == WageTotalType ? "2151" : "2153";
            }
            TVoucherOptions o;
            o.period = FirstOpenPeriod(*db_, "20010320");
            // The number is asked for inside the loop, after the previous type's voucher has been
            // written. Fetching both numbers up front would give the same one twice.
            o.number = common::NextGLVoucherNumber(" ", o.period, "GZ", "记账");
            o.date = "20010320";
            o.operatorId = 1;
            o.operatorName = "系统管理员";
            o.summarizeCredit = summarize;
            std::string message;
            // EXPECT and not ASSERT, because a fatal gtest assertion can only stand in a function
            // that returns void.
            EXPECT_TRUE(WriteAllocationVoucher(*db_, scope_, type.ftlx, rows, o, message)) << message;
            numbers.push_back(o.number);
        }
        // Marks the allocation rows as having a voucher; the deletion tests check that this mark
        // is cleared again.
        Ok("UPDATE GZ_Gzft SET ybpz = '1'");
        return numbers;
    }

    // Keyed by department and employee type; the pair holds the cents of the wage total first and
    // of the basic pay second.
    std::map<std::pair<std::string, std::string>, std::pair<long long, long long>> cents_;
    std::unique_ptr<common::TDataModuleDataPubVexo> pub_;
    TAllocationScope scope_;
};

TEST_F(AllocationVoucherTest, LinesAgainstTheSumsWorkedOutHere) {
    std::vector<std::string> numbers = MakeVouchers(true);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0], "记账     1");
    EXPECT_EQ(numbers[1], "记账     2");
    long long total = 0, base = 0;
    for (const auto& [key, c] : cents_) {
        total += c.first;
        base += c.second;
    }
    // The wage total: one debit line per department and type, then one credit line.
    std::vector<std::string> lines = Rows(
        "SELECT flh, RTRIM(kmdm), jdbz, CONVERT(varchar(20), CONVERT(numeric(16,2), je)), "
        "'[' + bmdm + ']', zy FROM GL_Pznr WHERE pzh = '记账     1' AND kjqj = '200103' ORDER BY flh");
    // Ten debit lines, one for each pair of department and type, plus the one summarized credit
    // line. Ordered by flh, the credit comes last, at index 10.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_THAT(lines[10], ::testing::HasSubstr("2151"));
    EXPECT_THAT(lines[10], ::testing::HasSubstr("工资总额[应付工资]"));
    char text[32];
    // Whole cents are split into the two parts of the amount, with the cents padded to two digits:
    // 39869040 becomes 398690.40.
    std::snprintf(text, sizeof text, "%lld.%02lld", total / 100, total % 100);
    EXPECT_THAT(lines[10], ::testing::HasSubstr(text));
    EXPECT_EQ(Scalar("SELECT CONVERT(numeric(16,2), pzje) FROM GL_Pzml WHERE pzh = '记账     1'"), text);
    // Department accounting on 5101 only.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pznr WHERE kmdm = '5101' AND bmdm <> ''"), "10");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pznr WHERE kmdm = '5502' AND bmdm = ''"), "10");
    // Every department's and type's amount, and the accrual at 14 % per row to the cent.
    for (const auto& [key, c] : cents_) {
        std::string account = key.second == "01" ? "5101" : "5502";
        std::string where = " WHERE f.bmdm = '" + key.first + "' AND f.lxdm = '" + key.second + "'";
        // Lines on 5502 carry no department, so joining on the department alone would match the
        // lines of all five. The amount is therefore part of the condition as well, and the query
        // finds a value only if a line with exactly the expected sum exists.
        EXPECT_EQ(Scalar("SELECT CONVERT(numeric(16,2), n.je) FROM GL_Pznr n, GZ_Gzft f" + where +
                         " AND RTRIM(f.ftlx) = '工资总额' AND n.pzh = f.pzh AND n.kjqj = f.kjqj "
                         "AND n.kmdm = '" + account + "' AND n.jdbz = '借' AND (n.bmdm = f.bmdm OR n.bmdm = '')"
                         " AND CONVERT(numeric(16,2), n.je) = " + std::to_string(c.first / 100) + "." +
                         (c.first % 100 < 10 ? "0" : "") + std::to_string(c.first % 100)),
                  std::to_string(c.first / 100) + "." + (c.first % 100 < 10 ? "0" : "") +
                      std::to_string(c.first % 100))
            << key.first << key.second;
    }
    long long accrual = 0;
    // Adding 50 before the division rounds half a cent up, separately for each pair. For "0101"
    // and type "01" the basic pay is 3757440 cents; times 14 plus 50 is 52604210, and dividing by
    // 100 gives 526042, that is 5260.42 for the exact 5260.416.
    for (const auto& [key, c] : cents_) accrual += (c.second * 14 + 50) / 100;
    std::snprintf(text, sizeof text, "%lld.%02lld", accrual / 100, accrual % 100);
    EXPECT_EQ(Scalar("SELECT CONVERT(numeric(16,2), SUM(je)) FROM GL_Pznr WHERE pzh = '记账     2' AND jdbz = '贷'"),
              text);
    // Ten pairs for each of the two types, all linked to a voucher of the period.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Gzft WHERE kjqj = '200103' AND pzh IS NOT NULL"), "20");
    EXPECT_EQ(Scalar("SELECT MAX(flh) FROM GL_Pznr WHERE pzh = '记账     2'"), "11");
}

TEST_F(AllocationVoucherTest, OnlyTheCategorysVouchersAreDeletedAndAnAuditedOneStopsIt) {
    MakeVouchers(false);
    // Without summarizing, each of the ten debit lines has its own credit line.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pznr WHERE pzh = '记账     1'"), "20");
    // Another category's voucher of the same number in another period stays.
    Ok("INSERT INTO GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, srrq, jsr, shrq, jzrq, zt) "
       "VALUES ('', '200104', 'GZ', '记账     1', '20010420', '20010420', '', '', '', 1)");
    Ok("UPDATE GL_Pzml SET sh = '审核人' WHERE kjqj = '200104'");
    // One audited voucher is enough to refuse the whole deletion, although it stands in a later
    // period and none of the vouchers just made is audited.
    EXPECT_EQ(DeleteAllocationVouchers(*db_, scope_, "20010301"),
              "本次存在已审核的凭证，删除凭证前，请先消审");
    Ok("UPDATE GL_Pzml SET sh = '' WHERE kjqj = '200104'");
    // A fixed-asset voucher of the same number and period stays with its lines.
    Ok("SELECT * INTO #fa FROM GL_Pzml WHERE pzh = '记账     1' AND kjqj = '200103'\n"
       "UPDATE #fa SET pzly = 'FA'\nINSERT INTO GL_Pzml SELECT * FROM #fa\n"
       "SELECT * INTO #falines FROM GL_Pznr WHERE pzh = '记账     1' AND kjqj = '200103'\n"
       "UPDATE #falines SET pzly = 'FA'\nINSERT INTO GL_Pznr SELECT * FROM #falines");
    // The FA copies differ from the payroll vouchers in pzly alone, so a deletion that compared
    // only number and period would take them too.
    EXPECT_EQ(DeleteAllocationVouchers(*db_, scope_, "20010301"), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pzml WHERE pzly = 'FA' AND pzh = '记账     1'"), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pznr WHERE pzly = 'FA' AND pzh = '记账     1'"), "20");
    // What remains is the header inserted for 200104. It never had lines, so no GZ line may be
    // left at all.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pzml WHERE pzly = 'GZ'"), "1");
    EXPECT_EQ(Scalar("SELECT kjqj FROM GL_Pzml WHERE pzly = 'GZ'"), "200104");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pznr WHERE pzly = 'GZ'"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Gzft WHERE ybpz = '1'"), "0");
}

// Vouchers made department by department: deleting with a department choice takes the chosen
// departments' vouchers and clears the marks of their rows only.
TEST_F(AllocationVoucherTest, ADepartmentChoiceDeletesAndClearsOnlyTheChosenRows) {
    std::vector<wages::TWageItem> items = wages::LoadWageItems(*db_, " ", "01");
    const TAllocationType total = LoadAllocationTypes(*db_, " ", "01").front();
    std::map<std::string, std::string> numbers;  // department -> its voucher's number
    for (const char* department : {"01", "02"}) {
        // The scope is narrowed before the rows are read, so each pass builds a voucher for one
        // department only.
        scope_.departments = std::vector<std::string>{department};
        std::string error;
        std::vector<TAllocationRow> rows = AllocationRows(*db_, items, total, scope_, error);
        ASSERT_FALSE(rows.empty()) << error;
        for (TAllocationRow& r : rows) r.jfkm = "5502", r.dfkm = "2151";
        TVoucherOptions o;
        o.period = FirstOpenPeriod(*db_, "20010320");
        // The first department's voucher is already stored when the second pass asks, so the two
        // get different numbers.
        o.number = common::NextGLVoucherNumber(" ", o.period, "GZ", "记账");
        o.date = "20010320";
        o.operatorId = 1;
        o.operatorName = "系统管理员";
        std::string message;
        ASSERT_TRUE(WriteAllocationVoucher(*db_, scope_, total.ftlx, rows, o, message)) << message;
        // Only this department's rows are marked, so the checks below can tell whose marks a
        // deletion clears.
        Ok("UPDATE GZ_Gzft SET ybpz = '1' WHERE bmdm = '" + std::string(department) + "'");
        numbers[department] = o.number;
    }
    scope_.departments = std::vector<std::string>{"01"};
    EXPECT_EQ(DeleteAllocationVouchers(*db_, scope_, "20010301"), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pzml WHERE pzly = 'GZ'"), "1");
    EXPECT_EQ(Scalar("SELECT pzh FROM GL_Pzml WHERE pzly = 'GZ'"), numbers["02"]);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pznr WHERE pzh = '" + numbers["01"] + "'"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Gzft WHERE bmdm = '01' AND ybpz = '1'"), "0");
    // Department "02" has two rows, one for each employee type.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Gzft WHERE bmdm = '02' AND ybpz = '1'"), "2");
    // A choice of no department deletes nothing.
    scope_.departments = std::vector<std::string>{};
    // An empty list is a choice of nothing and must not be read like an unset optional, which
    // below stands for the whole category.
    EXPECT_EQ(DeleteAllocationVouchers(*db_, scope_, "20010301"), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pzml WHERE pzly = 'GZ'"), "1");
    // Without a choice the category's vouchers and marks go.
    scope_.departments.reset();
    EXPECT_EQ(DeleteAllocationVouchers(*db_, scope_, "20010301"), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pzml WHERE pzly = 'GZ'"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Gzft WHERE ybpz = '1'"), "0");
}

TEST_F(AllocationVoucherTest, AClosedPeriodGivesTheNextOpenOne) {
    // Closing the first three periods moves a March date on to April.
    Ok("UPDATE PubKjqj SET jzbz = '1' WHERE kjnd = '2001' AND kjqjxh <= 3");
    EXPECT_EQ(FirstOpenPeriod(*db_, "20010320"), "200104");
    Ok("UPDATE PubKjqj SET jzbz = '1' WHERE kjnd = '2001'");
    // With every period of 2001 closed there is none to move on to, and "0" reports that. The 1999
    // date below gives the same answer.
    EXPECT_EQ(FirstOpenPeriod(*db_, "20010320"), "0");
    EXPECT_EQ(FirstOpenPeriod(*db_, "19990101"), "0");
    std::string message;
    TVoucherOptions closed;
    closed.period = "0";
    closed.number = "记账     1";
    // The rows are empty too, yet the message is about the period: "0" from FirstOpenPeriod can be
    // passed straight on and is refused with its reason.
    EXPECT_FALSE(WriteAllocationVoucher(*db_, scope_, "工资总额", {}, closed, message));
    EXPECT_THAT(message, ::testing::HasSubstr("没有定义相应的会计期间"));
}

}  // namespace
}  // namespace paydesk::allocation

// The record page's save over the server: all of an employee's values or none; the find
// dialog's filters keep typed text as data.

#include "paydesk/wages/recordpage.h"

#include <gmock/gmock.h>

#include "platform/base/strutils.h"
#include "wagefixture.h"

namespace paydesk::wages {
namespace {

// Two employees of one pay run are opened as a dataset, and page values are saved through it.
// Stored() reads the table with its own query, so the test compares what reached the server as
// well as what the dataset shows.
class RecordPageTest : public testing::WageSetTest {
protected:
    RecordPageTest() {
        Ok("INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz, jj) "
           "VALUES ('', '2001', '01', '普通', '01', '01', '类', '0001', '张三', '20010115', 1, 100, 10)\n"
           "INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz, jj) "
           "VALUES ('', '2001', '01', '普通', '01', '01', '类', '0002', '李四', '20010115', 1, 200, 20)");
        Connect();
        rows_ = OpenRun("01", 1);
        // The save goes to the current row, so the cursor must stand on 0001, the employee that
        // Stored() reads back.
        rows_->First();
    }
    std::string Stored() {
        return Scalar("SELECT CONVERT(varchar(20), jbgz) + '/' + CONVERT(varchar(20), jj) + '/' + "
                      "CONVERT(varchar(20), grsds) + '/' + RTRIM(zyxm) FROM GZ_Gz WHERE zydm = '0001'");
    }
    std::unique_ptr<data::TClientDataSet> rows_;
};

TEST_F(RecordPageTest, AllValuesOfTheEmployeeOrNone) {
    // The cases share one row, each starting from what the one before left, so their order counts.
    // In the second, 77 is a good number but must not be kept once 1x fails; in the third, the 5
    // for jj is dropped when jbgz is refused. The 99 typed for grsds is not stored, and a lone
    // point leaves jbgz at 1234.50.
    struct Case {
        std::vector<TPageValue> values;
        bool saved;
        const char* stored;
    } cases[] = {
        {{{"jbgz", "N", "1,234.50"}, {"jj", "N", ""}, {"grsds", "N", "99"}, {"zyxm", "C", "张 三"}},
         true, "1234.50/0.00/0.00/张 三"},
        {{{"jbgz", "N", "77"}, {"jj", "N", "1x"}}, false, "1234.50/0.00/0.00/张 三"},  // no number
        {{{"jj", "N", "5"}, {"jbgz", "N", "99999999999999"}}, false, "1234.50/0.00/0.00/张 三"},  // refused
        {{{"jj", "N", "12.5%"}, {"jbgz", "N", "."}}, true, "1234.50/12.50/0.00/张 三"},
    };
    for (const Case& c : cases) {
        std::string message = SaveRecordPage(*rows_, c.values);
        EXPECT_EQ(message.empty(), c.saved) << message;
        EXPECT_EQ(Stored(), c.stored);
        // A refused save must leave no pending change, or the next case could send it along.
        EXPECT_EQ(rows_->ChangeCount(), 0);
        EXPECT_EQ(base::Trim(rows_->FieldByName("zydm").AsString()), "0001");
    }
    // The row in the editor shows what is stored.
    EXPECT_DOUBLE_EQ(rows_->FieldByName("jbgz").AsFloat(), 1234.5);
    EXPECT_DOUBLE_EQ(rows_->FieldByName("jj").AsFloat(), 12.5);
}

TEST(EmployeeFind, TypedTextIsAQuotedLiteral) {
    EXPECT_EQ(EmployeeFindFilter("zyxm", "O'Br"), "zyxm like 'O''Br%'");
    EXPECT_EQ(EmployeeFindFilter("zjm", "zs"), "zjm like 'ZS%'");
    EXPECT_EQ(EmployeeFindFilter("bmmc", "全部部门"), "");
    EXPECT_EQ(EmployeeFindFilter("zydm", ""), "");
    EXPECT_EQ(EmployeeFindFilter("zydm", "1' or '1'='1"), "zydm like '1'' or ''1''=''1%'");
    TDisplayOrder order = DisplayOrderIndex("jbgz", false, "jj", true);
    EXPECT_EQ(order.fields, "jbgz;jj");
    // Only the fields whose flag is set are listed as descending; both stay in the sort order.
    EXPECT_EQ(order.descending, "jj");
    order = DisplayOrderIndex("jbgz", true, "", false);
    EXPECT_EQ(order.descending, "jbgz");
}

}  // namespace
}  // namespace paydesk::wages

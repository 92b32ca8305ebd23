// The batch transfer of employees between departments on a logged-in session: each chosen
// record of its category moves, with the employee's row of his latest pay run there.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/session/datamodulepubvexo.h"
#include "paydesk/codes/formcpdd.h"
#include "paydeskfixture.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

// The fixture supplies employees and pay runs chosen so that each rule has a row that would give
// it away: one employee in two categories, a stopped one, one in a sub-department and one in
// another company. Tests create the transfer form themselves.
class BatchTransfer : public PayDeskFixture {
protected:
    void SetUp() override {
        // Department 0101 lies below 01, and the name of 02 holds a single quote, written doubled
        // in the SQL text.
        std::string sql =
            "update GL_Ztcs set bmbmfa='2-2'\n"
            "insert into PubBmxx (bmdm, gsdm, bmmc) values ('01', '', '行政部')\n"
            "insert into PubBmxx (bmdm, gsdm, bmmc) values ('0101', '', '行政一科')\n"
            "insert into PubBmxx (bmdm, gsdm, bmmc) values ('02', '', '生产''部')\n";
        // A1 in both categories, A2 stopped, A3 in a sub-department, A4 of another company.
        const char* employees[][5] = {{" ", "01", "A1", "01", "否"},
                                      {" ", "02", "A1", "01", "否"},
                                      {" ", "01", "A2", "01", "是"},
                                      {" ", "01", "A3", "0101", "否"},
                                      {"001", "01", "A4", "01", "否"}};
        // Every employee gets the department name 行政部, even A3 in 0101, so A3's unchanged row
        // later shows that name and not 行政一科.
        for (const auto& e : employees)
            sql += std::string(
                       "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, "
                       "zydm, zyxm, zjm, gztf) values ('") +
                   e[0] + "', '" + e[1] + "', 'x', '" + e[3] + "', '行政部', '1', '在编', '" +
                   e[2] + "', '甲', 'J', '" + e[4] + "')\n";
        // A1's runs in category 01: 2000/2, 2001/1 and 2001/2, the last his latest.
        for (const auto& [year, run] :
             {std::pair{"2000", 2}, std::pair{"2001", 1}, std::pair{"2001", 2}})
            sql += std::string(
                       "insert into GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, "
                       "zydm, zyxm, ffDate, ffcs) values (' ', '") +
                   year + "', '01', 'x', '01', '行政部', '1', '在编', 'A1', '甲', '20010320', " +
                   std::to_string(run) + ")\n";
        // The whole text is run before the login, so the session starts with the departments and
        // employees in place.
        Sql(sql);
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        dialogs_.ClearMessages();
    }
    // Both employee and category are needed to find a record, since A1 has two. The loop stops
    // with the cursor on the match and marks that row; calling it again for another record adds to
    // the choice. A missing record is reported as a failure, but the test goes on.
    void Choose(TFormcpdd& form, const std::string& employee, const std::string& category) {
        data::TClientDataSet& list = form.ClientDataSetGZZYXX;
        for (list.First(); !list.Eof(); list.Next())
            if (common::FieldText(list, "zydm") == employee &&
                common::FieldText(list, "lbdm") == category) {
                form.THDBGridZYXX->SelectedRows().SetCurrentRowSelected(true);
                return;
            }
        ADD_FAILURE() << employee << " " << category;
    }
};

TEST_F(BatchTransfer, ChosenRecordsMoveWithTheirLatestPayRun) {
    // The form is a local object without an owner, so it is destroyed when the test ends.
    TFormcpdd form(nullptr);
    ASSERT_TRUE(form.Loaded());
    // Every record of the company, stopped ones and both of A1's included.
    EXPECT_EQ(form.ClientDataSetGZZYXX.RecordCount(), 4);
    // Picking a department narrows the list to it and those below: 01 gives both of A1's records,
    // A2 and A3, while 0101 gives A3 alone.
    form.DBTreeBMXX->SetSelected(form.DBTreeBMXX->FindNode("01"));
    EXPECT_EQ(form.ClientDataSetGZZYXX.RecordCount(), 4);  // 01 and 0101
    form.DBTreeBMXX->SetSelected(form.DBTreeBMXX->FindNode("0101"));
    EXPECT_EQ(form.ClientDataSetGZZYXX.RecordCount(), 1);
    // The tree's first node brings back all of the company's records.
    form.DBTreeBMXX->SetSelected(form.DBTreeBMXX->Items().GetFirstNode());
    EXPECT_EQ(form.ClientDataSetGZZYXX.RecordCount(), 4);

    // An empty code and an unknown one are refused with different messages, and the unknown one is
    // also cleared from the box.
    form.Button1->Click();
    EXPECT_THAT(Texts(), ElementsAre("部门代码不能为空！"));
    dialogs_.ClearMessages();
    form.SMaskEditBMDM->SetText("09");
    form.Button1->Click();
    EXPECT_THAT(Texts(), ElementsAre("所输入的部门代码不存在或不是明细代码！！"));
    EXPECT_EQ(form.SMaskEditBMDM->Text(), "");

    dialogs_.ClearMessages();
    form.SMaskEditBMDM->SetText("02");
    // A1 is chosen in category 01 only, so the record in category 02 must stay behind. A2 is
    // stopped and has no pay run, yet moves as well.
    Choose(form, "A1", "01");
    Choose(form, "A2", "01");
    form.Button1->Click();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    // After the transfer the box shows the code followed by the department's name, its quote
    // intact.
    EXPECT_EQ(form.SMaskEditBMDM->Text(), "02 生产'部");
    EXPECT_THAT(
        server_.Rows("select rtrim(gsdm) + '|' + lbdm + '|' + rtrim(zydm) + '|' + "
                     "rtrim(bmdm) + '|' + rtrim(bmmc) from GZ_Zyxx order by gsdm, zydm, lbdm"),
        ElementsAre("|01|A1|02|生产'部", "|02|A1|01|行政部", "|01|A2|02|生产'部",
                    "|01|A3|0101|行政部", "001|01|A4|01|行政部"));
    // Only the latest run's row moves.
    EXPECT_THAT(server_.Rows("select ffnd + '/' + convert(varchar(2), ffcs) + '|' + rtrim(bmdm) "
                             "from GZ_Gz order by ffnd, ffcs"),
                ElementsAre("2000/2|01", "2001/1|01", "2001/2|02"));
    // A move changes a record's department, not the number of records listed.
    EXPECT_EQ(form.ClientDataSetGZZYXX.RecordCount(), 4);

    // Nothing chosen: nothing moves.
    form.SMaskEditBMDM->SetText("01");
    // The two left in 01 are A1's record in category 02 and A4 of the other company. Had the
    // earlier choice survived the transfer, A1 and A2 would have moved back and the count would be
    // 4.
    form.Button1->Click();
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_Zyxx where bmdm='01'"), "2");
}

// A pay-run row that cannot move keeps the employee's record where it was.
TEST_F(BatchTransfer, ARecordMovesOnlyWithItsPayRunRow) {
    // The constraint makes the server refuse any pay row in department 02. It can be added because
    // every existing row is in 01. The employee table has no such limit, so only the second half
    // of the move can fail.
    Sql("alter table GZ_Gz add constraint ck_refuse check (bmdm <> '02')");
    TFormcpdd form(nullptr);
    ASSERT_TRUE(form.Loaded());
    form.SMaskEditBMDM->SetText("02");
    Choose(form, "A1", "01");
    form.Button1->Click();
    EXPECT_THAT(Texts(), ElementsAre("保存数据出错！"));
    // Both tables are checked, as the two updates must take effect together or not at all.
    EXPECT_EQ(server_.Scalar("select rtrim(bmdm) from GZ_Zyxx where zydm='A1' and lbdm='01'"),
              "01");
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_Gz where bmdm='02'"), "0");
}

}  // namespace
}  // namespace paydesk::testing

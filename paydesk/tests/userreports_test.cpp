// 自定义账表 from the payroll menu: the designer of the company's and category's reports over
// the restricted report login, its runs held to the wage tables and the operator's row
// rights, and the texts it refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/print/userreports/formbbtemplet.h"
#include "common/print/userreports/formdefinecolumn.h"
#include "common/print/userreports/formwheredefine.h"
#include "common/print/userreports/formzdyzb.h"
#include "common/print/userreports/reportlogin.h"
#include "common/controls/thstringgrid.h"
#include "common/controls/wstringgrid.h"
#include "paydesk/session/sysini.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/vcl/forms.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace paydesk::testing {
namespace {

using common::TFormZdyzb;

// Works the report designer and its runner as an operator would and holds what they show against
// three seeded wage rows. SetUp creates the login zdy, grants it the wage tables and stores it;
// Open then logs an operator in and clicks the menu command. DefineColumn and Run each register a
// handler for a modal form before the step that opens it. Results come from the runner's grid,
// from GZ_Zdyzbs through Stored, and from the messages in Texts.
class PayrollUserReports : public PayDeskFixture {
protected:
    void SetUp() override {
        std::string sql = "delete from GZ_GZ\nexec sp_addlogin 'zdy', 'zdy-secret', 'zw0001'\n";
        // Department 01 gets two rows and 02 one, so a sum by department gives 1000.5 + 1200 =
        // 2200.5 for 01, 900.25 for 02 and 3100.75 in all.
        for (const auto& [bmdm, zydm, jbgz] : {std::tuple{"01", "Z01", 1000.5}, std::tuple{"01", "Z02", 1200.0},
                                               std::tuple{"02", "Z03", 900.25}})
            sql += std::string("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, "
                               "ffcs, jbgz) values (' ', '2001', '01', '普通工资类别', '") +
                   bmdm + "', '部门', '1', '在编', '" + zydm + "', '甲', '20010311', 1, " + std::to_string(jbgz) + ")\n";
        Sql(sql);
        // Runs after the batch above, because the login must exist before it is granted anything.
        // GL_Czy, which the refused texts reach for, is not in the list.
        Sql(common::ReportLoginGrants("zdy", {"gz_gz", "GZ_Grsds", "GZ_Yhdata", "GZ_Zyxx"}, "GZ"));
        common::WriteReportLogin(SysIni().Path(), {"zdy", "zdy-secret"});
    }
    void TearDown() override {
        if (TFormZdyzb* d = Designer()) vcl::Free(d);
    }
    static TFormZdyzb* Designer() { return dynamic_cast<TFormZdyzb*>(vcl::Screen->FindForm("FormZdyzb")); }
    TFormZdyzb& Open(const Operator& who) {
        TMainForm& main = Login(who);
        main.MenuItem("NCustomTable").Click();
        TFormZdyzb* d = Designer();
        EXPECT_NE(d, nullptr) << ::testing::PrintToString(Texts());
        return *d;
    }
    void DefineColumn(TFormZdyzb& d, int col, const std::string& text, bool sort = false, bool total = false) {
        dialogs_.OnModal("FormDefineColumn", [=](vcl::TCustomForm& form) {
            auto& dialog = static_cast<common::TFormDefineColumn&>(form);
            dialog.Memo->SetText(text);
            dialog.CheckBoxSort->SetChecked(sort);
            dialog.CheckBoxHz->SetChecked(total);
            dialog.BitBtnOk->Click();
        });
        d.DefineCell(col, TFormZdyzb::RowExpression);
    }
    // Sets the condition without the condition dialog's check, as a stored definition may hold it.
    static void SetCondition(TFormZdyzb& d, const std::string& condition) {
        // The condition sits in the last column, so its index comes from the column count and
        // stays right when a report has more columns.
        d.THStringGridpbdy->SetCells(d.THStringGridpbdy->ColCount() - 1, TFormZdyzb::RowExpression, condition);
    }
    // The runner's rows, each "cell|cell", or its message when it shows none.
    std::vector<std::string> Run(TFormZdyzb& d, const char* picture = nullptr) {
        // Stays empty when the runner does not open or has only blank rows; the message of a
        // refused run is read through Texts.
        std::vector<std::string> rows;
        dialogs_.OnModal("FormBBtemplet", [&](vcl::TCustomForm& form) {
            auto& runner = static_cast<common::TFormBBtemplet&>(form);
            common::TTHStringGrid& g = *runner.THStringGridMB;
            for (int r = 1; r < g.RowCount(); ++r) {
                std::string row;
                for (int c = 0; c < g.ColCount(); ++c) row += (c ? "|" : "") + g.Cells(c, r);
                // A blank row of two columns joins to a lone "|" and is dropped, while "01|2200.5"
                // is kept.
                if (row.find_first_not_of('|') != std::string::npos) rows.push_back(row);
            }
            if (picture) testsupport::KeepPicture(runner, picture);
            runner.SetModalResult(vcl::mrOk);
        });
        testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemGenerate"));
        return rows;
    }
    std::vector<std::string> Stored() {
        // The number is converted to text so that + joins instead of adding, and rtrim drops
        // padding: "1 部门工资|01|普通工资类别".
        return server_.Rows("select convert(varchar, zbdm) + ' ' + rtrim(zbmc) + '|' + rtrim(lbdm) + '|' + rtrim(lbmc) "
                            "from GZ_Zdyzbs order by zbdm");
    }
};

TEST_F(PayrollUserReports, AReportOfTheCategoryIsSavedNumberedAndRunWithinTheOperatorsRowRights) {
    // The clerk may see department 01 only, and view the reports but not change them.
    Sql("insert into GL_GNQX (UserID, GnID) select 2, GnID from GL_Gn where GnScript = '(工资)自定义帐表_查阅'\n"
        "update GL_Czy set KzQx = '0' where ID = 2\n"
        "insert into GL_Qxkz (UserID, Kzlx, Kzdm) values (2, '0', '01')");
    TFormZdyzb& d = Open(Admin);
    EXPECT_EQ(d.TreeViewTables->Items().Count(), 0);
    // The second report is deleted right after its save, which leaves 1 as the highest number, so
    // the third is given 2 and not 3.
    for (const char* name : {"部门工资", "作废", "第三张"}) {
        testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemNew"));
        d.EditBm->SetText(name);
        d.EditPt->SetText("部门工资表");
        DefineColumn(d, 1, "[gz_gz].[bmdm]", true);
        d.AddColumn();
        // A plain column beside a sum makes the run give one line per department; the total mark
        // on the sum adds the 合计 line.
        DefineColumn(d, 2, "sum([gz_gz].[jbgz])", false, true);
        testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemSave"));
        if (std::string(name) == "作废") {
            dialogs_.Answer(vcl::mrYes);
            testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemDelete"));
        }
    }
    // Numbers count on from the highest: the report deleted in between gives its number up.
    EXPECT_THAT(Stored(), ::testing::ElementsAre("1 部门工资|01|普通工资类别", "2 第三张|01|普通工资类别"));
    EXPECT_THAT(Run(d, "paydesk-userreport-run.png"), ::testing::ElementsAre("01|2200.5", "02|900.25", "合计|3100.75"));
    testsupport::KeepPicture(d, "paydesk-userreports.png");
    // Open finds the designer by form name, so the administrator's is freed first and the lookup
    // below gives the clerk's.
    vcl::Free(&d);

    TFormZdyzb& seen = Open(Clerk);
    ASSERT_EQ(seen.TreeViewTables->Items().Count(), 2);
    for (const char* command : {"SpeedItemNew", "SpeedItemModify", "SpeedItemDelete"})
        EXPECT_FALSE(vcl::RequireTyped<vcl::TSpeedItem>(seen, command).Enabled()) << command;
    // The total covers the visible rows only: 2200.5 for department 01, with the 900.25 of 02 in
    // neither line.
    EXPECT_THAT(Run(seen), ::testing::ElementsAre("01|2200.5", "合计|2200.5"));
}

TEST_F(PayrollUserReports, ARunIsOneSelectOverTheWageTablesAndNothingElse) {
    TFormZdyzb& d = Open(Admin);
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemNew"));
    d.EditBm->SetText("试");
    d.EditPt->SetText("试");
    DefineColumn(d, 1, "[gz_gz].[zydm]");
    const std::string before = server_.Scalar("select count(*) from GZ_GZ");
    struct Case {
        const char* what;
        std::string condition;
    } cases[] = {
        {"a second statement", "[gz_gz].[zydm] = 'Z01'; delete from GZ_GZ"},
        {"a subquery on the operators", "[gz_gz].[zydm] in (select name from GL_Czy)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCondition(d, c.condition);
        // Both cases expect the same text, so the first one's message must be gone before the
        // second runs.
        dialogs_.ClearMessages();
        EXPECT_THAT(Run(d), ::testing::IsEmpty());
        EXPECT_THAT(Texts(), ::testing::Contains("自定义报表数据出错。"));
    }
    // The message alone would not show that the appended delete was never executed; the unchanged
    // row count does.
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_GZ"), before);
    // A table outside the wage tables, and one whose name holds a wage table's, name no table
    // (the column dialog refuses them; a stored definition may hold them).
    SetCondition(d, "");
    // gz_gzlb begins with gz_gz, so a comparison by prefix or substring would accept it.
    for (const char* expression : {"[GL_Czy].[password]", "[gz_gzlb].[lbmc]"}) {
        SCOPED_TRACE(expression);
        d.THStringGridpbdy->SetCells(1, TFormZdyzb::RowExpression, expression);
        dialogs_.ClearMessages();
        testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemStatement"));
        EXPECT_THAT(Texts(), ::testing::ElementsAre("数据源gz_Tables表中没有数据,不能形成查询数据."));
    }
}

TEST_F(PayrollUserReports, ADeleteThatFailsKeepsTheReportAndItsEntry) {
    TFormZdyzb& d = Open(Admin);
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemNew"));
    d.EditBm->SetText("留下");
    d.EditPt->SetText("留下");
    DefineColumn(d, 1, "[gz_gz].[zydm]");
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemSave"));
    // Revoked only after the save, so the report exists and just the delete fails. That it fails
    // shows the designer deletes as zdy, not under the fixture's own login.
    Sql("revoke delete on GZ_Zdyzbs from zdy");
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrYes);
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemDelete"));
    EXPECT_THAT(Texts(), ::testing::Contains("删除账表失败!"));
    ASSERT_EQ(d.TreeViewTables->Items().Count(), 1);
    EXPECT_EQ(d.TreeViewTables->Items().Item(0)->Text(), "留下");
    EXPECT_THAT(Stored(), ::testing::ElementsAre("1 留下|01|普通工资类别"));
}

}  // namespace
}  // namespace paydesk::testing

/*
 * Drives the operator window as a payroll client and checks how a saved list of department codes
 * changes what the clerk may use. The fixture logs the administrator into a payroll server in this
 * process, fills the department table and shows the window over that connection. Both tests select
 * the clerk, turn to the data rights page, prepare the picker's answer and only then click the add
 * button, because the modal picker runs inside that click. Results are read from the window's list
 * and from the database, where the stored rights are applied as a filter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "acctserver/rmgzserver5.h"
#include "common/operators/formczygl.h"
#include "common/pickers/formlistselectdm.h"
#include "deskfixture.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace common {
namespace {

// The payroll module of the server in this process, its operator logged in.
class PayrollConnection : public data::TCustomRemoteServer {
public:
    PayrollConnection(const std::string& name, const std::string& password) {
        // The operator is checked only after NewLogin has accepted the account set, so loggedIn_
        // is true only when both steps succeed. A refusal leaves it false, for the test to assert
        // on.
        module_.SetPeerAddress("127.0.0.1");
        loggedIn_ = module_.NewLogin(testsupport::TempAccountSet::Database) &&
                    module_.CheckOperator(name, password);
    }
    data::IAppServer& GetAppServer() override { return module_; }
    bool LoggedIn() const { return loggedIn_; }

private:
    // Handed out by reference from GetAppServer, so this object must outlive whoever keeps that
    // reference.
    acctserver::TRMGZServer5 module_;
    bool loggedIn_ = false;
};

// The operator window of the payroll client, where operators are given data rights: the
// administrator gives the clerk 张三 departments of the set.
class DataRights : public DeskTest {
protected:
    DataRights() : payroll_("系统管理员", testsupport::TempAccountSet::AdminPassword) {
        // The payroll tables the names of the other kinds are read from.
        Ok("create table GZ_ZYXX (gsdm char(4), lbdm char(4), ZYDM char(10), ZYXM char(20))\n"
           "create table GZ_Zylx (gsdm char(4), lxdm char(10), lxmc char(20))\n"
           "create table GZ_Ysgzx (gsdm char(4), lbdm char(4), gzdm char(10), name char(20))");
        // 0101 extends the code 01, which makes 秘书科 part of the branch 办公室: picking 01 alone is
        // expected to bring in both.
        Ok("insert into PubBmxx (bmdm, gsdm, bmmc) values ('01', '', '办公室')\n"
           "insert into PubBmxx (bmdm, gsdm, bmmc) values ('0101', '', '秘书科')\n"
           "insert into PubBmxx (bmdm, gsdm, bmmc) values ('02', '', '财务部')\n"
           "insert into PubBmxx (bmdm, gsdm, bmmc) values ('03', '', '生产部')");
        // A copy is changed, so the fixture's host_ keeps its own connection and client kind.
        TDeskHost host = host_;
        host.Connection = &payroll_;
        host.PayrollClient = true;
        host.CompanyCode = "";
        form_ = std::make_unique<TFormCZYGL>(nullptr, host);
        form_->Show();
    }

    // Chooses codes in the next department picker.
    void Pick(std::vector<std::string> codes) {
        // Runs later, when the add button opens the dialog and Pick has already returned, hence
        // the capture of codes by value.
        dialogs_.OnModal("TFormListSelectDM", [codes](vcl::TCustomForm& f) {
            auto& picker = static_cast<TFormListSelectDM&>(f);
            for (int i = 0; i < picker.ListViewXZ->Items().Count(); ++i) {
                vcl::TListItem* item = picker.ListViewXZ->Items()[i];
                const bool chosen =
                    std::find(codes.begin(), codes.end(), base::Trim(item->Caption())) !=
                    codes.end();
                // Set on every row, chosen or not, so that no earlier selection slips into the
                // result.
                item->SetSelected(chosen);
            }
            testsupport::Press(picker.BitBtnOK);
        });
    }

    // Gives each row as code and name, in list order, so one comparison covers all three.
    std::vector<std::string> Listed() const {
        std::vector<std::string> codes;
        for (int i = 0; i < form_->ListViewDM->Items().Count(); ++i)
            codes.push_back(form_->ListViewDM->Items()[i]->Caption() + " " +
                            form_->ListViewDM->Items()[i]->SubItems()[0]);
        return codes;
    }

    // The departments the clerk may use, as the payroll client's filter reads the rights.
    std::string ClerksDepartments() {
        // A '0' in KzQx makes the stored codes an allow list, anything else a forbid list. With 01
        // and 0101 stored, the first gives "01 0101 " and the second "02 03 ". An empty forbid
        // list bars nothing.
        std::string filter = Scalar("select rtrim(KzQx) from GL_Czy where ID=2").find('0') !=
                                     std::string::npos
                                 ? " in "
                                 : " not in ";
        std::string text;
        for (const std::string& row :
             Rows("select bmdm from PubBmxx where bmdm" + filter +
                  "(select qxkz.kzdm from gl_qxkz qxkz where (qxkz.UserID=2) and "
                  "(qxkz.kzlx='0')) order by bmdm"))
            text += std::string(base::Trim(row)) + " ";
        return text;
    }

    PayrollConnection payroll_;
    // Declared after payroll_ so that the window is destroyed first; its host points to that
    // connection.
    std::unique_ptr<TFormCZYGL> form_;
};

TEST_F(DataRights, AnAllowListOfABranchLimitsTheClerkToItsTwoDepartments) {
    ASSERT_TRUE(payroll_.LoggedIn());
    EXPECT_TRUE(form_->TabSheetSJQX->TabVisible());
    EXPECT_EQ(ClerksDepartments(), "01 0101 02 03 ");  // a new user: an empty forbid list

    form_->SelectNode(form_->NodeOf(ClerkName));
    form_->PageControlCZY->SimulateSelectTab(form_->TabSheetSJQX->TabIndex());
    ASSERT_TRUE(form_->BitBtnDataAdd->Enabled());
    Pick({"01"});
    form_->BitBtnDataAdd->Click();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"01 办公室", "0101 秘书科"}));
    // Without this choice the codes are saved as a forbid list, as the next test relies on.
    form_->RadioGroupDirection->SimulateSelect(0);  // 允许
    testsupport::KeepPicture(*form_, "operators_data_rights.png");
    form_->BitBtnDataOk->Click();
    EXPECT_FALSE(form_->BitBtnDataOk->Visible());
    EXPECT_EQ(ClerksDepartments(), "01 0101 ");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"01 办公室", "0101 秘书科"}));

    // Deleting the branch empties the list and lifts the restriction.
    form_->ListViewDM->Items()[0]->SetSelected(true);
    // Prepared before the click, since the confirmation is asked inside it.
    dialogs_.Answer(vcl::mrOk);
    form_->BitBtnDataDelete->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, "所有选项将被清除，确定继续吗？");
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(Scalar("select count(*) from GL_Qxkz"), "0");
    // An empty allow list would match no department, so getting all four back shows that the '0'
    // in KzQx went together with the rows.
    EXPECT_EQ(ClerksDepartments(), "01 0101 02 03 ");
}

TEST_F(DataRights, AForbidListBarsItsCodesAndTheAdministratorsCannotBeRestricted) {
    form_->SelectNode(form_->NodeOf(ClerkName));
    form_->PageControlCZY->SimulateSelectTab(form_->TabSheetSJQX->TabIndex());
    Pick({"02"});
    form_->BitBtnDataAdd->Click();
    form_->BitBtnDataOk->Click();
    EXPECT_EQ(ClerksDepartments(), "01 0101 03 ");

    // Neither the administrator nor his group can be given a list: the add button is off for both.
    for (const char* name : {"系统管理员", "系统管理"}) {
        SCOPED_TRACE(name);
        form_->SelectNode(form_->NodeOf(name));
        EXPECT_FALSE(form_->BitBtnDataAdd->Enabled());
    }
}

}  // namespace
}  // namespace common

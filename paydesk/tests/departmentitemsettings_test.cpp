// The department item settings window from its menu item: moves only for a chosen department,
// the question before another department is chosen, the save replacing the department's rows,
// and the available list without the chosen items after activation.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "paydesk/codes/formdwgzxmsz.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/vcl/application.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

// Each test starts logged in, with the item settings window already open and the message log
// emptied. The helpers drive the window's tree and lists, while Stored reads the table itself, so
// a test can tell moves still pending in the window from rows that were saved.
class DepartmentItemSettings : public PayDeskFixture {
protected:
    void SetUp() override {
        // Item 18 is already stored for department 02 in category 01, and 01 has no rows. Choosing
        // 02 therefore starts with one chosen item.
        Sql("insert into PubBmxx (gsdm, bmdm, bmmc, syzt) values (' ', '01', '行政部', '1')\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc, syzt) values (' ', '02', '生产部', '1')\n"
            "insert into GZ_BMGZXMSZ (gsdm, lbdm, bmdm, gzdm) values (' ', '01', '02', 18)");
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        app_->MainForm()->MenuItem("NBMGZXMSZ").Click();
        // The cast gives null both when no such window is open and when the window has another
        // type; the assertion stops the test in either case.
        form_ = dynamic_cast<TFormDWGZXMSZ*>(app_->MainForm()->FindMDIChild("部门工资项目设置"));
        ASSERT_NE(form_, nullptr) << ::testing::PrintToString(Texts());
        dialogs_.ClearMessages();
    }
    // The assertion leaves only this helper, so a missing code fails the test but does not end it.
    void Choose(const std::string& code) {
        vcl::TTreeNode* node = form_->DBTreeBMXX->FindNode(code);
        ASSERT_NE(node, nullptr) << code;
        form_->DBTreeBMXX->SetSelected(node);
    }
    // Adds to the selection without clearing it, so two calls select two items. A code not in the
    // list selects nothing and reports nothing.
    void Select(vcl::TListView& list, const std::string& code) {
        for (int i = 0; i < list.Items().Count(); ++i)
            if (list.Items()[i]->Caption() == code) list.Items()[i]->SetSelected(true);
    }
    std::vector<std::string> Stored(const std::string& bmdm) {
        return server_.Rows("select gzdm from GZ_BMGZXMSZ where lbdm = '01' and bmdm = '" + bmdm +
                            "' order by gzdm");
    }
    std::vector<std::string> Codes(vcl::TListView& list) {
        std::vector<std::string> codes;
        for (int i = 0; i < list.Items().Count(); ++i) codes.push_back(list.Items()[i]->Caption());
        return codes;
    }

    TFormDWGZXMSZ* form_ = nullptr;
};

TEST_F(DepartmentItemSettings, MovesSavesAndAsksBeforeAnotherDepartment) {
    // Counted while no department is chosen, so it is the full list. With 18 chosen, 36 of the 37
    // remain available.
    const int all = form_->ListViewAvailable->Items().Count();
    EXPECT_EQ(all, 37);
    // No department yet: nothing moves.
    form_->ListViewAvailable->Items()[0]->SetSelected(true);
    form_->ButtonOne->Click();
    EXPECT_TRUE(form_->ListViewChosen->Items().Count() == 0);
    EXPECT_FALSE(form_->Changed());

    Choose("02");
    EXPECT_EQ(form_->RxLabelTitle->Caption(), "02部门信息");
    EXPECT_THAT(Codes(*form_->ListViewChosen), ElementsAre("18"));
    EXPECT_EQ(form_->ListViewAvailable->Items().Count(), all - 1);
    Select(*form_->ListViewAvailable, "12");
    Select(*form_->ListViewAvailable, "13");
    form_->ButtonOne->Click();
    // The chosen list keeps its own order, not that of the codes. Stored sorts by code, hence 12,
    // 13, 18 after saving.
    EXPECT_THAT(Codes(*form_->ListViewChosen), ElementsAre("18", "13", "12"));
    EXPECT_TRUE(form_->ButtonOK->Enabled());

    // Another department: Cancel keeps the moves and the department.
    dialogs_.Answer(vcl::mrCancel);
    // The question comes up inside this selection, so its answer has to be waiting beforehand.
    Choose("01");
    EXPECT_THAT(Texts(), ElementsAre("02部门工资项目设置已经改变，要保存吗？"));
    EXPECT_EQ(form_->Department(), "02");
    EXPECT_EQ(form_->ListViewChosen->Items().Count(), 3);
    form_->ButtonOK->Click();
    EXPECT_THAT(Stored("02"), ElementsAre("12", "13", "18"));
    EXPECT_FALSE(form_->Changed());

    // An empty list removes the department's rows.
    form_->ButtonNone->Click();
    EXPECT_EQ(form_->ListViewAvailable->Items().Count(), all);
    form_->ButtonOK->Click();
    EXPECT_TRUE(Stored("02").empty());

    // The root chooses no department.
    form_->DBTreeBMXX->SetSelected(form_->DBTreeBMXX->Items().GetFirstNode());
    EXPECT_EQ(form_->Department(), "");
    form_->ButtonAll->Click();
    EXPECT_EQ(form_->ListViewChosen->Items().Count(), 0);
}

TEST_F(DepartmentItemSettings, ActivationOffersNoItemAlreadyChosen) {
    Choose("02");
    // Activating again must not put 18 back among the available items.
    form_->Activate();
    EXPECT_THAT(Codes(*form_->ListViewChosen), ElementsAre("18"));
    for (const std::string& code : Codes(*form_->ListViewAvailable)) EXPECT_NE(code, "18");
    // Yes to the question saves before the next department shows.
    form_->ButtonNone->Click();
    dialogs_.Answer(vcl::mrYes);
    Choose("01");
    // The list was emptied before the switch, so saving it on Yes removes the stored row 18.
    EXPECT_TRUE(Stored("02").empty());
    EXPECT_EQ(form_->Department(), "01");
}

}  // namespace
}  // namespace paydesk::testing

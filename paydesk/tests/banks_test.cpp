// The bank window on a logged-in session: adding, renaming and deleting the company's banks,
// the refusals for a bank an employee record names, and the closing question.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "common/session/datamodulepubvexo.h"
#include "paydesk/codes/formyhdfdy.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

// Each test starts with the window already open on three banks: B1 and B2 under company ' ', B3
// under company '001'. Only B1 is named by an employee record, so it stands for a used bank and B2
// for an unused one. form_ is a plain pointer to a window found through the main form, and the
// fixture never deletes it.
class Banks : public PayDeskFixture {
protected:
    // The rows go in before the login and before the menu click, so the window finds them when it
    // loads its list.
    void SetUp() override {
        Sql("insert into GZ_Yh (gsdm, yhdm, yhname) values (' ', 'B1', '工商银行')\n"
            "insert into GZ_Yh (gsdm, yhdm, yhname) values (' ', 'B2', '农业银行')\n"
            "insert into GZ_Yh (gsdm, yhdm, yhname) values ('001', 'B3', '他公司的银行')\n"
            // An employee of the second category is paid by B1.
            "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, "
            "dfyhdm) values (' ', '02', '临时工资', '01', '行政部', '1', '在编', 'A1', '甲', 'J', "
            "'B1')");
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        app_->MainForm()->MenuItem("NYHXX").Click();
        // The cast gives null both when no child window has this caption and when it is of another
        // type, so the one assertion below covers both.
        form_ = dynamic_cast<TFormYHDFDY*>(app_->MainForm()->FindMDIChild("银行信息设置"));
        ASSERT_NE(form_, nullptr);
        // Texts() from here on holds only what the test itself brings up.
        dialogs_.ClearMessages();
    }
    // Moves the grid to the bank, as a click on its row does.
    void ShowBank(const std::string& code) {
        // The loop leaves the dataset's cursor on the wanted bank; the grid click then makes the
        // window take that row over.
        data::TClientDataSet& banks = form_->ClientDataSetYHDF;
        for (banks.First(); !banks.Eof(); banks.Next())
            if (common::FieldText(banks, "yhdm") == code) break;
        ASSERT_FALSE(banks.Eof()) << code;
        form_->DBGridYHDF->Click();
    }
    // Reads the server's table, not the window's list, so other companies' banks show too.
    // Trimming turns company ' ' into an empty string, which is why its rows begin with "|".
    std::vector<std::string> Rows() {
        return server_.Rows(
            "select rtrim(gsdm) + '|' + rtrim(yhdm) + '|' + rtrim(yhname) from "
            "GZ_Yh order by gsdm, yhdm");
    }

    TFormYHDFDY* form_ = nullptr;
};

TEST_F(Banks, AddedBanksAreTheCompanysAndTheWindowIsReadyForTheNext) {
    EXPECT_EQ(form_->ClientDataSetYHDF.RecordCount(), 2);  // the other company's bank is not listed
    EXPECT_EQ(form_->EditYHDM->Text(), "B1");
    // The bevel marks a used bank: it is visible for B1, and hidden for B2 and while adding.
    EXPECT_TRUE(form_->THBevelSY->Visible());
    form_->SpeedItem("SpeedItemAdd").Click();
    EXPECT_EQ(form_->Mode(), TFormYHDFDY::mdAdd);
    EXPECT_FALSE(form_->SpeedItem("SpeedItemDelete").Enabled());
    EXPECT_FALSE(form_->THBevelSY->Visible());

    struct Case {
        const char* code;
        const char* name;
        const char* message;  // nullptr: saved
    };
    // The cases run in order within one adding session, since Add is pressed only once. B'4
    // carries a quote in both code and name, which must reach the table unchanged.
    const Case cases[] = {
        {"B9", " ", "银行代码或名称不能为空。"},
        {"B2", "另一家", "银行代码重复，请重新输入。"},
        {"B'4", "建设银行'总行", nullptr},
        {"B5", "工商银行", nullptr},  // Save checks the code alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs_.ClearMessages();
        form_->EditYHDM->SetText(c.code);
        form_->EditYHMC->SetText(c.name);
        form_->BitBtnOk->Click();
        if (c.message) {
            EXPECT_THAT(Texts(), ElementsAre(c.message));
        } else {
            EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
            // After a save the window stays in adding mode with an empty code, so the next case
            // can be typed straight away.
            EXPECT_EQ(form_->Mode(), TFormYHDFDY::mdAdd);
            EXPECT_EQ(form_->EditYHDM->Text(), "");
        }
    }
    // Three rows from the setup plus the two saved; the refused B9 and second B2 left nothing
    // behind.
    EXPECT_THAT(Rows(), ElementsAre("|B'4|建设银行'总行", "|B1|工商银行", "|B2|农业银行",
                                    "|B5|工商银行", "001|B3|他公司的银行"));
    form_->BitBtnCancel->Click();
    EXPECT_EQ(form_->Mode(), TFormYHDFDY::mdBrowse);
    // Two banks at the start plus B'4 and B5; B3 is still not counted.
    EXPECT_EQ(form_->ClientDataSetYHDF.RecordCount(), 4);
}

// A bank an employee record names is used: the confirmation of a delete comes first, then the
// refusal; a rename is refused at once.
TEST_F(Banks, AUsedBankIsNeitherRenamedNorDeleted) {
    ShowBank("B1");
    EXPECT_TRUE(form_->THBevelSY->Visible());
    form_->SpeedItem("SpeedItemModify").Click();
    // The answer is set before the click, because the question comes up and is answered while
    // Click runs.
    dialogs_.Answer(vcl::mrYes);
    form_->SpeedItem("SpeedItemDelete").Click();
    // The first text comes from Modify, which asks nothing; the other two come from Delete, whose
    // Yes still ends in the refusal.
    EXPECT_THAT(Texts(), ElementsAre("银行B1已使用，您不能修改。", "您确定要删除银行：B1吗？",
                                     "银行：B1已使用，您不能删除。"));
    EXPECT_EQ(form_->Mode(), TFormYHDFDY::mdBrowse);
    EXPECT_EQ(Rows().size(), 3u);

    // When the use cannot be checked, the bank counts as used.
    Sql("drop table GZ_Zyxx");
    // No employee names B2, so the refusal below can only come from the failed lookup.
    ShowBank("B2");
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrYes);
    form_->SpeedItem("SpeedItemDelete").Click();
    EXPECT_THAT(Texts(),
                ElementsAre("您确定要删除银行：B2吗？", "检查类型代码时打开数据表出错，请重试。",
                            "银行：B2已使用，您不能删除。"));
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(Banks, AnUnusedBankIsRenamedOrDeletedAndARenameOfADeletedBankAddsItAgain) {
    ShowBank("B2");
    EXPECT_FALSE(form_->THBevelSY->Visible());
    form_->SpeedItem("SpeedItemModify").Click();
    EXPECT_EQ(form_->Mode(), TFormYHDFDY::mdModify);
    // The code identifies the row being changed, so only the name can be edited.
    EXPECT_FALSE(form_->EditYHDM->Enabled());
    form_->EditYHMC->SetText("农行");
    form_->BitBtnOk->Click();
    EXPECT_EQ(form_->Mode(), TFormYHDFDY::mdBrowse);
    EXPECT_EQ(server_.Scalar("select yhname from GZ_Yh where yhdm='B2'"), "农行");

    ShowBank("B2");
    form_->SpeedItem("SpeedItemModify").Click();
    Sql("delete GZ_Yh where yhdm='B2'");  // another operator
    form_->EditYHMC->SetText("农业银行");
    form_->BitBtnOk->Click();
    // The window still held B2 when its row vanished, so saving has to insert the row again, not
    // merely update it.
    EXPECT_EQ(server_.Scalar("select yhname from GZ_Yh where yhdm='B2'"), "农业银行");

    ShowBank("B2");
    dialogs_.Answer(vcl::mrNo);
    form_->SpeedItem("SpeedItemDelete").Click();
    // Answering No keeps all three rows, the re-added B2 among them.
    EXPECT_EQ(Rows().size(), 3u);
    dialogs_.Answer(vcl::mrYes);
    form_->SpeedItem("SpeedItemDelete").Click();
    EXPECT_THAT(Rows(), ElementsAre("|B1|工商银行", "001|B3|他公司的银行"));
    // Two rows remain on the server, but B3 belongs to the other company, so the list shows one.
    EXPECT_EQ(form_->ClientDataSetYHDF.RecordCount(), 1);
    // With no code on show, Modify and Delete do nothing.
    form_->EditYHDM->SetText("");
    dialogs_.ClearMessages();
    form_->SpeedItem("SpeedItemModify").Click();
    form_->SpeedItem("SpeedItemDelete").Click();
    EXPECT_TRUE(Texts().empty());
}

// Closing with a pending bank asks; Yes saves it unless its name is another bank's.
TEST_F(Banks, TheClosingQuestionSavesButRefusesANameInUse) {
    form_->SpeedItem("SpeedItemAdd").Click();
    form_->EditYHDM->SetText("B7");
    form_->EditYHMC->SetText("工商银行");
    dialogs_.Answer(vcl::mrYes);
    form_->Close();
    // Only the last text is checked, since the closing question comes before it. The name is B1's:
    // the Save button accepted the same name for B5, but closing does not.
    EXPECT_EQ(Texts().back(), "银行名称工商银行已经使用，请重新输入。");
    EXPECT_EQ(form_->EditYHMC->Text(), "");
    EXPECT_EQ(Rows().size(), 3u);
    // The refusal must have kept the window open, as the lines below go on using form_.
    ASSERT_NE(app_->MainForm()->FindMDIChild("银行信息设置"), nullptr);

    form_->EditYHMC->SetText("招商银行");
    dialogs_.Answer(vcl::mrYes);
    form_->Close();
    // Pending messages are handled before the window is looked up, so a closing left to the
    // message queue is finished by then. form_ is not used after this.
    vcl::Application->ProcessMessages();
    EXPECT_EQ(server_.Scalar("select yhname from GZ_Yh where yhdm='B7'"), "招商银行");
    EXPECT_EQ(app_->MainForm()->FindMDIChild("银行信息设置"), nullptr);
    // The window's use was logged from its opening to its close.
    EXPECT_EQ(server_.Scalar("select rtrim(cznr) from GL_CZRZ where rtrim(zzsj)<>''"),
              "定义银行信息");
}

TEST_F(Banks, AViewerSeesTheBanksWithoutTheirCommands) {
    // The right is looked up by its script name, so the test does not depend on its number.
    Sql("insert into GL_GnQx (UserID, GnID) select 2, GnID from GL_Gn where "
        "GnScript='(工资)银行信息_查阅'");
    // The first session's window is closed and the session reset before a second application
    // object replaces the first. The test then uses its own local form, because form_ belonged to
    // the earlier one.
    form_->Close();
    ResetSession();
    app_ = std::make_unique<TPayDeskApp>();
    ScriptLogin(Clerk);
    ASSERT_TRUE(app_->Start());
    app_->MainForm()->MenuItem("NYHXX").Click();
    auto* form = dynamic_cast<TFormYHDFDY*>(app_->MainForm()->FindMDIChild("银行信息设置"));
    ASSERT_NE(form, nullptr);
    for (const char* name : {"SpeedItemAdd", "SpeedItemDelete", "SpeedItemModify"})
        EXPECT_FALSE(form->SpeedItem(name).Enabled()) << name;
    // The menu's delete command must be disabled too, not just the toolbar's.
    EXPECT_FALSE(form->MenuItem("PDelete").Enabled());
    EXPECT_TRUE(form->SpeedItem("SpeedItemPrint").Enabled());
    form->SetBounds(0, 0, 560, 420);
    // The picture is for looking at: its path is printed and nothing compares it.
    const std::string file = ::testing::TempDir() + "paydesk-banks.png";
    vcl::GrabToPng(*form, file);
    std::printf("banks: %s\n", file.c_str());
    EXPECT_EQ(form->DBGridYHDF->Columns().Count(), 2);
}

}  // namespace
}  // namespace paydesk::testing

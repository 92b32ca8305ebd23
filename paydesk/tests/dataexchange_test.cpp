// The payroll's data exchange window from the system menu over a real payroll set: the tables
// written in a folder and taken back in after a change, a damaged file refused with the rows
// kept, and the group file with its compress command shown before it runs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "paydesk/exchange/forms/formdatainout.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/base/strutils.h"
#include "platform/win/process.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class DataExchangeWindow : public PayDeskFixture {
protected:
    TFormDataInOut& Open(TMainForm& main) {
        main.MenuItem("NSJYRYC").Click();
        auto* form = dynamic_cast<TFormDataInOut*>(vcl::Screen->FindForm("FormDataInOut"));
        EXPECT_NE(form, nullptr) << ::testing::PrintToString(Texts());
        return *form;
    }
    static void TickOnly(vcl::TListView& list, const std::string& table, bool byCaption) {
        for (int i = 0; i < list.Items().Count(); ++i) {
            vcl::TListItem* item = list.Items()[i];
            item->SetChecked((byCaption ? item->Caption() : item->SubItems()[0]) == table);
        }
    }
    // A folder of the test's files of its own: the tests of this file run side by side.
    struct TFolder {
        TFolder() {
            std::string pattern = (fs::temp_directory_path() / "payrollexchange-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
            path_ = pattern;
        }
        ~TFolder() {
            std::error_code ec;
            fs::remove_all(path_, ec);
        }
        const std::string& Path() const { return path_; }
        std::string path_;
    } folder_;
};

TEST_F(DataExchangeWindow, TablesGoOutToAFolderAndComeBackInWhole) {
    Sql("delete from GZ_Zylx\n"
        "insert into GZ_Zylx (gsdm, lxdm, lxmc) values (' ', '1', '在编')\n"
        "insert into GZ_Zylx (gsdm, lxdm, lxmc) values (' ', '2', '聘用')");
    TMainForm& main = Login(Admin);
    TFormDataInOut& form = Open(main);
    EXPECT_EQ(form.ListViewSource->Items().Count(), 13);
    testsupport::KeepPicture(form, "paydesk-dataexchange-import.png");

    form.PageControl->SimulateSelectTab(form.TabSheetDataOut->TabIndex());
    EXPECT_EQ(form.BitBtnDataIn->Caption(), "引出(&O)");
    EXPECT_TRUE(form.CheckBoxOnlyOne->Visible());
    form.RadioGroupStyle->SimulateSelect(2);
    EXPECT_EQ(form.ListViewSource->Items().Count(), 17);
    form.DirectoryEditDataOut->SetText(folder_.Path());
    testsupport::KeepPicture(form, "paydesk-dataexchange-export.png");
    form.BitBtnDataIn->Click();
    for (const char* table : {"GZ_ZYLX", "GZ_GZ", "PUBBMXX", "GL_FZXZL"})
        EXPECT_TRUE(fs::exists(folder_.Path() + "/" + table + ".qvd")) << table << ::testing::PrintToString(Texts());

    // The types change; the file takes them back after the question.
    Sql("delete from GZ_Zylx where lxdm='2'\nupdate GZ_Zylx set lxmc='改过' where lxdm='1'");
    form.DirectoryEditDataIn->SetText(folder_.Path());
    form.PageControl->SimulateSelectTab(form.TabSheetDataIn->TabIndex());
    EXPECT_EQ(form.ListViewDataIn->Items().Count(), 17);
    TickOnly(*form.ListViewDataIn, "GZ_ZYLX", true);
    for (int i = 0; i < form.ListViewDataIn->Items().Count(); ++i)
        if (form.ListViewDataIn->Items()[i]->Caption() == "GZ_ZYLX") form.ListViewDataIn->Items()[i]->SetSelected(true);
    EXPECT_THAT(form.LabelInMessage->Caption(), ::testing::MatchesRegex(".*,最后修改时间:.*,数据量:1KB"));
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrYes);
    form.BitBtnDataIn->Click();
    EXPECT_THAT(Texts(), ::testing::ElementsAre(" 指定数据已经存在，引入前，系统将自动删除这些数据，确定继续吗？"));
    EXPECT_EQ(server_.Rows("select rtrim(lxdm)+rtrim(lxmc) from GZ_Zylx where gsdm=' ' order by lxdm"),
              (std::vector<std::string>{"1在编", "2聘用"}));

    // A file of another company is refused and nothing changes.
    {
        std::ifstream in(folder_.Path() + "/GZ_ZYLX.qvd", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const std::size_t at = bytes.find("\r\n ");
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, 3, "\r\nX");
        std::ofstream(folder_.Path() + "/GZ_ZYLX.qvd", std::ios::binary) << bytes;
    }
    Sql("update GZ_Zylx set lxmc='留下' where lxdm='1'");
    dialogs_.ClearMessages();
    form.BitBtnDataIn->Click();
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_THAT(Texts()[0], HasSubstr("不是当前公司"));
    EXPECT_EQ(Scalar("select lxmc from GZ_Zylx where gsdm=' ' and lxdm='1'"), "留下");
}

TEST_F(DataExchangeWindow, TheGroupFileIsWrittenAndItsCommandShownBeforeItRuns) {
    TMainForm& main = Login(Admin);
    TFormDataInOut& form = Open(main);
    form.PageControl->SimulateSelectTab(form.TabSheetSJXF->TabIndex());
    form.RadioButtonAllOut->SetChecked(true);
    form.ComboBoxKJQJ->SetItemIndex(3);
    form.UpdateGroupExportFileName();
    EXPECT_EQ(form.LabelFileName->Caption(), "GZSYZL200103.qvd");
    form.EditDirectory->SetText(folder_.Path() + "/group");
    form.EditYSCommand->SetText("touch \"" + folder_.Path() + "/%1 done\"");
    testsupport::KeepPicture(form, "paydesk-dataexchange-groupexport.png");
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrYes);
    form.BitBtnDataIn->Click();
    EXPECT_TRUE(fs::exists(folder_.Path() + "/group/GZSYZL200103.qvd")) << ::testing::PrintToString(Texts());
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts()[0], "将运行命令：\ntouch " + folder_.Path() + "/GZSYZL200103 done");
    EXPECT_TRUE(fs::exists(folder_.Path() + "/GZSYZL200103 done"));

    // A command that fails is reported; the send command follows the compress command.
    form.EditYSCommand->SetText("false %1");
    form.EditCSCommand->SetText("no-such-program %1");
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrYes);  // the backup of the existing file
    dialogs_.Answer(vcl::mrYes);
    dialogs_.Answer(vcl::mrOk);
    dialogs_.Answer(vcl::mrYes);
    form.BitBtnDataIn->Click();
    EXPECT_THAT(Texts(), ::testing::ElementsAre("该文件已存在,是否备份后覆盖它?", "将运行命令：\nfalse GZSYZL200103",
                                                "命令运行失败(返回值1)：\nfalse GZSYZL200103",
                                                "将运行命令：\nno-such-program GZSYZL200103",
                                                "命令无法运行：\nno-such-program GZSYZL200103"));
    EXPECT_TRUE(fs::exists(folder_.Path() + "/group/GZSYZL200103.bak"));

    form.PageControl->SimulateSelectTab(form.TabSheetSJSB->TabIndex());
    testsupport::KeepPicture(form, "paydesk-dataexchange-groupimport.png");
    EXPECT_EQ(form.MemoHint->Lines()[0], "提示信息:");
}

}  // namespace
}  // namespace paydesk::testing

namespace paydesk::testing {
namespace {

// A member's group file of a month taken in at the group: its wage rows under the member's
// code, and a second import replacing them rather than adding.
TEST_F(DataExchangeWindow, TheGroupImportTakesAMembersMonthUnderItsCode) {
    Sql("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz) "
        "values (' ', '2001', '01', '普通工资类别', '01', '总部', '1', '在编', 'Z01', '张三', '20010315', 1, 900)");
    TMainForm& main = Login(Admin);
    // The member is known at the group by the name its files carry.
    Sql("insert into PubGszl (gsdm, gsmc, gsqc) values ('M1', '一分厂', '" + Session().gvZTMC + "')");
    TFormDataInOut& form = Open(main);
    form.PageControl->SimulateSelectTab(form.TabSheetSJXF->TabIndex());
    form.RadioButtonYWOut->SetChecked(true);
    form.ComboBoxKJQJ->SetItemIndex(3);
    form.UpdateGroupExportFileName();
    form.EditDirectory->SetText(folder_.Path() + "/member");
    form.EditYSCommand->SetText("");
    form.BitBtnDataIn->Click();
    ASSERT_TRUE(fs::exists(folder_.Path() + "/member/GZYWZL200103.qvd")) << ::testing::PrintToString(Texts());

    form.PageControl->SimulateSelectTab(form.TabSheetSJSB->TabIndex());
    form.RadioButtonYWIn->SetChecked(true);
    form.ComboBoxYRKJQJ->SetItemIndex(3);
    vcl::TListItem* member = nullptr;
    for (int i = 0; i < form.ListViewInGS->Items().Count(); ++i)
        if (form.ListViewInGS->Items()[i]->SubItems()[1] == "M1") member = form.ListViewInGS->Items()[i];
    ASSERT_NE(member, nullptr);
    // The user types the member's folder into its row, without the closing slash.
    EXPECT_FALSE(member->Checked());
    ASSERT_TRUE(form.ListViewInGS->SimulateEditCaption(member->Index(), folder_.Path() + "/member"));
    EXPECT_EQ(member->Caption(), folder_.Path() + "/member/");
    EXPECT_TRUE(member->Checked());
    for (int i = 0; i < form.MemoHint->Lines().Count(); ++i)
        EXPECT_EQ(form.MemoHint->Lines()[i].find(folder_.Path() + "/member/"), std::string::npos)
            << "the edited row no longer complains: " << form.MemoHint->Lines()[i];
    // A double click shows the row's file with the desktop's opener; a row without one opens nothing.
    std::vector<std::string> opened;
    win::SetProcessStarterForTesting([&](const std::string&, const std::vector<std::string>& args) {
        opened.insert(opened.end(), args.begin(), args.end());
        return true;
    });
    form.ListViewInGS->SimulateSelect(member->Index());
    form.ListViewInGS->SimulateDblClick();
    for (int i = 0; i < form.ListViewInGS->Items().Count(); ++i)
        if (form.ListViewInGS->Items()[i] != member) {
            form.ListViewInGS->SimulateSelect(i);
            form.ListViewInGS->SimulateDblClick();
        }
    win::SetProcessStarterForTesting(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{folder_.Path() + "/member/GZYWZL200103.qvd"}));
    for (int i = 0; i < form.ListViewInGS->Items().Count(); ++i)
        if (form.ListViewInGS->Items()[i] != member) form.ListViewInGS->Items()[i]->SetChecked(false);
    const auto memberRows = [this] {
        return server_.Rows("select rtrim(zydm) + ' ' + convert(varchar, jbgz) from GZ_GZ where gsdm='M1'");
    };
    dialogs_.ClearMessages();
    form.BitBtnDataIn->Click();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(memberRows(), (std::vector<std::string>{"Z01 900.00"}));
    // Again: the month's wage rows are there; No keeps them as they are, Yes replaces them.
    Sql("update GZ_GZ set jbgz=1 where gsdm='M1'");
    for (const vcl::TModalResult answer : {vcl::mrNo, vcl::mrYes}) {
        dialogs_.ClearMessages();
        dialogs_.Answer(answer);
        form.BitBtnDataIn->Click();
        EXPECT_THAT(Texts(), ::testing::ElementsAre("该公司该月份内GZ_GZ的数据已存在,继续引入将会覆盖已引入的数据!\r\r继续引入吗?"));
        EXPECT_EQ(memberRows(), (std::vector<std::string>{answer == vcl::mrNo ? "Z01 1.00" : "Z01 900.00"}));
    }
}

}  // namespace
}  // namespace paydesk::testing

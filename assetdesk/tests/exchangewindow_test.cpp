/*
 * Drives the data exchange window as a user would: tables go out to .qvd files, one comes back, a
 * group file is handed to external commands, and a group set takes in its members' files. SetUp
 * calls Prepare first, then adds the right, logs in and opens the window from the menu, so a
 * derived fixture can change the set before the window is built. Exported files lie in a folder
 * that TearDown removes. Modal answers and handlers are registered before the click that needs
 * them, because the dialogs run inside that click.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "assetdesk/exchange/format/qvdwriter.h"
#include "assetdesk/exchange/forms/formdatainout.h"
#include "assetdesk/exchange/forms/formdataintable.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdeskfixture.h"
#include "common/controls/programfolder.h"
#include "platform/base/paths.h"
#include "testsupport/vcl/pictures.h"

namespace assetdesk::testing {
namespace {

namespace fs = std::filesystem;
using exchange::TFormDataInOut;
using exchange::TFormdataINTable;

// The data exchange window of the administrator, opened from the main menu.
class ExchangeWindow : public AssetDeskFixture {
public:
    // What the set is before the login.
    virtual void Prepare() {}

    void SetUp() override {
        Prepare();
        // The row is added only where it is missing, so a set that already grants 1057 to user 1
        // gets no duplicate.
        Sql("insert into GL_GnQx (UserID, GnID) select 1, GnID from GL_Gn where GnID = 1057 "
            "and not exists (select * from GL_GnQx where UserID=1 and GnID=1057)");
        ResetSession();
        app_ = std::make_unique<TAssetDeskApp>();
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start());
        app_->MainForm()->Show();
        // Messages from the start and the login are dropped here, so a test that counts Texts()
        // sees those of the window alone.
        dialogs_.ClearMessages();
        app_->MainForm()->MenuItem("NDataInOut").Click();
        form_ = dynamic_cast<TFormDataInOut*>(vcl::Screen->FindForm("FormDataInOut"));
        fs::create_directories(folder_);
        ASSERT_NE(form_, nullptr);
    }
    void TearDown() override {
        // TearDown runs even when an assertion stopped SetUp, and form_ is then still null.
        if (form_) form_->Close();
        vcl::Application->ProcessMessages();
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not break the teardown.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void ShowPage(vcl::TTabSheet* page) {
        form_->PageControlInOut->SimulateSelectTab(page->TabIndex());
    }
    std::string File(const std::string& name) const { return folder_ + "/" + name; }

    TFormDataInOut* form_ = nullptr;
    // The exchange files' folder, in the fixture's temporary folder.
    std::string folder_ = base::paths::TempFolder() + "/exchange";
};

TEST_F(ExchangeWindow, TablesGoOutAsFilesAndOneComesBackThroughTheImportDialog) {
    // Three rows: 01, its child 0101, and 02. The delete further down takes the first two away
    // again by their common prefix.
    Sql("delete FA_Gdlb\n"
        "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, kpys) values (' ', '01', '房屋', 2, 1)\n"
        "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, kpys) values (' ', '0101', '办公楼', 2, 1)\n"
        "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, kpys) values (' ', '02', '机器', 2, 1)");
    EXPECT_FALSE(form_->TabSheetInGS->TabVisible());  // not a group set
    EXPECT_TRUE(form_->TabSheetOutGS->TabVisible());
    ShowPage(form_->TabSheetOut);
    // One button serves both directions; its caption follows the page shown, so the page must be
    // chosen before the click.
    EXPECT_EQ(form_->BitBtnDataIn->Caption(), "引出(&O)");
    form_->DirectoryEditDataOut->SetText(folder_);
    form_->RadioGroupStyle->SimulateSelect(2);
    EXPECT_EQ(form_->ListViewSource->Items().Count(), 15);
    testsupport::KeepPicture(*form_, "exchange_export.png");
    form_->BitBtnDataIn->Click();
    EXPECT_TRUE(fs::exists(File("FA_GDLB.qvd")));
    EXPECT_TRUE(fs::exists(File("FA_KP.qvd")));

    // Again: every existing file is kept as .bak after one answer.
    dialogs_.Answer(vcl::mrYesToAll);
    form_->BitBtnDataIn->Click();
    EXPECT_TRUE(fs::exists(File("FA_GDLB.bak")));
    EXPECT_TRUE(fs::exists(File("FA_KP.bak")));

    // Only 02 is left. The import must bring the table back to 3 rows by replacing; appending the
    // file's 3 to this one would give 4.
    Sql("delete FA_Gdlb where lbdm like '01%'");
    ShowPage(form_->TabSheetIn);
    EXPECT_EQ(form_->BitBtnDataIn->Caption(), "引入(&I)");
    form_->DirectoryEditDataIn->SetText(folder_);
    form_->ListImportFiles();
    // The .bak files of the second export lie in the same folder, so 15 also shows that they are
    // not listed.
    ASSERT_EQ(form_->ListViewDataIn->Items().Count(), 15);
    // Every item is set, not just the wanted one, so exactly one table is imported whatever was
    // ticked before.
    for (int i = 0; i < form_->ListViewDataIn->Items().Count(); ++i)
        form_->ListViewDataIn->Items()[i]->SetChecked(
            form_->ListViewDataIn->Items()[i]->Caption() == "FA_GDLB");
    std::string label;
    dialogs_.OnModal("FormdataINTable", [&](vcl::TCustomForm& f) {
        auto& dialog = static_cast<TFormdataINTable&>(f);
        EXPECT_EQ(dialog.LabelName->Caption(), "引入数据表名称： FA_GDLB");
        // The count comes from the file: the table itself holds 1 row at this moment.
        EXPECT_EQ(dialog.LabelNum->Caption(), "记录数： 3");
        dialog.Button3->Click();
        // Copied to a variable outside the handler: if the dialog did not open, label stays empty
        // and the check after the click fails.
        label = dialog.LabelSer->Caption();
        testsupport::KeepPicture(dialog, "exchange_import_table.png");
        dialog.Button2->Click();
    });
    dialogs_.Answer(vcl::mrYes);  // the existing rows are replaced
    form_->BitBtnDataIn->Click();
    EXPECT_EQ(label, "引入数据完成");
    EXPECT_EQ(Scalar("select count(*) from FA_Gdlb"), "3");
}

TEST_F(ExchangeWindow, TheGroupFileIsSentByCommandsShownFirstAndAFailureIsTold) {
    ShowPage(form_->TabSheetOutGS);
    // The file name follows the choices: JCZL with period 00 at first, then SYZL with 03 once
    // everything is sent and the item at index 3 is chosen.
    EXPECT_EQ(form_->LabelFileName->Caption(), "JCZL200100.qvd");
    form_->RadioButtonAllOut->SetChecked(true);
    form_->ComboBoxKJQJ->SimulateSelect(3);
    EXPECT_EQ(form_->LabelFileName->Caption(), "SYZL200103.qvd");
    // SetUp made only the parent folder, so the export has to create this one before it writes.
    form_->EditDirectory->SetText(File("测试单位"));
    // %1 stands for the file name without its extension. As touch creates the .arj, finding that
    // file later proves that the command ran.
    form_->EditYSCommand->SetText("touch " + File("测试单位/%1.arj"));
    form_->EditCSCommand->SetText("no-such-sender %1.arj");
    testsupport::KeepPicture(*form_, "exchange_group_export.png");
    // One answer for each of the two commands, as each is shown for confirmation before it runs.
    dialogs_.Answer(vcl::mrYes);
    dialogs_.Answer(vcl::mrYes);
    form_->BitBtnDataIn->Click();
    EXPECT_TRUE(fs::exists(File("测试单位/SYZL200103.qvd")));
    EXPECT_TRUE(fs::exists(File("测试单位/SYZL200103.arj")));
    std::vector<std::string> texts = Texts();
    // Fatal on purpose, since the lines below index the vector.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "将运行命令：\ntouch " + File("测试单位/SYZL200103.arj"));
    EXPECT_EQ(texts[1], "将运行命令：\nno-such-sender SYZL200103.arj");
    EXPECT_EQ(texts[2], "命令无法运行：\nno-such-sender SYZL200103.arj");
}

// A group set takes in the group files of its members, each under the member's code.
class GroupExchangeWindow : public ExchangeWindow {
public:
    // Runs before the login, so the set is already a group set when the window is created.
    void Prepare() override {
        Sql("update GL_ZTCS set ztlb='G'\n"
            "insert into PubGszl (gsdm, gsmc, gsqc) values ('002', '甲', '分公司甲')\n"
            "insert into PubGszl (gsdm, gsmc, gsqc) values ('003', '乙', '分公司乙')");
        // Each pair is the company whose folder is used and the company name written in the file.
        // The second pair differs, which makes that file a stranger's.
        for (const auto& [company, inFile] :
             {std::pair<std::string, std::string>{"分公司甲", "分公司甲"}, {"分公司乙", "别人"}}) {
            // The window looks for a member's file in a folder named after the company's full
            // name, under the program's folder.
            const std::string folder = common::ProgramFolder() + "/" + company;
            fs::create_directories(folder);
            exchange::TQvdWriter writer(folder + "/JCZL200100.qvd");
            writer.WriteHeader({inFile, "0002", "200100", "2-1-1-2,1-3,1-3,2-2-2", std::nullopt});
            writer.BeginTable("FA_GDLB", {"gsdm", "lbdm", "lbmc", "zjff", "kpys"});
            // The rows carry the code 999, which belongs to neither member, so the import has to
            // put the member's own code in its place.
            writer.WriteRow({"999", "01", "房屋", "2", "1"});
            writer.WriteRow({"999", "02", "机器", "2", "1"});
            writer.EndTable();
            writer.Commit();
        }
    }
};

TEST_F(GroupExchangeWindow, TheMembersFileComesInUnderItsCodeAndAStrangersIsLeftOut) {
    EXPECT_TRUE(form_->TabSheetInGS->TabVisible());
    EXPECT_FALSE(form_->TabSheetOutGS->TabVisible());
    ShowPage(form_->TabSheetInGS);
    // At least the two members; further companies of the set do not disturb the test.
    ASSERT_GE(form_->ListViewInGS->Items().Count(), 2);
    const std::string hint = form_->MemoHint->Text();
    EXPECT_NE(hint.find("分公司乙/目录内引入文件不是该公司数据"), std::string::npos) << hint;
    EXPECT_NE(hint.find("你可以在上面列表内直接编辑公司资料所在目录"), std::string::npos);
    testsupport::KeepPicture(*form_, "exchange_group_import.png");
    form_->BitBtnDataIn->Click();
    EXPECT_EQ(Scalar("select count(*) from FA_Gdlb where gsdm='002'"), "2");
    // 003 would mean that the stranger's file was taken in, 999 that a row kept the code from the
    // file.
    EXPECT_EQ(Scalar("select count(*) from FA_Gdlb where gsdm in ('003', '999')"), "0");
}

}  // namespace
}  // namespace assetdesk::testing

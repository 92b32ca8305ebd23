#include <gtest/gtest.h>

#include <memory>

#include "setkeeper/formmain.h"
#include "setkeeper/loginvalues.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace setkeeper {
namespace {

// The main window on the fixture's set, selected, with vouchers and balances of 2001 and 2002.
class YearUnloadTest : public testsupport::TempAccountSetTest {
protected:
    YearUnloadTest() {
        LoginValues() = {".", "系统管理员", testsupport::TempAccountSet::SaPassword, "7.00", true};
        CurrentSet() = {};
        for (const char* period : {"200101", "200207"})
            Ok(std::string(
                   "insert GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, sr, shID, sh, jsr,"
                   " jzrID, jzr, srrq, shrq, jzrq, zt, pzzy, pzje) values ('', '") +
               period +
               "', '01', '0001', '20010101', 0, 1, '', 0, '', '', 0, '', '', '', '', 0, '', 1)");
        Ok("insert GL_Fzye (kjnd, kmdm, yeblx, fzdm1, fzdm2, wbdm, gsdm) values ('2001', '101', "
           "'SJ', '', '', 'RMB', '')");
        main_.reset(new TFormMain(nullptr));
        main_->Show();
        main_->BitBtnSelect->Click();
        dialogs_.ClearMessages();
        main_->SpinEditUnloadYear->SetValue(2001);
    }
    std::unique_ptr<TFormMain, vcl::FreeDeleter> main_;
    testsupport::ScriptedDialogs dialogs_;
};

TEST_F(YearUnloadTest, UnloadWithTheBackupDeclinedDeletesOnlyThatYear) {
    for (vcl::TModalResult answer : {vcl::mrYes, vcl::mrNo, vcl::mrYes}) dialogs_.Answer(answer);
    main_->BitBtnUnload->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text,
              "2001年度业务及汇总数据已经被成功地删除。\n\n您可以用该年度的数据备份进行恢复。");
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where kjqj like '2001%'"), "0");
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where kjqj like '2002%'"), "1");
    EXPECT_EQ(Scalar("select count(*) from GL_Fzye"), "0");
}

TEST_F(YearUnloadTest, ReloadIsRefusedWhileTheYearHasVouchersOrBalances) {
    dialogs_.Answer(vcl::mrYes);
    main_->BitBtnReload->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, "已经有该年度的数据，有1张凭证。");

    Ok("delete GL_Pzml where kjqj like '2001%'");
    dialogs_.Answer(vcl::mrYes);
    main_->BitBtnReload->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, "已经有该年度汇总数据。");
}

}  // namespace
}  // namespace setkeeper

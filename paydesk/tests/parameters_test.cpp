// The parameter dialog on a logged-in session: what it shows, what OK writes to the category's
// pay runs and the account set's row (and what it leaves alone), the rounding-item check, the
// stopped employees' rows, a failed write changing nothing, and the view-only dialog.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "paydesk/codes/formcssz.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/sysini.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

class Parameters : public PayDeskFixture {
protected:
    void SetUp() override {
        Sql("insert into GL_Pzlx (pzlxdm, gsdm, pzlxjc, pzlxmc, syzt, pzjfkm_1, pzjfkm_2, "
            "pzdfkm_1, pzdfkm_2, pzbykm_1, pzbykm_2, pzbwkm_1, pzbwkm_2, Jlr_ID, Jl_RQ, Xgr_ID, "
            "Xg_RQ) values ('ZZ', ' ', '转账', '转账凭证', '0', '', '', '', '', '', '', '', '', "
            "-1, '', -1, '')\n"
            "update GZ_Ztcs set pzlxdm='ZZ', pzlxmc='转账', zglxfj=''\n"
            // A stopped employee of category 01 without a row in the open run.
            "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, "
            "gztf) values (' ', '01', '普通工资类别', '01', '行政部', '1', '在编', 'T1', '停', "
            "'T', '是')");
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        dialogs_.ClearMessages();
    }
    // Opens the dialog from the menu and runs the action while it is shown.
    void Open(std::function<void(TFormCSSZ&)> action) {
        dialogs_.OnModal("FormCSSZ", [action](vcl::TCustomForm& form) {
            auto& dialog = dynamic_cast<TFormCSSZ&>(form);
            action(dialog);
            if (dialog.ModalResult() == vcl::mrNone) dialog.Close();
        });
        app_->MainForm()->MenuItem("NZTCS").Click();
    }
    std::vector<std::string> Months() {
        return server_.Rows("select lbdm + '|' + klbz + klsz + yhdf + ksbz from GZ_Month "
                            "order by lbdm, jzdate");
    }
};

TEST_F(Parameters, OkWritesTheCategorysRunsAndTheSetsRowAndOnlyThenTheSession) {
    const std::string department = server_.Scalar("select bmbmfa from GL_Ztcs");
    Open([&](TFormCSSZ& dialog) {
        EXPECT_TRUE(dialog.CheckBoxKLXZ->Checked());
        EXPECT_TRUE(dialog.RadioButtonY->Checked());
        EXPECT_TRUE(dialog.CheckBoxKSSZ->Checked());
        EXPECT_TRUE(dialog.CheckBoxYHDFSZ->Checked());
        EXPECT_EQ(dialog.ComboBoxPZLXDM->Text(), "ZZ");
        EXPECT_FALSE(dialog.EditZYLXFJ->ReadOnly());  // blank: it may be set here
        EXPECT_TRUE(dialog.EditBMFJ->ReadOnly());
        dialog.RadioButton5->Click();
        dialog.CheckBoxKSSZ->Click();
        dialog.EditZYLXFJ->SetText("1-2");
        dialog.EditBMFJ->SetText("9-9-9");
        dialog.CheckBoxSFZHZero->Click();
        dialog.BitBtnOK->Click();
    });
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    // Every run of category 01 takes the settings; category 02 keeps its own.
    for (const std::string& row : Months())
        if (row.starts_with("01"))
            EXPECT_EQ(row, "01|1510");
        else
            EXPECT_EQ(row, "02|0J00");
    EXPECT_EQ(server_.Scalar("select rtrim(zglxfj) + rtrim(pzlxdm) from GZ_Ztcs"), "1-2ZZ");
    EXPECT_EQ(server_.Scalar("select bmbmfa from GL_Ztcs"), department);
    EXPECT_TRUE(Session().gvKLBZ);
    EXPECT_TRUE(Session().gvKLSZ[0]);
    EXPECT_FALSE(Session().gvKLSZ[1]);
    EXPECT_FALSE(Session().gvKSBZ);
    EXPECT_EQ(Session().gvLXFJ, "1-2");
    bool flag = false;
    EXPECT_TRUE(ReadSysIniBool("OPTIONS", "IsSFZHZero", flag));
    EXPECT_TRUE(flag);

    // With the scheme set it can no longer be changed; rounding with no unit stores 'J'.
    Open([&](TFormCSSZ& dialog) {
        EXPECT_TRUE(dialog.EditZYLXFJ->ReadOnly());
        dialog.RadioButton5->SetChecked(false);
        dialog.BitBtnOK->Click();
    });
    EXPECT_EQ(server_.Scalar("select klbz + klsz + yhdf + ksbz from GZ_Month where lbdm='01' "
                             "and jzcs=2"),
              "1J10");
}

TEST_F(Parameters, RoundingNeedsBothItemsAndAFailedWriteChangesNothing) {
    Sql("delete GZ_Ysgzx where FieldName='sycl' and lbdm='01'");
    Open([&](TFormCSSZ& dialog) {
        dialog.CheckBoxKLXZ->Click();  // off
        EXPECT_FALSE(dialog.RadioButtonJ->Enabled());
        dialogs_.ClearMessages();
        dialog.CheckBoxKLXZ->Click();  // on again: 补零 is missing
        EXPECT_THAT(Texts(), ElementsAre("您没有定义“补零”工资项，请先定义。"));
        EXPECT_FALSE(dialog.CheckBoxKLXZ->Checked());
        // The second statement fails: the first is undone, the session and the dialog stay.
        Sql("alter table GZ_Ztcs add constraint ck_refuse check (zglxfj <> '3-3')");
        dialog.EditZYLXFJ->SetText("3-3");
        dialogs_.ClearMessages();
        dialog.BitBtnOK->Click();
        EXPECT_THAT(Texts(), ElementsAre("保存数据失败，请重试。"));
        EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
    });
    EXPECT_EQ(Months().back(), "02|0J00");
    EXPECT_EQ(server_.Rows("select klbz from GZ_Month where lbdm='01' and jzcs=2").front(), "1");
    EXPECT_TRUE(Session().gvKLBZ);
    EXPECT_EQ(Session().gvLXFJ, "");
}

// Ticking the box gives stopped employees their rows in the open run; unticking it removes none.
TEST_F(Parameters, ShowingStoppedEmployeesAddsTheirRowsAndHidingThemDeletesNone) {
    const std::string rows = "select count(*) from GZ_Gz where zydm='T1' and ffcs=2";
    Open([](TFormCSSZ& dialog) {
        dialog.CheckBoxShowTF->Click();
        dialog.BitBtnOK->Click();
    });
    EXPECT_TRUE(Session().gvShowTF);
    EXPECT_EQ(server_.Scalar(rows), "1");
    Open([](TFormCSSZ& dialog) {
        dialog.CheckBoxShowTF->Click();
        dialog.BitBtnOK->Click();
    });
    EXPECT_FALSE(Session().gvShowTF);
    EXPECT_EQ(server_.Scalar(rows), "1");
}

TEST_F(Parameters, AViewerSeesTheDialogWithoutOkAndTheDialogIsPictured) {
    Open([](TFormCSSZ& dialog) {
        EXPECT_TRUE(dialog.BitBtnOK->Visible());
        const testsupport::Picture picture =
            testsupport::GrabPicture(dialog, "paydesk-parameters.png");
        EXPECT_GT(picture.InkedPixels(), 3000);
        dialog.PageControl1->SetActivePageIndex(1);
        testsupport::GrabPicture(dialog, "paydesk-parameters-information.png");
    });
    Sql("insert into GL_GnQx (UserID, GnID) select 2, GnID from GL_Gn where "
        "GnScript='(工资)帐套参数_查阅'");
    ResetSession();
    app_ = std::make_unique<TPayDeskApp>();
    ScriptLogin(Clerk);
    ASSERT_TRUE(app_->Start());
    const std::vector<std::string> before = Months();
    bool shown = false;
    Open([&](TFormCSSZ& dialog) {
        shown = true;
        EXPECT_FALSE(dialog.BitBtnOK->Visible());
        dialog.BitBtnCancel->Click();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(Months(), before);
}

}  // namespace
}  // namespace paydesk::testing

/*
 * Takes the payroll upgrade window through its extra page, where each payroll item is matched to a
 * legacy field before any wages are imported. Start leads to that page, Button1 goes on to the
 * import with the choices in the grid, and Button2 leaves. The tests read and change the grid by
 * item name through RowOf, then query GZ_GZ after the window is done to see what the choices led
 * to.
 */
#include "setkeeper/legacyimport/formupdatedata_gz.h"

#include <gtest/gtest.h>

#include "setkeeper/legacyimport/tests/legacyfolder.h"
#include "setkeeper/legacyimport/tests/upgradewindowtest.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace setkeeper::legacyimport {
namespace {

// The upgrade command of the main window on a payroll folder, into the set chosen.
class FormUpdateDataGZTest : public UpgradeWindowTest {
protected:
    FormUpdateDataGZTest() : UpgradeWindowTest(PayrollFolder()) {
        Ok("update GL_Ztcs set bmbmfa = '2-2', hsdwmc = '测试单位'");
        // Every dialog gets yes, so these tests do not depend on the wording or number of the
        // questions.
        dialogs_.AnswerWith([](const vcl::TDialogMessage&) { return vcl::mrYes; });
    }
    void Upgrade(std::function<void(TFormUpdateData_GZ&)> steps) {
        UpgradeThrough<TFormUpdateData_GZ>("FormUpdateData_GZ", TLegacyEntry::Payroll, "D:\\OLD\\GZ001",
                                           std::move(steps));
    }
    // The grid row of an item.
    static int RowOf(TFormUpdateData_GZ& form, const std::string& item) {
        // Starts at 1 because row 0 holds the headings.
        for (int row = 1; row < form.GridCorrespond->RowCount(); ++row)
            if (form.GridCorrespond->Cells(TFormUpdateData_GZ::ColItem, row) == item) return row;
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded with the item's name, and row 1 is returned so that the caller still has a row
        // to read.
        ADD_FAILURE() << item;
        return 1;
    }
};

TEST_F(FormUpdateDataGZTest, TheCorrespondenceIsShownAndItsChoicesImported) {
    Upgrade([&](TFormUpdateData_GZ& form) {
        // Inside the lambda a fatal assertion leaves only the lambda; the queries after Upgrade
        // still run.
        ASSERT_EQ(form.ComboBoxGZLB->Items().Count(), 1);
        EXPECT_EQ(form.ComboBoxGZLB->Items()[0], "01 普通工资类别");
        testsupport::KeepPicture(form, "setkeeper-gz-upgrade-ready.png");
        testsupport::Press(form.BitBtnStart);
        ASSERT_EQ(form.Notebook1->ActivePage(), "correspond");
        auto* grid = form.GridCorrespond;
        EXPECT_EQ(grid->Cells(TFormUpdateData_GZ::ColLegacy, RowOf(form, "职员代码")), "职工代码");
        // The employee code's match is fixed, while that of an ordinary item such as the bonus
        // below can be changed.
        EXPECT_TRUE(grid->IsCellReadOnly(TFormUpdateData_GZ::ColLegacy, RowOf(form, "职员代码")));
        EXPECT_EQ(grid->Cells(TFormUpdateData_GZ::ColLegacy, RowOf(form, "奖金")), "奖金");
        EXPECT_EQ(grid->Cells(TFormUpdateData_GZ::ColColumn, RowOf(form, "奖金")), "jj");
        EXPECT_FALSE(grid->IsCellReadOnly(TFormUpdateData_GZ::ColLegacy, RowOf(form, "奖金")));
        EXPECT_EQ(grid->Column(TFormUpdateData_GZ::ColLegacy)->PickList().size(), 12u);
        testsupport::KeepPicture(form, "setkeeper-gz-upgrade-correspond.png");
        // The administrator leaves the bonus out.
        grid->SetCells(TFormUpdateData_GZ::ColLegacy, RowOf(form, "奖金"), "");
        // Goes on with the grid as it now stands, so the bonus must be cleared before this press.
        testsupport::Press(form.Button1);
        EXPECT_EQ(form.Notebook1->ActivePage(), "Updating");
        auto& log = form.MemoSave->Lines();
        EXPECT_EQ(log[log.Count() - 1], "数据升级结束。");
        EXPECT_EQ(log[0], "数据升级开始:");
        EXPECT_TRUE(form.BitBtnFinished->Visible());
        testsupport::KeepPicture(form, "setkeeper-gz-upgrade-done.png");
        testsupport::Press(form.BitBtnFinished);
    });
    EXPECT_EQ(Scalar("select count(*) from GZ_GZ"), "4");
    // The cleared match leaves jj at zero in all four rows, while the sum of jbgz shows that the
    // items still matched were carried over.
    EXPECT_EQ(Scalar("select count(*) from GZ_GZ where jj <> 0"), "0");
    EXPECT_EQ(Scalar("select sum(jbgz) from GZ_GZ"), "11200.00");
}

TEST_F(FormUpdateDataGZTest, ExitOnTheCorrespondencePageImportsNoWages) {
    Upgrade([&](TFormUpdateData_GZ& form) {
        testsupport::Press(form.BitBtnStart);
        ASSERT_EQ(form.Notebook1->ActivePage(), "correspond");
        testsupport::Press(form.Button2);
    });
    // Pressing start alone stores no wage rows; they wait for the correspondence page to be
    // confirmed.
    EXPECT_EQ(Scalar("select count(*) from GZ_GZ"), "0");
    EXPECT_EQ(Scalar("select rtrim(zglxfj) from GZ_ZTCS"), "1-2");
}

}  // namespace
}  // namespace setkeeper::legacyimport

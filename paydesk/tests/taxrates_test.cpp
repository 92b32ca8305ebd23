// The income-tax table window on a logged-in session over the nine levels the account set
// starts with: a level appended and the highest removed, the checks of a modified level
// against its neighbours, what is written (and what is not) after a post, the deductions, and
// a failure inside each write leaving the table as it was. The wage calculation's tax reads
// what the window wrote.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/session/datamodulepubvexo.h"
#include "paydesk/codes/formgrtjsdy.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/shell/mainform.h"
#include "paydesk/wages/incometax.h"
#include "paydesk/wages/payrolldatabase.h"
#include "paydesk/wages/wagedatareader.h"
#include "paydeskfixture.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

class TaxRates : public PayDeskFixture {
protected:
    void SetUp() override {
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        app_->MainForm()->MenuItem("NGRTJS").Click();
        form_ = dynamic_cast<TFormGRTJSDY*>(app_->MainForm()->FindMDIChild("个人所得税税率设置"));
        ASSERT_NE(form_, nullptr);
        dialogs_.ClearMessages();
    }
    void Go(int jc) {
        data::TClientDataSet& rows = form_->ClientDataSetTJSSZ;
        for (rows.First(); !rows.Eof(); rows.Next())
            if (rows.FieldByName("jc").AsInteger() == jc) return;
        FAIL() << jc;
    }
    void Set(const char* field, const std::string& value) {
        data::TClientDataSet& rows = form_->ClientDataSetTJSSZ;
        if (rows.State() == data::dsBrowse) rows.Edit();
        rows.FieldByName(field).SetAsString(value);
    }
    // A level as stored: lower|upper|rate|quick deduction|base|addition.
    std::string Level(int jc) {
        return server_.Scalar(
            "select convert(varchar, xx) + '|' + isnull(convert(varchar, sx), '-') + '|' + "
            "convert(varchar, convert(numeric(8,2), sl)) + '|' + convert(varchar, kcs) + '|' + "
            "convert(varchar, js) + '|' + convert(varchar, fjf) from GZ_Grsds where jc=" +
            std::to_string(jc));
    }
    std::string Count() { return server_.Scalar("select count(*) from GZ_Grsds"); }
    // The tax the wage calculation takes from an employee of the ordinary method.
    double Tax(double pay) {
        wages::TProviderPayrollDatabase db(
            *TDataModuleClient::Instance().ClientDataSet1.RemoteServer());
        const std::string method = "1";
        return wages::ComputeEmployeeIncomeTax(wages::LoadTaxBrackets(db, " "), pay, &method);
    }

    TFormGRTJSDY* form_ = nullptr;
};

TEST_F(TaxRates, AddClosesTheHighestLevelAndAppendsOneThatTaxesAlike) {
    const double before = Tax(150000);
    EXPECT_EQ(Level(9), "100000|-|45.00|15375.00|1000|2000");
    form_->SpeedItem("SpeedItemAdd").Click();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Level(9), "100000|100001|45.00|15375.00|1000|2000");
    EXPECT_EQ(Level(10), "100001|-|45.00|15375.00|1000|2000");
    EXPECT_EQ(form_->ClientDataSetTJSSZ.RecordCount(), 10);
    EXPECT_EQ(form_->Mode(), TFormGRTJSDY::mdBrowse);
    EXPECT_DOUBLE_EQ(Tax(150000), before);

    // The new level gets its own rate: the calculation takes it at once.
    form_->SpeedItem("SpeedItemModify").Click();
    Go(10);
    Set("sl", "50");
    form_->SpeedItem("SpeedItemSave").Click();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Level(10), "100001|-|50.00|15375.00|1000|2000");
    EXPECT_DOUBLE_EQ(Tax(150000), 149000 * 0.5 - 15375);

    // The highest level goes whatever row is selected, and the one below opens.
    Go(2);
    dialogs_.Answer(vcl::mrOk);
    form_->SpeedItem("SpeedItemDelete").Click();
    EXPECT_EQ(Count(), "9");
    EXPECT_EQ(Level(9), "100000|-|45.00|15375.00|1000|2000");

    Sql("delete GZ_Grsds where jc>1");
    form_->SpeedItem("SpeedItemCancel").Click();
    dialogs_.ClearMessages();
    form_->SpeedItem("SpeedItemDelete").Click();
    EXPECT_THAT(Texts(), ElementsAre("税率只有一级不能删除！"));
    Sql("delete GZ_Grsds");
    form_->SpeedItem("SpeedItemAdd").Click();
    EXPECT_EQ(Count(), "0");
}

// Each check with its message and the field it corrects; a level that failed is not written,
// then or later.
TEST_F(TaxRates, AModifiedLevelIsCheckedAgainstItsNeighbours) {
    struct Case {
        int jc;
        const char* field;
        const char* value;
        const char* message;
        const char* correctedField;
        const char* corrected;
    };
    const Case cases[] = {
        {3, "kcs", "-1", "速算扣除数不能小于零，请重新输入。", "kcs", "0"},
        {3, "sx", "1500", "下限不能大于上限。", "sx", "2001"},
        {3, "sx", "30000", "该项的上限不能大于下一项的上限。", "sx", "5000"},
        {3, "sl", "25", "该级的税率不能大于下一级的税率，请重新输入。", "sl", "20"},
        {3, "kcs", "400", "该级的速算扣除数不能大于下一级的速算扣除数，请重新输入。", "kcs", "375"},
        {3, "sl", "9", "该级的税率不能大于下一级的税率，请重新输入。", "sl", "10"},
        {9, "sl", "100.5", "税率不能小于零或大于100，请重新输入。", "sl", "0"},
    };
    form_->SpeedItem("SpeedItemModify").Click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs_.ClearMessages();
        Go(c.jc);
        Set(c.field, c.value);
        form_->SpeedItem("SpeedItemSave").Click();
        EXPECT_THAT(Texts(), ElementsAre(c.message));
        EXPECT_FALSE(form_->Valid());
        EXPECT_EQ(form_->Mode(), TFormGRTJSDY::mdModify);
        EXPECT_EQ(common::FieldText(form_->ClientDataSetTJSSZ, c.correctedField), c.corrected);
    }
    EXPECT_EQ(Level(3), "2000|5000|15.00|125.00|1000|2000");
    EXPECT_EQ(Level(9), "100000|-|45.00|15375.00|1000|2000");

    // A negative base is refused and the box gets the stored one back.
    dialogs_.ClearMessages();
    form_->RxSpinEditJS->SetText("-5");
    form_->SpeedItem("SpeedItemSave").Click();
    EXPECT_THAT(Texts(), ElementsAre("基数不能小于零，请重新输入。"));
    EXPECT_EQ(form_->RxSpinEditJS->Text(), "1000");

    // Saving level 4 afterwards writes level 4 (and level 5's lower bound) alone.
    dialogs_.ClearMessages();
    Go(4);
    Set("sx", "25000");
    Set("sl", "100");
    form_->SpeedItem("SpeedItemSave").Click();
    EXPECT_THAT(Texts(), ElementsAre("该级的税率不能大于下一级的税率，请重新输入。"));
    Set("sl", "22");
    form_->SpeedItem("SpeedItemSave").Click();
    EXPECT_EQ(form_->Mode(), TFormGRTJSDY::mdBrowse);
    EXPECT_EQ(Level(4), "5000|25000|22.00|375.00|1000|2000");
    EXPECT_EQ(Level(5), "25000|40000|25.00|1375.00|1000|2000");
    EXPECT_EQ(Level(3), "2000|5000|15.00|125.00|1000|2000");
    EXPECT_EQ(Level(9), "100000|-|45.00|15375.00|1000|2000");
    EXPECT_DOUBLE_EQ(Tax(1000 + 24000), 24000 * 0.22 - 375);
}

TEST_F(TaxRates, MovingOffAnEditedRowAsksAndTheDeductionsGoWithASavedRow) {
    form_->SpeedItem("SpeedItemModify").Click();
    Go(8);
    Set("sx", "90000");
    form_->RxSpinEditJS->SetText("1600");
    // Declined: nothing is written, neither the level nor the deductions.
    dialogs_.Answer(vcl::mrCancel);
    form_->ClientDataSetTJSSZ.Next();
    EXPECT_THAT(Texts(), ElementsAre("数据改变，是否保存？"));
    EXPECT_EQ(form_->Mode(), TFormGRTJSDY::mdBrowse);
    EXPECT_EQ(Level(8), "80000|100000|40.00|10375.00|1000|2000");
    EXPECT_EQ(form_->RxSpinEditJS->Text(), "1000");

    // Accepted: the level, the next level's lower bound (the highest, so it stays open).
    form_->SpeedItem("SpeedItemModify").Click();
    Go(8);
    Set("sx", "90000");
    dialogs_.Answer(vcl::mrOk);
    form_->ClientDataSetTJSSZ.Prior();
    EXPECT_EQ(Level(8), "80000|90000|40.00|10375.00|1000|2000");
    EXPECT_EQ(Level(9), "90000|-|45.00|15375.00|1000|2000");

    // Only the deductions changed: Save writes them to every level.
    form_->SpeedItem("SpeedItemModify").Click();
    form_->RxSpinEditJS->SetText("1600");
    form_->RxSpinEditFJF->SetText("3200");
    form_->SpeedItem("SpeedItemSave").Click();
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_Grsds where js=1600 and fjf=3200"), "9");
    EXPECT_DOUBLE_EQ(Tax(2100), 500 * 0.05);

    // Closing with an edit asks; Yes saves a valid level and closes.
    form_->SpeedItem("SpeedItemModify").Click();
    Go(1);
    Set("kcs", "0");
    dialogs_.Answer(vcl::mrYes);
    form_->Close();
    vcl::Application->ProcessMessages();
    EXPECT_EQ(app_->MainForm()->FindMDIChild("个人所得税税率设置"), nullptr);
}

// A constraint refusing the last statement of each write: the earlier statements are undone
// with it and the table stays as it was.
TEST_F(TaxRates, AFailedWriteLeavesTheTableAsItWas) {
    // Each constraint refuses the last statement of one write.
    Sql("alter table GZ_Grsds add constraint ck_add check (jc < 10)");
    form_->SpeedItem("SpeedItemAdd").Click();
    EXPECT_THAT(Texts(), ElementsAre("存盘失败，请重试。"));
    EXPECT_EQ(Level(9), "100000|-|45.00|15375.00|1000|2000");
    EXPECT_EQ(Count(), "9");

    Sql("alter table GZ_Grsds add constraint ck_delete check (jc <> 8 or sx is not null)");
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrOk);
    form_->SpeedItem("SpeedItemDelete").Click();
    EXPECT_THAT(Texts(), ElementsAre("确定要删除最末一级税率吗？", "存盘失败，请重试。"));
    EXPECT_EQ(Count(), "9");

    Sql("alter table GZ_Grsds add constraint ck_save check (jc <> 8 or xx <> 70000)");
    dialogs_.ClearMessages();
    form_->SpeedItem("SpeedItemModify").Click();
    Go(7);
    Set("sx", "70000");
    form_->SpeedItem("SpeedItemSave").Click();
    EXPECT_THAT(Texts(), ElementsAre("存盘失败，请重试。"));
    EXPECT_EQ(Level(7), "60000|80000|35.00|6375.00|1000|2000");
    EXPECT_EQ(Level(8), "80000|100000|40.00|10375.00|1000|2000");
}

TEST_F(TaxRates, AViewerSeesTheTableWithoutItsCommandsAndTheWindowIsPictured) {
    EXPECT_FALSE(form_->SpeedItem("SpeedItemSave").Enabled());
    EXPECT_FALSE(form_->RxSpinEditJS->Enabled());
    form_->Close();
    Sql("insert into GL_GnQx (UserID, GnID) select 2, GnID from GL_Gn where "
        "GnScript='(工资)个调税计税方法_查阅'");
    ResetSession();
    app_ = std::make_unique<TPayDeskApp>();
    ScriptLogin(Clerk);
    ASSERT_TRUE(app_->Start());
    app_->MainForm()->MenuItem("NGRTJS").Click();
    auto* form = dynamic_cast<TFormGRTJSDY*>(app_->MainForm()->FindMDIChild("个人所得税税率设置"));
    ASSERT_NE(form, nullptr);
    for (const char* name : {"SpeedItemAdd", "SpeedItemDelete", "SpeedItemModify"})
        EXPECT_FALSE(form->SpeedItem(name).Enabled()) << name;
    EXPECT_TRUE(form->SpeedItem("SpeedItemPrint").Enabled());
    const testsupport::Picture picture = testsupport::GrabPicture(*form, "paydesk-taxrates.png");
    EXPECT_GE(picture.Width, form->Width());
    EXPECT_GT(picture.InkedPixels(), 3000);
}

}  // namespace
}  // namespace paydesk::testing

// The wage item window on a logged-in session: custom items of each type added with their
// columns in the wage table, widened, refused a size their values would not fit, deleted with
// their column kept, same-named items sharing one column only when their types agree, standard
// items added back from the list, and a failure inside each server change leaving the items and
// the columns as they were.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/session/datamodulepubvexo.h"
#include "paydesk/codes/formjlgzxm.h"
#include "paydesk/codes/wageitems.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

class WageItems : public PayDeskFixture {
protected:
    void SetUp() override {
        // One employee row in the open run of category 01.
        Sql("insert into GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffDate, "
            "ffcs) values (' ', '2001', '01', '普通工资类别', '01', '1', '在编', 'A1', '甲', "
            "'20010320', 2)");
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        app_->MainForm()->MenuItem("NGZXMDY").Click();
        form_ = dynamic_cast<TFormJLGZXM*>(app_->MainForm()->FindMDIChild("工资项目设置"));
        ASSERT_NE(form_, nullptr);
        dialogs_.ClearMessages();
    }
    // Moves the grid to the item, as a click on its row does.
    void Show(const std::string& name) {
        data::TClientDataSet& items = form_->ClientDataSetGZXMAdd;
        for (items.First(); !items.Eof(); items.Next())
            if (common::FieldText(items, "name") == name) break;
        ASSERT_FALSE(items.Eof()) << name;
    }
    void AddCustom(const std::string& name, vcl::TRadioButton* type, const char* width = nullptr,
                   const char* decimals = nullptr) {
        if (form_->Mode() == TFormJLGZXM::mdBrowse) form_->SpeedItem("SpeedItemAdd").Click();
        type->Click();
        form_->EditXMMC->SetText(name);
        if (width) form_->RxSpinEditXMCD->SetText(width);
        if (decimals) form_->RxSpinEditXSWS->SetText(decimals);
        form_->BitBtnOk->Click();
    }
    // The item row: number, column, type, width, decimals, nature, inherited.
    std::string Item(const std::string& name, const std::string& category = "01") {
        return server_.Scalar(
            "select convert(varchar, gzdm) + '|' + rtrim(FieldName) + '|' + FieldType + '|' + "
            "convert(varchar, FieldLen) + '|' + convert(varchar, FieldDec) + '|' + gd + jcx "
            "from GZ_Ysgzx where gsdm=' ' and lbdm='" + category + "' and name='" + name + "'");
    }
    // The column as the catalogue holds it: type, precision, scale, length.
    std::string Column(const std::string& column, const std::string& table = "GZ_GZ") {
        return server_.Scalar(
            "select t.name + '(' + convert(varchar, c.xprec) + ',' + convert(varchar, c.xscale) "
            "+ ',' + convert(varchar, c.length) + ')' from syscolumns c, systypes t where "
            "c.xtype=t.xtype and c.id=object_id('" + table + "') and c.name='" + column + "'");
    }

    TFormJLGZXM* form_ = nullptr;
};

TEST_F(WageItems, CustomItemsOfEachTypeGetColumnsThatHoldTheirValues) {
    EXPECT_EQ(form_->ClientDataSetGZXMAdd.RecordCount(), 37);
    // Opening wrote nothing.
    EXPECT_EQ(Item("职员姓名"), "6|zyxm|C|10|0|11");
    AddCustom("津贴A", form_->RadioButtonSZX, "4", "2");
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(form_->Mode(), TFormJLGZXM::mdAddCustom);  // ready for the next
    AddCustom("备注", form_->RadioButtonZFX, "30");
    AddCustom("入职日", form_->RadioButtonRQX);
    AddCustom("件数", form_->RadioButtonZX);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Item("津贴A"), "50|gz1|N|4|2|01");
    EXPECT_EQ(Item("备注"), "51|gz2|C|30|0|01");
    EXPECT_EQ(Item("入职日"), "52|gz3|D|8|0|01");
    EXPECT_EQ(Item("件数"), "53|gz4|I|8|0|01");
    // Width 4 with 2 decimals holds four digits before the point.
    EXPECT_EQ(Column("gz1"), "numeric(6,2,5)");
    EXPECT_EQ(Column("gz2").substr(0, 4), "char");
    EXPECT_EQ(Column("gz3"), "char(0,0,8)");
    EXPECT_EQ(Column("gz4").substr(0, 3), "int");
    Sql("update GZ_Gz set gz1=1234.56, gz2='说明', gz3='20010301', gz4=7");
    EXPECT_EQ(server_.Scalar("select convert(varchar, gz1) + rtrim(gz2) + gz3 + convert("
                             "varchar, gz4) from GZ_Gz"),
              "1234.56说明200103017");
    form_->BitBtnCancel->Click();
    EXPECT_EQ(form_->Mode(), TFormJLGZXM::mdBrowse);
    EXPECT_EQ(form_->ClientDataSetGZXMAdd.RecordCount(), 41);
    // An item holding data cannot be deleted; one without can.
    Show("津贴A");
    EXPECT_FALSE(form_->SpeedItem("SpeedItemDelete").Enabled());
    Show("件数");
    Sql("update GZ_Gz set gz4=0");
    Show("入职日");
    Show("件数");
    EXPECT_TRUE(form_->SpeedItem("SpeedItemDelete").Enabled());
}

// The checks of Save, in the order the window runs them, each with its message.
TEST_F(WageItems, SaveRefusesBadNamesAndSizes) {
    struct Case {
        const char* name;
        vcl::TRadioButton* TFormJLGZXM::*type;
        const char* width;
        const char* decimals;
        const char* message;
        const char* decimalsAfter;  // nullptr: not looked at
    };
    const Case cases[] = {
        {" ", &TFormJLGZXM::RadioButtonSZX, "12", "2", "项目名称不能为空，请输入！", nullptr},
        {"基本工资", &TFormJLGZXM::RadioButtonSZX, "12", "2",
         "项目名称与系统预定义的名称重复，请重新输入。", nullptr},
        {"实发合计", &TFormJLGZXM::RadioButtonSZX, "12", "2", "项目名称不能重复，请重新输入！",
         nullptr},
        {"x", &TFormJLGZXM::RadioButtonSZX, "", "2", "项目宽度不能为空，请输入。", nullptr},
        {"x", &TFormJLGZXM::RadioButtonSZX, "0", "0", "项目宽度不能小于等于0，请重新输入！",
         nullptr},
        {"x", &TFormJLGZXM::RadioButtonSZX, "29", "2", "项目宽度不能大于28，请重新输入。", nullptr},
        {"x", &TFormJLGZXM::RadioButtonSZX, "5", "", "小数位数不能为空，请输入。", nullptr},
        {"x", &TFormJLGZXM::RadioButtonSZX, "5", "3", "小数位数不能大于项目宽度的1/2，请重新输入。",
         "2"},
    };
    form_->SpeedItem("SpeedItemAdd").Click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs_.ClearMessages();
        (form_->*c.type)->Click();
        form_->EditXMMC->SetText(c.name);
        form_->RxSpinEditXMCD->SetText(c.width);
        form_->RxSpinEditXSWS->SetText(c.decimals);
        form_->BitBtnOk->Click();
        EXPECT_THAT(Texts(), ElementsAre(c.message));
        if (c.decimalsAfter) {
            EXPECT_EQ(form_->RxSpinEditXSWS->Text(), c.decimalsAfter);
        }
    }
    // A name that differs only in letter case is the same name.
    AddCustom("Bonus", form_->RadioButtonSZX, "12", "2");
    dialogs_.ClearMessages();
    AddCustom("BONUS", form_->RadioButtonSZX, "12", "2");
    EXPECT_THAT(Texts(), ElementsAre("项目名称不能重复，请重新输入！"));
    // Width 28 with 2 decimals is the widest numeric item.
    dialogs_.ClearMessages();
    AddCustom("大数", form_->RadioButtonSZX, "28", "2");
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Column(server_.Scalar("select rtrim(FieldName) from GZ_Ysgzx where name='大数'")),
              "numeric(30,2,17)");
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_Ysgzx where lbdm='01'"), "39");
}

TEST_F(WageItems, AModifiedSizeWidensTheColumnAndNarrowsItOnlyWhenTheValuesFit) {
    AddCustom("津贴A", form_->RadioButtonSZX, "6", "2");
    AddCustom("备注", form_->RadioButtonZFX, "10");
    form_->BitBtnCancel->Click();
    Sql("update GZ_Gz set gz1=123456.78, gz2='五字的说明'");

    Show("津贴A");
    form_->SpeedItem("SpeedItemModify").Click();
    EXPECT_EQ(form_->Mode(), TFormJLGZXM::mdModifyCustom);
    EXPECT_TRUE(form_->RxSpinEditXMCD->Enabled());
    form_->RxSpinEditXMCD->SetText("10");
    form_->RadioButtonJCNo->Click();
    dialogs_.Answer(vcl::mrYes);
    form_->BitBtnOk->Click();
    EXPECT_THAT(Texts(),
                ElementsAre("如果将项目宽度或小数位数修改小，将可能造成数据丢失，是否继续？"));
    EXPECT_EQ(form_->Mode(), TFormJLGZXM::mdBrowse);
    EXPECT_EQ(Item("津贴A"), "50|gz1|N|10|2|00");
    EXPECT_EQ(Column("gz1"), "numeric(12,2,9)");
    EXPECT_EQ(server_.Scalar("select convert(varchar, gz1) from GZ_Gz"), "123456.78");

    struct Case {
        const char* item;
        const char* width;
        const char* itemAfter;
        const char* columnAfter;
    };
    const Case cases[] = {
        // Six digits before the point do not fit in five: refused, nothing written.
        {"津贴A", "5", "50|gz1|N|10|2|00", "numeric(12,2,9)"},
        {"津贴A", "6", "50|gz1|N|6|2|00", "numeric(8,2,5)"},
        {"备注", "8", "51|gz2|C|10|0|01", "char(0,0,10)"},
        {"备注", "12", "51|gz2|C|12|0|01", "char(0,0,12)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + c.width);
        dialogs_.ClearMessages();
        Show(c.item);
        form_->SpeedItem("SpeedItemModify").Click();
        form_->RxSpinEditXMCD->SetText(c.width);
        dialogs_.Answer(vcl::mrYes);
        form_->BitBtnOk->Click();
        EXPECT_EQ(Item(c.item), c.itemAfter);
        EXPECT_EQ(Column(std::string(Item(c.item)).substr(3, 3)), c.columnAfter);
        if (form_->Mode() != TFormJLGZXM::mdBrowse) {
            EXPECT_EQ(Texts().back(), "项目中已有超出新宽度的数据，不能改小，请重新输入。");
            form_->BitBtnCancel->Click();
        }
    }
    EXPECT_EQ(server_.Scalar("select convert(varchar, gz1) + rtrim(gz2) from GZ_Gz"),
              "123456.78五字的说明");

    // No to the warning leaves the item as it was and ends the modification.
    Show("津贴A");
    form_->SpeedItem("SpeedItemModify").Click();
    form_->RxSpinEditXMCD->SetText("20");
    dialogs_.Answer(vcl::mrNo);
    form_->BitBtnOk->Click();
    EXPECT_EQ(form_->Mode(), TFormJLGZXM::mdBrowse);
    EXPECT_EQ(Item("津贴A"), "50|gz1|N|6|2|00");
}

// Same-named items of the same type, in any category, share one column, which grows to what
// the widest needs and is never narrowed for a narrower one; a deleted item leaves its column
// and values, and one of another type gets a column of its own.
TEST_F(WageItems, SameNamedItemsShareAColumnOnlyWhenTheirTypesAgree) {
    AddCustom("津贴A", form_->RadioButtonSZX, "8", "2");
    AddCustom("备注", form_->RadioButtonZFX, "10");
    form_->BitBtnCancel->Click();
    Sql("update GZ_Gz set gz1=88.5");
    EXPECT_EQ(Column("gz1"), "numeric(10,2,9)");

    const auto category = [](const char* code, const char* name) {
        Session().gvLBDM = code;
        Session().gvLBMC = name;
    };
    category("02", "临时工资");
    AddCustom("津贴A", form_->RadioButtonSZX, "12", "2");
    AddCustom("备注", form_->RadioButtonSZX, "12", "2");
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Item("津贴A", "02"), "50|gz1|N|12|2|01");
    EXPECT_EQ(Column("gz1"), "numeric(14,2,9)");
    EXPECT_EQ(Item("备注", "02"), "51|gz3|N|12|2|01");
    form_->BitBtnCancel->Click();

    category("01", "普通工资类别");
    Show("津贴A");
    Sql("update GZ_Gz set gz1=0");
    Show("备注");
    Show("津贴A");
    dialogs_.Answer(vcl::mrYes);
    form_->SpeedItem("SpeedItemDelete").Click();
    EXPECT_EQ(Item("津贴A"), "");
    EXPECT_EQ(Column("gz1"), "numeric(14,2,9)");
    Sql("update GZ_Gz set gz1=88.5");
    AddCustom("津贴A", form_->RadioButtonSZX, "4", "1");
    EXPECT_EQ(Item("津贴A"), "52|gz1|N|4|1|01");
    EXPECT_EQ(Column("gz1"), "numeric(14,2,9)");
    EXPECT_EQ(server_.Scalar("select convert(varchar, gz1) from GZ_Gz"), "88.50");
}

// A failure inside either server change (here a trigger refusing the item row after the column
// statements ran) leaves the items and the columns as they were.
TEST_F(WageItems, AFailedChangeLeavesNoItemWithoutItsColumnAndNoColumnChanged) {
    ServerSql("create table GZ_GZ_TFBAK (gsdm char(12) not null, zydm char(20) not null)");
    AddCustom("津贴A", form_->RadioButtonSZX, "8", "2");
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Item("津贴A"), "50|gz1|N|8|2|01");
    EXPECT_EQ(Column("gz1", "GZ_GZ_TFBAK"), "numeric(10,2,9)");
    Sql("create trigger tr_refuse on GZ_Ysgzx for insert, update as\n"
        "if exists (select * from inserted where name like '坏%') raiserror('refused', 16, 1)");
    dialogs_.ClearMessages();
    AddCustom("坏项", form_->RadioButtonZFX, "10");
    EXPECT_THAT(Texts(), ElementsAre("存盘失败，请重试！"));
    EXPECT_EQ(Item("坏项"), "");
    EXPECT_EQ(Column("gz2"), "");
    EXPECT_EQ(Column("gz2", "GZ_GZ_TFBAK"), "");

    form_->BitBtnCancel->Click();
    Show("津贴A");
    form_->SpeedItem("SpeedItemModify").Click();
    form_->EditXMMC->SetText("坏名");
    form_->RxSpinEditXMCD->SetText("16");
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrYes);
    form_->BitBtnOk->Click();
    EXPECT_EQ(Texts().back(), "存盘失败，请重试！");
    EXPECT_EQ(Item("津贴A"), "50|gz1|N|8|2|01");
    EXPECT_EQ(Column("gz1"), "numeric(10,2,9)");
    EXPECT_EQ(Column("gz1", "GZ_GZ_TFBAK"), "numeric(10,2,9)");
}

// The server takes the item's values as data: a column that is no "gz" and digits, a size that
// does not suit the type and an item that is not there are refused with nothing written.
TEST_F(WageItems, TheServerChecksWhatItIsAskedToChange) {
    data::TCustomRemoteServer* server = TDataModuleClient::Instance().ClientDataSet1.RemoteServer();
    const auto add = [&](const char* column, const char* type, int width, int decimals) {
        return RequestAddWageItem(server, {data::Variant(" "), data::Variant("01"),
                                           data::Variant("普通工资类别"), data::Variant(60),
                                           data::Variant("试项"), data::Variant(column),
                                           data::Variant(type), data::Variant(width),
                                           data::Variant(decimals), data::Variant("0")});
    };
    struct Case {
        const char* column;
        const char* type;
        int width;
        int decimals;
    };
    const Case refused[] = {
        {"gz1 int null alter table GZ_GZ drop column jbgz --", "N", 12, 2},
        {"jbgz", "N", 12, 2},
        {"gz1", "N", 29, 2},
        {"gz1", "N", 5, 3},
        {"gz1", "C", 256, 0},
        {"gz1", "X", 8, 0},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.column + std::string(c.type) + std::to_string(c.width));
        EXPECT_ANY_THROW(add(c.column, c.type, c.width, c.decimals));
    }
    EXPECT_EQ(Item("试项"), "");
    EXPECT_EQ(Column("gz1"), "");
    EXPECT_NE(Column("jbgz"), "");
    EXPECT_ANY_THROW(RequestChangeWageItem(
        server, {data::Variant(" "), data::Variant("01"), data::Variant(99), data::Variant("无"),
                 data::Variant("0"), data::Variant(12), data::Variant(2), data::Variant(true)}));
    // A text column asked to hold numbers under a shared name is refused.
    Sql("alter table GZ_GZ add gz5 char(10) null");
    EXPECT_EQ(add("gz5", "N", 12, 2), 1);
    EXPECT_EQ(Item("试项"), "");
}

TEST_F(WageItems, StandardAndProtectedItems) {
    // Rounding and tax withholding are on in category 01.
    Show("存零");
    EXPECT_FALSE(form_->SpeedItem("SpeedItemDelete").Enabled());
    form_->SpeedItem("SpeedItemModify").Click();
    Show("个人所得税");
    EXPECT_FALSE(form_->SpeedItem("SpeedItemModify").Enabled());
    EXPECT_FALSE(form_->SpeedItem("SpeedItemDelete").Enabled());
    Show("部门代码");
    EXPECT_FALSE(form_->SpeedItem("SpeedItemDelete").Enabled());
    EXPECT_TRUE(form_->SpeedItem("SpeedItemModify").Enabled());
    EXPECT_THAT(Texts(), ElementsAre("您不能修改“存零”和“补零”工资项。"));

    // Every standard item is there: the list is empty and says so.
    form_->SpeedItem("SpeedItemAdd").Click();
    form_->RadioButtonGDX->Click();
    EXPECT_EQ(form_->Mode(), TFormJLGZXM::mdAddStandard);
    dialogs_.ClearMessages();
    form_->ComboBoxXMMC->SetFocus();
    EXPECT_THAT(Texts(), ElementsAre("系统预置的固定项已全部增加，您只能填加自定义项"));
    EXPECT_EQ(form_->Mode(), TFormJLGZXM::mdAddCustom);
    form_->BitBtnCancel->Click();

    // The gross pay of the set's creation adds 奖金, so it stays; once no formula names it, it
    // is deleted and comes back from the list with its own column.
    Show("奖金");
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrYes);
    form_->SpeedItem("SpeedItemDelete").Click();
    EXPECT_THAT(Texts(),
                ElementsAre("您确定要删除工资项目：奖金吗？", "数据项：奖金已使用，您不能删除。"));
    EXPECT_EQ(Item("奖金"), "18|jj|N|12|2|10");
    server_.Sql("update GZ_Ysgzx set gs = ' ' where lbdm = '01' and FieldName = 'yfhj'");
    dialogs_.Answer(vcl::mrYes);
    form_->SpeedItem("SpeedItemDelete").Click();
    EXPECT_EQ(Item("奖金"), "");
    form_->SpeedItem("SpeedItemAdd").Click();
    form_->RadioButtonGDX->Click();
    ASSERT_EQ(form_->ComboBoxXMMC->Items().Count(), 1);
    form_->ComboBoxXMMC->SimulateSelect(0);
    EXPECT_EQ(form_->RxSpinEditXMCD->Text(), "12");
    form_->RadioButtonJCYes->Click();
    form_->BitBtnOk->Click();
    EXPECT_EQ(Item("奖金"), "18|jj|N|12|2|11");
    EXPECT_EQ(form_->ComboBoxXMMC->Items().Count(), 0);
}

TEST_F(WageItems, AViewerListsWithoutCommandsAndTheWindowIsPictured) {
    form_->Close();
    ResetSession();
    app_ = std::make_unique<TPayDeskApp>();
    ScriptLogin(Clerk);
    ASSERT_TRUE(app_->Start());
    app_->MainForm()->MenuItem("NGZXMDY").Click();
    auto* form = dynamic_cast<TFormJLGZXM*>(app_->MainForm()->FindMDIChild("工资项目设置"));
    ASSERT_NE(form, nullptr);
    for (const char* name : {"SpeedItemAdd", "SpeedItemDelete", "SpeedItemModify"})
        EXPECT_FALSE(form->SpeedItem(name).Enabled()) << name;
    EXPECT_TRUE(form->SpeedItem("SpeedItemPrint").Enabled());
    EXPECT_FALSE(form->SpeedItem("SpeedItemFirst").Enabled());
    EXPECT_TRUE(form->SpeedItem("SpeedItemLast").Enabled());
    form->SetBounds(0, 0, 760, 500);
    const testsupport::Picture picture = testsupport::GrabPicture(*form, "paydesk-wageitems.png");
    EXPECT_GE(picture.Width, form->Width());
    // The grid's rows and the edit panel's captions are drawn.
    EXPECT_GT(picture.InkedPixels(), 5000);
    EXPECT_EQ(form->DBGridJLGZXM->Columns().Count(), 6);
}

}  // namespace
}  // namespace paydesk::testing

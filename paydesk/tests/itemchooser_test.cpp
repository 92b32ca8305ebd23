// The wage item chooser over the real set's items: the chosen items on the right and missing
// on the left, the moves keeping every item in one list, the empty choice refused, the chosen
// items' columns and decimals, and one entry per column in the company's offer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "paydesk/reportforms/formselectgzx.h"
#include "paydesk/session/paysession.h"
#include "paydeskfixture.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string> Entries(vcl::TListBox& box) {
    std::vector<std::string> entries;
    for (int i = 0; i < box.Items().Count(); ++i) entries.push_back(box.Items()[i]);
    return entries;
}

class ItemChooser : public PayDeskFixture {
protected:
    void SetUp() override {
        Sql("insert into GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, FieldDec, gd, jcx, sdsx, gs) "
            "values (' ', '02', '临时工资', 12, '基本工资', 'jbgz', 'N', 12, 2, '1', '0', '0', ' ')\n"
            "insert into GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, FieldDec, gd, jcx, sdsx, gs) "
            "values (' ', '02', '临时工资', 40, '临时补贴', 'lsbt', 'N', 12, 1, '1', '0', '0', ' ')");
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        dialogs_.ClearMessages();
    }
};

TEST_F(ItemChooser, MovesKeepEveryItemOnceAndOkReturnsTheColumns) {
    const std::vector<reports::TGZFields> items = {{"奖金", "jj", 2}, {"基本工资", "jbgz", 2}, {"事假天数", "sjts", 1}};
    std::vector<std::string> all;
    dialogs_.OnModal("FormSelectGZX", [&](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormSelectGZX&>(f);
        EXPECT_EQ(d.Caption(), "选择工资项");
        EXPECT_THAT(Entries(*d.ListBoxSelected), ElementsAre("奖金", "基本工资", "事假天数"));
        const std::vector<std::string> offer = Entries(*d.ListBoxGzx);
        for (const char* chosen : {"奖金", "基本工资", "事假天数"})
            EXPECT_EQ(std::count(offer.begin(), offer.end(), chosen), 0) << chosen;
        EXPECT_EQ(std::count(offer.begin(), offer.end(), "职员姓名"), 0);  // text items stay out
        EXPECT_EQ(std::count(offer.begin(), offer.end(), "临时补贴"), 0);  // another category's
        all = offer;
        all.insert(all.end(), {"奖金", "基本工资", "事假天数"});
        testsupport::Picture picture = testsupport::GrabPicture(d, "paydesk-itemchooser.png");
        EXPECT_GT(picture.InkedPixels(), 600);

        // ">" with the second and fourth entries selected: both to the end in their order,
        // and the selection on the entry after the last one moved.
        d.ListBoxGzx->ClearSelection();
        d.ListBoxGzx->SetSelected(1, true);
        d.ListBoxGzx->SetSelected(3, true);
        const std::string second = offer[1], fourth = offer[3], fifth = offer[4];
        d.SpeedButtonAdd->Click();
        EXPECT_THAT(Entries(*d.ListBoxSelected), ElementsAre("奖金", "基本工资", "事假天数", second, fourth));
        EXPECT_EQ(d.ListBoxGzx->Items()[d.ListBoxGzx->ItemIndex()], fifth);
        EXPECT_TRUE(d.ListBoxGzx->Selected(d.ListBoxGzx->ItemIndex()));
        // ">>" then "<<": every entry back on the left, none lost or doubled.
        d.SpeedButtonTA->Click();
        EXPECT_EQ(d.ListBoxGzx->Items().Count(), 0);
        EXPECT_FALSE(d.SpeedButtonAdd->Enabled());
        EXPECT_EQ(d.ListBoxSelected->Items().Count(), static_cast<int>(all.size()));
        d.SpeedButtonTD->Click();
        std::vector<std::string> back = Entries(*d.ListBoxGzx);
        std::sort(back.begin(), back.end());
        std::vector<std::string> expected = all;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(back, expected);
        EXPECT_FALSE(d.SpeedButtonDec->Enabled());
        // An empty choice is refused.
        dialogs_.ClearMessages();
        d.BitBtnOk->Click();
        EXPECT_EQ(d.ModalResult(), vcl::mrNone);
        EXPECT_THAT(Texts(), ElementsAre("至少需选择一项工资项"));
        EXPECT_EQ(dialogs_.Messages().back().Kind, vcl::mtWarning);
        // "<" with nothing selected selects the first chosen entry; two chosen and OK.
        for (const char* name : {"事假天数", "奖金"}) {
            d.ListBoxGzx->ClearSelection();
            d.ListBoxGzx->SetSelected(d.ListBoxGzx->Items().IndexOf(name), true);
            d.SpeedButtonAdd->Click();
        }
        d.BitBtnOk->Click();
    });
    EXPECT_EQ(SelectCategoryWageItems(items), vcl::mrOk);
    ASSERT_NE(WageItemChooser(), nullptr);
    EXPECT_THAT(WageItemChooser()->ChosenItems,
                ElementsAre(reports::TGZFields{"事假天数", "sjts", 1}, reports::TGZFields{"奖金", "jj", 2}));

    // Cancel keeps the last choice; the dialog is the same one.
    TFormSelectGZX* kept = WageItemChooser();
    dialogs_.OnModal("FormSelectGZX", [](vcl::TCustomForm& f) { dynamic_cast<TFormSelectGZX&>(f).BitBtnCancel->Click(); });
    EXPECT_EQ(SelectCategoryWageItems({}), vcl::mrCancel);
    EXPECT_EQ(WageItemChooser(), kept);
    EXPECT_EQ(kept->ChosenItems.size(), 2u);
}

// The company's offer holds one entry per column and name, 临时补贴 of category 02 among them.
TEST_F(ItemChooser, TheCompanysOfferHasOneEntryPerColumn) {
    Session().gvLBDM = " ";
    dialogs_.OnModal("FormSelectGZX", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormSelectGZX&>(f);
        const std::vector<std::string> offer = Entries(*d.ListBoxGzx);
        EXPECT_EQ(std::count(offer.begin(), offer.end(), "基本工资"), 1);
        EXPECT_EQ(std::count(offer.begin(), offer.end(), "临时补贴"), 1);
        d.ListBoxGzx->ClearSelection();
        d.ListBoxGzx->SetSelected(d.ListBoxGzx->Items().IndexOf("临时补贴"), true);
        d.SpeedButtonAdd->Click();
        d.BitBtnOk->Click();
    });
    EXPECT_EQ(SelectCompanyWageItems({}), vcl::mrOk);
    EXPECT_THAT(WageItemChooser()->ChosenItems, ElementsAre(reports::TGZFields{"临时补贴", "lsbt", 1}));
}

}  // namespace
}  // namespace paydesk::testing

/*
 * Opens the label style window from the main menu and checks that it shows, previews, prints and
 * deletes the label stored in FA_Ysout for a card style. SetUp adds the rows on top of the card
 * books: four for the company of the tests and one for another company under the same style
 * number, so a query that forgot the company would show up. The tests then work on the open window
 * and compare panel captions, drawn texts, remaining rows and messages.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assetdesk/cardforms/formlabelyslb.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "cardbooks.h"
#include "common/controls/fxpanel.h"
#include "common/print/preview/wpagelist.h"
#include "common/print/preview/wpreviewfrm.h"
#include "common/print/preview/wprinter.h"
#include "platform/base/paths.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/printer.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk::testing {
namespace {

// A label of four elements for the first style, and one of another company's with the same
// number.
class CardLabels : public CardBooks {
public:
    // The base setup comes first, since the statements and the rights need its database and
    // session.
    void SetUp() override {
        CardBooks::SetUp();
        std::string sql;
        struct TRow {
            const char* company;
            int xmdm;
            const char* caption;
            int top;
        };
        // All five rows use style number 1. The row with item number 0 gets font size 14 and the
        // others 9; the tops rise from 10 to 110, so the captions are expected from top to bottom.
        for (const TRow& r : {TRow{" ", 0, "固定资产标签", 10}, TRow{" ", 3, "固定资产代码", 50},
                              TRow{" ", 6, "固定资产名称", 80}, TRow{" ", 34, "使用部门", 110},
                              TRow{"999", 3, "固定资产代码", 50}})
            sql += std::string(
                       "insert into FA_Ysout (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, "
                       "xwidth, xheight, xFontName, xFontSize, xFontColor, xFontEffect) "
                       "values ('") +
                   r.company + "', 1, " + std::to_string(r.xmdm) + ", '" + r.caption +
                   "', '0', 20, " + std::to_string(r.top) + ", 260, 0, '宋体', " +
                   (r.xmdm == 0 ? "14" : "9") + ", 0, 0)\n";
        // Each insert ends with a line break, so all five run as one batch.
        Sql(sql);
        // Without this right the menu entry gives a message instead of the window, as the last
        // test shows.
        Session().FunctionRights.at(21) = true;
    }
    // Goes through the menu so that the check of the right is part of the path, then finds the
    // window by name among the main form's children. Tests borrow the window and do not free it.
    TFormLabelyslb& Open() {
        app_->MainForm()->MenuItem("NLabelYS").Click();
        auto* form = dynamic_cast<TFormLabelyslb*>(app_->MainForm()->FindMDIChild("FormLabelyslb"));
        EXPECT_NE(form, nullptr);
        return *form;
    }
    // Captions come in the order CardPanels lists the panels, and the tests compare that order
    // too.
    static std::vector<std::string> Captions(TFormLabelyslb& form) {
        std::vector<std::string> captions;
        for (common::TFXPanel* panel : CardPanels(*form.ScrollBoxYS))
            captions.push_back(panel->Caption());
        return captions;
    }
};

TEST_F(CardLabels, AStyleShowsItsLabelAndPrintsIt) {
    TFormLabelyslb& form = Open();
    ASSERT_GT(form.ListBoxKPYS->Items().Count(), 1);
    EXPECT_EQ(form.ListBoxKPYS->Items()[0], "通用卡片样式");
    EXPECT_EQ(Captions(form), (std::vector<std::string>{"固定资产标签", "固定资产代码",
                                                        "固定资产名称", "使用部门"}));
    // The panels can be moved about but their content cannot be typed over.
    for (common::TFXPanel* panel : CardPanels(*form.ScrollBoxYS)) {
        EXPECT_TRUE(panel->ReadOnly());
        EXPECT_TRUE(panel->Moveable());
    }
    // The blank label in the preview: its own elements, none of the card's.
    form.wp->SetPreviewFormModal(false);
    form.Speed_preview->Click();
    auto page = form.wp->GetPage(1);
    ASSERT_TRUE(page);
    std::vector<std::string> texts;
    // Text may be drawn by any of three kinds of call, and all are gathered. The exact comparison
    // below then fails on a single extra text, such as a value from a card.
    for (const common::TPageCall& c : page->Calls())
        if (c.Kind == common::TPageCall::pcTextOut || c.Kind == common::TPageCall::pcTextRect ||
            c.Kind == common::TPageCall::pcDrawText)
            texts.push_back(c.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"固定资产标签", "固定资产代码", "固定资产名称",
                                               "使用部门"}));
    // The preview was opened without waiting, so it is closed here before the real print run.
    if (common::TWPreviewFrm* preview = form.wp->PreviewForm()) vcl::Free(preview);
    const char* shots = std::getenv("TAVO_SCREENSHOTS");
    const std::string pdf =
        (shots ? std::string(shots) : base::paths::TempFolder()) + "/asset-label.pdf";
    // The last printer in the list is the one that writes a PDF to the given file name.
    vcl::Printer().SetPrinterIndex(static_cast<int>(vcl::Printer().Printers().size()) - 1);
    vcl::Printer().SetOutputFileName(pdf);
    form.Speed_print->Click();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // A low bound that tells a page with content from an empty file.
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    if (shots) vcl::GrabToPng(form, std::string(shots) + "/label-styles.png");
}

TEST_F(CardLabels, DeletingALabelLeavesOtherCompaniesAndFallsBackToTheCard) {
    TFormLabelyslb& form = Open();
    dialogs_.ClearMessages();
    form.Speed_del->Click();
    // FA_YSOUT is the table filled as FA_Ysout above; the server does not tell the two spellings
    // apart.
    EXPECT_EQ(Scalar("select count(*) from FA_YSOUT where gsdm=' '"), "0");
    EXPECT_EQ(Scalar("select count(*) from FA_YSOUT where gsdm='999'"), "1");
    EXPECT_EQ(form.ListBoxKPYS->ItemIndex(), 0);
    // The whole list is compared, so this also shows that the delete asked no question first.
    EXPECT_EQ(Texts(), std::vector<std::string>{"未定义标签样式: 通用卡片样式对应标签样式\r\n"
                                                "系统将自动调用卡片样式，请在此基础上进行定义。"});
    // The label had four panels, so more than twenty means that the card's own style was loaded in
    // its place.
    EXPECT_GT(Captions(form).size(), 20u);
}

TEST_F(CardLabels, TheWindowNeedsTheRightToViewStyles) {
    Session().FunctionRights.at(21) = false;
    dialogs_.ClearMessages();
    app_->MainForm()->MenuItem("NLabelYS").Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"对不起,你没有查阅卡片样式的权限。"});
    // Lets queued messages run before the lookup, so a window that is closed through a message is
    // gone by then.
    vcl::Application->ProcessMessages();
    EXPECT_EQ(app_->MainForm()->FindMDIChild("FormLabelyslb"), nullptr);
}

}  // namespace
}  // namespace assetdesk::testing

/*
 * Builds, edits, copies, prints and deletes card styles through the designer and the style list,
 * and checks that layouts survive the trip to the database and back. FA_Yslb holds the style
 * names, FA_Ys the card layouts and FA_Ysout the label layouts, all keyed by company and style
 * number. Designer steps run in a handler registered for "FormKpys" before EditCardStyle or the
 * list's add button opens the modal form; table checks follow once it has closed. Describe turns
 * panels into sorted strings so that a layout on screen, one reopened and one on a card can be
 * compared directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "assetdesk/codes/formkpys.h"
#include "assetdesk/codes/formkpyslb.h"
#include "assetdesk/cardstyles/cardlayout.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/session.h"
#include "assetdeskfixture.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/printer.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;
using testsupport::Press;

// What a panel of a layout is: caption, element, look, place, width, font and effect.
std::string Describe(const common::TFXPanel& p) {
    // A line has no caption, so a thick line reads "|-2|2|10,30,400|宋体 9 0": tag -2, style 2, left
    // 10, top 30, width 400, then font name, size and effect. Height is not part of the text, so
    // two layouts differing only in height compare as equal.
    return std::string(base::Trim(p.Caption())) + "|" + std::to_string(p.Tag()) + "|" +
           StyleCharOf(p.Style()) + "|" + std::to_string(p.Left()) + "," + std::to_string(p.Top()) +
           "," + std::to_string(p.Width()) + "|" + p.Font().Name() + " " +
           std::to_string(p.Font().Size()) + " " +
           std::to_string(EffectOfFontStyle(p.Font().Style()));
}

// The panels of a layout in a fixed order (a style's rows come back in element order).
std::vector<std::string> Describe(const std::vector<common::TFXPanel*>& panels) {
    std::vector<std::string> out;
    for (const common::TFXPanel* p : panels) out.push_back(Describe(*p));
    // Byte order puts strings starting with "|" ahead of those starting with Chinese characters,
    // so panels without a caption come first. The checks of built[0] and built[1] rely on this.
    std::sort(out.begin(), out.end());
    return out;
}

// The account set with fixed assets (its preset styles 1, 2, 4, 5, 7), the card-style
// rights, and an empty style 3 of the company to build on.
class CardStyles : public AssetDeskFixture {
public:
    CardStyles() : AssetDeskFixture(ServerLink::Plain) {}
    void SetUp() override {
        // The books in their first month, January 2001, as the dates of these tests expect.
        Sql("update FA_rq set rq='20010101'");
        // The books' date is changed before login and start, so the program starts with January
        // 2001 already in place.
        ScriptLogin(Admin, "20010115");
        ASSERT_TRUE(app_->Start());
        app_->MainForm()->Show();
        Session().FunctionRights.at(20) = true;
        Session().FunctionRights.at(21) = true;
        Session().FszAccountingKind = "1";
        // Number 3 fills the gap in the preset numbers. The highest stays 7, so a style added by a
        // test gets number 8.
        Sql("insert into FA_Yslb (gsdm, ysdm, ysmc) values (' ', 3, '空白样式')");
        // Messages from start-up are dropped, so that Texts() in a test lists just what the test
        // itself caused.
        dialogs_.ClearMessages();
    }
    // Drags an entry of the item list (picked by the mouse at its place in the list) onto
    // the card at a point.
    static void Drag(TFormKpys& designer, const std::string& entry, int x, int y) {
        // The entry must be selected before the drop, since the selection tells the card which
        // item is arriving. A missing entry ends this helper at the assertion, but the calling
        // test goes on.
        const int index = designer.ListBoxKPX->Items().IndexOf(entry);
        ASSERT_GE(index, 0) << entry;
        designer.ListBoxKPX->SimulateSelect(index);
        designer.ListBoxKPX->SimulateDragDrop(*designer.FXParent, x, y);
    }
    // The mouse takes a panel at a point of it, moves by (dx, dy) and lets go.
    static void MouseDrag(common::TFXPanel& panel, int x, int y, int dx, int dy) {
        // Coordinates are relative to the panel, and the point of the press decides what happens:
        // well inside, the panel moves; two pixels from its right border, it is stretched.
        panel.SimulateMouseDown(vcl::mbLeft, {}, x, y);
        panel.SimulateMouseMove({vcl::ssLeft}, x + dx, y + dy);
        panel.SimulateMouseUp(vcl::mbLeft, {}, x + dx, y + dy);
    }
    // Presses the designer's 保存 and says whether the style was saved; a refusal says why in
    // a message box.
    bool PressSave(TFormKpys& designer) {
        // Saved() alone is not enough to tell that the press worked, so the number of messages is
        // compared as well: a refusal adds one.
        const std::size_t shown = dialogs_.Messages().size();
        Press(designer.SpeedItemSave);
        return designer.Saved() && dialogs_.Messages().size() == shown;
    }
    // The layout of a style read back as the designer opens it.
    std::vector<std::string> Reopened(int style, const std::string& name) {
        std::vector<std::string> panels;
        dialogs_.OnModal("FormKpys", [&](vcl::TCustomForm& form) {
            auto& designer = dynamic_cast<TFormKpys&>(form);
            // The panels are described while the designer is still open, as they belong to it.
            // Opening a style must not count as a change; otherwise the exit would stop to ask
            // about saving.
            panels = Describe(designer.Panels());
            EXPECT_TRUE(designer.Saved());
            Press(designer.SpeedItemExit);
        });
        // The last argument selects the layout to edit: false for the card, true for the label.
        EditCardStyle(style, name, false);
        return panels;
    }
};

// Items a card style must contain before it can be saved. The order matters to the drag test,
// which places even indexes in the left column and odd ones in the right.
const char* const Required[] = {"类别代码", "类别名称", "固定资产名称", "固定资产代码",
                                "原值",     "已用月份", "预计使用年限", "折旧方法",
                                "部门名称", "使用部门", "使用状况"};

TEST_F(CardStyles, AStyleBuiltByDraggingIsSavedReopenedAndLaysOutACard) {
    std::vector<std::string> built;
    dialogs_.OnModal("FormKpys", [&](vcl::TCustomForm& form) {
        auto& d = dynamic_cast<TFormKpys&>(form);
        EXPECT_TRUE(d.Panels().empty());
        EXPECT_EQ(d.ListBoxKPX->Items().Count(), 57) << "54 items and three lines";
        Drag(d, "粗实线", 10, 30);
        int top = 44;
        // Two items share a row, and top moves down by 28 after the right one. Five full rows take
        // it from 44 to 184, where the eleventh item stands alone. The date item then lands at 212
        // and the dashed line at 264.
        for (int i = 0; i < 11; ++i) {
            Drag(d, Required[i], i % 2 ? 330 : 20, top);
            if (i % 2) top += 28;
        }
        Drag(d, "开始使用日期", 20, top + 28);
        Drag(d, "细虚线", 10, top + 80);
        Drag(d, "原值", 300, 300);  // already there
        // One thick line, eleven required items, the date item and the dashed line make 14. The
        // second 原值 is refused with a message and adds no panel.
        EXPECT_EQ(d.Panels().size(), 14u);
        EXPECT_FALSE(d.Saved()) << "what was dropped counts as a change";

        // The date item moved by the mouse, then stretched at its right border; widths
        // within 8 pixels of an earlier one and right edges near an earlier one are aligned.
        common::TFXPanel& date = *d.PanelOf("开始使用日期");
        EXPECT_EQ(date.Style(), common::ftDatePicker);
        const int dateTop = date.Top();
        // Dropped at left 20, the item ends at 20 + 313 = 333. It stays 280 wide until the next
        // drag stretches it by 5 to 285.
        MouseDrag(date, 40, 5, 313, 14);
        EXPECT_EQ(date.Left(), 333);
        EXPECT_EQ(date.Top(), dateTop + 14);
        MouseDrag(date, date.Width() - 2, 5, 5, 0);
        EXPECT_EQ(date.Width(), 285);
        // The last panel is the dashed line, since the refused drop after it left nothing behind.
        // Moving it up by 4 takes it from 264 to the 260 expected in built[1].
        common::TFXPanel& line = *d.Panels().back();
        MouseDrag(line, 100, 2, 0, -4);
        Press(d.SpeedItemAdjust);
        // The width of 285 is within 8 of the earlier 280 and is pulled back to it. The right edge
        // would then be 333 + 280 = 613; it is aligned with 610, which puts the left at 330.
        EXPECT_EQ(date.Width(), 280);
        EXPECT_EQ(date.Left(), 330) << "its right edge on 固定资产代码's";

        // Single and double quotes in the name would break a statement that pasted the text in
        // unescaped.
        d.EditYSMC->SetText("O'Brien \"自建\" 样式");
        EXPECT_TRUE(PressSave(d));
        EXPECT_TRUE(d.Saved());
        built = Describe(d.Panels());
        Press(d.SpeedItemExit);
    });
    EditCardStyle(3, "空白样式", false);
    EXPECT_THAT(Texts(), ElementsAre("该卡片项目已存在!"));
    ASSERT_EQ(built.size(), 14u);
    EXPECT_EQ(built[0], "|-2|2|10,30,400|宋体 9 0");
    EXPECT_EQ(built[1], "|-3|3|10,260,400|宋体 9 0");
    EXPECT_EQ(Scalar("select rtrim(ysmc) from FA_Yslb where ysdm=3"), "O'Brien \"自建\" 样式");
    EXPECT_EQ(Scalar("select count(*) from FA_Ys where ysdm=3"), "14");
    EXPECT_EQ(Scalar("select count(*) from FA_Ys where ysdm=1"), "33") << "other styles kept";

    EXPECT_EQ(Reopened(3, "O'Brien \"自建\" 样式"), built);

    // A card laid out from it, as the card forms do.
    vcl::TForm card(nullptr);
    card.SetBounds(0, 0, 680, 300);
    // The box is created with the card as its owner, which frees it; it must not be deleted here.
    auto* box = new vcl::TScrollBox(&card);
    box->SetParent(&card);
    box->SetAlign(vcl::alClient);
    box->SetColor(vcl::clWhite);
    const auto panels = BuildCardPanelsFromStyle(3, &card, box, false, false);
    EXPECT_EQ(Describe(panels), built);
    for (common::TFXPanel* panel : panels)
        if (panel->Caption() == "固定资产名称") panel->SetContent("O'Brien 车间\"甲\"");
    for (common::TFXPanel* panel : panels)
        EXPECT_EQ(panel->LoadButton(),
                  panel->Caption() == "类别代码" || panel->Caption() == "折旧方法" ||
                      panel->Caption() == "部门名称" || panel->Caption() == "使用部门" ||
                      panel->Caption() == "使用状况")
            << panel->Caption();
    if (const char* shots = std::getenv("TAVO_SCREENSHOTS")) {
        card.Show();
        vcl::GrabToPng(card, std::string(shots) + "/card-from-built-style.png");
    }
}

TEST_F(CardStyles, ANewStyleCopiesTheCurrentOneUnderTheNextNumberForTheCompany) {
    // Rows of a style 8 deleted earlier are no part of the new style 8.
    Sql("insert into FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xFontName) "
        "values (' ', 8, 9, '规格型号', '0', 1, 1, 100, '宋体') "
        "insert into FA_Ysout (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xFontName) "
        "values (' ', 8, 9, '规格型号', '0', 1, 1, 100, '宋体')");
    std::unique_ptr<TFormKpyslb, vcl::FreeDeleter> list(new TFormKpyslb(nullptr));
    // The names come in order of style number: 1, 2, 3, 4, 5 and 7. The first is selected on
    // opening, so it is the one that gets copied.
    EXPECT_THAT(list->ListBoxYS->Items().ToVector(),
                ElementsAre("通用卡片样式", "房屋类卡片样式", "空白样式", "运输设备类卡片样式",
                            "机械设备类卡片样式", "土地类卡片样式"));
    EXPECT_EQ(list->Panels().size(), 33u);
    EXPECT_EQ(list->LabelTitle->Caption(), "通用卡片样式");
    dialogs_.OnModal("FormKpys", [&](vcl::TCustomForm& form) {
        auto& d = dynamic_cast<TFormKpys&>(form);
        EXPECT_EQ(d.Panels().size(), 33u);
        EXPECT_FALSE(d.SpeedItemSave->Enabled()) << "nothing changed yet";
        d.EditYSMC->SetText("");
        EXPECT_FALSE(PressSave(d)) << "a new style needs a name";
        d.EditYSMC->SetText("房屋类卡片样式");
        EXPECT_FALSE(PressSave(d));
        d.EditYSMC->SetText("设备'乙'样式");
        EXPECT_TRUE(PressSave(d));
        EXPECT_EQ(d.StyleNumber(), 8);
        // The second save must write over style 8. Had it added another style, the count of names
        // like 设备% below would be 2 and not 1.
        d.PanelOf("规格型号")->SimulateMouseDown(vcl::mbLeft, {}, 3, 3);
        EXPECT_TRUE(PressSave(d)) << "a second save changes the style just made";
        Press(d.SpeedItemExit);
    });
    Press(list->SpeedItemAdd);
    EXPECT_THAT(Texts(), ElementsAre("请指定新样式名称。", "样式名重复，请重新设定样式名。"));
    EXPECT_EQ(list->ListBoxYS->Items()[list->ListBoxYS->ItemIndex()], "设备'乙'样式");
    EXPECT_EQ(Scalar("select count(*) from FA_Yslb where ysmc like '设备%'"), "1");
    EXPECT_EQ(Scalar("select '[' + gsdm + ']' from FA_Yslb where ysdm=8"), "[            ]");
    EXPECT_EQ(Scalar("select count(*) from FA_Ys where ysdm=8"), "33");
    EXPECT_EQ(Scalar("select count(*) from FA_Ys where ysdm=1"), "33");
    // The leftover row sat at xleft 1. Finding none there, and 33 rows in all as in style 1, shows
    // that old rows were replaced and not mixed with the copy.
    EXPECT_EQ(Scalar("select count(*) from FA_Ys where ysdm=8 and xmmc='规格型号' and xleft=1"),
              "0");
    // A leftover label row would count as a label layout of the new style and be opened in place
    // of its card.
    EXPECT_EQ(Scalar("select count(*) from FA_Ysout where ysdm=8"), "0");
}

TEST_F(CardStyles, AStyleLackingARequiredItemIsRefusedUnlessTheEditionDoesNotDepreciate) {
    dialogs_.OnModal("FormKpys", [&](vcl::TCustomForm& form) {
        auto& d = dynamic_cast<TFormKpys&>(form);
        // Nine of the eleven items are dropped, all on one point, since the check is about
        // presence and not position. The refusal names the two left out; with accounting kind "0"
        // the same layout is accepted.
        for (const char* item : Required)
            if (std::string(item) != "折旧方法" && std::string(item) != "原值")
                Drag(d, item, 20, 20);
        EXPECT_FALSE(PressSave(d));
        Session().FszAccountingKind = "0";
        EXPECT_TRUE(PressSave(d));
        Press(d.SpeedItemExit);
    });
    EditCardStyle(3, "空白样式", false);
    EXPECT_THAT(Texts(),
                ElementsAre("没有以下卡片项目，录入卡片时无法存盘。\r\n\r\n原值,折旧方法"));
    EXPECT_EQ(Scalar("select count(*) from FA_Ys where ysdm=3"), "9");
}

TEST_F(CardStyles, PanelMenusFontsAndDeletes) {
    dialogs_.OnModal("FormKpys", [&](vcl::TCustomForm& form) {
        auto& d = dynamic_cast<TFormKpys&>(form);
        common::TFXPanel& name = *d.PanelOf("固定资产名称");
        // The right-button press makes this panel the current one and sets up the menu, whose
        // items then act on it. It has to be repeated whenever another panel is meant or the
        // menu's state is to be read afresh.
        name.SimulateMouseDown(vcl::mbRight, {}, 5, 5);
        EXPECT_FALSE(d.MenuItemDelete->Enabled()) << "a protected item";
        // Stands in for the user in the font dialog: the changes go to the dialog's font, and
        // returning true accepts them.
        dialogs_.OnDialog([](vcl::TCommonDialog& dialog) {
            auto& font = dynamic_cast<vcl::TFontDialog&>(dialog).Font();
            font.SetName("黑体");
            font.SetSize(12);
            font.SetStyle({vcl::fsBold, vcl::fsItalic, vcl::fsUnderline});
            return true;
        });
        d.MenuItemFont->Click();
        // The caption names what the next click will do, so it changes once the panel is fixed in
        // place.
        EXPECT_EQ(d.MenuItemMove->Caption(), "固定当前卡片项目位置");
        d.MenuItemMove->Click();
        EXPECT_FALSE(name.Moveable());
        name.SimulateMouseDown(vcl::mbRight, {}, 5, 5);
        EXPECT_EQ(d.MenuItemMove->Caption(), "使当前卡片项目可移动");

        ASSERT_TRUE(d.PanelOf("保存地点"));
        common::TFXPanel& place = *d.PanelOf("保存地点");
        place.SimulateMouseDown(vcl::mbRight, {}, 5, 5);
        EXPECT_TRUE(d.MenuItemDelete->Enabled());
        d.MenuItemDelete->Click();
        // The panel is looked up again by caption; the reference place must not be used once the
        // item has been deleted.
        EXPECT_FALSE(d.PanelOf("保存地点"));
        Press(d.SpeedItemExit);  // asks, and Yes saves
    });
    dialogs_.Answer(vcl::mrYes);
    EditCardStyle(1, "通用卡片样式", false);
    EXPECT_THAT(Texts(), ElementsAre("是否保存样式变动?"));
    // Bold, italic and underline together are stored as the single number 23, and the reopened
    // panel has to show the same value.
    EXPECT_EQ(
        Scalar("select rtrim(xFontName)+' '+convert(varchar,xFontSize)+' '+"
               "convert(varchar,xFontEffect) from FA_Ys where ysdm=1 and xmmc='固定资产名称'"),
        "黑体 12 23");
    EXPECT_EQ(Scalar("select count(*) from FA_Ys where ysdm=1 and xmmc='保存地点'"), "0");
    for (const std::string& panel : Reopened(1, "通用卡片样式"))
        if (panel.rfind("固定资产名称", 0) == 0) {
            EXPECT_THAT(panel, ::testing::EndsWith("黑体 12 23"));
        }
}

TEST_F(CardStyles, ALabelOpensAsItsCardUntilItHasALayoutOfItsOwn) {
    dialogs_.OnModal("FormKpys", [&](vcl::TCustomForm& form) {
        auto& d = dynamic_cast<TFormKpys&>(form);
        EXPECT_FALSE(d.EditYSMC->Enabled());
        // Style 2 has no rows in FA_Ysout yet, so the label starts with the 30 panels of its card.
        EXPECT_EQ(d.Panels().size(), 30u);
        EXPECT_EQ(d.ListBoxKPX->Items()[0], "固定资产卡片") << "the items of its card";
        ASSERT_TRUE(d.PanelOf("建筑面积"));
        d.PanelOf("建筑面积")->SimulateMouseDown(vcl::mbRight, {}, 5, 5);
        d.MenuItemDelete->Click();
        EXPECT_TRUE(PressSave(d));
        Press(d.SpeedItemExit);
    });
    EditCardStyle(2, "房屋类卡片样式", true);
    // Saving the label writes the 29 remaining panels as its own layout and leaves the card at 30.
    // Writing to the wrong table would damage the card layout.
    EXPECT_EQ(Scalar("select count(*) from FA_Ysout where ysdm=2"), "29");
    EXPECT_EQ(Scalar("select count(*) from FA_Ys where ysdm=2"), "30");
}

// A style whose categories carry no cards is deleted with its layouts, for the company
// only; the in-use test looks at every category of the style.
TEST_F(CardStyles, DeletingAStyleTakesOnlyTheCompanysRowsAndNeverAStyleInUse) {
    // Two categories, 06 and 07, use style 5, but the one card is in 0701, below the second. The
    // in-use test must therefore look past 06 and match subcategories by their leading digits.
    // Company B has a style with the same number, which the delete has to leave alone.
    Sql("insert into FA_Yslb (gsdm, ysdm, ysmc) values ('B', 5, '别家样式') "
        "insert into FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xFontName) "
        "values ('B', 5, 9, '规格型号', '0', 1, 1, 100, '宋体') "
        "insert into FA_Ysout (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xFontName) "
        "values (' ', 5, 9, '规格型号', '0', 1, 1, 100, '宋体') "
        "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, kpys) values (' ', '06', '机械', 1, 5) "
        "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, kpys) values (' ', '07', '机床', 1, 5) "
        "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh) "
        "values (' ', 1, 'M1', '0701', '机床', '车床', 1, '张三', '20010301', '0', '0')");
    std::unique_ptr<TFormKpyslb, vcl::FreeDeleter> list(new TFormKpyslb(nullptr));
    const int machines = list->ListBoxYS->Items().IndexOf("机械设备类卡片样式");
    list->ListBoxYS->SimulateSelect(machines);
    EXPECT_EQ(list->SelectedStyle(), 5);
    EXPECT_FALSE(list->SpeedItemDelete->Enabled()) << "category 07 carries a card";
    Sql("delete FA_Kp");
    // The delete button's state is worked out again on refresh, so removing the card from the
    // table needs this press to show.
    Press(list->SpeedItemRefresh);
    EXPECT_TRUE(list->SpeedItemDelete->Enabled());
    dialogs_.Answer(vcl::mrYes);
    Press(list->SpeedItemDelete);
    EXPECT_EQ(Scalar("select count(*) from FA_Yslb where ysdm=5"), "1");
    EXPECT_EQ(Scalar("select rtrim(gsdm) from FA_Yslb where ysdm=5"), "B");
    EXPECT_EQ(Scalar("select count(*) from FA_Ys where ysdm=5 and gsdm=' '"), "0");
    EXPECT_EQ(Scalar("select count(*) from FA_Ys where ysdm=5 and gsdm='B'"), "1");
    EXPECT_EQ(Scalar("select count(*) from FA_Ysout where ysdm=5"), "0");
    EXPECT_EQ(list->ListBoxYS->Items().IndexOf("机械设备类卡片样式"), -1);
    // The selection moves to the entry above the deleted one, so the list is not left without a
    // current style.
    EXPECT_EQ(list->ListBoxYS->ItemIndex(), machines - 1);
    EXPECT_THAT(Texts(), ElementsAre("确定要删除吗?"));
}

TEST_F(CardStyles, TheListPrintsABlankSpecimenOfTheSelectedStyle) {
    std::unique_ptr<TFormKpyslb, vcl::FreeDeleter> list(new TFormKpyslb(nullptr));
    list->ListBoxYS->SimulateSelect(list->ListBoxYS->Items().IndexOf("土地类卡片样式"));
    EXPECT_EQ(list->LabelTitle->Caption(), "土地类卡片样式");
    vcl::TPrinter& printer = vcl::Printer();
    // The last printer in the list is used with an output file, so the specimen can be checked on
    // disk. Printer and file name have to be set before the print click.
    printer.SetPrinterIndex(static_cast<int>(printer.Printers().size()) - 1);
    const std::string pdf = base::paths::TempFolder() + "/specimen.pdf";
    printer.SetOutputFileName(pdf);
    list->SpeedItemPrint->Click();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The size is a rough sign that something was drawn; the text on the page is not examined.
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
}

TEST_F(CardStyles, TheRightsOfTheStyles) {
    // Right 20 covers defining styles, so both the designer and the delete are refused without it;
    // right 21 covers looking at the list. No dialog is scripted, since each refusal has to come
    // before one opens.
    Session().FunctionRights.at(20) = false;
    EditCardStyle(1, "通用卡片样式", false);
    std::unique_ptr<TFormKpyslb, vcl::FreeDeleter> list(new TFormKpyslb(nullptr));
    Press(list->SpeedItemDelete);
    Session().FunctionRights.at(21) = false;
    OpenCardStyleList();
    EXPECT_THAT(Texts(), ElementsAre("对不起,你没有定义卡片样式的权限。",
                                          "对不起,你没有定义卡片样式的权限。",
                                          "对不起,你没有查阅卡片样式的权限。"));
    // Five presets and the empty style 3: the refused delete removed nothing.
    EXPECT_EQ(Scalar("select count(*) from FA_Yslb"), "6");
}

TEST_F(CardStyles, PicturesOfTheStyleListAndTheDesigner) {
    std::unique_ptr<TFormKpyslb, vcl::FreeDeleter> list(new TFormKpyslb(nullptr));
    list->Show();
    const testsupport::Picture listed = testsupport::GrabPicture(*list, "card-style-list.png");
    // A window inside the main window is grabbed with its frame.
    EXPECT_GE(listed.Width, list->ClientWidth());
    EXPECT_GE(listed.Height, list->ClientHeight());
    EXPECT_GT(listed.InkedPixels(), 200) << "the styles' names are drawn";
    // Set inside the handler. If the designer never opened, the checks in there would not run and
    // nothing else would report it.
    bool designed = false;
    dialogs_.OnModal("FormKpys", [&](vcl::TCustomForm& form) {
        const testsupport::Picture picture =
            testsupport::GrabPicture(form, "card-style-designer.png");
        EXPECT_GE(picture.Width, form.ClientWidth());
        EXPECT_GT(picture.InkedPixels(), 200);
        designed = true;
    });
    EditCardStyle(2, "房屋类卡片样式", false);
    EXPECT_TRUE(designed);
}

}  // namespace
}  // namespace assetdesk::testing

/*
 * Prints asset cards into a preview and reads the recorded drawing calls of its pages, to check
 * which cards a range selects, which style each takes and what its tables hold. The setup stores
 * six cards, five of them with a category that names a style, plus devices and a change record for
 * the office card. PrintAssetCards with true fills the preview pages, with false it sends the same
 * run to the printer. The last test stands apart and checks the window that lists depreciation
 * exceptions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "assetdesk/cardstyles/cardprint.h"
#include "assetdesk/checks/formjsreport.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/session.h"
#include "assetdeskfixture.h"
#include "common/print/preview/wpagelist.h"
#include "common/print/preview/wpreviewfrm.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "platform/vcl/printer.h"

namespace assetdesk::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Keeps the order of drawing, which the check of neighbouring table cells relies on. Texts drawn
// by other kinds of call are not included.
std::vector<std::string> PageTexts(const common::TWPagePicture& page) {
    std::vector<std::string> texts;
    for (const common::TPageCall& call : page.Calls())
        if (call.Kind == common::TPageCall::pcTextOut) texts.push_back(call.Text);
    return texts;
}

// Counts strokes, one for each line drawn to an end point.
int Lines(const common::TWPagePicture& page) {
    int lines = 0;
    for (const common::TPageCall& call : page.Calls())
        if (call.Kind == common::TPageCall::pcLineTo) ++lines;
    return lines;
}

// One card of each preset style's category (房屋 2, 运输设备 4, 机械设备 5, 土地 7, 办公设备
// 1) and a card whose category is unknown; the office card has two attached devices and a
// change record.
class CardPrinting : public AssetDeskFixture {
public:
    CardPrinting() : AssetDeskFixture(ServerLink::Plain) {}
    void SetUp() override {
        // The books in their first month, January 2001, as the dates of these tests expect.
        Sql("update FA_rq set rq='20010101'");
        ScriptLogin(Admin, "20010115");
        ASSERT_TRUE(app_->Start());
        app_->MainForm()->Show();
        vcl::TPrinter& p = vcl::Printer();
        // Chooses the last printer, which writes PDF files, so that the real print run needs no
        // device.
        p.SetPrinterIndex(static_cast<int>(p.Printers().size()) - 1);
        struct Card {
            const char* lbdm;
            const char* lbmc;
            int kpys;
            const char* gddm;
            const char* gdmc;
        };
        // Style 0 marks the card whose category gets no row in FA_Gdlb. Cards are numbered 1 to 6
        // in this order, and the printed pages follow it. The name with both kinds of quotes tests
        // the quoting on the way in and out.
        const Card cards[] = {{"01", "房屋", 2, "0101001", "O'Brien \"一号\"办公楼"},
                              {"02", "运输设备", 4, "0201001", "解放牌货车"},
                              {"03", "机械设备", 5, "0301001", "数控车床"},
                              {"04", "土地", 7, "0401001", "厂区土地"},
                              {"05", "办公设备", 1, "0501001", "联想电脑"},
                              {"99", "无类别", 0, "9901001", "不打印的卡"}};
        int kpbh = 0;
        for (const Card& c : cards) {
            if (c.kpys)
                Sql(std::string(
                        "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, kpys) values (' ', '") +
                    c.lbdm + "', '" + c.lbmc + "', 2, " + std::to_string(c.kpys) + ")");
            // All six cards share the entry date 20010110, the amount 125000.5 and depreciation
            // method 2; the range and text checks below count on these values.
            Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, lrr, lrrq, "
                "bzpz, ysh, bmmc, sybm, zkmc, yjnx, ksrq) values (' ', " +
                std::to_string(++kpbh) + ", '" + c.gddm + "', '" + c.lbdm + "', '" + c.lbmc +
                "', " + base::QuotedStr(c.gdmc) +
                ", 2, 125000.5, '张三', '20010110', '0', '1', '行政部', '财务科', '在用', 10, "
                "'20000101')");
        }
        // The second device has quantity and amount 0 on purpose, for the check of empty cells.
        Sql("insert into FA_Fssb (gsdm, gddm, sbbh, sbh, sbmc, ggxh, dw, sl, zz, syrq) values "
            "(' ', '0501001', 1, 'P-01', '激光打印机', 'LJ1020', '台', 2, 3200, '20010105') "
            "insert into FA_Fssb (gsdm, gddm, sbbh, sbh, sbmc, ggxh, dw, sl, zz, syrq) values "
            "(' ', '0501001', 2, 'U-07', '不间断电源', 'UPS500', '台', 0, 0, '20010105') "
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 1, '0501001', 'Y', '行政部', '财务科', '调拨', '20010112', "
            "'李四', '0', '0')");
        printer_ = std::make_unique<common::TWPrinter>(nullptr);
        // Lets PrintAssetCards return at once with the preview left open, so that its pages can be
        // read.
        printer_->SetPreviewFormModal(false);
        dialogs_.ClearMessages();
    }
    void TearDown() override {
        // The preview form goes before the printer it belongs to.
        if (printer_ && printer_->PreviewForm()) vcl::Free(printer_->PreviewForm());
        printer_.reset();
    }
    // There is no page list until something has been previewed, and that counts as 0 pages.
    int Pages() const { return printer_->PageList() ? printer_->PageList()->Count() : 0; }

    std::unique_ptr<common::TWPrinter> printer_;
};

TEST_F(CardPrinting, EachCardPrintsInItsCategorysStyleWithItsDevicesAndChanges) {
    TCardPrintRange range;
    range.WithDevices = true;
    range.WithChanges = true;
    PrintAssetCards(*printer_, range, true);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    ASSERT_EQ(Pages(), 5) << "the card of an unknown category is left out, with no page";
    const auto house = PageTexts(*printer_->GetPage(1));
    // Method 2 is printed by its name, and the amount appears as stored, without grouping.
    for (const char* text : {"固定资产卡片", "建筑面积", "固定资产名称", "O'Brien \"一号\"办公楼",
                             "0101001", "房屋", "125000.5", "平均年限法（一）", "行政部"})
        EXPECT_THAT(house, Contains(text)) << text;
    EXPECT_THAT(house, Contains("附属设备")) << "every card has its tables when asked";
    EXPECT_THAT(PageTexts(*printer_->GetPage(2)), Contains("解放牌货车"));
    EXPECT_THAT(PageTexts(*printer_->GetPage(4)), Contains("厂区土地"));

    const auto office = PageTexts(*printer_->GetPage(5));
    for (const char* text : {"联想电脑", "附属设备", "设备名称", "激光打印机", "LJ1020", "3200",
                             "20010105", "不间断电源", "变动记录", "部门转移", "调拨", "李四"})
        EXPECT_THAT(office, Contains(text)) << text;
    // A quantity or amount of 0 leaves its cell empty.
    auto ups = std::find(office.begin(), office.end(), "不间断电源");
    ASSERT_NE(ups, office.end());
    // The six cells after the name are number, model, unit, quantity, amount and date. The two
    // zero values are still drawn, as empty texts, so the later cells keep their places.
    EXPECT_EQ(std::vector<std::string>(ups + 1, ups + 7),
              (std::vector<std::string>{"U-07", "UPS500", "台", "", "", "20010105"}));

    // The same run to the PDF printer; with TAVO_SCREENSHOTS set the file is kept there.
    const char* shots = std::getenv("TAVO_SCREENSHOTS");
    const std::string pdf =
        (shots ? std::string(shots) : base::paths::TempFolder()) + "/asset-cards.pdf";
    vcl::Printer().SetOutputFileName(pdf);
    // Passing false prints instead of previewing, with the same range and therefore the same
    // cards.
    PrintAssetCards(*printer_, range, false);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 2000u);
}

TEST_F(CardPrinting, ABlankCardShowsCaptionsUnderlinesAndRulesOnly) {
    TCardPrintRange range;
    // A blank style prints one empty form of that style and no stored card, so the wish for device
    // tables has no effect either.
    range.BlankStyle = 2;
    range.WithDevices = true;
    PrintAssetCards(*printer_, range, true);
    ASSERT_EQ(Pages(), 1);
    const common::TWPagePicture page = *printer_->GetPage(1);
    const auto texts = PageTexts(page);
    // One title and 27 items make 28 texts; the underlines and the two rules below make 29 lines.
    EXPECT_EQ(texts.size(), 28u) << "the title and the 27 items of the style's 30 rows";
    EXPECT_THAT(texts, Not(Contains("0101001")));
    EXPECT_THAT(texts, Not(Contains("附属设备")));
    EXPECT_EQ(Lines(page), 27 + 2) << "an underline per item and the two thick rules";
}

TEST_F(CardPrinting, TheRangeSelectsCardsAndAnEmptyOneSaysSo) {
    // Adds an item number that the program does not know to style 7, the style of category 04, so
    // that the one page of the next run has to deal with it.
    Sql("insert into FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xFontName, "
        "xFontSize, xFontColor) values (' ', 7, 999, '无此项目', '0', 20, 500, 280, '宋体', 9, 0)");
    TCardPrintRange range;
    range.CategoryPrefix = "04";
    PrintAssetCards(*printer_, range, true);
    ASSERT_EQ(Pages(), 1);
    const auto texts = PageTexts(*printer_->GetPage(1));
    EXPECT_THAT(texts, Contains("厂区土地"));
    EXPECT_THAT(texts, Contains("无此项目")) << "an unknown item prints its caption";

    // The quote must reach the database as part of the value: the run ends with the message about
    // an empty range and not with a statement error.
    range.CategoryPrefix = "0'5";
    PrintAssetCards(*printer_, range, true);
    // The range object is used again, so the prefix is emptied before the card numbers and the
    // date take over.
    range.CategoryPrefix.clear();
    range.FirstCard = 2;
    range.LastCard = 3;
    // One day after the entry date of the cards, so cards 2 and 3 both fall out. With 20010110
    // they return, which shows that the lower bound is inclusive.
    range.FromDate = "20010111";
    PrintAssetCards(*printer_, range, true);
    EXPECT_THAT(Texts(), ElementsAre("选择范围内没有卡片。", "选择范围内没有卡片。"));
    range.FromDate = "20010110";
    PrintAssetCards(*printer_, range, true);
    EXPECT_EQ(Pages(), 2);

    // The department bounds the range by its code as a prefix that matches itself only.
    Sql("update FA_Kp set bmdm = '0101' where gddm = '0201001' "
        "update FA_Kp set bmdm = '02' where gddm = '0301001'");
    // A fresh range, so that the card numbers and the date set above do not narrow this one.
    // Department 0101 begins with 01, while 02 does not.
    TCardPrintRange byDepartment;
    byDepartment.DepartmentPrefix = "01";
    PrintAssetCards(*printer_, byDepartment, true);
    ASSERT_EQ(Pages(), 1);
    EXPECT_THAT(PageTexts(*printer_->GetPage(1)), Contains("解放牌货车"));
    dialogs_.ClearMessages();
    // As a pattern the underscore would match both 0101 and 02. Finding no card shows that it is
    // compared as a plain character.
    byDepartment.DepartmentPrefix = "0_";
    PrintAssetCards(*printer_, byDepartment, true);
    EXPECT_THAT(Texts(), ElementsAre("选择范围内没有卡片。"));
}

TEST_F(CardPrinting, TheExceptionListShowsEveryLineAndClosesByOk) {
    // The handler is registered before the call because the window is modal: it runs while the
    // window is open and has to close it, or the call would not return.
    dialogs_.OnModal("FormJSReport", [](vcl::TCustomForm& form) {
        auto& report = dynamic_cast<TFormJSReport&>(form);
        EXPECT_EQ(report.Caption(), "折旧计算异常信息列表");
        EXPECT_TRUE(report.REJSExpReport->ReadOnly());
        // The text arrives as one string, and its line break splits it into two lines of the list.
        EXPECT_THAT(report.REJSExpReport->Lines().ToVector(),
                    ElementsAre("卡片 0101001：已提足折旧", "卡片 0201001：原值为零"));
        if (const char* shots = std::getenv("TAVO_SCREENSHOTS"))
            vcl::GrabToPng(report, std::string(shots) + "/depreciation-exceptions.png");
        report.BitBtnOK->Click();
        EXPECT_EQ(report.ModalResult(), vcl::mrOk);
    });
    ShowDepreciationExceptions("卡片 0101001：已提足折旧\r\n卡片 0201001：原值为零");
    // Confirms that the window really opened; without it the checks in the handler would not have
    // run at all.
    EXPECT_EQ(dialogs_.ModalForms().back(), "FormJSReport");
}

}  // namespace
}  // namespace assetdesk::testing

// The bank pay-out window opened from the main menu: the layout stored and the list built on
// OK, the conditions narrowing it, and the file of each kind against the bytes written out
// here by hand (GBK); an amount wider than its field refused with no file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/print/exports/formhfexpandprint.h"
#include "paydesk/bankforms/formbankdfgzylb.h"
#include "paydesk/bankforms/formbmgzxszout.h"
#include "paydesk/bankforms/formyhdfxz.h"
#include "paydesk/bankforms/formyhgssz.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/paysession.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/bde/dbf.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/speedbar.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

// The names and titles as GBK bytes.
const std::string Zhang = "\xD5\xC5\xC8\xFD";            // 张三
const std::string Ouyang = "\xC5\xB7\xD1\xF4\xC3\xF7";   // 欧阳明 (欧阳明月 cut to six bytes)
const std::string Li = "\xC0\xEE\xCB\xC4";               // 李四
const std::string Account = "\xB8\xF6\xC8\xCB\xD5\xCB\xBA\xC5";  // 个人账号
const std::string Name = "\xD6\xB0\xD4\xB1\xD0\xD5\xC3\xFB";     // 职员姓名
const std::string NetPay = "\xCA\xB5\xB7\xA2\xBA\xCF\xBC\xC6";   // 实发合计
const std::string PayDate = "\xB7\xA2\xB7\xC5\xCA\xB1\xBC\xE4";  // 发放时间
const std::string RunTitle = "\xB7\xA2\xB7\xC5\xB4\xCE\xCA\xFD";      // 发放次数
const std::string Number = "\xB1\xE0  \xBA\xC5";                // 编  号
const std::string Total = "3\xC8\xCB \xBA\xCF\xBC\xC6" "1227";  // 3人 合计1227

class BankPayout : public PayDeskFixture {
protected:
    void SetUp() override {
        std::string sql =
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '01', '行政部')\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '02', '生产部')\n"
            "insert into GZ_ZYLX (gsdm, lxdm, lxmc) values (' ', '1', '在编')\n"
            "insert into GZ_Yh (gsdm, yhdm, yhname, FixWidth, bwf, fgf, xmyh, fjxx, hang) values "
            "(' ', 'B1', '工商银行', '1', ' ', ',', '\"', '[人数]人 合计[实发合计]', '0')\n"
            "insert into GZ_Yh (gsdm, yhdm, yhname) values (' ', 'B2', '农业银行')\n";
        const char* layout[][6] = {{"grzh", "C", "12", "0", "01+1"}, {"zyxm", "C", "6", "0", "02+1"},
                                   {"sfhj", "N", "9", "2", "030+"}, {"ffDate", "D", "8", "0", "041+"},
                                   {"ffcs", "I", "3", "0", "050+"}};
        for (const auto& row : layout)
            sql += std::string("insert into GZ_YHDATA (gsdm, yhdm, yhname, data, DataType, DataLen, dataDec, ") +
                   "BackData) values (' ', 'B1', '工商银行', '" + row[0] + "', '" + row[1] + "', " + row[2] +
                   ", " + row[3] + ", '" + row[4] + "')\n";
        const char* staff[][5] = {{"Z1", "张三", "622201", "1234.5", "01"},
                                  {"Z2", "欧阳明月", "622202", "-7.5", "01"},
                                  {"Z3", "李四", "622203", "0", "02"},
                                  {"Z4", "王五", "622204", "500", "01"}};
        for (const auto& s : staff)
            sql += std::string("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, yhdm, ") +
                   "grzh, ffDate, ffcs, sfhj) values (' ', '2001', '01', '普通工资类别', '" + s[4] +
                   "', '1', '在编', '" + s[0] + "', '" + s[1] + "', '" + (s[0][1] == '4' ? "B2" : "B1") +
                   "', '" + s[2] + "', '20010310', 2, " + s[3] + ")\n";
        Sql(sql);
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        dialogs_.ClearMessages();
        app_->MainForm()->MenuItem("NYHDF").Click();
        form_ = dynamic_cast<TFormYHGSSZ*>(app_->MainForm()->FindMDIChild("银行代发"));
        ASSERT_NE(form_, nullptr);
    }
    // Writes the file through 文件输出 with the save dialog answered, and reads its bytes.
    std::string Output(const std::string& name) {
        const std::string path = ::testing::TempDir() + "/" + name;
        std::filesystem::remove(path);
        dialogs_.OnDialog([path](vcl::TCommonDialog& dialog) {
            dynamic_cast<vcl::TSaveDialog&>(dialog).SetFileName(path);
            return true;
        });
        form_->SpeedItem("SpeedItemOut").Click();
        std::ifstream in(path, std::ios::binary);
        if (!in) return "(no file)";
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::vector<std::string> ListRow(int r) {
        std::vector<std::string> cells;
        for (int c = 0; c < form_->WStringgridYHDF->ColCount(); ++c) cells.push_back(form_->WStringgridYHDF->Cells(c, r));
        return cells;
    }
    TFormYHGSSZ* form_ = nullptr;
};

TEST_F(BankPayout, TheLayoutAndTheFileOfEachKindByteForByte) {
    EXPECT_EQ(form_->ComboBoxYHMC->Text(), "工商银行");
    EXPECT_TRUE(form_->RadioButtonDCWJ->Checked());
    EXPECT_EQ(form_->MemoOut->Text(), "[人数]人 合计[实发合计]");
    EXPECT_EQ(form_->WStringgridWJGSSZ->RowCount(), 6);
    EXPECT_EQ(form_->WStringgridWJGSSZ->Cells(0, 3), "实发合计");
    EXPECT_EQ(form_->WStringgridWJGSSZ->Cells(6, 3), "零在前");
    form_->PageControlGSDY->SetActivePage(form_->TabSheetWJGSSZ);
    testsupport::Picture editor = testsupport::GrabPicture(*form_, "paydesk-banklayout.png");
    EXPECT_GT(editor.InkedPixels(), 1500);

    form_->BitBtnOk->Click();
    ASSERT_TRUE(form_->ListBuilt) << ::testing::PrintToString(Texts());
    EXPECT_EQ(form_->NotebookYHSZ->PageIndex(), 1);
    EXPECT_EQ(form_->LabelCount->Caption(), "人数:3");
    EXPECT_EQ(form_->TotalLineText, "3人 合计1227");
    EXPECT_THAT(ListRow(1), ElementsAre("000001", "622201", "张三", "1234.50", "20010310", "2"));
    EXPECT_THAT(ListRow(2), ElementsAre("000002", "622202", "欧阳明", "-7.50", "20010310", "2"));
    EXPECT_THAT(ListRow(4), ElementsAre("", "合计", "", "1227.00", "", "6"));
    testsupport::KeepPicture(*form_, "paydesk-bankpayout-list.png");
    // Every caption of the list's speed bar fits its button (文件输出 ran into its neighbours).
    vcl::TRecordingCanvas measure;
    measure.Font().Assign(form_->SpeedBarYHDF->Font());
    for (int section = 0; section < form_->SpeedBarYHDF->SectionCount(); ++section)
        for (int i = 0; i < form_->SpeedBarYHDF->ItemsCount(section); ++i) {
            const std::string& caption = form_->SpeedBarYHDF->Items(section, i)->Caption();
            EXPECT_LE(measure.TextWidth(caption), form_->SpeedBarYHDF->BtnWidth()) << caption;
        }
    // Each item column holds its title and a value as long as the layout's field allows: an
    // account of twelve digits, a name of six bytes, a net pay of nine with two decimals as the
    // list groups it, an eight-digit date, a three-digit run (the account ran past its column).
    const char* longest[] = {"000000000000", "欧阳明", "000,000.00", "00000000", "000"};
    auto* list = form_->WStringgridYHDF;
    for (int c = 1; c < list->ColCount(); ++c) {
        measure.Font().Assign(form_->WStringgridYHDF->Column(c)->Font());
        const int room = list->ColWidths(c) - 4;  // the cell's line and the text's inset
        EXPECT_LE(measure.TextWidth(longest[c - 1]), room) << list->Cells(c, 0);
        EXPECT_LE(measure.TextWidth(list->Cells(c, 0)), room) << list->Cells(c, 0);
    }

    const std::string crlf = "\r\n";
    const std::string titles = NetPay + PayDate + RunTitle;
    EXPECT_EQ(Output("fixed.txt"),
              Total + crlf + "    " + Account + Name + " " + titles + crlf +
              "622201      " + Zhang + "  001234.50" "20010310" "002" + crlf +
              "622202      " + Ouyang + "0000-7.50" "20010310" "002" + crlf +
              "622203      " + Li + "  000000.00" "20010310" "002" + crlf);

    // Without the decimal point, with two-digit years and numbers, the total line last.
    form_->CheckBoxDec->Click();
    form_->RadioButtonLiu->Click();
    form_->CheckBoxOutBH->Click();
    form_->RadioButtonLast->Click();
    EXPECT_EQ(Output("fixed2.txt"),
              Number + "    " + Account + Name + " " + titles + crlf +
              "000001" "622201      " + Zhang + "  000123450" "  010310" "002" + crlf +
              "000002" "622202      " + Ouyang + "00000-750" "  010310" "002" + crlf +
              "000003" "622203      " + Li + "  000000000" "  010310" "002" + crlf + Total + crlf);

    // Delimited: separator ";" and the single quote, never padded, no total line.
    form_->RadioButtonBDCWJ->Click();
    form_->ComboBoxFGF->SetItemIndex(2);
    form_->ComboBoxKXMFH->SetItemIndex(1);
    form_->CheckBoxDec->Click();   // the point back
    form_->CheckBoxOutBH->Click();  // no numbers
    form_->RadioButtonBa->Click();
    const auto q = [](const std::string& v) { return "'" + v + "'"; };
    EXPECT_EQ(Output("delimited.txt"),
              q(Account) + ";" + q(Name) + ";" + q(NetPay) + ";" + q(PayDate) + ";" + q(RunTitle) + crlf + crlf +
              "'622201';" + q(Zhang) + ";'1234.50';'20010310';'2'" + crlf +
              "'622202';" + q(Ouyang) + ";'-7.50';'20010310';'2'" + crlf +
              "'622203';" + q(Li) + ";'0.00';'20010310';'2'" + crlf);

    // The table kind makes a file; no kind at all is asked for.
    form_->RadioButtonSJKWJ->Click();
    EXPECT_NE(Output("table.dbf"), "(no file)");
    dialogs_.ClearMessages();
    for (vcl::TRadioButton* r : {form_->RadioButtonDCWJ, form_->RadioButtonBDCWJ, form_->RadioButtonSJKWJ})
        r->SetChecked(false);
    form_->SpeedItem("SpeedItemOut").Click();
    EXPECT_THAT(Texts(), ElementsAre("请设置银行代发文件方式。"));
    EXPECT_EQ(form_->NotebookYHSZ->PageIndex(), 0);
}

TEST_F(BankPayout, AnAmountWiderThanItsFieldIsRefusedAndTheLayoutIsCheckedOnOk) {
    form_->WStringgridWJGSSZ->SetCells(2, 3, "6");  // 实发合计 at six bytes
    // Widths below the items' own are kept.
    dialogs_.AnswerWith([](const vcl::TDialogMessage&) { return vcl::mrYes; });
    form_->BitBtnOk->Click();
    ASSERT_TRUE(form_->ListBuilt) << ::testing::PrintToString(Texts());
    EXPECT_THAT(Texts(), ::testing::Contains("项目：实发合计对应的字段长度小于项目原有字段长度，可能造成数据丢失，是否保持定义的数据。"));
    EXPECT_EQ(Scalar("select DataLen from GZ_YHDATA where yhdm='B1' and data='sfhj'"), "6");
    dialogs_.ClearMessages();
    EXPECT_EQ(Output("wide.txt"), "(no file)");
    EXPECT_THAT(Texts(), ElementsAre("职员Z1 张三的项目实发合计的值1234.50超出字段长度6，银行代发文件没有输出。"));

    // Back to the settings: an unknown item is refused on its row.
    form_->SpeedItem("SpeedItemGSSZ").Click();
    form_->WStringgridWJGSSZ->SetCells(0, 2, "没有的项");
    dialogs_.ClearMessages();
    form_->BitBtnOk->Click();
    EXPECT_EQ(Texts().back(), "输入的项目名称不存在，请重新输入！");
    EXPECT_EQ(form_->WStringgridWJGSSZ->Row(), 2);
    EXPECT_EQ(form_->PageControlGSDY->ActivePage(), form_->TabSheetWJGSSZ);
}

// The layout is the user's to type: a width typed into its cell is what OK stores.
TEST_F(BankPayout, TheLayoutIsTypedIntoItsCells) {
    form_->PageControlGSDY->SimulateSelectTab(1);
    common::TWStringgrid& grid = *form_->WStringgridWJGSSZ;
    grid.SetFocus();
    const vcl::TRect cell = grid.CellRect(2, 3);  // 实发合计's width
    const int x = cell.Left + cell.Width() / 2, y = cell.Top + cell.Height() / 2;
    grid.SimulateMouseDown(vcl::mbLeft, {}, x, y);
    grid.SimulateMouseUp(vcl::mbLeft, {}, x, y);
    grid.SimulateKeyDown(vcl::VK_F2);
    ASSERT_NE(grid.InplaceEditor(), nullptr);
    ASSERT_TRUE(grid.InplaceEditor()->Visible());
    grid.InplaceEditor()->SetText("");
    grid.InplaceEditor()->SimulateTyping("10");
    grid.InplaceEditor()->SimulateKeyDown(vcl::VK_UP);
    EXPECT_EQ(grid.Cells(2, 3), "10");
    form_->BitBtnOk->Click();
    ASSERT_TRUE(form_->ListBuilt) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Scalar("select DataLen from GZ_YHDATA where yhdm='B1' and data='sfhj'"), "10");
}

TEST_F(BankPayout, RowsAreAddedAndDeletedOnTheFormatTabOnly) {
    EXPECT_FALSE(form_->SpeedItem("SpeedItemAddYHGSSZ").Enabled());  // the file type tab
    form_->PageControlGSDY->SimulateSelectTab(1);
    ASSERT_TRUE(form_->SpeedItem("SpeedItemDeleteYHGSSZ").Enabled());
    form_->SpeedItem("SpeedItemAddYHGSSZ").Click();
    EXPECT_EQ(form_->WStringgridWJGSSZ->RowCount(), 7);
    form_->WStringgridWJGSSZ->SetRow(2);
    dialogs_.Answer(vcl::mrOk);
    form_->SpeedItem("SpeedItemDeleteYHGSSZ").Click();
    EXPECT_EQ(Texts().back(), "您确定要删除项目职员姓名吗？");
    EXPECT_EQ(Scalar("select count(*) from GZ_YHDATA where yhdm='B1'"), "4");
    EXPECT_EQ(form_->WStringgridWJGSSZ->RowCount(), 5);  // reloaded: the four stored rows
    EXPECT_EQ(form_->WStringgridWJGSSZ->Cells(0, 2), "实发合计");
}

TEST_F(BankPayout, TheConditionsNarrowTheListAndTheDepartmentItems) {
    form_->BitBtnOk->Click();
    ASSERT_TRUE(form_->ListBuilt);
    dialogs_.OnModal("FormYHDFXZ", [](vcl::TCustomForm& shown) {
        auto& dialog = dynamic_cast<TFormYHDFXZ&>(shown);
        EXPECT_EQ(dialog.ListBoxBMYX->Items().Count(), 2);  // every department chosen at first
        EXPECT_EQ(dialog.ListBoxBMDX->Items().Count(), 0);
        dialog.ListBoxBMYX->SetSelected(1, true);  // 02 生产部 back
        dialog.ButtonBack->Click();
        EXPECT_EQ(dialog.ListBoxBMDX->Items().ToVector(), std::vector<std::string>{"02  生产部"});
        dialog.BitBtnOk->Click();
    });
    form_->SpeedItem("SpeedItemSelOut").Click();
    EXPECT_EQ(form_->PayoutBMList.Count(), 1);
    EXPECT_EQ(form_->LabelCount->Caption(), "人数:2");
    EXPECT_EQ(form_->TotalLineText, "2人 合计1227");

    Sql("insert into GZ_BMGZXMSZ (gsdm, lbdm, bmdm, gzdm) values (' ', '01', '01', 12)\n"
        "insert into GZ_BMGZXMSZ (gsdm, lbdm, bmdm, gzdm) values (' ', '01', '02', 13)\n"
        "insert into GZ_BMGZXMSZ (gsdm, lbdm, bmdm, gzdm) values (' ', '02', '01', 14)");
    testsupport::TempFolder out;
    dialogs_.OnModal("FormBMGZXSZOut", [&](vcl::TCustomForm& shown) {
        auto& items = dynamic_cast<TFormBMGZXSZOut&>(shown);
        EXPECT_EQ(items.ClientDataSetShow.RecordCount(), 1);  // department 01, category 01 only
        EXPECT_EQ(common::FieldText(items.ClientDataSetShow, "name"), "基本工资");
        EXPECT_EQ(common::FieldText(items.ClientDataSetShow, "bmmc"), "行政部");
        // 输出 writes the table through the payroll export's dialog.
        dialogs_.OnModal("FormHFExpandPrint", [&](vcl::TCustomForm& form) {
            auto& dialog = dynamic_cast<common::TFormHFExpandPrint&>(form);
            dialog.ComboBoxFileStyle->SetItemIndex(common::hkDbf);
            dialog.FilenameEditFileName->SetText(out.Path() + "/items");
            dialog.BitBtnOut->Click();
        });
        items.BitBtnOut->Click();
        items.BitBtnClose->Click();
    });
    form_->MenuItem("NSCBMGZXZL").Click();
    const bde::DbfTable table(out.Path() + "/items.dbf");
    ASSERT_EQ(table.RecordCount(), 1u);
    EXPECT_EQ(table.ReadRecord(0).AsString("BMDM"), "01");
    EXPECT_EQ(table.ReadRecord(0).AsString("NAME"), "基本工资");

    // Every department moved out: nothing is paid out.
    dialogs_.OnModal("FormYHDFXZ", [](vcl::TCustomForm& shown) {
        auto& dialog = dynamic_cast<TFormYHDFXZ&>(shown);
        dialog.ButtonAllBack->Click();
        dialog.BitBtnOk->Click();
    });
    form_->SpeedItem("SpeedItemSelOut").Click();
    EXPECT_EQ(form_->LabelCount->Caption(), "人数:0");
    EXPECT_EQ(form_->TotalLineText, "0人 合计");
}

TEST_F(BankPayout, TheWageReportOfABankShowsItsLayoutsItemsForTheRunChosen) {
    dialogs_.OnModal("FormBankDFgzYLbTj", [](vcl::TCustomForm& shown) {
        auto& dialog = dynamic_cast<TFormBankDFgzYLbTj&>(shown);
        EXPECT_EQ(dialog.Boxes.ComboBoxBank->Text(), "工商银行");
        EXPECT_EQ(dialog.Boxes.SpinEdityear->Value(), 2001);
        EXPECT_FALSE(dialog.Boxes.SpinEdityear->Enabled());  // one pay year only
        EXPECT_EQ(dialog.Boxes.SpinEditCS->Value(), 2);
        dialog.BitBtnOk->Click();
    });
    // The main menu keeps its item hidden in a single-company set: its command runs the opener.
    RunOpener("OpenBankPayoutListConditions", "银行代发工资一览表");
    auto* report = dynamic_cast<TFormBankDFgzYLb*>(app_->MainForm()->FindMDIChild("银行代发工资一览表"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->ClientDataSetList.RecordCount(), 3);
    EXPECT_EQ(report->THDBGridJtgs_Show->Columns().Count(), 5);
    EXPECT_TRUE(report->SpeedItem("SpeedItemFilter").Enabled());
    EXPECT_FALSE(report->SpeedItem("SpeedItemUndo").Enabled());
    testsupport::KeepPicture(*report, "paydesk-bankpayout-report.png");

    struct Case {
        int run;
        const char* message;
    } cases[] = {{5, "对不起，2001年只发了2 次工资，请重新输入!"}, {0, "对不起，发放工资次数为大于零的数!"}};
    for (const Case& c : cases) {
        dialogs_.ClearMessages();
        report->Boxes.SpinEditCS->SetText(std::to_string(c.run));
        report->SpeedItem("refresh").Click();
        EXPECT_THAT(Texts(), ElementsAre(c.message));
    }
    report->Boxes.SpinEditCS->SetValue(2);
    dialogs_.ClearMessages();
    report->Boxes.ComboBoxBank->SimulateSelect(1);  // 农业银行 has no layout
    EXPECT_THAT(Texts(), ElementsAre("农业银行：代发工资的数据格式没有定义。"));
    EXPECT_FALSE(report->ClientDataSetList.Active());
}

}  // namespace
}  // namespace paydesk::testing

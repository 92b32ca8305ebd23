/*
 * Checks how print settings survive storage and shape the printed page, for a list component and a
 * voucher component. The record tests turn a record into a fixed number of bytes and back, with
 * marked reserved bytes that have to come through. The component tests work on the form of the
 * shared fixture: a name is set, Loaded reads the record kept under it and BeforeDestruction
 * writes it, so the order of these calls matters. The last test prints a small bill twice, first
 * as a preview whose drawing calls are searched, then to a file.
 */
#include "common/print/engine/sprint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/controls/gridcol.h"
#include "common/controls/gridlayout.h"
#include "common/controls/thstringgrid.h"
#include "common/print/records/printfolder.h"
#include "common/print/engine/pzprint.h"
#include "common/print/records/pzprintrecord.h"
#include "common/print/records/sprintrecord.h"
#include "common/print/tests/printfixture.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/printer.h"

namespace common {
namespace {

namespace fs = std::filesystem;

// Each number differs from the others, so two swapped fields show up in a comparison.
TSPrintPage SamplePage() {
    TSPrintPage page;
    page.LeftMargin = 12.5;
    page.RightMargin = 8.25;
    page.TopMargin = 20;
    page.BottomMargin = 15.75;
    page.Width = 241;
    page.Length = 139.5;
    page.PaperSize = 11;
    page.Orientation = vcl::poLandscape;
    return page;
}

// A setting added to TSPrintPage needs a line here and a value in SamplePage, or the round trips
// pass without covering it.
void ExpectSamePage(const TSPrintPage& a, const TSPrintPage& b) {
    EXPECT_DOUBLE_EQ(a.LeftMargin, b.LeftMargin);
    EXPECT_DOUBLE_EQ(a.RightMargin, b.RightMargin);
    EXPECT_DOUBLE_EQ(a.TopMargin, b.TopMargin);
    EXPECT_DOUBLE_EQ(a.BottomMargin, b.BottomMargin);
    EXPECT_DOUBLE_EQ(a.Width, b.Width);
    EXPECT_DOUBLE_EQ(a.Length, b.Length);
    EXPECT_EQ(a.PaperSize, b.PaperSize);
    EXPECT_EQ(a.Orientation, b.Orientation);
}

TEST(SPrintRecords, ListRecordRoundTripKeepsEveryFieldAndTheReservedBytes) {
    // Starting from stored bytes instead of a fresh record matters: FromBytes has to remember
    // bytes that belong to no field so that ToBytes can write them back.
    Bytes stored(TSPrintRecord::Size, 0);
    for (std::size_t i : {188u, 200u, 228u, 266u, 308u, 391u}) stored[i] = 0xA5;  // reserved
    TSPrintRecord r = *TSPrintRecord::FromBytes(stored);
    r.Page = SamplePage();
    r.WordOffsetX = 4;
    r.WordOffsetY = -2;
    r.Option = 0x1F3;
    r.UserMarkDesc = std::string(50, 'd');
    r.UserMarkPic = "/标志/图.bmp";
    r.FontSize = 11;
    r.Flag = true;
    r.Text = "备用文字";
    const Bytes bytes = r.ToBytes();
    // Absolute offsets pin the stored layout, so a moved field fails here even when reading and
    // writing still agree with each other.
    ASSERT_EQ(bytes.size(), 392u);
    EXPECT_EQ(bytes[58], 11);
    EXPECT_EQ(bytes[59], 1);
    // The low byte comes first: 0x1F3 is stored as 0xF3, 0x01.
    EXPECT_EQ(bytes[100], 0xF3);
    EXPECT_EQ(bytes[101], 0x01);
    EXPECT_EQ(bytes[102], 40) << "a mark text is cut to 40 characters";
    EXPECT_EQ(bytes[184], 11);
    // The flag is stored as a text of one character: a length of 1, then Y for true. The voucher
    // record below shows N for false.
    EXPECT_EQ(bytes[226], 1);
    EXPECT_EQ(bytes[227], 'Y');
    for (std::size_t i : {188u, 200u, 228u, 266u, 308u, 391u}) EXPECT_EQ(bytes[i], 0xA5) << i;

    const TSPrintRecord back = *TSPrintRecord::FromBytes(bytes);
    ExpectSamePage(back.Page, r.Page);
    EXPECT_EQ(back.WordOffsetX, 4);
    EXPECT_EQ(back.WordOffsetY, -2);
    EXPECT_EQ(back.Option, 0x1F3);
    EXPECT_EQ(back.UserMarkDesc, std::string(40, 'd'));
    EXPECT_EQ(back.UserMarkPic, "/标志/图.bmp");
    EXPECT_EQ(back.FontSize, 11);
    EXPECT_TRUE(back.Flag);
    EXPECT_EQ(back.Text, "备用文字");
    EXPECT_EQ(back.ToBytes(), bytes);
    EXPECT_FALSE(TSPrintRecord::FromBytes(Bytes(391, 0))) << "a short record is not applied";
}

TEST(SPrintRecords, VoucherRecordRoundTripKeepsEveryFieldAndTheReservedBytes) {
    Bytes stored(TPZPrintRecord::Size, 0);
    // The voucher record has its own size and layout, hence other reserved offsets; Option sits at
    // 112 here and at 100 in the list record.
    for (std::size_t i : {195u, 228u, 240u, 250u, 330u, 335u}) stored[i] = 0x5A;
    TPZPrintRecord r = *TPZPrintRecord::FromBytes(stored);
    r.Page = SamplePage();
    r.WordOffsetX = 0.5;
    r.WordOffsetY = 1.25;
    r.Option = 0x5B;
    r.UserMarkDesc = "单位标志";
    r.UserMarkPic = std::string(45, 'p');
    r.DJOffSet = 93.5;
    r.GridLineHeight = 7.75;
    r.PrintRowCount = 6;
    r.GridTitleColor = 0x00FF8040;
    // As 32 bits this is 0xFF00000F; a colour cut to its low three bytes would come back as 15.
    r.GridLineColor = -16777201;
    r.FontSize = 10.5;
    r.Flag = false;
    r.Text = "t";
    const Bytes bytes = r.ToBytes();
    ASSERT_EQ(bytes.size(), 336u);
    EXPECT_EQ(bytes[112], 0x5B);
    EXPECT_EQ(bytes[216], 6);
    EXPECT_EQ(bytes[248], 1);
    EXPECT_EQ(bytes[249], 'N');
    for (std::size_t i : {195u, 228u, 240u, 250u, 330u, 335u}) EXPECT_EQ(bytes[i], 0x5A) << i;

    const TPZPrintRecord back = *TPZPrintRecord::FromBytes(bytes);
    ExpectSamePage(back.Page, r.Page);
    EXPECT_DOUBLE_EQ(back.WordOffsetX, 0.5);
    EXPECT_DOUBLE_EQ(back.WordOffsetY, 1.25);
    EXPECT_EQ(back.Option, 0x5B);
    EXPECT_EQ(back.UserMarkDesc, "单位标志");
    EXPECT_EQ(back.UserMarkPic, std::string(40, 'p'));
    EXPECT_DOUBLE_EQ(back.DJOffSet, 93.5);
    EXPECT_DOUBLE_EQ(back.GridLineHeight, 7.75);
    EXPECT_EQ(back.PrintRowCount, 6);
    EXPECT_EQ(back.GridTitleColor, 0x00FF8040);
    EXPECT_EQ(back.GridLineColor, -16777201);
    EXPECT_DOUBLE_EQ(back.FontSize, 10.5);
    EXPECT_FALSE(back.Flag);
    EXPECT_EQ(back.Text, "t");
    EXPECT_EQ(back.ToBytes(), bytes);
    EXPECT_FALSE(TPZPrintRecord::FromBytes(Bytes(335, 0)));
}

// An exception to the round trips above. Only the pair of calls is checked, so it stays open which
// of the two makes the change.
TEST(SPrintRecords, ThePrintersDefaultPaperReadsAsCustom) {
    TSPrintRecord r;
    r.Page.PaperSize = qrpDefault;
    EXPECT_EQ(TSPrintRecord::FromBytes(r.ToBytes())->Page.PaperSize, qrpCustom);
}

class SPrintComponents : public testing::PrintFixture {};

TEST_F(SPrintComponents, ListComponentHoldsItsLimitsAndBindsTheFormsGrid) {
    // The grid must be on the form before TSPrint is built, because the new component already
    // holds the grid, its top and its fixed columns. The form owns the grid and frees it.
    auto* grid = new vcl::TStringGrid(form.get());
    grid->SetName("StringGrid1");
    grid->SetParent(form.get());
    grid->SetBounds(10, 48, 300, 200);
    grid->SetFixedCols(1);
    TSPrint sprint(form.get());
    EXPECT_EQ(sprint.Grid(), grid);
    EXPECT_EQ(sprint.GridTop, 48);
    EXPECT_EQ(sprint.FixedCols, 1);
    EXPECT_EQ(sprint.Option, 31);
    // With automatic positioning off the row count is the caller's, capped at 61; further down it
    // is worked out from the page.
    sprint.AutoPosition = false;
    sprint.SetPrintRowCount(80);
    EXPECT_EQ(sprint.PrintRowCount(), 61);
    // Zoom is held between 20 and 500, so only 150 passes unchanged.
    const std::pair<int, int> zooms[] = {{10, 20}, {900, 500}, {150, 150}};
    for (auto [set, read] : zooms) {
        sprint.SetZoom(set);
        EXPECT_EQ(sprint.Zoom(), read) << set;
    }
    // A4 portrait, margins of 10 mm: 1122 - 37 - 37 - 48 - 37 = 963 pixels of room.
    sprint.AutoPosition = true;
    // The row height is 12 + 2 * 3 + 1 = 19: font, twice the offset, pen. 963 / 19 is 50.7, cut to
    // 50 rows.
    sprint.Font.SetHeight(-12);
    sprint.WordOffsetY = 3;
    sprint.Pen.SetWidth(1);
    EXPECT_EQ(sprint.RowHeight(), 19);
    EXPECT_EQ(sprint.PrintRowCount(), 50);
    // By the same sum a row is now 15 pixels high and 64 rows would fit, so the cap decides.
    sprint.WordOffsetY = 1;
    EXPECT_EQ(sprint.PrintRowCount(), 61) << "never above 61";
}

TEST_F(SPrintComponents, ListComponentKeepsItsSettingsInItsRecordFile) {
    {
        // The block ends the first component's life before the second one reads, so the values
        // found later come from the file.
        TSPrint sprint(form.get());
        // The name has to be set before Loaded, since it is part of the file name.
        sprint.SetName("SPrint1");
        sprint.Loaded();
        ASSERT_EQ(sprint.SettingsFileName(), SprintFolder() + "FormReport.SPrint1");
        sprint.Page = SamplePage();
        sprint.UserMarkDesc = std::string(50, 'x');
        sprint.WordOffsetX = 5;
        sprint.Font.SetSize(12);
        sprint.BeforeDestruction();
    }
    EXPECT_EQ(fs::file_size(SprintFolder() + "FormReport.SPrint1"), 392u);
    TSPrint again(form.get());
    again.SetName("SPrint1");
    again.Loaded();
    ExpectSamePage(again.Page, SamplePage());
    EXPECT_EQ(again.UserMarkDesc, std::string(40, 'x'));
    EXPECT_EQ(again.WordOffsetX, 5);
    EXPECT_EQ(again.Font.Size(), 12);
}

TEST_F(SPrintComponents, VoucherColumnsKeepDecimalsOnlyForNumbers) {
    pzprint::TColumnItem column;
    // Decimals given to a column that is not numeric are dropped, not remembered, so the type must
    // be set first and the 2 given again after it.
    column.SetDataDec(2);
    EXPECT_EQ(column.DataDec(), 0);
    column.SetDataType(pzprint::cpCurrency);
    column.SetDataDec(2);
    EXPECT_EQ(column.DataDec(), 2);
    column.SetDataType(pzprint::cpString);
    EXPECT_EQ(column.DataDec(), 0);
}

TEST_F(SPrintComponents, VouchersPerSheetFollowTheirHeight) {
    TPZPrint pz(form.get());
    pz.Page.Length = 297;
    pz.Page.Width = 210;
    // With the text height added the vouchers are 100, 140 and 4.2333 mm high. 297 / 140 is 2.1
    // and still one is expected, so the count is not the plain quotient of page length and height.
    // The third would fit dozens of times, yet the answer stays at 2.
    struct Case {
        double LowestTop;
        int Expected;
    } cases[] = {{100 - 4.2333, 2}, {140 - 4.2333, 1}, {0, 2}};
    for (const Case& c : cases) {
        pz.OtherItems.clear();
        pz.OtherItems.emplace_back();
        pz.OtherItems.back().Font.SetHeight(-16);  // 16 pixels: 4.2333 mm
        pz.OtherItems.back().Top = c.LowestTop;
        EXPECT_EQ(pz.DJCounts(), c.Expected) << c.LowestTop;
    }
    pz.OtherItems.clear();
    EXPECT_DOUBLE_EQ(pz.VoucherHeight(), 0);
}

TEST_F(SPrintComponents, BillModeKeepsOnlyItselfAndLeavingItBringsTheRecordBack) {
    {
        TPZPrint pz(form.get());
        pz.SetName("PZPrint1");
        pz.Loaded();
        EXPECT_EQ(pz.Font.Size(), 5) << "no record yet";
        EXPECT_FALSE(pz.RecordRead());
        pz.SetOption(pzprint::PrintGridLine | pzprint::ThickFrame);
        pz.WordOffsetX = 2.5;
        pz.Page.Length = 140;
        pz.BeforeDestruction();
    }
    TPZPrint pz(form.get());
    pz.SetName("PZPrint1");
    pz.Loaded();
    ASSERT_TRUE(pz.RecordRead());
    // Set away from what a bill uses, so that the checks below see a real reset.
    pz.Units = Inches;
    pz.Pen.SetWidth(3);
    pz.SetOption(pzprint::IsBill | pzprint::ThickFrame);
    EXPECT_EQ(pz.Option(), pzprint::IsBill);
    EXPECT_EQ(pz.Units, MM);
    EXPECT_EQ(pz.WordOffsetX, 0);
    EXPECT_EQ(pz.WordOffsetY, 0);
    EXPECT_EQ(pz.Pen.Width(), 0);
    EXPECT_EQ(pz.Page.PaperSize, qrpDefault);
    pz.SetDJCounts(3);
    EXPECT_EQ(pz.DJCounts(), 3) << "a bill sheet holds what it is told";
    // Only PrintGridLine is asked for, but ThickFrame returns with it: on leaving bill mode the
    // recorded options win over the argument.
    pz.SetOption(pzprint::PrintGridLine);
    EXPECT_EQ(pz.Option(), pzprint::PrintGridLine | pzprint::ThickFrame) << "the recorded set";
    EXPECT_DOUBLE_EQ(pz.WordOffsetX, 2.5);
    EXPECT_DOUBLE_EQ(pz.Page.Length, 140);
}

// Two vouchers of three lines on one sheet of a bill, written to a PDF file; with
// TAVO_SCREENSHOTS set the file is kept there as voucher-bill.pdf.
TEST_F(SPrintComponents, BillModePrintsTheValuesOfEveryVoucherOntoOneSheet) {
    // The switch is global, so the end of the test turns it on again.
    GblAutoSaveGridFormat = false;
    auto* grid = new TTHStringGrid(form.get());
    grid->SetName("GridPz");
    grid->SetParent(form.get());
    // One header and five lines: at three lines a voucher they fill the first voucher and two rows
    // of the second.
    grid->SetColCount(3);
    grid->SetRowCount(6);
    grid->SetFixedRows(1);
    const char* names[] = {"zy", "km", "je"};
    for (int c = 0; c < 3; ++c) grid->GridCols().Items(c)->SetColName(names[c]);
    const char* rows[5][3] = {{"购入电脑", "1601 固定资产", "12,000.00"},
                              {"购入电脑", "1002 银行存款", "12,000.00"},
                              {"计提折旧", "6602 管理费用", "350.00"},
                              {"计提折旧", "1602 累计折旧", "350.00"},
                              {"报废桌子", "1606 固定资产清理", "800.00"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) grid->SetCells(c, r + 1, rows[r][c]);

    TPZPrint pz(form.get());
    pz.SetGrid(grid);
    pz.Font.SetName("宋体");
    pz.Font.SetSize(11);
    // Bill mode comes before the other settings because entering it resets offsets, pen and paper,
    // and because the voucher count is taken as told in this mode.
    pz.SetOption(pzprint::IsBill);
    pz.SetPrintRowCount(3);
    pz.SetDJCounts(2);
    pz.DJOffSet = 130;
    pz.GridLeft = 10;
    pz.GridTop = 40;
    pz.GridLineHeight = 10;
    for (auto [name, width, align] :
         {std::tuple{"zy", 50.0, paLeft}, {"km", 70.0, paLeft}, {"je", 40.0, paRight}}) {
        pz.ColumnItems.emplace_back();
        pz.ColumnItems.back().FieldName = name;
        pz.ColumnItems.back().Width = width;
        pz.ColumnItems.back().Alignment = align;
    }
    pz.OtherItems.emplace_back();
    pz.OtherItems.back().Text = "记账凭证  第一车间";
    pz.OtherItems.back().Left = 60;
    pz.OtherItems.back().Top = 10;
    pz.OtherItems.back().Font.SetName("宋体");
    pz.OtherItems.back().Font.SetSize(16);
    pz.OtherItems.emplace_back();
    // This item has no text of its own; its type makes it print the page number, searched for
    // below as 第 1 页.
    pz.OtherItems.back().DataType = ptPageNumber;
    pz.OtherItems.back().Left = 150;
    pz.OtherItems.back().Top = 25;
    pz.OtherItems.back().Font.SetSize(9);

    const char* shots = std::getenv("TAVO_SCREENSHOTS");
    const std::string pdf = (shots ? std::string(shots) : TempPath()) + "/voucher-bill.pdf";
    vcl::Printer().SetOutputFileName(pdf);
    pz.Printer().SetOutPut(opPreview);
    // Not modal, so Print returns and the pages can be examined while the preview form still
    // exists.
    pz.Printer().SetPreviewFormModal(false);
    pz.Print();
    TWPageList* pages = pz.Printer().PageList();
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->Count(), 1) << "two vouchers of three lines on one sheet";
    // Pages are numbered from 1. The picture is copied, so the checks do not depend on the preview
    // staying open.
    const TWPagePicture page = *pz.Printer().GetPage(1);
    for (const char* t :
         {"记账凭证  第一车间", "第 1 页", "购入电脑", "1606 固定资产清理", "800.00"})
        EXPECT_TRUE(testing::HasText(page, t)) << t;
    for (const TPageCall& call : page.Calls())
        EXPECT_NE(call.Kind, TPageCall::pcLineTo) << "a bill has its own lines";
    EXPECT_FALSE(testing::HasText(page, "zy")) << "nor are captions printed";
    if (TWPreviewFrm* preview = pz.Printer().PreviewForm()) vcl::Free(preview);

    // The same setup runs again with the printer as its target, and this run has to leave the PDF
    // behind.
    pz.Printer().SetOutPut(opPrinter);
    pz.Print();
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 1000u);
    GblAutoSaveGridFormat = true;
}

}  // namespace
}  // namespace common

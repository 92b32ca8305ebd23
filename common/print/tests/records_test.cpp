/*
 * Tests the fixed-size binary records that keep print settings between runs: first the number
 * format and the record layout by themselves, then the engine and TWPrinter, which use them. Both
 * components read their file in Loaded and write it when destroyed, so the tests call Loaded,
 * change settings, destroy the component and look at the file or at a successor with the same
 * name. Saving by TWPrinter hangs on the global GblSavePrintSettings, and the paper lives in the
 * shared printer, so the test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/print/records/binaryrecord.h"
#include "common/print/engine/formprint.h"
#include "common/print/records/gridprintrecord.h"
#include "common/print/records/printfolder.h"
#include "common/print/records/printsettingsrecord.h"
#include "common/print/tests/printfixture.h"
#include "common/print/preview/wprinter.h"

namespace common {
namespace {

// Bytes with every position holding a value of its own, so that a field written to the wrong
// place or a byte not carried through shows.
Bytes Patterned(std::size_t size) {
    Bytes b(size);
    // 7 is odd, so the low byte runs through all 256 values before repeating: position 0 holds 3,
    // position 1 holds 10, and position 256 holds 3 again.
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

// Plain equality holds here because the ten-byte format has a 64-bit mantissa, so a double's 53
// bits fit without rounding.
TEST(ExtendedReal, RoundTripsTheValuesARecordHolds) {
    for (double v : {0.0, 1.0, -1.0, 254.0, 317.0, 2970.0, 0.5, -12345.25, 1e300}) {
        Bytes b(10);
        WriteExtended(b, 0, v);
        EXPECT_EQ(ReadExtended(b, 0), v) << v;
    }
    // 317 as the x87 writes it: mantissa 0x9E80000000000000, exponent 16383 + 8.
    const Bytes x87 = {0, 0, 0, 0, 0, 0, 0x80, 0x9E, 0x07, 0x40};
    EXPECT_EQ(ReadExtended(x87, 0), 317.0);
    Bytes written(10);
    WriteExtended(written, 0, 317.0);
    EXPECT_EQ(written, x87);
}

TEST(PrintSettingsRecords, RoundTripByteForByte) {
    for (std::size_t size :
         {TPrintSettingsRecord::PrinterRecordSize, TGridPrintRecord::RecordSize}) {
        SCOPED_TRACE(size);
        const Bytes original = Patterned(size);
        if (size == TGridPrintRecord::RecordSize) {
            auto record = TGridPrintRecord::FromBytes(original);
            ASSERT_TRUE(record);
            // Writing back what was read changes nothing, reserved bytes included.
            record->SetWordOffsets(record->WordOffsetX(), record->WordOffsetY());
            record->SetOptions(record->Options());
            record->SetPaperCode(record->PaperCode());
            EXPECT_EQ(record->GetBytes(), original);
        } else {
            auto record = TPrintSettingsRecord::FromBytes(original);
            ASSERT_TRUE(record);
            record->SetPaperCode(record->PaperCode());
            record->SetLandscape(record->Landscape());
            EXPECT_EQ(record->GetBytes().size(), size);
            // Byte 64 is left out: it holds the landscape flag, and the pattern puts 451 mod 256 =
            // 195 there, which a bool cannot carry back.
            EXPECT_TRUE(
                std::equal(original.begin(), original.begin() + 64, record->GetBytes().begin()));
            EXPECT_TRUE(
                std::equal(original.begin() + 65, original.end(), record->GetBytes().begin() + 65));
        }
    }
}

TEST(PrintSettingsRecords, FieldsLieAtTheirOffsets) {
    TGridPrintRecord r;
    r.SetMargins(317, 318, 254, 255);
    r.SetPaperCode(0);
    r.SetLandscape(true);
    r.SetPaperSize(2410, 2794);
    r.SetWordOffsets(3, 4);
    r.SetOptions(0x1ff);
    r.SetUserMarkDesc("标记");
    r.SetGridPosition("236;79");
    r.SetHeaderAndRows("80;60;50;30");
    r.SetSchemeName("横向汇总");
    r.SetFontSize(9);
    const Bytes& b = r.GetBytes();
    ASSERT_EQ(b.size(), 400u);
    // The reals take 10 bytes but the margins lie 16 apart, so the second is at 16 and the fourth
    // at 48. Different values in neighbouring fields make a swap show.
    EXPECT_EQ(ReadExtended(b, 16), 318);
    EXPECT_EQ(ReadExtended(b, 48), 255);
    EXPECT_EQ(ReadInt32(b, 60), 0);
    EXPECT_EQ(b[64], 1);
    EXPECT_EQ(ReadExtended(b, 88), 2794);
    EXPECT_EQ(ReadInt32(b, 104), 4);
    EXPECT_EQ(ReadInt16(b, 108), 0x1ff);
    EXPECT_EQ(b[110], 4);  // GBK bytes of 标记
    EXPECT_EQ(ReadInt32(b, 192), 9);
    EXPECT_EQ(b[234], 6);
    EXPECT_EQ(std::string(b.begin() + 235, b.begin() + 241), "236;79");
    // The scheme name is a length byte at 316, here the 8 GBK bytes of 横向汇总, and 40 bytes of room
    // ending at 356. What follows stays zero.
    EXPECT_EQ(b[316], 8);
    EXPECT_TRUE(std::all_of(b.begin() + 357, b.end(), [](std::uint8_t c) { return c == 0; }));
    EXPECT_EQ(TGridPrintRecord::FromBytes(b)->SchemeName(), "横向汇总");
}

TEST(PrintSettingsRecords, LongTextsAreCutWithoutSplittingACharacter) {
    TGridPrintRecord r;
    std::string mark;
    for (int i = 0; i < 25; ++i) mark += "标";
    r.SetUserMarkDesc(mark);
    // The limit of 40 counts GBK bytes, two per character, while the string here is UTF-8 with
    // three: 20 characters remain, 60 bytes of it.
    EXPECT_EQ(r.UserMarkDesc(), mark.substr(0, 20 * 3));
    r.SetUserMarkPic("a" + mark);  // 51 bytes: the cut at 40 would split a character
    EXPECT_EQ(r.UserMarkPic(), "a" + mark.substr(0, 19 * 3));
}

// A record that is too short gives no object, while a bad text inside a whole record spoils just
// that text: an oversized length is held to the 40 bytes of its field, and bytes that are not GBK
// read as empty.
TEST(PrintSettingsRecords, DamagedRecordsGiveNothingOrTheirBoundedTexts) {
    EXPECT_FALSE(TGridPrintRecord::FromBytes(Bytes(399)));
    EXPECT_FALSE(TPrintSettingsRecord::FromBytes(Bytes(303)));
    Bytes b(400, 0);
    b[110] = 255;  // a length byte beyond its 40 bytes
    std::fill(b.begin() + 111, b.begin() + 151, 'x');
    EXPECT_EQ(TGridPrintRecord::FromBytes(b)->UserMarkDesc(), std::string(40, 'x'));
    b[151] = 3;
    b[152] = 0xff;  // not GBK
    b[153] = 0xff;
    EXPECT_EQ(TGridPrintRecord::FromBytes(b)->UserMarkPic(), "");
}

class EngineSettings : public testing::PrintFixture {};

TEST_F(EngineSettings, WrittenAtDestructionAndReadAfterLoading) {
    engine->Loaded();
    const std::string file = engine->SettingsFileName();
    EXPECT_EQ(std::filesystem::path(file).filename().string(), "FormReport.FormPrint1");
    engine->SetOrientation(vcl::poLandscape);
    engine->Page().LeftMargin = 200;
    engine->WordOffsetX = 5;
    engine->Option = TOption{ThinFrame, HideTitle};
    engine->UserMarkDesc = "我的标记";
    engine->RowSpacing = 50;
    engine->RowsPerPage = 30;
    engine->FirstHeaderHeight = 80;
    engine->SecondHeaderHeight = 60;
    engine->SchemeName = "横向汇总";
    engine->GridLeft = 10;
    engine->GridTop = 30;
    // Destroying the form destroys the engine it owns, and that writes the file. The new form and
    // engine below need the same names to find it again.
    form.reset();
    const Bytes written = ReadFileBytes(file);
    ASSERT_EQ(written.size(), 400u);

    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetName("FormReport");
    engine = new TFormPrint(form.get());
    engine->SetName("FormPrint1");
    engine->Loaded();
    EXPECT_EQ(engine->Orientation(), vcl::poLandscape);
    EXPECT_EQ(engine->Page().LeftMargin, 200);
    EXPECT_EQ(engine->WordOffsetX, 5);
    EXPECT_EQ(engine->Option, (TOption{ThinFrame, HideTitle}));
    EXPECT_EQ(engine->UserMarkDesc, "我的标记");
    EXPECT_EQ(engine->RowSpacing, 50);
    EXPECT_EQ(engine->RowsPerPage, 30);
    EXPECT_EQ(engine->PrintRowCount, 30);
    EXPECT_EQ(engine->FirstHeaderHeight, 80);
    EXPECT_EQ(engine->SchemeName, "横向汇总");
    EXPECT_EQ(engine->GridLeft, 10);
    // 30 screen pixels are kept as 8.1 mm, which come back as 32: whole printer pixels and
    // tenths of a millimetre lose a little on the way.
    EXPECT_EQ(engine->GridTop, 32);
    // This writes the loaded 32 where the first run had 30, yet the bytes agree, so the rounding
    // does not drift from run to run.
    form.reset();
    EXPECT_EQ(ReadFileBytes(file), written) << "read and written again unchanged";
    // The engine went with the form; a null pointer makes TearDown return before it would touch
    // it.
    engine = nullptr;
}

TEST_F(EngineSettings, ATruncatedRecordLeavesTheFormsSettings) {
    engine->Loaded();
    const std::string file = engine->SettingsFileName();
    // The bytes are zero, so a record taken in spite of its length would replace the 7 set below.
    Bytes b(399, 0);
    WriteFileBytes(file, b);
    engine->WordOffsetX = 7;
    engine->Loaded();
    EXPECT_EQ(engine->WordOffsetX, 7);
    EXPECT_EQ(engine->Orientation(), vcl::poPortrait);
}

TEST_F(EngineSettings, GridPositionAndHeaderTexts) {
    engine->Loaded();
    TGridPrintRecord r;
    r.SetGridPosition("236;79");
    // The values of -1 count as not set, so PrintRowCount keeps the 44 it is given below.
    r.SetHeaderAndRows("-1;-1;-1;-1");
    r.SetWordOffsets(3, 3);
    r.SetFontSize(9);
    r.WriteFile(engine->SettingsFileName());
    engine->PrintRowCount = 44;
    engine->Loaded();
    // 23.6 mm and 7.9 mm are 557 and 186 printer pixels at 600 dpi, over the 6 printer
    // pixels a screen pixel takes.
    EXPECT_EQ(engine->GridLeft, 93);
    EXPECT_EQ(engine->GridTop, 31);
    EXPECT_EQ(engine->PrintRowCount, 44);
    // An unreadable position keeps what the engine had, 93 from the load before. The header
    // numbers are read one by one: 6x becomes -1 and the 80 before it is still taken.
    r.SetGridPosition("x;1");
    r.SetHeaderAndRows("80;6x;50;30");
    r.WriteFile(engine->SettingsFileName());
    engine->Loaded();
    EXPECT_EQ(engine->FirstHeaderHeight, 80);
    EXPECT_EQ(engine->SecondHeaderHeight, -1);
    EXPECT_EQ(engine->GridLeft, 93);
}

class PrinterSettingsRecord : public testing::PrintFixture {};

TEST_F(PrinterSettingsRecord, KeepsMarginsPaperAndOrientation) {
    auto* printer = new TWPrinter(form.get());
    printer->SetName("WPrinter1");
    printer->Loaded();
    const std::string file = printer->SettingsFileName();
    ASSERT_FALSE(file.empty());
    printer->Page().TopMargin = 100;
    printer->SetOrientation(vcl::poLandscape);
    SetPrinterPaper(0, {}, 2410, 2794);
    vcl::Free(printer);
    auto record = TPrintSettingsRecord::ReadFile(file);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->PaperCode(), 0);
    EXPECT_EQ(record->PaperWidth(), 2410);
    EXPECT_EQ(record->PaperLength(), 2794);
    EXPECT_EQ(record->TopMargin(), 100);
    EXPECT_TRUE(record->Landscape());

    // The shared printer would still hold paper code 0 from above; with another code set here, the
    // 0 found after Loaded must come from the file.
    SetPrinterPaper(9, {}, 0, 0);
    printer = new TWPrinter(form.get());
    printer->SetName("WPrinter1");
    printer->Loaded();
    EXPECT_EQ(printer->Page().TopMargin, 100);
    EXPECT_EQ(vcl::Printer().PaperCode(), 0);
    vcl::Free(printer);

    // A printer created by code builds no file name and writes nothing; with the switch off,
    // no printer reads or writes.
    std::filesystem::remove(file);
    // The file was removed just above, so its absence after Loaded and Free shows that nothing was
    // written.
    GblSavePrintSettings = false;
    printer = new TWPrinter(form.get());
    printer->SetName("WPrinter1");
    printer->Loaded();
    vcl::Free(printer);
    GblSavePrintSettings = true;
    EXPECT_FALSE(std::filesystem::exists(file));
    SetPrinterPaper(9, {}, 0, 0);
}

}  // namespace
}  // namespace common

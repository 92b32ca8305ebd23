/*
 * Tests print schemes: saving an engine's layout to a file per form and name, loading it into a
 * separate copy, and applying it to the engine. The file is one flag byte followed by a component
 * stream with the TPF0 signature. LoadPrintScheme fills the copy that SchemeCopy returns; the
 * engine takes the scheme over in ApplyScheme, or in a run with SchemeName set. SchemeTarget is
 * shared state that the fixture points at the current test's engine. Damaged streams and files are
 * tried as well.
 */
#include "common/print/engine/printscheme.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/print/records/componentstream.h"
#include "common/print/engine/formprint.h"
#include "common/print/tests/printfixture.h"
#include "platform/vcl/stdctrls.h"

namespace common {
namespace {

class PrintSchemes : public testing::PrintFixture {
protected:
    // The target can be set only after the base class has made the engine. The label belongs to
    // the form, which releases it, and has a name because component streams refer to other
    // components by name.
    void SetUp() override {
        PrintFixture::SetUp();
        title = new vcl::TLabel(form.get());
        title->SetName("LabelTitle");
        title->SetCaption("固定资产清单");
        SchemeTarget() = engine;
    }
    vcl::TLabel* title = nullptr;
};

TEST_F(PrintSchemes, SavedSchemeReadsBackAndWritesTheSameBytes) {
    Fill(3, {80, 120});
    engine->ColumnItems().Items(1).FootValueType = vtSum;
    engine->ColumnItems().Items(1).Alignment = paRight;
    engine->ColumnItems().Items(1).Caption = "金额";
    engine->ColumnItems().Items(0).Print = false;
    TOtherItem& t = AddItem(ptTitle);
    t.SetComponent(title);
    t.Left = 120;
    t.Font.SetStyle(vcl::TFontStyles{vcl::fsBold});
    AddItem(ptDate, "日期:");
    engine->SumRowCountBottom = 1;
    engine->Option.Include(fullwidth);
    // 300 characters need the long form of a string, since the short form counts its length in a
    // single byte.
    engine->ReportTitle = std::string(300, 'r');  // a long string
    engine->SetOrientation(vcl::poLandscape);

    SavePrintScheme(TFormPrint::DefaultScheme, *engine);
    const std::string file = PrintSchemeFileName(TFormPrint::DefaultScheme, "FormReport");
    const Bytes saved = ReadFileBytes(file);
    ASSERT_GT(saved.size(), 5u);
    EXPECT_EQ(saved[0], 1) << "the default scheme of an engine that builds from its grid";
    EXPECT_EQ(std::string(saved.begin() + 1, saved.begin() + 5), "TPF0");
    EXPECT_TRUE(engine->AutoPosition) << "put back after saving";

    ASSERT_TRUE(LoadPrintScheme(TFormPrint::DefaultScheme));
    TFormPrint& copy = *SchemeCopy();
    EXPECT_TRUE(copy.AutoPosition);
    ASSERT_EQ(copy.ColumnItems().Count(), 2);
    EXPECT_EQ(copy.ColumnItems().Items(1).Caption, "金额");
    EXPECT_EQ(copy.ColumnItems().Items(1).FootValueType, vtSum);
    EXPECT_EQ(copy.ColumnItems().Items(1).Alignment, paRight);
    EXPECT_FALSE(copy.ColumnItems().Items(0).Print);
    ASSERT_EQ(copy.OtherItems().Count(), 2);
    EXPECT_EQ(copy.OtherItems().Items(0).Component(), title) << "resolved against the form";
    EXPECT_TRUE(copy.OtherItems().Items(0).Font.Style().Contains(vcl::fsBold));
    EXPECT_EQ(copy.OtherItems().Items(1).DataType, ptDate);
    EXPECT_EQ(copy.Orientation(), vcl::poLandscape);
    EXPECT_EQ(copy.ReportTitle, engine->ReportTitle);
    EXPECT_TRUE(copy.Option.Contains(fullwidth));

    // Writing the loaded copy out again gives the saved bytes, so nothing was lost or reordered.
    // Under another name the stream is the same, and the leading flag alone turns from 1 to 0.
    EXPECT_EQ(SchemeBytes(copy, true), saved);
    SavePrintScheme("横向汇总", copy);
    const Bytes named = ReadFileBytes(PrintSchemeFileName("横向汇总", "FormReport"));
    EXPECT_EQ(named[0], 0);
    EXPECT_EQ(Bytes(named.begin() + 1, named.end()), Bytes(saved.begin() + 1, saved.end()));
    EXPECT_EQ(ListPrintSchemes("FormReport"),
              (std::vector<std::string>{"横向汇总", TFormPrint::DefaultScheme}));
    EXPECT_TRUE(ListPrintSchemes("FormOther").empty());
}

TEST_F(PrintSchemes, ANamedSchemeConvertsItsTenthsOfAMillimetre) {
    Fill(3, {80, 120});
    for (int i = 0; i < 2; ++i) engine->ColumnItems().Items(i).Width = 254;  // 25.4 mm
    AddItem(ptNormal, "x").Top = 127;
    engine->SumRowCountBottom = 1;
    SavePrintScheme("宽列", *engine);
    // Cleared after saving, so the 1 found below must have come from the scheme.
    engine->SumRowCountBottom = 0;
    ASSERT_TRUE(LoadPrintScheme("宽列"));
    engine->ApplyScheme(true);
    EXPECT_FALSE(engine->AutoPosition);
    EXPECT_EQ(engine->SumRowCountBottom, 1);
    // An inch is 96 screen pixels (600 printer pixels over the 6 a screen pixel takes: 100).
    EXPECT_EQ(engine->ColumnItems().Items(0).Width, 100);
    // 127 tenths of a millimetre are half an inch: 300 printer pixels, which over 6 make 50.
    EXPECT_EQ(engine->OtherItems().Items(0).Top, 50);
    EXPECT_FALSE(LoadPrintScheme("没有的方案"));
    EXPECT_EQ(SchemeCopy()->ColumnItems().Count(), 2) << "the previous copy stays";
}

TEST_F(PrintSchemes, ARunAppliesTheRememberedScheme) {
    Fill(3, {80, 120});
    engine->ColumnItems().Items(0).Caption = "方案列";
    engine->ColumnItems().Items(0).Width = 300;
    SavePrintScheme("我的", *engine);
    // The table's own caption for this column is C0, so 方案列 on the printed page shows that Preview
    // applied the scheme named in SchemeName.
    Fill(3, {80, 120});
    engine->SchemeName = "我的";
    engine->RowsPerPage = 20;
    engine->Preview();
    EXPECT_FALSE(engine->AutoPosition);
    EXPECT_TRUE(testing::HasText(Page(1), "方案列"));
}

TEST(ComponentStream, DamagedStreamsAreRefused) {
    TComponentImage image;
    image.ClassName = "TFormPrint";
    image.Name = "FormPrint1";
    image.Properties.push_back({"ReportTitle", TStreamValue::String("报表")});
    image.Properties.push_back(
        {"Items", TStreamValue::Collection({{{"Width", TStreamValue::Integer(70000)}}})});
    const Bytes good = WriteComponentImage(image);
    const TComponentImage back = ReadComponentImage(good);
    ASSERT_EQ(back.Properties.size(), 2u);
    EXPECT_EQ(back.Properties[1].Value.Items[0][0].Value.Int, 70000);
    EXPECT_EQ(WriteComponentImage(back), good);

    // Every proper prefix is tried, from no bytes at all to one short of the whole.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_THROW(ReadComponentImage(Bytes(good.begin(), good.begin() + cut)), EReadError)
            << cut;

    // Class T, object N and property A, then kind 12 with a four-byte length of 0x7fffffff and a
    // single byte of text behind it.
    Bytes longString = {'T', 'P', 'F', '0',  1,    'T',  1,    'N',
                        1,   'A', 12,  0xff, 0xff, 0xff, 0x7f, 'x'};
    EXPECT_THROW(ReadComponentImage(longString), EReadError) << "a length beyond the end";
    Bytes unknownKind = {'T', 'P', 'F', '0', 1, 'T', 1, 'N', 1, 'A', 99, 0, 0};
    EXPECT_THROW(ReadComponentImage(unknownKind), EReadError);
    EXPECT_THROW(ReadComponentImage({'X', 'P', 'F', '0'}), EReadError);
}

// After flag 0 and the signature the file announces a class name of 10 bytes and holds one.
// LoadPrintScheme answers such a file with false.
TEST_F(PrintSchemes, ABadSchemeFileAppliesNothing) {
    WriteFileBytes(PrintSchemeFileName("坏", "FormReport"), {0, 'T', 'P', 'F', '0', 10, 'T'});
    EXPECT_FALSE(LoadPrintScheme("坏"));
}

}  // namespace
}  // namespace common

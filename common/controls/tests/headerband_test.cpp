// The header band drawn from the definitions' captions, on a recording canvas.

#include <gtest/gtest.h>

#include "gridfixture.h"

namespace common::testing {
namespace {

using HeaderBandTest = GridFormTest;

// The recorded calls that drew a text, with the rectangle they were clipped to or placed in.
struct DrawnText {
    std::string Text;
    std::vector<int> Args;
};

std::vector<DrawnText> HeaderTexts(const std::vector<vcl::TCanvasCall>& calls, int headerHeight) {
    std::vector<DrawnText> out;
    for (const vcl::TCanvasCall& c : calls)
        if (!c.Text.empty() && c.Args.size() >= 2 && c.Args[1] < headerHeight)
            out.push_back({c.Text, c.Args});
    return out;
}

bool Has(const std::vector<DrawnText>& texts, const std::string& text) {
    for (const DrawnText& t : texts)
        if (t.Text == text) return true;
    return false;
}

TEST_F(HeaderBandTest, GroupCaptionSpansItsColumnsAboveTheSubCaptions) {
    Define({{"ColBh", "编号"},
            {"ColJ", "原值.借"},
            {"ColD", "原值.贷"},
            {"ColY", "年.月"},
            {"ColQ", "会计;期间"}});
    auto calls = PaintCalls();
    auto texts = HeaderTexts(calls, grid->HeaderHeight());
    for (const char* t : {"编号", "原值", "借", "贷", "年", "月", "会计", "期间"})
        EXPECT_TRUE(Has(texts, t)) << t;
    EXPECT_FALSE(Has(texts, "原值.借"));
    // The group cell is filled across both columns and the line between them, in the upper
    // third of the band.
    const TGridCol* j = grid->GridCols().Items(1);
    const TGridCol* d = grid->GridCols().Items(2);
    int groupRight = d->HeaderLeft() + d->Width();
    bool groupFilled = false;
    for (const vcl::TCanvasCall& c : calls)
        if (c.Name == "FillRect" &&
            c.Args == std::vector<int>{j->HeaderLeft(), 0, groupRight, grid->HeaderHeight() / 3})
            groupFilled = true;
    EXPECT_TRUE(groupFilled);
    EXPECT_EQ(d->HeaderLeft(), j->HeaderLeft() + j->Width() + 1);
}

TEST_F(HeaderBandTest, AHiddenColumnEndsAGroup) {
    Define({{"ColBh", "编号"}, {"ColJ", "原值.借"}, {"ColX", "原值.贷"}, {"ColD", "原值.余"}});
    grid->HideColumn("ColX");
    auto texts = HeaderTexts(PaintCalls(), grid->HeaderHeight());
    int groups = 0;
    for (const DrawnText& t : texts)
        if (t.Text == "原值") ++groups;
    EXPECT_EQ(groups, 1);  // 借 and 余 now stand side by side in one group
    EXPECT_FALSE(Has(texts, "贷"));
}

TEST_F(HeaderBandTest, CheckMarkCaptionAndFrames) {
    Define({{"ColBh", "编号"}, {"ColXz", ">"}});
    grid->SetCtl3DThickNess(0);
    auto calls = PaintCalls();
    bool silver = false, triangle = false, blackFrame = false, greyFrame = false;
    for (const vcl::TCanvasCall& c : calls) {
        if (c.Name == "FillRect" && c.BrushColor == vcl::clSilver) silver = true;
        if (c.Name == "Polygon" && c.Args.size() == 6) triangle = true;
        if (c.Name == "FrameRect" && c.BrushColor == vcl::clBlack) blackFrame = true;
        if (c.Name == "FrameRect" && c.BrushColor == 0x808080) greyFrame = true;
    }
    EXPECT_TRUE(silver);
    EXPECT_TRUE(triangle);
    EXPECT_TRUE(blackFrame);
    EXPECT_TRUE(greyFrame);

    grid->SetCtl3DThickNess(2);
    calls = PaintCalls();
    int black = 0, white = 0, grey = 0;
    for (const vcl::TCanvasCall& c : calls) {
        if (c.Name != "LineTo" || c.Args[1] >= grid->HeaderHeight()) continue;
        if (c.PenColor == vcl::clBlack) ++black;
        if (c.PenColor == vcl::clWhite) ++white;
        if (c.PenColor == 0x808080) ++grey;
    }
    // Per header cell: the outer line black at bottom and right, white at top and left; the
    // inner line grey at bottom and right.
    EXPECT_GE(black, 4);
    EXPECT_GE(white, 4);
    EXPECT_GE(grey, 4);
    grid->SetCtl3D(false);
    PaintCalls();
    EXPECT_EQ(grid->Ctl3DThickNess(), 0);
}

TEST_F(HeaderBandTest, LockMarkAndEmptyAreaAndSelection) {
    Define({{"ColBh", "编号"}, {"ColMc", "名称"}, {"ColJe", "金额"}}, 3);
    grid->SetShowLock(true);
    grid->SetBKColor(vcl::clYellow);
    grid->SetCells(2, 1, "选中");
    grid->SetSelection({1, 1, 2, 1});
    auto calls = PaintCalls();
    bool aqua = false, bk = false;
    for (const vcl::TCanvasCall& c : calls) {
        if (c.Name == "Polygon" && c.BrushColor == vcl::clAqua) aqua = true;
        if (c.Name == "FillRect" && c.BrushColor == vcl::clYellow) bk = true;
    }
    EXPECT_TRUE(aqua);
    EXPECT_TRUE(bk);
    const vcl::TCanvasCall* selected = FindText(calls, "选中");
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->FontColor, 0x800000);
}

TEST_F(HeaderBandTest, WithoutFixedRowsRowZeroIsData) {
    Define({{"ColBh", "编号"}, {"ColMc", "名称"}}, 3);
    grid->SetFixedRows(0);
    grid->SetCells(1, 0, "数据");
    auto texts = Texts(PaintCalls());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "数据"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "名称"), texts.end());
}

}  // namespace
}  // namespace common::testing

/*
 * Tests the wait box through its global show and hide functions. Each test shows a box, finds the
 * live form by name through the screen's form list, and inspects its controls. At most one box
 * exists at a time, and the fixture removes it after each test.
 */
#include "common/waitbox.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/canvas.h"

namespace common {
namespace {

// Null once the box is hidden. Ask again after each ShowWaitBox, since the earlier pointer then
// refers to a freed form.
TFormWait* ShownWaitBox() {
    return static_cast<TFormWait*>(vcl::Screen->FindForm("FormWait"));
}

class WaitBoxTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so no box leaks into the next test.
    void TearDown() override { HideWaitBox(); }
};

TEST_F(WaitBoxTest, ShowsTheMessageAtOnceAndHideFreesIt) {
    ShowWaitBox(3, "正在查询数据，请稍候...", "Please Waitting...");
    TFormWait* box = ShownWaitBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Visible());
    EXPECT_EQ(box->LabelMessage->Caption(), "正在查询数据，请稍候...");
    EXPECT_EQ(box->BorderStyle(), vcl::bsNone);
    EXPECT_EQ(box->FormStyle(), vcl::fsStayOnTop);
    EXPECT_EQ(box->Caption().find("Please"), std::string::npos);
    EXPECT_EQ(box->Panel1->Cursor(), vcl::crHourGlass);
    EXPECT_EQ(box->ClientHeight(), 72);
    HideWaitBox();
    EXPECT_EQ(ShownWaitBox(), nullptr);
    HideWaitBox();  // nothing left to free
}

TEST_F(WaitBoxTest, AWideMessageWidensTheBox) {
    ShowWaitBox(1, "保存...", "Saving...");
    EXPECT_EQ(ShownWaitBox()->Width(), 231);
    std::string wide = "正在计算本月全部固定资产的折旧，请稍候...";
    ShowWaitBox(1, wide, "Saving...");
    TFormWait* box = ShownWaitBox();
    vcl::TLabel* label = box->LabelMessage;
    // 231 is the width seen with the short message; less 30 and 104 that leaves 97, which this
    // label must exceed for the box to grow.
    EXPECT_GT(label->Width(), 231 - 30 - 104);
    EXPECT_EQ(box->Width(), label->Left() + label->Width() + 35);
    // The box of the first call was freed when the second was shown.
    int boxes = 0;
    for (int i = 0; i < vcl::Screen->FormCount(); ++i)
        boxes += vcl::Screen->Forms(i)->Name() == "FormWait";
    EXPECT_EQ(boxes, 1);
}

TEST_F(WaitBoxTest, TheAnimationLoopsThroughItsFrames) {
    ShowWaitBox(2, "查找文件...", "");
    TFormWait* box = ShownWaitBox();
    EXPECT_TRUE(box->TimerAnimate->Enabled());
    EXPECT_EQ(box->Frame(), 0);
    ASSERT_FALSE(box->Animate1->Picture().Bitmap().Empty());
    // A copy is needed: the tick changes the picture in place of the first frame, so a reference
    // would compare the new frame with itself.
    vcl::TBitmap first;
    first.Assign(box->Animate1->Picture().Bitmap());
    box->TimerAnimate->Tick();
    EXPECT_EQ(box->Frame(), 1);
    vcl::TBitmap& second = box->Animate1->Picture().Bitmap();
    bool differs = false;
    for (int y = 0; y < second.Height() && !differs; ++y)
        for (int x = 0; x < second.Width() && !differs; ++x)
            differs = second.Canvas().Pixels(x, y) != first.Canvas().Pixels(x, y);
    EXPECT_TRUE(differs);
    // One tick above and seven here make eight, which brings frame 0 round to 0 again.
    for (int i = 0; i < 7; ++i) box->TimerAnimate->Tick();
    EXPECT_EQ(box->Frame(), 0);

    // The three kinds look different; an unknown kind plays nothing.
    box->SetAnimation(99);
    EXPECT_EQ(box->Animation(), waNone);
    EXPECT_EQ(box->Animate1->Picture().Graphic(), nullptr);
}

}  // namespace
}  // namespace common

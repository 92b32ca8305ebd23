// The picture panel: where each effect puts the picture, and children kept in proportion.

#include "paydesk/wageforms/paneldraw.h"

#include <gtest/gtest.h>

#include "platform/vcl/forms.h"
#include "platform/vcl/paintto.h"

namespace paydesk {
namespace {

// A panel of 35 x 25 in white with a red picture of 10 x 6 (a non-square one).
class PanelDrawTest : public ::testing::Test {
protected:
    PanelDrawTest() {
        form_ = new vcl::TForm(nullptr);
        form_->SetBounds(0, 0, 200, 200);
        panel_ = new TPanelDraw(form_);
        panel_->SetParent(form_);
        panel_->SetBevelOuter(vcl::bvNone);
        panel_->SetColor(vcl::clWhite);
        panel_->SetBounds(0, 0, 35, 25);
        vcl::TBitmap picture(10, 6);
        picture.Canvas().Brush().SetColor(vcl::clRed);
        picture.Canvas().FillRect(vcl::Rect(0, 0, 10, 6));
        picture_.Assign(picture);
    }
    ~PanelDrawTest() override { delete form_; }

    bool Red(vcl::TBitmap& shot, int x, int y) { return shot.Canvas().Pixels(x, y) == vcl::clRed; }

    vcl::TForm* form_;
    TPanelDraw* panel_;
    vcl::TBitmap picture_;
};

TEST_F(PanelDrawTest, EachEffectPlacesThePictureOnTheBackground) {
    struct Point {
        int x, y;
        bool red;
    };
    struct Case {
        TPictureEffect effect;
        std::vector<Point> points;
    };
    const Case cases[] = {
        // Copies side by side and row under row to the edges, the last ones cut.
        {ptTile, {{0, 0, true}, {34, 0, true}, {34, 24, true}, {17, 13, true}}},
        {ptStretch, {{0, 0, true}, {34, 24, true}, {17, 12, true}}},
        {ptTop, {{0, 0, true}, {34, 5, true}, {5, 6, false}, {5, 24, false}}},
        // The bottom row's copies stand on the bottom edge.
        {ptBottom, {{5, 18, false}, {5, 19, true}, {34, 24, true}, {5, 0, false}}},
        // Stacked by the picture's height: no gap at 6 or 12, the last copy cut at 24.
        {ptLeft, {{0, 0, true}, {9, 6, true}, {9, 12, true}, {9, 24, true}, {10, 12, false}}},
        {ptRight, {{25, 0, true}, {34, 24, true}, {24, 12, false}, {0, 0, false}}},
        {ptSurround,
         {{0, 0, true}, {34, 0, true}, {0, 24, true}, {34, 24, true}, {0, 12, true},
          {34, 12, true}, {17, 12, false}}},
    };
    panel_->SetPicture(picture_);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        panel_->SetPicEffect(c.effect);
        vcl::TBitmap shot;
        vcl::PaintTo(*panel_, shot);
        ASSERT_EQ(shot.Width(), 35);
        for (const Point& p : c.points)
            EXPECT_EQ(Red(shot, p.x, p.y), p.red) << p.x << "," << p.y;
    }
}

TEST_F(PanelDrawTest, AnEmptyPicturePaintsTheColourAndStretchShrinksALargerOne) {
    vcl::TBitmap shot;
    vcl::PaintTo(*panel_, shot);
    for (int y = 0; y < 25; y += 4)
        for (int x = 0; x < 35; x += 4) EXPECT_EQ(shot.Canvas().Pixels(x, y), vcl::clWhite);

    // A picture of 70 x 50, its left half red, shrunk onto 35 x 25.
    vcl::TBitmap large(70, 50);
    large.Canvas().Brush().SetColor(vcl::clBlue);
    large.Canvas().FillRect(vcl::Rect(0, 0, 70, 50));
    large.Canvas().Brush().SetColor(vcl::clRed);
    large.Canvas().FillRect(vcl::Rect(0, 0, 35, 50));
    panel_->SetPicture(large);
    panel_->SetPicEffect(ptStretch);
    vcl::PaintTo(*panel_, shot);
    EXPECT_TRUE(Red(shot, 5, 12));
    EXPECT_TRUE(Red(shot, 15, 20));
    EXPECT_EQ(shot.Canvas().Pixels(20, 12), vcl::clBlue);
    EXPECT_EQ(shot.Canvas().Pixels(34, 24), vcl::clBlue);
}

TEST_F(PanelDrawTest, AutoAlignKeepsChildrenInProportion) {
    auto* child = new vcl::TPanel(panel_);
    child->SetParent(panel_);
    child->SetBounds(10, 5, 8, 4);
    panel_->SetBounds(0, 0, 70, 25);
    EXPECT_EQ(child->Left(), 10);  // AutoAlign off: the child stays

    panel_->SetAutoAlign(true);
    panel_->SetBounds(0, 0, 140, 50);
    EXPECT_EQ(child->Left(), 20);
    EXPECT_EQ(child->Top(), 10);
    EXPECT_EQ(child->Width(), 8);
    EXPECT_EQ(child->Height(), 4);
    // 20 x 175 / 140 = 25, 10 x 55 / 50 = 11.
    panel_->SetBounds(0, 0, 175, 55);
    EXPECT_EQ(child->Left(), 25);
    EXPECT_EQ(child->Top(), 11);
    // A half goes to the even neighbour: 5 x 10 / 20 = 2.5 -> 2, 5 x 30 / 20 = 7.5 -> 8.
    panel_->SetBounds(0, 0, 20, 55);
    child->SetBounds(5, 11, 8, 4);
    panel_->SetBounds(0, 0, 10, 55);
    EXPECT_EQ(child->Left(), 2);
    child->SetLeft(5);
    panel_->SetBounds(0, 0, 20, 55);
    child->SetLeft(5);
    panel_->SetBounds(0, 0, 30, 55);
    EXPECT_EQ(child->Left(), 8);
}

}  // namespace
}  // namespace paydesk

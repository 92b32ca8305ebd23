/*
 * Checks how the bevel, the gradient panel and the arrow button paint and how the latter two react
 * to the mouse. Paint tests hand PaintOn a recording canvas and compare the recorded calls
 * together with the pen, brush and font in force at each. Calls are mostly looked up by position,
 * so a changed drawing order fails here just as a wrong coordinate does. Mouse tests send
 * simulated presses, moves and releases, in that order, to a control on a shown form. The last
 * test puts all three kinds of control on one window and saves it as a picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/controls/arrowbutton.h"
#include "common/controls/gradpan.h"
#include "common/controls/thbevel.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/tempfolder.h"

using namespace common;

namespace {

// Paints the control once on a fresh canvas and returns the calls as text in drawing order, so a
// failed comparison prints readable calls.
template <class C>
std::vector<std::string> Calls(C& control) {
    vcl::TRecordingCanvas canvas;
    control.PaintOn(canvas);
    std::vector<std::string> calls;
    for (const vcl::TCanvasCall& call : canvas.Calls()) calls.push_back(call.Describe());
    return calls;
}

// The polylines stop at 99 and 19, the last pixels of the bevel, while the straight lines run to
// 100 and 20: LineTo leaves out its end point, so a line to 100 colours pixels 0 to 99. The
// two-tone styles draw a straight edge twice, one pixel apart, and bsLine draws it once on the
// outermost pixel. That is why the raised bottom line uses rows 18 and 19 but the plain one only
// row 19.
TEST(THBevelPaint, EachShapeDrawsItsLines) {
    struct Case {
        TTHBevelShape shape;
        TTHBevelStyle style;
        std::vector<std::string> calls;
    };
    // A 100 x 20 bevel.
    const Case cases[] = {
        {bsBox, bsLowered, {"Polyline(0,19,0,0,99,0)", "Polyline(99,0,99,19,0,19)"}},
        {bsBox, bsLine, {"Polyline(0,0,99,0,99,19,0,19,0,0)"}},
        {bsFrame,
         bsRaised,
         {"Polyline(1,1,99,1,99,19,1,19,1,1)", "Polyline(0,0,98,0,98,18,0,18,0,0)"}},
        {bsTopLine, bsLowered, {"MoveTo(0,0)", "LineTo(100,0)", "MoveTo(0,1)", "LineTo(100,1)"}},
        {bsBottomLine,
         bsRaised,
         {"MoveTo(0,18)", "LineTo(100,18)", "MoveTo(0,19)", "LineTo(100,19)"}},
        {bsBottomLine, bsLine, {"MoveTo(0,19)", "LineTo(100,19)"}},
        {bsLeftLine, bsLowered, {"MoveTo(0,0)", "LineTo(0,20)", "MoveTo(1,0)", "LineTo(1,20)"}},
        {bsRightLine,
         bsLowered,
         {"MoveTo(98,0)", "LineTo(98,20)", "MoveTo(99,0)", "LineTo(99,20)"}},
        {bsRightLine, bsLine, {"MoveTo(99,0)", "LineTo(99,20)"}},
        {bsDownLine, bsLowered, {"MoveTo(0,0)", "LineTo(100,20)"}},
        {bsUpLine, bsLine, {"MoveTo(0,20)", "LineTo(100,0)"}},
        {bsDoubleLine, bsLine, {"MoveTo(0,0)", "LineTo(100,0)", "MoveTo(0,19)", "LineTo(100,19)"}},
    };
    // A new bevel for each case keeps the shape and style of one case from reaching the next.
    for (const Case& c : cases) {
        TTHBevel bevel(nullptr);
        bevel.SetBounds(0, 0, 100, 20);
        bevel.SetShape(c.shape);
        bevel.SetStyle(c.style);
        EXPECT_EQ(Calls(bevel), c.calls) << "shape " << c.shape << " style " << c.style;
    }
}

// A lowered top line is recorded as MoveTo, LineTo, MoveTo, LineTo, so calls 1 and 3 are the two
// strokes: shadow on the outer row, highlight on the row below it. The MoveTo calls at 0 and 2
// draw nothing, so their pens are not checked.
TEST(THBevelPaint, ColoursFollowTheStyle) {
    TTHBevel bevel(nullptr);
    bevel.SetBounds(0, 0, 100, 20);
    bevel.SetShape(bsTopLine);
    bevel.SetStyle(bsLowered);
    vcl::TRecordingCanvas lowered;
    bevel.PaintOn(lowered);
    EXPECT_EQ(lowered.Calls()[1].PenColor, vcl::clBtnShadow);
    EXPECT_EQ(lowered.Calls()[3].PenColor, vcl::clBtnHighlight);
    bevel.SetStyle(bsLine);
    // The colour is not set in this test, so red is the default, and the bsLine style must take
    // its pen from it instead of the button colours.
    EXPECT_EQ(bevel.Color(), vcl::clRed);
    vcl::TRecordingCanvas line;
    bevel.PaintOn(line);
    EXPECT_EQ(line.Calls()[1].PenColor, vcl::clRed);
    EXPECT_EQ(line.Calls()[1].PenWidth, 1);
}

// The lower line starts its own width above the bottom edge: 20 - 3 gives row 17, as 20 - 1 gives
// row 19 for the default width in the shape table.
TEST(THBevelPaint, ADoubleLineKeepsItsWidthApartAndWidthsPastFourAreIgnored) {
    TTHBevel bevel(nullptr);
    bevel.SetBounds(0, 0, 100, 20);
    bevel.SetShape(bsDoubleLine);
    bevel.SetLineWidth(3);
    EXPECT_EQ(Calls(bevel), (std::vector<std::string>{"MoveTo(0,0)", "LineTo(100,0)",
                                                      "MoveTo(0,17)", "LineTo(100,17)"}));
    // Neither value is clamped: 5 does not become 4 and 0 does not become 1, the earlier 3 simply
    // stays.
    bevel.SetLineWidth(5);
    bevel.SetLineWidth(0);
    EXPECT_EQ(bevel.LineWidth(), 3);
}

// The expected position is worked out with a second canvas that carries the bevel's font, because
// the text size depends on the fonts of the machine and cannot be written down as a number.
TEST(THBevelPaint, TheCaptionIsCentredInTheBevelsFont) {
    TTHBevel bevel(nullptr);
    bevel.SetBounds(0, 0, 120, 40);
    bevel.SetCaption("已使用");
    bevel.Font().SetSize(14);
    vcl::TRecordingCanvas canvas;
    bevel.PaintOn(canvas);
    vcl::TRecordingCanvas measure;
    measure.Font().Assign(bevel.Font());
    // The caption is the first call recorded, so with the default shape nothing is drawn before
    // it.
    const vcl::TCanvasCall& text = canvas.Calls()[0];
    EXPECT_EQ(text.Describe(),
              "TextOut(" + std::to_string((120 - measure.TextWidth("已使用")) / 2) + "," +
                  std::to_string((40 - measure.TextHeight("已使用")) / 2) + ",\"已使用\")");
    // A clear brush keeps the text from painting a filled box behind its letters.
    EXPECT_EQ(text.BrushStyle, vcl::bsClear);
    EXPECT_EQ(text.FontSize, 14);
}

// Entry i holds the start colour plus i hundredths of the way to the end colour, so the end colour
// itself is never reached. Colours are stored as blue, green, red from the high byte down. For
// entry 99, blue is 128 + 127 * 0.99 = 253.73, rounded to 254 or FE, and red and green are 255 *
// 0.99 = 252.45, rounded to 252 or FC.
TEST(GradPanGradient, ColoursRunFromStartTowardsEnd) {
    TGradPan::Gradient g = TGradPan::MakeGradient(vcl::clNavy, vcl::clWhite);
    EXPECT_EQ(g[0], vcl::clNavy);
    // Blue 128 + 127 * 0.5 rounds to 192, red and green 127.5 to 128.
    EXPECT_EQ(g[50], static_cast<vcl::TColor>(0xC08080));
    EXPECT_NE(g[99], vcl::clWhite);
    EXPECT_EQ(g[99], static_cast<vcl::TColor>(0xFEFCFC));
}

// The brush colours of the FillRect calls, top to bottom or left to right.
std::vector<vcl::TColor> Bands(TGradPan& panel) {
    vcl::TRecordingCanvas canvas;
    panel.PaintOn(canvas);
    std::vector<vcl::TColor> colors;
    // Calls of other kinds are skipped, so a caption or an edge would not disturb the band count.
    for (const vcl::TCanvasCall& call : canvas.Calls())
        if (call.Name == "FillRect") colors.push_back(call.BrushColor);
    return colors;
}

// The panel is 200 wide and 100 high, so the hundred gradient steps divide it evenly in both
// directions and no band is lost to rounding.
TEST(GradPanPaint, LinearAndMirroredBands) {
    TGradPan panel(nullptr);
    panel.SetBounds(0, 0, 200, 100);
    panel.SetBevelOuter(vcl::bvNone);
    panel.SetColorStart(vcl::clNavy);
    panel.SetColorEnd(vcl::clWhite);
    TGradPan::Gradient g = TGradPan::MakeGradient(vcl::clNavy, vcl::clWhite);

    // The last band is entry 99 and not white, since the gradient stops one step short of its end
    // colour.
    panel.SetBackGroundEffect(bdLeft);
    std::vector<vcl::TColor> bands = Bands(panel);
    ASSERT_EQ(bands.size(), 100u);
    EXPECT_EQ(bands.front(), vcl::clNavy);
    EXPECT_EQ(bands.back(), g[99]);

    // White is not an entry of g, so this direction cannot be g read backwards; its first band is
    // the end colour itself.
    panel.SetBackGroundEffect(bdRight);
    bands = Bands(panel);
    EXPECT_EQ(bands.front(), vcl::clWhite);

    // The gradient runs to its far end and back within the same hundred bands, so it moves two
    // entries per band. The checked values fit entry 2i + 1 for the first half, band 49 giving 99,
    // and 198 - 2i for the second, band 50 giving 98 and band 99 giving 0. The odd entries are
    // used on the way in and the even ones on the way back.
    panel.SetBackGroundEffect(bdHorzIn);
    bands = Bands(panel);
    EXPECT_EQ(bands[0], g[1]);
    EXPECT_EQ(bands[49], g[99]);
    EXPECT_EQ(bands[50], g[98]);
    EXPECT_EQ(bands[99], g[0]);

    // Colours alone cannot tell rows from columns, so the first rectangle is checked too: full
    // width and 100 / 100 = 1 pixel high.
    vcl::TRecordingCanvas canvas;
    panel.PaintOn(canvas);
    EXPECT_EQ(canvas.Calls()[0].Describe(), "FillRect(0,0,200,1)");  // horizontal bands

    // A flat background is one single fill in the start colour; the end colour plays no part.
    panel.SetBackGroundEffect(bdFlat);
    EXPECT_EQ(Bands(panel), (std::vector<vcl::TColor>{vcl::clNavy}));
    panel.SetBackGroundEffect(bdTileImage);  // no picture: flat
    EXPECT_EQ(Bands(panel), (std::vector<vcl::TColor>{vcl::clNavy}));
}

// An effect is made by drawing the caption several times, slightly shifted, before the real one
// goes on top. Raised and lowered use the same four offsets and differ only in their order, which
// matters because later copies cover earlier ones, so the table must keep the drawing order.
TEST(GradPanPaint, TextEffectsDrawCopiesAroundTheCaption) {
    struct Case {
        TTextEffect effect;
        std::vector<std::pair<int, int>> offsets;  // of the copies before the caption
    };
    const Case cases[] = {{tenone, {}},
                          {teShadow, {{1, 1}}},
                          {teRaised, {{-1, 0}, {0, -1}, {1, 0}, {0, 1}}},
                          {teLowered, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}},
                          {teEmbossed, {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}}};
    for (const Case& c : cases) {
        TGradPan panel(nullptr);
        panel.SetBounds(0, 0, 120, 60);
        panel.SetBackGroundEffect(bdFlat);
        panel.SetBevelOuter(vcl::bvNone);
        panel.SetCaption("资产");
        panel.Font().SetColor(vcl::clBlue);
        panel.SetColorShadow(vcl::clGray);
        panel.SetTextEffect(c.effect);
        vcl::TRecordingCanvas canvas;
        panel.PaintOn(canvas);
        // The pointers refer to entries of this canvas's list, so nothing more may be painted on
        // it while they are in use.
        std::vector<const vcl::TCanvasCall*> texts;
        for (const vcl::TCanvasCall& call : canvas.Calls())
            if (call.Name == "TextOut") texts.push_back(&call);
        // This must stop the test on a mismatch, because the lines below index the list by the
        // number of offsets.
        ASSERT_EQ(texts.size(), c.offsets.size() + 1) << c.effect;
        // The real caption comes last, over its copies, and keeps the panel's font colour.
        const vcl::TCanvasCall& own = *texts.back();
        EXPECT_EQ(own.FontColor, vcl::clBlue);
        EXPECT_EQ(own.BrushStyle, vcl::bsClear);
        // Half the text width is taken from the panel's middle, 120 / 2 = 60. This is not the same
        // rounding as for the bevel: a text 25 wide starts at 60 - 12 = 48 here, but (120 - 25) /
        // 2 would give 47.
        EXPECT_EQ(own.Args[0], 60 - canvas.TextWidth("资产") / 2);
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            EXPECT_EQ(texts[i]->Args[0] - own.Args[0], c.offsets[i].first) << c.effect;
            EXPECT_EQ(texts[i]->Args[1] - own.Args[1], c.offsets[i].second) << c.effect;
        }
        if (c.effect == teShadow) {
            EXPECT_EQ(texts[0]->FontColor, vcl::clGray);
        }
    }
}

// Angles are in tenths of a degree, as in Windows fonts, so 900 is a quarter turn
// counter-clockwise and reads upwards, while 2700 reads downwards.
TEST(GradPanPaint, ARotatedCaptionIsDrawnAtItsAngle) {
    TGradPan panel(nullptr);
    panel.SetBounds(0, 0, 60, 120);
    panel.SetBackGroundEffect(bdFlat);
    panel.SetCaption("快捷");
    panel.SetTextEffect(tenone);
    for (auto [rotation, angle] : {std::pair{TrUp, 900}, std::pair{TrDown, 2700}}) {
        panel.SetTextRotation(rotation);
        vcl::TRecordingCanvas canvas;
        panel.PaintOn(canvas);
        // The call is searched by name because the background is filled before the text, and the
        // check that it was found must come before the iterator is used.
        auto it = std::find_if(canvas.Calls().begin(), canvas.Calls().end(),
                               [](const vcl::TCanvasCall& c) { return c.Name == "TextOutAngle"; });
        ASSERT_NE(it, canvas.Calls().end());
        EXPECT_EQ(it->Args[2], angle);
        EXPECT_EQ(it->Text, "快捷");
    }
}

// A panel that is not moveable reports the caption area even in its corner, so it offers no
// resizing. Once moveable, the points fix the border loosely: 2 and 97 lie in it on a panel 100
// wide, 6 no longer does. The value 20 is far enough from the ends to hit a side and not a corner.
TEST(GradPanMove, BordersCornersAndCaptionArea) {
    TGradPan panel(nullptr);
    panel.SetBounds(0, 0, 100, 60);
    EXPECT_EQ(panel.HitTest(2, 2), ghCaption);  // not moveable
    panel.SetMoveable(true);
    struct Case {
        int x, y;
        TGradPanHit hit;
    };
    const Case cases[] = {{2, 2, ghTopLeft},   {2, 20, ghLeft},    {2, 57, ghBottomLeft},
                          {97, 2, ghTopRight}, {97, 20, ghRight},  {97, 57, ghBottomRight},
                          {20, 2, ghTop},      {20, 57, ghBottom}, {20, 20, ghCaption},
                          {6, 6, ghCaption}};
    for (const Case& c : cases) EXPECT_EQ(panel.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

// Mouse positions are relative to the panel. The first drag starts in the caption area and goes 20
// right and 10 down, taking the panel from 10,10 to 30,20.
TEST(GradPanMove, DraggingTheCaptionMovesThePanelAndReportsEachMove) {
    vcl::TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* panel = new TGradPan(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 10, 100, 60);
    panel->SetMoveable(true);
    form.Show();
    std::vector<int> lefts;
    panel->OnPanelMove = [&](vcl::TObject*) { lefts.push_back(panel->Left()); };
    panel->SimulateMouseDown(vcl::mbLeft, {}, 50, 30);
    panel->SimulateMouseMove({vcl::ssLeft}, 70, 40);
    panel->SimulateMouseUp(vcl::mbLeft, {}, 70, 40);
    EXPECT_EQ(panel->Left(), 30);
    EXPECT_EQ(panel->Top(), 20);
    EXPECT_EQ(lefts, (std::vector<int>{10}));  // raised before the move
    // This press lies in the bottom right corner, so the same 20 by 10 drag changes the size from
    // 100 x 60 to 120 x 70 and leaves the position alone.
    panel->SimulateMouseDown(vcl::mbLeft, {}, 97, 57);
    panel->SimulateMouseMove({vcl::ssLeft}, 117, 67);
    panel->SimulateMouseUp(vcl::mbLeft, {}, 117, 67);
    EXPECT_EQ(panel->Width(), 120);
    EXPECT_EQ(panel->Height(), 70);
    EXPECT_EQ(panel->Left(), 30);
}

// The corners are compared by index, so their order counts: all four triangles are listed
// clockwise as seen on the screen. For arwUP that is the tip, then bottom right, then bottom left.
TEST(ArrowButton, CornersFollowTheDirection) {
    struct Case {
        TButtonDirection direction;
        TArrowButton::Triangle corners;
    };
    const Case cases[] = {
        {arwUP, {vcl::Point(16, 3), vcl::Point(30, 30), vcl::Point(3, 30)}},
        {arwRIGHT, {vcl::Point(3, 3), vcl::Point(30, 16), vcl::Point(3, 30)}},
        {arwDOWN, {vcl::Point(30, 3), vcl::Point(16, 30), vcl::Point(3, 3)}},
        {arwLEFT, {vcl::Point(30, 3), vcl::Point(30, 30), vcl::Point(3, 16)}},
    };
    for (const Case& c : cases) {
        TArrowButton button(nullptr);
        button.SetDirection(c.direction);
        TArrowButton::Triangle t = button.Corners();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t[i].X, c.corners[i].X) << c.direction << " corner " << i;
            EXPECT_EQ(t[i].Y, c.corners[i].Y) << c.direction << " corner " << i;
        }
    }
}

// Each edge is a MoveTo followed by a LineTo, which makes 2 + 3 * 2 = 8 calls and puts the strokes
// at 3, 5 and 7. The shades derive from the button colour: with 80 per channel the dark one is 40
// and the light one C0.
TEST(ArrowButton, EdgesShowWhetherTheButtonIsPressed) {
    vcl::TForm form(nullptr);
    auto* button = new TArrowButton(&form);
    button->SetParent(&form);
    button->SetButtonColor(static_cast<vcl::TColor>(0x808080));
    form.Show();
    vcl::TRecordingCanvas up;
    button->PaintOn(up);
    // Frame, face, then the three edges: two dark, the last light.
    ASSERT_EQ(up.Calls().size(), 8u);
    EXPECT_EQ(up.Calls()[0].Name, "Polygon");
    EXPECT_EQ(up.Calls()[0].BrushColor, static_cast<vcl::TColor>(0x404040));
    EXPECT_EQ(up.Calls()[0].PenWidth, 2);
    EXPECT_EQ(up.Calls()[1].Describe(), "Polygon(16,6,26,28,6,28)");
    EXPECT_EQ(up.Calls()[1].BrushColor, static_cast<vcl::TColor>(0x808080));
    EXPECT_EQ(up.Calls()[7].PenColor, static_cast<vcl::TColor>(0xC0C0C0));
    // The point 16,20 lies well inside the triangle that points up, the direction the button has
    // by default.
    button->SimulateMouseDown(vcl::mbLeft, {}, 16, 20);
    EXPECT_TRUE(button->Pressed());
    vcl::TRecordingCanvas down;
    button->PaintOn(down);
    EXPECT_EQ(down.Calls()[3].PenColor, static_cast<vcl::TColor>(0x404040));
    // While pressed, the second edge takes the plain face colour, where the released button has a
    // dark one.
    EXPECT_EQ(down.Calls()[5].PenColor, static_cast<vcl::TColor>(0x808080));
    button->SimulateMouseUp(vcl::mbLeft, {}, 16, 20);
    EXPECT_FALSE(button->Pressed());
}

// A click needs both the press and the release in the right place, so the counter is checked after
// a bad press, a good pair and a bad release.
TEST(ArrowButton, OnlyAPressInsideTheArrowClicks) {
    vcl::TForm form(nullptr);
    auto* button = new TArrowButton(&form);
    button->SetParent(&form);
    form.Show();
    int clicks = 0;
    button->OnClick = [&](vcl::TObject*) { ++clicks; };
    button->SimulateMouseDown(vcl::mbLeft, {}, 2, 2);  // a corner outside the triangle
    button->SimulateMouseUp(vcl::mbLeft, {}, 2, 2);
    EXPECT_EQ(clicks, 0);
    button->SimulateMouseDown(vcl::mbLeft, {}, 16, 20);
    button->SimulateMouseUp(vcl::mbLeft, {}, 16, 20);
    EXPECT_EQ(clicks, 1);
    button->SimulateMouseDown(vcl::mbLeft, {}, 16, 20);
    button->SimulateMouseUp(vcl::mbLeft, {}, 50, 50);  // released away from the button
    EXPECT_EQ(clicks, 1);
}

// A window with every decorative control, grabbed to a picture to look at.
TEST(Decorations, APictureOfEachControl) {
    vcl::TForm form(nullptr);
    form.SetCaption("装饰控件");
    form.SetBounds(0, 0, 640, 420);
    const TTHBevelShape shapes[] = {bsBox,       bsFrame,    bsTopLine, bsBottomLine, bsLeftLine,
                                    bsRightLine, bsDownLine, bsUpLine,  bsDoubleLine};
    const char* names[] = {"bsBox",       "bsFrame",    "bsTopLine", "bsBottomLine", "bsLeftLine",
                           "bsRightLine", "bsDownLine", "bsUpLine",  "bsDoubleLine"};
    // Nine columns of shapes by three rows of styles. The last column starts at 10 + 8 * 68 = 554
    // and ends at 614, inside the 640 wide window.
    for (int i = 0; i < 9; ++i) {
        for (int s = 0; s < 3; ++s) {
            // The controls are created with the form as owner, which frees them when it goes;
            // nothing here deletes them.
            auto* bevel = new TTHBevel(&form);
            bevel->SetParent(&form);
            bevel->SetBounds(10 + i * 68, 10 + s * 50, 60, 40);
            bevel->SetShape(shapes[i]);
            // The cast counts on the styles having the values 0, 1 and 2.
            bevel->SetStyle(static_cast<TTHBevelStyle>(s));
            bevel->SetLineWidth(2);
            // Adding 2 skips the bs prefix, so bsBox is labelled Box.
            if (s == 2) bevel->SetCaption(names[i] + 2);
        }
    }
    auto* stamp = new TTHBevel(&form);
    stamp->SetParent(&form);
    stamp->SetBounds(10, 165, 110, 40);
    stamp->SetCaption("已作废");
    stamp->Font().SetSize(16);
    stamp->Font().SetColor(vcl::clRed);
    stamp->SetLineWidth(3);
    // The two arrays are read with the same index, so they must stay equally long; each panel
    // shows one background with one text effect.
    const TDirection effects[] = {bdUp, bdLeft, bdHorzIn, bdVertOut, bdFlat};
    const TTextEffect textEffects[] = {teShadow, teRaised, teLowered, teEmbossed, tenone};
    for (int i = 0; i < 5; ++i) {
        auto* panel = new TGradPan(&form);
        panel->SetParent(&form);
        panel->SetBounds(10 + i * 120, 220, 110, 70);
        panel->SetBackGroundEffect(effects[i]);
        panel->SetColorStart(vcl::clNavy);
        panel->SetTextEffect(textEffects[i]);
        panel->SetCaption("固定资产");
        panel->Font().SetSize(12);
    }
    auto* rotated = new TGradPan(&form);
    rotated->SetParent(&form);
    rotated->SetBounds(10, 300, 50, 110);
    rotated->SetTextRotation(TrUp);
    rotated->SetCaption("卡片");
    auto* down = new TGradPan(&form);
    down->SetParent(&form);
    down->SetBounds(70, 300, 50, 110);
    down->SetTextRotation(TrDown);
    down->SetCaption("月结");
    const TButtonDirection directions[] = {arwUP, arwRIGHT, arwLEFT, arwDOWN};
    for (int i = 0; i < 4; ++i) {
        auto* arrow = new TArrowButton(&form);
        arrow->SetParent(&form);
        arrow->SetBounds(150 + i * 45, 330, 33, 33);
        arrow->SetDirection(directions[i]);
    }
    form.Show();
    testsupport::TempFolder shots;  // removed with its picture when the test ends
    std::string file = shots.Path() + "/controls_decorations.png";
    vcl::GrabToPng(form, file);
    vcl::TPicture picture;
    picture.LoadFromFile(file);
    // The file is read back to prove that a picture of about the whole 640 wide window was
    // written. The drawing itself is left to the eye.
    EXPECT_GT(picture.Width(), 600);
}

}  // namespace

/*
 * Drives a captioned card field on a shown form through focus, typing, mouse and painting, and
 * checks what it draws and stores. Painting is checked as text descriptions of recorded canvas
 * calls, so the expected coordinates are computed from the same font the panel uses. An inner
 * editor appears on focus and hands its text to the panel when focus leaves; a date panel uses a
 * date picker instead. In moveable mode the mouse drags or resizes the panel rather than opening
 * the editor. The last test builds a whole card and compares two pictures of it.
 */
#include "common/controls/fxpanel.h"
#include "common/controls/smaskedit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/forms.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"
#include "testsupport/vcl/pictures.h"

using common::TFXPanel;

namespace {

class CardForm : public ::testing::Test {
protected:
    // The panel and the edit are created with the form as owner, so they are freed with it and the
    // raw pointers stay valid for the whole test.
    CardForm() : form(nullptr) {
        form.SetBounds(0, 0, 400, 200);
        panel = new TFXPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(20, 20, 200, 24);
        panel->SetCaption("资产名称");
        other = new vcl::TEdit(&form);
        other->SetParent(&form);
        other->SetBounds(20, 120, 100, 21);
        // Puts this edit ahead of the panel in the tab order, so that the panel is not first in
        // line for the focus when the form is shown.
        other->SetTabOrder(0);
        form.Show();
    }
    std::vector<std::string> Painted() {
        vcl::TRecordingCanvas canvas;
        panel->PaintOn(canvas);
        std::vector<std::string> calls;
        for (const vcl::TCanvasCall& call : canvas.Calls()) calls.push_back(call.Describe());
        return calls;
    }
    testsupport::ScriptedDialogs dialogs;
    vcl::TForm form;
    TFXPanel* panel;
    vcl::TEdit* other;
};

TEST_F(CardForm, ACardFieldPaintsCaptionContentAndUnderline) {
    panel->SetContent("电脑");
    vcl::TRecordingCanvas measure;
    // Text sizes depend on the font, so the measuring canvas must use the panel's own before
    // widths are taken.
    measure.Font().Assign(panel->Font());
    int textHeight = measure.TextHeight("^_");
    int captionWidth = measure.TextWidth("资产名称");
    int contentWidth = measure.TextWidth("电脑");
    std::vector<std::string> calls = Painted();
    auto has = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    int h = panel->Height();
    // The caption starts at the left edge and rests on the bottom of the 24 pixel high panel. The
    // content is right-aligned to the width of 200 and sits 2 pixels higher.
    EXPECT_TRUE(has("TextOut(0," + std::to_string(24 - textHeight) + ",\"资产名称\")"));
    EXPECT_TRUE(has("TextOut(" + std::to_string(200 - contentWidth) + "," +
                    std::to_string(24 - textHeight - 2) + ",\"电脑\")"));
    // The underline starts 3 pixels after the caption and ends at 199, one less than the width, at
    // y = 24 - 2.
    EXPECT_TRUE(has("MoveTo(" + std::to_string(captionWidth + 3) + ",22)"));
    EXPECT_TRUE(has("LineTo(199,22)"));
    // The height follows the font: a font height of -12 gives 12 + 12 = 24, the value the
    // coordinates above assume.
    EXPECT_EQ(h, std::abs(panel->Font().Height()) + 12);

    // In moveable mode the panel paints a placeholder text in brackets, even though it has
    // content.
    panel->SetMoveable(true);
    calls = Painted();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& c) {
        return c.find("\"[内容]\"") != std::string::npos;
    }));
}

TEST_F(CardForm, SeparatorStylesDrawALineAndFitTheirHeight) {
    struct Case {
        common::TFXStyle style;
        vcl::TPenStyle pen;
        int penWidth;
        int height;
    };
    const Case cases[] = {{common::ftDotLine, vcl::psDot, 1, 5},
                          {common::ftThinLine, vcl::psSolid, 1, 5},
                          {common::ftThickLine, vcl::psSolid, 2, 6}};
    for (const Case& c : cases) {
        // Starts each case from a height that no style uses, so the height checked below must come
        // from SetStyle.
        panel->SetHeight(30);
        panel->SetStyle(c.style);
        vcl::TRecordingCanvas canvas;
        panel->PaintOn(canvas);
        // An assertion rather than an expectation, because the next lines index the second call.
        ASSERT_EQ(canvas.Calls().size(), 2u);
        EXPECT_EQ(canvas.Calls()[1].Describe(), "LineTo(200,2)");
        EXPECT_EQ(canvas.Calls()[1].PenStyle, c.pen);
        EXPECT_EQ(canvas.Calls()[1].PenWidth, c.penWidth);
        // The fitted height is the pen width plus 4: 1 + 4 = 5 and 2 + 4 = 6.
        EXPECT_EQ(panel->Height(), c.height);
    }
}

TEST_F(CardForm, FocusShowsTheEditAndLeavingTakesItsText) {
    std::vector<std::string> events;
    panel->OnEnter = [&](vcl::TObject*) { events.push_back("enter"); };
    // Reads Content inside the handler, which proves that the editor's text is taken over before
    // OnExit is raised.
    panel->OnExit = [&](vcl::TObject*) { events.push_back("exit:" + panel->Content()); };
    panel->SetDataTypePro(common::wdCurrency);
    panel->SetFocus();
    ASSERT_NE(panel->Edit(), nullptr);
    EXPECT_TRUE(panel->Edit()->Visible());
    EXPECT_TRUE(panel->PanelFocused());
    // The editor leaves room for the caption on its left.
    EXPECT_GT(panel->Edit()->Left(), 0);
    panel->Edit()->SimulateTyping("1234.5");
    other->SetFocus();
    EXPECT_FALSE(panel->Edit()->Visible());
    // Leaving the field formats the typed text as currency, while Value still gives the plain
    // number.
    EXPECT_EQ(panel->Content(), "￥1,234.50");
    EXPECT_EQ(panel->Value(), base::Currency(1234.5));
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit:￥1,234.50"}));
}

TEST_F(CardForm, EditChangesReachContentOnlyWithAHandler) {
    panel->SetFocus();
    panel->Edit()->SimulateTyping("ab");
    std::vector<std::string> painted = Painted();
    EXPECT_TRUE(std::none_of(painted.begin(), painted.end(), [](const std::string& c) {
        // The quotes are part of the searched text, so this finds "ab" as a whole drawn string and
        // not as part of a longer one.
        return c.find("\"ab\"") != std::string::npos;
    }));
    int changes = 0;
    panel->OnEditChange = [&](vcl::TObject*) { ++changes; };
    // Typing appends to the "ab" already in the editor, so the panel now draws "abc". With a
    // handler set, the change reaches the panel while the editor still has the focus.
    panel->Edit()->SimulateTyping("c");
    EXPECT_EQ(changes, 1);
    painted = Painted();
    EXPECT_TRUE(std::any_of(painted.begin(), painted.end(), [](const std::string& c) {
        return c.find("\"abc\"") != std::string::npos;
    }));
}

TEST_F(CardForm, ButtonAndF2RaiseOnButtonClick) {
    int clicks = 0;
    panel->OnButtonClick = [&](vcl::TObject*) { ++clicks; };
    panel->SetLoadButton(true);
    panel->SetFocus();
    EXPECT_EQ(panel->Edit()->ButtonWidth(), panel->Edit()->Height() - 3);
    panel->Edit()->SimulateButtonClick();
    panel->Edit()->SimulateKeyDown(vcl::VK_F2);
    // One click from the button and one from F2; both end in the same event.
    EXPECT_EQ(clicks, 2);
}

TEST_F(CardForm, AReadOnlyPanelRaisesOnEnterAndShowsNoEditor) {
    int enters = 0;
    panel->OnEnter = [&](vcl::TObject*) { ++enters; };
    panel->SetReadOnly(true);
    panel->SimulateMouseDown(vcl::mbLeft, {vcl::ssLeft}, 50, 10);
    panel->SimulateMouseUp(vcl::mbLeft, {}, 50, 10);
    EXPECT_GE(enters, 1);
    // The editor may not have been created at all, so a null pointer passes as well as a hidden
    // one.
    EXPECT_TRUE(panel->Edit() == nullptr || !panel->Edit()->Visible());
}

TEST_F(CardForm, ADatePanelShowsItsContentAndWritesBackEightDigits) {
    // Fixes the clock at noon on 4 March 2002; the half day shows that the time of day doesn't get
    // into the content.
    base::SetClockForTesting(base::EncodeDate(2002, 3, 4) + 0.5);
    panel->SetStyle(common::ftDatePicker);
    panel->SetContent("20011231");
    // Creates the date picker directly, without needing the focus first.
    panel->CreateInner();
    EXPECT_EQ(panel->DatePicker()->Date(), base::EncodeDate(2001, 12, 31));
    EXPECT_EQ(panel->Content(), "20011231");
    panel->DatePicker()->SetDate(base::EncodeDate(2002, 1, 5));
    EXPECT_EQ(panel->Content(), "20020105");
    // Eight characters are not enough: a non-digit among them raises the conversion error.
    EXPECT_THROW(panel->SetContent("2001x231"), base::EConvertError);

    auto* empty = new TFXPanel(&form);
    empty->SetParent(&form);
    empty->SetStyle(common::ftDatePicker);
    empty->CreateInner();
    // Without content of its own, a date panel takes the current date from the clock.
    EXPECT_EQ(empty->Content(), "20020304");
    // The clock setting is global and would outlast this test, so the override is removed.
    base::SetClockForTesting(std::nullopt);
}

TEST_F(CardForm, InDesignModeThePanelIsDraggedAndItsEdgesResizeIt) {
    panel->SetMoveable(true);
    struct Case {
        int x;
        common::TFXHitArea area;
    };
    // The left border includes x = 4 and ends before 5; on the right, 196 of 200 already belongs
    // to the border.
    for (Case c :
         {Case{2, common::fxLeftBorder}, Case{4, common::fxLeftBorder}, Case{5, common::fxClient},
          Case{100, common::fxClient}, Case{196, common::fxRightBorder}})
        EXPECT_EQ(panel->HitTest(c.x, 10), c.area) << c.x;

    int enters = 0;
    panel->OnEnter = [&](vcl::TObject*) { ++enters; };
    panel->SimulateMouseDown(vcl::mbLeft, {vcl::ssLeft}, 50, 10);
    panel->SimulateMouseMove({vcl::ssLeft}, 80, 25);
    panel->SimulateMouseUp(vcl::mbLeft, {}, 80, 25);
    // The mouse moved by 30 and 15, so the panel goes from (20, 20) to (50, 35) and keeps its
    // width.
    EXPECT_EQ(panel->Left(), 50);
    EXPECT_EQ(panel->Top(), 35);
    EXPECT_EQ(panel->Width(), 200);
    EXPECT_GE(enters, 1);
    EXPECT_TRUE(panel->Edit() == nullptr || !panel->Edit()->Visible());

    // x = 198 lies in the right border, so the 40 pixel drag widens the panel from 200 to 240 and
    // leaves its left edge alone.
    panel->SimulateMouseDown(vcl::mbLeft, {vcl::ssLeft}, 198, 10);
    panel->SimulateMouseMove({vcl::ssLeft}, 238, 10);
    panel->SimulateMouseUp(vcl::mbLeft, {}, 238, 10);
    EXPECT_EQ(panel->Left(), 50);
    EXPECT_EQ(panel->Width(), 240);

    panel->SetMoveable(false);
    EXPECT_EQ(panel->HitTest(2, 10), common::fxClient);
}

}  // namespace

namespace {

TEST(CardPicture, PanelsEditsAndTheDetailButton) {
    testsupport::ScriptedDialogs dialogs;
    vcl::TForm form(nullptr);
    form.SetCaption("固定资产卡片");
    form.SetBounds(0, 0, 460, 230);
    struct Field {
        const char* caption;
        const char* content;
        common::TFXStyle style;
        int top;
    };
    const Field fields[] = {{"卡片编号", "00012", common::ftKP, 10},
                            {"资产名称", "联想电脑", common::ftKP, 40},
                            {"", "", common::ftThinLine, 72},
                            {"开始使用日期", "20011231", common::ftDatePicker, 84},
                            {"原值", "￥8,000.00", common::ftKP, 114}};
    TFXPanel* editing = nullptr;
    for (const Field& f : fields) {
        auto* panel = new TFXPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(10, f.top, 260, 24);
        panel->SetCaption(f.caption);
        // The style follows the bounds because a separator style sets its own height, and comes
        // before the content so that a date panel receives its digits as a date.
        panel->SetStyle(f.style);
        panel->SetContent(f.content);
        // Picks the asset name field by its position, to be the one shown with its editor open.
        if (f.top == 40) editing = panel;
    }
    auto* design = new TFXPanel(&form);
    design->SetParent(&form);
    design->SetBounds(10, 150, 260, 24);
    design->SetCaption("使用部门");
    design->SetMoveable(true);
    auto* code = new common::TSMaskEdit(&form);
    code->SetParent(&form);
    code->SetBounds(290, 10, 150, 24);
    code->SetText("0101");
    form.Show();
    editing->SetLoadButton(true);
    editing->SetFocus();
    const testsupport::Picture edit = testsupport::GrabPicture(form, "controls_card_edit.png");
    // Moving the focus away closes the editor, so the second picture shows the field painted by
    // the panel itself.
    code->SetFocus();
    const testsupport::Picture detail =
        testsupport::GrabPicture(form, "controls_card_detail.png");
    EXPECT_EQ(edit.Width, form.Width());
    EXPECT_EQ(edit.Height, form.Height());
    // Guards against a blank picture, which would still have the right size.
    EXPECT_GT(edit.InkedPixels(), 100);
    EXPECT_NE(edit.Pixels, detail.Pixels) << "the focus moved and the picture shows it";
}

}  // namespace

/*
 * Checks what two edit boxes accept from the keyboard, how they rewrite their text and what value
 * they report. Most tests type into a box on a shown form and compare the resulting text and the
 * number of beeps, one beep standing for one refused character. Moving the focus matters as much
 * as typing, since leaving or entering a box changes the currency text and the detail button. The
 * conversion rules are also tested directly, without a form.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/controls/smaskedit.h"
#include "common/controls/wedit.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/forms.h"
#include "testsupport/vcl/scripteddialogs.h"

using common::TSMaskEdit;
using common::TWEdit;

namespace {

// The second edit box exists so that the focus has somewhere to go when a test must leave the box
// under test. The dialogs object is declared before the form, so it is built first and outlives
// it, and its beep count starts anew with each test.
class EditForm : public ::testing::Test {
protected:
    EditForm() : form(nullptr) {
        form.SetBounds(0, 0, 300, 120);
        other = new vcl::TEdit(&form);
        other->SetParent(&form);
        other->SetBounds(10, 60, 100, 21);
        form.Show();
    }
    testsupport::ScriptedDialogs dialogs;
    vcl::TForm form;
    vcl::TEdit* other;
};

using WEditKeys = EditForm;

TEST_F(WEditKeys, NumberTypesTakeDigitsOnePointAndALeadingMinus) {
    struct Case {
        const char* what;
        common::TWDataType type;
        int dataDec;
        const char* start;  // the text before typing, the caret at its end
        const char* typed;
        const char* result;
        int beeps;
    };
    // DataDec 0 means no limit for wdFloat, so even a second point gets through; with 2 the second
    // point is refused and the digit after it still lands, giving 1.23. The full-width digit takes
    // several bytes in UTF-8 but costs one beep, so characters are judged whole.
    const Case cases[] = {
        {"digits", common::wdInteger, 0, "", "123", "123", 0},
        {"no point in an integer", common::wdInteger, 0, "", "1.5", "15", 1},
        {"one point with decimals", common::wdFloat, 2, "", "1.2.3", "1.23", 1},
        {"any points without a limit", common::wdFloat, 0, "", "1.2.3", "1.2.3", 0},
        {"DataDec reached", common::wdFloat, 2, "12.34", "5", "12.34", 1},
        {"minus only at the start", common::wdFloat, 0, "12", "-", "12", 1},
        {"one minus", common::wdCurrency, 0, "", "-1-", "-1", 1},
        {"letters refused", common::wdCurrency, 0, "", "1a", "1", 1},
        {"a full-width digit is refused", common::wdInteger, 0, "", "１", "", 1},
        {"text takes anything", common::wdString, 0, "", "a.-１", "a.-１", 0},
    };
    for (const Case& c : cases) {
        auto* edit = new TWEdit(&form);
        edit->SetParent(&form);
        edit->SetDataType(c.type);
        edit->SetDataDec(c.dataDec);
        edit->SetFocus();
        // The text is set after the box has the focus, so that entering it cannot alter the text
        // or the caret. The length in bytes serves as caret position because the start texts are
        // plain ASCII.
        edit->SetText(c.start);
        edit->SetSelStart(static_cast<int>(std::string(c.start).size()));
        // Beeps add up over the whole table, so only the difference belongs to this case.
        int before = dialogs.Beeps();
        edit->SimulateTyping(c.typed);
        EXPECT_EQ(edit->Text(), c.result) << c.what;
        EXPECT_EQ(dialogs.Beeps() - before, c.beeps) << c.what;
        // The focus leaves the box before it is freed, so the form is not left with a freed
        // control as its active one.
        other->SetFocus();
        vcl::Free(edit);
    }
}

// The decimals are full, yet the digit is taken because it replaces the selected 1 and adds no
// further decimal.
TEST_F(WEditKeys, ADigitPastDataDecReplacesASelection) {
    auto* edit = new TWEdit(&form);
    edit->SetParent(&form);
    edit->SetDataType(common::wdFloat);
    edit->SetDataDec(2);
    edit->SetFocus();
    edit->SetText("12.34");
    edit->SetSelStart(0);
    edit->SetSelLength(1);
    edit->SimulateTyping("9");
    EXPECT_EQ(edit->Text(), "92.34");
    EXPECT_EQ(dialogs.Beeps(), 0);
}

// Leaving the box adds the symbol, the thousands separator and a second decimal; coming back
// restores the plain text for editing. The raw value counts ten-thousandths, so 1234.5 is
// 12345000.
TEST_F(WEditKeys, ACurrencyBoxShowsItsSymbolAwayFromTheFocus) {
    auto* edit = new TWEdit(&form);
    edit->SetParent(&form);
    edit->SetDataType(common::wdCurrency);
    edit->SetFocus();
    edit->SetText("1234.5");
    other->SetFocus();
    EXPECT_EQ(edit->Text(), "￥1,234.50");
    EXPECT_EQ(edit->Value(), base::Currency::FromRaw(12345000));
    edit->SetFocus();
    EXPECT_EQ(edit->Text(), "1234.5");
}

// Halves round to the even neighbour in the fourth decimal: 0.00005 is 0.5 units and becomes 0,
// 0.00015 is 1.5 units and becomes 2. An empty text counts as zero. The text 1.2.3, which a
// wdFloat box without a decimal limit lets the user type, only fails here, when the value is read.
TEST(WEditValue, SymbolAndSeparatorsAreDroppedAndTheRestMustBeANumber) {
    TWEdit edit(nullptr);
    struct Case {
        const char* text;
        std::int64_t raw;
    };
    const Case cases[] = {
        {"", 0}, {"￥1,234.50", 12345000}, {"-12.5", -125000}, {"0.00005", 0}, {"0.00015", 2}};
    for (const Case& c : cases) {
        edit.SetText(c.text);
        EXPECT_EQ(edit.Value().Raw(), c.raw) << c.text;
    }
    edit.SetText("1.2.3");
    EXPECT_THROW(edit.Value(), base::EConvertError);
}

TEST(SMaskEditReformat, DecimalsAreRightAlignedToTheWidth) {
    struct Case {
        const char* text;
        int width, decimals;
        const char* result;
    };
    // Blanks are removed first, also between digits, and extra decimals are cut, not rounded:
    // 12.3456 gives 12.34. A leading minus is set before the padded number and not counted in the
    // width, so -12.5 at width 10 comes out 11 characters long.
    const Case cases[] = {
        {"12.5", 10, 2, "     12.50"},
        {"5", 10, 2, "      5.00"},
        {"-12.5", 10, 2, "-     12.50"},
        {" 1 2 ", 0, 0, "12"},
        {"12.3456", 0, 2, "12.34"},
        {"7", 30, 0, "                7"},  // at most 16 blanks
        {"5-", 4, 0, "  5-"},               // a minus at the end stays where it is
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSMaskEdit::ReformatDecimal(c.text, c.width, c.decimals), c.result) << c.text;
}

using SMaskEditInput = EditForm;

TEST_F(SMaskEditInput, EnterReformatsADecimalAndSelectsIt) {
    auto* edit = new TSMaskEdit(&form);
    edit->SetParent(&form);
    edit->SetDataTypePro(common::dpDecimal);
    edit->SetDataWidth(10);
    edit->SetDataDec(2);
    edit->SetFocus();
    edit->SimulateTyping("12.5");
    edit->SimulateKeyDown(vcl::VK_RETURN);
    EXPECT_EQ(edit->Text(), "     12.50");
    // The selection covers the padding as well, so the next typed character replaces the whole
    // text.
    EXPECT_EQ(edit->SelLength(), 10);
}

TEST_F(SMaskEditInput, TypedCharactersAreFilteredByType) {
    struct Case {
        const char* what;
        common::TTHDataTypePro type;
        int dataDec;
        const char* typed;
        const char* result;
        int beeps;
    };
    // The rules differ from the other edit box: a minus may stand after a digit, and DataDec 0
    // forbids the point instead of lifting the limit. Codes turn small letters into capitals
    // without a beep.
    const Case cases[] = {
        {"a minus anywhere once", common::dpDecimal, 2, "1-2-", "1-2", 1},
        {"no point without decimals", common::dpDecimal, 0, "1.5", "15", 1},
        {"letters refused in a decimal", common::dpDecimal, 2, "1x", "1", 1},
        {"codes in capitals", common::dpCode, 0, "ab_1*", "AB_1*", 0},
        {"no blanks in codes", common::dpCode, 0, "a b", "AB", 1},
        {"text takes anything", common::dpString, 0, "a b", "a b", 0},
    };
    for (const Case& c : cases) {
        auto* edit = new TSMaskEdit(&form);
        edit->SetParent(&form);
        edit->SetDataTypePro(c.type);
        edit->SetDataDec(c.dataDec);
        edit->SetFocus();
        int before = dialogs.Beeps();
        edit->SimulateTyping(c.typed);
        EXPECT_EQ(edit->Text(), c.result) << c.what;
        EXPECT_EQ(dialogs.Beeps() - before, c.beeps) << c.what;
        other->SetFocus();
        vcl::Free(edit);
    }
}

TEST_F(SMaskEditInput, TheDetailButtonShowsWithTheFocusAndF2PressesIt) {
    auto* edit = new TSMaskEdit(&form);
    edit->SetParent(&form);
    int clicks = 0;
    edit->OnButtonClick = [&](vcl::TObject*) { ++clicks; };
    EXPECT_EQ(edit->Button().Width(), 0);
    EXPECT_FALSE(edit->Button().Visible());
    edit->SetFocus();
    EXPECT_EQ(edit->Button().Width(), TSMaskEdit::ButtonShownWidth);
    edit->Button().Click();
    edit->SimulateKeyDown(vcl::VK_F2);
    EXPECT_EQ(clicks, 2);
    // Read-only blocks the button with a beep but not the F2 key, which still raises the event and
    // brings the count to 3.
    edit->SetReadOnly(true);
    edit->Button().Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(dialogs.Beeps(), 1);
    edit->SimulateKeyDown(vcl::VK_F2);
    EXPECT_EQ(clicks, 3);
    other->SetFocus();
    EXPECT_EQ(edit->Button().Width(), 0);
    // With LoadButton off, gaining the focus no longer opens the button.
    edit->SetLoadButton(false);
    edit->SetFocus();
    EXPECT_EQ(edit->Button().Width(), 0);
}

}  // namespace

/*
 * Tests a grid's column definitions and the header control that holds them. Definitions are
 * created through the header's collection, then changed by setters whose results depend on each
 * other: the type affects alignment, decimals, mask and read-only state, and the width limits the
 * decimals. The order of calls therefore matters, and several tests set non-default values first
 * so that a later reset can be seen. The rest covers copying, caption length, change events, index
 * errors and mouse handling in the header.
 */
#include "common/controls/gridcol.h"

#include <gtest/gtest.h>

#include "common/controls/gridheadercontrol.h"
#include "platform/vcl/forms.h"

namespace common {
namespace {

class GridColTest : public ::testing::Test {
protected:
    TGridHeaderControl header{nullptr};
    // Refers to the collection inside header, so header must be declared first to be constructed
    // before this is bound.
    TGridCols& cols = header.Sections();
};

TEST_F(GridColTest, NewDefinitionHasItsInitialValues) {
    TGridCol* col = cols.Add();
    EXPECT_EQ(col->Width(), 50);
    EXPECT_EQ(col->Alignment(), vcl::taLeftJustify);
    EXPECT_EQ(col->DataTypePro(), dpString);
    EXPECT_EQ(col->DataWidth(), 0);
    EXPECT_EQ(col->DataDec(), 0);
    EXPECT_EQ(col->ImeMode(), vcl::imDisable);
    EXPECT_EQ(col->DataType(), data::ftUnknown);
    EXPECT_EQ(col->TitleFont().Name(), vcl::Screen->IconFont().Name());
    // With no caption, the display name falls back to the class name.
    EXPECT_EQ(col->DisplayName(), "TGridCol");
    col->SetCaption("原值");
    EXPECT_EQ(col->DisplayName(), "原值");
}

// Each case builds a definition through its setters, in the order a form file restores them,
// and checks the definition that results.
struct SetterCase {
    const char* name;
    TTHDataTypePro type;
    // The alignment set before the type; the type may then override it.
    vcl::TAlignment storedAlignment;
    int dataWidth;
    int dataDec;
    vcl::TAlignment alignment;
    int wantWidth;
    int wantDec;
};

TEST_F(GridColTest, SettersInRestoreOrder) {
    const SetterCase cases[] = {
        {"decimals on a string column are dropped", dpString, vcl::taLeftJustify, 15, 2,
         vcl::taLeftJustify, 15, 0},
        {"currency keeps decimals within its width", dpCurrency, vcl::taLeftJustify, 15, 2,
         vcl::taRightJustify, 15, 2},
        {"decimals equal to the width are dropped", dpCurrency, vcl::taLeftJustify, 2, 2,
         vcl::taRightJustify, 2, 0},
        {"the largest kept decimals are width - 1", dpDecimal, vcl::taLeftJustify, 3, 2,
         vcl::taRightJustify, 3, 2},
        {"a zero width left unchanged takes no decimals", dpDecimal, vcl::taLeftJustify, 0, 2,
         vcl::taRightJustify, 0, 0},
        {"a stored centre gives way to the currency type", dpCurrency, vcl::taCenter, 14, 2,
         vcl::taRightJustify, 14, 2},
        {"a stored right gives way to the string type", dpString, vcl::taRightJustify, 6, 0,
         vcl::taRightJustify, 6, 0},
        {"negative decimals are 0", dpDecimal, vcl::taLeftJustify, 10, -1, vcl::taRightJustify, 10,
         0},
        {"a date kind keeps the stored alignment", dpDate3, vcl::taCenter, 8, 0, vcl::taCenter, 8,
         0},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new definition for each case, so no value carries over from the row before.
        TGridCol* col = cols.Add();
        col->SetAlignment(c.storedAlignment);
        // Must follow SetAlignment: the currency and decimal types force right alignment over the
        // stored one, while the date kind leaves it as it was.
        col->SetDataTypePro(c.type);
        col->SetDataWidth(c.dataWidth);
        // The decimals are checked against the width already set, so the width goes first. With
        // width 3, 2 decimals stay; with width 2 they become 0.
        col->SetDataDec(c.dataDec);
        EXPECT_EQ(col->DataWidth(), c.wantWidth);
        EXPECT_EQ(col->DataDec(), c.wantDec);
        // dpString on a new definition changes nothing: the type is already dpString.
        if (c.type != dpString) {
            EXPECT_EQ(col->Alignment(), c.alignment);
        }
    }
}

TEST_F(GridColTest, DataWidthBelowDecimalsPlusOneBecomesSix) {
    TGridCol* col = cols.Add();
    col->SetDataTypePro(dpDecimal);
    col->SetDataWidth(10);
    // Changing the width to 0 is corrected to 6, because even without decimals at least 1 is
    // needed. A new definition that is given 0 keeps it, since nothing changes.
    col->SetDataWidth(0);
    EXPECT_EQ(col->DataWidth(), 6);
    col->SetDataWidth(10);
    col->SetDataDec(2);
    // With 2 decimals the smallest width is 3: 2 becomes 6, and 3 below is accepted as it is.
    col->SetDataWidth(2);
    EXPECT_EQ(col->DataWidth(), 6);
    col->SetDataWidth(3);
    EXPECT_EQ(col->DataWidth(), 3);
}

TEST_F(GridColTest, OrderNumberColumnStaysReadOnlyWithoutMask) {
    TGridCol* col = cols.Add();
    col->SetDataTypePro(dpDecimal);
    col->SetDataWidth(10);
    col->SetDataDec(2);
    col->SetEditMask("999");
    // Switching to this type centres the column, makes it read-only and drops the 2 decimals set
    // above.
    col->SetDataTypePro(dpOrderNo);
    EXPECT_EQ(col->Alignment(), vcl::taCenter);
    EXPECT_TRUE(col->ReadOnly());
    EXPECT_EQ(col->DataDec(), 0);
    // Has no effect as long as the type is dpOrderNo; the same holds for the mask set below.
    col->SetReadOnly(false);
    EXPECT_TRUE(col->ReadOnly());
    col->SetEditMask("000");
    EXPECT_EQ(col->EditMask(), "");
}

TEST_F(GridColTest, CodeTypeMakesAStringWithoutDecimalsOrMask) {
    TGridCol* col = cols.Add();
    col->SetDataTypePro(dpDecimal);
    col->SetDataWidth(10);
    col->SetDataDec(2);
    col->SetEditMask("999");
    col->SetAlignment(vcl::taRightJustify);
    // Decimals and mask are cleared and the data type becomes a string, but the alignment is left
    // alone.
    col->SetDataTypePro(dpCode);
    EXPECT_EQ(col->DataType(), data::ftString);
    EXPECT_EQ(col->DataDec(), 0);
    EXPECT_EQ(col->EditMask(), "");
    EXPECT_EQ(col->Alignment(), vcl::taRightJustify);
}

TEST_F(GridColTest, AssignCopiesCaptionWidthAndAlignmentOnly) {
    TGridCol* from = cols.Add();
    from->SetDataTypePro(dpCurrency);
    // Sets width, alignment and caption in one call. It comes after the type, which would
    // otherwise replace the centre alignment with right.
    from->SetHeaderCell(85, vcl::taCenter, "原值.借");
    from->SetColName("ColYz");
    from->TitleFont().SetSize(14);
    TGridCol* to = cols.Add();
    // Given a name of its own, to show that Assign doesn't overwrite it.
    to->SetColName("ColZj");
    to->Assign(*from);
    EXPECT_EQ(to->Caption(), "原值.借");
    EXPECT_EQ(to->Width(), 85);
    EXPECT_EQ(to->Alignment(), vcl::taCenter);
    EXPECT_EQ(to->ColName(), "ColZj");
    EXPECT_EQ(to->DataTypePro(), dpString);
    EXPECT_NE(to->TitleFont().Size(), 14);
    vcl::TFont font;
    // A source that isn't a column definition is refused with a conversion error.
    EXPECT_THROW(to->Assign(font), base::EConvertError);
}

TEST_F(GridColTest, TitleFontIsCopiedNotShared) {
    TGridCol* col = cols.Add();
    vcl::TFont font;
    font.SetSize(20);
    col->SetTitleFont(font);
    // Changing the caller's font afterwards must not reach the column.
    font.SetSize(9);
    EXPECT_EQ(col->TitleFont().Size(), 20);
}

TEST_F(GridColTest, CaptionIsCutTo255Bytes) {
    TGridCol* col = cols.Add();
    col->SetHeaderCell(10, vcl::taLeftJustify, std::string(300, 'x'));
    EXPECT_EQ(col->Caption().size(), 255u);
    std::string chinese;
    for (int i = 0; i < 200; ++i) chinese += "值";
    col->SetCaption(chinese);
    // The limit of 255 counts GBK bytes and never splits a character: 127 characters take 254, and
    // one more would need 256. The string itself holds 3 bytes for each, so its size is 381.
    EXPECT_EQ(col->Caption().size(), 127u * 3);  // 127 characters of two GBK bytes
}

TEST_F(GridColTest, AddFiresTheCollectionChangeOnceWithNoSender) {
    int fired = 0;
    // Starts as a non-null pointer, so the null found later must have been passed by the event.
    vcl::TObject* sender = &header;
    cols.OnChange = [&](vcl::TObject* s) {
        ++fired;
        sender = s;
    };
    TGridCol* col = cols.Add();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(sender, nullptr);
    // Adding the item also gives it a change handler, though the test sets none.
    ASSERT_TRUE(col->OnChange);
    col->SetWidth(70);
    EXPECT_EQ(fired, 1);  // the definition never fires it itself
}

TEST_F(GridColTest, ItemsOutsideTheCollectionRaiseTheListError) {
    cols.Add();
    EXPECT_EQ(cols.Items(0)->Index(), 0);
    try {
        cols.Items(1);
        // Reached only if the call above didn't throw. The try block is used instead of
        // EXPECT_THROW because the message is checked too.
        FAIL();
    } catch (const base::EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (1)");
    }
    EXPECT_THROW(cols.Items(-1), base::EListError);
}

TEST_F(GridColTest, HeaderSectionsTrackTheirWidthAndClick) {
    TGridCol* a = cols.Add();
    TGridCol* b = cols.Add();
    std::vector<std::pair<int, TSectionTrackState>> track;
    std::vector<TGridCol*> resized, clicked;
    header.OnSectionTrack = [&](TGridHeaderControl*, TGridCol* s, int width,
                                TSectionTrackState state) {
        // The divider belongs to the section on its left.
        EXPECT_EQ(s, a);
        track.push_back({width, state});
    };
    header.OnSectionResize = [&](TGridHeaderControl*, TGridCol* s) { resized.push_back(s); };
    header.OnSectionClick = [&](TGridHeaderControl*, TGridCol* s) { clicked.push_back(s); };
    // Both sections have the initial width of 50, so x = 50 is the divider between them, and
    // pressing there starts a resize instead of a click.
    header.SimulateMouseDown(vcl::mbLeft, {}, 50, 5);
    header.SimulateMouseMove({vcl::ssLeft}, 70, 5);
    header.SimulateMouseUp(vcl::mbLeft, {}, 70, 5);
    ASSERT_EQ(track.size(), 3u);
    // Press, move and release are reported as three steps. The move by 20 pixels gives a width of
    // 50 + 20 = 70.
    EXPECT_EQ(track[1], (std::pair<int, TSectionTrackState>{70, tsTrackMove}));
    EXPECT_EQ(track[2].second, tsTrackEnd);
    EXPECT_EQ(a->Width(), 70);
    EXPECT_EQ(resized, std::vector<TGridCol*>{a});
    // The second section now covers 70 to 120, so x = 100 is well inside it, away from the
    // dividers.
    header.SimulateMouseDown(vcl::mbLeft, {}, 100, 5);
    header.SimulateMouseUp(vcl::mbLeft, {}, 100, 5);
    // A single entry also shows that the drag before was not taken for a click.
    EXPECT_EQ(clicked, std::vector<TGridCol*>{b});
}

}  // namespace
}  // namespace common

/*
 * Pins how a Variant converts, compares and shares its text. The conversion tests are tables or
 * single lines of input and expected result, with the wording of the errors fixed as well, so a
 * changed message fails like a changed value. The last test covers copies, moves and wiping, where
 * several variants may hold the same bytes.
 */
#include "platform/data/variant.h"

#include <gtest/gtest.h>

#include "platform/base/datetime.h"

namespace {

using data::Variant;
using data::VarType;

TEST(Variant, ReadsAsTextTheWayTheClassLibraryDoes) {
    struct Case {
        Variant value;
        const char* text;
    };
    const Case cases[] = {
        {Variant(), ""},
        {Variant(42), "42"},
        {Variant(std::int64_t{-9000000000}), "-9000000000"},
        {Variant(0.1), "0.1"},
        {Variant(1e15), "1E15"},
        {Variant(base::Currency(1234.5)), "1234.5"},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant("固定资产"), "固定资产"},
        {Variant::FromDateTime(base::EncodeDate(2001, 12, 31)), "2001-12-31"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.AsString(), c.text) << c.text;
}

TEST(Variant, ConvertsBetweenNumbersBooleansAndTexts) {
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // half to even
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    EXPECT_EQ(Variant(" 17 ").AsInteger(), 17);
    EXPECT_DOUBLE_EQ(Variant("1.5E-3").AsFloat(), 0.0015);
    // In ten-thousandths this is 123456.5, and the tie goes to the even 123456.
    EXPECT_EQ(Variant("12.34565").AsCurrency(), base::Currency::FromRaw(123456));
    EXPECT_EQ(Variant(7).AsCurrency(), base::Currency(7));
    EXPECT_TRUE(Variant("true").AsBoolean());
    EXPECT_FALSE(Variant("0").AsBoolean());
    // The smallest Currency step is still not zero, so it counts as true.
    EXPECT_TRUE(Variant(base::Currency(0.0001)).AsBoolean());
    // A date is a count of days, with the time of day as the fraction.
    EXPECT_DOUBLE_EQ(Variant("2001-12-31").AsDateTime(), 37256);
}

// Each message names the type held and the type asked for. 1e12 fits 64 bits but not an int, so it
// is AsInteger's own range check that refuses it.
TEST(Variant, RefusesWhatDoesNotConvert) {
    struct Case {
        Variant value;
        const char* message;
        int which;  // 0 integer, 1 float, 2 Boolean, 3 date, 4 currency
    };
    const Case cases[] = {
        {Variant(), "Could not convert variant of type (Null) into type (Integer)", 0},
        {Variant("abc"), "Could not convert variant of type (String) into type (Integer)", 0},
        {Variant(1e12), "Could not convert variant of type (Double) into type (Integer)", 0},
        {Variant(), "Could not convert variant of type (Null) into type (Double)", 1},
        {Variant("1,000"), "Could not convert variant of type (String) into type (Double)", 1},
        {Variant("maybe"), "Could not convert variant of type (String) into type (Boolean)", 2},
        {Variant("31/12/2001"), "Could not convert variant of type (String) into type (Date)", 3},
        {Variant(1e300), "Could not convert variant of type (Double) into type (Currency)", 4},
    };
    for (const Case& c : cases) {
        try {
            switch (c.which) {
                case 0:
                    c.value.AsInteger();
                    break;
                case 1:
                    c.value.AsFloat();
                    break;
                case 2:
                    c.value.AsBoolean();
                    break;
                case 3:
                    c.value.AsDateTime();
                    break;
                default:
                    c.value.AsCurrency();
                    break;
            }
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const data::EVariantError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// Nothing is converted to compare: integer 1 differs from double 1.0, and Null from an empty text.
TEST(Variant, EqualityNeedsTheSameTypeAndValue) {
    EXPECT_EQ(Variant(), Variant());
    EXPECT_EQ(Variant("a"), Variant(std::string("a")));
    EXPECT_FALSE(Variant(1) == Variant(1.0));
    EXPECT_FALSE(Variant("x") == Variant::FromBlob("x"));
    EXPECT_FALSE(Variant() == Variant(""));
}

// Copies of a text share its bytes; each copy is still a value of its own.
TEST(Variant, CopiesOfATextAreValuesOfTheirOwn) {
    Variant name("办公室");
    Variant copy = name;
    copy = Variant("总办");
    EXPECT_EQ(name.AsString(), "办公室");
    // The explicit length keeps the zero byte and what follows it.
    Variant blob = Variant::FromBlob(std::string("a\0b", 3));
    Variant blobs[] = {blob, blob};
    // Both sides already share one block, so the assignment must not free it while dropping the
    // old value.
    blobs[0] = blobs[1];
    EXPECT_EQ(blobs[0].AsBytes(), std::string("a\0b", 3));
    EXPECT_EQ(blobs[0], blob);

    Variant moved = std::move(name);
    EXPECT_EQ(moved.AsString(), "办公室");
    EXPECT_EQ(name.Type(), VarType::String);  // left an empty text
    EXPECT_EQ(name.AsBytes(), "");

    // Wiping one copy leaves the others as they were.
    Variant password("s3cret");
    // Shares the bytes with password, so wiping password must not overwrite them; kept has to read
    // the same afterwards.
    Variant kept = password;
    password.Wipe();
    EXPECT_TRUE(password.IsNull());
    EXPECT_EQ(kept.AsString(), "s3cret");
    kept.Wipe();
    EXPECT_TRUE(kept.IsNull());
}

}  // namespace


// The codes the company's cards carry, by prefix and by the way's name.

#include "assetdesk/codetables/cardcodes.h"

#include <gmock/gmock.h>

#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

// Two cards in two companies: C1 in company ' ' and C2 in 001, so that each lookup can be checked
// for keeping to its company.
class CardCodesTest : public FaDatabaseTest {
protected:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        AddCard(1, "C1", "lbdm='0101', zkdm='11'");
        AddCard(2, "C2", "lbdm='02', zkdm='2', zjfs='投资者投入'", "001");
    }
};

TEST_F(CardCodesTest, ACodeIsCarriedByItselfOrACodeBelowIt) {
    // C1 carries 0101, so 01 and 0101 are found but the longer 010101 is not. Code 02 is only on
    // the card of 001. The last code must be taken as plain text and match nothing.
    struct Case {
        const char* gsdm;
        const char* column;
        const char* code;
        bool carried;
    } cases[] = {
        {" ", "lbdm", "01", true},      {" ", "lbdm", "0101", true},
        {" ", "lbdm", "010101", false}, {" ", "lbdm", "02", false},
        {"001", "lbdm", "02", true},    {" ", "zkdm", "1", true},
        {" ", "zkdm", "2", false},      {" ", "lbdm", "0' or '1'='1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardsCarryCodePrefix(*db_, c.gsdm, c.column, c.code), c.carried)
            << c.gsdm << c.column << c.code;
    EXPECT_TRUE(CardsCarryWayName(*db_, " ", "直接购入"));
    EXPECT_FALSE(CardsCarryWayName(*db_, " ", "投资者投入"));  // the other company's card
    EXPECT_TRUE(CardsCarryWayName(*db_, "001", "投资者投入"));
}

}  // namespace
}  // namespace assetdesk::testing

// The voucher box's deletions: only void vouchers, with their lines and detail, and only from
// the top of a numbering sequence down.

#include "paydesk/allocation/voucherbox.h"

#include <gmock/gmock.h>

#include "wagefixture.h"

namespace paydesk::allocation {
namespace {

TEST(VoucherBox, OnlyTheTopOfASequenceGoes) {
    // Stands in for the ledger's numbering: in 200103 the next number is 11, so 10 is the top
    // there; in another period it is 1.
    auto next = [](const std::string& period, const std::string&, const std::string& type) {
        return std::string(type) + (period == "200103" ? "    11" : "     1");
    };
    // Right-aligns the number in six places after the type: 9 gives five blanks and "9", 10 gives
    // four blanks and "10".
    auto key = [](const char* period, int n) {
        std::string digits = "      " + std::to_string(n);
        return TVoucherKey{period, "GZ", "记账" + digits.substr(digits.size() - 6)};
    };
    // The cases cover a run down from the top, a hole (8 and 10 without 9), a choice that misses
    // the top (9 alone), the hole again with gaps allowed, a change of period, and an empty
    // choice.
    struct Case {
        std::vector<TVoucherKey> chosen;
        bool gaps;
        bool top;
    } cases[] = {
        {{key("200103", 9), key("200103", 10)}, false, true},
        {{key("200103", 10)}, false, true},
        {{key("200103", 8), key("200103", 10)}, false, false},
        {{key("200103", 9)}, false, false},
        {{key("200103", 8), key("200103", 10)}, true, true},
        {{key("200102", 10), key("200103", 10)}, false, false},
        {{}, false, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ChosenVouchersAreTheTop(c.chosen, c.gaps, next), c.top);
}

class VoucherBoxTest : public wages::testing::WageSetTest {
protected:
    // Voucher 9 is void (zt 0) and voucher 10 is not (zt 1). Each gets one line, so the plain
    // counts below show which of them went.
    VoucherBoxTest() {
        for (const char* v : {"('', '200103', 'GZ', '记账     9', '20010320', '20010320', '', '', '', 0)",
                              "('', '200103', 'GZ', '记账    10', '20010320', '20010320', '', '', '', 1)"})
            Ok(std::string("INSERT INTO GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, srrq, jsr, shrq, jzrq, zt) VALUES ") + v);
        for (const char* n : {"记账     9", "记账    10"})
            Ok(std::string("INSERT INTO GL_Pznr (gsdm, kjqj, pzly, pzh, flh, kmdm, wbdm, je) VALUES ('', '200103', 'GZ', '") +
               n + "', 1, '5502', ' ', 10)");
        Connect();
    }
};

TEST_F(VoucherBoxTest, AVoidVoucherGoesWithItsLinesAndNoOtherDoes) {
    std::string message;
    // The refusal comes before anything is deleted, so the line of voucher 10 is still there.
    EXPECT_FALSE(DeleteVoidedVoucher(*db_, " ", {"200103", "GZ", "记账    10"}, message));
    EXPECT_EQ(message, "存盘失败，请稍候重试。");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pznr WHERE pzh = '记账    10'"), "1");
    ASSERT_TRUE(DeleteVoidedVoucher(*db_, " ", {"200103", "GZ", "记账     9"}, message)) << message;
    // One header and one line remain, those of voucher 10.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pzml"), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GL_Pznr"), "1");
}

}  // namespace
}  // namespace paydesk::allocation

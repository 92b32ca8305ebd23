/*
 * Checks reading a card from the database and two rules computed from a card's fields, the latter
 * on a bare TAssetCard without a database.
 */
#include <gtest/gtest.h>

#include "assetdesk/cards/assetcard.h"
#include "assetdesk/cards/tests/fa_fixture.h"

namespace {

using namespace assetdesk;
using AssetCardTest = assetdesk::testing::FaDatabaseTest;

TEST_F(AssetCardTest, ReadsTheCardOfTheCompany) {
    AddCard(3, "C1",
            "yz=1000, ljzj=300, jcz=50, jczl=0.05, ksrq='20020301', lrrq='20030110', "
            "bmmc='行政部', zjfs='直接购入', gdsl=2.5");
    // The same code under another company, so a read without the company filter would meet two
    // rows.
    AddCard(1, "C1", "yz=9", "OTHER");
    TAssetCard card;
    ASSERT_TRUE(ReadAssetCard(Context(), "C1", card));
    EXPECT_EQ(card.kpbh, 3);
    EXPECT_EQ(card.gddm, "C1");
    EXPECT_EQ(card.yz, 1000);
    EXPECT_EQ(card.jczl, 0.05);
    EXPECT_EQ(card.gdsl, 2.5);
    EXPECT_EQ(card.bmmc, "行政部");
    EXPECT_EQ(card.yjnx, 5);
    EXPECT_EQ(card.yyyf, 58);
    EXPECT_EQ(card.jzzbj, 0);  // NULL: the column came with an upgrade
    // Started in March 2002 but entered in January 2003, so the start month lies before the entry
    // month.
    EXPECT_EQ(card.Kind(), "KPinput");
    EXPECT_FALSE(card.FullyDepreciated());
    EXPECT_FALSE(ReadAssetCard(Context(), "C2", card));
}

TEST(AssetCardRules, KindAndFullDepreciation) {
    TAssetCard card;
    card.ksrq = "20030512";
    card.lrrq = "20030501";
    EXPECT_EQ(card.Kind(), "KPadd");
    card.yz = 1000;
    card.ljzj = 800;
    card.jcz = 50;
    card.jzzbj = 150;
    // 1000 - 800 - 50 - 150 leaves 0; with 149.99 a cent remains.
    EXPECT_TRUE(card.FullyDepreciated());
    card.jzzbj = 149.99;
    EXPECT_FALSE(card.FullyDepreciated());
}

}  // namespace

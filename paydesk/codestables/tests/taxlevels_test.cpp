// The income-tax levels: read in order, a level appended above the top and the top deleted, an
// edited level written with its neighbour's bound, each write whole or not at all.

#include "paydesk/codestables/taxlevels.h"

#include <gmock/gmock.h>

#include "wagefixture.h"

namespace paydesk::codes {
namespace {

using ::testing::ElementsAre;

class TaxLevelsTest : public wages::testing::WageSetTest {
protected:
    TaxLevelsTest() { Connect(); }  // the set's nine preset levels
    // "jc|xx|sx|sl|kcs|js|fjf" of a level as stored.
    std::string Level(int jc) {
        return Scalar(
            "SELECT CONVERT(varchar, jc) + '|' + CONVERT(varchar, xx) + '|' + "
            "ISNULL(CONVERT(varchar, sx), '-') + '|' + CONVERT(varchar, CONVERT(int, sl)) + '|' + "
            "CONVERT(varchar, CONVERT(int, kcs)) + '|' + CONVERT(varchar, js) + '|' + "
            "CONVERT(varchar, fjf) FROM GZ_Grsds WHERE jc = " +
            std::to_string(jc));
    }
};

TEST_F(TaxLevelsTest, ALevelIsAppendedAboveTheTopAndTheTopDeleted) {
    const std::vector<TTaxLevel> levels = ReadTaxLevels(*db_, " ");
    ASSERT_EQ(levels.size(), 9u);
    EXPECT_EQ(levels[1].xx, 500);
    EXPECT_EQ(levels[1].sx, 2000);
    EXPECT_DOUBLE_EQ(levels[1].kcs, 25);
    EXPECT_FALSE(levels[8].sx.has_value());
    EXPECT_EQ(db_->Select(TaxLevelListSelect(" ")).Rows.size(), 9u);
    EXPECT_EQ(db_->Select(TaxLevelListSelect("001")).Rows.size(), 0u);

    ASSERT_EQ(AppendTaxLevel(*db_, " ", levels), "");
    EXPECT_EQ(Level(9), "9|100000|100001|45|15375|1000|2000");  // the open top closed
    EXPECT_EQ(Level(10), "10|100001|-|45|15375|1000|2000");

    // A list behind the table: the new level's number is taken, and nothing is written.
    std::vector<TTaxLevel> stale = levels;
    stale.back().xx = 5;
    EXPECT_NE(AppendTaxLevel(*db_, " ", stale), "");
    EXPECT_EQ(Level(9), "9|100000|100001|45|15375|1000|2000");

    ASSERT_EQ(DeleteHighestTaxLevel(*db_, " ", 10), "");
    EXPECT_EQ(Level(9), "9|100000|-|45|15375|1000|2000");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Grsds"), "9");
    EXPECT_EQ(AppendTaxLevel(*db_, " ", {}), "");  // no level: nothing to start from
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Grsds"), "9");
}

TEST_F(TaxLevelsTest, AnEditedLevelMovesItsNeighboursLowerBound) {
    struct Case {
        const char* what;
        TTaxLevelEdit edit;
        int neighbour;
        const char* level;
        const char* next;
    } cases[] = {
        {"a middle level",
         {2, 3000, 12, 30, {}},
         3,
         "2|500|3000|12|30|1000|2000",
         "3|3000|5000|15|125|1000|2000"},
        {"below the top",
         {8, 90000, 40, 10375, {{1600, 3200}}},
         9,
         "8|80000|90000|40|10375|1600|3200",
         "9|90000|-|45|15375|1600|3200"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SaveTaxLevel(*db_, " ", ReadTaxLevels(*db_, " "), c.edit), "") << c.what;
        EXPECT_EQ(Level(c.edit.jc), c.level) << c.what;
        EXPECT_EQ(Level(c.neighbour), c.next) << c.what;
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Grsds WHERE js = 1600 AND fjf = 3200"), "9");

    // A lone level keeps no upper bound.
    Ok("DELETE GZ_Grsds WHERE jc > 1");
    ASSERT_EQ(SaveTaxLevel(*db_, " ", ReadTaxLevels(*db_, " "), {1, 800, 3, 0, {}}), "");
    EXPECT_EQ(Level(1), "1|0|-|3|0|1600|3200");
}

}  // namespace
}  // namespace paydesk::codes

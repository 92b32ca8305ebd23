// The imported cards run through the fixed-asset month's depreciation routines, over the
// fixed-asset module of the server in this process, as the client runs them.

#include <gtest/gtest.h>

#include "assetdesk/cards/tests/famoduletest.h"
#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/monthend/depreciationrun.h"
#include "platform/base/paths.h"
#include "platform/base/rounding.h"
#include "setkeeper/legacyimport/faimport.h"
#include "setkeeper/legacyimport/tests/legacyfolder.h"
#include "setkeeper/legacyimport/tests/scriptedprompts.h"
#include "setkeeper/legacyimport/tests/targettable.h"

namespace setkeeper::legacyimport {
namespace {

// Adds nothing to the module fixture; the alias puts the tests under a suite name of their own.
class FaMonthEndTest : public assetdesk::testing::FaModuleTest {};

// Rounds half away from zero, so the expected figures below are not left to binary noise from the
// divisions and products.
double Round(double value, int decimals) { return base::RoundHalfAway15(value, decimals); }

TEST_F(FaMonthEndTest, TheImportedCardsDepreciateAsTheirFiguresSay) {
    OpenAccountSet();
    Sql("update GL_Ztcs set bmbmfa = '2-2'");
    // DrivesFolder() + "d/OLD" is the directory that the import below addresses as D:\OLD.
    WriteLegacyTables(base::paths::DrivesFolder() + "d/OLD", FixedAssetFolder());
    bde::TDatabase target;
    PointAtTestSet(target);
    ScriptedPrompts prompts;
    std::optional<TLegacyUnit> unit =
        ReadLegacyUnit(target, "D:\\OLD\\ZT001\\", FixedAssetUnits, prompts);
    ASSERT_TRUE(unit);
    ASSERT_TRUE(ImportFixedAssets(target, prompts, {"D:\\OLD\\ZT001\\", true, {}}, *unit));
    // The import's connection is closed before the module logs in. The same object is used again
    // for the queries at the end.
    target.Close();

    LogIn();
    // A fatal assertion inside LogIn returns only from LogIn, so the test has to stop itself here
    // before it uses remote_.
    ASSERT_FALSE(HasFatalFailure());
    assetdesk::TProviderCardDatabase db(*remote_);
    assetdesk::TProviderProcedures procedures(*remote_);
    assetdesk::TCardSession session;
    // The month of this date picks the columns checked below: May 1999 gives zj05 and zjl05 under
    // kjnd 1999.
    session.GszBusinessDate = "19990501";
    session.FszStartDate = "19980101";
    session.OperatorName = "司马欧阳明";
    assetdesk::TMonthOptions options;
    options.depreciation = {4, 6, false};
    // Declared before the run because the message callback holds it by reference.
    std::vector<std::string> shown;
    assetdesk::TDepreciationRun run(
        {assetdesk::TCardContext{db, session,
                                 [&](const assetdesk::TCardMessage& m) { shown.push_back(m.text); }},
         procedures, options});
    ASSERT_TRUE(run.LoadMonthData());
    // The straight-line cards of the office buildings.
    assetdesk::TRunOutcome outcome = run.Run({"", "0101", false});
    ASSERT_TRUE(outcome.pass.Ok()) << (outcome.pass.messages.empty() ? "" : outcome.pass.messages[0]);
    // Two cards match the prefix 0101: 0101001 and 0101002.
    EXPECT_EQ(outcome.pass.computed, 2);

    // April's rates as the legacy books hold them (0.4% and 1.0104%) carried on, to six
    // decimals, on the original value.
    const double rate1 = Round(0.4 / 100, 6), rate2 = Round(1.0104 / 100, 6);
    // With rates 0.004 and 0.010104, May comes to 120000 * 0.004 = 480 and 35000 * 0.010104 =
    // 353.64.
    const double may1 = Round(120000 * rate1, 2), may2 = Round(35000 * rate2, 2);
    // Pins one amount to a plain number, so that a slip in the arithmetic above cannot pass
    // unnoticed.
    EXPECT_EQ(may1, 480);
    EXPECT_EQ(TargetRows(target, "select gddm, zj05, zjl05 from FA_Zjfp where kjnd = '1999'"
                                 " and gddm like '0101%' order by gddm"),
              (std::vector<std::string>{"0101001|" + NumberLiteral(may1) + "|" + NumberLiteral(rate1),
                                        "0101002|" + NumberLiteral(may2) + "|" + NumberLiteral(rate2)}));
    // The run also leaves the month's amount on the card itself, so yzje has to equal zj05 for
    // both cards.
    EXPECT_EQ(TargetRows(target, "select gddm, yzje from FA_Kp where gddm like '0101%' order by gddm"),
              (std::vector<std::string>{"0101001|" + NumberLiteral(may1),
                                        "0101002|" + NumberLiteral(may2)}));
}

}  // namespace
}  // namespace setkeeper::legacyimport

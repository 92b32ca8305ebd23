/*
 * Compares the function trees of the operator window with the catalogue table of a newly created
 * set, in both directions, and checks the shape of the trees. Catalogue and Leaves each give a set
 * of names for one client, so the order of rows or nodes plays no part. The shape tests need no
 * database.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/rights/functiontree.h"
#include "platform/base/strutils.h"
#include "testsupport/accountset/tempassetpayrollset.h"

namespace assetdesk::testing {
namespace {

// The function trees of the operator window against the catalogue GL_GN that the creation of
// the two modules writes: every leaf is a function of the catalogue, and the catalogue's rows
// that no leaf shows are the few the window neither grants nor withdraws.
class FunctionTrees : public testsupport::TempAssetPayrollSetTest {
protected:
    std::set<std::string> Catalogue(const char* prefix) {
        std::set<std::string> names;
        // Names are trimmed because the comparison with the leaves is exact; blanks at the end
        // would make equal names differ.
        for (const std::string& row :
             Rows("select GnScript from GL_Gn where GnScript like '" + std::string(prefix) + "%'"))
            names.insert(std::string(base::Trim(row)));
        return names;
    }
    static std::set<std::string> Leaves(common::TRightsClient client) {
        // The tree is asked for in its group set form, which also holds the functions that an
        // ordinary set does not show.
        std::set<std::string> leaves;
        for (const common::TFunctionNode& node : common::FunctionTree(client, true))
            if (node.Leaf) leaves.insert(node.Text);
        return leaves;
    }
};

TEST_F(FunctionTrees, EveryLeafIsAFunctionOfTheCatalogue) {
    // notShown is an exact number: a catalogue function added without a leaf fails the test until
    // the tree or this number is changed.
    struct Case {
        common::TRightsClient client;
        const char* prefix;
        std::size_t notShown;
    };
    for (const Case& c : {Case{common::TRightsClient::FixedAssets, "(固资)", 1},
                          Case{common::TRightsClient::Payroll, "(工资)", 17}}) {
        SCOPED_TRACE(c.prefix);
        const std::set<std::string> catalogue = Catalogue(c.prefix);
        const std::set<std::string> leaves = Leaves(c.client);
        for (const std::string& leaf : leaves) EXPECT_TRUE(catalogue.count(leaf)) << leaf;
        std::size_t notShown = 0;
        // The opposite direction of the loop above: here the catalogue's names without a leaf are
        // counted.
        for (const std::string& name : catalogue) notShown += leaves.count(name) ? 0 : 1;
        EXPECT_EQ(notShown, c.notShown);
    }
    EXPECT_FALSE(Leaves(common::TRightsClient::FixedAssets).count("(固资)卡片登记簿_删除"));
}

TEST(FunctionTreeShape, BranchesFollowTheirLeavesAndGroupSetsOnlyBranchesGo) {
    using S = common::TFunctionState;
    EXPECT_EQ(common::BranchState({S::Allow, S::Allow}), S::Allow);
    EXPECT_EQ(common::BranchState({S::Forbid, S::Forbid}), S::Forbid);
    EXPECT_EQ(common::BranchState({S::Allow, S::Forbid}), S::Partial);
    // Partial beside Allow stays Partial, so a mixed branch shows up through every level above it.
    EXPECT_EQ(common::BranchState({S::Allow, S::Partial}), S::Partial);
    // Looks at all nodes, branches as well as leaves, for an exact text.
    auto has = [](bool groupSet, const std::string& text) {
        for (const auto& node : common::FunctionTree(common::TRightsClient::Payroll, groupSet))
            if (node.Text == text) return true;
        return false;
    };
    EXPECT_TRUE(has(true, "(工资)工资项目汇总表_查阅"));
    EXPECT_FALSE(has(false, "(工资)工资项目汇总表_查阅"));
    EXPECT_FALSE(has(false, "(工资)集团公司"));
    // A summary with a similar name stays in an ordinary set, so the group functions are not
    // dropped by a loose match of names.
    EXPECT_TRUE(has(false, "(工资)工资发放汇总表_查阅"));
}

}  // namespace
}  // namespace assetdesk::testing

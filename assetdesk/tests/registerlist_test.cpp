// What the card register lists on a tab, without its window: the select of the tab's cards
// and their count, run on an account set.

#include "assetdesk/registerlist/registerlist.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "assetdesk/cards/tests/fa_fixture.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace assetdesk::testing {
namespace {

using ::testing::HasSubstr;

// Five cards of the company, numbered against the order of their codes: A1 (department 01,
// category 01), B'2 (0101, 0101), C3 (02, 0_1), D4 (02, 011), E5 unaudited (01, 01); a card
// A1 of another company, whose depreciation method has the company's number too. The codes
// of both kinds run "2-2".
class RegisterList : public FaDatabaseTest {
protected:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("DELETE FA_Kp\n"
            "INSERT INTO FA_Zjff (gsdm, zjffdm, zjffmc) VALUES (' ', 2, '平均年限法')\n"
            "INSERT INTO FA_Zjff (gsdm, zjffdm, zjffmc) VALUES ('OTHER', 2, '他法')");
        AddCard(5, "A1", "bmdm='01'");
        AddCard(4, "B'2", "lbdm='0101', bmdm='0101'");
        AddCard(3, "C3", "lbdm='0_1', bmdm='02'");
        AddCard(2, "D4", "lbdm='011', bmdm='02'");
        AddCard(1, "E5", "bmdm='01', ysh='0'");
        AddCard(6, "A1", "bmdm='01'", "OTHER");
    }
    static TRegisterScope Scope(TRegisterScope scope) {
        scope.gsdm = " ";
        scope.bmdmRule = "2-2";
        scope.lbdmRule = "2-2";
        return scope;
    }
    // The asset codes the tab lists, in its order, and the count beside them.
    std::vector<std::string> Listed(const TRegisterScope& scope, const std::string& sort = "kpbh") {
        const TQueryRows rows =
            db_->Select(RegisterListSelect(scope, TCardColumns(Context()), sort));
        std::vector<std::string> codes;
        for (std::size_t r = 0; r < rows.rows.size(); ++r)
            codes.push_back(base::Trimmed(rows.Value(r, "gddm").AsString()));
        EXPECT_EQ(CountRegisterCards(*db_, scope), static_cast<int>(codes.size()));
        return codes;
    }
};

TEST_F(RegisterList, ATabListsAndCountsTheCardsOfItsScope) {
    struct Case {
        const char* what;
        TRegisterScope scope;
        std::vector<std::string> codes;
    } cases[] = {
        {"every department and category", {}, {"D4", "C3", "B'2", "A1"}},
        {"a department with those below", {.bmdm = "01"}, {"B'2", "A1"}},
        {"a department alone", {.bmdm = "01", .below = false}, {"A1"}},
        {"a code of full length", {.bmdm = "0101"}, {"B'2"}},
        {"a wildcard is a character", {.lbdm = "0_"}, {"C3"}},
        {"a department and a category", {.bmdm = "02", .lbdm = "01"}, {"D4"}},
        {"the unaudited tab", {.bmdm = "01", .audited = false}, {"E5"}},
        {"a card found, the department aside", {.bmdm = "02", .gddm = "B'2"}, {"B'2"}},
        {"a card found on the other tab", {.gddm = "E5"}, {}},
        {"a code that is no department", {.bmdm = "09"}, {}},
        {"typed text stays a code", {.bmdm = "01' or '1'='1"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Listed(Scope(c.scope)), c.codes) << c.what;
}

TEST_F(RegisterList, TheListIsOrderedByACardColumnAndNoOtherName) {
    EXPECT_EQ(Listed(Scope({}), "gddm"), (std::vector<std::string>{"A1", "B'2", "C3", "D4"}));
    EXPECT_EQ(Listed(Scope({}), "KPBH"), (std::vector<std::string>{"D4", "C3", "B'2", "A1"}));
    EXPECT_THAT(RegisterListSelect(Scope({}), TCardColumns(Context()), "gddm"),
                ::testing::EndsWith(" order by k.[gddm]"));
    EXPECT_THROW(RegisterListSelect(Scope({}), TCardColumns(Context()), "kpbh; drop table FA_KP"),
                 base::EDatabaseError);
}

TEST_F(RegisterList, TypedCodesGoInAsQuotedLiterals) {
    const std::string below = RegisterCountSelect(Scope({.bmdm = "0'", .lbdm = "0_"}));
    EXPECT_THAT(below, HasSubstr(" and k.bmdm like '0''%'"));
    EXPECT_THAT(below, HasSubstr(" and k.lbdm like '0[_]%'"));
    EXPECT_THAT(RegisterCountSelect(Scope({.bmdm = "01'01"})), HasSubstr(" and k.bmdm='01''01'"));
    TRegisterScope found = Scope({.gddm = "B'2", .audited = false});
    found.gsdm = "O'K";
    const std::string select = RegisterCountSelect(found);
    EXPECT_THAT(select, HasSubstr("k.gsdm='O''K' and f.gsdm='O''K' and k.gddm='B''2'"));
    EXPECT_THAT(select, ::testing::EndsWith(" and k.ysh='0'"));
}

}  // namespace
}  // namespace assetdesk::testing

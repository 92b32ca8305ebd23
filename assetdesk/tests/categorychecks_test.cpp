/*
 * Tests the rules a category entry must meet before it is stored. Checks builds the checker from a
 * code pattern and two lookups, and Good supplies an entry that passes; each test starts from that
 * entry and changes as little as possible. Since the checks run in a fixed order and stop at the
 * first refusal, a case proves its own check and also that the earlier ones let the entry through.
 * Swapping two checks can therefore change which message a case receives.
 */
#include <gtest/gtest.h>

#include <set>

#include "assetdesk/codes/categorychecks.h"

namespace assetdesk::testing {
namespace {

// The company has the categories 01 and 011; cards use 02 (through a card of 0211).
TCategoryChecks Checks(bool institution = false) {
    // Static, so the lambda can use the set without capturing it and the returned checker can
    // still call the lambda after this function has ended.
    static const std::set<std::string> categories{"01", "011", "02", "021"};
    // The pattern gives the digits each level adds, so full codes are 2, 3, 4 or 6 long. The
    // second lookup reports every code beginning with 02 as used.
    return TCategoryChecks("2-1-1-2",
                           {[](const std::string& code) { return categories.count(code) > 0; },
                            [](const std::string& code) { return code.rfind("02", 0) == 0; }},
                           institution);
}

// An entry that passes every check: a new category 0112 below 011.
TCategoryEntry Good() {
    TCategoryEntry e;
    // Four digits fit the pattern, the parent 011 exists, and the code lies outside the used
    // branch 02.
    e.Code = "0112";
    e.Life = "10";
    e.Name = "O'Brien 机床";
    e.Unit = "台";
    e.Attribute = 1;
    e.Method = "平均年限法";
    e.SalvageRate = "5.0";
    return e;
}

struct Case {
    const char* What;
    // Applied to a fresh Good entry, so no case sees the changes of another.
    std::function<void(TCategoryEntry&)> Change;
    const char* Message;
    TCategoryBox Box;
    bool Confirmation;
};

// Each case breaks one check of an entry that would otherwise pass; the checks run in order,
// so a case also shows that the checks before it pass.
TEST(CategoryChecks, EachCheckRefusesInItsOrderWithItsMessage) {
    // Several codes are picked to miss by one rule alone: 01121 has five digits, between the valid
    // 4 and 6; 031 has a valid length but no parent 03; 0212 has the parent 021, which is in use.
    // The case with no method shown is refused with an empty message and no box, and only the
    // length and parent cases set Confirmation.
    const std::vector<Case> cases{
        {"1 empty code", [](auto& e) { e.Code = "  "; }, "请输入类别代码。", TCategoryBox::Code,
         false},
        {"2 empty life", [](auto& e) { e.Life = ""; }, "使用年限不能为空，请输入。",
         TCategoryBox::Life, false},
        {"3 life above 1000", [](auto& e) { e.Life = "1001"; }, "请输入使用年限",
         TCategoryBox::Life, false},
        {"3 life not whole", [](auto& e) { e.Life = "2.5"; }, "请输入使用年限", TCategoryBox::Life,
         false},
        {"4 life below 1", [](auto& e) { e.Life = "0"; }, "使用年限不能小于壹，请重新输入。",
         TCategoryBox::Life, false},
        {"5 length off the rule", [](auto& e) { e.Code = "01121"; },
         "类别设置代码分级为：2-1-1-2请重新输入。", TCategoryBox::Code, true},
        {"6 parent missing", [](auto& e) { e.Code = "031"; }, "请输入031类别代码的上级代码。",
         TCategoryBox::Code, true},
        {"7 duplicate when adding", [](auto& e) { e.Code = "011"; },
         "类别代码不能重复，请重新输入。", TCategoryBox::Code, false},
        {"8 empty name", [](auto& e) { e.Name = " "; }, "请输入类别名称。", TCategoryBox::Name,
         false},
        {"9 empty unit", [](auto& e) { e.Unit = ""; }, "请输入计量单位。", TCategoryBox::Unit,
         false},
        {"10 no method shown", [](auto& e) { e.Attribute = 0, e.Method = ""; }, "",
         TCategoryBox::None, false},
        {"10 a method without depreciation", [](auto& e) { e.Attribute = 0; },
         "计提属性为“不提折旧”时，折旧方法只能选择“不提折旧”。", TCategoryBox::Method, false},
        {"11 depreciation without a method", [](auto& e) { e.Method = "不提折旧"; },
         " 计提属性为“提折旧”时，不能选择“不提折旧”。", TCategoryBox::Method, false},
        {"12 parent in use", [](auto& e) { e.Code = "0212"; }, "代码:021已使用，您不能增加子代码。",
         TCategoryBox::Code, false},
        {"12 parent in use when modifying", [](auto& e) { e.Code = "021", e.Adding = false; },
         "代码:02已使用，您不能增加子代码。", TCategoryBox::Code, false},
        {"13 empty rate", [](auto& e) { e.SalvageRate = ""; }, "请输入净残值率。",
         TCategoryBox::SalvageRate, false},
        {"13 negative rate", [](auto& e) { e.SalvageRate = "-1"; }, "请输入净残值率。",
         TCategoryBox::SalvageRate, false},
        {"13 rate of 100", [](auto& e) { e.SalvageRate = "100"; }, "净残值率应在0%~99%之间。",
         TCategoryBox::SalvageRate, false},
    };
    const TCategoryChecks checks = Checks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TCategoryEntry e = Good();
        c.Change(e);
        TCategoryRefusal r;
        EXPECT_FALSE(checks.Check(e, r));
        EXPECT_EQ(r.Message, c.Message);
        EXPECT_EQ(r.Box, c.Box);
        EXPECT_EQ(r.Confirmation, c.Confirmation);
    }
}

TEST(CategoryChecks, BoundariesThatPass) {
    // These sit right beside refused values: a life of 1000 passes and 1001 does not, and a rate
    // of 99.99 passes while 100 does not. Code 011 is a duplicate when adding but passes when
    // modifying.
    const std::vector<std::function<void(TCategoryEntry&)>> changes{
        [](auto&) {},
        [](auto& e) { e.Life = "1000"; },
        [](auto& e) { e.Life = "1"; },
        [](auto& e) { e.SalvageRate = "99.99"; },
        [](auto& e) { e.Code = "03"; },  // a first-level code needs no parent
        [](auto& e) { e.Attribute = 0, e.Method = "不提折旧"; },
        [](auto& e) { e.Code = "011", e.Adding = false; },  // modifying keeps its own code
    };
    const TCategoryChecks checks = Checks();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        TCategoryEntry e = Good();
        changes[i](e);
        TCategoryRefusal r;
        EXPECT_TRUE(checks.Check(e, r)) << i << ": " << r.Message;
    }
    // The institution edition makes no salvage-rate check.
    TCategoryEntry e = Good();
    // An empty rate is refused by the default checker, so passing here comes from the institution
    // flag alone.
    e.SalvageRate = "";
    TCategoryRefusal r;
    EXPECT_TRUE(Checks(true).Check(e, r)) << r.Message;
}

TEST(CategoryChecks, CodeLengthsAndParentsFollowTheRule) {
    const TCategoryChecks checks = Checks();
    for (const char* code : {"01", "011", "0111", "011101"})
        EXPECT_TRUE(checks.ValidLength(code)) << code;
    // One digit is short of the first level, five falls between the third and fourth, and seven
    // runs past the last.
    for (const char* code : {"0", "01110", "0111011"})
        EXPECT_FALSE(checks.ValidLength(code)) << code;
    // The parent is the code without its last level: 011101 loses two digits and gives 0111, while
    // a first-level code gives an empty string.
    EXPECT_EQ(checks.ParentCode("01"), "");
    EXPECT_EQ(checks.ParentCode("011101"), "0111");
}

}  // namespace
}  // namespace assetdesk::testing

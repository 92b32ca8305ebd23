/*
 * Checks the client's session layer: the parameters it loads, period and code lookups and voucher
 * numbers against a temporary account set, then code, number, date and toolbar helpers without a
 * server. Tests on GLSession start with fresh GLParams(), log a module in within this process and
 * reach it through the data module; they change tables with Ok() and then call the functions. The
 * plain tests share the same global parameters, so those that depend on them reset them first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "acctserver/faquery.h"
#include "acctserver/serversettings.h"
#include "common/glpickerdates.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/glcodes.h"
#include "common/controls/toolbarsize.h"
#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "common/session/glperiods.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/speedbar.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace common {
namespace {

// The fixed-asset module of the server in this process, as the client's connection.
class InProcessServer : public data::TCustomRemoteServer {
public:
    // The settings come before NewLogin, which needs them, and the operator is checked after the
    // account set is open. EXPECT is used because the ASSERT macros of googletest return from the
    // function and cannot stand in a constructor.
    InProcessServer() {
        acctserver::SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
        EXPECT_TRUE(module_.NewLogin(testsupport::TempAccountSet::Database));
        EXPECT_TRUE(
            module_.CheckOperator("系统管理员", testsupport::TempAccountSet::AdminPassword));
    }
    data::IAppServer& GetAppServer() override { return module_; }

private:
    acctserver::TFAQuery module_;
};

// The fixture's account set zw0001 (12 periods of 2001) reached through the shared data module.
class GLSession : public testsupport::TempAccountSetTest {
protected:
    GLSession() : pub_(&server_) { GLParams() = TGLParams(); }

    // Declared before pub_, so the server is logged in when pub_ receives its address and is
    // destroyed after it.
    InProcessServer server_;
    TDataModuleDataPubVexo pub_;
};

TEST_F(GLSession, LoadsTheParametersOfTheAccountSet) {
    Ok("update GL_ZTCS set ztkz='10111111000        400000000000000000000', pzygkz='0X', "
       "qykjqj='200101', ztlb='0', yspzkz='1'\n"
       "delete from GL_Fzxlb\n"
       "insert into GL_Fzxlb (lbdm, gsdm, lbmc, lbfj) values ('6', ' ', '合同', '2-2')\n"
       "insert into GL_Fzxlb (lbdm, gsdm, lbmc, lbfj) values ('2', ' ', '职员', '')\n"
       "insert into GL_Fzxlb (lbdm, gsdm, lbmc, lbfj) values ('4', ' ', '车辆', '3-3')");
    // The business date must be set before the load, because the current period follows from it:
    // 20010315 gives period 200103 and year 2001.
    GLParams().BusinessDate = "20010315";
    LoadOperatorAndParameters(false);
    const TGLParams& gl = GLParams();
    EXPECT_EQ(gl.CompanyCode, " ");
    EXPECT_TRUE(gl.CheckVoucherNumber);
    EXPECT_TRUE(gl.YearNumbering);
    EXPECT_TRUE(gl.AutoBalanceLine);
    EXPECT_FALSE(gl.DeleteAnyVoucher);
    EXPECT_TRUE(gl.RequireDocumentNumber);
    EXPECT_FALSE(gl.GroupAccountSet);
    EXPECT_THAT(gl.RequiredAuxKinds, ::testing::ElementsAre(true, false, false, false, true, false,
                                                            false, false, false));
    EXPECT_EQ(gl.CustomAuxKinds, "46");  // in the order the server gives the rows
    // The entries are indexed by kind minus '4': kind 4 fills entry 0 and kind 6 entry 2, while
    // kind 5 has no row and leaves entry 1 empty. Kind 2 was inserted as well but is not a custom
    // kind, so CustomAuxKinds lacks it.
    EXPECT_EQ(gl.CustomAuxNames[0], "车辆");
    EXPECT_EQ(gl.CustomAuxNames[2], "合同");
    EXPECT_EQ(gl.CustomAuxRules[2], "2-2");
    EXPECT_EQ(gl.CustomAuxNames[1], "");
    EXPECT_EQ(gl.BeginPeriod, "200101");
    EXPECT_EQ(gl.BeginDate, "20010101");
    EXPECT_EQ(gl.CurrentPeriod, "200103");
    EXPECT_EQ(gl.CurrentYear, "2001");
}

// Without a row in GL_ZTCS the load shows one message and leaves the current period alone; 199908
// is the value of a default TGLParams, which the fixture has just assigned.
TEST_F(GLSession, AnEmptyParameterRowIsToldAndKeepsTheValues) {
    testsupport::ScriptedDialogs dialogs;
    Ok("delete from GL_ZTCS");
    LoadOperatorAndParameters(false);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].Text, "参数错误，请退出重试，如仍有问题，请重建新账。");
    EXPECT_EQ(GLParams().CurrentPeriod, "199908");
}

TEST_F(GLSession, PeriodsAndTheirStates) {
    // Period 1 gets jzbz '1', which makes its state 10 and hides its syzt of 3; period 2 gets jzbz
    // '0', so its state is syzt itself, 1. Period 200201 has no row and gives -1.
    Ok("update PubKjqj set jzbz='1', syzt='3' where kjnd='2001' and kjqjxh=1\n"
       "update PubKjqj set jzbz='0', syzt='1' where kjnd='2001' and kjqjxh=2");
    struct Case {
        const char* date;
        const char* period;
    };
    // The first and last days belong to their period: 20010131 is still in 200101, 20010201
    // already in 200102. A date after the last period gives an empty text, not an error.
    for (const Case c :
         {Case{"20010101", "200101"}, Case{"20010131", "200101"}, Case{"20010201", "200102"},
          Case{"20011231", "200112"}, Case{"20020101", ""}}) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(GLPeriodOfDate(c.date), c.period);
    }
    // Both bounds come in one text of sixteen digits, first day and then last day: 20010201 and
    // 20010228.
    EXPECT_EQ(PeriodBounds("2001", 2), "2001020120010228");
    EXPECT_EQ(PeriodBounds("2001", 13), "");
    EXPECT_EQ(PeriodState("200101"), 10);  // closed, whatever its state of use
    EXPECT_EQ(PeriodState("200102"), 1);
    EXPECT_EQ(PeriodState("200201"), -1);
}

TEST_F(GLSession, NamesLookupsAndLeavesOfCodes) {
    GLParams().CompanyCode = " ";
    GLParams().DeptCodeRule = "2-2-2";
    Ok("delete from PubBmxx\n"
       "insert into PubBmxx (bmdm, gsdm, bmmc) values ('01', ' ', '总部')\n"
       "insert into PubBmxx (bmdm, gsdm, bmmc) values ('0101', ' ', '财务部')\n"
       "insert into PubBmxx (bmdm, gsdm, bmmc) values ('010101', ' ', '会计''室')");
    // The rule 2-2-2 cuts 010101 into 01, 0101 and 010101, whose names are joined with dashes;
    // with false only the last name is given. The doubled quote of the insert is a single one in
    // the stored name.
    EXPECT_EQ(AuxCodeFullName("010101", '0', true), "总部-财务部-会计'室");
    EXPECT_EQ(AuxCodeFullName("010101", '0', false), "会计'室");
    EXPECT_EQ(AuxCodeFullName("99", '0', true), "");
    EXPECT_EQ(AuxCodeFullName("01", '2', true), "");  // staff: no code table
    // A code is a leaf when no longer code extends it: 01 has 0101 below it, and 0101 has 010101.
    // An unknown kind such as Q answers false.
    EXPECT_FALSE(IsLeafCode("01", '0'));
    EXPECT_FALSE(IsLeafCode("0101", '0'));
    EXPECT_TRUE(IsLeafCode("010101", '0'));
    EXPECT_FALSE(IsLeafCode("01", 'Q'));
    EXPECT_EQ(LookupValue("PubBmxx", "bmdm", "0101", "bmmc"), "财务部");
    // The last argument is a further condition: 0101 exists, but under the blank company code, so
    // gsdm='9' finds nothing.
    EXPECT_EQ(LookupValue("PubBmxx", "bmdm", "0101", "bmmc", "gsdm='9'"), "");
    // The quote inside the code must reach the server escaped; otherwise it would end the literal
    // and break the query instead of finding nothing.
    EXPECT_EQ(LookupValue("PubBmxx", "bmdm", "0'1", "bmmc"), "");

    // An account's flags: its auxiliary kinds, Y for category 0, v for a currency, the note.
    GLParams().AccountCodeRule = "3-2";
    Ok("delete from GL_KMXX where kmdm like '999%'\n"
       "insert into GL_KMXX (kmdm, gsdm, kmmc, kmbz, kmlb, fzsm, fzhs) "
       "values ('999', ' ', '测试', null, '1', '', ' ')\n"
       "insert into GL_KMXX (kmdm, gsdm, kmmc, kmbz, kmlb, fzsm, fzhs) "
       "values ('99901', ' ', '外币', 'USD', '0', '按月', '03')");
    std::string flags;
    // Traced from the row of 99901: v because kmbz is USD, 03 from fzhs, Y because kmlb is 0, then
    // a semicolon and the note from fzsm. Account 999 has none of these, so its call must also
    // empty the text that this one left in flags.
    EXPECT_EQ(AuxCodeFullName("99901", 'K', true, &flags), "测试-外币");
    EXPECT_EQ(flags, "v03Y;按月");
    EXPECT_EQ(AuxCodeFullName("999", 'K', true, &flags), "测试");
    EXPECT_EQ(flags, "");
}

// Numbers through the year or per period: the highest number of the type and source counts.
TEST_F(GLSession, NextVoucherNumber) {
    // Only period, source and number vary. The dates are 20010101 even for period 200102, so the
    // numbers expected below rest on the period column.
    auto voucher = [&](const char* period, const char* source, const std::string& number) {
        Ok(std::string("insert into GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, jsr, srrq, shrq, jzrq) "
                       "values (' ', '") +
           period + "', '" + source + "', '" + number +
           "', '20010101', 'x', '20010101', '20010101', '20010101')");
    };
    voucher("200101", "FA", VoucherNumberText("记", 41));
    voucher("200102", "FA", VoucherNumberText("记", 3));
    voucher("200102", "GL", VoucherNumberText("记", 90));
    voucher("200102", "FA", VoucherNumberText("收", 7));
    struct Case {
        bool yearNumbering;
        const char* period;
        const char* type;
        std::string next;
    };
    // Through the year the FA vouchers of type 记 reach 41, so 42 follows; within 200102 alone they
    // reach 3, so 4 follows. The 90 has source GL and is ignored. A period or type without
    // vouchers starts at 1, while 收 goes from 7 to 8 in 200105 because the year's numbers are
    // shared.
    const Case cases[] = {
        // A Chinese type fills two of the four places of the type.
        {true, "200102", "记",
         "记  "
         "    42"},
        {false, "200102", "记",
         "记  "
         "     4"},
        {false, "200103", "记",
         "记  "
         "     1"},
        {false, "200102", "转",
         "转  "
         "     1"},
        {true, "200102", "收款凭证",
         "收款"
         "     1"},  // cut to four bytes
        {true, "200105", "收",
         "收  "
         "     8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.period);
        GLParams().YearNumbering = c.yearNumbering;
        EXPECT_EQ(NextGLVoucherNumber(" ", c.period, "FA", c.type), c.next);
    }
    // The text has ten places: four for the type, cut or padded with blanks, and six for the
    // number, aligned to the right.
    EXPECT_EQ(VoucherNumberText("ABCDE", 123456), "ABCD123456");
}

// Code levels of every kind under its rule.
TEST(GLCodes, LevelsOfEveryKind) {
    // No fixture runs for this test, so it replaces the shared parameters itself; rules left by an
    // earlier test would change the levels.
    TGLParams& gl = GLParams();
    gl = TGLParams();
    gl.AccountCodeRule = "3-2-2-2";
    gl.AccountGroupCodeRule = "2-2";
    gl.CompanyCodeRule = "3-3-2";
    gl.DeptCodeRule = "1-1-1-1-1-1-1-1-1-1";
    gl.ProjectCodeRule = "2-2-2";
    gl.RegionCodeRule = "2-2-2";
    gl.UnitCodeRule = "4-4";
    gl.CashFlowCodeRule = "2-2";
    // These rules serve the kinds 4 to 7 in order; the empty second one gives kind 5 a single
    // level of length 0.
    gl.CustomAuxRules = {"3-3", "", "2", "1-2-3"};
    struct Case {
        char kind;
        int levels;
        std::vector<int> lengths;  // levels 1 to 5
    };
    // Count and length are answered separately: F and 3 count one level although lengths are given
    // for further ones. Kind 2 and the unknown Q also count one level, but of length 0.
    const Case cases[] = {
        {'K', 4, {3, 2, 2, 2, 0}},  {'Z', 2, {2, 2, 0, 0, 0}}, {'G', 3, {3, 3, 2, 0, 0}},
        {'0', 10, {1, 1, 1, 1, 1}}, {'1', 3, {2, 2, 2, 0, 0}}, {'F', 1, {2, 2, 2, 0, 0}},
        {'3', 1, {4, 4, 0, 0, 0}},  {'X', 2, {2, 2, 0, 0, 0}}, {'4', 2, {3, 3, 0, 0, 0}},
        {'5', 1, {0, 0, 0, 0, 0}},  {'6', 1, {2, 0, 0, 0, 0}}, {'7', 3, {1, 2, 3, 0, 0}},
        {'2', 1, {0, 0, 0, 0, 0}},  {'Q', 1, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind));
        EXPECT_EQ(GLCodeLevelCount(c.kind), c.levels);
        for (int level = 1; level <= 5; ++level)
            EXPECT_EQ(GLCodeLevelLength(c.kind, level), c.lengths[level - 1]) << level;
    }
    // Levels are numbered from 1. The department rule has ten, so level 10 still has a length,
    // while 11 and 0 give 0.
    EXPECT_EQ(GLCodeLevelLength('0', 10), 1);
    EXPECT_EQ(GLCodeLevelLength('0', 11), 0);
    EXPECT_EQ(GLCodeLevelLength('K', 0), 0);
}

TEST(GLCodes, LevelAndParentOfCodes) {
    TGLParams& gl = GLParams();
    gl = TGLParams();
    gl.AccountCodeRule = "3-2-2-2";
    gl.DeptCodeRule = "1-1-1-1-1-1-1-1-1-1";
    struct Case {
        char kind;
        const char* code;
        int level;
        const char* parent;
    };
    // Under 3-2-2-2 an account code may have 3, 5, 7 or 9 digits. 1010 fits no level and gives 0,
    // yet its parent is still the longest valid beginning, 101; eleven digits exceed the rule and
    // have no parent. Department levels are recognised up to 7 only, while parents are found for
    // codes of up to nine digits.
    const Case cases[] = {
        {'K', "101", 1, ""},
        {'K', "10101", 2, "101"},
        {'K', "1010101", 3, "10101"},
        {'K', "101010101", 4, "1010101"},
        {'K', "1010", 0, "101"},
        {'K', "", 0, ""},
        {'K', "10101010101", 0, ""},
        {'0', "1234567", 7, "123456"},
        {'0', "12345678", 0, "1234567"},
        {'0', "123456789", 0, "12345678"},
        {'0', "1234567890", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + " " + c.code);
        EXPECT_EQ(GLCodeLevelOfCode(c.kind, c.code), c.level);
        EXPECT_EQ(GLParentCode(c.kind, c.code), c.parent);
    }
}

TEST(GLCodes, CodeAndNameOfACell) {
    struct Case {
        const char* text;
        bool ok;
        const char* code;
        const char* name;
    };
    // The first opening bracket ends the code and the name runs to the closing bracket at the very
    // end, so 甲[乙] keeps its inner pair. A missing final bracket or an empty text fails, but an
    // empty code before a bracket is accepted.
    const Case cases[] = {
        {"1001[现金]", true, "1001", "现金"},
        {"1001", true, "1001", ""},
        {"1001[现金", false, "", ""},
        {"", false, "", ""},
        {"01[甲[乙]]", true, "01", "甲[乙]"},
        {"[无代码]", true, "", "无代码"},
        {"1]0[x", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both start empty for each case, so the failing cases show that nothing is filled in, not
        // that old contents are cleared.
        std::string code, name;
        EXPECT_EQ(SplitNameAndCode(c.text, code, name), c.ok);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(name, c.name);
    }
}

TEST(GLNumbers, CommaNumberTexts) {
    struct Case {
        const char* text;
        double value;
    };
    // Commas count for nothing, so a lone comma reads like a blank text and gives 0.
    for (const Case c : {Case{"1,234,567.89", 1234567.89}, Case{"", 0}, Case{"  ", 0},
                         Case{"-12,000", -12000}, Case{"0.5", 0.5}, Case{",", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseCommaNumber(c.text), c.value);
    }
    // A stray letter throws; the leading 12 is not taken as the value.
    EXPECT_THROW(ParseCommaNumber("12a"), base::EConvertError);
}

TEST(GLDates, PickerDates) {
    GLParams() = TGLParams();
    GLParams().BusinessDate = "20010315";
    vcl::TForm form(nullptr);
    auto* picker = new vcl::TDateTimePicker(&form);
    // The limits allow March 2001 only. An empty text therefore can fall back to 20010315, whereas
    // 20010420 is outside: the call still returns true, but the picker stays at 20010320. A
    // malformed date throws instead.
    picker->SetMinDate(base::YmdToDate("20010301"));
    picker->SetMaxDate(base::YmdToDate("20010331"));
    EXPECT_TRUE(SetPickerDateOrBusinessDate(*picker, ""));
    EXPECT_EQ(GLPickerDateText(*picker), "20010315");
    EXPECT_TRUE(SetPickerDateOrBusinessDate(*picker, "20010320"));
    EXPECT_EQ(GLPickerDateText(*picker), "20010320");
    EXPECT_TRUE(SetPickerDateOrBusinessDate(*picker, "20010420"));  // outside: kept
    EXPECT_EQ(GLPickerDateText(*picker), "20010320");
    EXPECT_THROW(SetPickerDateOrBusinessDate(*picker, "2001xx20"), base::EConvertError);
    // Only the length can be checked, since the text changes from day to day.
    EXPECT_EQ(TodayText().size(), 8u);
}

TEST(GLToolBar, ToggleTwiceGivesTheBarBack) {
    vcl::TForm form(nullptr);
    auto* bar = new vcl::TSpeedBar(&form);
    bar->SetParent(&form);
    bar->SetAlign(vcl::alLeft);
    bar->SetButtonSize(40, 38);
    bar->SetThickness(44);
    const int first = bar->AddSection("窗口");
    const int second = bar->AddSection("工具");
    std::vector<vcl::TSpeedItem*> items;
    for (int section : {first, first, second}) {
        auto* item = new vcl::TSpeedItem(&form);
        bar->AddItem(section, item);
        items.push_back(item);
    }
    // Hidden before the items are arranged, so the third item's position must already leave it
    // out; that position is kept to compare with after the second toggle.
    items[1]->SetVisible(false);
    bar->ArrangeItems(1, 8);
    const int before = items[2]->Top();

    // Tag records the state of the bar, 1 when small and 0 at full size, and the next toggle goes
    // by it.
    ToggleToolBarSize(*bar);
    EXPECT_EQ(bar->Tag(), 1);
    EXPECT_EQ(bar->Width(), 26);
    EXPECT_EQ(bar->BtnWidth(), 23);
    EXPECT_EQ(bar->BtnHeight(), 22);
    // The hidden button takes no room.
    EXPECT_EQ(items[2]->Top() - items[0]->Top(), 22 + 1 + 4);

    ToggleToolBarSize(*bar);
    EXPECT_EQ(bar->Tag(), 0);
    EXPECT_EQ(bar->Width(), 44);
    EXPECT_EQ(items[2]->Top(), before);
}

}  // namespace
}  // namespace common

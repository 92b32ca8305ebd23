// The translation of wage formula statements: bracketed names become quoted values or numbers,
// the payroll functions become numbers, and nothing a value holds is read as formula.

#include "paydesk/wages/formulatranslation.h"

#include <gmock/gmock.h>

#include "paydesk/wages/formulatokens.h"

namespace paydesk::wages {
namespace {

using data::Variant;

// Answers with three different constants, so the number in a translated text shows which lookup
// supplied it, and logs its arguments so that a test can check what was passed and in which order.
class FakeLookups : public IWageLookups {
public:
    double ExchangeRate(const std::string& currency) override {
        calls.push_back("hl:" + currency);
        return 8.27;
    }
    double YearAverage(const std::string& year, const std::string& item,
                       const std::string& zydm) override {
        calls.push_back("avgyear:" + year + "|" + item + "|" + zydm);
        return 55;
    }
    double OtherRunValue(const std::string& category, const std::string& year,
                         const std::string& run, const std::string& item,
                         const std::string& zydm) override {
        calls.push_back("lbqs:" + category + "|" + year + "|" + run + "|" + item + "|" + zydm);
        return 77;
    }
    std::vector<std::string> calls;
};

class TranslationTest : public ::testing::Test {
protected:
    TranslationTest()
        : rows_({{"zydm", TColumnKind::Text},
                 {"bmmc", TColumnKind::Text},
                 {"lxmc", TColumnKind::Text},
                 {"zyxm", TColumnKind::Text},
                 {"jbgz", TColumnKind::Float},
                 {"bz", TColumnKind::Text},
                 {"zwx", TColumnKind::Text},
                 {"kk", TColumnKind::Float},
                 {"kz", TColumnKind::Float},
                 {"rzr", TColumnKind::Text}}) {
        // The values are chosen to upset a plain text replacement: one looks like a bracketed
        // name, one like a function call, one holds a quote, one ends in blanks, one is negative
        // and one is null.
        rows_.Add({Variant("0001"), Variant("[部门]"), Variant("O'Neil"), Variant("张三  "),
                   Variant(1234.5), Variant("date(x)"), Variant("主管"), Variant(-12.5),
                   Variant(), Variant("20010102")});
        // The items tie a name to a column of the row. Names such as 部门 have no item here and must
        // be found without one, while 职务 exists both as an item and in the record.
        items_ = {{12, "基本工资", "jbgz", "N", 2, "0", "", 1},
                  {40, "备注", "bz", "C", 0, "0", "", 2},
                  {41, "职务", "zwx", "C", 0, "0", "", 3},
                  {42, "扣款", "kk", "N", 2, "0", "", 4},
                  {43, "空值", "kz", "N", 2, "0", "", 5},
                  {44, "入职日", "rzr", "D", 0, "0", "", 6}};
        employee_.zydm = "0001";
        employee_.zw = "经理";
        employee_.gl = 12;
        employee_.dzrq = "19990315";
        employee_.xb = "女";
        session_.gsdm = " ";
        session_.lbdm = "01";
        session_.ffnd = "2001";
        session_.jzcs = 2;
        session_.ywrq = "20010315";
        // Five days after ywrq, so that date() and ywdate() can't be confused: 36970 against
        // 36965.
        session_.today = base::EncodeDate(2001, 3, 20);
    }

    // Translates against row 0. The code 0001 and the item 基本工资 passed here turn up again in the
    // error messages and in the logged lookups.
    TTranslation Translate(const std::string& statement, bool withRecord = true) {
        TFormulaContext context{session_, items_, rows_, 0, withRecord ? &employee_ : nullptr,
                                lookups_};
        return TranslateFormula(statement, context, "0001", "基本工资");
    }

    TWageRows rows_;
    std::vector<TWageItem> items_;
    TEmployeeRecord employee_;
    TWageSession session_;
    FakeLookups lookups_;
};

// Each case pins the exact text. A negative value gets parentheses so that an operator before it
// can't join its sign, and a null leaves nothing, which turns [空值]+1 into +1. For d2s, day 36892
// plus 30 is 36922, written as 20010131. In the last case the names' pass ends at the empty
// bracket, yet ywdate() is still replaced.
TEST_F(TranslationTest, NamesAndFunctionsBecomeValues) {
    struct Case {
        const char* statement;
        const char* text;
    } cases[] = {
        {"[基本工资]*2", "1234.5*2"},
        {"[部门]", "'[部门]'"},
        {"[职员类型]='O''Neil'", "'O''Neil'='O''Neil'"},
        {"[职员姓名]", "'张三'"},
        {"[备注]", "'date(x)'"},
        {"[职务]", "'主管'"},  // the item wins over the record's field
        {"[工龄]+1", "12+1"},
        {"[性别]", "'女'"},
        {"[扣款]*2", "(-12.5)*2"},
        {"[空值]+1", "+1"},
        {"[入职日]", "'20010102'"},  // a date item's digits are a text, never a number
        {"if([入职日]>'20001231',1,0)", "if('20010102'>'20001231',1,0)"},
        {"if([部门]='[部门]',1,0)", "if('[部门]'='[部门]',1,0)"},
        {"if(([工龄]>10)and([性别]='女'),1,0)", "if((12>10)and('女'='女'),1,0)"},
        {"ywdate(whatever)", "36965"},
        {"date()", "36970"},
        {"date1()", "1217"},
        {"s2d('20010101')", "36892"},
        {"s2d([到职日期])", "36234"},
        {"d2s(s2d('20010101')+30)", "20010131"},
        {"hl('USD')*[基本工资]", "8.27*1234.5"},
        {"lbqs('02','-1','m-1','奖金')+1", "77+1"},
        {"avgyear('-1','')", "55"},
        {"'[部门]'", "'[部门]'"},
        {"'a;b'", "'a;b'"},
        // An empty or unmatched bracket ends the names' pass where it stands; a "]" inside a
        // quoted text is text.
        {"[工龄]+[]+[基本工资]", "12+[]+[基本工资]"},
        {"[工龄]+[基本工资+1", "12+[基本工资+1"},
        {"[工龄]]+[基本工资]", "12]+[基本工资]"},
        {"'x]'+[工龄]", "'x]'+12"},
        {"[]+ywdate()", "[]+36965"},
    };
    for (const Case& c : cases) {
        TTranslation t = Translate(c.statement);
        EXPECT_EQ(t.error, "") << c.statement;
        EXPECT_EQ(t.text, c.text) << c.statement;
    }
    // The log covers the whole loop, so no other statement may have asked for a lookup. Relative
    // years and runs arrive as written, and the empty item of avgyear has become the item being
    // calculated.
    EXPECT_THAT(lookups_.calls,
                ::testing::ElementsAre("hl:USD", "lbqs:02|-1|m-1|奖金|0001",
                                       "avgyear:-1|基本工资|0001"));
    // The result has a long fraction, about 1214.085, so it is compared as a number and not as
    // text.
    TTranslation sd = Translate("sd('20010101')");
    EXPECT_NEAR(std::stod(sd.text), 36892 * 12 / 364.64, 1e-9);
}

// An empty error with an empty text means the statement is skipped. The unknown name is reported
// when the employee has a record but skipped without one. A date of the wrong length is skipped,
// while eight digits with month 13 give an error made of the date, the statement, the employee
// code and the item.
TEST_F(TranslationTest, FaultsAreReportedOrSkipTheStatement) {
    struct Case {
        const char* statement;
        bool withRecord;
        const char* error;  // empty: skipped without an error
    } cases[] = {
        {"[未知]*2", true, "公式中包含非法的工资项定义:未知"},
        {"[学历]", false, ""},
        {"[未知]", false, ""},
        {"s2d('200101')", true, ""},
        {"s2d('')", true, ""},
        {"s2d('20011301')+1", true, "错误的日期：20011301|s2d('20011301')+1|0001|基本工资"},
        {"d2s(abc)", true, "公式错误d2s(abc)"},
    };
    for (const Case& c : cases) {
        TTranslation t = Translate(c.statement, c.withRecord);
        EXPECT_EQ(t.error, c.error) << c.statement;
        if (t.error.empty()) {
            EXPECT_EQ(t.text, "") << c.statement;
        }
    }
}

// Blanks go inside quotes as well, so 'x y;z' becomes 'xy;z', but its semicolon doesn't split the
// statement.
TEST(FormulaStatements, BlanksGoAndStatementsSplitOutsideQuotes) {
    EXPECT_THAT(SplitStatements("  ( [a] > 1 ) and ( [b] < 2 ) ; 'x y;z' "),
                ::testing::ElementsAre("([a]>1)and([b]<2)", "'xy;z'"));
    EXPECT_EQ(StripQuotes(" '02' "), "02");
    // A single quote mark has no partner to strip and stays.
    EXPECT_EQ(StripQuotes("'"), "'");
    // Two words never run together, an unclosed quote stays for the evaluator to refuse.
    EXPECT_EQ(RenderFormula(TokenizeFormula("1 and 2")), "1 and 2");
    EXPECT_EQ(RenderFormula(TokenizeFormula("'ab")), "'ab");
    // The added point keeps a whole number too large for a 32-bit integer readable as a float.
    EXPECT_EQ(FormatFormulaNumber(3000000000.0), "3000000000.0");
    EXPECT_EQ(FormatFormulaNumber(0.1), "0.1");
}

// The names a formula may hold, checked before it is saved: the first one no calculation can
// read is named as written.
TEST(FormulaNames, TheFirstUnreadableNameIsNamed) {
    // Only the names matter here. 部门, 工龄, 学历 and 职员代码 are accepted although no item carries them.
    std::vector<TWageItem> items(3);
    items[0].name = "基本工资";
    items[1].name = "奖金";
    items[2].name = "应发合计";
    const struct {
        const char* formula;
        const char* unknown;
    } cases[] = {
        {"[基本工资]*0.2+[奖金]", ""},
        {"if([部门]='行政部',[奖金]+100,[奖金]);[工龄]*10", ""},
        {"[学历]+[职员代码]", ""},
        {"round([基本工资]/3,2)", ""},
        {"'[不是名字]'", ""},
        {"[基本工资]+[绩效]", "绩效"},
        {"基本工资*0.2", "基本工资"},
        {"[奖金];[奖金]+应发合计", "应发合计"},
    };
    // An item's name counts only inside brackets: 应发合计 is an item, yet written bare it is
    // reported, even from the second statement. Quoted text is not searched.
    for (const auto& c : cases) EXPECT_EQ(UnknownFormulaName(c.formula, items), c.unknown) << c.formula;
}

}  // namespace
}  // namespace paydesk::wages

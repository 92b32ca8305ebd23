// The rule dialog's statements from its rows, the display form and back, and the statements
// run through the translation and the evaluator.

#include "paydesk/wages/rulestatements.h"

#include <gmock/gmock.h>

#include "common/formula/parser.h"
#include "paydesk/wages/formulatranslation.h"

namespace paydesk::wages {
namespace {

using Rows = std::vector<TRuleCondition>;

// Fixed answers stand in for the database, so statements that need a lookup can still be run. The
// tests check only whether a statement evaluates, never its result.
class NoLookups : public IWageLookups {
public:
    double ExchangeRate(const std::string&) override { return 8; }
    double YearAverage(const std::string&, const std::string&, const std::string&) override {
        return 1;
    }
    double OtherRunValue(const std::string&, const std::string&, const std::string&,
                         const std::string&, const std::string&) override {
        return 2;
    }
};

// A statement translated for one sample employee and evaluated; empty when it runs, else why not.
std::string RunOnSample(const std::string& statement) {
    TWageRows rows({{"zydm", TColumnKind::Text},
                    {"bmmc", TColumnKind::Text},
                    {"jbgz", TColumnKind::Float},
                    {"jj", TColumnKind::Float}});
    rows.Add({data::Variant("01"), data::Variant("财务'科"), data::Variant(1500.0),
              data::Variant(300.0)});
    // The items tie the bracketed names to columns: [基本工资] reads jbgz, 1500 in the sample row, and
    // [奖金] reads jj, 300.
    std::vector<TWageItem> items = {{12, "基本工资", "jbgz", "N", 2, "0", "", 1},
                                    {18, "奖金", "jj", "N", 2, "0", "", 2}};
    // Names such as [工龄] are no pay items and have no column here; they need the employee's
    // record.
    TEmployeeRecord record;
    record.gl = 12;
    record.dzrq = "19990905";
    TWageSession session;
    session.ywrq = "20010315";
    NoLookups lookups;
    TFormulaContext context{session, items, rows, 0, &record, lookups};
    std::string text;
    // The first part that fails ends the run, and its reason is returned.
    for (const std::string& part : SplitStatements(statement)) {
        TTranslation t = TranslateFormula(part, context, "01", "奖金");
        if (!t.error.empty()) return t.error;
        try {
            // Asking for the value makes the expression calculate, so the try covers both a
            // statement that cannot be parsed, such as [基本工资]*, and one that fails on its numbers,
            // such as 1500/0.
            common::formula::ParseExpression(t.text)->AsFloat();
        } catch (const base::Exception& e) {
            return "evaluator: " + e.Message();
        }
    }
    return {};
}

// The operator = takes the typed expression as the new value; the others put the item itself in
// front, so + with 100 gives [奖金]+100. Conditions wrap this in an if whose last branch is [奖金],
// which keeps the old value for employees who do not meet them. Blanks and line ends around the
// typed text are cut, and a link on the last condition is ignored.
TEST(RuleStatements, GoodAndBrokenRulesThroughTheDialogAndTheEvaluator) {
    struct Case {
        Rows conditions;
        TRuleAction action;
        const char* statement;  // the generated statement
        const char* message;    // the dialog's message
        bool runs;              // whether the statement evaluates for the sample employee
    } cases[] = {
        {{}, {'=', "[基本工资]*0.1"}, "[基本工资]*0.1", "", true},
        {{}, {'+', "100"}, "[奖金]+100", "", true},
        {{}, {'*', " 1.5 "}, "[奖金]*1.5", "", true},
        {{}, {'-', "[基本工资]/10"}, "[奖金]-[基本工资]/10", "", true},
        {{{"[工龄]", ">", "10", ""}}, {'+', "100"}, "if(([工龄]>10),[奖金]+100,[奖金])", "", true},
        {{{"[部门]", "=", "'财务''科'", "并且"}, {"[工龄]", ">=", "5", ""}},
         {'=', "500"},
         "if(([部门]='财务''科')and([工龄]>=5),500,[奖金])", "", true},
        {{{"[基本工资]", "<", "1000", "或者"}, {"[奖金]", "<>", "0", "或者"}},
         {'=', "0"},
         "if(([基本工资]<1000)or([奖金]<>0),0,[奖金])", "", true},
        {{{"[到职日期]", "<", "20000101", ""}}, {'=', "1"}, "if(([到职日期]<20000101),1,[奖金])", "",
         true},
        {{{"[到职日期]", "<", "2000101", ""}}, {'=', "1"}, "",
         "日期输入错误,日期的输入格式应如\"19990905\"。", false},
        {{{"[工龄]", ">", "1", ""}, {"[工龄]", "<", "9", ""}}, {'=', "1"}, "",
         "条件表达式错误!条件之间需要逻辑关系.", false},
        {{{"[工龄]", ">", "", "并且"}}, {'=', "7"}, "7", "", true},  // an incomplete row is left out
        {{}, {'=', "if([工龄]>1,1,2)"}, "if([工龄]>1,1,2)", "公式定义不允许if嵌套!", true},
        {{}, {'=', "round([基本工资]/3)\r\n"}, "round([基本工资]/3)", "", true},
        {{}, {'=', "s2d([到职日期])+30"}, "s2d([到职日期])+30", "", true},
        {{}, {'=', "lbqs('02','-1','-1','奖金')+avgyear('','')"},
         "lbqs('02','-1','-1','奖金')+avgyear('','')", "", true},
        {{}, {'=', "[奖金]*hl('USD')"}, "[奖金]*hl('USD')", "", true},
        {{}, {'=', "[未知项]+1"}, "[未知项]+1", "", false},
        {{}, {'=', "[基本工资]*"}, "[基本工资]*", "", false},
        {{}, {'=', "[基本工资]/0"}, "[基本工资]/0", "", false},
        {{}, {'=', "d2s(ywdate())"}, "d2s(ywdate())", "", true},
    };
    for (const Case& c : cases) {
        TGeneratedRule rule = GenerateRuleStatement(c.conditions, c.action, "奖金");
        EXPECT_EQ(rule.statement, c.statement) << c.action.text;
        EXPECT_EQ(rule.message, c.message) << c.action.text;
        // A refused rule has an empty statement and nothing to run. A message alone does not mean
        // refusal: the typed if gets one and still has a statement. The reverse also occurs, as
        // [未知项]+1 gets no message and fails only here.
        if (!rule.statement.empty()) {
            EXPECT_EQ(RunOnSample(rule.statement).empty(), c.runs)
                << rule.statement << ": " << RunOnSample(rule.statement);
        }
    }
}

// The display form leaves out the branch that keeps the old value, so the way back needs the
// item's name to restore it.
TEST(RuleStatements, DisplayFormAndBack) {
    const std::string stored = "if(([部门]='一车间')and([工龄]>10),[奖金]+100,[奖金])";
    const std::string display = RuleDisplayForm(stored);
    EXPECT_EQ(display, "如果 ([部门]='一车间') 并且 ([工龄]>10) 那么 =[奖金]+100");
    // The label [公式1] is cut off. The blanks around the linking words remain, so this text differs
    // from the stored one in spacing only.
    EXPECT_EQ(RuleStoredForm("[公式1]" + display, "奖金"),
              "if(([部门]='一车间') and ([工龄]>10) ,[奖金]+100,[奖金])");
    EXPECT_EQ(RuleDisplayForm("[基本工资]*2"), "[基本工资]*2");
    EXPECT_EQ(RuleStoredForm("[公式3] [基本工资]*2 ", "奖金"), "[基本工资]*2");

    Rows rows;
    TRuleAction action;
    // The item's own name and the operator are taken off the action, so =[奖金]+100 splits into +
    // and 100. Generating from these parts gives the stored statement again without the extra
    // blanks.
    ASSERT_TRUE(SplitRuleDisplay(display, "奖金", rows, action));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].item, "[部门]");
    EXPECT_EQ(rows[0].relation, "=");
    EXPECT_EQ(rows[0].value, "'一车间'");
    EXPECT_EQ(rows[0].link, "并且");
    EXPECT_EQ(rows[1].relation, ">");
    EXPECT_EQ(action.op, '+');
    EXPECT_EQ(action.text, "100");
    EXPECT_EQ(GenerateRuleStatement(rows, action, "奖金").statement,
              "if(([部门]='一车间')and([工龄]>10),[奖金]+100,[奖金])");
    // The same rows are passed again, and the new condition must replace the old ones. The
    // relation >= has to be read whole, not as > with the value =5.
    ASSERT_TRUE(SplitRuleDisplay("如果 ([工龄]>=5) 那么 =300", "奖金", rows, action));
    EXPECT_EQ(rows[0].relation, ">=");
    EXPECT_EQ(action.op, '=');
    // Without the part after 那么 there is no action, so the split fails.
    EXPECT_FALSE(SplitRuleDisplay("如果 ([工龄]>=5)", "奖金", rows, action));
}

}  // namespace
}  // namespace paydesk::wages

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/formula/analysisformula.h"

namespace {

using namespace common::formula;

// A source whose procedures answer a fixed value per procedure and remember every call, and a
// report library that answers by the text it is given.
class RecordingSource : public TAnalysisSource {
public:
    // Writes a call as one line of text: the procedure, then each argument as Name=value, with
    // texts in quotes and integers bare. Qslb='JF' and Qsfw=0 therefore show the type that was
    // passed too, and a '0' sent as text would fail the comparison. The order of the arguments
    // counts as well.
    std::string CallProcedure(const std::string& procedure,
                              const std::vector<TProcedureArgument>& arguments) override {
        std::string call = procedure;
        for (const auto& argument : arguments) {
            call += " " + argument.Name + "=";
            // An argument that holds no text must hold an int; std::get throws for any further
            // alternative.
            if (const auto* text = std::get_if<std::string>(&argument.Value))
                call += "'" + *text + "'";
            else
                call += std::to_string(std::get<int>(argument.Value));
        }
        // Recorded before the failure below, so that a test can see a failing procedure was really
        // called.
        calls.push_back(call);
        if (failing) throw base::EDatabaseError("General SQL error.");
        // A procedure without an entry answers "0". Asking count first keeps operator[] from
        // adding an empty entry to the map.
        return results.count(procedure) ? results[procedure] : "0";
    }
    const TReportLink* ReportLink() const override { return link; }

    // Answers keyed by the procedure's name alone; the arguments have no influence on the value.
    std::map<std::string, std::string> results;
    std::vector<std::string> calls;
    // Not owned: the test keeps the link alive as long as the source is used. Null is the case of
    // an absent report library.
    const TReportLink* link = nullptr;
    bool failing = false;
};

// Both requests write into the same list, so a test sees the texts in the order in which they
// arrived.
class RecordingLink : public TReportLink {
public:
    // The answer is the number of texts seen so far: 1 for the first request, 2 for the second,
    // and so on. A sum over several requests thus shows whether each value was added once: three
    // requests must give 1 + 2 + 3 = 6.
    double Value(const std::string& text) const override {
        texts.push_back(text);
        return static_cast<double>(texts.size());
    }
    bool Check(const std::string& text) const override {
        texts.push_back(text);
        // A text containing BAD is the one the library refuses; it is recorded all the same.
        return text.find("BAD") == std::string::npos;
    }
    // Mutable because the interface declares both requests const.
    mutable std::vector<std::string> texts;
};

// The names differ slightly from how the formulas write them. The item with a trailing space must
// still be found as [成本], and g01 must be found as <G01>.
class FixedCatalogue : public TAnalysisCatalogue {
public:
    std::vector<std::string> ReportItemNames(const std::string& report) override {
        // Kept so that a test can tell which report's items were asked for.
        reportAsked = report;
        return {"收入", "成本 "};
    }
    std::vector<std::string> OtherReportItemNames(const std::string&) override {
        return {"利润表．净利润"};
    }
    std::vector<std::string> FixedIndicatorNames() override { return {"g01"}; }
    std::string reportAsked;
};

// The usual conditions of the tests: period type M, period 200105, and different numbers for QSFW
// (0) and FAH (2), so that the Qsfw a procedure receives tells which of the two it came from.
base::TStringList Conditions(const std::string& extra = {}) {
    return NameValueLines("GSDM=0001\r\nQJLX=M\r\nQJ=200105\r\nQSFW=0\r\nFAH=2\r\n" + extra);
}

// The check of single calls: the position where each departs from the syntax.
TEST(AnalysisCalls, TheCheckGivesThePositionWhereACallGoesWrong) {
    struct Case {
        const char* call;
        // Counted from 1 over the whole call, with -1 for a correct one. In KM('XX','1001') the
        // unknown kind starts at character 5, after K, M, the parenthesis and the quote. In
        // KM('JF') the closing parenthesis at 8 stands where a comma is due.
        int position;
    } cases[] = {
        {"KM('JF','1001')", -1},
        {"KM('XX','1001')", 5},
        {"KM('CJ*','1001')", -1},
        {"KM('JX*','1001')", 5},
        {"KM('JF','1001','C')", -1},
        {"KM('JF','1001','Q')", 17},
        {"KM('JF','1001','C','D')", 21},
        {"KM('JF')", 8},
        {"KM'JF','1001')", 3},
        {"KM(JF','1001')", 4},
        {"KM('JF''1001')", 8},
        {"KM('JF',1001')", 9},
        {"KMZ('JF','01')", -1},
        {"KMZ('JF','01','C')", 16},
        {"WL('W01','JY')", 11},
        {"WL('W01','JLS','101','W')", -1},
        {"XJLL('X1','JY')", -1},
        {"XJLL('X1','MJ')", 12},
        {"XJLL('X1','AB*')", -1},
        {"ZWBXJ('A','B','JF','101')", -1},
        {"ZWBXJ('A','B','JF','101','C')", 27},
        {"ZWBXJ('A','B','CD')", 16},
        {"ZWBW('A','B','MD','101','S')", -1},
        {"BM('收入部','JF')", -1},
        {"RPTLINK('a','20011301X','b','c')", 14},
        {"RPTLINK('a','C','b')", 20},
    };
    RecordingLink link;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string call = c.call;
        // The name is what precedes the first parenthesis. KM'JF','1001') has none, so find gives
        // npos and the whole text is taken; the quote in it is the sign to pass "KM" instead.
        const std::string name = call.substr(0, call.find('('));
        EXPECT_EQ(
            CheckFunctionCall(call, name.find('\'') == std::string::npos ? name : "KM", &link),
            c.position);
    }
}

// RPTLINK reaches the report library with the period put in and the quotes removed but around
// the third argument; a refusal and an absent library both fail at position 2.
TEST(AnalysisCalls, ReportLinksAreCheckedByTheLibraryOrFailWithoutIt) {
    RecordingLink link;
    EXPECT_EQ(CheckFunctionCall("RPTLINK('a','C','b','c')", "RPTLINK", &link), -1);
    EXPECT_EQ(CheckFunctionCall("RPTLINK('a','20010522','BAD','c')", "RPTLINK", &link), 2);
    // The check receives no conditions, so the period "C" is replaced by the fixed date 20001222,
    // while a written date goes through unchanged.
    EXPECT_EQ(link.texts, (std::vector<std::string>{"RPTLINK(a,20001222,'b',c)",
                                                    "RPTLINK(a,20010522,'BAD',c)"}));
    EXPECT_EQ(CheckFunctionCall("RPTLINK('a','C','b','c')", "RPTLINK", nullptr), 2);
}

// Each function reaches its procedure with the parameters of its kind: the range from QSFW
// for balance kinds and from FAH for budget kinds, the mode "C" when left out, the iLx of the
// function; other kinds make no call; a failing procedure is worth 0.
TEST(AnalysisCalls, EachFunctionPassesItsParametersToItsProcedure) {
    // One row per call. With QSFW=0 and FAH=2, the kind JF arrives with Qsfw=0 and JY with Qsfw=2.
    // The row with 1『01 shows the bracket character turned into a colon on its way to the
    // procedure, and the last row shows that a malformed call is worth "0" without reaching the
    // source.
    struct Case {
        const char* call;
        const char* procedure;  // nullptr: no call
        const char* value;
    } cases[] = {
        {"KM('JF','1001')",
         "BGSP_KMQS Qslb='JF' Kmdm='1001' Qsfw=0 Qjlx='M' Qj='200105' Cs2='C' Gsdm='0001'", "150"},
        {"KM('JY','1001','S')",
         "BGSP_KMQS Qslb='JY' Kmdm='1001' Qsfw=2 Qjlx='M' Qj='200105' Cs2='S' Gsdm='0001'", "150"},
        {"KM('ZZ','1001')", nullptr, "0"},
        {"KMZ('MD*','G1')",
         "BGSP_KMZQS Qslb='MD*' Qsfw=0 Kmzdm='G1' Qjlx='M' Qj='200105' Gsdm='0001'", "7"},
        {"BM('D01','DF')",
         "BGSP_BXWXQS iLx=0 Dm='D01' Qslb='DF' Qsfw=0 Qjlx='M' Qj='200105' Kmdm='' CS2='C' "
         "Gsdm='0001'",
         "3.5"},
        {"XM('P01','JNY','101','W')",
         "BGSP_BXWXQS iLx=1 Dm='P01' Qslb='JNY' Qsfw=2 Qjlx='M' Qj='200105' Kmdm='101' CS2='W' "
         "Gsdm='0001'",
         "3.5"},
        {"WL('W01','CJ')",
         "BGSP_BXWXQS iLx=3 Dm='W01' Qslb='CJ' Qsfw=0 Qjlx='M' Qj='200105' Kmdm='' CS2='C' "
         "Gsdm='0001'",
         "3.5"},
        {"XJLL('X01','DLS','1『01')",
         "BGSP_BXWXQS iLx=4 Dm='X01' Qslb='DLS' Qsfw=0 Qjlx='M' Qj='200105' Kmdm='1:01' CS2='C' "
         "Gsdm='0001'",
         "3.5"},
        {"ZWBX('A','B','JF')",
         "BGSP_FXJCQS iLx=0 Dm='A' Dmf='B' Qslb='JF' Qsfw=0 Kmdm='' Qjlx='M' Qj='200105' CS2='C' "
         "Gsdm='0001'",
         "-2"},
        {"ZWBW('A','B','JF','101','S')",
         "BGSP_FXJCQS iLx=1 Dm='A' Dmf='B' Qslb='JF' Qsfw=0 Kmdm='101' Qjlx='M' Qj='200105' "
         "CS2='S' Gsdm='0001'",
         "-2"},
        {"ZWXW('A','B','DF')",
         "BGSP_FXJCQS iLx=3 Dm='A' Dmf='B' Qslb='DF' Qsfw=0 Kmdm='' Qjlx='M' Qj='200105' CS2='C' "
         "Gsdm='0001'",
         "-2"},
        {"ZWBXJ('A','B','JF','101','W')",
         "BGSP_FXJCQS iLx=4 Dm='A' Dmf='B' Qslb='JF' Qsfw=0 Kmdm='101' Qjlx='M' Qj='200105' "
         "CS2='W' Gsdm='0001'",
         "-2"},
        {"KM('JF','1001'X)", nullptr, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        RecordingSource source;
        // Each procedure has its own answer, so a call sent to the wrong one shows in the value
        // too. Between them the answers cover whole, fractional and negative numbers.
        source.results = {{"BGSP_KMQS", "150"},
                          {"BGSP_KMZQS", "7"},
                          {"BGSP_BXWXQS", "3.5"},
                          {"BGSP_FXJCQS", "-2"}};
        const std::string call = c.call;
        EXPECT_EQ(ComputeFunctionCall(call, call.substr(0, call.find('(')), Conditions(), source),
                  c.value);
        if (c.procedure) {
            // Comparing the whole list also demands that the procedure was called exactly once.
            EXPECT_EQ(source.calls, std::vector<std::string>{c.procedure});
        } else {
            EXPECT_TRUE(source.calls.empty());
        }
    }
    RecordingSource failing;
    failing.failing = true;
    EXPECT_EQ(ComputeFunctionCall("KM('JF','1001')", "KM", Conditions(), failing), "0");
    // The single recorded call proves that the "0" comes from the failure and not from a call that
    // was never made.
    EXPECT_EQ(failing.calls.size(), 1u);
}

// RPTLINK with the period "C" asks for the 22nd of the month, of the quarter's three months or
// of the year's twelve from December back, and adds the values.
TEST(AnalysisCalls, ReportLinksOfTheCurrentPeriodAddTheDaysOfThePeriodType) {
    struct Case {
        const char* conditions;
        // In the order of the requests: the quarter 200102 runs forward from April to June, the
        // year runs backward from December to January.
        std::vector<std::string> dates;
    } cases[] = {
        {"QJLX=M\r\nQJ=200105", {"20010522"}},
        {"QJLX=S\r\nQJ=200102", {"20010422", "20010522", "20010622"}},
        {"QJLX=Y\r\nQJ=2001",
         {"20011222", "20011122", "20011022", "20010922", "20010822", "20010722", "20010622",
          "20010522", "20010422", "20010322", "20010222", "20010122"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditions);
        RecordingLink link;
        RecordingSource source;
        source.link = &link;
        // The link answers 1, 2, 3 and so on, so the expected sum is 1 for the month, 6 for the
        // quarter and 78 for the year. A day left out or asked for twice would change it.
        double expected = 0;
        for (std::size_t i = 1; i <= c.dates.size(); ++i) expected += static_cast<double>(i);
        EXPECT_EQ(ComputeFunctionCall("RPTLINK('a','C','b','c')", "RPTLINK",
                                      NameValueLines(c.conditions), source),
                  std::to_string(static_cast<int>(expected)));
        std::vector<std::string> texts;
        for (const std::string& date : c.dates) texts.push_back("RPTLINK(a," + date + ",'b',c)");
        EXPECT_EQ(link.texts, texts);
    }
    RecordingLink link;
    RecordingSource source;
    source.link = &link;
    // A written date is passed on as it is, in a single request, although the conditions name
    // another period.
    EXPECT_EQ(
        ComputeFunctionCall("RPTLINK('a','20010101','b','c')", "RPTLINK", Conditions(), source),
        "1");
    EXPECT_EQ(link.texts, std::vector<std::string>{"RPTLINK(a,20010101,'b',c)"});
}

// Evaluation: calls replaced by their values, the arithmetic's faults, a range condition that
// is no integer, an absent library and a call never closed all give "?", never inf or NaN.
TEST(AnalysisFormula, EvaluationGivesTheValueOrAQuestionMark) {
    // The account procedure answers 150, so KM('JF','1001')*2 gives 300 and a quarter of it 37.5.
    // The kind ZZ is worth 0, which makes the division and the logarithm over it fail. With QSFW=X
    // a JF call gives "?", but a JY call still gives 151, since that kind takes its range from
    // FAH.
    struct Case {
        const char* formula;
        const char* extra;  // conditions added
        const char* value;
    } cases[] = {
        {"KM('JF','1001')*2", "", "300"},
        {"km('jf','1001')/4", "", "37.5"},
        {"12.5", "", "12.5"},
        {"1/0", "", "?"},
        {"KM('JF','1')/(KM('ZZ','1'))", "", "?"},
        {"LN(KM('ZZ','1'))", "", "?"},
        {"LN(0-KM('JF','1'))", "", "?"},
        {"SQRT(0-1)", "", "?"},
        {"1E300*1E300", "", "?"},
        {"2147483647+1", "", "?"},
        {"KM('JF','1001')+1", "QSFW=X", "?"},
        {"KM('JY','1001')+1", "QSFW=X", "151"},
        {"KM('JY','1001')+1", "FAH=", "?"},
        {"RPTLINK('a','C','b','c')", "", "?"},
        {"KM('JF','1001'", "", "?"},
        {"'TEXT'", "", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        RecordingSource source;
        source.results = {{"BGSP_KMQS", "150"}};
        base::TStringList conditions = Conditions();
        const base::TStringList extra = NameValueLines(c.extra);
        for (int i = 0; i < extra.Count(); ++i)
            conditions.SetValue(extra.Names(i), extra.ValueFromIndex(i));
        EXPECT_EQ(EvaluateAnalysisFormula(c.formula, conditions, source), c.value);
    }
}

// The check of whole formulas: the formula's number, the position and the message of its
// first fault.
TEST(AnalysisFormula, TheCheckReportsTheFirstFaultWithItsPosition) {
    struct Case {
        // Lines of the form number=formula; the number comes back in front of the underscore of a
        // result. A formula may be empty, but a number that is no number is answered with a
        // message of its own.
        const char* formulas;
        // Decides what a formula may contain. In this table, items in square brackets pass under
        // kinds 0 and 1 and are a syntax error under 3; names in angle brackets pass under 1,
        // where KM is an unknown identifier.
        int kind;
        // Item names handed in by the caller: with 支出 listed here, the formula refused in the row
        // above is accepted.
        const char* items;
        // Empty when nothing is wrong. Otherwise it starts with formula number and position: 2_3
        // for 1+-2 in the second line, whose minus is the third character. Chinese text counts by
        // characters, not bytes: in [收入]+[支出] the missing item begins at 7.
        const char* result;
    } cases[] = {
        {"1=KM('JF','1001')", 3, "", ""},
        {"1=KM('XX','1001')", 3, "", "1_5  公式第5位语法错误!"},
        {"1=(1+2)*3\r\n2=1+-2", 3, "", "2_3  公式第3位语法错误!"},
        {"1=1+ * 2", 3, "", "1_4  公式第4位语法错误!"},
        {"1=[收入]/2+[利润表．净利润]", 0, "", ""},
        {"1=[成本]+KM('JF','1')", 0, "", ""},
        {"1=[收入]+[支出]", 0, "", "1_7  公式错误,[支出]的报表项目不存在。"},
        {"1=[收入]+[支出]", 0, "1=收入\r\n2=支出", ""},
        {"1=2+[收入", 0, "", "1_4  公式第3位语法错误!"},
        {"1=[收入]", 1, "", "1_2  公式错误,[收入]的报表项目不存在。"},
        {"1=<G01>/2+[利润表．净利润]", 1, "", ""},
        {"1=<G02>/2", 1, "", "1_2  公式错误,<G02>的指标固定项不存在。"},
        {"1=2*<G01", 1, "", "1_4  公式第3位语法错误!"},
        {"1=KM('JF','1')", 1, "", "1_1  公式语法错误!错误类型：Unknown Identifier KM"},
        {"1=[收入]", 3, "", "1_1  公式语法错误!错误类型：Syntax error"},
        {"1=1+KM('JF','1'", 2, "", "1_14  公式第14位语法错误!"},
        {"1=KM('JF','1'+(2))", 2, "", "1_13  公式第13位语法错误!"},
        {"1=(1+2", 3, "", "1_1  公式语法错误!错误类型：) expected"},
        {"1=1/(2-2)", 3, "", "1_1  公式语法错误，被除数为零，计算溢出。"},
        {"1=LN(0-1)", 3, "", "1_1  公式语法错误，被除数为零，计算溢出。"},
        {"1=1E300*1E300", 3, "", "1_1  公式语法错误，被除数为零，计算溢出。"},
        {"1=\r\n2=", 3, "", ""},
        {"A=1", 3, "", "1_1  传递检查公式处理错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formulas);
        FixedCatalogue catalogue;
        EXPECT_EQ(CheckAnalysisFormula(c.formulas, c.kind, c.items, "资产表", catalogue, nullptr),
                  c.result);
        // Checked just for the rows of kind 0 without handed-in items, where the names have to
        // come from the catalogue under the given report's name.
        if (c.kind == 0 && std::string(c.items).empty()) {
            EXPECT_EQ(catalogue.reportAsked, "资产表");
        }
    }
}

}  // namespace

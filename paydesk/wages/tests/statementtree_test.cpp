// A statement parsed once reads each row as its translated text would: the same value or the
// same refusal, and the rows a text would carry differently are left to the translation.

#include "paydesk/wages/statementtree.h"

#include <gtest/gtest.h>

#include "common/formula/parser.h"

namespace paydesk::wages {
namespace {

using data::Variant;

// The lookups only complete the context; no statement in these tests uses their values.
class NoLookups : public IWageLookups {
public:
    double ExchangeRate(const std::string&) override { return 0; }
    double YearAverage(const std::string&, const std::string&, const std::string&) override {
        return 0;
    }
    double OtherRunValue(const std::string&, const std::string&, const std::string&,
                         const std::string&, const std::string&) override {
        return 0;
    }
};

// What the translated text gives: the value as text, or "error".
std::string ByText(const std::string& text) {
    // Parsing and calculating are both inside the try, and an absent expression counts as an error
    // too, so every way of failing compares as the same word.
    try {
        auto e = common::formula::ParseExpression(text);
        return e ? e->AsString() : "error";
    } catch (const base::Exception&) {
        return "error";
    }
}

std::string ByTree(const common::formula::TExpression& e) {
    try {
        return e.AsString();
    } catch (const base::Exception&) {
        return "error";
    }
}

// Each statement is evaluated twice per row: from its translated text, which gives the expected
// result, and from the tree bound to the row. With 甲 1000 and 乙 3, [甲]*[乙]-1 must give 2999 both
// ways. The values are chosen to upset a text: a department named [部门] must not be taken for a
// name again, and a'b holds a quote.
TEST(StatementTree, ReadsEveryRowAsItsTranslatedText) {
    TWageRows rows({{"zydm", TColumnKind::Text},
                    {"bmmc", TColumnKind::Text},
                    {"a", TColumnKind::Float},
                    {"b", TColumnKind::Float},
                    {"t", TColumnKind::Text}});
    // Whole, fractional, negative, large and tiny numbers; texts with quotes and brackets.
    const std::vector<std::vector<Variant>> values = {
        {Variant("1"), Variant("一部"), Variant(1000.0), Variant(3.0), Variant("x")},
        {Variant("2"), Variant("[部门]"), Variant(-12.5), Variant(0.1), Variant("a'b")},
        {Variant("3"), Variant("二部"), Variant(2147483647.0), Variant(-2.0), Variant("date(")},
        {Variant("4"), Variant("三部"), Variant(0.0), Variant(1e-7), Variant("")},
        {Variant("5"), Variant("四部"), Variant(123456.789), Variant(7.0), Variant("9")},
    };
    for (const auto& v : values) rows.Add(v);
    std::vector<TWageItem> items = {{12, "甲", "a", "N", 2, "0", "", 0},
                                    {13, "乙", "b", "N", 2, "0", "", 0},
                                    {14, "文", "t", "C", 0, "0", "", 0}};
    TWageSession session;
    NoLookups lookups;
    TEmployeeRecord record;
    record.zw = "科'长";
    record.gl = 7;
    // Some statements are meant to fail, such as ([甲] with its open bracket, since a refusal must
    // agree as well as a value.
    const char* statements[] = {
        "[甲]+[乙]",        "[甲]/[乙]",          "[甲]*[乙]-1",        "[甲] div 2",
        "[甲]>[乙]",        "-[甲]",              "if([部门]='[部门]',1,2)", "[文]+'!'",
        "length([文])",     "[甲]+[文]",          "[职务]+[部门]",      "[工龄]*[甲]",
        "round([甲]/3)",    "trunc([乙])",        "[甲] mod 3",         "([甲]",
        "upper([文])",      "[甲]=[甲]",          "abs([乙])*100",      "[甲]+2147483647",
    };
    for (const char* text : statements) {
        // Compiled once outside the row loop, so one tree serves all five rows and a value left
        // over from an earlier row would show up as a difference.
        TCompiledStatement compiled = CompileStatement(text, items, rows);
        TStatementTree tree(compiled);
        for (std::size_t row = 0; row < rows.Count(); ++row) {
            TFormulaContext context{session, items, rows, row, &record, lookups};
            TTranslation t = TranslateCompiled(compiled, context, "1", "甲");
            const std::string expected = ByText(t.text);
            // A null from Bind means the caller must use the translation for this row. That is
            // accepted only where the text fails as well, or for the one statement with
            // 2147483647; anywhere else it would hide a tree that binds too little.
            if (const common::formula::TExpression* e = tree.Bind(context))
                EXPECT_EQ(ByTree(*e), expected) << text << " row " << row << ": " << t.text;
            else
                EXPECT_TRUE(expected == "error" || text == std::string("[甲]+2147483647"))
                    << text << " row " << row << " left to the translation: " << t.text;
        }
    }
}

TEST(StatementTree, LeavesNullsFunctionsAndMissingRecordsToTheTranslation) {
    TWageRows rows({{"zydm", TColumnKind::Text}, {"a", TColumnKind::Float}});
    // The empty Variant is a null in column a, which the second row fills with 5.
    rows.Add({Variant("1"), Variant()});
    rows.Add({Variant("2"), Variant(5.0)});
    std::vector<TWageItem> items = {{12, "甲", "a", "N", 2, "0", "", 0}};
    TWageSession session;
    NoLookups lookups;
    // Neither context has an employee record. This matters only to statements that name one of its
    // values: [甲]+1 still binds on the second row.
    TFormulaContext nullRow{session, items, rows, 0, nullptr, lookups};
    TFormulaContext plainRow{session, items, rows, 1, nullptr, lookups};
    TStatementTree plain(CompileStatement("[甲]+1", items, rows));
    // The refusal holds for this row only; the same tree binds on the next one and gives 5 + 1 =
    // 6.
    EXPECT_EQ(plain.Bind(nullRow), nullptr);
    ASSERT_NE(plain.Bind(plainRow), nullptr);
    EXPECT_EQ(plain.Bind(plainRow)->AsString(), "6");
    // A function call keeps the whole statement from binding, even though [甲] has a value in this
    // row.
    TStatementTree call(CompileStatement("ywdate()-[甲]", items, rows));
    EXPECT_EQ(call.Bind(plainRow), nullptr);
    TStatementTree record(CompileStatement("[工龄]+[甲]", items, rows));
    EXPECT_EQ(record.Bind(plainRow), nullptr);  // no record: the translation skips it
    // A name that is no item gives no exception here, just a null, so the translation can report
    // it.
    TStatementTree unknown(CompileStatement("[无此项]+1", items, rows));
    EXPECT_EQ(unknown.Bind(plainRow), nullptr);
}

}  // namespace
}  // namespace paydesk::wages

/*
 * Checks the filter language and its effect on a data set by listing the department codes that
 * remain visible. A filter text is parsed when it is set, while its field names and types are
 * checked against the data once filtering is on. The tables cover accepted and refused
 * expressions, and the later tests cover the record handler, the cursor and records posted while a
 * filter is active.
 */
#include "platform/data/filter.h"

#include <gtest/gtest.h>

#include "platform/data/clientdataset.h"
#include "platform/data/tests/fixtures.h"

namespace {

using namespace data;
using datatest::Column;
using datatest::Strings;

class FilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ds.SetName("ClientDataSetBm");
        ds.SetData(datatest::Departments());
    }
    Strings Passing(const std::string& filter, TFilterOptions options = 0) {
        // Filtering is switched off first so that the new options and text take effect together,
        // not one at a time alongside the previous filter.
        ds.SetFiltered(false);
        ds.SetFilterOptions(options);
        ds.SetFilter(filter);
        ds.SetFiltered(true);
        return Column(ds, "bmdm");
    }
    TClientDataSet ds;
};

TEST_F(FilterTest, TheLanguageOfTheForms) {
    struct Case {
        // A trailing * in a compared string matches any ending, so '01*' passes "01" and "0101".
        // In LIKE, % stands for any run of characters, even an empty one, and _ for one whole
        // character, including a multibyte one. A doubled quote inside a string means one quote.
        const char* filter;
        // foNoPartialCompare makes * an ordinary character, so '01*' then matches nothing.
        // foCaseInsensitive applies to both = and LIKE.
        TFilterOptions options;
        // In data order. An empty list means the filter is valid but no record passes, which is
        // different from an error.
        Strings codes;
    };
    // Record "02" has no zgrs and drops out of both zgrs>5 and zgrs<=5; it has to be asked for
    // with IS NULL or = NULL. AND binds tighter than OR: without parentheses "01" passes by itself
    // though its zgrs is 5, whereas grouping the OR first makes the zgrs test apply to both codes.
    const Case cases[] = {
        {"bmdm='02'", 0, {"02"}},
        {"bmdm<>'02'", 0, {"01", "0101", "0201", "03"}},
        {"bmdm='01*'", 0, {"01", "0101"}},
        {"bmdm<>'01*'", 0, {"02", "0201", "03"}},
        {"bmdm='01*'", foNoPartialCompare, {}},
        {"bmdm='*'", 0, {"01", "0101", "02", "0201", "03"}},
        {"bmdm<'02'", 0, {"01", "0101"}},
        {"bmdm>='0201'", 0, {"0201", "03"}},
        {"zgrs>5", 0, {"0201", "03"}},
        {"zgrs<=5", 0, {"01", "0101"}},
        {"zgrs>-1 and zgrs<4", 0, {"0101"}},
        {"yz=1000", 0, {"01", "03"}},
        {"yz>='250.5'", 0, {"01", "0101", "03"}},
        {"yz<0", 0, {"02"}},
        {"(yz>=1000) AND (zgrs>5)", 0, {"03"}},
        {"zgrs IS NULL", 0, {"02"}},
        {"yz is not null and zgrs is not null", 0, {"01", "0101", "03"}},
        {"zgrs = NULL", 0, {"02"}},
        {"zgrs <> null", 0, {"01", "0101", "0201", "03"}},
        {"bmmc like '%s%'", 0, {"02", "0201", "03"}},
        {"bmmc like '%S%'", 0, {"0201"}},
        {"bmmc like '%S%'", foCaseInsensitive, {"02", "0201", "03"}},
        {"bmmc like 'S_ores'", 0, {"0201"}},
        {"bmmc not like '%o%'", 0, {"01", "0101", "03"}},
        {"bmmc like '办%'", 0, {"01"}},
        {"bmmc like '%o%o%'", 0, {"02"}},
        {"bmmc like '%%s'", 0, {"0201", "03"}},
        {"bmmc like 'sales%'", 0, {"03"}},
        {"bmmc like 'sale'", 0, {}},
        {"bmmc like '_公室'", 0, {"01"}},
        {"bmmc='SALES'", foCaseInsensitive, {"03"}},
        {"bmmc='SALES'", 0, {}},
        {"bmmc='fin*'", foCaseInsensitive, {"0101"}},
        {"not bmdm='01*'", 0, {"02", "0201", "03"}},
        {"bmdm='01' or bmdm='03' and zgrs=7", 0, {"01", "03"}},
        {"(bmdm='01' or bmdm='03') and zgrs=5", 0, {"01"}},
        {"NOT (zgrs > 4) OR zgrs IS NULL", 0, {"0101", "02"}},
        {"[BMDM]='0201'", 0, {"0201"}},
        {"bmmc = 'it''s'", 0, {}},
        {"zgrs=12.0", 0, {"0201"}},
        {"zgrs=.5", 0, {}},
        {"  bmdm = '03'  ", 0, {"03"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Passing(c.filter, c.options), c.codes) << c.filter;
    }
}

TEST_F(FilterTest, TextsThatDoNotParseAreErrorsAndChangeNothing) {
    struct Case {
        const char* filter;
        const char* message;
    };
    // The messages come from different stages: reading the characters, building the expression,
    // and matching names and types to the data. A lone field such as bmmc is well formed but is
    // text, not a condition.
    const Case cases[] = {
        {"bmdm='01", "Unterminated string constant"},
        {"[bmdm='01'", "Unterminated field name"},
        {"bmdm='01' and", "Expression expected but nothing found"},
        {"bmdm=", "Expression expected but nothing found"},
        {"(bmdm='01'", "')' expected but nothing found"},
        {"bmdm='01')", "Filter expression incorrectly terminated"},
        {"bmdm='01' zgrs=1", "Filter expression incorrectly terminated"},
        {"bmdm # '01'", "Invalid filter expression character: '#'"},
        {"bmdm > null", "NULL only allowed with '=' and '<>'"},
        {"zgrs is 5", "NULL expected but '5' found"},
        {"'01'", "Incorrectly formed filter expression"},
        {"bmdm = and", "Expression expected but 'and' found"},
        {"zgrs = -'a'", "Expression expected but 'a' found"},
        {"GSDM='01*'", "Field 'GSDM' not found"},
        {"zgrs='many'", "Type mismatch in expression"},
        {"bmmc", "Type mismatch in expression"},
    };
    // A working filter is switched on first. It makes the field and type checks run too, and gives
    // each refused text something to leave intact.
    ds.SetFilter("bmdm='01*'");
    ds.SetFiltered(true);
    for (const Case& c : cases) {
        try {
            ds.SetFilter(c.filter);
            Column(ds, "bmdm");
            ADD_FAILURE() << "accepted " << c.filter;
        } catch (const base::EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.filter;
        }
        // The old text and the old selection must both survive, or a refused filter would leave
        // the set half changed.
        EXPECT_EQ(ds.Filter(), "bmdm='01*'") << c.filter;
        EXPECT_EQ(Column(ds, "bmdm"), (Strings{"01", "0101"})) << c.filter;
    }
}

TEST_F(FilterTest, AFilterSetWhileOffIsCheckedWhenSwitchedOn) {
    ds.SetFilter("nosuch=1");  // parses; the field is looked for when filtering starts
    EXPECT_THROW(ds.SetFiltered(true), base::EDatabaseError);
    // The failed switch leaves filtering off, so all five records stay visible.
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST_F(FilterTest, RecordHandlerAndExpressionBothDecide) {
    std::vector<TDataSetState> states;
    ds.SetOnFilterRecord([&](TDataSet* d, bool& accept) {
        states.push_back(d->State());
        // A null zgrs reads as 0, so "02" is rejected here along with "0101". The handler lets
        // "03" through, but the expression removes it.
        accept = d->FieldByName("zgrs").AsInteger() > 4;
    });
    ds.SetFilter("bmdm<>'03'");
    ds.SetFiltered(true);
    EXPECT_EQ(Column(ds, "bmdm"), (Strings{"01", "0201"}));
    // The handler runs in a state of its own, and the set is back in browse state afterwards.
    EXPECT_EQ(states.front(), dsFilter);
    EXPECT_EQ(ds.State(), dsBrowse);
    ds.SetOnFilterRecord(nullptr);
    // Removing the handler filters again at once: the expression alone hides just "03", leaving
    // four records.
    EXPECT_EQ(ds.RecordCount(), 4);
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST_F(FilterTest, ChangingTheFilterGoesToTheFirstRecordAndPostedRecordsAreFilteredAgain) {
    ds.SetFilter("bmdm='02*'");
    ds.SetFiltered(true);
    // Moves off the first record, so that the return to record 1 after the next filter can be
    // seen.
    ds.Last();
    ds.SetFilter("bmdm='0*'");
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_TRUE(ds.Bof());
    ds.SetFilter("bmdm='02*'");
    ds.Edit();
    // The cursor is on "02", the first record passing the filter. With the code changed to "05" it
    // no longer passes, and it disappears on Post.
    ds.FieldByName("bmdm").SetAsString("05");
    ds.Post();
    EXPECT_EQ(Column(ds, "bmdm"), (Strings{"0201"}));
    ds.Append();
    ds.FieldByName("bmdm").SetAsString("0299");
    ds.Post();
    // The new code passes the filter, so the posted record stays current and joins "0201" in the
    // count.
    EXPECT_EQ(ds.FieldByName("bmdm").AsString(), "0299");
    EXPECT_EQ(ds.RecordCount(), 2);
}

}  // namespace

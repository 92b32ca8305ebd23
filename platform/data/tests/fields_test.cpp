/*
 * Checks how typed fields convert, validate, format and compute their values. The fixture creates
 * an in-memory data set with one definition per field kind and leaves an appended record pending,
 * so fields start out null and can be written at once. Values go in as text or as typed values,
 * pass conversion, range checks and the validate event, and come back as a plain string, an
 * editing text or a display text. The last two tests build their own data sets, since calculated,
 * lookup and explicitly added fields have to be set up before the data set is created.
 */
#include "platform/data/fields.h"

#include <gtest/gtest.h>

#include "platform/base/datetime.h"
#include "platform/data/clientdataset.h"
#include "platform/data/tests/fixtures.h"

namespace {

using namespace data;

// One record with a field of each kind.
class FieldsTest : public ::testing::Test {
protected:
    // CreateDataSet turns the definitions into fields and opens the set. Append must come after
    // it, because fields accept values only in edit or insert state.
    void SetUp() override {
        ds.SetName("ClientDataSetKP");
        auto& defs = ds.FieldDefs();
        defs.Add("gddm", ftString, 4);
        defs.Add("sl", ftInteger);
        defs.Add("xh", ftSmallint);
        defs.Add("ys", ftWord);
        defs.Add("zjl", ftFloat);
        defs.Add("yz", ftCurrency);
        defs.Add("je", ftBCD, 2);
        defs.Add("rq", ftDate);
        defs.Add("sj", ftDateTime);
        defs.Add("sy", ftBoolean);
        defs.Add("bz", ftMemo);
        defs.Add("tp", ftBlob);
        ds.CreateDataSet();
        ds.Append();
    }
    // Throws for an unknown name, so a mistyped field stops the test instead of giving a null
    // reference.
    TField& F(const char* name) { return ds.FieldByName(name); }
    TClientDataSet ds;
};

TEST_F(FieldsTest, DefaultFieldsFollowTheDefinitions) {
    // One field for each of the twelve definitions in SetUp.
    ASSERT_EQ(ds.FieldCount(), 12);
    // The cast gives null when the field was created with another class, so these lines check the
    // mapping from definition type to field class.
    EXPECT_NE(dynamic_cast<TStringField*>(&F("gddm")), nullptr);
    EXPECT_NE(dynamic_cast<TSmallintField*>(&F("xh")), nullptr);
    EXPECT_NE(dynamic_cast<TCurrencyField*>(&F("yz")), nullptr);
    EXPECT_NE(dynamic_cast<TDateField*>(&F("rq")), nullptr);
    EXPECT_NE(dynamic_cast<TMemoField*>(&F("bz")), nullptr);
    // Indexes count from 0 in definition order, so the fifth definition has index 4.
    EXPECT_EQ(F("zjl").Index(), 4);
    // Names are found without regard to case, but the field keeps the spelling of its definition.
    EXPECT_EQ(F("ZJL").FieldName(), "zjl");
    EXPECT_EQ(F("gddm").Size(), 4);
    EXPECT_EQ(F("je").Size(), 2);
    EXPECT_EQ(F("gddm").DisplayLabel(), "gddm");
    F("gddm").SetDisplayLabel("资产编码");
    EXPECT_EQ(F("gddm").DisplayLabel(), "资产编码");
    try {
        ds.FieldByName("nosuch");
        FAIL();
    } catch (const base::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "ClientDataSetKP: Field 'nosuch' not found");
    }
    // FindField answers a missing name with null, where FieldByName above throws.
    EXPECT_EQ(ds.FindField("nosuch"), nullptr);
}

TEST_F(FieldsTest, NullReadsAsEmptyAndZero) {
    // Covers every field kind: null is empty text for all of them, and the typed reads below give
    // 0 or false instead of an error.
    for (TField* f : ds.Fields()) {
        EXPECT_TRUE(f->IsNull()) << f->FieldName();
        EXPECT_EQ(f->AsString(), "") << f->FieldName();
        EXPECT_EQ(f->DisplayText(), "") << f->FieldName();
    }
    EXPECT_EQ(F("sl").AsInteger(), 0);
    EXPECT_EQ(F("zjl").AsFloat(), 0);
    EXPECT_FALSE(F("sy").AsBoolean());
}

TEST_F(FieldsTest, TextsAreTakenByTheFieldsType) {
    F("gddm").SetAsString("固定资产");  // 8 GBK bytes into 4
    // Each of these characters takes two GBK bytes, so a size of 4 keeps the first two and cuts
    // between characters.
    EXPECT_EQ(F("gddm").AsString(), "固定");
    F("sl").SetAsString(" 42 ");
    EXPECT_EQ(F("sl").AsInteger(), 42);
    // The text is converted when it is assigned: what is stored is an integer, not " 42 ".
    EXPECT_EQ(F("sl").Value().Type(), VarType::Integer);
    F("zjl").SetAsString("0.125");
    EXPECT_DOUBLE_EQ(F("zjl").AsFloat(), 0.125);
    F("yz").SetAsString("1234.56785");
    // Currency holds four decimals as a scaled integer. 1234.56785 times 10000 is 12345678.5, and
    // the expected 12345678 shows that this half is not rounded up.
    EXPECT_EQ(F("yz").AsCurrency(), base::Currency::FromRaw(12345678));
    F("rq").SetAsString("2001-12-31");
    // Dates are day counts with the time of day as the fraction, so the .75 assigned below is
    // 18:00 and is dropped.
    EXPECT_DOUBLE_EQ(F("rq").AsDateTime(), 37256);
    F("rq").SetAsDateTime(37256.75);  // a date field keeps no time of day
    EXPECT_DOUBLE_EQ(F("rq").AsDateTime(), 37256);
    // A single letter is enough for a boolean, and case does not matter.
    F("sy").SetAsString("t");
    EXPECT_TRUE(F("sy").AsBoolean());
    F("sy").SetAsString("FALSE");
    EXPECT_FALSE(F("sy").AsBoolean());
    // Empty text clears a number to null; it is not a conversion error.
    F("sl").SetAsString("");
    EXPECT_TRUE(F("sl").IsNull());
    F("bz").SetAsString("长文本");
    EXPECT_EQ(F("bz").AsString(), "长文本");
    // The length is given explicitly because the data starts with a zero byte, where a plain C
    // string would end.
    F("tp").SetValue(Variant::FromBlob(std::string("\0\1", 2)));
    EXPECT_EQ(F("tp").Value().AsBytes().size(), 2u);
}

TEST_F(FieldsTest, TextsThatDoNotConvertAreRefusedWithTheClassLibrarysMessages) {
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    };
    // Text that cannot be converted is quoted in the message. 40000 and -1 do convert to integers
    // but do not fit the 16-bit fields, so their messages give the number and the allowed range
    // instead.
    const Case cases[] = {
        {"sl", "abc", "'abc' is not a valid integer value"},
        {"sl", "1.5", "'1.5' is not a valid integer value"},
        {"zjl", "1,5", "'1,5' is not a valid floating point value"},
        {"yz", "abc", "'abc' is not a valid floating point value"},
        {"je", "x", "'x' is not a valid floating point value"},
        {"rq", "2001-13-01", "'2001-13-01' is not a valid date"},
        {"sj", "later", "'later' is not a valid date and time"},
        {"sy", "yes", "'yes' is not a valid boolean value for field 'sy'"},
        {"xh", "40000",
         "40000 is not a valid value for field 'xh'. The allowed range is -32768 to 32767"},
        {"ys", "-1", "-1 is not a valid value for field 'ys'. The allowed range is 0 to 65535"},
    };
    for (const Case& c : cases) {
        // Gives each field a known value first, so that the check after the refusal can tell an
        // untouched value from a cleared one. It is read back as text because that works for all
        // the types in the table.
        F(c.field).SetAsInteger(1);
        const std::string before = F(c.field).AsString();
        try {
            F(c.field).SetAsString(c.text);
            ADD_FAILURE() << c.field << " took " << c.text;
        } catch (const base::Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(F(c.field).AsString(), before) << "the value stays: " << c.field;
    }
}

TEST_F(FieldsTest, AStringFieldReadAsANumberNamesTheText) {
    F("gddm").SetAsString("a1");
    try {
        // The assignment was fine for a string field; conversion happens on reading, so the error
        // appears here.
        F("gddm").AsInteger();
        FAIL();
    } catch (const base::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'a1' is not a valid integer value");
    }
    EXPECT_THROW(F("gddm").AsFloat(), base::EConvertError);
}

TEST_F(FieldsTest, DisplayTextFollowsTheFormats) {
    // The format setters belong to the concrete classes, hence the casts. A cast to a reference
    // throws if the field has another class.
    auto& zjl = dynamic_cast<TFloatField&>(F("zjl"));
    auto& yz = dynamic_cast<TCurrencyField&>(F("yz"));
    auto& sj = dynamic_cast<TDateTimeField&>(F("sj"));
    zjl.SetAsFloat(1234.5);
    yz.SetAsCurrency(base::Currency(1234567.891));
    sj.SetAsDateTime(base::EncodeDate(2001, 12, 31) + base::EncodeTime(8, 5, 0, 0));
    F("je").SetAsString("12.30");
    EXPECT_EQ(zjl.DisplayText(), "1234.5");
    // The same value has three texts: display groups thousands and shows two decimals, Text drops
    // the grouping for editing, and AsString keeps all the decimals.
    EXPECT_EQ(yz.DisplayText(), "1,234,567.89");
    EXPECT_EQ(yz.Text(), "1234567.89");
    EXPECT_EQ(yz.AsString(), "1234567.891");
    // The BCD value loses its trailing zero when no display format is set.
    EXPECT_EQ(F("je").DisplayText(), "12.3");
    EXPECT_EQ(sj.DisplayText(), "2001-12-31 8:05:00");
    EXPECT_EQ(F("sy").DisplayText(), "");
    F("sy").SetAsBoolean(true);
    EXPECT_EQ(F("sy").DisplayText(), "True");

    zjl.SetDisplayFormat("#,##0.00");
    EXPECT_EQ(zjl.DisplayText(), "1,234.50");
    EXPECT_EQ(zjl.Text(), "1,234.50");  // without an EditFormat the display format edits
    zjl.SetEditFormat("0.000");
    // The edit format now wins over the display format for Text, giving three decimals and no
    // grouping.
    EXPECT_EQ(zjl.Text(), "1234.500");
    sj.SetDisplayFormat("yyyymmdd");
    EXPECT_EQ(sj.DisplayText(), "20011231");
    F("bz").SetAsString("note");
    // A memo shows a placeholder for display, while Text still returns its content.
    EXPECT_EQ(F("bz").DisplayText(), "(MEMO)");
    EXPECT_EQ(F("bz").Text(), "note");
}

TEST_F(FieldsTest, TextEventsReplaceTheFieldsOwnText) {
    TField& sy = F("sy");
    // The flag tells whether the text is for display or for editing, so one handler can show a
    // word in one case and a digit in the other.
    sy.OnGetText = [](TField* f, std::string& text, bool displayText) {
        text = displayText ? (f->AsBoolean() ? "是" : "否") : (f->AsBoolean() ? "1" : "0");
    };
    // With this handler set, SetText leaves the conversion to it: the handler compares the text
    // and stores the boolean itself.
    sy.OnSetText = [](TField* f, const std::string& text) { f->SetAsBoolean(text == "是"); };
    sy.SetText("是");
    EXPECT_TRUE(sy.AsBoolean());
    EXPECT_EQ(sy.DisplayText(), "是");
    EXPECT_EQ(sy.Text(), "1");
}

TEST_F(FieldsTest, ValidateCanRefuseAndChangeFollowsAcceptedValues) {
    std::vector<std::string> changes;
    // The handler reads the proposed value through the field, so it sees -1 here. Throwing refuses
    // the value, and the field reads 5 again afterwards.
    F("sl").OnValidate = [](TField* f) {
        if (f->AsInteger() < 0) throw base::EDatabaseError("数量不能为负");
    };
    F("sl").OnChange = [&](TField* f) { changes.push_back(f->AsString()); };
    F("sl").SetAsInteger(5);
    EXPECT_THROW(F("sl").SetAsInteger(-1), base::EDatabaseError);
    EXPECT_EQ(F("sl").AsInteger(), 5);
    // The refused -1 is missing from the list because OnChange runs only once validation has
    // passed.
    EXPECT_EQ(changes, datatest::Strings{"5"});
}

TEST_F(FieldsTest, ReadOnlyRequiredAndBrowseModeAreEnforced) {
    F("gddm").SetReadOnly(true);
    try {
        F("gddm").SetAsString("x");
        FAIL();
    } catch (const base::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'gddm' cannot be modified");
    }
    F("gddm").SetReadOnly(false);
    // Required is checked at Post, not on assignment. The field is still null from SetUp, so
    // posting fails.
    F("sl").SetRequired(true);
    try {
        ds.Post();
        FAIL();
    } catch (const base::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'sl' must have a value");
    }
    // The failed post keeps the record pending, which is why the missing value can be supplied and
    // posted next.
    EXPECT_EQ(ds.State(), dsInsert);
    F("sl").SetAsInteger(1);
    ds.Post();
    try {
        // The successful Post returned the set to browse state, where assignments are refused.
        F("sl").SetAsInteger(2);
        FAIL();
    } catch (const base::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "ClientDataSetKP: Dataset not in edit or insert mode");
    }
}

TEST(CalculatedAndLookupFields, AreComputedForEveryRecordAndFollowEdits) {
    // Declared before the cards that look names up in it, so it is destroyed after them.
    TClientDataSet names;
    names.FieldDefs().Add("code", ftString, 4);
    names.FieldDefs().Add("name", ftString, 20);
    names.CreateDataSet();
    for (auto [code, name] : {std::pair{"01", "办公室"}, std::pair{"02", "车间"}}) {
        names.Append();
        names.FieldByName("code").SetAsString(code);
        names.FieldByName("name").SetAsString(name);
        names.Post();
    }

    TClientDataSet cards;
    cards.FieldDefs().Add("gddm", ftString, 10);
    cards.FieldDefs().Add("bmdm", ftString, 4);
    cards.FieldDefs().Add("yz", ftCurrency);
    cards.FieldDefs().Add("ljzj", ftCurrency);
    cards.AddField<TStringField>("gddm");
    cards.AddField<TStringField>("bmdm");
    cards.AddField<TCurrencyField>("yz");
    cards.AddField<TCurrencyField>("ljzj");
    // Neither this field nor the lookup below has a definition, because their values are worked
    // out and not stored.
    auto& jz = cards.AddField<TCurrencyField>("jz", fkCalculated);
    auto& bmmc = cards.AddField<TStringField>("bmmc", fkLookup);
    // For each card, bmdm is matched against code in the other data set, and the name found there
    // becomes the field's value.
    bmmc.SetLookupDataSet(&names);
    bmmc.SetKeyFields("bmdm");
    bmmc.SetLookupKeyFields("code");
    bmmc.SetLookupResultField("name");
    // Only checked to be above zero, so the test does not depend on how often the data set
    // recalculates.
    int calcRuns = 0;
    TDataSetState stateInCalc = dsInactive;
    cards.OnCalcFields = [&](TDataSet* ds) {
        ++calcRuns;
        stateInCalc = ds->State();
        ds->FieldByName("jz").SetAsCurrency(ds->FieldByName("yz").AsCurrency() -
                                            ds->FieldByName("ljzj").AsCurrency());
    };
    cards.CreateDataSet();
    cards.Append();
    cards.FieldByName("gddm").SetAsString("A1");
    cards.FieldByName("bmdm").SetAsString("02");
    cards.FieldByName("yz").SetAsString("1000");
    cards.FieldByName("ljzj").SetAsString("250.5");
    // Read before Post: 1000 - 250.5 is already 749.5, so assignments to the source fields trigger
    // the calculation.
    EXPECT_EQ(jz.AsCurrency(), base::Currency(749.5));
    EXPECT_EQ(bmmc.AsString(), "车间");
    cards.Post();
    EXPECT_EQ(stateInCalc, dsCalcFields);
    EXPECT_GT(calcRuns, 0);
    // A calculated field can be written while OnCalcFields runs, but not from outside it.
    EXPECT_THROW(jz.SetAsCurrency(base::Currency(1)), base::EDatabaseError);  // not in OnCalcFields

    cards.Edit();
    cards.FieldByName("bmdm").SetAsString("09");
    // No name has code "09", so the lookup gives null at once, and Cancel brings back both the old
    // key and its name.
    EXPECT_TRUE(bmmc.IsNull());
    cards.Cancel();
    EXPECT_EQ(bmmc.AsString(), "车间");
    EXPECT_EQ(cards.FieldCount(), 6);
}

TEST(PersistentFields, MustMatchTheDefinitionsByNameAndType) {
    TClientDataSet ds;
    ds.FieldDefs().Add("a", ftString, 4);
    // The name matches but the class does not, as an integer field cannot stand on a string
    // definition. Creation throws and leaves the set closed.
    ds.AddField<TIntegerField>("a");
    EXPECT_THROW(ds.CreateDataSet(), base::EDatabaseError);
    EXPECT_FALSE(ds.Active());

    TClientDataSet missing;
    missing.FieldDefs().Add("a", ftString, 4);
    missing.AddField<TStringField>("b");
    try {
        missing.CreateDataSet();
        FAIL();
    } catch (const base::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'b' not found");
    }
}

}  // namespace

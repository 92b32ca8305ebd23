// What the card windows read of the cards: the selects of their data sets, sent as the windows
// send them, the lookups of a card's audit, equipment and record numbers, and the change window's
// records of a card with their deletion while unaudited.

#include "assetdesk/cards/cardselects.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/changeaudit.h"
#include "assetdesk/cards/changerecordsave.h"
#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Five cards of the company, numbered against the order of their codes: A1 (category 01,
// department 01), B'2 (0101, 0101), C3 written off this month and D4 in April (01, 02), E5 not
// audited (0_1, 02); a card A1 of another company; equipment and change records of A1 and E5.
class CardWindowReads : public FaDatabaseTest {
protected:
    // The rows of 'OTHER' reuse asset code A1, method code 2 and record number 5, so a select that
    // does not restrict every table to the company shows extra or wrong rows.
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("DELETE FA_Kp\nDELETE FA_Bdd\nDELETE FA_Fssb\n"
            "INSERT INTO FA_Zjff (gsdm, zjffdm, zjffmc) VALUES (' ', 2, '平均年限法')\n"
            "INSERT INTO FA_Zjff (gsdm, zjffdm, zjffmc) VALUES ('OTHER', 2, '他法')");
        AddCard(5, "A1", "bmdm='01'");
        AddCard(4, "B'2", "lbdm='0101', bmdm='0101'");
        // The business month of these tests is May 2003, so the dates put C3's write-off inside it
        // and D4's before it.
        AddCard(3, "C3", "bmdm='02', yzx='1', zxrq='20030510'");
        AddCard(2, "D4", "bmdm='02', yzx='1', zxrq='20030410'");
        AddCard(1, "E5", "lbdm='0_1', bmdm='02', ysh='0'");
        AddCard(6, "A1", "bmdm='01'", "OTHER");
        // Number 3 is inserted before number 1, so that the order of the equipment select is not
        // simply the order of entry.
        Sql("INSERT INTO FA_Fssb (gsdm, gddm, sbbh, sbmc) VALUES (' ', 'A1', 3, '电机')\n"
            "INSERT INTO FA_Fssb (gsdm, gddm, sbbh, sbmc) VALUES (' ', 'A1', 1, '水泵')\n"
            "INSERT INTO FA_Fssb (gsdm, gddm, sbbh, sbmc) VALUES (' ', 'B''2', 2, '风机')\n"
            "INSERT INTO FA_Fssb (gsdm, gddm, sbbh, sbmc) VALUES ('OTHER', 'A1', 9, '他')\n"
            "INSERT INTO FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) VALUES "
            "(' ', 4, 'A1', '1', '0', '100.00', '', '20030501', 'a', '0', '1'), "
            "(' ', 5, 'A1', 'Z', '100 ', '120', '增值', '20030502', '李', '0', '0'), "
            "(' ', 6, 'A1', 'Y', '01', '02', '', '20030410', '李', '0', '1'), "
            "(' ', 7, 'E5', '1', '0', '100.00', '', '20030512', 'a', '0', '0'), "
            "('OTHER', 5, 'A1', 'Z', '1', '2', '', '20030502', 'a', '0', '0')");
    }
    // A column of the rows the select gives, trimmed, in their order.
    std::vector<std::string> Column(const std::string& sql, const char* column = "gddm") {
        const TQueryRows rows = db_->Select(sql);
        std::vector<std::string> values;
        for (std::size_t r = 0; r < rows.rows.size(); ++r)
            values.push_back(base::Trimmed(rows.Value(r, column).AsString()));
        return values;
    }
};

// A filter field left empty restricts nothing, so byNumber alone lists all five cards, unaudited
// and written-off ones included. Fields that are set apply together: category prefix 01 with
// department prefix 01 leaves B'2 and A1.
TEST_F(CardWindowReads, TheCardRowsOfACardACategoryOrADepartment) {
    struct Case {
        TCardRowsFilter filter;
        std::vector<std::string> codes;
    } cases[] = {
        {{.gddm = "B'2"}, {"B'2"}},
        {{.gddm = "none"}, {}},
        {{.byNumber = true}, {"E5", "D4", "C3", "B'2", "A1"}},
        {{.lbdmPrefix = "01", .byNumber = true}, {"D4", "C3", "B'2", "A1"}},
        {{.lbdmPrefix = "0_", .byNumber = true}, {"E5"}},  // the wildcard is a character
        {{.bmdmPrefix = "02", .byNumber = true}, {"E5", "D4", "C3"}},
        {{.lbdmPrefix = "01", .bmdmPrefix = "01", .byNumber = true}, {"B'2", "A1"}},
        {{.gddm = "A1", .byNumber = true}, {"A1"}},
    };
    // Whole lists are compared, so the order by card number, from E5 with 1 to A1 with 5, is
    // checked along with the selection.
    for (const Case& c : cases)
        EXPECT_EQ(Column(CardRowsSelect(" ", c.filter)), c.codes)
            << c.filter.gddm << "|" << c.filter.lbdmPrefix << "|" << c.filter.bmdmPrefix;
    // Number 5 is this company's A1; the other company's A1 has number 6.
    EXPECT_EQ(Column(CardRowsSelect(" ", {.gddm = "A1"}), "kpbh"), std::vector<std::string>{"5"});

    // The category has to match exactly here, so B'2 in 0101 is missing. The last argument, when
    // true, also leaves out written-off cards, which removes C3 and D4.
    EXPECT_THAT(Column(CategoryCardKeysSelect(" ", "01", false)), ElementsAre("D4", "C3", "A1"));
    EXPECT_THAT(Column(CategoryCardKeysSelect(" ", "01", true)), ElementsAre("A1"));
    EXPECT_THAT(Column(CategoryCardKeysSelect("OTHER", "01", true), "kpbh"), ElementsAre("6"));
    // The picker: audited cards only, by code, written-off ones too.
    EXPECT_THAT(Column(AuditedCardPickSelect(" ")), ElementsAre("A1", "B'2", "C3", "D4"));
}

// Cards offered for a change are audited and either in use or written off in the given month
// itself. They come by card number: C3 is 3, B'2 is 4 and A1 is 5.
TEST_F(CardWindowReads, TheChangeWindowsAuditedCards) {
    struct Case {
        TChangeCardsOf of;
        const char* key;
        // Whether codes below the key count too. With an empty department key, true takes in all
        // departments, while false matches none because no card has an empty department.
        bool below;
        std::vector<std::string> codes;
    } cases[] = {
        {TChangeCardsOf::Card, "C3", false, {"C3"}},  // written off this month
        {TChangeCardsOf::Card, "D4", false, {}},      // written off before
        {TChangeCardsOf::Card, "E5", false, {}},      // not audited
        {TChangeCardsOf::Category, "01", false, {"C3", "A1"}},
        {TChangeCardsOf::Category, "01", true, {"C3", "B'2", "A1"}},
        {TChangeCardsOf::Department, "02", false, {"C3"}},
        {TChangeCardsOf::Department, "", true, {"C3", "B'2", "A1"}},
        {TChangeCardsOf::Department, "", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Column(ChangeCardsSelect(" ", "200305", c.of, c.key, c.below)), c.codes)
            << static_cast<int>(c.of) << c.key << c.below;
    // Both companies have a method 2, so exactly one name must come back, and it must be this
    // company's.
    EXPECT_THAT(
        Column(ChangeCardsSelect(" ", "200305", TChangeCardsOf::Card, "A1", false), "zjffmc"),
        ElementsAre("平均年限法"));

    // An empty code means no restriction here, even with below false, unlike the empty key in the
    // cases above. Department 02 yields nothing: C3 and D4 are written off and E5 is not audited.
    struct CodesCase {
        const char* bmdm;
        const char* lbdm;
        bool below;
        std::vector<std::string> codes;
    } codes[] = {
        {"", "", false, {"B'2", "A1"}},  // none written off
        {"01", "", true, {"B'2", "A1"}}, {"01", "", false, {"A1"}}, {"", "0101", false, {"B'2"}},
        {"01", "0101", true, {"B'2"}},   {"02", "", true, {}},
    };
    for (const CodesCase& c : codes)
        EXPECT_EQ(Column(ChangeCardsOfCodesSelect(" ", c.bmdm, c.lbdm, c.below)), c.codes)
            << c.bmdm << "|" << c.lbdm << c.below;
}

TEST_F(CardWindowReads, ACardsEquipmentAuditAndRecordNumbers) {
    EXPECT_THAT(Column(CardEquipmentSelect(" ", "A1"), "sbbh"), ElementsAre("1", "3"));
    EXPECT_THAT(Column(CardEquipmentSelect(" ", "B'2"), "sbmc"), ElementsAre("风机"));
    // Gives no rows but still has its columns, so code that asks for a column by name works on it
    // as on a real equipment list.
    const TQueryRows none = db_->Select(NoEquipmentSelect());
    EXPECT_TRUE(none.Empty());
    EXPECT_NO_THROW(none.Column("sbmc"));

    const TCardLookups lookups(Context());
    // The highest number is taken per card and company: 3 for A1, although the other company's A1
    // has a 9. A card without equipment gives 0.
    EXPECT_EQ(lookups.MaxCardEquipmentNumber("A1"), 3);
    EXPECT_EQ(lookups.MaxCardEquipmentNumber("B'2"), 2);
    EXPECT_EQ(lookups.MaxCardEquipmentNumber("none"), 0);
    EXPECT_TRUE(lookups.IsCardAudited("A1"));
    EXPECT_FALSE(lookups.IsCardAudited("E5"));
    // An unknown card simply reads as not audited.
    EXPECT_FALSE(lookups.IsCardAudited("none"));
    EXPECT_EQ(lookups.NewAssetChangeNumberText("A1"), "4");
    EXPECT_EQ(lookups.NewAssetChangeNumberText("E5"), "");  // its record is not audited
    // The month alone decides here, not the audit: record 7 is unaudited and record 6 is audited,
    // and both are found.
    EXPECT_EQ(lookups.ChangeNumberTextInMonth("E5", "200305"), "7");
    EXPECT_EQ(lookups.ChangeNumberTextInMonth("A1", "200304"), "6");
    EXPECT_EQ(lookups.ChangeNumberTextInMonth("A1", "200306"), "");

    // This lookup lets the database error through instead of returning false, so a failed read
    // cannot pass for an unaudited card; callers have to be ready for the exception.
    TFailingDatabase failing(*db_, "FA_KP");
    EXPECT_THROW(TCardLookups(Context(failing)).IsCardAudited("A1"), base::EDatabaseError);
}

TEST_F(CardWindowReads, TheChangeRecordsOfACardAndTheDeletionOfAnUnauditedOne) {
    const TChangeRecordSave records(Context());
    const std::vector<TListedChange> changes = records.CardChanges("A1");
    // The assertion ends the test on a wrong count, because both entries are indexed below. They
    // come by record number: 5 is first although 6 has the earlier date.
    ASSERT_EQ(changes.size(), 2u);  // the new-asset record is not listed
    const TChangeRecord& first = changes[0].record;
    EXPECT_EQ(first.bddbh, 5);
    EXPECT_EQ(first.gddm, "A1");
    EXPECT_EQ(first.bdlx, 'Z');
    // Stored as '100 ' with a trailing blank, which the reader removes.
    EXPECT_EQ(first.bdqnr, "100");
    EXPECT_EQ(first.bdhnr, "120");
    EXPECT_EQ(first.bmyy, "增值");
    EXPECT_EQ(first.bdrq, "20030502");
    EXPECT_EQ(first.jsr, "李");
    EXPECT_FALSE(changes[0].audited);
    EXPECT_EQ(changes[1].record.bddbh, 6);
    EXPECT_TRUE(changes[1].audited);
    EXPECT_THAT(records.CardChanges("none"), IsEmpty());

    // Asking to delete an audited record changes nothing and raises no error.
    records.DeleteUnaudited(6);  // audited: kept
    records.DeleteUnaudited(5);
    EXPECT_THAT(Column("select bddbh from FA_Bdd where gsdm=' ' order by bddbh", "bddbh"),
                ElementsAre("4", "6", "7"));
    // The other company has an unaudited record 5 as well, which must survive the deletion of this
    // company's 5.
    EXPECT_EQ(Scalar("select count(*) from FA_Bdd where gsdm='OTHER'"), "1");

    TFailingDatabase failing(*db_, "FA_BDD");
    EXPECT_THROW(TChangeRecordSave(Context(failing)).CardChanges("A1"), base::EDatabaseError);
}

// A record whose kind is blank reads as a record without a kind, whichever reader takes it
// from its row, so that the audit refuses it for its missing kind.
TEST_F(CardWindowReads, ARecordWithABlankKindReadsWithoutAKindByEveryReader) {
    Sql("INSERT INTO FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "VALUES (' ', 8, 'A1', ' ', '100', '120', '', '20030520', '李', '0', '0')");
    // Two ways to read the same row, run through the same checks, so that they cannot come to
    // differ in how they treat a blank kind.
    const struct {
        const char* reader;
        std::function<TChangeRecord()> read;
    } readers[] = {
        {"the card's change list",
         [this] {
             // A1 has other listed records too, so the new one is picked by its number.
             for (const TListedChange& listed : TChangeRecordSave(Context()).CardChanges("A1"))
                 if (listed.record.bddbh == 8) return listed.record;
             // Marks the test as failed without leaving the function, which still has to return a
             // record.
             ADD_FAILURE() << "record 8 not listed";
             return TChangeRecord{};
         }},
        {"the record by its number", [this] { return ReadChangeRecord(Context(), 8); }},
    };
    for (const auto& c : readers) {
        SCOPED_TRACE(c.reader);
        const TChangeRecord r = c.read();
        EXPECT_EQ(r.bddbh, 8);
        // The blank in the column becomes '\0', the value for no kind, and does not stay a ' '
        // that would look like a kind of its own.
        EXPECT_EQ(r.bdlx, '\0');
        EXPECT_EQ(TChangeAudit(Context()).AuditRefusal(r), std::optional<std::string>("    变动类型为空，不能审核"));
    }
}

}  // namespace
}  // namespace assetdesk::testing

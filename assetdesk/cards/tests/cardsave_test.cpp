/*
 * Checks how TCardSave stores a card together with its equipment, by saving and then reading FA_KP
 * and FA_FSSB back with Scalar. A card arrives as pairs of item name and typed text, and the items
 * read by ReadCardItems tell which column each name belongs to. InsertCard gives the new card's
 * number or 0, and UpdateCard gives true or false. A refused or failed save must leave both tables
 * as they were, which the tests provoke with bad values, a TFailingDatabase and clashing equipment
 * rows.
 */
#include "assetdesk/cards/cardsave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

// Starts each test with two cards and with the code tables whose names the typed cards use. A card
// holds names such as 行政部 or 在用, which the save turns into the codes 01 and 1001, so these rows
// must exist before a save.
class CardSaveTest : public FaDatabaseTest {
protected:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("insert into PUBBMXX (gsdm, bmdm, bmmc) values (' ', '01', '行政部')");
        Sql("insert into FA_Syzk (gsdm, zkdm, zkmc) values (' ', '1001', '在用')");
        Sql("insert into FA_Zjff (gsdm, zjffdm, zjffmc) values (' ', 2, '平均年限法（一）')");
        // Numbers 1 and 2 are taken, which makes 3 the number an insert returns.
        AddCard(1, "C1");
        AddCard(2, "C2");
        // A snapshot: a test that adds a row to FA_Kpjg has to read the items again before it
        // saves.
        items = ReadCardItems(Context());
    }
    // The order matters, because tests change single values by index: 4 is 原值, 5 is 预计使用年限 and 6
    // is 开始使用日期. The quote in the name and the thousands separator in the amount are there to be
    // handled by the save.
    std::vector<TCardValue> NewCard(const std::string& code) {
        return {{"固定资产代码", code},
                {"固定资产名称", "O'Brien 车床"},
                {"类别代码", "01"},
                {"类别名称", "房屋"},
                {"原值", "12,345.67"},
                {"预计使用年限", "8"},
                {"开始使用日期", "20030501"},
                {"折旧方法", "平均年限法（一）"},
                {"部门名称", "行政部"},
                {"使用状况", "在用"},
                {"规格型号", ""},
                {"录入人", "司马欧阳明"},
                {"录入日期", "20030515"}};
    }
    // One row with a name and one without; the second is left out when the rows are stored, so
    // this list yields one record.
    std::vector<TEquipmentRow> Equipment() {
        TEquipmentRow motor;
        motor.sbbh = 1;
        motor.sbmc = "电机";
        motor.sl = 2;
        // Carries more decimals than are kept; it reads back as 300.12.
        motor.zz = 300.12345;
        TEquipmentRow unnamed;
        unnamed.sbbh = 2;
        return {motor, unnamed};
    }
    std::vector<TCardItemRow> items;
};

TEST_F(CardSaveTest, ANewCardIsStoredWithItsEquipmentUnderTheNextNumber) {
    EXPECT_EQ(TCardSave(Context(), items).InsertCard(NewCard("N1"), Equipment()), 3);
    EXPECT_EQ(Scalar("select gdmc from FA_KP where gddm='N1'"), "O'Brien 车床");
    EXPECT_EQ(Scalar("select yz from FA_KP where gddm='N1'"), "12345.67");
    EXPECT_EQ(Scalar("select zjff from FA_KP where gddm='N1'"), "2");
    // The first two parts are codes found from the names on the card. The last two are set by the
    // save itself: ysh 0 means not yet audited, and bzpz starts as 2.
    EXPECT_EQ(
        Scalar("select rtrim(bmdm) + '|' + rtrim(zkdm) + '|' + ysh + '|' + bzpz from FA_KP where "
               "gddm='N1'"),
        "01|1001|0|2");
    EXPECT_EQ(Scalar("select count(*) from FA_FSSB where gddm='N1'"), "1");  // named rows only
    EXPECT_EQ(Scalar("select zz from FA_FSSB where gddm='N1'"), "300.12");
}

// The card must not stay behind without its equipment. Here the wrapped database raises the
// failure; one raised by the server inside the request is tested in
// ASaveIsOneRequestAndAFailureInsideItLeavesNothing.
TEST_F(CardSaveTest, AFailedEquipmentInsertLeavesNoCard) {
    TFailingDatabase failing(*db_, "insert into FA_FSSB");
    EXPECT_EQ(TCardSave(Context(failing), items).InsertCard(NewCard("N1"), Equipment()), 0);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{NoDatabaseText});
    EXPECT_EQ(Scalar("select count(*) from FA_KP where gddm='N1'"), "0");
}

// Each round starts from a fresh NewCard, so exactly one value is wrong and the message can be
// tied to that item.
TEST_F(CardSaveTest, BadNumbersAreRefusedBeforeAnythingIsWritten) {
    std::vector<TCardValue> card = NewCard("N1");
    card[4].content = "12a45";
    EXPECT_EQ(TCardSave(Context(), items).InsertCard(card, {}), 0);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"原值必须是数字，请重新输入。"});
    card = NewCard("N1");
    // The text begins with a valid number, but the value has to be an integer as a whole.
    card[5].content = "8; drop table FA_KP";
    EXPECT_EQ(TCardSave(Context(), items).InsertCard(card, {}), 0);
    // Messages are not cleared between the rounds, so the newest one is last.
    EXPECT_EQ(ShownTexts().back(), "预计使用年限必须是整数，请重新输入。");
    card = NewCard("N1");
    // Eight digits in the right form, but February has no 30th day.
    card[6].content = "20010230";
    EXPECT_EQ(TCardSave(Context(), items).InsertCard(card, {}), 0);
    EXPECT_EQ(ShownTexts().back(), "开始使用日期不是有效的日期，请重新输入。");
    EXPECT_EQ(Scalar("select count(*) from FA_KP"), "2");
}

TEST_F(CardSaveTest, AnItemWhoseColumnIsNoColumnIsNotWritten) {
    // Defines an extra card item whose FName cannot be a column name. Using that item must stop
    // the whole save with the database message, not store the card without it.
    Sql("insert into FA_Kpjg (gsdm, name, xmdm, FName, FType, FLen, FDec, gdyn) values "
        "(' ', '备忘', 99, 'gd1]; delete FA_KP; --', 'C', 20, 0, '0')");
    items = ReadCardItems(Context());
    std::vector<TCardValue> card = NewCard("N1");
    card.push_back({"备忘", "x"});
    EXPECT_EQ(TCardSave(Context(), items).InsertCard(card, {}), 0);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{NoDatabaseText});
    EXPECT_EQ(Scalar("select count(*) from FA_KP"), "2");
}

// With "YS" the update succeeds but writes just 规格型号 of the three values; the name and the amount
// are passed over without a message.
TEST_F(CardSaveTest, AnAuditedCardChangesOnlyItsFreeItems) {
    Sql("update FA_KP set yz=100, gdmc='旧名' where gddm='C1'");
    std::vector<TCardValue> card = {{"固定资产名称", "新名"}, {"原值", "999"}, {"规格型号", "X-1"}};
    TCardUpdate update{"C1", "YS"};
    EXPECT_TRUE(TCardSave(Context(), items).UpdateCard(update, card, nullptr));
    EXPECT_EQ(Scalar("select gdgg from FA_KP where gddm='C1'"), "X-1");
    EXPECT_EQ(Scalar("select gdmc from FA_KP where gddm='C1'"), "旧名");
    EXPECT_EQ(Scalar("select yz from FA_KP where gddm='C1'"), "100");
}

TEST_F(CardSaveTest, TheEquipmentIsRewrittenOnlyWithTheCard) {
    Sql("insert into FA_FSSB (gsdm, gddm, sbbh, sbmc) values (' ', 'C1', 7, '旧设备')");
    std::vector<TCardValue> card = {
        {"固定资产代码", "C1"}, {"固定资产名称", "改名"}, {"部门名称", "行政部"}};
    std::vector<TEquipmentRow> equipment = Equipment();
    // With these settings the name can be changed, unlike in the audited case above.
    TCardUpdate update{"C1", "NS", true, true};
    // Makes the card's own update fail, after which the old equipment row has to be there still.
    TFailingDatabase failing(*db_, "update FA_KP");
    EXPECT_FALSE(TCardSave(Context(failing), items).UpdateCard(update, card, &equipment));
    EXPECT_EQ(Scalar("select sbmc from FA_FSSB where gddm='C1'"), "旧设备");

    EXPECT_TRUE(TCardSave(Context(), items).UpdateCard(update, card, &equipment));
    EXPECT_EQ(Scalar("select gdmc from FA_KP where gddm='C1'"), "改名");
    EXPECT_EQ(Scalar("select sbmc from FA_FSSB where gddm='C1'"), "电机");
    // The old row 7 was replaced, not added to, and the unnamed row was skipped, which leaves one.
    EXPECT_EQ(Scalar("select count(*) from FA_FSSB"), "1");
    // A new code typed on the unaudited card takes its equipment along.
    card[0].content = "C9";
    // The update still carries C1, the code the card is stored under, while the card values carry
    // the new code C9. Both are needed to find the row and rename it.
    EXPECT_TRUE(TCardSave(Context(), items).UpdateCard(update, card, &equipment));
    EXPECT_EQ(Scalar("select count(*) from FA_FSSB where gddm='C9'"), "1");
    EXPECT_EQ(Scalar("select count(*) from FA_KP where gddm='C9'"), "1");
}

// A save sends its writes, the card's and its equipment's, as one request whatever it writes:
// a station holds the database's write lock for no longer than that request. A statement that
// fails inside it, on the server, leaves the card and its equipment as they were.
TEST_F(CardSaveTest, ASaveIsOneRequestAndAFailureInsideItLeavesNothing) {
    // Collects what was sent since position from, leaving out selects, so the lookups before a
    // save and the Scalar checks do not count as writes.
    auto writes = [&](std::size_t from) {
        std::vector<std::string> sent;
        for (std::size_t i = from; i < db_->statements.size(); ++i)
            if (!base::StartsText("select", base::Trim(db_->statements[i])))
                sent.push_back(db_->statements[i]);
        return sent;
    };
    TEquipmentRow second = Equipment()[0];
    second.sbmc = "水泵";
    // Two rows under one equipment number: the second insert breaks the table's key.
    const std::vector<TEquipmentRow> clash{Equipment()[0], second};
    std::vector<TCardValue> card = {
        {"固定资产代码", "C1"}, {"固定资产名称", "改名"}, {"部门名称", "行政部"}};
    TCardUpdate update{"C1", "NS", true, true};

    // A failed save's one request is followed by the rollback of what it may have left open.
    auto failedOnce = [](const std::vector<std::string>& sent) {
        // The rollback is guarded by @@trancount because SQL Server reports an error for a
        // rollback without an open transaction.
        return sent.size() == 2 && sent[0].find("insert into FA_FSSB") != std::string::npos &&
               sent[1] == "if @@trancount > 0 rollback transaction";
    };
    const std::string name = Scalar("select gdmc from FA_KP where gddm='C1'");
    std::size_t from = db_->statements.size();
    EXPECT_EQ(TCardSave(Context(), items).InsertCard(NewCard("N1"), clash), 0);
    EXPECT_TRUE(failedOnce(writes(from))) << "the save's writes went in several requests";
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{NoDatabaseText});
    EXPECT_EQ(Scalar("select count(*) from FA_KP where gddm='N1'"), "0");
    // The first motor row was valid on its own, so its absence shows that the request was undone
    // as a whole.
    EXPECT_EQ(Scalar("select count(*) from FA_FSSB"), "0");

    from = db_->statements.size();
    EXPECT_FALSE(TCardSave(Context(), items).UpdateCard(update, card, &clash));
    EXPECT_TRUE(failedOnce(writes(from)));
    EXPECT_EQ(Scalar("select gdmc from FA_KP where gddm='C1'"), name);
    EXPECT_EQ(Scalar("select count(*) from FA_FSSB"), "0");
    // A transaction left open would hold its locks and take in the statements that follow on this
    // connection.
    EXPECT_EQ(Scalar("select @@trancount"), "0");

    // The insert runs first and still gets number 3, so the failed attempt above used up no
    // number.
    for (const bool updating : {false, true}) {
        from = db_->statements.size();
        const std::vector<TEquipmentRow> equipment = Equipment();
        if (updating)
            EXPECT_TRUE(TCardSave(Context(), items).UpdateCard(update, card, &equipment));
        else
            EXPECT_EQ(TCardSave(Context(), items).InsertCard(NewCard("N1"), equipment), 3);
        const std::vector<std::string> sent = writes(from);
        // An assertion that ends the test, since sent[0] is read next. A successful save is not
        // followed by a rollback, hence one statement and not two.
        ASSERT_EQ(sent.size(), 1u) << updating;
        EXPECT_NE(sent[0].find(updating ? "update FA_KP" : "insert into FA_KP"), std::string::npos);
        EXPECT_NE(sent[0].find("insert into FA_FSSB"), std::string::npos);
    }
    EXPECT_EQ(Scalar("select gdmc from FA_KP where gddm='C1'"), "改名");
    // One named row for N1 from the insert and one for C1 from the update.
    EXPECT_EQ(Scalar("select count(*) from FA_FSSB"), "2");
}

}  // namespace
}  // namespace assetdesk::testing

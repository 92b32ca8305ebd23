/*
 * Tests how a new card is stored from its panels when the store meets a clash or a failing
 * database. The fixture puts two cards in the database and lays caption and content panels in a
 * scroll box; a test then stages a conflict, by adding a card or by wrapping the database in one
 * that fails, and calls Store. The outcome is read from the returned card number (0 when the store
 * stops with a message), from the texts shown, and from the database and panels.
 */
#include "assetdesk/cardpanels/newcardstore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/tests/fa_fixture.h"
#include "platform/vcl/forms.h"

namespace assetdesk::testing {
namespace {

using common::TFXPanel;

// A new card on its panels, numbered 3 and coded 01001 when it was made ready; the cards 1
// and 2 stand.
class NewCardStoreTest : public FaDatabaseTest {
public:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("insert into PUBBMXX (gsdm, bmdm, bmmc) values (' ', '02', '生产部')");
        AddCard(1, "C1");
        AddCard(2, "C2");
        // Three digits follow the leading category or department code: 01 and 001 make 01001.
        session.GszAssetCodeLength = "3";
        form = std::make_unique<vcl::TForm>(nullptr);
        // The box and the panels have the form as their owner, so form.reset() in TearDown frees
        // them.
        box = new vcl::TScrollBox(form.get());
        box->SetParent(form.get());
        for (const auto& [caption, content] :
             std::vector<std::pair<std::string, std::string>>{{"卡片编号", "3"},
                                                              {"固定资产代码", "01001"},
                                                              {"固定资产名称", "车床"},
                                                              {"类别代码", "01"},
                                                              {"类别名称", "房屋"},
                                                              {"录入人", "录入员"},
                                                              {"录入日期", "20030515"},
                                                              {"开始使用日期", "20010301"},
                                                              {"部门名称", "生产部"},
                                                              {"原值", "1,000.00"}}) {
            auto* panel = new TFXPanel(form.get());
            panel->SetParent(box);
            panel->SetCaption(caption);
            panel->SetContent(content);
        }
        items = ReadCardItems(Context());
    }
    void TearDown() override {
        form.reset();
        FaDatabaseTest::TearDown();
    }
    // Each call builds a new store over the same panels and items, so a test can switch between
    // the real and a failing database.
    int Store(ICardDatabase& db) { return TNewCardStore(Context(db), *box, items).Store({}); }
    std::string Card(const std::string& gddm) {
        return Scalar("select rtrim(gdmc)+'/'+convert(varchar,kpbh) from FA_KP where gddm='" +
                      gddm + "'");
    }
    std::unique_ptr<vcl::TForm> form;
    vcl::TScrollBox* box = nullptr;
    std::vector<TCardItemRow> items;
};

TEST_F(NewCardStoreTest, ACodeTakenBetweenCheckAndInsertIsRenewedUnderItsKind) {
    struct TCase {
        const char* kind;
        const char* taken;  // the code the other station stored meanwhile
        const char* stored;
    };
    // Under LB the code stays in category 01 and moves on from 01001 to 01002; under BM it is
    // built anew from department 02 and becomes 02001.
    for (const TCase& c : {TCase{"LB", "01001", "01002"}, TCase{"BM", "01001", "02001"}}) {
        // Drops the cards 3 and 4 of the round before. The number panel is not put back: it still
        // shows 4 in the second round, where 4 is again the number expected.
        Sql("delete FA_KP where kpbh>2");
        session.GszAssetCodeKind = c.kind;
        SetAssetCodePanel("01001", *box);
        AddCard(3, c.taken);
        EXPECT_EQ(Store(*db_), 4) << c.kind;
        EXPECT_EQ(Card(c.stored), "车床/4") << c.kind;
        EXPECT_EQ(GetCardPanelContent("固定资产代码", *box), c.stored) << c.kind;
        EXPECT_EQ(GetCardPanelContent("卡片编号", *box), "4") << c.kind;
    }
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{});
}

TEST_F(NewCardStoreTest, ATypedCodeTakenOrAnotherFailureStopsWithItsMessage) {
    // With this kind a taken code is not replaced by the next one: the operator is asked for
    // another.
    session.GszAssetCodeKind = "ZD";
    AddCard(3, "01001");
    EXPECT_EQ(Store(*db_), 0);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"固定资产代码重复,请重新输入"});

    // A refusal of the database that is no taken key: nothing is stored and it is told.
    SetAssetCodePanel("01009", *box);
    TFailingDatabase failing(*db_, "insert into FA_KP", 0, 5);
    EXPECT_EQ(Store(failing), 0);
    // The text of the first refusal is still in the list, hence only the last one is compared.
    EXPECT_EQ(ShownTexts().back(),
              "网络或后台数据库可能工作不正常,请与系统管理员联系或稍后再保存!");
    EXPECT_EQ(Scalar("select count(*) from FA_KP where gddm='01009'"), "0");
}

TEST_F(NewCardStoreTest, ANumberShownThatWasTakenIsShownAnew) {
    // The insert fails once while the number shown is taken: the next number is shown and
    // the second try stores the card.
    SetCardNumberPanel(2, *box);
    TFailingDatabase failing(*db_, "insert into FA_KP");
    EXPECT_EQ(Store(failing), 3);
    EXPECT_EQ(Card("01001"), "车床/3");
    EXPECT_TRUE(ShownTexts().empty());
}

}  // namespace
}  // namespace assetdesk::testing

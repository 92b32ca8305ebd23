/*
 * Tests the path of a change entry from the form to the stored and audited record. CheckForSave
 * takes the entry as typed, compares it with the card and gives either a refusal or the two texts
 * to store. Save writes those texts and returns the number used, or 0 on failure, and Audit
 * applies a stored record and asks for its voucher. The checks work on the card object read in
 * SetUp, so a test that changes FA_KP must read the card again before it checks.
 */
#include "assetdesk/cards/changerecordsave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

// The card C1: yz 10000, ljzj 4000, jcz 400 (jczl 0.04), 60 months in use of a 10-year life,
// 50 months depreciated; department 01, usage 1001, method 2, category 01.
class ChangeRecordSaveTest : public FaDatabaseTest {
public:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("insert into PUBBMXX (gsdm, bmdm, bmmc) values (' ', '01', '行政部'), "
            "(' ', '02', '生产部')");
        Sql("insert into FA_Syzk (gsdm, zkdm, zkmc) values (' ', '1001', '在用'), "
            "(' ', '1002', '停用')");
        Sql("insert into FA_Zjff (gsdm, zjffdm, zjffmc) values (' ', 2, '平均年限法（一）'), "
            "(' ', 4, '工作量法')");
        Sql("insert into FA_Zjfs (gsdm, zjdm, zjfs) values (' ', '201', '出售')");
        Sql("insert into FA_Gdlb (gsdm, lbdm, lbmc, jtss, zjff) values (' ', '01', '房屋', '1', "
            "2), "
            "(' ', '02', '机器', '1', 2)");
        // Unlike a month still open for depreciation, this one already has its voucher made. The
        // audit test below needs that for its refused usage change.
        Sql("insert into FA_RQ (gsdm, rq, zjpz) values (' ', '20030515', '1')");
        // The months in use (60) and the months depreciated (50) differ on purpose. The life check
        // goes by the 60: a new life of 5 years is exactly 60 months and is refused, while 6
        // years, 72 months, passes.
        AddCard(1, "C1",
                "yz=10000, ljzj=4000, jcz=400, jczl=0.04, yynx=60, yjnx=10, yyyf=50, "
                "bmdm='01', bmmc='行政部', zkdm='1001', zkmc='在用', ljgzl=100, "
                "lrrq='20000101', ksrq='20000101', yzx='0'");
        ASSERT_TRUE(ReadAssetCard(Context(), "C1", card));
    }
    // Runs the check alone with record number 0 and stores nothing. It uses the card member as it
    // stands at that moment.
    TChangeSaveCheck Check(const char* kind, const char* before, const char* after,
                           const char* reason = "") {
        return TChangeRecordSave(Context()).CheckForSave({0, kind, before, after, reason}, card);
    }
    TAssetCard card;
};

struct SaveCase {
    const char* name;
    // The kind's name as the form shows it, not its code. The two contents are also typed text, so
    // they may be department names or numbers with thousands separators.
    const char* kind;
    const char* before;
    const char* after;
    const char* reason;
    const char* refusal;  // empty: passes with the texts below
    const char* bdqnr;
    const char* bdhnr;
};

class SaveChecks : public ChangeRecordSaveTest, public ::testing::WithParamInterface<SaveCase> {};

// The stored texts are compared only when the check passes, so the refused cases leave bdqnr and
// bdhnr empty.
TEST_P(SaveChecks, RefuseOrGiveTheStoredTexts) {
    const SaveCase& c = GetParam();
    TChangeSaveCheck check = Check(c.kind, c.before, c.after, c.reason);
    EXPECT_EQ(check.refusal, c.refusal);
    if (check.Passed()) {
        EXPECT_EQ(check.bdqnr, c.bdqnr);
        EXPECT_EQ(check.bdhnr, c.bdhnr);
    }
}

// The card sets the limits. Depreciation may reach 10000 − 400 = 9600 with 0.0001 to spare,
// salvage may reach the net value of 6000, and the reserve 6000 − 400 = 5600. A rate of 0.7 would
// give a salvage of 7000, above 6000. In DecreaseBelowNet, 4000 + 0.04 × 4000 = 4160 exceeds the
// new value of 4000. The Increase cases show that the card's 10000 counts, not the typed 9000:
// 9500 is refused, and the stored before text becomes 10000.
INSTANTIATE_TEST_SUITE_P(
    ChangeRecordSave, SaveChecks,
    ::testing::Values(
        SaveCase{"NoKind", "", "1", "2", "", "变动类型没有输入，不能存盘。", "", ""},
        SaveCase{"NoAfter", "原值增加", "1", "", "", "变动后内容没有输入，不能存盘。", "", ""},
        SaveCase{"SystemReason", "原值增加", "10000", "12000", "扩建(系统)",
                 "'(系统)'是系统保留字符串，变动原因中不能使用。 ", "", ""},
        SaveCase{"Unchanged", "原值增加", "10,000.00", "10000", "", "变动前变动后的内容不能相同。",
                 "", ""},
        SaveCase{"UnknownKind", "资产增加", "0", "5", "", "变动类型错误，请重新输入。", "", ""},
        SaveCase{"Letters", "原值增加", "10000", "12a00", "", "变动后内容不是数值，请重新输入。",
                 "", ""},
        SaveCase{"IncreaseBelow", "原值增加", "9000", "9500", "",
                 "变动后原值不能小于变动前原值,请重新输入。", "", ""},
        SaveCase{"Increase", "原值增加", "9000", "12,000.50", "", "", "10000", "12000.5"},
        SaveCase{"RemovalWithoutReason", "资产减少", "10000", "0", "", "请输入资产减少原因。", "",
                 ""},
        SaveCase{"RemovalUnknownWay", "资产减少", "10000", "0", "被盗",
                 "资产减少原因错误,请重新输入。", "", ""},
        SaveCase{"Removal", "资产减少", "10000", "0", "出售", "", "10000", "0"},
        SaveCase{"Department", "部门转移", "行政部", "生产部", "", "", "01", "02"},
        SaveCase{"UnknownDepartment", "部门转移", "行政部", "销售部", "",
                 "部门名称错误，请重新输入。", "", ""},
        SaveCase{"UsageState", "使用状况变动", "在用", "停用", "", "", "1001", "1002"},
        SaveCase{"Method", "折旧方法变动", "平均年限法（一）", "工作量法", "", "", "2", "4"},
        SaveCase{"UnknownMethod", "折旧方法变动", "平均年限法（一）", "直线法", "",
                 "折旧方法不存在，请重新输入。", "", ""},
        SaveCase{"Category", "资产类别变动", "房屋", "机器", "", "", "01", "02"},
        SaveCase{"LifeNotAboveUse", "使用年限变动", "10", "5", "",
                 "使用年限变动值应大于已用年限，请重新输入。", "", ""},
        SaveCase{"LifeAboveUse", "使用年限变动", "10", "6", "", "", "10", "6"},
        SaveCase{"DepreciationAtTheLimit", "累计折旧变动", "4000", "9600.0001", "", "", "4000",
                 "9600.0001"},
        SaveCase{"DepreciationPastTheLimit", "累计折旧变动", "4000", "9600.0002", "",
                 "累计折旧不能大于原值与净残值的差，请重新输入。", "", ""},
        SaveCase{"WorkloadBelowDone", "工作总量变动", "0", "50", "",
                 "工作总量不能小于累计工作量，请重新输入。", "", ""},
        SaveCase{"SalvageAboveNet", "净残值变动", "400", "6001", "",
                 "净残值不能大于净值,请重新输入。", "", ""},
        SaveCase{"ReserveAboveNetLessSalvage", "减值准备", "0", "5601", "",
                 "减值准备金额不能大于净值减净残值，请重新输入。", "", ""},
        SaveCase{"RateOfOne", "净残值率变动", "0.04", "1", "", "净残值率不能大于 1 ，请重新输入。",
                 "", ""},
        SaveCase{"RateAboveNet", "净残值率变动", "0.04", "0.7", "",
                 "净残值率的变动不能使净残值大于净值,请重新输入。", "", ""},
        SaveCase{"Rate", "净残值率变动", "0.04", "0.05", "", "", "0.0400", "0.0500"},
        SaveCase{"Quantity", "数量变动", "1", "3", "", "", "1", "3"},
        SaveCase{"DecreaseAboveValue", "原值减少", "10000", "10001", "",
                 "变动后原值应小于变动前原值,请重新输入。", "", ""},
        SaveCase{"DecreaseBelowNet", "原值减少", "10000", "4000", "",
                 "变动后的原值已小于净值。不能存盘。", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The value decrease is measured by the depreciation the card keeps afterwards: reduced in
// proportion with the option (ljzj × after / yz), whole without it.
TEST_F(ChangeRecordSaveTest, AValueDecreaseMustLeaveTheSalvageCovered) {
    // Without the option the whole 9000 stays on the card and exceeds the new value of 3000, so
    // the first check refuses even with a salvage rate of 0.
    Sql("update FA_KP set ljzj=9000, jczl=0 where gddm='C1'");
    ASSERT_TRUE(ReadAssetCard(Context(), "C1", card));
    EXPECT_EQ(Check("原值减少", "10000", "3000").refusal, "变动后的原值已小于净值。不能存盘。");
    session.FblYZLJZJ = true;
    // 9000 × 3000 / 10000 = 2700 kept on a value of 3000: net 300 covers a salvage of 0.
    EXPECT_TRUE(Check("原值减少", "10000", "3000").Passed());
    Sql("update FA_KP set jczl=0.2 where gddm='C1'");
    ASSERT_TRUE(ReadAssetCard(Context(), "C1", card));
    // 2700 + 0.2 × 3000 = 3300 > 3000.
    EXPECT_EQ(Check("原值减少", "10000", "3000").refusal, "变动后的原值已小于净值。不能存盘。");
}

// A record is known by its number and kind. Saving the same pair again overwrites the row, while
// another number with the same kind is refused as long as the first is unaudited.
TEST_F(ChangeRecordSaveTest, SavingTwiceUpdatesTheRecordAndASecondOfTheKindIsRefused) {
    TChangeRecordSave save(Context());
    TChangeEntry entry{5, "原值增加", "10000", "12000", "扩建"};
    TChangeSaveCheck check = save.CheckForSave(entry, card);
    ASSERT_TRUE(check.Passed());
    EXPECT_EQ(save.Save(entry, check, "C1"), 5);
    entry.after = "13000";
    // The check has to be repeated after the entry changes, because Save takes the texts to store
    // from its result.
    check = save.CheckForSave(entry, card);
    EXPECT_EQ(save.Save(entry, check, "C1"), 5);
    EXPECT_EQ(Scalar("select count(*) from FA_BDD"), "1");
    EXPECT_EQ(Scalar("select bdhnr from FA_BDD where bddbh=5"), "13000");
    EXPECT_EQ(Scalar("select jsr from FA_BDD where bddbh=5"), "司马欧阳明");

    TChangeEntry other{6, "原值增加", "10000", "11000", ""};
    // A result of 0 means that nothing was stored. Number 6 therefore stays free, and the usage
    // change below can take it.
    EXPECT_EQ(save.Save(other, save.CheckForSave(other, card), "C1"), 0);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"存在同类未审核的变动纪录,不能存盘"});
    TChangeEntry state{6, "使用状况变动", "在用", "停用", ""};
    EXPECT_EQ(save.Save(state, save.CheckForSave(state, card), "C1"), 6);
    EXPECT_EQ(Scalar("select bmyy from FA_BDD where bddbh=6"), "");  // a single blank
}

TEST_F(ChangeRecordSaveTest, ATakenNumberIsRetriedAndFourFailuresAreTold) {
    // Occupies the number the entry will ask for, with a different kind, so Save can't treat it as
    // its own earlier row.
    AddChange(9, 'L', "1", "2", "20030510");
    TChangeEntry entry{9, "原值增加", "10000", "12000", ""};
    TChangeRecordSave save(Context());
    TChangeSaveCheck check = save.CheckForSave(entry, card);
    // Number 9 is another kind's: the insert fails and the next attempt takes 10.
    EXPECT_EQ(save.Save(entry, check, "C1"), 10);
    EXPECT_EQ(Scalar("select bdlx from FA_BDD where bddbh=10"), "Z");

    // Makes the insert fail four times, which uses up the attempts. Save must then give up, tell
    // the user and return 0.
    TFailingDatabase failing(*db_, "insert into FA_BDD", 0, 4);
    TChangeEntry next{11, "数量变动", "1", "3", ""};
    // The check runs on the working database, so the failures reach only the saving.
    EXPECT_EQ(TChangeRecordSave(Context(failing)).Save(next, save.CheckForSave(next, card), "C1"),
              0);
    EXPECT_EQ(ShownTexts().back(), "变动记录存盘失败，请重试。");
    EXPECT_EQ(Scalar("select count(*) from FA_BDD where bdlx='I'"), "0");
}

// Stands in for the voucher maker and notes its arguments in order, so the test can see whether a
// voucher was asked for and with what.
struct TRecordedVouchers : IChangeVoucher {
    std::vector<std::string> made;
    bool MakeAndShowChangeVoucher(const std::string&, const std::string& gddm,
                                  const std::string& kind, const std::string& bddbh,
                                  const std::string& date) override {
        made.push_back(gddm + " " + kind + " " + bddbh + " " + date);
        return true;
    }
};

TEST_F(ChangeRecordSaveTest, TheAuditAppliesTheRecordAndAsksForItsVoucher) {
    session.FblVoucherAtOnce = true;
    AddChange(1, 'Z', "10000", "12000", "20030510");
    AddChange(2, 'S', "1001", "1002", "20030510");
    // Makes both records pending, since an audit starts from an unaudited row.
    Sql("update FA_BDD set ysh='0'");
    TRecordedVouchers vouchers;
    TChangeRecordSave save(Context());
    TChangeRecord z{1, "C1", 'Z', "10000", "12000", "", "20030510", "x"};
    TChangeRecord s{2, "C1", 'S', "1001", "1002", "", "20030510", "x"};
    EXPECT_TRUE(save.Audit(z, vouchers));
    EXPECT_EQ(Scalar("select yz from FA_KP"), "12000");
    // The kind is passed as YZZJ and not as the letter 'Z'. The date is the 20030515 held in FA_RQ
    // and not the record's own 20030510.
    EXPECT_EQ(vouchers.made, std::vector<std::string>{"C1 YZZJ 1 20030515"});
    // The month's depreciation voucher is made: a usage change is refused, no voucher asked.
    EXPECT_FALSE(save.Audit(s, vouchers));
    EXPECT_EQ(ShownTexts().back(), "2号变动记录:本期折旧凭证已制,不能审核");
    // Still one entry, so the refused audit did not reach the voucher maker.
    EXPECT_EQ(vouchers.made.size(), 1u);
    // Number 7 was never inserted. The audit must notice this before it touches the card, because
    // it works only on saved records.
    TChangeRecord unsaved{7, "C1", 'Z', "1", "2", "", "20030510", "x"};
    EXPECT_FALSE(save.Audit(unsaved, vouchers));
    EXPECT_EQ(ShownTexts().back(), "变动记录没有存盘,不能审核");
}

// CheckForAudit words its answers for the form as one line, number and reason together, and gives
// a text for a pass too. The records are not stored, so it judges them without looking for a saved
// row.
TEST_F(ChangeRecordSaveTest, TheFormsAuditChecksSpeakTheirOwnTexts) {
    struct TCase {
        TChangeRecord record;
        std::function<void()> arrange;
        const char* text;
    };
    const std::vector<TCase> cases = {
        {{3, "C1", 'Z', "", "2", "", "20030510", "x"},
         nullptr,
         "3号变动记录: 变动前内容为空，不能审核"},
        {{3, "C1", 'Z', "1", "2", "", "", "x"}, nullptr, "3号变动记录:变动时间为空，不能审核"},
        {{3, "C1", 'Z', "1", "2", "", "20030510", "司马欧阳明"},
         nullptr,
         "3号变动记录:录入人不能审核"},
        {{3, "C1", 'Z', "1", "2", "", "20030510", "x"},
         [&] { Sql("update FA_KP set yyyf=119"); },
         "3号变动记录:+最后一个月不能变动"},
        {{3, "C1", 'J', "1", "2", "", "20030510", "x"},
         [&] { Sql("update FA_KP set yyyf=50"); },
         "3号变动记录:原值减少变动后原值应小于变动前原值，不能审核"},
        {{3, "C1", '2', "10000", "5", "", "20030510", "x"},
         nullptr,
         "3号变动记录:资产减少变动后原值应为 0，不能审核"},
        {{3, "C1", 'N', "10", "0", "", "20030510", "x"},
         nullptr,
         "3号变动记录:使用年限应大于 0，不能审核"},
        {{3, "C1", 'I', "1", "3", "", "20030510", "x"}, nullptr, "3号变动记录:通过审核"},
    };
    // The cases share one database and must run in this order. The 119 months set for the
    // last-month case would refuse the ones after it, so the next case puts 50 back.
    for (const TCase& c : cases) {
        if (c.arrange) c.arrange();
        // Starts as true, so a refusal counts only if the call itself sets it to false.
        bool passed = true;
        EXPECT_EQ(TChangeRecordSave(Context()).CheckForAudit(c.record, passed), c.text);
        // The expected flag is taken from the text, as the refusals don't contain the words for a
        // pass.
        EXPECT_EQ(passed, std::string(c.text).find("通过审核") != std::string::npos) << c.text;
    }
}

}  // namespace
}  // namespace assetdesk::testing

/*
 * Runs the audit and un-audit of asset change records against a test database holding one fully
 * depreciable card. The fixture loads lookup rows, the period row and card C1, and the tests then
 * build a change record, adjust session options or rows, and call TChangeAudit. Refusal tests
 * compare the returned texts, while the round-trip tests read the card back after the audit and
 * again after the un-audit. Later tests cover a write that fails midway, the refusals on the way
 * back and the reading of records by month. Session options and database rows are shared state, so
 * a setting changed early in a test still holds for its later calls.
 */
#include "assetdesk/cards/changeaudit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fa_fixture.h"
#include "platform/bde/sqltext.h"

namespace assetdesk::testing {
namespace {

using Lines = std::vector<std::string>;

// The card C1: yz 10000, ljzj 4000, jcz 400 (jczl 0.04), life 10 years of which 50 months are
// used, method 2, department and user department 01, usage 1001, category 01, audited.
class ChangeAuditTest : public FaDatabaseTest {
public:
    // Loads the rows that the checks look up. Codes left out here, such as department 07, usage
    // 1009, method 8 and category 77, are the ones the refusal cases use as unknown, so adding
    // them would break those cases.
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("insert into PUBBMXX (gsdm, bmdm, bmmc) values (' ', '01', '行政部'), "
            "(' ', '02', '生产部')");
        // Each department gets its own account code, so moving the card from 01 to 02 shows in
        // zjkmdm as 4101 becoming 4105.
        Sql("insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '01', '4101'), "
            "(' ', '02', '4105')");
        Sql("insert into FA_Syzk (gsdm, zkdm, zkmc) values (' ', '1001', '在用'), "
            "(' ', '1002', '季节性停用')");
        Sql("insert into FA_Zjff (gsdm, zjffdm, zjffmc) values (' ', 1, '不提折旧'), "
            "(' ', 2, '平均年限法（一）'), (' ', 3, '双倍余额递减法'), (' ', 4, '工作量法')");
        // Category 09 carries method 1 while C1 starts with method 2. The category change in
        // EveryKind relies on that difference, because it watches zjff and not the category code.
        Sql("insert into FA_Gdlb (gsdm, lbdm, lbmc, jtss, zjff) values "
            "(' ', '01', '房屋', '1', 2), (' ', '09', '土地', '0', 1), (' ', '03', '机器', '1', "
            "4)");
        // The period is May 2003. Records dated 20030510 fall inside it, while 20030430 and
        // 20030401 fall outside. With zjpz '0' the depreciation voucher counts as not made, and
        // tests that need it made set '1'.
        Sql("insert into FA_RQ (gsdm, rq, zjpz) values (' ', '20030515', '0')");
        // The amounts agree with each other, and the expected results depend on it: jz 6000 is yz
        // 10000 less ljzj 4000, and jcz 400 is 10000 × 0.04. The 50 used months lie well below the
        // 120 months of a 10-year life, so the life checks stay quiet until a test raises yyyf.
        Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
            "yzje, jz, gdsl, gzzl, gzldw, ksrq, yjnx, yyyf, bmdm, bmmc, zjkmdm, sybmdm, sybm, "
            "zkdm, zkmc, lrr, lrrq, bzpz, ysh, yzx, jzzbj) values (' ', 1, 'C1', '01', '房屋', "
            "'办公楼', 2, 10000, 4000, 400, 0.04, 100, 6000, 1, 0, '小时', '20000101', 10, 50, "
            "'01', '行政部', '4101', '01', '行政部', '1001', '在用', '张三', '20000101', '0', "
            "'1', '0', 0)");
        // These options start off, so a test that needs one turns it on itself and its effect can
        // be told from the default behaviour.
        session.FblAuditOwn = false;
        session.FblFBD = false;
        session.FblBDLastMonth = false;
        session.FblVoucherBeforeClose = false;
    }
    // Builds a record that passes the general checks when both contents are filled: number, code,
    // handler and a date in the open month are set. The handler is not the session's operator, so
    // the own-work check stays quiet. It is static so that the case lambdas can call it without a
    // fixture object.
    static TChangeRecord Record(char kind, const std::string& before, const std::string& after) {
        TChangeRecord r;
        r.bddbh = 7;
        r.gddm = "C1";
        r.bdlx = kind;
        r.bdqnr = before;
        r.bdhnr = after;
        r.bdrq = "20030510";
        r.jsr = "经手人";
        r.sxr = "审核人";
        return r;
    }
    // Stores the record for company ' ', with the audited flag given apart from it. The code
    // written is the literal C1 whatever r.gddm holds, so a record for another card can't be
    // stored this way.
    void Insert(const TChangeRecord& r, const char* ysh) {
        Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, sxr, "
            "bzpz, ysh) values (' ', " +
            std::to_string(r.bddbh) + ", 'C1', '" + std::string(1, r.bdlx) + "', " +
            bde::QuotedStr(r.bdqnr) + ", " + bde::QuotedStr(r.bdhnr) + ", " +
            bde::QuotedStr(r.bmyy) + ", " + bde::QuotedStr(r.bdrq) + ", " + bde::QuotedStr(r.jsr) +
            ", " + bde::QuotedStr(r.sxr) + ", '0', '" + ysh + "')");
    }
    // Gives Voucher and the case lambdas, which are not members of the fixture, a way to run a
    // statement.
    void Run(const std::string& sql) { Sql(sql); }
    // Filters on company ' ' because some tests also hold a copy of C1 under company B. The value
    // comes back as text, which is why expected numbers are written as strings.
    std::string Card(const std::string& column) {
        return Scalar("select " + column + " from FA_KP where gsdm=' ' and gddm='C1'");
    }
    // Company B gets copies of company ' ''s cards and change records, codes and numbers alike.
    void CopyToOtherCompany() {
        // The rows pass through temporary tables so that gsdm can be changed before they are
        // inserted again. Only the company differs afterwards, so a statement in the audit that
        // forgot its gsdm condition would also hit B's rows and be noticed.
        Sql("select * into #cards from FA_KP\nupdate #cards set gsdm='B'\n"
            "insert into FA_KP select * from #cards\n"
            "select * into #records from FA_BDD\nupdate #records set gsdm='B'\n"
            "insert into FA_BDD select * from #records");
    }
    // Every value of company B's cards and change records.
    std::string OtherCompany() {
        // Joins the values into one string so that two snapshots can be compared at once. The sort
        // by column position keeps the row order steady between calls, and NULL is spelled out so
        // that it can't be mistaken for an empty text.
        std::string text;
        for (const char* table : {"FA_KP", "FA_BDD"}) {
            TQueryRows rows = db_->Select(std::string("select * from ") + table +
                                          " where gsdm='B' order by 2, 3");
            for (const auto& row : rows.rows) {
                for (const auto& value : row) text += (value.IsNull() ? "NULL" : value.AsString()) + "|";
                text += "\n";
            }
        }
        return text;
    }
};

// Each check of the audit in its order, with the record or the setting that trips it.
struct AuditCheckCase {
    const char* name;
    // Changes the record, the session or the database before the check runs. A null function means
    // that the kind and the two contents are enough to cause the result.
    std::function<void(TChangeRecord&, TCardSession&, ChangeAuditTest&)> arrange;
    char kind;
    const char* before;
    const char* after;
    // The refusal text, with its leading blanks. An empty string means that the record passes,
    // which is not the same as no value: that is the answer for an unknown kind.
    const char* reason;
};

class AuditChecks : public ChangeAuditTest, public ::testing::WithParamInterface<AuditCheckCase> {};

// AuditRefusal is asked directly for the bare reason. Where a refusal is expected, AuditRecord
// must then return two lines, the heading with the record's number and that same reason.
TEST_P(AuditChecks, RefuseWithTheirReason) {
    const AuditCheckCase& c = GetParam();
    TChangeRecord r = Record(c.kind, c.before, c.after);
    // Must come before the audit objects are built, since the lambda may change the session, the
    // record or the tables they work from.
    if (c.arrange) c.arrange(r, session, *this);
    EXPECT_EQ(TChangeAudit(Context()).AuditRefusal(r), std::optional<std::string>(c.reason));
    // The cases that pass stop here. Their record was never inserted into FA_Bdd, so there is no
    // stored row for AuditRecord to mark as audited.
    if (*c.reason) {
        EXPECT_EQ(TChangeAudit(Context()).AuditRecord(r),
                  (Lines{std::to_string(r.bddbh) + "号变动记录:", c.reason}));
    }
}

using R = TChangeRecord;
using S = TCardSession;
using T = ChangeAuditTest;
// Marks the month's depreciation voucher as made. Changes of usage, method, life and workload are
// then refused, while a value decrease still passes, as ValueDecreaseAfterVoucher shows.
void Voucher(T& t) {
    t.Run("update FA_RQ set zjpz='1'");
}

// General cases use kind 'Z' with 1 to 2, a valid rise, so the refusal can come only from what the
// case arranges. LeavingDoubleDecliningLate sets 100 used months: 120 − 100 leaves 20, less than
// the two years the text speaks of, yet it stays clear of the last-month check at 119. The last
// argument turns the name field into the test name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(ChangeAudit, AuditChecks,
                         ::testing::Values(AuditCheckCase{"NoBefore", nullptr, 'Z', "", "2",
                                                          "    变动前内容为空，不能审核"},
                                           AuditCheckCase{"NoAfter", nullptr, 'Z', "1", "",
                                                          "    变动后内容为空，不能审核"},
                                           AuditCheckCase{"NoNumber",
                                                          [](R& r, S&, T&) { r.bddbh = 0; }, 'Z',
                                                          "1", "2", "    变动单编号为零，不能审核"},
                                           AuditCheckCase{
                                               "NoCode", [](R& r, S&, T&) { r.gddm = ""; }, 'Z',
                                               "1", "2", "    固定资产编号为空，不能审核"},
                                           AuditCheckCase{"NoKind", nullptr, ' ', "1", "2",
                                                          "    变动类型为空，不能审核"},
                                           AuditCheckCase{"NoHandler",
                                                          [](R& r, S&, T&) { r.jsr = ""; }, 'Z',
                                                          "1", "2", "    经手人为空，不能审核"},
                                           AuditCheckCase{"NoDate",
                                                          [](R& r, S&, T&) { r.bdrq = ""; }, 'Z',
                                                          "1", "2", "    变动时间为空，不能审核"},
                                           AuditCheckCase{"OtherMonth",
                                                          [](R& r, S&, T&) { r.bdrq = "20030430"; },
                                                          'Z', "1", "2",
                                                          "    不是本期变动，不能审核"},
                                           AuditCheckCase{
                                               "OwnWork",
                                               [](R& r, S& s, T&) { r.jsr = s.OperatorName; }, 'Z',
                                               "1", "2", "    录入人不能审核"},
                                           AuditCheckCase{"OwnWorkAllowed",
                                                          [](R& r, S& s, T&) {
                                                              // The same record that OwnWork sees refused. Handler
                                                              // and operator match in both cases, so the option on
                                                              // the next line is what lets this one through.
                                                              r.jsr = s.OperatorName;
                                                              s.FblAuditOwn = true;
                                                          },
                                                          'Z', "1", "2", ""},
                                           AuditCheckCase{"PastItsLife",
                                                          [](R&, S&, T& t) {
                                                              // A life of 10 years is 120 months, so 120 used
                                                              // months leave nothing of it.
                                                              t.Run("update FA_KP set yyyf=120");
                                                          },
                                                          'Z', "1", "2", "    逾龄资产不能变动"},
                                           AuditCheckCase{"LastMonth",
                                                          [](R&, S&, T& t) {
                                                              // 119 of 120 months are used, which leaves exactly
                                                              // one and gives the last-month text instead of the
                                                              // one for an asset past its life.
                                                              t.Run("update FA_KP set yyyf=119");
                                                          },
                                                          'Z', "1", "2", "    最后一个月不能变动"},
                                           AuditCheckCase{"LastMonthAllowed",
                                                          [](R&, S& s, T& t) {
                                                              // Repeats the state of LastMonth, and FblBDLastMonth
                                                              // then lifts the refusal.
                                                              t.Run("update FA_KP set yyyf=119");
                                                              s.FblBDLastMonth = true;
                                                          },
                                                          'Z', "1", "2", ""},
                                           AuditCheckCase{"IncreaseBackwards", nullptr, '1', "5",
                                                          "0",
                                                          "    "
                                                          "资产增加变动前原值应为零,"
                                                          "变动后原值应大于零,不能审核"},
                                           AuditCheckCase{"RemovalUpwards", nullptr, '2', "0", "5",
                                                          "    资产减少变动后原值应为零，不能审核"},
                                           AuditCheckCase{
                                               "RemovalBeforeDepreciation",
                                               [](R&, S& s, T&) { s.FblVoucherBeforeClose = true; },
                                               '2',
                                               "5", "0", "    本月没有计提折旧,不能审核减少变动"},
                                           AuditCheckCase{"RemovalWithoutDepreciationEdition",
                                                          [](R&, S& s, T&) {
                                                              // This option alone refuses the removal in
                                                              // RemovalBeforeDepreciation. With FszAccountingKind
                                                              // "0" the same removal passes though no depreciation
                                                              // voucher is made.
                                                              s.FblVoucherBeforeClose = true;
                                                              s.FszAccountingKind = "0";
                                                          },
                                                          '2', "5", "0", ""},
                                           AuditCheckCase{"RemovalWithPendingChange",
                                                          [](R&, S&, T& t) {
                                                              // A second change of the same card, still unaudited,
                                                              // has to block the removal. Its contents are valid,
                                                              // so its being pending is what counts.
                                                              TChangeRecord other =
                                                                  ChangeAuditTest::Record('Z', "1",
                                                                                          "2");
                                                              // Differs from the 7 that Record gives, so the
                                                              // stored row is another record and not the removal
                                                              // under test.
                                                              other.bddbh = 3;
                                                              t.Insert(other, "0");
                                                          },
                                                          '2', "5", "0",
                                                          "    "
                                                          "存在其它未审核变动,不能审核减少变动"},
                                           AuditCheckCase{
                                               "IncreaseDownwards", nullptr, 'Z', "5", "4",
                                               "    变动后原值应大于变动前原值，不能审核"},
                                           AuditCheckCase{
                                               "DecreaseUpwards", nullptr, 'J', "4", "5",
                                               "    变动后原值应小于变动前原值，不能审核"},
                                           AuditCheckCase{"UnknownDepartment", nullptr, 'Y', "01",
                                                          "07", "    部门不存在，不能审核"},
                                           AuditCheckCase{"UnknownUserDepartmentBefore", nullptr,
                                                          'U', "07", "01",
                                                          "    部门不存在，不能审核"},
                                           AuditCheckCase{"UsageAfter", nullptr, 'S', "1001",
                                                          "1009",
                                                          "    变动后使用状况不存在,不能审核"},
                                           AuditCheckCase{"UsageBefore", nullptr, 'S', "1009",
                                                          "1001",
                                                          "    变动前使用状况不存在,不能审核"},
                                           AuditCheckCase{"UsageAfterVoucher",
                                                          [](R&, S&, T& t) { Voucher(t); }, 'S',
                                                          "1001", "1002",
                                                          "    本期折旧凭证已制,不能审核"},
                                           AuditCheckCase{"UnknownMethod", nullptr, 'F', "2", "8",
                                                          "    折旧方法有误，不能审核"},
                                           AuditCheckCase{"MethodAfterVoucher",
                                                          [](R&, S&, T& t) { Voucher(t); }, 'F',
                                                          "2", "4",
                                                          "    本期折旧凭证已制,不能审核"},
                                           AuditCheckCase{
                                               "LeavingDoubleDecliningLate",
                                               [](R&, S&,
                                                  T& t) { t.Run("update FA_KP set yyyf=100"); },
                                               'F', "3", "2",
                                               "    双倍余额递减折旧法使用年限小与两年,不能审核"},
                                           AuditCheckCase{"LifeZero", nullptr, 'N', "10", "0",
                                                          "    使用年限不能为零，不能审核"},
                                           AuditCheckCase{
                                               "LifeAfterVoucher", [](R&, S&, T& t) { Voucher(t); },
                                               'N', "10", "12", "    本期折旧凭证已制,不能审核"},
                                           AuditCheckCase{"QuantityZero", nullptr, 'I', "0", "2",
                                                          "    数量不能为零，不能审核"},
                                           AuditCheckCase{"WorkloadAfterVoucher",
                                                          [](R&, S&, T& t) { Voucher(t); }, 'G',
                                                          "0", "9",
                                                          "    本期折旧凭证已制,不能审核"},
                                           AuditCheckCase{"ValueDecreaseAfterVoucher",
                                                          [](R&, S&, T& t) { Voucher(t); }, 'J',
                                                          "10000", "8000", ""},
                                           AuditCheckCase{"UnknownCategory", nullptr, 'T', "01",
                                                          "77", "    资产类别有误，不能审核"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With FblVoucherBeforeClose off, a removal before the voucher is allowed: the refusal is empty
// and the user sees a reminder instead. With the option on, the same situation is the refusal in
// RemovalBeforeDepreciation.
TEST_F(ChangeAuditTest, ARemovalBeforeTheVoucherIsOnlyRemindedWithoutTheOption) {
    EXPECT_EQ(TChangeAudit(Context()).AuditRefusal(Record('2', "10000", "0")), "");
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"请先计提完本折旧后,再做资产减少变动"});
}

// For a kind not in the table AuditRefusal gives no value at all, neither a pass nor a reason.
// AuditRecord then adds no line to the report and leaves the stored row unaudited.
TEST_F(ChangeAuditTest, AnUnknownKindIsNeitherAuditedNorListed) {
    TChangeRecord r = Record('Q', "1", "2");
    Insert(r, "0");
    EXPECT_EQ(TChangeAudit(Context()).AuditRefusal(r), std::nullopt);
    EXPECT_EQ(TChangeAudit(Context()).AuditRecord(r), Lines{});
    EXPECT_EQ(Scalar("select ysh from FA_BDD"), "0");
}

// Each kind audited, then un-audited: the card column it changes after each step.
struct KindCase {
    char kind;
    const char* before;
    const char* after;
    // Often a column that follows from the change and not the changed one itself, so the case also
    // proves the recalculation or the lookup behind it.
    const char* column;
    const char* audited;
    const char* restored;
};

class EveryKind : public ChangeAuditTest, public ::testing::WithParamInterface<KindCase> {};

// Takes the stored record through audit and un-audit and compares the watched column after each
// step. Record 7 is read from the database before both calls, so the second call works on the row
// as the first one left it.
TEST_P(EveryKind, IsAuditedIntoTheCardAndTakenBack) {
    const KindCase& c = GetParam();
    session.FblAuditOwn = true;  // the test's operator audits and un-audits
    // A removal needs the month's voucher made once this option is on. Making it also keeps the
    // reminder away, which matters because the test ends by requiring that no text was shown.
    if (c.kind == '2') {
        session.FblVoucherBeforeClose = true;
        Sql("update FA_RQ set zjpz='1'");
    }
    // An increase starts from a card that is new this month: not audited, without depreciation and
    // entered in May 2003. Its watched column is ysh, which must go from 0 to 1 and back.
    if (c.kind == '1') Sql("update FA_KP set ysh='0', ljzj=0, lrrq='20030501', ksrq='20030501'");
    TChangeRecord r = Record(c.kind, c.before, c.after);
    Insert(r, "0");
    // Company B's card and record of the same code and number stay as they are throughout.
    CopyToOtherCompany();
    // Taken after the copy and before the first audit, so both later comparisons measure against
    // the untouched rows.
    const std::string other = OtherCompany();
    // An empty snapshot would equal another empty one, and the comparisons below would then prove
    // nothing.
    ASSERT_NE(other, "");
    EXPECT_EQ(TChangeAudit(Context()).AuditRecord(ReadChangeRecord(Context(), 7)),
              Lines{"7号变动记录: 通过审核"});
    // The company condition is needed because B's copy also has number 7 and remains unaudited.
    EXPECT_EQ(Scalar("select ysh from FA_BDD where gsdm=' ' and bddbh=7"), "1");
    EXPECT_EQ(Card(c.column), c.audited);
    EXPECT_EQ(OtherCompany(), other);
    EXPECT_EQ(TChangeAudit(Context()).UnauditRecord(ReadChangeRecord(Context(), 7)),
              Lines{"7号变动记录: 已经消审"});
    EXPECT_EQ(Card(c.column), c.restored);
    EXPECT_EQ(OtherCompany(), other);
    // The system rows the audit wrote went with it.
    EXPECT_EQ(Scalar("select count(*) from FA_BDD where bddbh<>7"), "0");
    // The text after << is evaluated only when the expectation fails, so the index 0 is not used
    // on an empty list.
    EXPECT_TRUE(ShownTexts().empty()) << ShownTexts()[0];
}

// The expected values follow from the card. For 'Z' jcz is 12000 × 0.04 = 480, for 'A' it is 10000
// × 0.05 = 500, and for 'C' the rate is 500 / 10000 = 0.05. For 'L' jz is 10000 − 4500 = 5500.
// Kinds 'Y', 'U', 'S' and 'T' show what was looked up for the new code: the account, the names and
// the category's method.
INSTANTIATE_TEST_SUITE_P(ChangeAudit, EveryKind,
                         ::testing::Values(KindCase{'1', "0", "10000", "ysh", "1", "0"},
                                           KindCase{'2', "10000", "0", "yzx", "1", "0"},
                                           KindCase{'Z', "10000", "12000", "jcz", "480", "400"},
                                           KindCase{'J', "10000", "8000", "yz", "8000", "10000"},
                                           KindCase{'Y', "01", "02", "zjkmdm", "4105", "4101"},
                                           KindCase{'U', "01", "02", "sybm", "生产部", "行政部"},
                                           KindCase{'S', "1001", "1002", "zkmc", "季节性停用",
                                                    "在用"},
                                           KindCase{'F', "2", "4", "zjff", "4", "2"},
                                           KindCase{'N', "10", "12", "yjnx", "12", "10"},
                                           KindCase{'L', "4000", "4500", "jz", "5500", "6000"},
                                           KindCase{'G', "0", "900", "gzzl", "900", "0"},
                                           KindCase{'C', "400", "500", "jczl", "0.05", "0.04"},
                                           KindCase{'T', "01", "09", "zjff", "1", "2"},
                                           KindCase{'B', "0", "300", "jzzbj", "300", "0"},
                                           KindCase{'A', "0.04", "0.05", "jcz", "500", "400"},
                                           KindCase{'I', "1", "3", "gdsl", "3", "1"}),
                         [](const auto& info) {
                             // The digit kinds get a word as their test name and the others use
                             // their letter.
                             char kind = info.param.kind;
                             return kind == '1'   ? std::string("Increase")
                                    : kind == '2' ? std::string("Removal")
                                                  : std::string(1, kind);
                         });

// With FblYZLJZJ a value decrease lowers the depreciation in proportion: 4000 × 8000 / 10000 =
// 3200. The un-audit must bring back ljzj as well as jz, and leave just the one record that was
// inserted.
TEST_F(ChangeAuditTest, ValueDecreaseWithReducedDepreciationIsRestoredWhole) {
    session.FblYZLJZJ = true;
    session.FblAuditOwn = true;
    TChangeRecord r = Record('J', "10000", "8000");
    Insert(r, "0");
    ASSERT_EQ(TChangeAudit(Context()).AuditRecord(r), Lines{"7号变动记录: 通过审核"});
    EXPECT_EQ(Card("ljzj"), "3200");
    ASSERT_EQ(TChangeAudit(Context()).UnauditRecord(ReadChangeRecord(Context(), 7)),
              Lines{"7号变动记录: 已经消审"});
    EXPECT_EQ(Card("ljzj"), "4000");
    EXPECT_EQ(Card("jz"), "6000");
    EXPECT_EQ(Scalar("select count(*) from FA_BDD"), "1");
}

// A failure in the middle of an audit or un-audit must undo the writes made before it. The row's
// flag, the number of records and the card are therefore checked after each failure.
TEST_F(ChangeAuditTest, AFailedWriteIsReportedAndLeavesNothing) {
    TChangeRecord r = Record('2', "10000", "0");
    Insert(r, "0");
    // The failure is aimed at the statement that marks the card as removed, so the audit has
    // passed its checks and is already writing when it happens.
    TFailingDatabase failing(*db_, "update FA_KP set yzx='1'");
    Lines lines = TChangeAudit(Context(failing)).AuditRecord(r);
    EXPECT_EQ(lines, (Lines{"7号变动记录:", std::string("    ") + NoDatabaseText + "，不能审核"}));
    EXPECT_EQ(Scalar("select ysh from FA_BDD where bddbh=7"), "0");
    EXPECT_EQ(Scalar("select count(*) from FA_BDD"), "1");  // no removal record left behind
    EXPECT_EQ(Card("yzx"), "0");

    // The same record goes through once the database works, so the failed attempt left nothing
    // that blocks a retry. This success also sets up the state for the un-audit below.
    ASSERT_EQ(TChangeAudit(Context()).AuditRecord(r), Lines{"7号变动记录: 通过审核"});
    // The operator who has just audited the record now takes it back, which is refused without
    // this option.
    session.FblAuditOwn = true;
    TFailingDatabase failingBack(*db_, "update FA_KP set yzx='0'");
    lines = TChangeAudit(Context(failingBack)).UnauditRecord(ReadChangeRecord(Context(), 7));
    // Only the heading is compared here, and the rows below show that nothing was undone.
    EXPECT_EQ(lines[0], "7号变动记录:");
    EXPECT_EQ(Scalar("select ysh from FA_BDD where bddbh=7"), "1");
    // The audited removal consists of two rows, the record itself and one the audit added. Both
    // must survive the failed un-audit.
    EXPECT_EQ(Scalar("select count(*) from FA_BDD"), "2");
    EXPECT_EQ(Card("yzx"), "1");
}

// The records here are not stored, since the refusals can be judged from the record, the session
// and the lookup rows.
TEST_F(ChangeAuditTest, UnauditRefusals) {
    TChangeRecord system = Record('L', "4000", "0");
    // The "(系统)" in the reason marks a record that the system wrote along with another change. It
    // can't be taken back on its own, and the entry form refuses the same mark in a typed reason.
    system.bmyy = "资产减少(系统)";
    EXPECT_EQ(TChangeAudit(Context()).UnauditRecord(system),
              (Lines{"7号变动记录:", "系统增加的变动,不能消审"}));
    TChangeRecord own = Record('Z', "1", "2");
    // On the way back the operator is compared with sxr, whereas the audit compares with jsr.
    own.sxr = session.OperatorName;
    EXPECT_EQ(TChangeAudit(Context()).UnauditRefusal(own), "    录入人不能消审");
    TChangeRecord late = Record('Z', "1", "2");
    late.bdrq = "20030401";
    EXPECT_EQ(TChangeAudit(Context()).UnauditRefusal(late), "    不是本期内的变动，不能消审");
    TChangeRecord noAuditor = Record('Z', "1", "2");
    noAuditor.sxr = "";
    EXPECT_EQ(TChangeAudit(Context()).UnauditRefusal(noAuditor), "    经手人为空，不能消审");
    // Stays in force for the rest of the test, so the calls below all run with the voucher made.
    Sql("update FA_RQ set zjpz='1'");
    EXPECT_EQ(TChangeAudit(Context()).UnauditRefusal(Record('S', "1001", "1002")),
              "    本期折旧凭证已制,不能消审");
    // Both faults are present here, an unknown usage code and a voucher already made. The usage
    // text shows that the code is looked up first.
    EXPECT_EQ(TChangeAudit(Context()).UnauditRefusal(Record('S', "1001", "1009")),
              "    使用状况有误，不能消审");
    EXPECT_EQ(TChangeAudit(Context()).UnauditRefusal(Record('1', "5", "0")),
              "    资产增加变动前原值应为零,变动后原值应大于零，不能消审");
    // No life check on the way back.
    Sql("update FA_KP set yyyf=120");
    // Also passes with the voucher made, so that flag does not hold back the un-audit of a value
    // increase.
    EXPECT_EQ(TChangeAudit(Context()).UnauditRefusal(Record('Z', "1", "2")), "");
}

// Three records separate the two conditions: 7 is pending in May, 3 is audited in May and 2 is
// pending in April. Each list must hold exactly one of the May records, and the April one must
// appear in neither.
TEST_F(ChangeAuditTest, MonthScopes) {
    TChangeRecord a = Record('Z', "1", "2");
    Insert(a, "0");
    TChangeRecord b = Record('Z', "1", "2");
    b.bddbh = 3;
    Insert(b, "1");
    TChangeRecord old = Record('Z', "1", "2");
    old.bddbh = 2;
    old.bdrq = "20030401";
    Insert(old, "0");
    std::vector<TChangeRecord> pending = ReadMonthChangeRecords(Context(), false);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].bddbh, 7);
    std::vector<TChangeRecord> audited = ReadMonthChangeRecords(Context(), true);
    ASSERT_EQ(audited.size(), 1u);
    EXPECT_EQ(audited[0].bddbh, 3);
    // A number that does not exist gives a record with empty contents and no error, so callers
    // have to check what they receive.
    EXPECT_EQ(ReadChangeRecord(Context(), 99).bdqnr, "");
}

}  // namespace
}  // namespace assetdesk::testing

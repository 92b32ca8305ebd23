/*
 * Checks how vouchers for monthly depreciation and for asset changes are compiled, voided,
 * restored and deleted, by reading the tables back after each step. The rule behind most checks is
 * that a voucher in GL_PZML and GL_PZNR moves together with its marks: zjpz in FA_RQ for
 * depreciation, bzpz in FA_BDD for a change. The fixtures build on each other: AssetVouchers seeds
 * cards and logs in, DeletingVouchers compiles two vouchers, and VoucherBoxWindow opens the box
 * over them. Failures are forced by triggers that raise an error, after which the tables must show
 * no half-done voucher.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assetdesk/session/session.h"
#include "assetdesk/vouchers/assetvouchers.h"
#include "assetdesk/vouchers/formselectpzlx.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/shell/mainform.h"
#include "common/controls/thdbgrid.h"
#include "common/vouchers/formfindpz.h"
#include "common/vouchers/formpznotepad.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/datetime.h"
#include "platform/vcl/application.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/treeview.h"
#include "common/controls/dbtree.h"
#include "testsupport/vcl/pictures.h"
#include "common/vouchers/formpz.h"
#include "assetdeskfixture.h"
#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "common/session/glperiods.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;
using common::VoucherNumberText;

// Three cards in two departments with the month's depreciation, the departments' accounts,
// and an audited original-value increase of the third card.
class AssetVouchers : public AssetDeskFixture {
protected:
    // The tables are emptied first so that counts and voucher numbers are exact. Departments 01
    // and 02 are mapped to 55001 and 55002, the accounts the depreciation debits.
    AssetVouchers() {
        Sql("delete from FA_KP delete from FA_ZJFP delete from FA_BMZJ delete from FA_BDD\n"
            "delete from PUBBMXX where gsdm=' '\n"
            "insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('01', ' ', '办公室', '1')\n"
            "insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('02', ' ', '车间', '1')\n"
            "delete from GL_KMXX where kmdm in ('55001', '55002', '1501', '1502')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('55001', ' ', '管理费用')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('55002', ' ', '制造费用')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('1501', ' ', '固定资产')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('1502', ' ', '累计折旧')\n"
            "insert into FA_BMZJ (gsdm, bmdm, kmdm) values (' ', '01', '55001')\n"
            "insert into FA_BMZJ (gsdm, bmdm, kmdm) values (' ', '02', '55002')\n"
            "delete from GL_PZML delete from GL_PZNR");
        // Department 01 gets 100 + 50.5 = 150.5 and department 02 gets 30, so the month's credit
        // is 180.5.
        Card(1, "A01", "01", 100);
        Card(2, "A02", "01", 50.5);
        Card(3, "B01", "02", 30);
        // Record 7 is audited (ysh 1) and has no voucher yet (bzpz 0). It raises the value from
        // 1000 to 1500, which is where the 500 in later tests comes from.
        Sql("insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh) "
            "values (' ', 7, 'B01', 'Z', '1000', '1500', '20010310', '', '0', '1')");
        // The answer is queued first because Start shows the login dialog. The business day typed
        // is the default 20010320, in the same month as the vouchers.
        ScriptLogin(Admin);
        EXPECT_TRUE(app_->Start());
    }
    // The amount goes into zj03 of 2001, so only a voucher for March 2001 picks it up. The row's
    // department name bmmc03 is left unset, which makes the card's own department count until a
    // test fills it.
    void Card(int kpbh, const char* gddm, const char* bmdm, double zj) {
        Sql("insert into FA_KP (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh, "
            "bmdm, zjfs) values (' ', " + std::to_string(kpbh) + ", '" + gddm +
            "', '01', '房屋', '资产', 1, '', '20010101', '0', '1', '" + bmdm + "', '1001')\n"
            "insert into FA_ZJFP (gsdm, gddm, kjnd, zj03) values (' ', '" + gddm + "', '2001', " +
            std::to_string(zj) + ")");
    }
    // Reads the lines of all vouchers together, so the result is clear only while one voucher
    // exists. Code columns are fixed-width, which is why the expected texts carry trailing blanks:
    // 16 characters for an account, 12 for a department.
    std::vector<std::string> Lines() {
        return Rows("select flh, kmdm, jdbz, je, bmdm from GL_PZNR order by flh");
    }
};

TEST_F(AssetVouchers, TheDepreciationVoucherPostsEachDepartmentToItsAccount) {
    EXPECT_TRUE(MakeAssetVoucher("BMZJ", "20010315", "", " ", ""));
    EXPECT_THAT(Texts(), ::testing::IsEmpty());
    // One debit for each department, with cards A01 and A02 added up to 150.5, then one credit of
    // the total, 150.5 + 30 = 180.5, which names no department.
    EXPECT_THAT(Lines(), ElementsAre("1\t55001           \t借\t150.5\t01          ",
                                     "2\t55002           \t借\t30\t02          ",
                                     "3\t1502            \t贷\t180.5\t            "));
    // Joins summary, mark, source and period. The mark FAZJ is what later identifies the voucher
    // as depreciation, and the period 200103 follows from the date passed in.
    EXPECT_EQ(Scalar("select pzzy + '/' + BZ + '/' + pzly + '/' + kjqj from GL_PZML"),
              "计提折旧/FAZJ/FA/200103");
    EXPECT_EQ(Scalar("select pzje from GL_PZML"), "180.5");
    // The month's flag is set along with the voucher; voiding or deleting the voucher has to clear
    // it again.
    EXPECT_EQ(Scalar("select zjpz from FA_RQ"), "1");
    // A second compilation of the month, from this or another station, makes no voucher.
    EXPECT_FALSE(MakeAssetVoucher("BMZJ", "20010315", "", " ", ""));
    EXPECT_THAT(Texts(), ElementsAre("本月折旧凭证已经编制，不能再次编制。"));
    EXPECT_EQ(Scalar("select count(*) from GL_PZML"), "1");
}

// A card transferred within the month keeps the month's depreciation with the department it
// had when the month opened, which the month's row names; a row naming no department goes to
// the card's own.
TEST_F(AssetVouchers, TheMonthGoesToTheDepartmentItsRowNames) {
    // A02 now belongs to 02 but its row still names 办公室, so its 50.5 stays on 55001; going by the
    // card would give 100 and 80.5 instead. B01's row names 已撤销, which no seeded department bears,
    // so its 30 falls back to the card's department 02.
    Sql("update FA_KP set bmdm='02' where gddm='A02'\n"
        "update FA_ZJFP set bmmc03='办公室' where gddm in ('A01', 'A02')\n"
        "update FA_ZJFP set bmmc03='已撤销' where gddm='B01'");
    EXPECT_TRUE(MakeAssetVoucher("BMZJ", "20010315", "", " ", ""));
    EXPECT_THAT(Texts(), ::testing::IsEmpty());
    EXPECT_THAT(Lines(), ElementsAre("1\t55001           \t借\t150.5\t01          ",
                                     "2\t55002           \t借\t30\t02          ",
                                     "3\t1502            \t贷\t180.5\t            "));
}

TEST_F(AssetVouchers, ADepartmentWithoutAnAccountIsToldBeforeAnythingIsWritten) {
    // Only 02 loses its account. Department 01 could still be posted, so the zero line count below
    // shows that its line was not left behind either.
    Sql("delete from FA_BMZJ where bmdm='02'");
    EXPECT_FALSE(MakeAssetVoucher("BMZJ", "20010315", "", " ", ""));
    EXPECT_THAT(Texts(), ElementsAre("\"车间\"部门对应科目代码没有定义。"));
    EXPECT_EQ(Scalar("select count(*) from GL_PZNR"), "0");
    EXPECT_EQ(Scalar("select zjpz from FA_RQ"), "0");
}

TEST_F(AssetVouchers, AFailureInTheMiddleLeavesTheTablesAsBefore) {
    // FaultAt holds the line number at which the insert fails, so the test can move the failure
    // without making another trigger. Value 2 hits the second of the three depreciation lines.
    Sql("create table FaultAt (flh int)\n"
        "insert into FaultAt values (2)");
    // A batch of its own, because create trigger must be the first statement of its batch. The
    // trigger raises an error but issues no rollback, so the undoing has to come from the code
    // under test.
    Sql("create trigger InjectedFault on GL_PZNR for insert as "
        "if exists (select * from inserted i, FaultAt f where i.flh = f.flh) "
        "raiserror('injected', 16, 1)");
    EXPECT_FALSE(MakeAssetVoucher("BMZJ", "20010315", "", " ", ""));
    EXPECT_THAT(Texts(), ElementsAre("编制凭证失败，请稍候重试。"));
    EXPECT_EQ(Scalar("select count(*) from GL_PZNR"), "0");
    EXPECT_EQ(Scalar("select count(*) from GL_PZML"), "0");
    EXPECT_EQ(Scalar("select zjpz from FA_RQ"), "0");
    Sql("update FaultAt set flh=1");  // a change voucher's only line
    EXPECT_FALSE(MakeAssetVoucher("YZZJ", "20010315", "B01", " ", "7"));
    // The record must stay unmarked; a mark without a voucher would block a second attempt.
    EXPECT_EQ(Scalar("select bzpz from FA_BDD"), "0");
    EXPECT_EQ(Scalar("select count(*) from GL_PZML"), "0");
}

TEST_F(AssetVouchers, AnAuditedChangeGetsItsVoucherAndItsMark) {
    EXPECT_TRUE(MakeAssetVoucher("YZZJ", "20010315", "B01", " ", "7"));
    // 1500 - 1000 = 500, debited to the asset account under department 02, where card B01 belongs.
    EXPECT_THAT(Lines(), ElementsAre("1\t1501            \t借\t500\t02          "));
    const std::string number = Scalar("select pzh from GL_PZML");
    EXPECT_EQ(number, "记       1");  // two bytes of type, seven blanks
    // The trim removes only the column's padding on the right; the blanks between type and
    // sequence belong to the number. The record takes over the number, the mark and the voucher
    // date together.
    EXPECT_EQ(Scalar("select rtrim(pzh) + '/' + bzpz + '/' + pzrq from FA_BDD"),
              "记       1/1/20010315");
    // The record has its voucher: it is not compiled twice.
    EXPECT_FALSE(MakeAssetVoucher("YZZJ", "20010315", "B01", " ", "7"));
    EXPECT_EQ(Scalar("select count(*) from GL_PZML"), "1");
}

// Each kind of change voucher on an audited record of the card B01 (department 02): its
// summary and its lines, the asset account 1501 and the depreciation account 1502 each on the
// side the kind books it.
TEST_F(AssetVouchers, EveryChangeKindBooksItsAccountsOnTheirSides) {
    // Gives the increase method 1001, which Card writes to every card, the account 1601. The ZCZJ
    // case books its credit there.
    Sql("delete from FA_ZJFS where gsdm=' '\n"
        "insert into FA_ZJFS (gsdm, zjdm, zjfs, kmdm) values (' ', '1001', '1001', '1601')");
    // The before and after texts go into bdqnr and bdhnr, and the voucher amount is their
    // difference without sign: 1500 to 1200 gives 300. LJZJ appears twice because the direction
    // picks both side and summary: 100 to 160 credits 60, while 160 to 100 debits 60.
    struct Case {
        const char* kind;
        char bdlx;
        const char* before;
        const char* after;
        const char* summary;
        std::vector<std::string> lines;
    } cases[] = {
        {"ZCZJ", '1', "0", "800", "资产增加",
         {"1\t1501            \t借\t800\t02          ",
          "2\t1601            \t贷\t800\t02          "}},
        {"YZZJ", 'Z', "1000", "1500", "原值增加", {"1\t1501            \t借\t500\t02          "}},
        {"YZJS", 'J', "1500", "1200", "原值减少", {"1\t1501            \t贷\t300\t02          "}},
        {"JZZB", 'B', "0", "200", "减值准备", {"1\t1501            \t贷\t200\t02          "}},
        {"LJZJ", 'L', "100", "160", "累计折旧增加", {"1\t1502            \t贷\t60\t02          "}},
        {"LJZJ", 'L', "160", "100", "累计折旧减少", {"1\t1502            \t借\t60\t02          "}},
    };
    // Raised before use, so the cases take records 21 onwards, clear of record 7 from the
    // constructor.
    int bddbh = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        // Vouchers of the previous case are removed so that Lines and the summary query see just
        // this one. Each case also gets a fresh unmarked record.
        Sql("delete from GL_PZML delete from GL_PZNR\n"
            "insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh) "
            "values (' ', " + std::to_string(++bddbh) + ", 'B01', '" + std::string(1, c.bdlx) +
            "', '" + c.before + "', '" + c.after + "', '20010310', '', '0', '1')");
        // Asserted because the checks below would otherwise read empty tables. The number was
        // already raised while the insert was built, so it names the record just added.
        ASSERT_TRUE(MakeAssetVoucher(c.kind, "20010315", "B01", " ", std::to_string(bddbh)));
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Scalar("select pzzy from GL_PZML"), c.summary);
        EXPECT_EQ(Scalar("select bzpz from FA_BDD where bddbh=" + std::to_string(bddbh)), "1");
    }
}

TEST_F(AssetVouchers, TheReceivingPeriodIsTheFirstOpenOneAtOrAfterTheDate) {
    EXPECT_EQ(FindOpenPeriod("20010315"), "200103");
    // With periods 3 and 4 closed the search moves past both and lands on 5.
    Sql("update PUBKJQJ set jzbz='1' where kjnd='2001' and kjqjxh in (3, 4)");
    EXPECT_EQ(FindOpenPeriod("20010315"), "200105");
    EXPECT_FALSE(IsPeriodOpen("200103"));
    EXPECT_TRUE(IsPeriodOpen("200105"));
    Sql("update PUBKJQJ set jzbz='1' where kjnd='2001'");
    // The text 0 means that no open period was found. With the periods of 2001 closed, neither a
    // date within that year nor an earlier one finds any.
    EXPECT_EQ(FindOpenPeriod("20010315"), "0");
    EXPECT_EQ(FindOpenPeriod("19990101"), "0");
}

}  // namespace
}  // namespace assetdesk::testing

namespace assetdesk::testing {
namespace {

using common::VoucherNumberText;
using ::testing::ElementsAre;

TEST_F(AssetVouchers, VoidAndRestoreKeepTheMarksInStepAndRespectTheState) {
    // The order fixes the numbers: depreciation becomes 1 and the change voucher 2, as both draw
    // on the same sequence of type 记.
    ASSERT_TRUE(MakeAssetVoucher("BMZJ", "20010315", "", " ", ""));
    ASSERT_TRUE(MakeAssetVoucher("YZZJ", "20010315", "B01", " ", "7"));
    // Builds the voucher as the box would hand it over. Summary and mark are read when this is
    // called, so an object made earlier keeps its old values when the tables change.
    auto box = [&](const std::string& number) {
        TBoxVoucher v;
        v.Number = number;
        v.Period = "200103";
        v.Date = "2001-03-15";
        v.Summary = Scalar("select pzzy from GL_PZML where pzh='" + number + "'");
        v.Mark = Scalar("select isnull(BZ, '') from GL_PZML where pzh='" + number + "'");
        return v;
    };
    const std::string depreciation = VoucherNumberText("记", 1), change = VoucherNumberText("记", 2);
    const std::vector<TBoxVoucher> both = {box(depreciation), box(change)};
    EXPECT_TRUE(IsDepreciationVoucher(both[0]));
    EXPECT_FALSE(IsDepreciationVoucher(both[1]));
    // Company B has vouchers of the same numbers, with its own marks, which stay set.
    Sql("select * into #vouchers from GL_PZML\nupdate #vouchers set gsdm='B'\n"
        "insert into GL_PZML select * from #vouchers\n"
        "select * into #records from FA_BDD\nupdate #records set gsdm='B'\n"
        "insert into FA_BDD select * from #records\n"
        "select * into #dates from FA_RQ\nupdate #dates set gsdm='B'\n"
        "insert into FA_RQ select * from #dates");
    // Company B's state in one text: vouchers with zt=1, the depreciation flag, then the record's
    // mark and number.
    auto other = [&] {
        return Scalar("select count(*) from GL_PZML where gsdm='B' and zt=1") + "/" +
               Scalar("select zjpz from FA_RQ where gsdm='B'") + "/" +
               Scalar("select bzpz + rtrim(pzh) from FA_BDD where gsdm='B'");
    };
    // The number is cut after its last non-blank character to match the rtrim in the query, giving
    // 2/1/1 followed by the trimmed number.
    const std::string otherMarks = "2/1/1" + change.substr(0, change.find_last_not_of(' ') + 1);
    ASSERT_EQ(other(), otherMarks);
    // Answers must be queued before the call, since the question is asked inside it.
    dialogs_.Answer(vcl::mrYes);
    EXPECT_TRUE(VoidAssetVoucher(both, "20010320"));
    EXPECT_EQ(Scalar("select count(*) from GL_PZML where zt=0"), "2");
    EXPECT_EQ(Scalar("select zjpz from FA_RQ where gsdm=' '"), "0");
    // Voiding sets the mark to 0 but leaves the number on the record, so the link to the voided
    // voucher is kept for a restore.
    EXPECT_EQ(Scalar("select bzpz + rtrim(pzh) from FA_BDD where gsdm=' '"),
              "0" + std::string("记       2"));
    EXPECT_EQ(other(), otherMarks);
    dialogs_.Answer(vcl::mrYes);
    EXPECT_TRUE(RestoreAssetVoucher(both, "20010320"));
    EXPECT_EQ(Scalar("select count(*) from GL_PZML where gsdm=' ' and zt=1"), "2");
    EXPECT_EQ(Scalar("select zjpz from FA_RQ where gsdm=' '"), "1");
    EXPECT_EQ(Scalar("select bzpz from FA_BDD where gsdm=' '"), "1");
    EXPECT_EQ(other(), otherMarks);
    // Company B's copies go now because later queries on FA_BDD have no company filter and expect
    // a single record.
    Sql("delete GL_PZML where gsdm='B'\ndelete FA_BDD where gsdm='B'\ndelete FA_RQ where gsdm='B'");
    // Another month's business date refuses before anything changes.
    EXPECT_FALSE(VoidAssetVoucher(both, "20010420"));
    // A voucher audited meanwhile is not voided, and the operator is told.
    Sql("update GL_PZML set zt=2 where pzh='" + change + "'");
    // The confirmation still comes first; the audited state (zt=2) is noticed only when the
    // voucher is about to be voided.
    dialogs_.Answer(vcl::mrYes);
    EXPECT_FALSE(VoidAssetVoucher({box(change)}, "20010320"));
    EXPECT_EQ(Scalar("select zt from GL_PZML where pzh='" + change + "'"), "2");
    EXPECT_EQ(Scalar("select bzpz from FA_BDD"), "1");
    // The third text follows without a question before it, so the wrong month is refused before
    // the operator is asked, and no answer was queued for it.
    EXPECT_THAT(Texts(),
                ElementsAre("确定要作废选择的所有凭证吗?", "确定要还原选择的所有作废凭证吗?",
                            "只能作废本月编制的凭证且凭证对应帐务的会计期间未结帐、冻结。",
                            "确定要作废选择的所有凭证吗?",
                            "有1张凭证未能作废（凭证已被其它用户审核、修改或删除）。"));
    // An old depreciation voucher without the mark is still known by its summary.
    TBoxVoucher old = box(depreciation);
    // With the mark cleared, the summary 计提折旧 alone decides. Once that is changed too, nothing is
    // left to recognise the voucher by.
    old.Mark.clear();
    EXPECT_TRUE(IsDepreciationVoucher(old));
    old.Summary = "改过的摘要";
    EXPECT_FALSE(IsDepreciationVoucher(old));
    EXPECT_TRUE(IsDepreciationVoucher(box(depreciation)));
}

}  // namespace
}  // namespace assetdesk::testing

namespace assetdesk::testing {
namespace {

TEST_F(AssetVouchers, AChangeVoucherIsCompiledAndOpenedInTheEditor) {
    // Leaves a single voucher type, so the cell clicked in the selection dialog can only be 转.
    Sql("delete from GL_PZLX\n"
        "insert into GL_PZLX (pzlxdm, gsdm, pzlxjc, pzlxmc, syzt) values "
        "('转', ' ', '转', '转账凭证', '0')");
    // Both handlers are set before the call, which shows the type selection and the editor modally
    // and returns after they close.
    dialogs_.OnModal("formSelectPZLX", [](vcl::TCustomForm& form) {
        auto& d = dynamic_cast<TformSelectPZLX&>(form);
        testsupport::ClickCell(*d.DBGrid1);
        d.BitBtnOk->Click();
    });
    std::string shown;
    dialogs_.OnModal("FormPZ", [&shown](vcl::TCustomForm& form) {
        auto& editor = dynamic_cast<common::TFormPZ&>(form);
        std::string account;
        editor.THStringGridPz->GetCellByName(1, "Km", account);
        shown = editor.LabelPzlx->Caption() + editor.EditPzxh->Text() + " " + account + " " +
                editor.LabelHJJFJE->Caption();
        // Ends the modal editor; without a result the call under test would not return.
        editor.SetModalResult(vcl::mrOk);
    });
    EXPECT_TRUE(MakeAndShowChangeVoucher(" ", "B01", "YZZJ", "7", "20010315"));
    // Type 转 with sequence 1, the account of the first line with its name, and the debit total
    // 1500 - 1000 = 500.
    EXPECT_EQ(shown, "转1 1501[固定资产] 500.00");
    // The type chosen in the dialog is also stored in the session.
    EXPECT_EQ(Session().FszVoucherTypeName, "转");
}

}  // namespace
}  // namespace assetdesk::testing

namespace assetdesk::testing {
namespace {

using common::VoucherNumberText;
using ::testing::ElementsAre;

// Two cards carry voucher marks: B01 by the change voucher, A01 by another voucher that the
// deletion must leave alone.
class DeletingVouchers : public AssetVouchers {
protected:
    // Depreciation is compiled first and takes number 1, the change voucher number 2. Card B01 is
    // linked to 2, while A01 points to 9, which belongs to neither.
    DeletingVouchers() {
        EXPECT_TRUE(MakeAssetVoucher("BMZJ", "20010315", "", " ", ""));
        EXPECT_TRUE(MakeAssetVoucher("YZZJ", "20010315", "B01", " ", "7"));
        Sql("update FA_KP set bzpz='1', pzh='记       2' where gddm='B01'");
        Sql("update FA_KP set bzpz='1', pzh='记       9' where gddm='A01'");
        // Voids both by hand in GL_PZML only. The flag and the marks stay at 1, which is why the
        // tests below start from marks that a void through the program would have cleared.
        Sql("update GL_PZML set zt=0");
    }
    // Unlike the lambda in the earlier test, this also fills company and source. It carries no
    // state of the voucher, so the called function has to find that in the table.
    TBoxVoucher Box(int sequence) {
        const std::string number = VoucherNumberText("记", sequence);
        TBoxVoucher v;
        v.Company = " ";
        v.Period = "200103";
        v.Source = "FA";
        v.Number = number;
        v.Date = "2001-03-15";
        v.Summary = Scalar("select pzzy from GL_PZML where pzh='" + number + "'");
        v.Mark = Scalar("select isnull(BZ, '') from GL_PZML where pzh='" + number + "'");
        return v;
    }
    // Packs the state into one text: vouchers, lines, depreciation flag, change record, card B01,
    // card A01. The line count starts at 4, three of the depreciation and one of the change.
    // Comparing the whole text catches a change in any part that should have stayed.
    std::string Marks() {
        return Scalar("select count(*) from GL_PZML") + "/" +
               Scalar("select count(*) from GL_PZNR") + "/" +
               Scalar("select zjpz from FA_RQ") + "/" +
               Scalar("select bzpz + rtrim(pzh) + pzrq from FA_BDD") + "/" +
               Scalar("select bzpz + rtrim(pzh) from FA_KP where gddm='B01'") + "/" +
               Scalar("select bzpz + rtrim(pzh) from FA_KP where gddm='A01'");
    }
};

TEST_F(DeletingVouchers, TheChangeVoucherGoesWithItsLinksAndOnlyItsOwnCardMarks) {
    ASSERT_EQ(Marks(), "2/4/1/1记       220010315/1记       2/1记       9");
    EXPECT_TRUE(DeleteAssetVoucher(Box(2)));
    // One voucher and its one line are gone, and the record and card B01 have lost mark and
    // number. The depreciation flag and A01's link to 9 are untouched.
    EXPECT_EQ(Marks(), "1/3/1/0/0/1记       9");
    EXPECT_TRUE(DeleteAssetVoucher(Box(1)));
    // Deleting the depreciation voucher takes its three lines and clears the flag.
    EXPECT_EQ(Marks(), "0/0/0/0/0/1记       9");
}

TEST_F(DeletingVouchers, AFailureInTheMiddleOfAVoidOrARestoreLeavesThatVoucherAsItWas) {
    Sql("update GL_PZML set zt=1");
    // Only the change voucher has a record in FA_BDD to update, so this trigger stops its void and
    // lets the depreciation voucher through.
    Sql("create trigger InjectedFault on FA_BDD for update as raiserror('injected', 16, 1)");
    dialogs_.Answer(vcl::mrYes);
    // The depreciation voucher is voided; the change voucher's void is taken back whole.
    EXPECT_FALSE(VoidAssetVoucher({Box(1), Box(2)}, "20010320"));
    // Each voucher is handled as a unit of its own: number 2 is back at zt=1 although number 1
    // before it stays voided.
    EXPECT_EQ(Scalar("select zt from GL_PZML where pzh='" + VoucherNumberText("记", 2) + "'"), "1");
    EXPECT_EQ(Scalar("select zt from GL_PZML where pzh='" + VoucherNumberText("记", 1) + "'"), "0");
    EXPECT_EQ(Scalar("select zjpz from FA_RQ"), "0");
    // Brings both to the voided state for the second half. The record's mark is still 1, because
    // the failed void was undone.
    Sql("update GL_PZML set zt=0\nupdate FA_RQ set zjpz='0'");
    dialogs_.Answer(vcl::mrYes);
    // Restoring also updates FA_BDD, so the same trigger fails it and the voucher has to remain
    // voided.
    EXPECT_FALSE(RestoreAssetVoucher({Box(2)}, "20010320"));
    EXPECT_EQ(Scalar("select zt from GL_PZML where pzh='" + VoucherNumberText("记", 2) + "'"), "0");
    EXPECT_EQ(Scalar("select bzpz from FA_BDD"), "1");
    EXPECT_THAT(Texts(), ElementsAre("确定要作废选择的所有凭证吗?",
                                     "有1张凭证未能作废（凭证已被其它用户审核、修改或删除）。",
                                     "确定要还原选择的所有作废凭证吗?",
                                     "有1张凭证未能还原（凭证已被其它用户修改或删除）。"));
}

TEST_F(DeletingVouchers, AVoucherRestoredMeanwhileIsNotTouched) {
    // Stands for another user restoring the voucher after the box was read. Deletion must go by
    // the state in the table, as the object passed in cannot show it.
    Sql("update GL_PZML set zt=1 where pzh='" + VoucherNumberText("记", 2) + "'");
    EXPECT_FALSE(DeleteAssetVoucher(Box(2)));
    EXPECT_EQ(Marks(), "2/4/1/1记       220010315/1记       2/1记       9");
}

TEST_F(DeletingVouchers, AFailureInTheMiddleLeavesTheTablesAsBefore) {
    const std::string before = Marks();
    // The record update is one part of the deletion; when it fails, voucher, lines and card marks
    // must all be as they were.
    Sql("create trigger InjectedFault on FA_BDD for update as raiserror('injected', 16, 1)");
    EXPECT_FALSE(DeleteAssetVoucher(Box(2)));
    EXPECT_EQ(Marks(), before);
}

// Needs no server or account set: the rule is a plain function that gets the next free number from
// a callback.
TEST(VoidedVoucherDeletion, OnlyTheLatestConsecutiveNumbersOfTheMonth) {
    auto row = [](int n, const char* date = "2001-03-15") {
        return TBoxVoucher{" ", "200103", "FA", VoucherNumberText("记", n), date, "", ""};
    };
    // The next number is 6, so the latest voucher is 5 and a selection must run down from 5
    // without a gap. 4 with 5 passes; 3 with 5 skips 4, and 4 alone would leave 5 above the hole.
    auto next6 = [](const TBoxVoucher&) { return VoucherNumberText("记", 6); };
    struct Case {
        const char* Name;
        std::vector<TBoxVoucher> Selected;
        bool Deletable;
    };
    const std::vector<Case> cases = {
        {"4 and 5", {row(4), row(5)}, true},
        {"5 alone", {row(5)}, true},
        {"3 and 5", {row(3), row(5)}, false},
        {"4 alone, 5 still there", {row(4)}, false},
        {"an earlier month", {row(4, "2001-02-28"), row(5)}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::VoidedVouchersDeletable(c.Selected, "20010320", next6), c.Deletable)
            << c.Name;
}

}  // namespace
}  // namespace assetdesk::testing

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;

// The box opened from the main menu over the two vouchers, both still not audited.
class VoucherBoxWindow : public DeletingVouchers {
protected:
    // Sets both vouchers back to not audited and opens the box through the menu, as an operator
    // would.
    VoucherBoxWindow() {
        Sql("update GL_PZML set zt=1");
        Session().FszVoucherTypeName = "记";
        // Written straight into the session, because the operator is already logged in and
        // AssetBooks does not grant this right.
        Session().FunctionRights[static_cast<std::size_t>(FunctionRightIndex("(固资)凭证箱"))] =
            true;
        app_->MainForm()->MenuItem("NPZNotePad").Click();
        box_ = dynamic_cast<common::TFormPZNotePad*>(vcl::Screen->FindForm("FormPZNotePad"));
        EXPECT_NE(box_, nullptr) << ::testing::PrintToString(Texts());
        // Kept before the dates are overwritten, as one test checks the range the box chose
        // itself. The others work on the whole of March.
        opened_ = Shown();
        box_->DateFrom->SetDate(base::EncodeDate(2001, 3, 1));
        box_->DateTo->SetDate(base::EncodeDate(2001, 3, 31));
        box_->MRefresh->Click();
    }
    ~VoucherBoxWindow() override {
        // A test may have closed the box already, so it is looked up by name before the exit is
        // clicked.
        if (vcl::Screen->FindForm("FormPZNotePad")) box_->MExit->Click();
    }
    // The box's date range.
    std::string Shown() const {
        return base::FormatDateTime("yyyymmdd", box_->DateFrom->Date()) + "-" +
               base::FormatDateTime("yyyymmdd", box_->DateTo->Date());
    }
    // Tab 1 lists the vouchers not yet audited and tab 4 the voided ones; these are tab positions,
    // not zt values.
    void SelectAllOnTab(int tab) {
        box_->TabSetPZZT->SetTabIndex(tab);
        box_->MSelectAll->Click();
    }
    common::TFormPZNotePad* box_ = nullptr;
    std::string opened_;  // the date range the box opened on
};

// The box opens on the latest month that holds the client's vouchers: March with the two
// vouchers, May once one of them is of May, whatever later months another client's vouchers
// take; without any, on the ledger's current month.
TEST_F(VoucherBoxWindow, OpensOnTheLatestMonthWithTheClientsVouchers) {
    // Messages are processed between closing and reopening, so that the closed window can go
    // before the name is looked up again.
    auto reopen = [this] {
        box_->MExit->Click();
        vcl::Application->ProcessMessages();
        app_->MainForm()->MenuItem("NPZNotePad").Click();
        box_ = dynamic_cast<common::TFormPZNotePad*>(vcl::Screen->FindForm("FormPZNotePad"));
        return box_ ? Shown() : std::string("no box");
    };
    EXPECT_EQ(opened_, "20010301-20010331");
    const std::string second = common::VoucherNumberText("记", 2);
    // Voucher 2 moves to May, while voucher 1 moves to July with the source GZ. Going by the month
    // alone would open on July; May shows that only source FA counts.
    Sql("update GL_PZML set kjqj='200105', pzrq='20010510' where pzh='" + second + "'\n"
        "update GL_PZML set kjqj='200107', pzrq='20010710', pzly='GZ' where pzh<>'" + second +
        "'");
    EXPECT_EQ(reopen(), "20010501-20010531");
    Sql("update GL_PZML set pzly='GZ'");
    const std::string current = common::GLParams().CurrentPeriod;
    // The bounds come as two dates of eight digits run together, the first day and then the last,
    // and are split to match the form of Shown.
    const std::string bounds = common::PeriodBounds(current.substr(0, 4), std::stoi(current.substr(4, 2)));
    EXPECT_EQ(reopen(), bounds.substr(0, 8) + "-" + bounds.substr(8, 8));
}

TEST_F(VoucherBoxWindow, VoidRestoreAndDeleteThroughTheMenuKeepTheMarks) {
    EXPECT_EQ(box_->LabelPZZS->Caption(), "2");
    // Voiding is not offered while nothing is selected.
    EXPECT_FALSE(box_->MVoid->Enabled());
    const testsupport::Picture picture = testsupport::GrabPicture(*box_, "voucherbox.png");
    EXPECT_GE(picture.Width, box_->ClientWidth());
    // A coarse check that the window really painted its content; the exact picture is not
    // compared.
    EXPECT_GT(picture.InkedPixels(), 2000);

    SelectAllOnTab(1);
    ASSERT_TRUE(box_->MVoid->Enabled());
    dialogs_.Answer(vcl::mrYes);
    box_->MVoid->Click();
    // The void cleared the depreciation flag and the record's mark, but number and date stay on
    // the record and the cards keep their marks.
    EXPECT_EQ(Marks(), "2/4/0/0记       220010315/1记       2/1记       9");
    box_->TabSetPZZT->SetTabIndex(1);
    EXPECT_EQ(box_->LabelPZZS->Caption(), "0");

    // The voided vouchers have moved to the other tab, so the selection has to be made anew there.
    SelectAllOnTab(4);
    EXPECT_EQ(box_->LabelPZZS->Caption(), "2");
    dialogs_.Answer(vcl::mrYes);
    box_->MRestore->Click();
    EXPECT_EQ(Marks(), "2/4/1/1记       220010315/1记       2/1记       9");

    // Voided once more because deletion works on voided vouchers, which are then picked on tab 4.
    SelectAllOnTab(1);
    dialogs_.Answer(vcl::mrYes);
    box_->MVoid->Click();
    SelectAllOnTab(4);
    dialogs_.Answer(vcl::mrYes);
    box_->MDelete->Click();
    EXPECT_EQ(Marks(), "0/0/0/0/0/1记       9");
    EXPECT_EQ(box_->LabelPZZS->Caption(), "0");
    EXPECT_THAT(Texts(), ElementsAre("确定要作废选择的所有凭证吗?", "确定要还原选择的所有作废凭证吗?",
                                     "确定要作废选择的所有凭证吗?",
                                     "凭证删除后，将无法再恢复，确定删除吗？"));
}

TEST_F(VoucherBoxWindow, ThePreparerCellsThePopUpMenuAndTheSpeedBar) {
    // The preparer's stored name "系统管理" is drawn in full, at the cell's left.
    vcl::TCanvas& canvas = box_->THDBGridPZNotePad->Canvas();
    // Records the drawing calls while GrabPicture makes the grid paint; the drawn text can then be
    // counted instead of read from pixels.
    canvas.SetRecording(true);
    testsupport::GrabPicture(*box_);
    int widened = 0;
    for (const vcl::TCanvasCall& call : canvas.Calls())
        if (call.Name == "TextRect" && call.Text == "系统管理员") ++widened;
    canvas.SetRecording(false);
    // One for each of the two voucher rows.
    EXPECT_EQ(widened, 2);
    // The company tree belongs to group sets only, and this set is not one.
    EXPECT_EQ(box_->PanelTree, nullptr);
    vcl::TMenuItem& all = *box_->PopupMenuPZNotePad->Items()->Find("全选(&H)");
    all.Click();
    EXPECT_EQ(box_->SelectedVouchers().size(), 2u);
    EXPECT_FALSE(box_->PClearFilter->Enabled());
    // Refreshing reloads the list and drops the selection made above.
    dynamic_cast<vcl::TSpeedItem*>(box_->FindComponent("SpeedRefresh"))->Button()->Click();
    EXPECT_TRUE(box_->SelectedVouchers().empty());
    const int height = box_->SpeedBarPZNotePad->Height();
    box_->SpeedBarPZNotePad->SimulateDblClick();
    EXPECT_LT(box_->SpeedBarPZNotePad->Height(), height);
}

// The box of a group set: the company tree filters the list by the company and its members.
TEST_F(DeletingVouchers, AGroupSetsBoxFiltersByTheCompanyTree) {
    // Company 001 has the member 001001, which receives voucher 2; 002 has none. Voucher 1 keeps
    // the blank company.
    Sql("delete from PubGszl\n"
        "insert into PubGszl (gsdm, gsmc) values ('001', '总部')\n"
        "insert into PubGszl (gsdm, gsmc) values ('001001', '分厂')\n"
        "insert into PubGszl (gsdm, gsmc) values ('002', '外地')\n"
        "update GL_PZML set zt=1\n"
        "update GL_PZML set gsdm='001001' where pzh='" + common::VoucherNumberText("记", 2) + "'");
    // Set before the box is built, which decides then whether it has a company tree. The rule 3-3
    // reads 001001 as member 001 of company 001.
    common::GLParams().GroupAccountSet = true;
    common::GLParams().CompanyCodeRule = "3-3";
    Session().FszVoucherTypeName = "记";
    common::TVoucherBoxActions actions;
    actions.BusinessDate = "20010320";
    actions.VoucherType = "记";
    // Built without an owner, so the test has to delete it itself.
    auto* box = new common::TFormPZNotePad(nullptr, actions);
    box->DateFrom->SetDate(base::EncodeDate(2001, 3, 1));
    box->DateTo->SetDate(base::EncodeDate(2001, 3, 31));
    box->MRefresh->Click();
    ASSERT_NE(box->DBTreeGS, nullptr);
    EXPECT_EQ(box->LabelPZZS->Caption(), "2");
    // An empty code selects the root node; any other is looked up in the tree. The list is
    // filtered on selection, so the caption can be read at once.
    auto choose = [&](const std::string& code) {
        box->DBTreeGS->SetSelected(code.empty() ? box->DBTreeGS->Items().GetFirstNode()
                                                : box->DBTreeGS->FindNode(code));
        return box->LabelPZZS->Caption();
    };
    // Counts the member's voucher under its parent. Voucher 1, with its blank company, appears
    // only under the root, which shows both.
    EXPECT_EQ(choose("001"), "1");
    EXPECT_EQ(choose("002"), "0");
    EXPECT_EQ(choose(""), "2");
    testsupport::KeepPicture(*box, "voucherbox_group.png");
    // These parameters are shared by the whole process, so the group setting is taken back here.
    common::GLParams().GroupAccountSet = false;
    delete box;
}

TEST_F(VoucherBoxWindow, FindPlacesTheListOnTheVoucherSought) {
    std::string preset;
    dialogs_.OnModal("FormFindPZ", [&preset](vcl::TCustomForm& form) {
        auto& find = dynamic_cast<common::TFormFindPZ&>(form);
        // Taken before the sequence is changed, to see what the dialog proposes: the voucher the
        // list stands on.
        preset = find.SoughtPeriod() + "/" + find.SoughtNumber();
        find.SpinEditPZXH->SetValue(2);
        find.BitBtnOK->Click();
    });
    box_->MFind->Click();
    EXPECT_EQ(preset, "200103/" + common::VoucherNumberText("记", 1));
    // Voucher 2 is the change voucher, so its summary shows that the list has moved there.
    EXPECT_EQ(common::FieldText(box_->ClientDataSetPZNotePad, "pzzy"), "原值增加");
}

TEST_F(VoucherBoxWindow, DeletionIsRefusedOrTakenBackWhole) {
    // The state changes behind the open box, which shows it only after a refresh.
    Sql("update GL_PZML set zt=0");
    box_->MRefresh->Click();
    box_->TabSetPZZT->SetTabIndex(4);
    // Nothing selected; then the first voucher alone, below the latest number.
    box_->MDelete->Click();
    // Selects just the current row, voucher 1. Voucher 2 is newer, so deleting 1 would leave a gap
    // and is refused without a question.
    box_->MToggle->Click();
    box_->MDelete->Click();
    // The latest alone, with a failure in the middle of its deletion.
    Sql("create trigger InjectedFault on FA_BDD for update as raiserror('injected', 16, 1)");
    const std::string before = Marks();
    // Turns the selection round to voucher 2 alone, the latest number, which may be deleted; this
    // attempt is the only one that reaches the confirmation.
    box_->MInvert->Click();
    dialogs_.Answer(vcl::mrYes);
    box_->MDelete->Click();
    EXPECT_EQ(Marks(), before);
    // After the failed deletion both vouchers are still listed, in step with the tables.
    EXPECT_EQ(box_->LabelPZZS->Caption(), "2");
    EXPECT_THAT(Texts(), ElementsAre("请首先选择需要删除的凭证。",
                                     "只能删除本月编制且各种类型最大号开始的若干连续凭证。",
                                     "凭证删除后，将无法再恢复，确定删除吗？",
                                     "存盘失败，请稍候重试。"));
}

}  // namespace
}  // namespace assetdesk::testing

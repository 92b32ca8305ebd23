// The fixed-asset module added to an account set: its catalog, its presets in both unit kinds
// and both editions, the audit trigger of the cards, and the creation's answer on failure.

#include "setkeeper/accountsets/fasetcreation.h"

#include <gmock/gmock.h>

#include "setkeeper/accountsets/sqlrun.h"
#include "testsupport/accountset/tempassetpayrollset.h"

namespace setkeeper {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testsupport::TempAssetPayrollSetTest;

// Checks the fixed-asset module by querying the server's catalog and the preset tables of a
// temporary account set. The base fixture supplies that set with a standard enterprise module
// already in it, so some tests read it directly, while others call Create to build a new module
// over the old one. Cards enter through AddCard, and updates of their ysh mark fire the trigger
// that fills or empties FA_KpBak. Steps within a test build on the rows and tables left by earlier
// ones, so their order matters.
class FixedAssetSetTest : public TempAssetPayrollSetTest {
protected:
    // std::stoi throws when the text does not begin with a number, so an empty answer ends the
    // test with an exception instead of passing for 0.
    int Count(const std::string& query) { return std::stoi(Scalar(query)); }
    ModuleCreationResult Create(const NewFixedAssetSet& set,
                                const ModuleCreationOptions& options = {}) {
        return CreateFixedAssetSet(*session_, set, options);
    }
    // The start date and the scheme "2" differ from the 20010101 and "2-1-1-2" of the fixture's
    // own set, so a parameter row left over from it cannot pass for the new one.
    static NewFixedAssetSet Set(FixedAssetEdition edition, bool administrative = false,
                                bool fund = false) {
        NewFixedAssetSet set;
        set.edition = edition;
        set.startDate = "20030301";
        set.categoryScheme = "2";
        set.administrative = administrative;
        set.fundAssets = fund;
        return set;
    }
    // A card of company ' ' in category 01, method 2, department 01, unaudited.
    void AddCard(int kpbh, const std::string& gddm) {
        // gddm is pasted into the statement unescaped and must hold no single quote. The
        // operator's name has five Chinese characters, ten bytes in GBK, which exactly fills the
        // width of 10 that the widening test expects of lrr.
        Ok("INSERT INTO FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh, yz, "
           "ljzj, bmdm, bmmc) VALUES (' ', " +
           std::to_string(kpbh) + ", '" + gddm +
           "', '01', '房屋', '办公楼', 2, '司马欧阳明', '20030301', '0', '0', 1000, 100, '01', "
           "'行政部')");
    }
};

// Holds for the standard edition only: FA_Pz is gone once the foreign-investment edition has been
// created.
const char* const FixedAssetTables[] = {
    "FA_Bdd",     "FA_Bmzj", "FA_Fssb",      "FA_Gdlb",    "FA_Gzl",  "FA_Kp",
    "FA_KpBak",   "FA_Kpjg", "FA_Pz",        "FA_rq",      "FA_Syzk", "FA_Ys",
    "FA_Yslb",    "FA_Zjff", "FA_Zjfp",      "FA_Zjfs",    "FA_Ztcs", "FA_Ysout",
    "RepColumns", "Reports", "UsersColumns", "UsersTables"};

TEST_F(FixedAssetSetTest, TheEnterpriseSetHasEveryTableTheTriggerAndThePresets) {
    for (const char* table : FixedAssetTables)
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sysobjects WHERE name = '" + std::string(table) +
                         "' AND type = 'U'"),
                  "1")
            << table;
    EXPECT_EQ(
        Scalar("SELECT COUNT(*) FROM sysobjects WHERE name = 'TG_FA_KP_Update' AND type = 'TR'"),
        "1");
    // The style rows add up to the whole: 33 + 30 + 37 + 38 + 22 = 160, so no row has a ysdm other
    // than 1, 2, 4, 5 or 7. The 87 functions are counted with and without the prefix condition,
    // which together prove that each one carries the prefix. A new preset changes every count it
    // falls under.
    struct Case {
        const char* query;
        int count;
    } cases[] = {
        {"SELECT COUNT(*) FROM FA_Kpjg WHERE gdyn = '1'", 54},
        {"SELECT COUNT(*) FROM FA_Syzk", 7},
        {"SELECT COUNT(*) FROM FA_Zjff", 6},
        {"SELECT COUNT(*) FROM FA_Zjfs", 15},
        {"SELECT COUNT(*) FROM FA_Yslb", 5},
        {"SELECT COUNT(*) FROM FA_Ys", 160},
        {"SELECT COUNT(*) FROM FA_Ys WHERE ysdm = 1", 33},
        {"SELECT COUNT(*) FROM FA_Ys WHERE ysdm = 2", 30},
        {"SELECT COUNT(*) FROM FA_Ys WHERE ysdm = 4", 37},
        {"SELECT COUNT(*) FROM FA_Ys WHERE ysdm = 5", 38},
        {"SELECT COUNT(*) FROM FA_Ys WHERE ysdm = 7", 22},
        {"SELECT COUNT(*) FROM GL_Gn WHERE GnID BETWEEN 1000 AND 1499", 87},
        {"SELECT COUNT(*) FROM GL_Gn WHERE GnID BETWEEN 1000 AND 1499 AND GnScript LIKE '(固资)%'",
         87},
        {"SELECT COUNT(*) FROM GL_GnQx WHERE UserID = 0 AND GnID BETWEEN 1000 AND 1499", 87},
        {"SELECT COUNT(*) FROM GL_GnQx WHERE UserID = 1 AND GnID BETWEEN 1000 AND 1499", 87},
        {"SELECT COUNT(*) FROM UsersTables WHERE sysdm = 'FA'", 9},
        {"SELECT COUNT(*) FROM UsersColumns WHERE sysdm = 'FA'", 127},
        {"SELECT COUNT(*) FROM FA_Ztcs WHERE qyrq = '20010101' AND gdfj = '2-1-1-2' AND lxbh = '1'",
         1},
        {"SELECT COUNT(*) FROM FA_rq WHERE rq = '20010101' AND zjpz = '0'", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Count(c.query), c.count) << c.query;
    // The formula is compared as text, so even a change of spacing or brackets fails here; RTRIM
    // only takes off trailing blanks.
    EXPECT_EQ(Scalar("SELECT RTRIM(yzje) FROM FA_Zjff WHERE zjffdm = 3"),
              "(zjxm13-zjxm08-zjxm07)/(zjxm04*12-zjxm05)");
    EXPECT_EQ(Scalar("SELECT RTRIM(GnScript) FROM GL_Gn WHERE GnID = 1087"),
              "(固资)固定资产类别汇总统计表");
    // Every card item names a column of both card tables, and a style item names a card item.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FA_Kpjg WHERE NOT EXISTS (SELECT * FROM syscolumns "
                    "WHERE id = OBJECT_ID('FA_KpBak') AND name = RTRIM(FA_Kpjg.FName))"),
              0);
    // Rows with an xmdm of 0 or less are left out. For the others both number and name must match
    // the same FA_Kpjg row, so renaming an item in only one of the two presets fails.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FA_Ys y WHERE y.xmdm > 0 AND NOT EXISTS (SELECT * FROM "
                    "FA_Kpjg k WHERE k.xmdm = y.xmdm AND RTRIM(k.name) = RTRIM(y.xmmc))"),
              0);
    // The selection-into option is on for the set's database.
    EXPECT_THAT(Run("EXEC sp_dboption 'zw0001'"), HasSubstr("select into"));
}

// syscolumns gives lengths in bytes, and a Chinese character takes two in GBK: a width of 10 holds
// a name of five characters, 40 holds twenty.
TEST_F(FixedAssetSetTest, WideningSettlesTheWidthsOfCodesNamesAndOperators) {
    struct Case {
        const char* table;
        const char* column;
        int length;
    } cases[] = {
        {"FA_Kp", "lrr", 10},      {"FA_Kp", "shr", 10},    {"FA_Kp", "zxr", 10},
        {"FA_KpBak", "lrr", 10},   {"FA_Bdd", "jsr", 10},   {"FA_Bdd", "sxr", 10},
        {"FA_Pz", "sr", 10},       {"FA_Pz", "sh", 10},     {"FA_Pz", "jsr", 10},
        {"FA_Gzl", "gddm", 40},    {"FA_Zjfp", "gddm", 40}, {"FA_Zjfp", "bmmc01", 30},
        {"FA_Zjfp", "bmmc12", 30}, {"FA_Bmzj", "kmmc", 40}, {"FA_Zjfs", "kmmc", 40},
        {"FA_Ztcs", "zjkmdm", 16}, {"GL_Czy", "name", 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Count(std::string("SELECT length FROM syscolumns WHERE id = OBJECT_ID('") +
                        c.table + "') AND name = '" + c.column + "'"),
                  c.length)
            << c.table << "." << c.column;
}

TEST_F(FixedAssetSetTest, AuditingACardKeepsACopyOfEveryListedColumnAndUnauditingDropsIt) {
    AddCard(1, "C1");
    AddCard(2, "C2");
    // shr is set in the same statement as the mark and is expected in the copy, so the trigger
    // must copy the row as it stands after the update.
    Ok("UPDATE FA_Kp SET ysh = '1', shr = '司马欧阳明' WHERE kpbh = 1");
    EXPECT_EQ(Scalar("SELECT RTRIM(gddm) + '|' + RTRIM(gdmc) + '|' + RTRIM(lbmc) + '|' + "
                     "RTRIM(lrr) + '|' + RTRIM(shr) + '|' + CONVERT(varchar, yz) + '|' + "
                     "CONVERT(varchar, zjff) + '|' + ysh FROM FA_KpBak WHERE kpbh = 1"),
              "C1|办公楼|房屋|司马欧阳明|司马欧阳明|1000.00|2|1");
    // Card 2 still has ysh '0' and must have no copy.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FA_KpBak"), 1);
    // A change that leaves the mark alone, and a second audit of both cards in one statement.
    Ok("UPDATE FA_Kp SET yz = 2000 WHERE kpbh = 1");
    EXPECT_EQ(Scalar("SELECT CONVERT(varchar, yz) FROM FA_KpBak WHERE kpbh = 1"), "1000.00");
    // Card 1 is already audited and card 2 is not, so the trigger sees two rows at once and must
    // end with one copy of each: 2 rows, not 1 or 3.
    Ok("UPDATE FA_Kp SET ysh = '1'");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FA_KpBak"), 2);
    Ok("UPDATE FA_Kp SET ysh = '0' WHERE kpbh = 1");
    // The query has no WHERE and relies on C2 being the only copy left.
    EXPECT_EQ(Scalar("SELECT RTRIM(gddm) FROM FA_KpBak"), "C2");
}

TEST_F(FixedAssetSetTest, AnItemAddedLaterIsCopiedByTheTrigger) {
    // The column goes into both card tables because the trigger copies between columns of the same
    // name. The trigger is not created again here, so it has to find the new item through its
    // FA_Kpjg row.
    Ok("ALTER TABLE FA_Kp ADD gd55 varchar(20) NULL\n"
       "ALTER TABLE FA_KpBak ADD gd55 varchar(20) NULL\n"
       "INSERT INTO FA_Kpjg (gsdm, name, xmdm, FName, FType, FLen, FDec, gdyn) "
       "VALUES (' ', '资产编号', 55, 'gd55', 'C', 20, 0, '0')");
    AddCard(1, "C1");
    Ok("UPDATE FA_Kp SET gd55 = 'N-0001' WHERE kpbh = 1");
    Ok("UPDATE FA_Kp SET ysh = '1' WHERE kpbh = 1");
    EXPECT_EQ(Scalar("SELECT gd55 FROM FA_KpBak WHERE kpbh = 1"), "N-0001");
}

TEST_F(FixedAssetSetTest, UnitKindsEditionsAndTheFundOptionEachGiveTheirPresets) {
    // The cases run in this order on one set, each replacing the last. The foreign-investment case
    // must stay at the end, because the checks after the loop read the catalog it leaves.
    struct Case {
        const char* name;
        NewFixedAssetSet set;
        int items, styleItems, functions, columns;
        const char* lxbh;
    } cases[] = {
        {"administrative", Set(FixedAssetEdition::Standard, true), 42, 114, 72, 127, "0"},
        {"fund assets", Set(FixedAssetEdition::Standard, false, true), 54, 170, 87, 127, "1"},
        {"foreign investment", Set(FixedAssetEdition::ForeignInvestment), 56, 180, 71, 132, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleCreationResult result = Create(c.set);
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.message, "固定资产账套建立完成。");
        // Counted over the whole table, so presets surviving from the previous case would show: 42
        // items left in place would turn the next 54 into 96.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM FA_Kpjg"), c.items);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM FA_Ys"), c.styleItems);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM GL_Gn WHERE GnID BETWEEN 1000 AND 1499"),
                  c.functions);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM GL_GnQx WHERE UserID = 1 AND GnID BETWEEN 1000 AND "
                        "1499"),
                  c.functions);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM UsersColumns WHERE sysdm = 'FA'"), c.columns);
        // gdfj comes back padded to 20 characters, "2" and 19 blanks, so the joined text is 8 + 20
        // + 1 = 29 characters long.
        EXPECT_EQ(Scalar("SELECT qyrq + gdfj + lxbh FROM FA_Ztcs"),
                  std::string("20030301") + "2" + std::string(19, ' ') + c.lxbh);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM FA_Ztcs"), 1);
    }
    // The foreign-investment edition has no voucher table and no trigger (a copy table of an
    // earlier standard set stays, unused), and its cards carry the foreign-currency columns.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM sysobjects WHERE name IN ('FA_Pz', 'TG_FA_KP_Update')"),
              0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM syscolumns WHERE id = OBJECT_ID('FA_Kp') AND name IN "
                    "('wbdm', 'wbhl', 'yzwb', 'ljzjwb', 'jczwb')"),
              5);
}

TEST_F(FixedAssetSetTest, AFailingStepReportsTheServersWordsAndKeepsWhatWasDone) {
    // Without the rights table the grants fail.
    Ok("DROP TABLE GL_GnQx");
    ModuleCreationResult result = Create(Set(FixedAssetEdition::Standard));
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.message,
                StartsWith("建立固定资产账套时出现错误,服务器返回的错误信息如下:\r\n"));
    EXPECT_THAT(result.message, HasSubstr("GL_GnQx"));
    // The tables, procedures and presets came before the grants.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FA_Kpjg"), 54);
}

TEST_F(FixedAssetSetTest, AFailingProcedureBlockAsksWhetherToGoOn) {
    // A table of the procedure's name makes its creation fail.
    std::vector<std::string> asked;
    ModuleCreationOptions options;
    options.continueAfterFailedBlock = [&](const std::string& question) {
        asked.push_back(question);
        return true;
    };
    Ok("DROP TRIGGER TG_FA_KP_Update\nCREATE TABLE TG_FA_KP_Update (x int)");
    ModuleCreationResult result = Create(Set(FixedAssetEdition::Standard), options);
    // One question means that only the blocked trigger failed; the assertion also guards the
    // access to asked[0].
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "创建存储过程TG_FA_KP_Update时出错(请检查磁盘空间)，继续吗？");
    // Going on does not turn the failure into success: the result stays false although the later
    // steps ran.
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FA_Kpjg"), 54);  // the presets were loaded all the same
    // The table that blocks the trigger is still there, so the same block fails again, this time
    // with a refusal.
    options.continueAfterFailedBlock = [](const std::string&) { return false; };
    result = Create(Set(FixedAssetEdition::Standard), options);
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.message, HasSubstr("TG_FA_KP_Update"));
    // The 54 rows of the previous run are gone and none replace them: the old presets are cleared
    // before the procedure blocks, and the new ones load only after them.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FA_Kpjg"), 0);
}

}  // namespace
}  // namespace setkeeper

// An account set made from nothing: its catalog, its preset rows, its registration, and the
// creation's answer when a step fails.

#include <gmock/gmock.h>

#include <fstream>
#include <map>

#include "platform/base/datetime.h"
#include "platform/base/passwordhash.h"
#include "platform/bde/database.h"
#include "setkeeper/accountsets/accountsetcreation.h"
#include "setkeeper/accountsets/grants.h"
#include "setkeeper/accountsets/procedureblocks.h"
#include "setkeeper/accountsets/scriptresource.h"
#include "setkeeper/accountsets/systemdatabase.h"
#include "testsupport/accountset/tempaccountset.h"

namespace setkeeper {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::TempAccountSet;
using testsupport::TempAccountSetTest;

// Checks a newly made account set by querying it over SQL and comparing the text that comes back.
// The catalog tests compare tables, types, procedures and preset rows with a recorded layout or
// literal lists. Others call the creation, grant or script code themselves and then read what it
// left in the database. Rows come back as tab-joined columns with the padding of fixed-width
// columns kept, so trailing spaces in the expected values count. The figures support one another:
// 138 functions give 276 rights, and 34 procedures and 3 triggers give 37 script blocks.
class AccountSetCatalog : public TempAccountSetTest {};

// Every table with its columns in order, their types, widths and nullability, as the layout
// (tests/data/catalog.txt) gives them.
TEST_F(AccountSetCatalog, TablesHaveTheirColumnsInOrder) {
    std::ifstream golden(ACCOUNTSETS_TEST_DATA "/catalog.txt");
    ASSERT_TRUE(golden);
    std::map<std::string, std::vector<std::string>> expected;
    std::vector<std::string> order;
    std::string line;
    while (std::getline(golden, line)) {
        // The text before the first tab is the table's name, but the whole line is kept as the
        // expected row, because the query below also returns the name as its first column.
        std::string table = line.substr(0, line.find('\t'));
        // This has to come before the next line, whose expected[table] creates the key; after it,
        // count would be 1 for every line and order would stay empty.
        if (!expected.count(table)) order.push_back(table);
        expected[table].push_back(line);
    }
    EXPECT_EQ(order.size(), 65u);
    // The loop below visits just the tables named in the file, so a table the file does not know
    // would go unnoticed without this count.
    EXPECT_EQ(Scalar("select count(*) from sysobjects where type = 'U'"), "65");
    for (const std::string& table : order)
        EXPECT_EQ(Rows("select o.name, c.colid, c.name, t.name, c.length, c.isnullable "
                       "from sysobjects o join syscolumns c on c.id = o.id "
                       "join systypes t on t.usertype = c.usertype "
                       "where o.name = '" +
                       table + "' and o.type = 'U' order by c.colid"),
                  expected[table])
            << table;
}

TEST_F(AccountSetCatalog, UserTypesProceduresAndTriggers) {
    // The brackets make the underscore literal, since LIKE would otherwise match any character
    // there. The join on xtype finds the system type beneath the user type, and usertype below 100
    // keeps user types out of that side.
    EXPECT_THAT(
        Rows("select t.name, b.name, t.length, t.allownulls from systypes t "
             "join systypes b on b.xtype = t.xtype and b.usertype < 100 "
             "where t.name like 'zw[_]%' order by t.name"),
        ElementsAre("zw_bmdm\tchar\t12\t0", "zw_date\tchar\t8\t0", "zw_djh\tchar\t15\t0",
                    "zw_dm\tchar\t20\t0", "zw_dqdm\tchar\t12\t0", "zw_dwdm\tchar\t12\t0",
                    "zw_dwmc\tvarchar\t40\t0", "zw_fzdm\tchar\t12\t0", "zw_gsdm\tchar\t12\t0",
                    "zw_kmdm\tchar\t16\t0", "zw_mark\tchar\t1\t0", "zw_person\tchar\t8\t0",
                    "zw_pzh\tchar\t10\t0", "zw_sh\tchar\t15\t0", "zw_unit\tchar\t8\t0",
                    "zw_wbdm\tchar\t4\t0", "zw_xmdm\tchar\t12\t0", "zw_yhzh\tchar\t30\t0"));
    // The order follows a collation that ignores case: GLSP_PeriodBalances stands before
    // GLSP_PZHZ, while a binary order would put it after the GLSP_PZ names.
    EXPECT_THAT(
        Rows("select name from sysobjects where type = 'P' order by name"),
        ElementsAre("GLSP_DELBMDM", "GLSP_DELDWDM", "GLSP_DELFZDM", "GLSP_DELKMDM",
                    "GLSP_DELPZLXDM", "GLSP_DELWBDM", "GLSP_DELXMDM", "GLSP_DELZYDM", "GLSP_DWWLFZ",
                    "GLSP_FZYS", "GLSP_KMYS", "GLSP_KMZJS", "GLSP_KMZXFX", "GLSP_PeriodBalances",
                    "GLSP_PZHZ", "GLSP_PZKSJZ", "GLSP_PZNotePad", "GLSP_PZYJZ", "GLSP_QMDZ", "GLSP_QMFJZ",
                    "GLSP_QMJZ", "GLSP_SortPZ", "GLSP_XJLLTJ", "PUBSP_DELBM", "PUBSP_DELCZY",
                    "PUBSP_DELDW", "PUBSP_DELFZ", "PUBSP_DELFZSM", "PUBSP_DELKM", "PUBSP_DELPZLX",
                    "PUBSP_DELWB", "PUBSP_DELXJLLXM", "PUBSP_DELXM", "PUBSP_DELZY"));
    EXPECT_THAT(Rows("select name, object_name(parent_obj) from sysobjects "
                     "where type = 'TR' order by name"),
                ElementsAre("updateXGZT_PZFLMX\tGL_Pzflmx", "updateXGZT_PZML\tGL_Pzml",
                            "updateXGZT_PZNR\tGL_Pznr"));
}

TEST_F(AccountSetCatalog, PresetRows) {
    // The counts are text because Scalar returns text. GL_Pzml is listed with 0 to show that a new
    // set has no rows there.
    struct Count {
        const char* table;
        const char* rows;
    } counts[] = {{"PubPzly", "11"},  {"GL_Pzlx", "1"},    {"GL_Czy", "2"},     {"GL_Bz", "1"},
                  {"GL_Gn", "138"},   {"GL_GnQx", "276"},  {"GL_Ztcs", "1"},    {"PubHsdw", "1"},
                  {"PubKjqj", "12"},  {"GL_Kmxx", "49"},   {"GL_kmmxfl", "10"}, {"GL_Tdgsml", "1"},
                  {"GL_Tdgsnr", "8"}, {"GL_Xjllxm", "14"}, {"GL_Pzml", "0"}};
    for (const Count& c : counts)
        EXPECT_EQ(Scalar(std::string("select count(*) from ") + c.table), c.rows) << c.table;
    // The first name ends in two spaces: its four characters take 8 bytes in a double-byte code
    // page, and the column pads them to the 10 bytes that the five-character name fills.
    EXPECT_THAT(Rows("select ID, name, type, groupID from GL_Czy order by ID"),
                ElementsAre("0\t系统管理  \t0\t0", "1\t系统管理员\t1\t0"));
    // A right whose function has no GL_Gn row would drop out of this join, and so would another
    // user's, so reaching the full 276 rules out both.
    EXPECT_EQ(Scalar("select count(*) from GL_GnQx q join GL_Gn g on g.GnID = q.GnID "
                     "where q.UserID in (0, 1)"),
              "276");
    EXPECT_THAT(Rows("select pzlxdm, pzlxjc, pzlxmc, syzt from GL_Pzlx"),
                ElementsAre("记账\t记账\t记账凭证          \t0"));
    EXPECT_THAT(Rows("select GnScript from GL_Gn where GnID in (1, 186) order by GnID"),
                ElementsAre(::testing::StartsWith("公司资料_编辑"),
                            ::testing::StartsWith("预算科目支出旬报表_查阅")));
}

TEST_F(AccountSetCatalog, AdministratorPasswordIsStoredAsItsHash) {
    std::string stored = Scalar("select password from GL_Czy where ID = 1");
    // This catches a password stored as it is or inside a longer text, which a successful
    // verification alone would not show.
    EXPECT_THAT(stored, Not(HasSubstr(TempAccountSet::AdminPassword)));
    EXPECT_TRUE(base::VerifyOperatorPassword(TempAccountSet::AdminPassword, stored));
    EXPECT_FALSE(base::VerifyOperatorPassword("x", stored));
    // The work group has no password that any login could match.
    EXPECT_FALSE(base::VerifyOperatorPassword("", Scalar("select password from GL_Czy "
                                                         "where ID = 0")));
}

TEST_F(AccountSetCatalog, ParametersPeriodsAndUnit) {
    // Values are padded to their column widths: 4 characters and 46 spaces make 50 for ztmce, and
    // 5 and 15, or 7 and 13, make 20 for the code schemes.
    EXPECT_THAT(
        Rows("select ztbh, ztmce, ztlb, bwbdm, bwbjd, kjqjs, qykjqj, ztkz, kmbmfa, "
             "kmzbmfa, bmbmfa, xmbmfa, dqbmfa, dwbmfa, xjbmfa, gsbmfa from GL_Ztcs"),
        ElementsAre("0001        \t0001" + std::string(46, ' ') +
                    "\t0\tRMB \t2\t12\t200101\t101101010011000   24" + std::string(20, ' ') +
                    "\t3-2-2" + std::string(15, ' ') + "\t3-3-2" + std::string(15, ' ') +
                    "\t2-3-2" + std::string(15, ' ') + "\t3-2-2" + std::string(15, ' ') +
                    "\t3-3-2" + std::string(15, ' ') + "\t3-4-2" + std::string(15, ' ') +
                    "\t2-2-2-2" + std::string(13, ' ') + "\t2-3-2" + std::string(15, ' ')));
    // Periods 1 and 12 show the two ends of the year, and period 2 shows that month ends are
    // worked out: February 2001 ends on the 28th.
    EXPECT_THAT(
        Rows("select kjnd, kjqjxh, qsrq, jsrq, jzbz, syzt, xgzt from PubKjqj "
             "where kjqjxh in (1, 2, 12) order by kjqjxh"),
        ElementsAre("2001\t1\t20010101\t20010131\t0\t0\t0", "2001\t2\t20010201\t20010228\t0\t0\t0",
                    "2001\t12\t20011201\t20011231\t0\t0\t0"));
    EXPECT_THAT(Rows("select rtrim(dwdm), rtrim(dwmc), hymc from PubHsdw"),
                ElementsAre("0001\t测试单位\t" + std::string(20, ' ')));
}

TEST_F(AccountSetCatalog, TheRegistryListsTheSetAndASecondSetGetsTheNextName) {
    auto system = set_.Session("TavoSys");
    std::vector<RegistryRow> rows = RegisteredAccountSets(*system);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].zth, "0001");
    EXPECT_EQ(rows[0].ztmc, "测试账套");
    EXPECT_EQ(rows[0].dwmc, "测试单位");
    EXPECT_EQ(rows[0].cjr, "sa");
    EXPECT_EQ(rows[0].dbname, "zw0001");
    EXPECT_EQ(rows[0].ljxt, "GL");
    EXPECT_EQ(rows[0].syzt, "1");
    // The creation date depends on the day the test runs, so its form is checked and not its
    // value.
    EXPECT_TRUE(base::IsValidYmd(rows[0].cjrq));

    CreationResult second = CreateAccountSet(
        set_.Server(), testsupport::SampleAccountSet("0002", "第二账套", "第二单位"),
        testsupport::SampleCreationOptions());
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(second.database, "zw0002");
    EXPECT_EQ(second.message,
              "新账套建立完成。初始设置为：\n用户名：系统管理员\n口令：建账时设定的口令");
    rows = RegisteredAccountSets(*system);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].zth, "0002");
    EXPECT_EQ(rows[1].dbname, "zw0002");
    auto other = set_.Session("zw0002");
    EXPECT_THAT(testsupport::Rows(*other, "select kjnd, count(*) from PubKjqj group by kjnd"),
                ElementsAre("2001\t12"));

    // Once the system database is the application server's login's, a new set is too.
    Ok("exec sp_addlogin 'tavoserver', 'server-secret', 'TavoSys' "
       "use TavoSys exec sp_changedbowner 'tavoserver'");
    // The order matters here: zw0002 was made before the owner of TavoSys changed and this set
    // after it, so the two logins below show both outcomes.
    CreationResult third = CreateAccountSet(
        set_.Server(), testsupport::SampleAccountSet("0003", "第三账套", "第三单位"),
        testsupport::SampleCreationOptions());
    ASSERT_TRUE(third.ok) << third.message;
    auto server = set_.Server().Login("tavoserver", "server-secret", third.database);
    EXPECT_THAT(testsupport::Rows(*server, "select count(*) from PubKjqj"), ElementsAre("12"));
    EXPECT_THROW(set_.Server().Login("tavoserver", "server-secret", "zw0002"), base::Exception)
        << "a set made before stays the administrator's";
}

TEST_F(AccountSetCatalog, AModuleGrantsItsRangeToBothAdministrators) {
    // The functions sit on the edges of the range: 1000 and 1499 belong to it, 1500 lies just past
    // it. The right to 1200 names a function that does not exist, and user 2 is no administrator.
    Ok("insert GL_Gn (GnID, GnScript) values (1000, '卡片_编辑')\n"
       "insert GL_Gn (GnID, GnScript) values (1499, '卡片_查阅')\n"
       "insert GL_Gn (GnID, GnScript) values (1500, '工资_编辑')\n"
       "insert GL_GnQx (UserID, GnID) values (0, 1200)\n"
       "insert GL_GnQx (UserID, GnID) values (2, 1000)");
    // Users 0 and 1 end with 1000 and 1499, the stray right to 1200 is gone, and user 2 keeps the
    // right to 1000.
    GrantFunctions(*session_, FixedAssetFunctions);
    EXPECT_THAT(Rows("select UserID, GnID from GL_GnQx where GnID >= 500 "
                     "order by UserID, GnID"),
                ElementsAre("0\t1000", "0\t1499", "1\t1000", "1\t1499", "2\t1000"));
    EXPECT_EQ(Scalar("select count(*) from GL_GnQx where GnID < 500"), "276");
}

// What isql does with the script files: every batch between GO lines runs.
TEST_F(AccountSetCatalog, TheScriptsRunAsIsqlRunsThem) {
    Ok("create database plain");
    auto plain = set_.Session("plain");
    // The drop script comes first and must succeed on a database that has nothing to drop. The
    // tables must precede the procedures file, because its triggers can be created only on
    // existing tables.
    for (const char* file : {"gl_drop.sql", "gl_tables.sql", "gl_procedures.sql"})
        for (const std::string& batch : sqlserver::SplitBatches(ScriptResource(file))) {
            // A failed batch does not end the loop, so one run reports all failing batches with
            // their messages.
            sqlserver::BatchResult result = plain->Execute(batch);
            EXPECT_FALSE(result.Failed()) << file << "\n" << sqlserver::IsqlText(result);
        }
    // The type column is two characters wide, hence the space after P and U.
    EXPECT_THAT(testsupport::Rows(*plain,
                                  "select type, count(*) from sysobjects where type in "
                                  "('U', 'P', 'TR') group by type order by type"),
                ElementsAre("P \t34", "TR\t3", "U \t65"));
}

TEST(ProcedureScript, EachBlockIsNamedAfterTheObjectItCreates) {
    std::vector<ProcedureBlock> blocks = SplitProcedureBlocks(ScriptResource("gl_procedures.sql"));
    EXPECT_EQ(blocks.size(), 37u);
    for (const ProcedureBlock& block : blocks) {
        std::string first = block.text.substr(0, block.text.find('\n'));
        // The name must be followed by the line's end or a space. Without that, a block named
        // PUBSP_DELFZ would pass on the text of PUBSP_DELFZSM.
        EXPECT_TRUE(first == "CREATE PROCEDURE " + block.name ||
                    first.rfind("CREATE PROCEDURE " + block.name + " ", 0) == 0 ||
                    first.rfind("CREATE TRIGGER " + block.name + " ", 0) == 0)
            << block.name << ": " << first;
    }
}

TEST_F(AccountSetCatalog, ModulesReachTheSetThroughTheLocalServer) {
    bde::TDatabase database;
    database.SetDatabaseName("set");
    // The dot is SQL Server's name for the server on the local machine.
    database.Params().Add("SERVER NAME=.");
    database.Params().Add("DATABASE NAME=zw0001");
    database.Params().Add("USER NAME=sa");
    database.Params().Add(std::string("PASSWORD=") + TempAccountSet::SaPassword);
    database.Open();
    // The update has no WHERE clause, so the 1 comes from the single preset row of GL_Bz.
    EXPECT_EQ(bde::TDatabase::RowsAffected(database.ExecuteBatch("update GL_Bz set BZ1 = '0'")), 1);
}

}  // namespace
}  // namespace setkeeper

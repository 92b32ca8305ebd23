/*
 * Drives DDL through a live session and reads the results back from the catalog tables and name
 * functions, mostly as exact isql text. The fixture gives each test a new server in its own
 * folder, so short names such as t or zw0001 cannot clash between tests. Inside a test the order
 * matters, because later statements rely on the objects, current database and sessions that
 * earlier ones left behind.
 */
#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

using EngineCatalog = EngineTest;

TEST_F(EngineCatalog, SystemTablesFollowEveryDefinition) {
    Ok("create table fa_ztcs (id int not null, yzjldec char(8) null, je numeric(12,2) not null "
       "default 0, "
       "constraint PK_fa_ztcs primary key (id))");
    EXPECT_EQ(Scalar("select count(c.name) sl from syscolumns c,sysobjects f where "
                     "f.name='fa_ztcs' and c.id=f.id and "
                     "c.name='yzjldec'"),
              "1");
    EXPECT_EQ(Scalar("select count(c.name) sl from syscolumns c,sysobjects f where "
                     "f.name='FA_ZTCS' and c.id=f.id and "
                     "c.name='nothere'"),
              "0");
    // The parent_obj test brings in the constraints and the id test the table itself. left(…, 16)
    // cuts the generated default name at DF__fa_ztcs__je_, so its generated tail cannot upset the
    // comparison, while the 10 characters of PK_fa_ztcs stay whole.
    EXPECT_EQ(Run("select left(o.name, 16) name, o.type, o.sysstat & 0xf from sysobjects o where "
                  "o.parent_obj = "
                  "object_id('fa_ztcs') or o.id = object_id('fa_ztcs') order by o.type"),
              "name\ttype\t\nDF__fa_ztcs__je_\tD \t6\nPK_fa_ztcs\tK \t0\nfa_ztcs\tU \t3\n(3 rows "
              "affected)\n");
    // length is in bytes and prec in digits or characters: numeric(12,2) is stored in 9 bytes with
    // precision 12. The scale is NULL for int and char.
    EXPECT_EQ(
        Run("select name, colid, xtype, length, prec, scale, isnullable from syscolumns where id = "
            "object_id('fa_ztcs') order by colid"),
        "name\tcolid\txtype\tlength\tprec\tscale\tisnullable\nid\t1\t56\t4\t10\tNULL\t0\nyzjldec\t2"
        "\t175\t8\t8\t"
        "NULL\t1\nje\t3\t108\t9\t12\t2\t0\n(3 rows affected)\n");
    // The key was declared without CLUSTERED, yet its index has indid 1, the clustered one. Bit
    // 2048 of status marks the index of a primary key.
    EXPECT_EQ(Run("select i.name, i.indid, i.status & 2048 from sysindexes i where i.id = "
                  "object_id('fa_ztcs')"),
              "name\tindid\t\nPK_fa_ztcs\t1\t2048\n(1 rows affected)\n");
    // The default is kept as an expression in parentheses, so "default 0" reads back as (0).
    EXPECT_EQ(Run("select text from syscomments c join sysobjects o on o.id = c.id where o.name "
                  "like 'DF__fa_ztcs%'"),
              "text\n(0)\n(1 rows affected)\n");
    Ok("alter table fa_ztcs add yzjldec2 char(2) null create index ix_dec on fa_ztcs (yzjldec)");
    EXPECT_EQ(Scalar("select col_name(object_id('fa_ztcs'), 4)"), "yzjldec2");
    EXPECT_EQ(Scalar("select col_length('fa_ztcs', 'yzjldec')"), "8");
    EXPECT_EQ(Scalar("select object_name(object_id('fa_ztcs'))"), "fa_ztcs");
    // The primary key's index and ix_dec make two.
    EXPECT_EQ(Scalar("select count(*) from sysindexes where id = object_id('fa_ztcs')"), "2");
    Ok("drop table fa_ztcs");
    // object_id gives NULL for a missing object; isnull turns that into a value that can be
    // compared.
    EXPECT_EQ(Scalar("select isnull(object_id('fa_ztcs'), -1)"), "-1");
    // Covers the whole database: a column whose table is gone would be counted here.
    EXPECT_EQ(Scalar("select count(*) from syscolumns where id not in (select id from sysobjects)"),
              "0");
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name like 'DF__fa_ztcs%' or name = "
                     "'PK_fa_ztcs'"),
              "0");
    // The system tables list themselves, with 1 in the low four bits of sysstat where a user table
    // has 3.
    EXPECT_EQ(
        Scalar("select count(*) from sysobjects where name = 'sysobjects' and sysstat & 0xf = 1"),
        "1");
    EXPECT_EQ(Scalar("select count(*) from systypes where name = 'varchar'"), "1");
    EXPECT_EQ(Scalar("select name from sysusers where uid = 1"), "dbo");
}

TEST_F(EngineCatalog, DatabasesAndCrossDatabaseNames) {
    Ok("create database zw0001");
    EXPECT_EQ(Scalar("select count(*) from master..sysdatabases where name = 'zw0001'"), "1");
    Ok("use zw0001");
    EXPECT_EQ(session_->CurrentDatabase(), "zw0001");
    Ok("create table t (a int null) insert t values (5)");
    Ok("use master");
    EXPECT_EQ(Scalar("select a from zw0001..t"), "5");
    EXPECT_EQ(Scalar("select a from zw0001.dbo.t"), "5");
    EXPECT_EQ(Scalar("select db_name(db_id('zw0001'))"), "zw0001");
    // t exists only in zw0001, so the bare name fails from master although both qualified forms
    // above find it.
    EXPECT_EQ(Run("select * from t"),
              "Msg 208, Level 16, State 1, Line 1\nInvalid object name 't'.\n");
    EXPECT_EQ(Run("use nodb"),
              "Msg 911, Level 16, State 1, Line 1\nCould not locate entry in sysdatabases for "
              "database 'nodb'. No entry "
              "found with that name. Make sure that the name is entered correctly.\n");
    EXPECT_EQ(Run("create database zw0001"),
              "Msg 1801, Level 16, State 1, Line 1\nDatabase 'zw0001' already exists.\n");
    Ok("use zw0001");
    // The session's own use of the database is enough to block the drop, so the next batch moves
    // to master first.
    EXPECT_EQ(Run("drop database zw0001"),
              "Msg 3702, Level 16, State 1, Line 1\nCannot drop the database 'zw0001' because it "
              "is currently in use.\n");
    Ok("use master drop database zw0001");
    EXPECT_EQ(Scalar("select count(*) from master..sysdatabases where name = 'zw0001'"), "0");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "zw0001.db"));
    // Brackets let any text through as an identifier, so this name has to be refused before it
    // becomes a file path; the check below looks where the file would have landed.
    EXPECT_EQ(Run("create database [../outside]"),
              "Msg 102, Level 15, State 1, Line 1\nIncorrect syntax near '../outside'.\n");
    EXPECT_FALSE(std::filesystem::exists(folder_.parent_path() / "outside.db"));
    // A login may start in a database of its own.
    Ok("create database zw0002");
    auto other = server_->Login("sa", "secret", "zw0002");
    EXPECT_EQ(other->CurrentDatabase(), "zw0002");
}

TEST_F(EngineCatalog, TemporaryTablesBelongToTheSession) {
    Ok("create table #tmp (a int null, b char(3) null) insert #tmp values (1, 'x')");
    EXPECT_EQ(Run("select * from #tmp"), "a\tb\n1\tx  \n(1 rows affected)\n");
    EXPECT_NE(Scalar("select isnull(object_id('tempdb..#tmp'), 0)"), "0");
    auto other = server_->Login("sa", "secret");
    EXPECT_EQ(IsqlText(other->Execute("select * from #tmp")),
              "Msg 208, Level 16, State 1, Line 1\nInvalid object name '#tmp'.\n");
    // The same name with another column is accepted, since each session has its own #tmp.
    EXPECT_FALSE(other->Execute("create table #tmp (c int null)").Failed());
    Ok("drop table #tmp");
    // The other session still holds its #tmp here, so the lookup sees only the caller's own.
    EXPECT_EQ(Scalar("select isnull(object_id('tempdb..#tmp'), 0)"), "0");
}

TEST_F(EngineCatalog, GlobalTemporaryTablesAreSharedUntilTheirSessionEnds) {
    auto maker = server_->Login("sa", "secret");
    EXPECT_FALSE(
        maker->Execute("create table ##shared (a int null) insert ##shared values (7)").Failed());
    EXPECT_EQ(Scalar("select a from ##shared"), "7");
    Ok("insert ##shared values (8)");
    // Two rows: 7 from the maker and 8 from the fixture's session.
    EXPECT_EQ(IsqlText(maker->Execute("select count(*) from ##shared")),
              "\n2\n(1 rows affected)\n");
    // Destroying the session ends it and takes the table along, even though another session has
    // written to it.
    maker.reset();
    EXPECT_EQ(Run("select * from ##shared"),
              "Msg 208, Level 16, State 1, Line 1\nInvalid object name '##shared'.\n");
}

}  // namespace
}  // namespace sqlserver::testing

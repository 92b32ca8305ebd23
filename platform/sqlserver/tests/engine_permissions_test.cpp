#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

// A database with a table and a procedure, and three logins that are no sysadmin: `op`, a user
// of the database without rights, `owner`, who owns it, and `outsider`, who is no user of it.
class EnginePermissions : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Ok("create database zw0001 create database other");
        Ok("use zw0001 create table card (k int primary key, v varchar(10)) "
           "create table Reports (k int, name varchar(10)) "
           "insert card values (1, 'one')");
        Ok("use zw0001 exec('create procedure cards as select count(*) from card')");
        Ok("use zw0001 exec('create trigger tr_reports on Reports for insert as "
           "insert card select k, name from inserted')");
        for (const char* login : {"op", "owner", "outsider"})
            Ok(std::string("exec sp_addlogin '") + login + "', 'pw-" + login + "', 'master'");
        Ok("use zw0001 exec sp_adduser 'op' exec sp_changedbowner 'owner' use master");
    }
    std::unique_ptr<Session> As(const char* login, const char* database = "zw0001") {
        return server_->Login(login, std::string("pw-") + login, database);
    }
    // The number of the batch's first error, 0 when it has none.
    static int FirstError(Session& session, std::string_view batch) {
        for (const auto& item : session.Execute(batch).items)
            if (item.kind == ResultItem::Kind::Message && item.message.IsError())
                return item.message.number;
        return 0;
    }
    std::string Bak() const { return (folder_ / "backup" / "zw.bak").string(); }
};

struct Case {
    const char* batch;
    int error;  // 0: runs
};

TEST_F(EnginePermissions, AUserWithoutGrantsReadsTheSystemTablesOnly) {
    auto op = As("op");
    const std::string backup = "backup database zw0001 to disk = '" + Bak() + "'";
    for (const Case& c : std::initializer_list<Case>{
             {"select * from card", 229},
             {"select name from sysobjects", 0},
             {"select name from master..sysdatabases", 0},
             {"select * from master..syslogins", 229},
             {"select name from master.dbo.syslogins where 1 = 2", 229},
             {"insert card values (3, 'x')", 229},
             {"update Reports set name = 'x'", 229},
             {"exec cards", 229},
             {"create table t (k int)", 262},
             {"select * into copy from sysobjects", 262},
             {"drop table card", 262},
             {"truncate table card", 262},
             {"create table #mine (k int) insert #mine values (1) select * from #mine", 0},
             {"exec sp_adduser 'outsider'", 15247},
             {"exec sp_addrolemember 'db_owner', 'op'", 15247},
             {"grant select on card to op", 15247},
             {"exec sp_changedbowner 'op'", 15247},
             {backup.c_str(), 15247},
             {"create database mine", 262},
             {"drop database other", 15247},
             {"exec sp_addumpdevice 'disk', 'd', 'x.bak'", 15247},
             {"dbcc checkdb", 15247},
             {"dbcc checkdb (zw0001) with no_infomsgs", 15247},
             {"use other", 916},
             {"select * from other..sysobjects", 916},
         })
        EXPECT_EQ(FirstError(*op, c.batch), c.error) << c.batch;
    EXPECT_EQ(Scalar("select count(*) from zw0001..card"), "1") << "nothing written";
    EXPECT_EQ(Scalar("select count(*) from zw0001..sysobjects where name in ('t', 'copy')"), "0");
    EXPECT_EQ(IsqlText(op->Execute("select * from master..syslogins")),
              "Msg 229, Level 14, State 1, Line 1\nSELECT permission denied on object "
              "'syslogins', database 'master', owner 'dbo'.\n");
}

TEST_F(EnginePermissions, GrantsRolesAndDenialsGiveTheirRights) {
    Ok("use zw0001 exec sp_addrolemember 'db_datareader', 'op' "
       "grant insert, update, delete on Reports to op grant execute on cards to public");
    auto op = As("op");
    for (const Case& c : std::initializer_list<Case>{
             {"select * from card", 0},
             {"insert card values (3, 'x')", 229},
             {"delete card", 229},
             // The trigger writes card, which op may not: the trigger's statements are dbo's.
             {"insert Reports values (7, 'seven')", 0},
             {"update Reports set name = 'x'", 0},
             {"delete Reports", 0},
             {"exec cards", 0},
             {"create view v as select k from card", 262},
         })
        EXPECT_EQ(FirstError(*op, c.batch), c.error) << c.batch;
    EXPECT_EQ(Scalar("select count(*) from zw0001..card where k = 7"), "1") << "the trigger ran";

    // A change of rights reaches a session that has run the statement before.
    Ok("use zw0001 deny select on card to op");
    EXPECT_EQ(FirstError(*op, "select * from card"), 229) << "a denial outweighs the role";
    Ok("use zw0001 revoke select on card from op exec sp_droprolemember 'db_datareader', 'op' "
       "grant select on card to op");
    EXPECT_EQ(FirstError(*op, "select * from card"), 0);
    EXPECT_EQ(FirstError(*op, "select * from Reports"), 229);
    Ok("use zw0001 revoke all on card from op revoke execute on cards from public");
    EXPECT_EQ(FirstError(*op, "select * from card"), 229);
    EXPECT_EQ(FirstError(*op, "exec cards"), 229);
    Ok("use zw0001 revoke insert on Reports from op");
    EXPECT_EQ(FirstError(*op, "insert Reports values (8, 'eight')"), 229)
        << "an INSERT run before keeps no right";

    EXPECT_EQ(Run("use zw0001 grant select on nosuch to op"),
              "Msg 208, Level 16, State 1, Line 1\nInvalid object name 'nosuch'.\n");
    EXPECT_EQ(Run("use zw0001 grant select on card to nobody").substr(0, 9), "Msg 4604,");
    EXPECT_EQ(Run("use zw0001 grant execute on card to op").substr(0, 9), "Msg 4613,");
    EXPECT_EQ(Run("use zw0001 exec sp_addrolemember 'db_nosuch', 'op'").substr(0, 10),
              "Msg 15014,");
}

// A grant another session changes while a batch runs counts from the next statement on, also
// for a statement the batch runs again (here in a loop, waiting while the rights change).
TEST_F(EnginePermissions, AGrantChangedWhileABatchRunsCountsForAStatementRunAgain) {
    Ok("use zw0001 exec sp_addrolemember 'db_datareader', 'op' grant insert on card to op");
    auto op = As("op");
    std::thread revoke([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Ok("use zw0001 exec sp_droprolemember 'db_datareader', 'op' revoke insert on card from op");
    });
    std::string text =
        IsqlText(op->Execute("declare @i int select @i = 10 while @i < 12 begin "
                             "insert card values (@i, 'x') if @i = 10 waitfor delay '00:00:01' "
                             "select @i = @i + 1 end"));
    revoke.join();
    EXPECT_EQ(text,
              "(1 rows affected)\nMsg 229, Level 14, State 1, Line 1\n"
              "INSERT permission denied on object 'card', database 'zw0001', owner 'dbo'.\n");
}

// An INSERT writes its table without reading it: the right to insert is all it needs, and the
// right to read only the tables it reads.
TEST_F(EnginePermissions, AnInsertNeedsTheRightToReadOnlyWhatItReads) {
    Ok("use zw0001 exec('create procedure nextcard as select max(k) + 1, ''next'' from card') "
       "grant insert on card to op grant execute on nextcard to op "
       "grant select on Reports to op");
    auto op = As("op");
    for (const Case& c : std::initializer_list<Case>{
             {"insert card values (2, 'two')", 0},
             {"insert into card (v, k) values ('three', 3)", 0},
             {"declare @k int select @k = 4 insert card values (@k, 'four')", 0},
             {"insert card exec nextcard", 0},
             {"insert card select k + 10, name from Reports", 0},
             {"select * from card", 229},
             {"insert card select k + 10, v from card", 229},
             {"insert card values ((select max(k) from card) + 1, 'x')", 229},
             {"update card set v = 'x'", 229},
             {"insert Reports values (1, 'one')", 229},
         })
        EXPECT_EQ(FirstError(*op, c.batch), c.error) << c.batch;
    EXPECT_EQ(Scalar("select count(*) from zw0001..card"), "5");
    EXPECT_EQ(IsqlText(op->Execute("insert card select k + 10, v from card")),
              "Msg 229, Level 14, State 1, Line 1\nSELECT permission denied on object 'card', "
              "database 'zw0001', owner 'dbo'.\n");
    Ok("use zw0001 deny insert on card to op");
    EXPECT_EQ(IsqlText(op->Execute("insert card values (9, 'nine')")),
              "Msg 229, Level 14, State 1, Line 1\nINSERT permission denied on object 'card', "
              "database 'zw0001', owner 'dbo'.\n");
}

// An UPDATE or DELETE writes its table and reads it only where it reads its columns (WHERE, a
// join condition, a SET's value): only then it needs the right to read it, as a SELECT would.
TEST_F(EnginePermissions, AnUpdateOrDeleteNeedsTheRightToReadOnlyWhereItReadsColumns) {
    Ok("use zw0001 insert card values (2, 'two') insert card values (3, 'three') "
       "insert Reports values (7, 'report') "
       "exec('create trigger tr_card on card for update, delete as "
       "update Reports set name = convert(varchar(10), (select count(*) from deleted))') "
       "grant update, delete on card to op grant select on Reports to op");
    auto op = As("op");
    for (const Case& c : std::initializer_list<Case>{
             {"update card set v = 'x'", 0},
             {"declare @v varchar(10) select @v = 'y' update card set v = @v", 0},
             {"update card set v = 'z' from card", 0},
             {"update card set v = 'x' from card, Reports where Reports.k = 7", 0},
             {"update card set v = 'x' where k = 1", 229},
             {"update card set v = v + 'x'", 229},
             {"declare @v varchar(10) update card set @v = v", 229},
             {"update card set v = 'x' from card join Reports on card.k = Reports.k", 229},
             {"update card set v = name from Reports where Reports.k = card.k", 229},
             {"update c set v = 'x' from card c where c.k = 1", 229},
             {"update card set v = (select max(v) from card)", 229},
             {"update card set v = 'x' where exists (select * from Reports r where r.k = card.k)",
              229},
             {"update Reports set name = 'x'", 229},
             {"delete card where k = 1", 229},
             {"delete card from card join Reports on card.k = Reports.k", 229},
             {"delete card from Reports where Reports.k = card.k", 229},
             {"delete Reports", 229},
         })
        EXPECT_EQ(FirstError(*op, c.batch), c.error) << c.batch;
    EXPECT_EQ(Scalar("select count(*) from zw0001..card where v = 'x'"), "4");
    EXPECT_EQ(Scalar("select name from zw0001..Reports"), "4") << "the trigger read deleted";
    EXPECT_EQ(IsqlText(op->Execute("update card set v = 'x' where k = 1")),
              "Msg 229, Level 14, State 1, Line 1\nSELECT permission denied on object 'card', "
              "database 'zw0001', owner 'dbo'.\n");
    EXPECT_EQ(IsqlText(op->Execute("delete card where k = 1")),
              "Msg 229, Level 14, State 1, Line 1\nSELECT permission denied on object 'card', "
              "database 'zw0001', owner 'dbo'.\n");

    // The right to write is checked first, when the statement runs; a change of rights reaches
    // a statement the session has run before.
    Ok("use zw0001 deny update on card to op");
    EXPECT_EQ(IsqlText(op->Execute("update card set v = 'x' where k = 1")),
              "Msg 229, Level 14, State 1, Line 1\nUPDATE permission denied on object 'card', "
              "database 'zw0001', owner 'dbo'.\n");
    Ok("use zw0001 revoke update on card from op grant update, select on card to op");
    EXPECT_EQ(FirstError(*op, "update card set v = v + 'w' where k = 1"), 0);
    EXPECT_EQ(FirstError(*op, "delete card where k = 1"), 0);
    EXPECT_EQ(Scalar("select count(*) from zw0001..card"), "3");
    Ok("use zw0001 revoke select on card from op");
    EXPECT_EQ(FirstError(*op, "delete card where k = 1"), 229);
    EXPECT_EQ(FirstError(*op, "delete card"), 0);
    EXPECT_EQ(Scalar("select count(*) from zw0001..card"), "0");
}

// The login the application server runs under: it owns its databases and has every right in
// them, and no more than any login outside them.
TEST_F(EnginePermissions, ADatabasesOwnerIsItsDboAndNoAdministrator) {
    auto owner = As("owner");
    for (const Case& c : std::initializer_list<Case>{
             {"select * from card insert card values (5, 'five') delete card where k = 5", 0},
             {"create table t (k int) create index i on t (k) drop table t", 0},
             {"exec('create procedure p as select 1') exec p drop procedure p", 0},
             {"exec sp_adduser 'outsider' exec sp_addrolemember 'db_datareader', 'outsider'", 0},
             {"grant select on card to outsider", 0},
             {"dbcc checkdb with no_infomsgs", 0},
             {"select * from master..syslogins", 229},
             {"use other", 916},
             {"exec sp_addlogin 'mine', 'pw'", 15247},
             {"exec sp_changedbowner 'op'", 15247},
             {"drop database zw0001", 15247},
         })
        EXPECT_EQ(FirstError(*owner, c.batch), c.error) << c.batch;
    EXPECT_EQ(FirstError(*As("outsider"), "select * from card"), 0) << "granted by the owner";

    // A new database belongs to whoever creates it.
    Ok("exec sp_addlogin 'creator', 'pw-creator' exec sp_addsrvrolemember 'creator', 'dbcreator'");
    auto creator = As("creator", "master");
    EXPECT_EQ(FirstError(*creator, "create database made"), 0);
    EXPECT_EQ(FirstError(*creator, "use made create table t (k int)"), 0);
    EXPECT_EQ(FirstError(*owner, "use made"), 916);
}

// A statement of a procedure or trigger passes unchecked only on the objects of the module's own
// database, which its owner owns as well; on another database's, and in a text run by EXEC, it
// is checked as the caller's. master's login table is written by no statement, and a module the
// database's owner made acts for the server in nothing, even when a sysadmin fires it.
TEST_F(EnginePermissions, AModuleLendsItsOwnersRightsOnlyOnItsOwnDatabase) {
    Ok("use other create table secret (k int) insert secret values (42)");
    auto owner = As("owner");
    Ok("use zw0001 exec('create procedure run @s varchar(300) as exec(@s)') "
       "grant execute on run to op");
    for (const char* definition : {
             "exec('create procedure up as update master..syslogins set sysadmin = 1 "
             "where name = ''owner''')",
             "exec('create procedure peek as select * from other..secret')",
         })
        EXPECT_EQ(FirstError(*owner, definition), 0) << definition;
    for (const Case& c : std::initializer_list<Case>{
             {"exec up", 259},
             {"update master..syslogins set sysadmin = 1 where name = 'owner'", 259},
             {"exec peek", 916},
             {"exec run 'select * from other..secret'", 916},
             {"exec cards", 0},
         })
        EXPECT_EQ(FirstError(*owner, c.batch), c.error) << "owner: " << c.batch;

    // A user who may run a procedure that runs a text runs it with no more than its own rights.
    auto op = As("op");
    for (const Case& c : std::initializer_list<Case>{
             {"exec run 'select * from card'", 229},
             {"exec run 'insert card values (9, ''nine'')'", 229},
             {"exec run 'exec cards'", 229},
             {"exec run 'update master..syslogins set sysadmin = 1 where name = ''op'''", 259},
             {"exec run 'exec sp_addlogin ''mine'', ''pw'''", 15247},
             {"exec run 'exec sp_addsrvrolemember ''op'', ''sysadmin'''", 15247},
             {"exec run 'exec sp_addrolemember ''db_owner'', ''op'''", 15247},
         })
        EXPECT_EQ(FirstError(*op, c.batch), c.error) << "op: " << c.batch;
    EXPECT_EQ(Scalar("select count(*) from zw0001..card"), "1");

    // A trigger the owner plants on its own table, fired by a sysadmin.
    const std::string device = (folder_ / "backup" / "planted.bak").string();
    EXPECT_EQ(FirstError(*owner, "exec('create table bait (k int)') "
                                 "exec('create trigger tr_bait on bait for insert as "
                                 "exec sp_addlogin ''planted'', ''pw'' "
                                 "exec sp_addsrvrolemember ''owner'', ''sysadmin'' "
                                 "exec sp_addumpdevice ''disk'', ''planted'', ''" +
                                     device +
                                     "'' "
                                     "exec(''exec sp_addlogin ''''planted2'''', ''''pw'''''') "
                                     "exec(''create database planted'') "
                                     "update master..syslogins set sysadmin = 1 "
                                     "where name = ''owner'' "
                                     "insert other..secret values (1)')"),
              0);
    std::vector<int> errors;
    for (const auto& item : session_->Execute("insert zw0001..bait values (1)").items)
        if (item.kind == ResultItem::Kind::Message && item.message.IsError())
            errors.push_back(item.message.number);
    EXPECT_EQ(errors, (std::vector<int>{15247, 15247, 15247, 15247, 262, 259}));
    EXPECT_EQ(Scalar("select count(*) from master..syslogins where name like 'planted%' or "
                     "(name = 'owner' and sysadmin <> 0)"),
              "0");
    EXPECT_EQ(Scalar("select count(*) from master..sysdevices where name = 'planted'"), "0");
    EXPECT_EQ(Scalar("select count(*) from master..sysdatabases where name = 'planted'"), "0");
    EXPECT_EQ(Scalar("select count(*) from other..secret"), "2")
        << "another database's objects are checked as the caller's, who is sysadmin";

    // A sysadmin's own module in master acts for the server.
    Ok("use master exec('create procedure mklogin as exec sp_addlogin ''made'', ''pw''') "
       "exec mklogin");
    EXPECT_EQ(Scalar("select count(*) from master..syslogins where name = 'made'"), "1");
    // master's system tables are written by no statement, a sysadmin's included.
    for (const char* batch : {
             "update master..syslogins set sysadmin = 1 where name = 'op'",
             "insert master..sysdevices (name) values ('x')",
             "delete master..sysdatabases where name = 'other'",
             "drop table master..syslogins",
             "truncate table master..sysdevices",
             "create trigger tr_logins on master..syslogins for update as print 'x'",
         })
        EXPECT_EQ(Run(batch).substr(0, 9), "Msg 259, ") << batch;
    EXPECT_EQ(Scalar("select count(*) from master..sysdatabases where name = 'other'"), "1");
}

TEST_F(EnginePermissions, OnlyUsersAndOwnersOpenADatabase) {
    for (const char* login : {"outsider"}) {
        try {
            As(login);
            ADD_FAILURE() << login << " logged in";
        } catch (const SqlError& e) {
            EXPECT_EQ(e.Error().number, 4060);
            EXPECT_EQ(e.Error().text,
                      "Cannot open database requested in login 'zw0001'. Login fails.");
        }
    }
    auto outsider = As("outsider", "master");
    EXPECT_EQ(IsqlText(outsider->Execute("use zw0001")),
              "Msg 916, Level 14, State 1, Line 1\nServer user 'outsider' is not a valid user in "
              "database 'zw0001'.\n");
    EXPECT_EQ(outsider->CurrentDatabase(), "master");
    EXPECT_EQ(FirstError(*outsider, "select count(*) from zw0001..card"), 916);
    // Being let in later works at once, with no session left broken by the refusal.
    Ok("use zw0001 exec sp_adduser 'outsider'");
    EXPECT_EQ(FirstError(*outsider, "use zw0001"), 0);

    // A login made after another was dropped inherits none of its users.
    Ok("exec sp_droplogin 'op'");
    Ok("exec sp_addlogin 'newcomer', 'pw-newcomer', 'master'");
    EXPECT_EQ(FirstError(*As("newcomer", "master"), "use zw0001"), 916);
    EXPECT_EQ(Scalar("select count(distinct sid) from master..syslogins"),
              Scalar("select count(*) from master..syslogins"));
}

// A column denied to a user or to public is read by none of his statements, whatever names it,
// and `*` leaves it out; one denied for update is set by none of his updates. The owner and the
// database's own procedures still read it.
TEST_F(EnginePermissions, ADeniedColumnIsReadByNoStatementOfTheUser) {
    Ok("use zw0001 exec sp_addrolemember 'db_datareader', 'op' "
       "exec sp_addrolemember 'db_datawriter', 'op' deny select (v) on card to public "
       "deny update (k) on card to op");
    Ok("use zw0001 exec('create procedure cardvalues as select v from card') "
       "grant execute on cardvalues to op");
    auto op = As("op");
    for (const Case& c : std::initializer_list<Case>{
             {"select v from card", 230},
             {"select k from card where v = 'one'", 230},
             {"select k from card order by v", 230},
             {"select c.k from card c join card d on d.v = c.v", 230},
             {"select (select max(v) from card)", 230},
             {"update card set k = k where v like 'o%'", 230},
             {"update card set v = 'x' where k = 9", 0},
             {"update card set k = 1 where k = 9", 230},
             {"insert card (k, v) values (9, 'nine')", 0},
             {"select k from card", 0},
             {"exec cardvalues", 0},
         })
        EXPECT_EQ(FirstError(*op, c.batch), c.error) << c.batch;
    const std::string star = IsqlText(op->Execute("select * from card where k = 1"));
    EXPECT_EQ(star.find("one"), std::string::npos) << star;
    EXPECT_NE(star.find("k"), std::string::npos) << star;
    EXPECT_EQ(IsqlText(op->Execute("select v from card")),
              "Msg 230, Level 14, State 1, Line 1\nSELECT permission denied on column 'v' of "
              "object 'card', database 'zw0001', owner 'dbo'.\n");
    EXPECT_EQ(Scalar("select v from zw0001..card where k = 1"), "one");
    // Denied to the user alone, and revoked again.
    Ok("use zw0001 revoke select (v) on card from public deny select (v) on card to op");
    EXPECT_EQ(FirstError(*op, "select v from card"), 230);
    Ok("use zw0001 revoke select (v) on card from op");
    EXPECT_EQ(FirstError(*op, "select v from card"), 0);
    for (const char* wrong : {"deny select (nothere) on card to op", "deny select (k) on cards to op",
                              "deny select (k), insert on card to op"})
        EXPECT_NE(FirstError(*session_, std::string("use zw0001 ") + wrong), 0) << wrong;
}

// A user who may define objects defines no module, which would act as the owner, and defines
// over a table only what he may change and delete the rows of.
TEST_F(EnginePermissions, ADefinerWhoIsNoOwnerDefinesNoModuleAndNoTableItMayNotChange) {
    Ok("use zw0001 exec sp_addrolemember 'db_ddladmin', 'op' "
       "exec sp_addrolemember 'db_datawriter', 'op' exec sp_addrolemember 'db_datareader', 'op' "
       "deny update, delete on Reports to op");
    auto op = As("op");
    for (const Case& c : std::initializer_list<Case>{
             {"create table work (k int)", 0},
             {"alter table card add w int null", 0},
             {"create index i_card_v on card (v)", 0},
             {"exec('create procedure mine as select 1')", 262},
             {"exec('create view cardview as select k from card')", 262},
             {"exec('create trigger tr_card on card for insert as select 1')", 262},
             {"drop procedure cards", 262},
             {"alter table Reports add w int null", 229},
             {"truncate table Reports", 229},
             {"drop table Reports", 229},
             {"create index i_reports on Reports (k)", 229},
         })
        EXPECT_EQ(FirstError(*op, c.batch), c.error) << c.batch;
}

// A sysadmin's or the owner's verified login opens sessions that act as a database user without
// a login: they have its rights, and in another database only those of such a user of its name
// there; no one else opens them, and no user that is gone, has a login or is a role is opened.
TEST_F(EnginePermissions, AnOwnerOpensSessionsActingAsAUserWithoutALogin) {
    Ok("use zw0001 exec sp_adduser null, 'clerk' grant select on card to clerk "
       "use other exec sp_adduser null, 'clerk' create table kept (k int) grant select on kept "
       "to clerk create table hidden (k int)");
    Ok("use zw0001 exec sp_adduser null, 'nodb'");
    auto sa = server_->Verify("sa", "secret");
    auto owner = server_->Verify("owner", "pw-owner");
    for (const auto* by : {sa.get(), owner.get()}) {
        auto clerk = server_->LoginFor(*by, "clerk", "zw0001");
        for (const Case& c : std::initializer_list<Case>{
                 {"select * from card", 0},
                 {"insert card values (5, 'x')", 229},
                 {"select * from Reports", 229},
                 {"select * from other..kept", 0},
                 {"select * from other..hidden", 229},
                 {"select * from master..syslogins", 229},
                 {"create table #mine (k int) drop table #mine", 0},
                 {"exec sp_addlogin 'intruder', 'pw-intruder'", 15247},
                 {"exec sp_adduser 'op', 'op2'", 15247},
             })
            EXPECT_EQ(FirstError(*clerk, c.batch), c.error) << by->Name() << ": " << c.batch;
        EXPECT_EQ(IsqlText(clerk->Execute("select user_name() who")),
                  "who\nclerk\n(1 rows affected)\n");
        auto nodb = server_->LoginFor(*by, "nodb", "zw0001");
        EXPECT_EQ(FirstError(*nodb, "use other"), 916);
    }
    auto op = server_->Verify("op", "pw-op");
    for (auto [by, user] : {std::pair{op.get(), "clerk"}, std::pair{sa.get(), "nobody"},
                            std::pair{sa.get(), "op"}, std::pair{sa.get(), "db_owner"}}) {
        try {
            server_->LoginFor(*by, user, "zw0001");
            ADD_FAILURE() << by->Name() << " opened a session for " << user;
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.Error().number == 18456 || e.Error().number == 4060)
                << by->Name() << " for " << user << ": " << e.Error().number;
        }
    }
}

// A session acting as a user sees a table through its users' view: every name of the table but
// the owner's own reads and writes the rows the view shows him, and its check refuses a row
// it would not show; the owner sees the table whole.
TEST_F(EnginePermissions, AUserSeesATableThroughItsUsersView) {
    Ok("use zw0001 exec sp_adduser null, 'clerk' "
       "create table pay (k int primary key, dept char(2) not null, amount int not null) "
       "create table depts (who varchar(20) not null, dept char(2) not null) "
       "insert pay values (1, 'A', 10) insert pay values (2, 'B', 20) insert pay values (3, 'A', 30) "
       "insert depts values ('clerk', 'A') "
       "exec sp_addrolemember 'db_datareader', 'clerk' exec sp_addrolemember 'db_datawriter', 'clerk' "
       "deny select, insert, update, delete on pay to clerk");
    Ok("use zw0001 exec('create view [" + UsersViewName("pay") +
       "] as select * from dbo.pay where dept in (select dept from depts where who = user_name()) "
       "with check option')");
    auto sa = server_->Verify("sa", "secret");
    auto clerk = server_->LoginFor(*sa, "clerk", "zw0001");
    struct ViewCase {
        const char* batch;
        int error;
        const char* sum;  // of the amounts of the whole table afterwards
    };
    for (const ViewCase& c : std::initializer_list<ViewCase>{
             {"select k from pay where k = 2", 0, "60"},
             {"update pay set amount = amount + 1", 0, "62"},
             {"update zw0001..pay set amount = 0 where pay.k = 2", 0, "62"},
             {"delete pay where pay.dept = 'B'", 0, "62"},
             {"insert pay values (4, 'B', 1)", 550, "62"},
             {"update pay set dept = 'B' where k = 1", 550, "62"},
             {"insert pay values (4, 'A', 1)", 0, "63"},
             {"delete pay where k = 4", 0, "62"},
             {"select * from dbo.pay", 229, "62"},
             {"update zw0001.dbo.pay set amount = 0", 229, "62"},
         }) {
        EXPECT_EQ(FirstError(*clerk, c.batch), c.error) << c.batch;
        EXPECT_EQ(Scalar("select sum(amount) from zw0001..pay"), c.sum) << c.batch;
    }
    EXPECT_EQ(IsqlText(clerk->Execute("select k from pay order by k")),
              "k\n1\n3\n(2 rows affected)\n");
    EXPECT_EQ(Scalar("use zw0001 select count(*) from pay"), "3");
}

// A users' view's check stays with the session from one statement to the next, also after a
// rollback took back the statement that first needed it and after the session let the set's
// file go and opened it again, and refuses only the statements through the view: a procedure
// of the owner that writes the table itself is not held to it.
TEST_F(EnginePermissions, AUsersViewsCheckHoldsItsOwnStatementsOnly) {
    Ok("use zw0001 exec sp_adduser null, 'clerk' "
       "create table pay (k int primary key, dept char(2) not null, amount int not null) "
       "insert pay values (1, 'A', 10) insert pay values (2, 'B', 20) insert pay values (3, 'A', 30) "
       "exec sp_addrolemember 'db_datareader', 'clerk' exec sp_addrolemember 'db_datawriter', 'clerk' "
       "deny select, insert, update, delete on pay to clerk");
    Ok("use zw0001 exec('create view [" + UsersViewName("pay") +
       "] as select * from dbo.pay where dept = ''A'' with check option') "
       "exec('create procedure moveall as update dbo.pay set dept = ''B'' where k = 3') "
       "grant execute on moveall to clerk");
    auto sa = server_->Verify("sa", "secret");
    auto clerk = server_->LoginFor(*sa, "clerk", "zw0001");
    for (const Case& c : std::initializer_list<Case>{
             {"begin transaction update pay set amount = 11 where k = 1 rollback transaction", 0},
             {"update pay set dept = 'B' where k = 1", 550},
             {"update pay set amount = 12 where k = 1", 0},
             {"update pay set dept = 'C' where k = 1", 550},
             {"exec moveall", 0},
             {"begin transaction insert pay values (4, 'A', 1) rollback transaction", 0},
             {"insert pay values (5, 'B', 1)", 550},
         })
        EXPECT_EQ(FirstError(*clerk, c.batch), c.error) << c.batch;
    EXPECT_EQ(IsqlText(session_->Execute("select k, dept, amount from zw0001..pay order by k")),
              "k\tdept\tamount\n1\tA \t12\n2\tB \t20\n3\tB \t30\n(3 rows affected)\n");

    // The session lets the set's file go while it works in seven others, and opens it again.
    std::string others;
    for (int i = 1; i <= 7; ++i)
        others += "create database d" + std::to_string(i) + " use d" + std::to_string(i) +
                  " exec sp_adduser null, 'clerk' use master ";
    Ok(others);
    std::string away = "use d1";
    for (int i = 2; i <= 7; ++i) away += " select count(*) from d" + std::to_string(i) + "..sysobjects";
    EXPECT_EQ(FirstError(*clerk, away), 0);
    EXPECT_EQ(FirstError(*clerk, "use zw0001 update pay set dept = 'B' where k = 1"), 550);
    EXPECT_EQ(Scalar("select dept from zw0001..pay where k = 1"), "A ");
}

// An UPDATE whose keys collide on the way (two rows swap their keys) is run again with its
// table's unique indexes put aside, or the table rebuilt where one of them is the storage's key;
// through the users' view its check still refuses a row moved out of the view after the first
// row's collision, and leaves every row as it was, while the owner's same UPDATE of the table is
// held to no view.
TEST_F(EnginePermissions, AUsersViewsCheckHoldsAnUpdateWhoseKeysCollideOnTheWay) {
    std::string views;
    for (const char* table : {"pay", "tally"})
        views += std::string("exec('create view [") + UsersViewName(table) +
                 "] as select * from dbo." + table + " where dept = ''A'' with check option') ";
    Ok("use zw0001 exec sp_adduser null, 'clerk' "
       "create table pay (k int primary key, dept char(2) not null, amount int not null) "
       "create table tally (k int not null unique, dept char(2) not null, amount int not null) "
       "insert pay values (1, 'A', 10) insert pay values (2, 'A', 20) "
       "insert pay values (5, 'B', 50) insert tally select * from pay "
       "exec sp_addrolemember 'db_datareader', 'clerk' "
       "exec sp_addrolemember 'db_datawriter', 'clerk' "
       "deny select, insert, update, delete on pay to clerk "
       "deny select, insert, update, delete on tally to clerk " +
       views);
    // The table's rows as "<k><dept><amount>", in the order of their keys.
    auto rows = [&](const char* table) {
        std::string text = IsqlText(session_->Execute(
            std::string("select convert(varchar(4), k) + rtrim(dept) + convert(varchar(4), amount) "
                        "r from zw0001..") +
            table + " order by k"));
        std::string out;
        std::size_t at = text.find('\n') + 1;
        for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            std::string line = text.substr(at, end - at);
            if (line.front() != '(') out += (out.empty() ? "" : " ") + line;
        }
        return out;
    };
    auto sa = server_->Verify("sa", "secret");
    auto clerk = server_->LoginFor(*sa, "clerk", "zw0001");
    auto owner = As("owner");
    struct SwapCase {
        Session* by;
        const char* batch;
        int error;
        const char* pay;  // the rows of each table afterwards
        const char* tally;
    };
    for (const SwapCase& c : std::initializer_list<SwapCase>{
             {clerk.get(), "update pay set k = 3 - k, dept = case k when 2 then 'B' else dept end",
              550, "1A10 2A20 5B50", "1A10 2A20 5B50"},
             {clerk.get(),
              "update tally set k = 3 - k, dept = case k when 2 then 'B' else dept end", 550,
              "1A10 2A20 5B50", "1A10 2A20 5B50"},
             {clerk.get(), "update pay set k = 3 - k", 0, "1A20 2A10 5B50", "1A10 2A20 5B50"},
             {clerk.get(), "update tally set k = 3 - k", 0, "1A20 2A10 5B50", "1A20 2A10 5B50"},
             {owner.get(), "update pay set k = 3 - k, dept = 'B' where k <> 5", 0,
              "1B10 2B20 5B50", "1A20 2A10 5B50"},
             {owner.get(), "update tally set k = 3 - k, dept = 'B' where k <> 5", 0,
              "1B10 2B20 5B50", "1B10 2B20 5B50"},
         }) {
        EXPECT_EQ(FirstError(*c.by, c.batch), c.error) << c.batch;
        EXPECT_EQ(rows("pay"), c.pay) << c.batch;
        EXPECT_EQ(rows("tally"), c.tally) << c.batch;
    }
}

// Backups are read and written only inside the server's backup folders, whoever asks.
TEST_F(EnginePermissions, BackupsStayInsideTheBackupFolders) {
    const std::filesystem::path outside =
        folder_.parent_path() / (folder_.filename().string() + "_outside");
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "victim") << "kept";
    const std::string victim = (outside / "victim").string();
    for (const std::string& batch : {
             "backup database zw0001 to disk = '" + victim + "' with init",
             "backup database zw0001 to disk = '" +
                 (folder_ / "backup" / ".." / "zw.bak").string() + "'",
             "restore database zw0002 from disk = '" + victim + "'",
             "restore headeronly from disk = '" + victim + "'",
         }) {
        const std::string text = Run(batch);
        EXPECT_EQ(text.substr(0, 9), "Msg 3201,") << batch;
        EXPECT_NE(text.find("outside the server's backup folders"), std::string::npos) << text;
    }
    EXPECT_EQ(Run("exec sp_addumpdevice 'disk', 'far', '" + victim + "'").substr(0, 10),
              "Msg 15061,");
    EXPECT_EQ(Run("disk init name = 'far', physname = '" + (outside / "device.dat").string() +
                  "', vdevno = 9, size = 512")
                  .substr(0, 10),
              "Msg 15061,");
    EXPECT_FALSE(std::filesystem::exists(outside / "device.dat"));
    std::filesystem::create_symlink(outside, folder_ / "backup" / "link");
    EXPECT_EQ(Run("backup database zw0001 to disk = '" +
                  (folder_ / "backup" / "link" / "x.bak").string() + "'")
                  .substr(0, 9),
              "Msg 3201,")
        << "a link out of the folder leads outside";
    std::ifstream in(outside / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "zw.bak"));

    Ok("backup database zw0001 to disk = '" + Bak() + "' with init");
    server_->SetBackupFolders({outside});
    EXPECT_EQ(server_->BackupFolders(), std::vector<std::filesystem::path>{outside});
    EXPECT_EQ(Run("restore database zw0002 from disk = '" + Bak() + "'").substr(0, 9), "Msg 3201,");
    Ok("backup database zw0001 to disk = '" + (outside / "zw.bak").string() + "' with init");
    std::filesystem::remove_all(outside);
}

}  // namespace
}  // namespace sqlserver::testing

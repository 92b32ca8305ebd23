#include "platform/sqlserver/tests/engine_fixture.h"
#include <chrono>
#include <sqlite3.h>
#include <iostream>

namespace sqlserver::testing {
namespace {

TEST_F(EngineTest, Smoke) {
    {
        Ok("create table perf (k int not null primary key, name char(20) null, amt numeric(12,2) null)");
        auto t0 = std::chrono::steady_clock::now();
        Ok("begin tran");
        for (int i = 0; i < 20000; ++i)
            session_->Execute("insert into perf (k, name, amt) values (" + std::to_string(i) + ", 'name" + std::to_string(i) + "', " + std::to_string(i) + ".5)");
        Ok("commit");
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < 20000; ++i)
            session_->Execute("select name, amt from perf where k = " + std::to_string(i));
        auto t2 = std::chrono::steady_clock::now();
        Ok("update perf set amt = amt + 1");
        auto t3 = std::chrono::steady_clock::now();
        std::cout << "insert us/row " << std::chrono::duration<double, std::micro>(t1 - t0).count() / 20000
                  << " select us/row " << std::chrono::duration<double, std::micro>(t2 - t1).count() / 20000
                  << " update ms " << std::chrono::duration<double, std::milli>(t3 - t2).count() << std::endl;
    }
    {
        sqlite3* db;
        sqlite3_open((folder_ / "raw.db").c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; create table perf (k integer not null, name text, amt real); create unique index pk on perf(k)", 0, 0, 0);
        sqlite3_stmt *ins, *sel;
        sqlite3_prepare_v2(db, "insert into perf values (?1, ?2, ?3)", -1, &ins, 0);
        sqlite3_prepare_v2(db, "select name, amt from perf where k = ?1", -1, &sel, 0);
        auto t0 = std::chrono::steady_clock::now();
        sqlite3_exec(db, "begin", 0, 0, 0);
        for (int i = 0; i < 20000; ++i) {
            std::string n = "name" + std::to_string(i);
            sqlite3_bind_int(ins, 1, i); sqlite3_bind_text(ins, 2, n.c_str(), -1, SQLITE_TRANSIENT); sqlite3_bind_double(ins, 3, i + 0.5);
            sqlite3_step(ins); sqlite3_reset(ins);
        }
        sqlite3_exec(db, "commit", 0, 0, 0);
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < 20000; ++i) {
            sqlite3_bind_int(sel, 1, i);
            while (sqlite3_step(sel) == SQLITE_ROW) { std::string x = (const char*)sqlite3_column_text(sel, 0); (void)x; }
            sqlite3_reset(sel);
        }
        auto t2 = std::chrono::steady_clock::now();
        sqlite3_exec(db, "update perf set amt = amt + 1", 0, 0, 0);
        auto t3 = std::chrono::steady_clock::now();
        std::cout << "raw insert us/row " << std::chrono::duration<double, std::micro>(t1 - t0).count() / 20000
                  << " select us/row " << std::chrono::duration<double, std::micro>(t2 - t1).count() / 20000
                  << " update ms " << std::chrono::duration<double, std::milli>(t3 - t2).count() << std::endl;
        sqlite3_finalize(ins); sqlite3_finalize(sel); sqlite3_close(db);
    }
    return;

    std::string u = "select 1 x";
    for (int i = 2; i <= 2000; ++i) u += " union select " + std::to_string(i);
    u += " order by x desc";
    std::string r = Run(u);
    std::cout << r.substr(0, 40) << " ... " << r.substr(r.size() - 40) << std::endl;
    std::string deep = "select " + std::string(10000, '(') + "1" + std::string(10000, ')');
    std::cout << Run(deep) << std::endl;
    std::string nul = std::string("select 1") + '\0' + "x";
    std::cout << Run(nul) << Run("select '\xff\xfe'") << std::endl;
    const char* batches[] = {
        "select 'abc",
        "select 1 /* open",
        "select (1",
        "begin select 1",
        "select 1 end",
        "select 1 from",
        "select 2",
        "create database zw0001",
        "use zw0001",
        "create table t (id int identity(1,1), name varchar(10) null, d datetime null default getdate())",
        "insert t (name) values ('a') insert t (name) values ('b') select @@identity",
        "select id, name from t",
        "use master",
        "select * from zw0001..t",
        "select count(*) from zw0001.dbo.t",
        "create table #tmp (a int null, b char(3) null)",
        "insert #tmp values (1, 'x') select * from #tmp",
        "select object_id('tempdb..#tmp') ",
        "drop table #tmp",
        "create table v1t (a int not null, b varchar(10) null)",
        "insert v1t values (1, 'one') insert v1t values (2, 'two')",
        "create view v1 as select a, b, 'k' k from v1t where a > 1",
        "select * from v1",
        "alter table v1t alter column b varchar(20) null",
        "alter table v1t add c int null",
        "alter table v1t drop column c",
        "select * from v1t",
        "select * from v1",
        "alter table v1t alter column b char(2) null",
        "select name, colid, length from syscolumns where id = object_id('v1t') order by colid",
        "select t.a, u.a from v1t t left join v1t u on t.a = u.a + 1",
        "select a, count(*) from v1t group by a having count(*) > 0",
        "select * from v1t where b in ('ONE', 'x') and a between 1 and 2",
        "select * from v1t where a in (select a from v1t where b = 'two')",
        "select (select max(a) from v1t) m, exists(select 1) ",
        "declare @s varchar(10) set @s = null select * from v1t where b = @s",
        "declare @d datetime select @d = '2001-02-03' select @d, convert(char(10), @d, 120), year(@d), datepart(dw, @d)",
        "select convert(int, ' '), convert(int, '12'), convert(numeric(10,2), 3.145), cast(3.7 as int), convert(money, 12.34567)",
        "create table nn (a int not null, b char(2) not null)",
        "insert nn (a) values (1)",
        "insert nn values (1, 'abc')",
        "insert nn values (99999999999, 'a')",
        "select 'x' + null, null + 'y'",
        "select name from sysobjects where type = 'U' order by name",
        "save tran x",
        "begin tran insert nn values (1,'a') save tran s1 insert nn values (2,'b') rollback tran s1 commit select * from nn",
        "truncate table nn select count(*) from nn",
        "goto done select 'skipped' done: select 'after'",
        "print 'hello' print null print 12",
        "select patindex('%b%', 'abc'), charindex('c', 'abc'), replace('aXbx', 'x', '-'), stuff('abcdef', 2, 3, 'Z'), reverse('abc'), replicate('ab', 3), space(2) + '|', soundex('Robert')",
        "select left('中文abc', 3), right('abc中文', 2), substring('中文abc', 2, 3), len('中文 ')",
        "drop database zw0001",
        "select name from master..sysdatabases order by dbid",
    };
    for (const char* b : batches) std::cout << ">> " << b << "\n" << Run(b) << std::endl;
}

}  // namespace
}  // namespace sqlserver::testing

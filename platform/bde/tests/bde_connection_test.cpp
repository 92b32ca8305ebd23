/*
 * Tests how database components connect and how sessions find them by name. The BdeConnection
 * tests open databases made by the fixture's MakeDatabase on the local server, or check the error
 * raised when that must fail. The BdeSession tests need no server: they work on the process-wide
 * register of sessions, where components enter and leave as they are named and destroyed, so names
 * and lifetimes matter there.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bde_fixture.h"
#include "platform/bde/database.h"
#include "platform/bde/query.h"
#include "platform/bde/session.h"

namespace {

using bdetest::LocalServerTest;

class BdeConnection : public LocalServerTest {};

// Each spelling gets a database of its own, so no setting carries over. The padded "  .  " shows
// that blanks around the name do not count.
TEST_F(BdeConnection, LocalServerNamesReachTheLocalDataFolder) {
    // gethostname need not end a cut name with a zero; the zeroed last byte, kept out of its
    // reach, does.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    // The name the server hands out for ".": up to the first '.', 15 characters, upper case.
    std::string computerName = std::string(host).substr(0, std::string(host).find('.'));
    computerName = computerName.substr(0, 15);
    // toupper is undefined for negative values, so the char goes through unsigned char.
    for (char& c : computerName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string names[] = {".", "", "  .  ", "local", "LOCAL", "(local)", host, computerName};
    for (const std::string& server : names) {
        auto db = MakeDatabase("dbLocal");
        db->Params().SetValue("SERVER NAME", server);
        // Puts an entry with nothing after the '=' into Params, whatever SetValue makes of an
        // empty value.
        if (server.empty()) db->Params().Add("SERVER NAME=");
        db->Open();
        EXPECT_TRUE(db->Connected()) << '"' << server << '"';
        db->Close();
        EXPECT_FALSE(db->Connected());
    }
}

// ".." and "local2" are near misses: a local name must match as a whole, not by its beginning.
TEST_F(BdeConnection, OtherServersAreUnavailable) {
    for (const char* server : {"ACCOUNTS01", "192.168.0.7", "..", "local2"}) {
        auto db = MakeDatabase("dbRemote");
        db->Params().SetValue("SERVER NAME", server);
        try {
            db->Open();
            // Reached only if Open did not raise. FAIL returns from the test, so the remaining
            // servers are not tried.
            FAIL() << server << " was reached";
        } catch (const bde::EDBEngineError& e) {
            EXPECT_EQ(e.Message(), std::string("Unable to connect to database.\n"
                                               "Unable to connect: SQL Server '") +
                                       server + "' is unavailable or does not exist.");
            EXPECT_EQ(e.Errors(0).ErrorCode, bde::ErrCannotConnect);
        }
        EXPECT_FALSE(db->Connected());
    }
}

TEST_F(BdeConnection, FailedLoginCarriesTheServersMessage) {
    auto db = MakeDatabase("dbWrongPassword");
    db->Params().SetValue("PASSWORD", "wrong");
    try {
        db->SetConnected(true);
        FAIL() << "logged in with a wrong password";
    } catch (const bde::EDBEngineError& e) {
        // An ASSERT, since Errors(1) below needs a second entry: the first is the engine's own,
        // the second carries the server's number and text.
        ASSERT_EQ(e.ErrorCount(), 2);
        EXPECT_EQ(e.Errors(1).NativeError, 18456);
        EXPECT_EQ(e.Message(), "Unable to connect to database.\nLogin failed for user 'sa'.");
    }
    EXPECT_FALSE(db->Connected());
}

// Goes through the sources in turn: neither set, so opening fails; the variable alone, which is
// used; then a folder set in code, which wins over the variable. The checks are EXPECTs so that a
// failed one still reaches the restoring of the environment.
TEST_F(BdeConnection, DataFolderComesFromTheEnvironmentUnlessSet) {
    bde::TSession::SetLocalDataFolder({});
    const char* old = std::getenv("TAVO_SQL_DATA");
    // Copied, because the pointer from getenv may not survive the setenv and unsetenv calls below.
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;

    unsetenv("TAVO_SQL_DATA");
    EXPECT_TRUE(bde::TSession::LocalDataFolder().empty());
    auto db = MakeDatabase("dbNoFolder");
    EXPECT_THROW(db->Open(), bde::EDBEngineError);

    setenv("TAVO_SQL_DATA", DataFolder().c_str(), 1);
    EXPECT_EQ(bde::TSession::LocalDataFolder(), DataFolder());
    // The same component that just failed: the folder is looked up at each opening, and a failed
    // attempt does not spoil the next.
    db->Open();
    EXPECT_TRUE(db->Connected());
    db->Close();

    bde::TSession::SetLocalDataFolder("/elsewhere");
    EXPECT_EQ(bde::TSession::LocalDataFolder(), "/elsewhere");

    if (saved)
        setenv("TAVO_SQL_DATA", saved->c_str(), 1);
    else
        unsetenv("TAVO_SQL_DATA");
}

TEST_F(BdeConnection, OnlyTheSqlServerDriverWithoutLoginDialogConnects) {
    auto oracle = MakeDatabase("dbOracle");
    oracle->SetDriverName("ORACLE");
    EXPECT_THROW(oracle->Open(), bde::EDBEngineError);

    auto alias = MakeDatabase("dbAlias");
    alias->SetAliasName("TavoAlias");
    // Setting an alias leaves no driver name, so this one is refused for want of the SQL Server
    // driver.
    EXPECT_EQ(alias->DriverName(), "");
    EXPECT_THROW(alias->Open(), bde::EDBEngineError);

    auto prompt = MakeDatabase("dbPrompt");
    prompt->SetLoginPrompt(true);
    EXPECT_THROW(prompt->Open(), base::EDatabaseError);
    EXPECT_FALSE(prompt->Connected());
}

TEST_F(BdeConnection, ConnectedDatabaseKeepsItsSettings) {
    auto db = MakeDatabase("dbBusy");
    db->Open();
    EXPECT_THROW(db->SetDatabaseName("other"), base::EDatabaseError);
    EXPECT_THROW(db->SetDriverName("MSSQL"), base::EDatabaseError);
    // The refused change must leave the old name in place.
    EXPECT_EQ(db->DatabaseName(), "dbBusy");
}

// The application server gives each client its own session, in a thread of its own, with the
// same database name in every session.
TEST_F(BdeConnection, SessionsOfSeveralThreadsWorkAtOnce) {
    auto setup = MakeDatabase("dbSetup");
    setup->Execute("create table BdeLog (session varchar(20) not null, n int not null)");
    constexpr int Threads = 3, Rows = 10;
    // One slot for each thread, sized beforehand and never resized, so the threads write without a
    // lock.
    std::vector<std::string> failures(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            try {
                // Declared first and so destroyed last, after the query and the database that use
                // its name.
                bde::TSession session;
                session.SetAutoSessionName(true);
                // Named only after it has joined the session. Had it been "dbWork" from the start,
                // the threads' databases would have met under one name in the default session,
                // where a duplicate raises.
                auto db = MakeDatabase("");
                db->SetSessionName(session.SessionName());
                db->SetDatabaseName("dbWork");
                bde::TQuery insert;
                insert.SetSessionName(session.SessionName());
                insert.SetDatabaseName("dbWork");
                insert.SQL().SetText("insert into BdeLog values (:s, :n)");
                for (int n = 0; n < Rows; ++n) {
                    insert.ParamByName("s").SetAsString(session.SessionName());
                    insert.ParamByName("n").SetAsInteger(n);
                    insert.ExecSQL();
                }
            } catch (const std::exception& e) {
                failures[t] = e.what();
            }
        });
    }
    // Every thread must be done before its slot is read, and a thread object destroyed unjoined
    // ends the process.
    for (std::thread& t : threads) t.join();
    for (const std::string& failure : failures) EXPECT_EQ(failure, "");

    bde::TQuery count;
    count.SetDatabaseName("dbSetup");
    count.SQL().SetText("select count(distinct session) s, count(*) n from BdeLog");
    count.Open();
    // Three distinct sessions and 3 * 10 = 30 rows show that no thread shared a session name or
    // lost an insert.
    EXPECT_EQ(count.FieldByName("s").AsInteger(), Threads);
    EXPECT_EQ(count.FieldByName("n").AsInteger(), Threads * Rows);
}

TEST(BdeSession, DatabasesAreFoundByNameInTheirSession) {
    bde::TSession mine("BdeSessionTest");
    EXPECT_EQ(bde::Sessions().FindSession("bdesessiontest"), &mine);
    EXPECT_EQ(bde::Sessions().FindSession(""), &bde::Session());
    EXPECT_EQ(bde::Sessions().FindSession("Default"), &bde::Session());
    EXPECT_EQ(bde::Session().SessionName(), "Default");
    // Names are compared without case, so both this and "default" below are taken.
    EXPECT_THROW(bde::TSession("bdeSESSIONtest"), base::EDatabaseError);
    EXPECT_THROW(bde::TSession("default"), base::EDatabaseError);

    bde::TDatabase inDefault;
    inDefault.SetDatabaseName("dbShared");
    bde::TDatabase inMine;
    // The session comes first: "dbShared" is already in use in the default session, where this
    // database would otherwise be named.
    inMine.SetSessionName("BdeSessionTest");
    inMine.SetDatabaseName("dbShared");  // the same name in another session
    EXPECT_EQ(bde::Session().FindDatabase("DBSHARED"), &inDefault);
    EXPECT_EQ(mine.FindDatabase("dbshared"), &inMine);
    EXPECT_EQ(mine.DatabaseCount(), 1);

    bde::TDatabase twin;
    EXPECT_THROW(twin.SetDatabaseName("dbShared"), base::EDatabaseError);
    // Naming a session does not create it, unlike OpenSession.
    EXPECT_THROW(twin.SetSessionName("NoSuchSession"), base::EDatabaseError);

    {
        bde::TDatabase passing;
        passing.SetDatabaseName("dbPassing");
        EXPECT_EQ(bde::Session().FindDatabase("dbPassing"), &passing);
    }
    // The destructor must take the database out of its session, or this would return a dangling
    // pointer.
    EXPECT_EQ(bde::Session().FindDatabase("dbPassing"), nullptr);
}

TEST(BdeSession, AutomaticNamesAreDistinct) {
    // Two sessions without a name may exist side by side; only real names have to differ.
    bde::TSession a, b;
    a.SetAutoSessionName(true);
    b.SetAutoSessionName(true);
    EXPECT_FALSE(a.SessionName().empty());
    EXPECT_NE(a.SessionName(), b.SessionName());
    EXPECT_EQ(bde::Sessions().FindSession(b.SessionName()), &b);
    // Returns the session already there, even though the list does not own it.
    EXPECT_EQ(&bde::Sessions().OpenSession(a.SessionName()), &a);
    // Made and owned by the list, so it outlives this test. The second call, in another case, must
    // return it and not make a twin.
    bde::TSession& opened = bde::Sessions().OpenSession("BdeOpened");
    EXPECT_EQ(bde::Sessions().FindSession("BdeOpened"), &opened);
    EXPECT_EQ(&bde::Sessions().OpenSession("bdeopened"), &opened);
}

TEST(BdeSession, QueryOfAnUnknownDatabaseFailsToOpen) {
    bde::TQuery query;
    query.SetDatabaseName("dbNowhere");
    // A valid statement, so that the unknown database is the only reason to fail.
    query.SQL().Add("select 1");
    try {
        query.Open();
        FAIL() << "opened on no database";
    } catch (const bde::EDBEngineError& e) {
        EXPECT_EQ(e.Errors(0).ErrorCode, bde::ErrUnknownDatabase);
        // The second line gives the DatabaseName that was looked for.
        EXPECT_EQ(e.Message(), "Unknown database.\nAlias: dbNowhere");
    }
    EXPECT_FALSE(query.Active());
}

}  // namespace

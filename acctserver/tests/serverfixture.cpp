/*
 * Gives each test a database server of its own in a temporary folder, filled with a system
 * database and two account sets, and turns results into lines of text that tests can compare.
 * ServerFixture creates the server first, because its SQL helpers log in to it, then points the
 * session class and the server's settings at it. Rows and PacketRows write the same line format,
 * so what a client receives can be checked against what the database holds. LoopbackFixture adds a
 * socket listener on top, opened after the databases exist and closed before the base fixture is
 * torn down.
 */
#include "serverfixture.h"

#include "acctserver/loginguard.h"
#include "acctserver/registration.h"
#include "acctserver/sqltext.h"
#include "platform/base/passwordhash.h"
#include "platform/bde/session.h"
#include "platform/bde/sqltext.h"
#include "platform/data/packet.h"

namespace acctserver::testing {

namespace {

// Hashing is slow on purpose; the fixture hashes each password once per test program.
const std::string& HashOf(const char* password) {
    // Adding to a std::map leaves references to its entries valid, so a hash returned earlier
    // stays good when another password is added.
    static std::map<std::string, std::string> hashes;
    auto it = hashes.find(password);
    if (it == hashes.end())
        it = hashes.emplace(password, base::HashOperatorPassword(password)).first;
    return it->second;
}

std::string Text(const sqlserver::Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return "NULL";
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const auto* r = std::get_if<double>(&value)) {
        // std::to_string writes six decimals: 20.5 comes as "20.500000" and is cut to "20.5". 100
        // comes as "100.000000"; the loop stops at the point, which goes next, so the zeros of
        // "100" itself stay. Digits past the sixth decimal are lost.
        std::string text = std::to_string(*r);
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        return text;
    }
    if (const auto* s = std::get_if<std::string>(&value)) return TrimTrailingSpaces(*s);
    return "<binary>";
}

}  // namespace

void ServerFixture::SetUp() {
    const std::string folder = TempPath() + "/sqldata";
    server_ = sqlserver::Server::Create(folder, SaPassword);
    bde::TSession::SetLocalDataFolder(folder);
    SetServerSettings({".", "sa", SaPassword});
    OperatorLoginGuard().SetSettings({});

    Sql("", "create database TavoSys");
    Sql("TavoSys",
        "create table TavoGL (zth char(12) not null primary key, ztmc char(40) default ' ', "
        "dbname char(10) default 'zw0001', ljxt char(20) default 'GL ')\n"
        "insert into TavoGL (zth, ztmc, dbname, ljxt) values ('0001', '一号公司', 'zw0001', "
        "'GLFA')\n"
        "insert into TavoGL (zth, ztmc, dbname, ljxt) values ('0002', '二号公司', 'zw0002', "
        "'GLGZ')");
    // Both sets get the same operators, so either login works in each. They differ in the name of
    // FA_LB's row 01 (房屋zw0001 against 房屋zw0002) and in the name in PubGSZL.
    for (const char* set : {"zw0001", "zw0002"}) {
        Sql("", std::string("create database ") + set);
        Sql(set,
            "create table GL_CZY (ID int not null primary key, name char(10) not null, "
            "password varchar(128) null, type char(1) default '0', groupID int, "
            "syzt char(1) default '0')\n"
            "insert into GL_CZY values (0, '系统管理', ' ', '0', 0, '1')\n"
            "insert into GL_CZY values (1, " +
                bde::QuotedStr(Zhang.Name) + ", " + bde::QuotedStr(HashOf(Zhang.Password)) +
                ", '1', 0, '0')\n"
                "insert into GL_CZY values (2, " +
                bde::QuotedStr(Wang.Name) + ", " + bde::QuotedStr(HashOf(Wang.Password)) +
                ", '1', 0, '0')\n"
                "create table FA_LB (lbdm char(4) not null primary key, lbmc varchar(20) null, "
                "je money null)\n"
                "insert into FA_LB values ('01', " +
                bde::QuotedStr(std::string("房屋") + set) +
                ", 100)\n"
                "insert into FA_LB values ('02', '机器', 20.5)\n"
                "create table PubGSZL (gsdm char(1) not null, gsmc varchar(40) null)\n"
                "insert into PubGSZL values (' ', " +
                bde::QuotedStr(set) + ")");
    }
}

void ServerFixture::TearDown() {
    bde::TSession::SetLocalDataFolder({});
}

sqlserver::BatchResult ServerFixture::Sql(const std::string& database, const std::string& batch) {
    // Each call logs in anew, so session state such as a temporary table does not last from one
    // call to the next.
    auto session = server_->Login("sa", SaPassword, database);
    sqlserver::BatchResult result = session->Execute(batch);
    // EXPECT rather than ASSERT: the failure is recorded and the result still goes back to the
    // caller.
    EXPECT_FALSE(result.Failed()) << FirstError(result) << "\nin: " << batch;
    return result;
}

std::vector<std::string> ServerFixture::Rows(const std::string& database,
                                             const std::string& select) {
    sqlserver::BatchResult result = Sql(database, select);
    std::vector<std::string> rows;
    // Only the first result set is read; a batch without one gives an empty list.
    if (const sqlserver::ResultSet* set = result.FirstResultSet()) {
        for (const auto& row : set->rows) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + Text(row[i]);
            rows.push_back(line);
        }
    }
    return rows;
}

std::string FirstError(const sqlserver::BatchResult& result) {
    for (const sqlserver::ResultItem& item : result.items)
        if (item.kind == sqlserver::ResultItem::Kind::Message && item.message.IsError())
            return item.message.text;
    return {};
}

std::string ServerFixture::EngineError(const std::string& database, const std::string& batch) {
    auto session = server_->Login("sa", SaPassword, database);
    // Runs the batch directly instead of through Sql, which would fail the test on the very error
    // wanted here.
    return FirstError(session->Execute(batch));
}

void LoopbackFixture::SetUp() {
    ServerFixture::SetUp();
    RegisterServerModules(registry_);
    listener_ = std::make_unique<multitier::TSocketServer>(registry_);
    // Set before Open, so that lines logged from the start are kept. A test reading log_ while the
    // listener runs must hold logLock_ too.
    listener_->OnLog = [this](const std::string& line) {
        std::lock_guard lock(logLock_);
        log_.push_back(line);
    };
    listener_->Open();
}

void LoopbackFixture::TearDown() {
    listener_->Close();
    ServerFixture::TearDown();
}

std::unique_ptr<multitier::TSocketConnection> LoopbackFixture::Connect(const char* progId) {
    auto connection = std::make_unique<multitier::TSocketConnection>();
    connection->SetAddress("127.0.0.1");
    connection->SetPort(listener_->Port());
    connection->SetServerName(progId);
    connection->Open();
    return connection;
}

// Null and trailing spaces are treated as in Rows, but numbers take the text AsString gives them,
// not that of Text.
std::vector<std::string> PacketRows(const data::DataPacket& packet) {
    std::vector<std::string> rows;
    for (const auto& row : packet.Rows) {
        std::string line;
        for (std::size_t i = 0; i < row.Values.size(); ++i)
            line += (i ? "|" : "") + (row.Values[i].IsNull()
                                          ? std::string("NULL")
                                          : TrimTrailingSpaces(row.Values[i].AsString()));
        rows.push_back(line);
    }
    return rows;
}

std::vector<std::string> AnswerRows(const data::Variant& answer) {
    return PacketRows(data::VariantToPacket(answer));
}

}  // namespace acctserver::testing

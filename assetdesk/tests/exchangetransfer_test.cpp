/*
 * Moves a company's fixed-asset rows between temporary account sets and QVD files, with the server
 * module running in the test's own process. An AssetSet brings up the database, the login and the
 * transfer session, and Seed fills it with known rows. The write functions turn these into files;
 * a check function parses and validates a file, and a replace function puts its rows into a
 * company. Snapshots taken through a separate database session before and after show whether the
 * rows came back whole or stayed untouched. The last test covers the splitting and running of
 * command lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "acctserver/faquery.h"
#include "acctserver/loginguard.h"
#include "acctserver/serversettings.h"
#include "assetdesk/exchange/format/qvdformat.h"
#include "assetdesk/exchange/transfer/qvdtransfer.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/bde/session.h"
#include "platform/multitier/socket.h"
#include "testsupport/accountset/tempassetpayrollset.h"
#include "testsupport/tempfolder.h"

namespace assetdesk::exchange {
namespace {

namespace fs = std::filesystem;

// The fixed-asset module of the server in this process, the administrator logged in.
class FAConnection : public data::TCustomRemoteServer {
public:
    // The server settings have to be in place before NewLogin, which opens the set with them. The
    // && keeps CheckOperator from running when the set could not be opened. A constructor cannot
    // use ASSERT, so the outcome is kept for the tests to ask through LoggedIn.
    FAConnection() {
        acctserver::SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
        acctserver::OperatorLoginGuard().SetSettings({});
        module_.SetPeerAddress("127.0.0.1");
        loggedIn_ = module_.NewLogin(testsupport::TempAccountSet::Database) &&
                    module_.CheckOperator("系统管理员", testsupport::TempAccountSet::AdminPassword);
    }
    // Hands out the module itself, so the transfer's calls run as plain calls with no socket
    // between.
    data::IAppServer& GetAppServer() override { return module_; }
    bool LoggedIn() const { return loggedIn_; }

private:
    acctserver::TFAQuery module_;
    bool loggedIn_ = false;
};

// The company's rows of the fifteen tables, each table as sorted text lines.
using TSnapshot = std::map<std::string, std::vector<std::string>>;

// An account set with fixed assets: the sa session, the administrator's connection and the
// transfer session of its company (' ', the set's own).
struct AssetSet {
    // The order of these members matters: the database must exist and be named as the local data
    // folder before the connection logs in from its constructor. They are destroyed in reverse, so
    // the connection goes before its database.
    testsupport::TempAssetPayrollSet set;
    std::unique_ptr<sqlserver::Session> sql = set.Session();
    // The server's modules reach the set as the local server.
    bool local = (bde::TSession::SetLocalDataFolder(set.DataFolder()), true);
    FAConnection connection;
    TTransferSession session;

    AssetSet() {
        // A pointer to the member beside it: a copy of the session still uses this set's
        // connection and must not outlive it.
        session.Connection = &connection;
        session.CompanyCode = " ";
        session.AccountSetName = "测试账套";
        session.UnitCode = "0001";
        session.Year = "2001";
        session.CategoryScheme = "2-1-1-2";
        session.DeptScheme = "2-2-2";
    }

    // A failed ASSERT leaves only this helper and not the calling test, which goes on with the
    // failure recorded.
    void Ok(const std::string& batch) {
        const sqlserver::BatchResult r = sql->Execute(batch);
        ASSERT_FALSE(r.Failed()) << sqlserver::IsqlText(r);
    }

    TSnapshot Snapshot() {
        TSnapshot snapshot;
        for (const TExchangeEntry& e : ExchangeCatalogue()) {
            std::vector<std::string> rows;
            // The format carries NULL and the empty text alike, and a char column pads.
            for (const std::string& row :
                 testsupport::Rows(*sql, "select * from " + e.Table + " where gsdm=' '")) {
                // Builds one comparable line from the tab-separated values: "K1  ", NULL and "5"
                // become "K1||5". The bar is added from the second value on, so an empty value
                // still keeps its place.
                std::string text;
                for (std::size_t from = 0;;) {
                    const std::size_t tab = row.find('\t', from);
                    // When no tab is left, npos minus from is a count beyond the end, and substr
                    // cuts it to the rest of the row.
                    std::string value(base::Trim(row.substr(from, tab - from)));
                    text += (from ? "|" : "") + (value == "NULL" ? std::string() : value);
                    if (tab == std::string::npos) break;
                    from = tab + 1;
                }
                rows.push_back(text);
            }
            // The select has no order, so the lines are sorted to make two snapshots comparable
            // one by one.
            std::sort(rows.begin(), rows.end());
            snapshot[e.Table] = rows;
        }
        return snapshot;
    }

    // 200 cards in two categories and departments, a change record of each and a year of
    // depreciation rows.
    void Seed() {
        // Clears the three tables for all companies, so the counts of 200 in the tests hold
        // whatever rows the set came with.
        Ok("delete FA_Kp delete FA_Bdd delete FA_Zjfp");
        // Card 1 becomes K1 in category 02 and department 02 with yz 1000.25 and ljzj 10.5; card 2
        // becomes K2 in 01 and 01 with 2000.5 and 21. Odd and even numbers thus split the cards
        // into halves, and the change records are all dated 20010315, which the group file test
        // relies on.
        std::string batch =
            "declare @i int select @i = 1 while @i <= 200 begin\n"
            "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, bmdm, bmmc, zjff, yz, ljzj, "
            "lrr, lrrq, bzpz, ysh) values (' ', @i, 'K' + convert(varchar, @i), "
            "case when @i % 2 = 0 then '01' else '02' end, '类别', '资产' + convert(varchar, @i), "
            "'0' + convert(varchar, 1 + @i % 2), '部门', 1, 1000.25 * @i, 10.5 * @i, '张三', "
            "'20010301', '0', '1')\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh) "
            "values (' ', @i, 'K' + convert(varchar, @i), 'Z', '1000', '1100', '20010315', "
            "'张三', '0', '1')\n"
            "insert into FA_Zjfp (gsdm, kjnd, gddm, zj01, zj02) values (' ', '2001', "
            "'K' + convert(varchar, @i), 12.34, 12.34)\n"
            "select @i = @i + 1 end";
        Ok(batch);
    }
};

class ExchangeTransfer : public ::testing::Test {
protected:
    testsupport::TempFolder folder_;
    std::string Path(const std::string& name) const { return folder_.Path() + "/" + name; }
};

TEST_F(ExchangeTransfer, AnExportedCompanyComesBackWholeIntoAnEmptyCompanyOfAnotherSet) {
    TSnapshot before;
    {
        // This set lives only in the inner block, so it is gone before the second one names its
        // own folder as the local data folder. Just the files and the snapshot are carried over.
        AssetSet from;
        ASSERT_TRUE(from.connection.LoggedIn());
        from.Seed();
        before = from.Snapshot();
        // Guards against a comparison of nothing with nothing.
        ASSERT_EQ(before["FA_KP"].size(), 200u);
        for (const TExchangeEntry& e : ExchangeCatalogue())
            WriteQvdTableFile(from.session, e.Table, Path(e.Table + ".qvd"), false);
    }
    AssetSet to;
    ASSERT_TRUE(to.connection.LoggedIn());
    // The new set comes with rows of its own; emptying all the tables before the first import
    // leaves only what the files bring.
    for (const TExchangeEntry& e : ExchangeCatalogue()) to.Ok("delete " + e.Table);
    for (const TExchangeEntry& e : ExchangeCatalogue()) {
        SCOPED_TRACE(e.Table);
        const TQvdFile file = CheckQvdTableFile(to.session, Path(e.Table + ".qvd"));
        ReplaceCompanyRows(to.session, file.Tables.front());
    }
    const TSnapshot after = to.Snapshot();
    for (const auto& [table, rows] : before) {
        SCOPED_TRACE(table);
        // The sizes are asserted first, so the index below stays within both lists.
        ASSERT_EQ(after.at(table).size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(after.at(table)[i], rows[i]);
    }
}

// Twelve damaged files, each refused whole with its reason before a row of the company's
// changes.
TEST_F(ExchangeTransfer, ADamagedFileIsRefusedAndTheCompanysRowsStayAsTheyWere) {
    AssetSet set;
    ASSERT_TRUE(set.connection.LoggedIn());
    set.Seed();
    WriteQvdTableFile(set.session, "FA_KP", Path("FA_KP.qvd"), false);
    const TSnapshot before = set.Snapshot();
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Read as binary, so that the line ends stay the two bytes that the cuts and searches below
    // count on.
    const std::string good = read(Path("FA_KP.qvd"));
    const std::string sep(1, QvdSeparator);
    // Replaces the first match only. If the pattern is not found the text stays good, the import
    // goes through and the case fails for want of an exception, so an outdated pattern shows up.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // The lines of the good file, to damage one of them.
    const std::size_t firstRow = good.find("\r\n", good.find("\r\n", good.find("[FA_KP]")) + 2) + 2;
    // The first row starts after two line ends, counted from the section mark: the one of the
    // [FA_KP] line and the one of the column names.
    const std::string rowLine = good.substr(firstRow, good.find("\r\n", firstRow) - firstRow);
    std::vector<std::string> rowValues;
    for (std::size_t from = 0;;) {
        const std::size_t at = rowLine.find(QvdSeparator, from);
        rowValues.push_back(rowLine.substr(from, at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    // Puts another line in place of the first row and keeps all bytes before and after it, the
    // row's own line end included.
    auto withRow = [&](const std::vector<std::string>& values) {
        std::string line;
        for (std::size_t i = 0; i < values.size(); ++i) line += (i ? sep : "") + values[i];
        return good.substr(0, firstRow) + line + good.substr(firstRow + rowLine.size());
    };
    // Finds the column's position in the names line and changes the value at that position in the
    // first row. The column must be one the file has, because the loop ends only on a match.
    auto valueAt = [&](const std::string& column, const std::string& value) {
        // Nine bytes on from the mark: seven of "[FA_KP]" and two of its line end.
        const std::string names = good.substr(good.find("[FA_KP]") + 9);
        std::vector<std::string> values = rowValues;
        std::size_t index = 0, from = 0;
        const std::string nameLine = names.substr(0, names.find("\r\n"));
        for (;;) {
            const std::size_t at = nameLine.find(QvdSeparator, from);
            if (base::SameText(nameLine.substr(from, at - from), column)) break;
            ++index;
            from = at + 1;
        }
        values.at(index) = value;
        return withRow(values);
    };
    struct Case {
        const char* what;
        std::string file;  // name
        std::string bytes;
    };
    // Each case departs from the good file in one point, so the refusal can be laid to that point.
    // The unknown table also gets a file name to match, so name and section still agree.
    const std::vector<Case> cases = {
        {"cut short by the stop", "FA_KP.qvd", good.substr(0, good.size() / 2)},
        {"no end line", "FA_KP.qvd", replaced(good, "==End==\r\n", "")},
        {"last line without its end", "FA_KP.qvd", good.substr(0, good.size() - 2)},
        {"wrong company", "FA_KP.qvd", valueAt("gsdm", "002")},
        {"unknown table", "FA_XX.qvd", replaced(good, "[FA_KP]", "[FA_XX]")},
        {"a table outside the catalogue", "FA_KP.qvd", replaced(good, "[FA_KP]", "[GL_CZY]")},
        {"bad column name", "FA_KP.qvd",
         replaced(good, sep + "gdmc" + sep, sep + "gdmc;drop table FA_KP" + sep)},
        {"a column the table lacks", "FA_KP.qvd",
         replaced(good, sep + "gdmc" + sep, sep + "nosuch" + sep)},
        {"a number of the wrong type", "FA_KP.qvd", valueAt("yz", "12x")},
        {"an integer with a point", "FA_KP.qvd", valueAt("kpbh", "1.5")},
        {"a text too long", "FA_KP.qvd", valueAt("gddm", std::string(60, 'K'))},
        {"more values than names", "FA_KP.qvd", withRow([&] {
             auto v = rowValues;
             v.push_back("extra");
             return v;
         }())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The block closes the stream, so all the bytes are on disk before the check reads the
            // file.
            std::ofstream out(Path(c.file), std::ios::binary);
            out << c.bytes;
        }
        // Either call may be the one that refuses. What counts is that the error is EQvdError and
        // that the rows are unchanged after it.
        EXPECT_THROW(
            {
                const TQvdFile file = CheckQvdTableFile(set.session, Path(c.file));
                ReplaceCompanyRows(set.session, file.Tables.front());
            },
            EQvdError);
        EXPECT_EQ(set.Snapshot(), before);
        fs::remove(Path(c.file));
    }

    // A card item whose column name carries statement text, or that no column can take,
    // adds no column.
    struct Item {
        const char* name;
        const char* type;
        int len;
    };
    // One fault to an item: statement text in the name, a name that does not begin with gd, gd
    // without digits, an unknown type and a negative length.
    for (const Item& item : {Item{"gd1;drop--", "N", 10}, Item{"zz3", "C", 10}, Item{"gd", "C", 10},
                             Item{"gd4", "X", 10}, Item{"gd5", "C", -5}}) {
        SCOPED_TRACE(item.name);
        // The item of the round before is deleted first, so the error comes from the present one.
        // QuotedStr makes the name a plain literal here, and its text is stored as it stands.
        set.Ok(
            "delete FA_Kpjg where gdyn='0'\n"
            "insert into FA_Kpjg (gsdm, name, xmdm, FName, FType, FLen, FDec, gdyn) values "
            "(' ', '自定义', 90, " +
            base::QuotedStr(item.name) + ", " + base::QuotedStr(item.type) + ", " +
            std::to_string(item.len) + ", 0, '0')");
        EXPECT_THROW(RebuildCardItemColumns(set.session), EQvdError);
        // The count also shows that the card table still exists with all its rows.
        EXPECT_EQ(testsupport::Rows(*set.sql, "select count(*) from FA_Kp").front(), "200");
    }
}

// A member's group file of March goes into the group set under the member's code: its rows of
// the month and later are replaced, the earlier ones stay, and the other companies are not
// touched.
TEST_F(ExchangeTransfer, AGroupFileReplacesTheMembersRowsOfItsPeriod) {
    AssetSet set;
    set.Seed();
    // The month 3 and the session's year 2001 give the period 200103 that the header is checked
    // for.
    WriteQvdGroupFile(set.session, TQvdGroupKind::All, 3, Path("SYZL200103.qvd"));
    const TQvdFile file = CheckQvdGroupFile(set.session, Path("SYZL200103.qvd"));
    EXPECT_EQ(file.Header.Period, "200103");
    // Two rows the member already has, one on each side of March: 901 of February must stay, 902
    // of April must go.
    set.Ok(
        "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh) "
        "values ('002', 901, 'K1', 'Z', '1', '2', '20010215', '张三', '0', '1')\n"
        "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh) "
        "values ('002', 902, 'K1', 'Z', '1', '2', '20010420', '张三', '0', '1')");
    const TSnapshot own = set.Snapshot();
    // Run twice, because the second run has to replace what the first one put in; rows that were
    // merely added would count double.
    for (int twice = 0; twice < 2; ++twice) ReplaceGroupRows(set.session, "002", file, 3);
    auto count = [&](const std::string& sql) {
        return testsupport::Rows(*set.sql, "select count(*) from " + sql).front();
    };
    EXPECT_EQ(count("FA_Kp where gsdm='002'"), "200");
    EXPECT_EQ(count("FA_Zjfp where gsdm='002'"), "200");
    // 200 records of March from the file and the February row make 201; the April row is no longer
    // among them.
    EXPECT_EQ(count("FA_Bdd where gsdm='002'"), "201");
    EXPECT_EQ(count("FA_Bdd where gsdm='002' and bddbh=901"), "1");
    EXPECT_EQ(count("FA_Kpjg where gdyn='0'"), "0");
    EXPECT_EQ(set.Snapshot().at("FA_KP"), own.at("FA_KP"));
}

// A link whose server is gone: each call finds nobody listening.
class GoneServer : public data::TCustomRemoteServer {
public:
    // Throws as soon as the module is asked for, so a check fails at its first need of the server.
    data::IAppServer& GetAppServer() override {
        throw multitier::ESocketError("Cannot connect to 127.0.0.1:1");
    }
};

// A file checked while the server is gone raises the lost link, not a fault of the file, so
// that the client tells the operator the server is unreachable.
TEST_F(ExchangeTransfer, AFileCheckedWithTheServerGoneRaisesTheLostLink) {
    AssetSet set;
    set.Seed();
    WriteQvdGroupFile(set.session, TQvdGroupKind::All, 3, Path("SYZL200103.qvd"));
    WriteQvdTableFile(set.session, "FA_KP", Path("FA_KP.qvd"), false);
    GoneServer gone;
    // Works on a copy, so set.session keeps the live connection with which the two files were
    // written.
    TTransferSession session = set.session;
    session.Connection = &gone;
    EXPECT_THROW(CheckQvdGroupFile(session, Path("SYZL200103.qvd")), multitier::ESocketError);
    EXPECT_THROW(CheckQvdTableFile(session, Path("FA_KP.qvd")), multitier::ESocketError);
}

TEST_F(ExchangeTransfer, CardItemColumnsOfGdAndDigitsAreAddedOrAltered) {
    AssetSet set;
    // One item of each accepted type: gd91 is text of length 20, gd92 a number of length 10 with 2
    // decimals.
    set.Ok(
        "delete FA_Kpjg where gdyn='0'\n"
        "insert into FA_Kpjg (gsdm, name, xmdm, FName, FType, FLen, FDec, gdyn) values "
        "(' ', '备注', '91', 'gd91', 'C', '20', '0', '0')\n"
        "insert into FA_Kpjg (gsdm, name, xmdm, FName, FType, FLen, FDec, gdyn) values "
        "(' ', '重量', '92', 'gd92', 'N', '10', '2', '0')");
    RebuildCardItemColumns(set.session);
    RebuildCardItemColumns(set.session);  // present already: altered, not refused
    // A session opened afterwards sees the columns in both tables.
    set.sql = set.set.Session();
    // Writes the columns in FA_Kp and reads them in FA_KPBak in one batch, which fails if either
    // table lacks one.
    set.Ok("update FA_Kp set gd91='说明', gd92=1.25\nselect gd91, gd92 from FA_KPBak");
}

TEST_F(ExchangeTransfer, AStoppedExportLeavesTheEarlierFileAsItWas) {
    AssetSet set;
    set.Seed();
    { std::ofstream(Path("FA_KP.qvd")) << "earlier"; }
    int rows = 0;
    // The first ten questions answer no and the eleventh yes, so the table export stops part way.
    // The counter is not set back, so the group export after it is told to stop at its first
    // question.
    set.session.Stopped = [&] { return ++rows > 10; };
    WriteQvdTableFile(set.session, "FA_KP", Path("FA_KP.qvd"), false);
    WriteQvdGroupFile(set.session, TQvdGroupKind::All, 3, Path("SYZL200103.qvd"));
    std::ifstream in(Path("FA_KP.qvd"));
    // The stop raises no error, and the old content is still under the name: a part-written export
    // must not take the place of a finished file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier");
    EXPECT_FALSE(fs::exists(Path("SYZL200103.qvd")));
}

TEST_F(ExchangeTransfer, CommandsRunAsProgramsWithTheirArguments) {
    // The quotes keep a space inside one word and %1 stands for the second argument, so the line
    // gives three words: touch, the path ending in "JCZL200105 a.done" and the one ending in
    // "JCZL200105.b".
    const std::vector<std::string> words =
        CommandWords("touch \"" + Path("%1 a.done") + "\" " + Path("%1.b"), "JCZL200105");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1], Path("JCZL200105 a.done"));
    const TCommandOutcome ran = RunCommandLine(words);
    EXPECT_TRUE(ran.Started);
    EXPECT_EQ(ran.ExitCode, 0);
    EXPECT_TRUE(fs::exists(Path("JCZL200105 a.done")));
    EXPECT_TRUE(fs::exists(Path("JCZL200105.b")));
    // Shell text is only text: nothing after the semicolon runs.
    EXPECT_EQ(
        RunCommandLine(CommandWords("test x = \"x; touch " + Path("hit") + "\"", "")).ExitCode, 1);
    EXPECT_FALSE(fs::exists(Path("hit")));
    // A program that cannot be found is reported through Started, apart from the exit code of one
    // that ran.
    EXPECT_FALSE(RunCommandLine(CommandWords("no-such-program %1", "P")).Started);
}

}  // namespace
}  // namespace assetdesk::exchange

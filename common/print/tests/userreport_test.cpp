/*
 * Covers operator-defined reports from the column list to the filled grid. Column definitions and
 * a condition become one select, a restricted connection runs it, and the rows land in a string
 * grid with a totals row where a column asks for one; the expression editor and its check supply
 * the texts for that path. Tests on the UserReports fixture share its connection, its tables and
 * its recorded dialogs. A test that logs in by itself first resets the shared connection, and
 * comparing Contents before and after shows whether a text changed data.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/controls/gridlayout.h"
#include "common/controls/thstringgrid.h"
#include "common/print/userreports/expressionbuilder.h"
#include "common/print/userreports/reportlogin.h"
#include "common/print/userreports/reportquery.h"
#include "common/print/userreports/sdreport.h"
#include "common/print/tests/userreportfixture.h"
#include "common/print/userreports/userreportconnection.h"
#include "common/print/userreports/userreportgrid.h"
#include "common/print/userreports/userreportsql.h"
#include "platform/base/inifile.h"
#include "platform/bde/database.h"
#include "platform/bde/errors.h"
#include "platform/vcl/forms.h"
#include "testsupport/tempfolder.h"

namespace common {
namespace {

// ColName is built from n and serves as the column's alias in the select and as its sort key. The
// type matters for totals: in the grid test 1 is summed as a real and 2 as money, while the
// default 0 gets no total.
TReportColumn Col(int n, const char* expression, bool sort = false, bool collect = false,
                  int type = 0) {
    TReportColumn c;
    c.ColName = "Column" + std::to_string(n);
    c.Caption = "列_" + std::to_string(n);
    c.Expression = expression;
    c.Sort = sort;
    c.Collect = collect;
    c.DataTypePro = type;
    return c;
}

// The order here decides the order of the tables after From. The blanks behind the first name must
// not reach the statement, and FA_KPX begins with FA_KP to catch a search that does not compare
// whole names.
const std::vector<std::string> kDictionary = {"FA_KP     ", "FA_Gdlb", "FA_KPX"};

TEST(ReportStatement, ColumnsConditionGroupingAndSortMakeOneSelect) {
    // In the first case the brackets go, each expression gets its alias, and the sum turns the
    // other column into the Group by list. Tables are collected from columns and condition alike:
    // FA_Gdlb stands in a column and FA_KP only in the condition, yet From reads FA_KP,FA_Gdlb as
    // in the dictionary.
    struct Case {
        const char* Name;
        std::vector<TReportColumn> Columns;
        const char* Condition;
        const char* Statement;
    } cases[] = {
        {"an aggregate groups by the other columns",
         {Col(1, "[FA_KP].[gdmc]"), Col(2, "sum([FA_KP].[yz])")},
         "",
         " select FA_KP.gdmc Column1,sum(FA_KP.yz) Column2 From FA_KP Group by FA_KP.gdmc"},
        {"Sum with a capital letter aggregates too",
         {Col(1, "[FA_KP].[gdmc]"), Col(2, "Sum([FA_KP].[yz])")},
         "",
         " select FA_KP.gdmc Column1,Sum(FA_KP.yz) Column2 From FA_KP Group by FA_KP.gdmc"},
        {"no aggregate, no grouping; sort marks in column order",
         {Col(1, "[FA_KP].[gddm]", true), Col(2, "[FA_KP].[gdmc]"), Col(3, "[FA_KP].[yz]", true)},
         "[FA_KP].[yz] > 100",
         " select FA_KP.gddm Column1,FA_KP.gdmc Column2,FA_KP.yz Column3 From FA_KP Where "
         "FA_KP.yz > 100 order by Column1,Column3"},
        {"a column whose name holds an aggregate's is no aggregate",
         {Col(1, "[FA_KP].[summary]"), Col(2, "[FA_KP].[maxcount]")},
         "",
         " select FA_KP.summary Column1,FA_KP.maxcount Column2 From FA_KP"},
        {"a table whose name another contains is named only when it stands alone",
         {Col(1, "[FA_KPX].[gddm]")},
         "",
         " select FA_KPX.gddm Column1 From FA_KPX"},
        {"a table named only in the condition, in dictionary order",
         {Col(1, "[FA_Gdlb].[lbmc]"), Col(2, "count(*)")},
         "[FA_KP].[lbdm] = [FA_Gdlb].[lbdm]",
         " select FA_Gdlb.lbmc Column1,count(*) Column2 From FA_KP,FA_Gdlb Where FA_KP.lbdm = "
         "FA_Gdlb.lbdm Group by FA_Gdlb.lbmc"},
        {"a name inside a quoted text is no table",
         {Col(1, "'FA_Gdlb'"), Col(2, "[FA_KP].[gddm]")},
         "",
         " select 'FA_Gdlb' Column1,FA_KP.gddm Column2 From FA_KP"},
        {"no dictionary table", {Col(1, "getdate()")}, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildReportStatement(c.Columns, c.Condition, kDictionary), c.Statement) << c.Name;
}

TEST_F(UserReports, OperatorTextsRunOnlyAsOneReadingSelect) {
    // A semicolon inside quotes and a keyword behind -- are accepted, so the decision cannot be a
    // plain search for characters or words. The update of Reports is refused here although the
    // login itself may write that table, as the next test shows.
    struct Case {
        const char* Name;
        const char* Text;
        int Rows;  // -1 refused
    } cases[] = {
        {"a plain select", "select gddm, gdmc from FA_KP", 3},
        {"a join", "select k.gdmc, l.lbmc from FA_KP k join FA_Gdlb l on k.lbdm = l.lbdm", 3},
        {"an aggregate", "select lbdm, sum(yz) from FA_KP group by lbdm", 2},
        {"a text holding a semicolon", "select gdmc from FA_KP where gdmc <> ';'", 3},
        {"a comment after the select", "select gdmc from FA_KP -- delete FA_KP", 3},
        {"two statements", "select gdmc from FA_KP select lbmc from FA_Gdlb", -1},
        {"two statements with ;", "select gdmc from FA_KP; delete FA_KP", -1},
        {"a comment hiding a delete", "select gdmc from FA_KP /* x */ delete FA_Gdlb", -1},
        {"exec", "exec sp_droplogin 'zdy'", -1},
        {"exec after a select", "select 1 exec('delete FA_KP')", -1},
        {"a write to another table", "update Reports set zbmc = 'x'", -1},
        {"insert ... select", "insert FA_Gdlb select lbdm, lbmc from FA_Gdlb", -1},
        {"select into", "select * into Copy from FA_KP", -1},
        {"a text that does not parse", "select from where", -1},
        {"nothing", "  ", -1},
    };
    // Taken once, before the loop: a refused text that had run all the same would make the
    // contents differ from this point on.
    const std::string before = Contents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Rows >= 0) {
            EXPECT_EQ(connection->Query(c.Text).rows.size(), static_cast<std::size_t>(c.Rows));
            continue;
        }
        // Only EUserReportRefused counts as a refusal. An error of another type, such as one
        // raised by the server for a statement that reached it, is not caught here and fails the
        // test.
        try {
            connection->Query(c.Text);
            ADD_FAILURE() << "ran";
        } catch (const EUserReportRefused& e) {
            EXPECT_NE(e.Message().find("自定义报表"), std::string::npos) << e.Message();
        }
        EXPECT_EQ(Contents(), before);
    }
}

// The report login itself, on a connection that sends whatever it is given: the server lets it
// read the dictionary and the tables it lists and write the report definitions, nothing else.
TEST_F(UserReports, TheReportLoginReadsTheDictionaryAndWritesOnlyTheReports) {
    connection.reset();
    // A plain database object is used because TUserReportConnection would itself refuse the
    // writes, and the rights granted on the server would stay untested.
    bde::TDatabase direct;
    direct.SetDatabaseName("reportlogin");
    for (const char* p : {"SERVER NAME=.", "USER NAME=zdy", "PASSWORD=zdy-secret"})
        direct.Params().Add(p);
    direct.Params().Add(std::string("DATABASE NAME=") + testsupport::TempAccountSet::Database);
    direct.Open();
    // The order matters: two inserts add report 9 and its column, and the batch after them deletes
    // both again. Only then can the contents be compared for equality at the end.
    struct Case {
        const char* Text;
        bool Runs;
    } cases[] = {
        {"select * from UsersTables select * from UsersColumns", true},
        {"select k.gdmc, l.lbmc from FA_KP k, FA_Gdlb l where k.lbdm = l.lbdm", true},
        {"insert Reports values ('FA', '01', 9, '新表', '新表', null)", true},
        {"insert RepColumns (sysdm, gsdm, zbdm, ColNo, ColName, Caption, expression) values ('FA', "
         "'01', 9, 1, 'Column1', '名称', 'gdmc')",
         true},
        {"update Reports set zbmc = '改名' where zbdm = 9 delete RepColumns where zbdm = 9 "
         "delete Reports where zbdm = 9",
         true},
        {"select * from GL_Czy", false},  // the operators and their password hashes
        {"delete FA_KP", false},
        {"update FA_Gdlb set lbmc = 'x'", false},
        {"insert UsersTables values ('FA', 3, 'GL_Czy', '操作员', null)", false},
        {"create table Copy (k int)", false},
        {"drop table Reports", false},
        {"select * from master..syslogins", false},
        {"exec sp_adduser 'sa'", false},
        {"grant select on GL_Czy to zdy", false},
    };
    const std::string before = Contents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        if (c.Runs)
            EXPECT_NO_THROW(direct.ExecuteBatch(c.Text));
        else
            EXPECT_THROW(direct.ExecuteBatch(c.Text), bde::EDBEngineError);
    }
    EXPECT_EQ(Contents(), before);
    // The refused insert into UsersTables would have made this 3, and the login could then have
    // listed a further table for itself.
    EXPECT_EQ(Scalar("select count(*) from UsersTables"), "2");
    Ok(ReportLoginGrants("zdy", {"FA_KP"}));  // granted again over the rights it has
}

TEST(ReportLoginSetting, ThePasswordIsKeptSealed) {
    testsupport::TempFolder folder;
    const std::string file = folder.Path() + "/RAved.ini";
    // Opens the file anew on each call, so it returns what is on disk at that moment.
    auto raw = [&] { return base::TIniFile(file).ReadString("UserReports", "Password", ""); };
    WriteReportLogin(file, {"zdy", "zdy-secret"});
    EXPECT_EQ(raw().find("zdy-secret"), std::string::npos) << raw();
    TReportLogin read = ReadReportLogin(file);
    EXPECT_EQ(read.UserName, "zdy");
    EXPECT_EQ(read.PassWord, "zdy-secret");

    // A password entered into the file in clear is still accepted. The first read returns it and
    // replaces it in the file, and the last read shows that the replaced value opens to the same
    // password.
    base::TIniFile(file).WriteString("UserReports", "Password", "clear-old");
    EXPECT_EQ(ReadReportLogin(file).PassWord, "clear-old");
    EXPECT_EQ(raw().find("clear-old"), std::string::npos) << "sealed by the first read";
    EXPECT_EQ(ReadReportLogin(file).PassWord, "clear-old");

    // A sealed value that cannot be opened yields an empty password; neither an exception nor the
    // stored text comes back.
    base::TIniFile(file).WriteString("UserReports", "Password", "sbx1:00ff");
    EXPECT_EQ(ReadReportLogin(file).PassWord, "") << "another key's seal opens to nothing";
    WriteReportLogin(file, {"zdy", ""});
    EXPECT_EQ(raw(), "");
}

TEST_F(UserReports, AFailedLoginNamesNoPassword) {
    connection.reset();  // one report connection at a time
    TUserReportConnection other;
    // The base class is caught, so the check on the message holds whichever layer raises the
    // error.
    try {
        other.Open(testsupport::TempAccountSet::Database, "zdy", "wrong-pass");
        FAIL() << "connected";
    } catch (const base::Exception& e) {
        EXPECT_EQ(e.Message().find("wrong-pass"), std::string::npos) << e.Message();
    }
    // A failed Open has to leave the object unconnected, not half open.
    EXPECT_FALSE(other.Connected());
}

TEST_F(UserReports, AStatementPastTheTimeLimitIsCancelled) {
    connection.reset();
    // The limit is fixed when the connection is built. The join below has no condition, so its
    // size is the fourth power of the rows in syscolumns: 1,000 rows would already make 10^12
    // combinations, far too many for 200 ms.
    TUserReportConnection slow(std::chrono::milliseconds(200));
    slow.Open(testsupport::TempAccountSet::Database, "zdy", "zdy-secret");
    EXPECT_THROW(slow.Query("select count(*) from master..syscolumns a, master..syscolumns b, "
                            "master..syscolumns c, master..syscolumns d"),
                 bde::EDBEngineError);
    EXPECT_EQ(slow.Query("select gddm from FA_KP").rows.size(), 3u) << "the connection goes on";
}

TEST_F(UserReports, TheRunnersGridEndsWithTheTotalsRow) {
    GblAutoSaveGridFormat = false;
    vcl::TForm form(nullptr);
    auto* grid = new TTHStringGrid(&form);
    grid->SetParent(&form);
    // RowCount is the header, three data rows and, where a total is due, one more: 5 with totals,
    // 4 without. Bottom is the last row from left to right; its first cell holds the label even if
    // that column has a total of its own, which is then not shown.
    struct Case {
        const char* Name;
        std::vector<TReportColumn> Columns;
        std::vector<std::string> Bottom;  // empty: no totals row
        int RowCount;
        const char* FirstCell;
    } cases[] = {
        {"money summed exactly, numbers as reals",
         {Col(1, "[FA_KP].[gdmc]"), Col(2, "[FA_KP].[yz]", false, true, 2),
          Col(3, "[FA_KP].[sl]", false, true, 1)},
         {"合计", "1015500.3", "4.5"},
         5,
         "办公楼"},
        {"a first column that is totalled gives way to 合计",
         {Col(1, "[FA_KP].[yz]", false, true, 2), Col(2, "[FA_KP].[gdmc]")},
         {"合计", ""},
         5,
         "1000000.1"},
        {"a text column gets no total and there is no totals row",
         {Col(1, "[FA_KP].[gdmc]", false, true), Col(2, "[FA_KP].[yz]")},
         {},
         4,
         "办公楼"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string statement = BuildReportStatement(c.Columns, "", kDictionary);
        // Columns are built first, then the query is opened and its rows are filled in with the
        // same column list that made the statement. The grid is reused from case to case, so each
        // case also has to replace the rows and totals of the one before.
        BuildReportGrid(*grid, c.Columns);
        TReportQuery query(*connection);
        query.SetStatement(statement);
        query.Open();
        FillReportGrid(*grid, c.Columns, query);
        ASSERT_EQ(grid->RowCount(), c.RowCount);
        EXPECT_EQ(grid->Cells(0, 1), c.FirstCell);
        for (std::size_t i = 0; i < c.Bottom.size(); ++i)
            EXPECT_EQ(grid->Cells(static_cast<int>(i), c.RowCount - 1), c.Bottom[i]) << i;
    }
    // The condition is never true, so no row arrives and no totals row is added, although these
    // columns ask for totals. A string grid needs a row below its fixed header, hence 2 rows, and
    // the empty cell shows that the text of the last case was cleared.
    TReportQuery none(*connection);
    none.SetStatement("select gdmc Column1 from FA_KP where 1 = 2");
    none.Open();
    FillReportGrid(*grid, cases[0].Columns, none);
    EXPECT_EQ(grid->RowCount(), 2) << "a header and one empty row";
    EXPECT_EQ(grid->Cells(0, 1), "");
    GblAutoSaveGridFormat = true;
}

TEST_F(UserReports, TheEntryProbesItsTablesAndListsTheCompanysReports) {
    connection.reset();
    // Of these four only 折旧表 belongs to both system FA and company 01; it joins 资产表, which the
    // fixture already holds. The doubled quote in the last row stores the company code 0'1.
    Ok("insert Reports values ('FA', '02', 1, '别的单位', '', null)\n"
       "insert Reports values ('GZ', '01', 2, '别的系统', '', null)\n"
       "insert Reports values ('FA', '01', 3, '折旧表', '', null)\n"
       "insert Reports values ('FA', '0''1', 4, '引号单位', '', null)");
    TSDReport entry(nullptr);
    entry.CompanyCode = "01";
    entry.SysName = "FA";
    entry.DatabaseName = testsupport::TempAccountSet::Database;
    entry.UserName = "zdy";
    entry.PassWord = "zdy-secret";
    EXPECT_EQ(entry.HelpContext(), 10720);
    EXPECT_EQ(entry.HelpColContext(), 10740);
    EXPECT_EQ(entry.HelpWhereContext(), 10730);
    {
        // The pointer closes this connection at the end of the block, before the failing attempts
        // below make their own.
        std::unique_ptr<TUserReportConnection> c = entry.Connect();
        ASSERT_TRUE(c);
        std::vector<std::string> names;
        for (const TReportEntry& r : entry.ReportList(*c)) names.push_back(r.Name);
        EXPECT_EQ(names, (std::vector<std::string>{"资产表", "折旧表"}));
        // The quote in the code must not end the SQL text it is put into; exactly report 4 has to
        // be found.
        entry.CompanyCode = "0'1";
        ASSERT_EQ(entry.ReportList(*c).size(), 1u);
        EXPECT_EQ(entry.ReportList(*c)[0].Code, 4);
    }
    EXPECT_TRUE(dialogs.Messages().empty());

    // The cases build on each other. Reports stays dropped after the first, yet the second answers
    // with UsersTables, so that table is asked for earlier. In the third the password is still the
    // wrong one, but the missing login is reported, so that is noticed before a connection error.
    struct Case {
        const char* Name;
        const char* Setup;
        const char* Password;
        const char* Message;
    } cases[] = {
        {"no Reports table", "drop table Reports", "zdy-secret",
         "基础数据表(Reports)没有建立，自定义帐表启动失败。"},
        {"no connection", "", "wrong", "基础数据表(UsersTables)没有建立，自定义帐表启动失败。"},
        {"no report login", "", nullptr,
         "没有设置自定义帐表的数据库登录，自定义帐表启动失败。请系统管理员为本账套建立报表登录，"
         "并填写在客户端设置文件 RAved.ini 的 [UserReports] 节（Login 和 Password）中。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (*c.Setup) Ok(c.Setup);
        // A null password marks the case without a login: the user name is emptied and the
        // password stays as the case before left it.
        if (c.Password)
            entry.PassWord = c.Password;
        else
            entry.UserName.clear();
        dialogs.ClearMessages();
        EXPECT_FALSE(entry.Connect());
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].Text, c.Message);
    }
}

TEST(ExpressionBuilder, ButtonsInsertTheirWholeCaption) {
    // Words are set between blanks, signs are inserted as they are. The caret is counted from the
    // insertion point 2 as the inserted length plus one: <= gives 2 + 2 + 1 = 5, and AND with its
    // blanks gives 2 + 5 + 1 = 8.
    struct Case {
        TExpressionDialog Dialog;
        const char* Caption;
        const char* Text;
        int Caret;
    } cases[] = {
        {edColumn, "<=", "ab<=cd", 5},      {edColumn, ">=", "ab>=cd", 5},
        {edColumn, "<>", "ab<>cd", 5},      {edColumn, "!=", "ab!=cd", 5},
        {edColumn, "!<", "ab!<cd", 5},      {edColumn, "+", "ab+cd", 4},
        {edCondition, "<=", "ab<=cd", 5},   {edCondition, "AND", "ab AND cd", 8},
        {edCondition, "OR", "ab OR cd", 7}, {edCondition, "IN", "ab IN cd", 7},
    };
    for (const Case& c : cases) {
        const TMemoEdit edited = InsertButton({"abcd", 2}, c.Dialog, c.Caption);
        EXPECT_EQ(edited.Text, c.Text) << c.Caption;
        EXPECT_EQ(edited.Caret, c.Caret) << c.Caption;
    }
    for (TExpressionDialog d : {edColumn, edCondition})
        for (const std::string& caption : OperatorButtons(d))
            EXPECT_NE(caption, "<!") << "the operator is !<";
}

TEST(ExpressionBuilder, ListsHoldEachFunctionOnceWithItsParentheses) {
    for (TExpressionDialog d : {edColumn, edCondition}) {
        // One list spans all groups of a dialog, so a function entered in two groups is found too.
        // It starts empty for each dialog, because both may offer the same function.
        std::vector<std::string> all;
        for (const TFunctionGroup& g : FunctionGroups(d))
            for (const std::string& f : g.Entries) {
                // InsertFunction puts the caret between the parentheses, so an entry has to end
                // with the pair.
                EXPECT_TRUE(f.ends_with("()")) << f;
                EXPECT_EQ(std::count(all.begin(), all.end(), f), 0) << "twice: " << f;
                all.push_back(f);
            }
        for (const char* wrong : {"Squary()", "Sort()", "Repliacate", "Space"})
            EXPECT_EQ(std::count(all.begin(), all.end(), wrong), 0) << wrong;
    }
    // The group is taken by position, so a change in the order of the operator groups breaks this
    // check.
    const std::vector<std::string>& logical = OperatorGroups()[1].Entries;
    EXPECT_NE(std::find(logical.begin(), logical.end(), "NOT BETWEEN"), logical.end());
}

TEST(ExpressionBuilder, InsertionsPlaceTheCaret) {
    // Sum() ends at 4 + 5 = 9 and the caret goes one back to 8. The result feeds the next call, so
    // the reference of 12 characters lands inside the parentheses and the caret moves to 8 + 12 +
    // 1 = 21, behind the closing one.
    TMemoEdit memo = InsertFunction({"x + ", 4}, "Sum()");
    EXPECT_EQ(memo.Text, "x + Sum()");
    EXPECT_EQ(memo.Caret, 8) << "between the parentheses";
    memo = InsertColumnReference(memo, "FA_KP", "yz");
    EXPECT_EQ(memo.Text, "x + Sum([FA_KP].[yz])");
    EXPECT_EQ(memo.Caret, 21);
    // Positions count characters, not bytes: 2 is behind both Chinese characters. Blank and sign
    // add three, so the caret stops at 5, in front of the trailing blank.
    memo = InsertOperator({"原值", 2}, ">=");
    EXPECT_EQ(memo.Text, "原值 >= ");
    EXPECT_EQ(memo.Caret, 5);
}

TEST_F(UserReports, ExpressionsAreCheckedOverTheTablesTheyName) {
    // An accepted text comes back without its brackets. The dictionary holds table names only, so
    // an unknown column such as nosuch can be found out only over the connection.
    struct Case {
        TExpressionDialog Dialog;
        const char* Text;
        const char* Checked;  // "" refused
    } cases[] = {
        {edColumn, "Sum([FA_KP].[yz])", "Sum(FA_KP.yz)"},
        {edColumn, "[FA_KP].[gdmc]", "FA_KP.gdmc"},
        {edColumn, "1 + 2", ""},  // names no table
        {edColumn, "[FA_KP].[nosuch]", ""},
        {edColumn, "gddm from FA_KP; delete FA_KP --", ""},
        {edCondition, "[FA_KP].[yz] > 100 or 1=1", "FA_KP.yz > 100 or 1=1"},
        {edCondition, "[FA_KP].[yz] > 1) delete FA_Gdlb where (1=1", ""},
    };
    // Two of the refused texts carry a delete, so equal contents at the end show that checking
    // them ran neither.
    const std::string before = Contents();
    for (const Case& c : cases)
        EXPECT_EQ(CheckExpression(*connection, c.Dialog, c.Text, kDictionary), c.Checked) << c.Text;
    EXPECT_EQ(Contents(), before);
}

}  // namespace
}  // namespace common

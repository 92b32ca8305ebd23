// A bank's file layout stored and read back over a real account set: the order of a hundred
// items and more, the deletes kept to the company, one transaction, the checks of OK; and the
// pay-out selection with its conditions, total line and list cells.

#include "paydesk/bank/banklayout.h"

#include <gmock/gmock.h>

#include "paydesk/bank/payoutlist.h"
#include "wagefixture.h"

namespace paydesk::bank {
namespace {

using ::testing::ElementsAre;

// Gives each test an account set with bank B1 under the blank company code, and the category's
// items as LoadCategoryItems returns them. Tests write through the layout functions and look at
// the tables with Scalar.
class BankLayoutTest : public wages::testing::WageSetTest {
protected:
    void SetUp() override {
        // Company 009 uses the same bank code B1 and also has a row without a bank, so a delete
        // that forgot the company condition would be noticed.
        std::string sql =
            "insert into GZ_Yh (gsdm, yhdm, yhname, FixWidth, bwf) values (' ', 'B1', '工商银行', '1', '0')\n"
            "insert into GZ_Yh (gsdm, yhdm, yhname) values ('009', 'B1', '他公司的银行')\n"
            "insert into GZ_YHDATA (gsdm, yhdm, yhname, data) values ('009', '', 'x', 'jbgz')\n"
            "insert into GZ_YHDATA (gsdm, yhdm, yhname, data, BackData) values ('009', 'B1', 'x', 'sfhj', '01+1')\n"
            "insert into GZ_YHDATA (gsdm, yhdm, yhname, data) values (' ', '', 'x', 'jbgz')\n";
        // Seventy more items, so that a layout reaches past a hundred rows.
        for (int i = 1; i <= 70; ++i)
            sql += "insert into GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, "
                   "FieldDec, gs) values (' ', '01', '普通工资类别', " + std::to_string(100 + i) + ", '附加" +
                   std::to_string(i) + "', 'x" + std::to_string(i) + "', 'N', 10, 2, ' ')\n";
        // The inserts must come before LoadCategoryItems, or the seventy added items would be
        // missing from items_.
        Ok(sql);
        Connect();
        items_ = LoadCategoryItems(*db_, " ", "01");
    }
    // The total line holds a line break on purpose: saving has to remove it.
    TBankFileRow Settings() {
        TBankFileRow s;
        s.fixWidth = "1";
        s.bwf = "0";
        s.fgf = ",";
        s.xmyh = "\"";
        s.fjxx = "合计:[实发合计]\r\n人数:[人数]";
        s.hang = "1";
        return s;
    }
    std::vector<TLayoutItem> items_;
};

TEST_F(BankLayoutTest, AHundredAndMoreItemsKeepTheirOrderAndTheSaveKeepsToTheCompany) {
    // The loop below takes 105 items counted from the end, so a shorter list would make the index
    // wrap below zero.
    ASSERT_GE(items_.size(), 105u);
    std::vector<TLayoutRow> rows;
    // The items in reverse order, the paddings in turn.
    const char* paddings[] = {"空格在前", "空格在后", "零在前", "零在后", "逗号在前", "逗号在后", "别的"};
    // The reverse order differs from the items' own, so a load that ignored the stored positions
    // would fail. The width is the item's length plus 2, room for the two bracket texts.
    for (std::size_t i = 0; i < 105; ++i) {
        const TLayoutItem& item = items_[items_.size() - 1 - i];
        rows.push_back({item.name, TypeText(item.type), std::to_string(std::max(item.length, 1) + 2),
                        std::to_string(item.type == 'N' ? item.decimals : 0), "<", ">", paddings[i % 7]});
    }
    // An empty result means the save succeeded; otherwise it holds the error text.
    ASSERT_EQ(SaveBankLayout(*db_, " ", {"B1", "工商银行"}, rows, items_, Settings()), "");
    std::vector<TLayoutRow> loaded = LoadLayoutRows(*db_, " ", "01", "B1");
    ASSERT_EQ(loaded.size(), 105u);
    for (std::size_t i = 0; i < 105; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded[i].name, rows[i].name);
        EXPECT_EQ(loaded[i].width, rows[i].width);
        EXPECT_EQ(loaded[i].leading, "<");
        // The seventh padding name is not a known one and comes back as blanks in front. It falls
        // on rows 6, 13, 20 and so on.
        EXPECT_EQ(loaded[i].padding, i % 7 == 6 ? "空格在前" : paddings[i % 7]);
    }
    // The last item was saved first: position 01 followed by 1+, the code for blanks in front.
    EXPECT_EQ(Scalar("select rtrim(BackData) from GZ_YHDATA where gsdm=' ' and data='" + items_.back().field + "'"), "011+");
    // Row index 99 is position 100, and 99 % 7 is 1, blanks behind, with the code +1. The position
    // takes three digits here, so sorting the stored text alone would put 100 next to 10.
    EXPECT_EQ(Scalar("select count(*) from GZ_YHDATA where gsdm=' ' and BackData='100+1'"), "1");
    // The company's row without a bank went; the other company's rows stayed.
    EXPECT_EQ(Scalar("select count(*) from GZ_YHDATA where gsdm=' ' and yhdm=''"), "0");
    // Both rows of company 009 are still there, the one without a bank and the one for B1.
    EXPECT_EQ(Scalar("select count(*) from GZ_YHDATA where gsdm='009'"), "2");
    // The settings: the total line without its line break, its place.
    TBankFileRow stored = LoadBankFileRow(*db_, " ", "B1");
    EXPECT_EQ(stored.fjxx, "合计:[实发合计]人数:[人数]");
    EXPECT_EQ(stored.hang, "1");
    EXPECT_EQ(stored.bwf, "0");
    EXPECT_EQ(stored.fgf, ",");

    // A second save with fewer rows replaces the layout; a blank total line is not placed and a
    // long one is cut to 100 bytes.
    TBankFileRow blank = Settings();
    // Settings still asks for place 1, yet the stored place becomes 2 because the total line is
    // blank.
    blank.fjxx = "  ";
    rows.resize(3);
    ASSERT_EQ(SaveBankLayout(*db_, " ", {"B1", "工商银行"}, rows, items_, blank), "");
    EXPECT_EQ(LoadLayoutRows(*db_, " ", "01", "B1").size(), 3u);
    EXPECT_EQ(LoadBankFileRow(*db_, " ", "B1").hang, "2");
    TBankFileRow longLine = Settings();
    // 98 letters and two Chinese characters make 102 GBK bytes. The limit of 100 leaves room for
    // one of the two characters, which must not be split.
    longLine.fjxx = std::string(98, 'a') + "合计";
    ASSERT_EQ(SaveBankLayout(*db_, " ", {"B1", "工商银行"}, rows, items_, longLine), "");
    EXPECT_EQ(LoadBankFileRow(*db_, " ", "B1").fjxx, std::string(98, 'a') + "合");

    // A row the server refuses (a width beyond its column) leaves the stored layout whole.
    std::vector<TLayoutRow> bad = rows;
    // The three good rows stand before the bad one, so they may already have been written when the
    // server refuses.
    bad.push_back({"基本工资", "数值型", "99999", "2", "", "", "空格在前"});
    EXPECT_NE(SaveBankLayout(*db_, " ", {"B1", "工商银行"}, bad, items_, Settings()), "");
    EXPECT_EQ(LoadLayoutRows(*db_, " ", "01", "B1").size(), 3u);
    // The settings passed with the refused save had another total line. Finding the old one shows
    // that rows and settings are rolled back together.
    EXPECT_EQ(LoadBankFileRow(*db_, " ", "B1").fjxx, std::string(98, 'a') + "合");
}

// Stores rows by hand in an order unlike their positions: 02 without a padding code, 01 with one,
// and 03 for a field that is no item of the category.
TEST_F(BankLayoutTest, StoredRowsShowThePadCharactersDefaultAndRemovedItemsVanish) {
    Ok("insert into GZ_YHDATA (gsdm, yhdm, yhname, data, DataType, DataLen, dataDec, BackData) values "
       "(' ', 'B1', '工商银行', 'sfhj', 'N', 10, 2, '02')\n"
       "insert into GZ_YHDATA (gsdm, yhdm, yhname, data, DataType, DataLen, dataDec, BackData) values "
       "(' ', 'B1', '工商银行', 'grzh', 'C', 20, 0, '01+1')\n"
       "insert into GZ_YHDATA (gsdm, yhdm, yhname, data, DataType, DataLen, dataDec, BackData) values "
       "(' ', 'B1', '工商银行', 'gone', 'C', 20, 0, '03+1')");
    std::vector<TLayoutRow> rows = LoadLayoutRows(*db_, " ", "01", "B1");
    // The row for the field "gone" is dropped on loading, and the account row comes first by its
    // position 01, although it was inserted second.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "个人账号");
    EXPECT_EQ(rows[1].name, "实发合计");
    EXPECT_EQ(rows[1].typeText, "数值型");
    EXPECT_EQ(rows[1].padding, "零在后");  // no code: the default of the pad character "0"
    // With an empty code the pad character decides, and the padding goes in front for a blank and
    // for the full-width comma, unlike the zero above.
    EXPECT_EQ(PaddingText("", " "), "空格在前");
    EXPECT_EQ(PaddingText("", "，"), "逗号在前");
}

TEST_F(BankLayoutTest, TheChecksOfOk) {
    // A blank width is filled with the item's own 12. A width of 8, or 1 decimal, differs from the
    // item and leads to a question that the operator may accept or decline. A width equal to the
    // decimals is refused, as 2 with 2.
    struct Case {
        TLayoutRow row;
        bool keep;            // the answer to a question
        const char* message;  // "" passed; "?" stopped at a question
        const char* width;    // the width cell afterwards
    } cases[] = {
        {{"没有这项", "", "10", "0", "", "", ""}, true, "输入的项目名称不存在，请重新输入！", "10"},
        {{"实发合计", "", "", "", "", "", ""}, true, "", "12"},
        {{"实发合计", "", "8", "2", "", "", ""}, true, "", "8"},
        {{"实发合计", "", "8", "2", "", "", ""}, false, "?", "8"},
        {{"实发合计", "", "12", "1", "", "", ""}, false, "?", "12"},
        {{"实发合计", "", "12", "x", "", "", ""}, true, "小数位数不能为空，请输入。", "12"},
        {{"实发合计", "", "12", "-1", "", "", ""}, true, "小数位数不能小于0。", "12"},
        {{"实发合计", "", "2", "2", "", "", ""}, true, "字段长度不能小于等于小数位数，请重新输入。", "2"},
        {{"个人账号", "", "0", "0", "", "", ""}, true, "字段长度不能小于0，请重新输入。", "0"},
        {{"个人账号", "", "20", "1", "", "", ""}, true, "字符型数值不能定义小数位数。", "20"},
        {{"发放时间", "", "6", "0", "", "", ""}, false, "", "6"},  // two-digit years: 6 + 2 is the item's 8
        {{"发放时间", "", "8", "1", "", "", ""}, true, "整型或日期型不能定义小数位数。", "8"},
        {{"发放次数", "", "0", "0", "", "", ""}, true, "字段长度不能小于0，请重新输入。", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.name + " " + c.row.width + " " + c.row.decimals);
        // The rows are built anew for each case because the check may write into the width cell.
        // The valid account row comes first, so a failure has to report index 1 and not just the
        // first row.
        std::vector<TLayoutRow> rows = {{"个人账号", "", "20", "0", "", "", ""}, c.row};
        bool asked = false;
        // The third argument stands for two-digit years. The callback records that a question was
        // put and gives the prepared answer.
        TLayoutFailure failure = CheckLayoutRows(rows, items_, true, [&](const std::string&) {
            asked = true;
            return c.keep;
        });
        if (std::string(c.message) == "?") {
            EXPECT_TRUE(asked);
            // Declining a question still names the row, but with an empty message. A caller must
            // therefore test the row, where -1 means passed, and not the message.
            EXPECT_EQ(failure.row, 1);
            EXPECT_EQ(failure.message, "");
        } else if (std::string(c.message).empty()) {
            EXPECT_EQ(failure.row, -1) << failure.message;
        } else {
            EXPECT_EQ(failure.row, 1);
            EXPECT_EQ(failure.message, c.message);
        }
        // Checked for refused rows too: their width cell must stay as typed.
        EXPECT_EQ(rows[1].width, c.width);
    }
}

// Selects from five wage rows, then narrows the query one condition at a time and compares the
// count, the total line and the list cells.
TEST_F(BankLayoutTest, TheSelectionItsConditionsAndTheTotalLine) {
    std::string sql;
    // A1, A2 and A3 belong to bank B1 and run 1. A4 has another bank and A5 another run, so
    // neither may appear in a selection below; A2 has the amount 0 for the zero filter.
    struct Staff {
        const char* zydm;
        const char* bmdm;
        const char* lxdm;
        const char* yhdm;
        const char* sfhj;
        int run;
    } staff[] = {{"A1", "01", "1", "B1", "1200.5", 1}, {"A2", "02", "1", "B1", "0", 1},
                 {"A3", "01", "2", "B1", "800", 1},    {"A4", "01", "1", "B2", "999", 1},
                 {"A5", "01", "1", "B1", "700", 2}};
    for (const Staff& s : staff)
        sql += std::string("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, yhdm, ") +
               "grzh, ffDate, ffcs, sfhj) values (' ', '2001', '01', '普通', '" + s.bmdm + "', '" + s.lxdm +
               "', '在编', '" + s.zydm + "', '职员" + s.zydm + "', '" + s.yhdm + "', '62" + s.zydm +
               "', '20010315', " + std::to_string(s.run) + ", " + s.sfhj + ")\n";
    Ok(sql);
    const std::vector<TPayoutItem> items = {{"grzh", "个人账号", 'C', 10, 0, "", "", "空格在后"},
                                            {"sfhj", "实发合计", 'N', 10, 2, "", "", "零在前"},
                                            {"ffDate", "发放时间", 'D', 8, 0, "", "", "空格在后"}};
    TPayoutQuery q{" ", "01", "2001", 1, "B1", {"01", "02"}, {"1", "2"}, "", "", "", true};
    // The sum is 1200.5 + 0 + 800 = 2000.5. The sum's name stands twice to show that a repeated
    // placeholder is filled again, and the last bracket has no end.
    TPayoutSelection all = SelectPayout(*db_, q, items, "第[发放次数]次 共[人数]人 [实发合计]/[实发合计] [未完");
    EXPECT_EQ(all.count, 3);
    EXPECT_EQ(all.totalLine, "第1次 共3人 2000.5/2000.5 [未完");
    ASSERT_EQ(all.rows.size(), 3u);
    EXPECT_EQ(all.rows[0].Number, "000001");
    EXPECT_EQ(all.rows[0].Employee, "A1 职员A1");
    // The selection keeps the value as the database gives it; the item's two decimals are applied
    // later, in the list cells.
    EXPECT_EQ(*all.rows[0].Values[1], "1200.5");

    // Expected rows in turn: A1 and A3 by department, A1 and A2 by type, A1 and A3 without zeros,
    // none for an empty department or type list, and A2 and A3 when the rights exclude A1.
    struct Case {
        std::vector<std::string> departments;
        std::vector<std::string> types;
        bool zeros;
        std::string rights;
        int count;
    } cases[] = {
        {{"01"}, {"1", "2"}, true, "", 2},
        {{"01", "02"}, {"1"}, true, "", 2},
        {{"01", "02"}, {"1", "2"}, false, "", 2},  // A2's net pay of 0 is left out
        {{}, {"1", "2"}, true, "", 0},
        {{"01", "02"}, {}, true, "", 0},
        {{"01", "02"}, {"1", "2"}, true, "zydm not in ('A1')", 2},
    };
    for (const Case& c : cases) {
        // Works on a copy, so one case's conditions do not carry over to the next or to the query
        // used after the loop.
        TPayoutQuery narrowed = q;
        narrowed.departments = c.departments;
        narrowed.types = c.types;
        narrowed.withZeroAmounts = c.zeros;
        narrowed.employeeRights = c.rights;
        TPayoutSelection s = SelectPayout(*db_, narrowed, items, "[人数]");
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.totalLine, std::to_string(c.count));
        EXPECT_EQ(static_cast<int>(s.rows.size()), c.count);
    }
    EXPECT_THROW(SelectPayout(*db_, q, items, "[没有的项]"), EPayoutFileError);

    const auto cells = PayoutListCells(items, all, true, true);
    // Three employees and the total row.
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_THAT(cells[0], ElementsAre("000001", "62A1", "1200.50", "010315"));
    EXPECT_THAT(cells[3], ElementsAre("合计", "", "2000.50", ""));
    // Without row numbers the first cell remains but is empty, so column positions do not shift;
    // the total's caption moves to the next cell that shows no sum.
    EXPECT_THAT(PayoutListCells(items, all, false, false)[3], ElementsAre("", "合计", "2000.50", ""));
}

}  // namespace
}  // namespace paydesk::bank

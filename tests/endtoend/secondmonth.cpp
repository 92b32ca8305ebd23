// The fixed-asset road's second month: two assets added, three cards changed, the changes
// audited and their vouchers made, the month's run and close, the ledgers printed, and the
// close undone and done again.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/formatting.h"
#include "testsupport/childprocess.h"
#include "tests/endtoend/scenario.h"

namespace endtoend {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The card columns each step reads back: what a step changed shows here, and so does what it
// left alone.
constexpr const char* CardColumns =
    "select rtrim(gddm), rtrim(gdmc), yz, ljzj, rtrim(bmdm), rtrim(zkdm), ysh, bzpz "
    "from FA_Kp order by kpbh";
constexpr const char* ChangeColumns =
    "select bddbh, rtrim(gddm), bdlx, rtrim(bdqnr), rtrim(bdhnr), rtrim(jsr), ysh, "
    "rtrim(isnull(sxr, '')), bzpz from FA_Bdd order by bddbh";

}  // namespace

// The steps of one addition typed into the additions window: the start of use is the business
// month's first day; department and usage state are picked from their lists.
std::string AdditionSteps(const TNewCard& card, const std::string& businessDate,
                          std::string& pickerBlocks) {
    std::string usedBy;
    for (const TDepartment& d : Departments)
        if (std::string(d.code) == card.department) usedBy = d.name;
    pickerBlocks += "form FormSelectBM\n  select DBTreeBM " + std::string(card.department) +
                    "\n  click ButtonOk\n"
                    "form FormSelectBM\n  select DBTreeBM 1001\n  click ButtonOk\n";
    return "  focus @固定资产代码\n  type " + std::string(card.code) + "\n"
           "  focus @固定资产名称\n  type " + card.name + "\n"
           "  focus @原值\n  type " + std::to_string(card.value) + "\n"
           "  focus @开始使用日期\n  select . " + businessDate + "\n"
           "  focus @部门名称\n  key F2\n"
           "  focus @使用状况\n  key F2\n"
           "  focus @使用部门\n  type " + usedBy + "\n"
           "  focus @增加方式\n  type 直接购入\n"
           "  focus DBTree_KPAdd\n"
           "  click Speed_save\n";
}

// The clerk enters the month's two new assets in the additions window of the card menu.
void BothCycles::AddTwoAssets() {
    const std::string today = Scalar("zw0001", "select rq from FA_rq");
    const auto cardsBefore = Rows("zw0001", CardColumns);
    std::string pickers;
    std::string steps = "idle\n  menu 功能/卡片/卡片增加\nwindow Form_KPadd\n"
                        "  select DBTree_KPAdd " + std::string(NewCards[0].category) + "\n";
    for (const TNewCard& card : NewCards) {
        if (&card != &NewCards[0]) steps += "  click Speed_add\n";
        steps += AdditionSteps(card, today, pickers);
    }
    steps += "  grab " + Shot("month2-addition") + "\n";
    const auto desk = AssetDesk(steps + pickers);
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("message:")));
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    auto cards = cardsBefore;
    for (const TNewCard& card : NewCards)
        cards.push_back(std::string(card.code) + "\t" + card.name + "\t" +
                        std::to_string(card.value) + ".00\t0.00\t" + card.department +
                        "\t1001\t0\t0");
    EXPECT_EQ(Rows("zw0001", CardColumns), cards) << "two unaudited cards, the others as they were";
    EXPECT_THAT(Rows("zw0001", "select rtrim(gddm), ksrq, lrrq from FA_Kp where ysh = '0'"),
                ElementsAre(std::string(NewCards[0].code) + "\t" + today + "\t" + today,
                            std::string(NewCards[1].code) + "\t" + today + "\t" + today));
    EXPECT_EQ(Scalar("zw0001", "select count(*) from FA_Bdd"), "0");
}

// The administrator audits the two additions in their window, stepping back from the
// category's last card; each audit writes the card's new-asset record in the name of whoever
// entered the card.
void BothCycles::AuditTheAdditions() {
    const auto cardsBefore = Rows("zw0001", CardColumns);
    const auto desk = AssetDesk("idle\n  menu 功能/卡片/卡片增加\nwindow Form_KPadd\n"
                                "  select DBTree_KPAdd " + std::string(NewCards[0].category) + "\n"
                                "  click Speed_last\n"
                                "  click Speed_SH\n"
                                "  click Speed_prev\n"
                                "  click Speed_SH\n",
                                "系统管理员", AdminPassword);
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("message:")));
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    auto cards = cardsBefore;
    for (std::string& card : cards)
        if (card.find("\t0\t0", card.size() - 4) != std::string::npos)
            card.replace(card.size() - 3, 1, "1");
    EXPECT_EQ(Rows("zw0001", CardColumns), cards) << "the two additions audited, nothing else";
    const std::string today = Scalar("zw0001", "select rq from FA_rq");
    std::vector<std::string> records;
    int number = 0;
    for (const TNewCard& card : {NewCards[1], NewCards[0]})
        records.push_back(std::to_string(++number) + "\t" + card.code + "\t1\t0\t" +
                          std::to_string(card.value) + ".00\t" + Clerk + "\t1\t系统管理员\t0");
    EXPECT_EQ(Rows("zw0001", ChangeColumns), records);
}

// The clerk changes three cards in the change window: one's value, one's department, one's
// usage state; each change is saved unaudited.
void BothCycles::ChangeThreeCards() {
    const auto cardsBefore = Rows("zw0001", CardColumns);
    const auto changesBefore = Rows("zw0001", ChangeColumns);
    std::string steps = "idle\n  menu 功能/卡片/卡片变动\nwindow form_KPchange\n"
                        "  select DBTree_LB 02\n";
    std::string pickers;
    for (const TCardChange& change : CardChanges) {
        steps += "  select THDBGrid_KPlist " + std::string(change.card) + "\n"
                 "  click Speed_add\n"
                 "  select WStringgrid_BD 2 1 " + change.kind + "\n";
        if (change.typed) steps += "  cell WStringgrid_BD 4 1 " + std::string(change.typed) + "\n";
        if (change.picked) {
            steps += "  click WStringgrid_BD 4 1 button\n";
            pickers += "form FormSelectBM\n  select DBTreeBM " + std::string(change.picked) +
                       "\n  click ButtonOk\n";
        }
        steps += "  click speed_save\n";
    }
    steps += "  grab " + Shot("month2-changes") + "\n";
    const auto desk = AssetDesk(steps + pickers);
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(desk.err), ::testing::IsEmpty());
    EXPECT_EQ(Rows("zw0001", CardColumns), cardsBefore) << "unaudited changes leave the cards";
    const std::string today = Scalar("zw0001", "select rq from FA_rq");
    auto changes = changesBefore;
    for (const char* row : {"3\t02001\tZ\t120000\t150000", "4\t02002\tY\t03\t01",
                                   "5\t02010\tS\t1001\t2"})
        changes.push_back(std::string(row) + "\t" + Clerk + "\t0\t\t0");
    EXPECT_EQ(Rows("zw0001", ChangeColumns), changes);
}

// The administrator audits the three changes in the change window, each card found in its
// category's list and its record's row clicked: whoever entered a change may not audit it.
void BothCycles::AuditTheChanges() {
    const auto changesBefore = Rows("zw0001", ChangeColumns);
    std::string steps = "idle\n  menu 功能/卡片/卡片变动\nwindow form_KPchange\n"
                        "  select DBTree_LB 02\n";
    for (const TCardChange& change : CardChanges)
        steps += "  select THDBGrid_KPlist " + std::string(change.card) + "\n"
                 "  click WStringgrid_BD 0 1\n"
                 "  click Speed_check\n";
    const auto desk = AssetDesk(steps, "系统管理员", AdminPassword);
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(desk.err), ::testing::IsEmpty());
    EXPECT_THAT(Rows("zw0001", "select rtrim(gdmc), yz, jz, rtrim(bmdm), rtrim(bmmc), rtrim(zjkmdm), "
                               "rtrim(zkdm), rtrim(zkmc) from FA_Kp where gddm in ('02001', "
                               "'02002', '02010') order by gddm"),
                ElementsAre("车床\t150000.00\t125040.00\t03\t一车间\t405\t1001\t在用",
                            "铣床\t96000.00\t76032.00\t01\t厂办\t522\t1001\t在用",
                            "叉车\t90000.00\t71280.00\t03\t一车间\t405\t2\t未使用"));
    auto changes = changesBefore;
    for (std::string& row : changes)
        if (row.find(std::string("\t") + Clerk + "\t0\t\t0") != std::string::npos)
            row.replace(row.size() - 4, 4, "1\t系统管理员\t0");
    EXPECT_EQ(Rows("zw0001", ChangeColumns), changes);
}

std::string ChangeVoucherSteps() {
    return "idle\n  menu 功能/卡片/卡片变动登记簿\nwindow FormDJBNew\n"
           "  select PageControl_BDBdata 已审核_其它变动\n"
           "  grab " + Shot("month2-change-register") + "\n"
           "  select PageControl_BDBdata 已审核_待制凭证\n"
           "  click Speed_BDBPZ\n"
           "form FormFAMadePZ\n"
           "  click SpeedButton_AlltoSel\n"
           "  grab " + Shot("month2-change-voucher-lines") + "\n"
           "  click ButtonOK\n"
           "  click ButtonExit\n"
           "form FormPZ\n"
           "  grab " + Shot("month2-change-voucher") + "\n"
           "  click SpeedItemExit\n";
}

// The clerk compiles the vouchers of the audited changes in the change register of the
// compilation workbench: the new assets and the value increase in one voucher, looked at in
// the voucher editor. The department transfer and the usage change take none.
void BothCycles::CompileTheChangeVouchers() {
    const auto cardsBefore = Rows("zw0001", CardColumns);
    const auto changesBefore = Rows("zw0001", ChangeColumns);
    const std::string vouchersBefore = Scalar("zw0001", "select count(*) from GL_Pzml");
    const auto desk = AssetDesk(ChangeVoucherSteps());
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    // The lines without an account make it an erroneous voucher, and the clerk is told.
    EXPECT_THAT(Messages(desk.err),
                ElementsAre("凭证借贷不平衡或有分录没有科目，已作为错误凭证保存，不能审核记账；"
                            "请在凭证中补齐分录后保存。"));
    const std::string month = Scalar("zw0001", "select substring(rq, 1, 6) from FA_rq");
    // One line per record: an addition's debit on the asset account and its credit on the
    // increase way's account, which the preset way leaves for the clerk to fill in; the
    // value increase's one debit.
    EXPECT_THAT(Rows("zw0001", "select flh, zy, rtrim(kmdm), jdbz, convert(decimal(18, 2), je), "
                               "rtrim(bmdm) from GL_Pznr where kjqj = '" + month + "' order by flh"),
                ElementsAre("1\t资产增加(变动单号:1)\t161\t借\t9600.00\t02",
                            "2\t资产增加(变动单号:1)\t\t贷\t9600.00\t02",
                            "3\t资产增加(变动单号:2)\t161\t借\t240000.00\t03",
                            "4\t资产增加(变动单号:2)\t\t贷\t240000.00\t03",
                            "5\t原值增加(变动单号:3)\t161\t借\t30000.00\t03"));
    EXPECT_EQ(Scalar("zw0001", "select count(*) from GL_Pzml"), std::to_string(std::stoi(vouchersBefore) + 1));
    EXPECT_EQ(Rows("zw0001", "select pzly, rtrim(pzzy), convert(decimal(18, 2), pzje), rtrim(sr), "
                             "shID from GL_Pzml where kjqj = '" + month + "'"),
              std::vector<std::string>{"FA\t固定资产(增减,原值变动,累计折旧变动)\t279600.00\t" +
                                       std::string(Clerk) + "\t-2"});
    // The three records carry the voucher's number; the transfer and the usage change none.
    const std::string voucher = Scalar("zw0001", "select rtrim(pzh) from GL_Pzml where kjqj = '" + month + "'");
    auto changes = changesBefore;
    for (std::size_t i = 0; i < 3; ++i) changes[i].back() = '1';
    EXPECT_EQ(Rows("zw0001", ChangeColumns), changes);
    EXPECT_THAT(Rows("zw0001", "select bddbh, rtrim(pzh), pzrq from FA_Bdd where bzpz = '1' order by bddbh"),
                ElementsAre("1\t" + voucher + "\t" + month + "01", "2\t" + voucher + "\t" + month + "01",
                            "3\t" + voucher + "\t" + month + "01"));
    auto cards = cardsBefore;
    cards[cards.size() - 2].back() = '1';
    cards.back().back() = '1';
    EXPECT_EQ(Rows("zw0001", CardColumns), cards) << "the new cards marked, the others as they were";
}

// The second month's depreciation as the run computes it: each card by the straight line on
// its value at the month's opening, so the value increase of the month counts from the next
// one; the additions start the month after they came; a card whose usage state stops its
// depreciation gets none from the month of the change; the month's amount goes to the
// department the card belonged to when the month opened.
struct TMonthAmounts {
    std::vector<std::string> cards;        // asset code, amount, department of the month
    std::vector<std::string> departments;  // account, debit or credit, amount, department
};
static TMonthAmounts SecondMonthAmounts() {
    TMonthAmounts expected;
    double byDepartment[3] = {0, 0, 0};
    double total = 0;
    std::string category;
    int number = 0;
    for (const TOriginalCard& card : OriginalCards) {
        number = card.category != category ? 1 : number + 1;
        category = card.category;
        char code[16];
        std::snprintf(code, sizeof code, "%s%03d", card.category, number);
        if (std::string(card.name) == "叉车") continue;
        const double amount =
            std::round(card.value * 0.96 / ((category == "01" ? 30 : 10) * 12) * 100) / 100;
        const int department = std::stoi(card.department) - 1;
        byDepartment[department] += amount;
        total += amount;
        expected.cards.push_back(std::string(code) + "\t" + base::FloatToStrF(amount, base::ffFixed, 18, 2) +
                                 "\t" + Departments[department].name);
    }
    expected.departments.push_back("165\t贷\t" + base::FloatToStrF(total, base::ffFixed, 18, 2) + "\t");
    for (int d = 0; d < 3; ++d)
        expected.departments.push_back(std::string(Departments[d].account) + "\t借\t" +
                                       base::FloatToStrF(byDepartment[d], base::ffFixed, 18, 2) +
                                       "\t" + Departments[d].code);
    return expected;
}

// The clerk runs the second month's depreciation, compiles its voucher and closes the month.
void BothCycles::RunAndCloseTheSecondMonth() {
    const std::string before = Scalar("zw0001", "select rq from FA_rq");
    const std::string month = before.substr(0, 6);
    const auto changesBefore = Rows("zw0001", ChangeColumns);
    const auto ledgerBefore = Rows("zw0001", "select kjqj, pzh, flh, rtrim(kmdm), je from GL_Pznr "
                                             "order by kjqj, pzh, flh");
    const auto run = AssetDesk(RunSteps("month2"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, Not(HasSubstr("modal:")));
    booksBeforeClose_ = Books();
    const auto desk = AssetDesk(CloseSteps("month2"));
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    booksAfterClose_ = Books();
    const TMonthAmounts expected = SecondMonthAmounts();
    EXPECT_EQ(Rows("zw0001", "select rtrim(gddm), zj02, rtrim(bmmc02) from FA_Zjfp "
                             "where zj02 <> 0 order by gddm"),
              expected.cards);
    EXPECT_EQ(Rows("zw0001", "select rtrim(kmdm), jdbz, convert(varchar, convert(decimal(18, 2), "
                             "sum(je))), rtrim(bmdm) from GL_Pznr where kjqj = '" + month + "' and "
                             "zy = '计提折旧' group by kmdm, jdbz, bmdm order by bmdm"),
              expected.departments);
    auto ledger = Rows("zw0001", "select kjqj, pzh, flh, rtrim(kmdm), je from GL_Pznr "
                                 "order by kjqj, pzh, flh");
    ledger.resize(ledgerBefore.size());
    EXPECT_EQ(ledger, ledgerBefore) << "the earlier vouchers as they were";
    EXPECT_EQ(Rows("zw0001", ChangeColumns), changesBefore) << "the close writes no change";
    // The card's value of the month's increase stands; its accumulated depreciation grew by
    // the month's amount on the value before it.
    EXPECT_EQ(Scalar("zw0001", "select convert(varchar, yz) + ' ' + convert(varchar, ljzj) + ' ' + "
                               "convert(varchar, jz) from FA_Kp where gddm = '02001'"),
              "150000.00 25920.00 124080.00");
    EXPECT_EQ(Scalar("zw0001", "select zjpz from FA_rq"), "0") << "a new month";
    EXPECT_EQ(Scalar("zw0001", "select rq from FA_rq"), month.substr(0, 4) + "0301");
}

// The clerk prints the asset general ledger of the year and the depreciation register of the
// second month to PDF files from their windows, each file named in the print's file dialog.
void BothCycles::PrintTheLedgers(const std::string& year) {
    const std::string ledger = programs_.Folder() + "/ledger.pdf";
    const std::string register_ = programs_.Folder() + "/register.pdf";
    const auto desk = AssetDesk("idle\n"
                                "  menu 功能/账表管理/固定资产总账\n"
                                "form FormGdzcZzTj\n"
                                "  set SpinEditYear " + year + "\n"
                                "  click BitBtnOk\n"
                                "window FormGdzcZz\n"
                                "  grab " + Shot("month2-ledger") + "\n"
                                "  file " + ledger + "\n"
                                "  click SpeedItemPrint\n"
                                "idle\n"
                                "  menu 功能/计算结账/折旧登记簿\n"
                                "window FormZjdjb\n"
                                "  set SEMonth 2\n"
                                "  click SpeedItemRefresh\n"
                                "  grab " + Shot("month2-register") + "\n"
                                "  file " + register_ + "\n"
                                "  click SpeedItemPrint\n");
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(desk.err), ::testing::IsEmpty());
    // What the ledger's figures should be: the cards' values at the year's opening, the
    // month's additions and value increase, each month's depreciation.
    double opening = 0, depreciated = 0, firstMonth = 0;
    for (const TOriginalCard& card : OriginalCards) {
        opening += card.value;
        depreciated += card.depreciated;
        firstMonth += std::round(card.value * 0.96 /
                                 ((std::string(card.category) == "01" ? 30 : 10) * 12) * 100) / 100;
    }
    double increase = 30000, secondMonth = 0;
    for (const TNewCard& card : NewCards) increase += card.value;
    const TMonthAmounts amounts = SecondMonthAmounts();
    secondMonth = std::stod(amounts.departments.front().substr(amounts.departments.front().find("\t贷\t") + 5));
    auto money = [](double v) { return base::FormatFloat("#,##0.00", v); };
    const std::vector<std::string> ledgerFigures = {
        "固定资产总账", "期初结转", money(opening), money(increase), money(opening + increase),
        money(depreciated), money(firstMonth), money(secondMonth),
        money(depreciated + firstMonth + secondMonth),
        money(opening + increase - depreciated - firstMonth - secondMonth)};
    const std::vector<std::string> registerFigures = {"折旧登记簿", "数控车床", "笔记本电脑",
                                                      money(opening + increase), money(secondMonth)};
    for (const auto& [pdf, name, figures] :
         {std::tuple{ledger, "ledger", ledgerFigures}, {register_, "register", registerFigures}}) {
        SCOPED_TRACE(pdf);
        const auto info = testsupport::RunProgram({Tool("pdfinfo"), pdf}, programs_.Folder());
        ASSERT_EQ(info.status, 0) << info.err;
        EXPECT_THAT(info.out, ::testing::ContainsRegex("Pages: +[1-9]"));
        const auto text = testsupport::RunProgram({Tool("pdftotext"), "-layout", pdf, "-"}, programs_.Folder());
        ASSERT_EQ(text.status, 0) << text.err;
        for (const std::string& figure : figures) EXPECT_THAT(text.out, HasSubstr(figure));
        // The Chinese went out in the Simplified Chinese faces, never the collection's
        // Japanese one (its 直, 骨 and 角 are other shapes).
        const auto fonts = testsupport::RunProgram({Tool("pdffonts"), pdf}, programs_.Folder());
        ASSERT_EQ(fonts.status, 0) << fonts.err;
        EXPECT_THAT(fonts.out, HasSubstr("CJKsc"));
        EXPECT_THAT(fonts.out, Not(HasSubstr("CJKjp")));
        // The ledger's five rows take one row page; its columns, wider than a portrait
        // sheet, three column pages, each numbered as the row page and its column page and
        // each starting with the months.
        if (std::string(name) == "ledger") {
            EXPECT_THAT(info.out, ::testing::ContainsRegex("Pages: +3\n"));
            for (const char* page : {"1", "2", "3"}) {
                const auto one = testsupport::RunProgram(
                    {Tool("pdftotext"), "-f", page, "-l", page, pdf, "-"}, programs_.Folder());
                EXPECT_THAT(one.out, HasSubstr(std::string("第 1-") + page + " 页 共 3页"));
                EXPECT_THAT(one.out, HasSubstr("月份"));
            }
        }
        // The first page as a picture, for whoever looks.
        const std::string picture = Shot(std::string("month2-") + name + "-pdf");
        const auto render = testsupport::RunProgram(
            {Tool("pdftoppm"), "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf,
             picture.substr(0, picture.size() - 4)},
            programs_.Folder());
        EXPECT_EQ(render.status, 0) << render.err;
    }
}

// The tables a month's close and its undo write, by the columns that stay from one month to
// the next (a card's amount of the open month, yzje and yzjl, is the run's of the moment).
const std::vector<std::string>& BookQueries() {
    static const std::vector<std::string> queries = {
        "select rtrim(gddm), yz, ljzj, jz, jcz, rtrim(bmdm), rtrim(zkdm), zjff, yynx, yyyf, ysh, "
        "bzpz, rtrim(isnull(pzh, '')) from FA_Kp order by gddm",
        "select rtrim(gddm), kjnd, zj01, zj02, zj03, rtrim(isnull(bmmc01, '')), "
        "rtrim(isnull(bmmc02, '')), rtrim(isnull(bmmc03, '')) from FA_Zjfp order by gddm, kjnd",
        ChangeColumns,
        "select kjqj, pzly, rtrim(pzh), flh, rtrim(zy), rtrim(kmdm), jdbz, je, rtrim(bmdm) "
        "from GL_Pznr order by kjqj, pzh, flh",
        "select kjqj, pzly, rtrim(pzh), rtrim(pzzy), pzje, rtrim(sr) from GL_Pzml order by kjqj, pzh",
        "select rq, zjpz from FA_rq"};
    return queries;
}

std::vector<std::vector<std::string>> BothCycles::Books() {
    std::vector<std::vector<std::string>> books;
    for (const std::string& query : BookQueries()) books.push_back(Rows("zw0001", query));
    return books;
}

// The clerk undoes the second month's close from the menu, which offers the undo once the
// about box's icon was clicked with Ctrl held down, and closes the month again. The undo
// takes the month's depreciation voucher away with it (it belongs to the month reopened), so
// the books stand as before the close but for that voucher, on the month's 25th; the
// voucher compiled again and the month closed again, they stand as after the first close.
void BothCycles::UndoAndCloseAgain() {
    const std::string month = booksBeforeClose_.back().front().substr(0, 6);
    const auto undo = AssetDesk("idle\n"
                                "  menu 帮助/关于...\n"
                                "form AboutBox\n"
                                "  click Image2 Ctrl\n"
                                "  click OKButton\n"
                                "idle\n"
                                "  menu 功能/计算结账/反结帐\n"
                                "window formunclose_off\n"
                                "  grab " + Shot("month2-undo") + "\n"
                                "  click BitBtnok\n"
                                "  click BitBtnexit\n");
    ASSERT_EQ(undo.status, 0) << undo.err;
    EXPECT_THAT(undo.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(undo.err), ElementsAre("反结帐完成！"));
    auto expected = booksBeforeClose_;
    auto depreciationVoucher = [&month](const std::string& row) {
        return row.rfind(month, 0) == 0 && row.find("\t计提折旧\t") != std::string::npos;
    };
    for (std::size_t table : {3, 4}) std::erase_if(expected[table], depreciationVoucher);
    expected.back() = {month + "25\t0"};
    const auto undone = Books();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(BookQueries()[i]);
        EXPECT_EQ(undone[i], expected[i]);
    }

    const auto again = AssetDesk(RunSteps("month2-again") + CloseSteps("month2-again"));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_THAT(again.err, Not(HasSubstr("modal:")));
    const auto closed = Books();
    for (std::size_t i = 0; i < closed.size(); ++i) {
        SCOPED_TRACE(BookQueries()[i]);
        EXPECT_EQ(closed[i], booksAfterClose_[i]);
    }
}

void BothCycles::TwoFixedAssetMonths() {
    UpToTheFirstRun();
    ASSERT_FALSE(HasFatalFailure());
    RunAndCloseTheMonth("month1");
    ASSERT_FALSE(HasFatalFailure());
    AddTwoAssets();
    ASSERT_FALSE(HasFatalFailure());
    AuditTheAdditions();
    ASSERT_FALSE(HasFatalFailure());
    ChangeThreeCards();
    ASSERT_FALSE(HasFatalFailure());
    AuditTheChanges();
    ASSERT_FALSE(HasFatalFailure());
    CompileTheChangeVouchers();
    ASSERT_FALSE(HasFatalFailure());
    RunAndCloseTheSecondMonth();
}

}  // namespace endtoend

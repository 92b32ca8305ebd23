// The payroll month: paydesk's master data (employee types, a bank, the tax brackets, the
// parameters, the wage items and the formulas), thirty employees in the set's departments, the
// month's wages typed and calculated, the bank's file, the wage bill allocated with its
// vouchers, the pay slips printed, the pay period closed and the next month calculated.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "tests/endtoend/scenario.h"

namespace endtoend {

using ::testing::HasSubstr;
using ::testing::Not;

std::vector<TEmployee> Employees() {
    static const char* const surnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
    static const char* const given[] = {"建国", "秀英", "海涛"};
    std::vector<TEmployee> staff;
    for (int i = 0; i < 30; ++i) {
        TEmployee e;
        char code[8];
        std::snprintf(code, sizeof code, "%03d", i + 1);
        e.code = code;
        e.name = std::string(surnames[i % 10]) + given[i / 10];
        // Six in the works office, four in accounts, twenty in the workshop.
        e.department = i < 6 ? "01" : i < 10 ? "02" : "03";
        e.type = i < 10 ? "1" : "2";
        e.base = i < 6 ? 6000 + 500 * i : i < 10 ? 5000 + 400 * (i - 6) : 3800 + 150 * (i - 10);
        e.post = i < 6 ? 1500 : i < 10 ? 1000 : 600;
        e.bonus = i % 4 == 0 ? 800 : i % 3 == 0 ? 300 : 0;
        e.leaveDays = i % 7 == 3 ? 2 : i % 11 == 5 ? 1 : 0;
        char id[24];
        std::snprintf(id, sizeof id, "1101011985%04d%04d", 101 + i, 1000 + i);
        e.idNumber = id;
        e.account = "62220200000" + e.code;
        staff.push_back(e);
    }
    return staff;
}

// The tax withheld from a month's gross pay: above the basic deduction, by the brackets the
// clerk keeps (3% to 3,000, 10% less 210 to 12,000, 20% less 1,410 above), at two decimals.
double IncomeTax(double gross) {
    const double taxable = gross - 5000;
    if (taxable <= 0) return 0;
    const double tax = taxable < 3000    ? taxable * 0.03
                       : taxable < 12000 ? taxable * 0.10 - 210
                                         : taxable * 0.20 - 1410;
    return std::round(tax * 100) / 100;
}

TPay PayOf(const TEmployee& e) {
    TPay pay;
    pay.leave = std::round(e.base / 20.0 * e.leaveDays * 100) / 100;
    pay.merit = std::round(e.base * 0.2 * 100) / 100;
    pay.gross = e.base + e.post + e.bonus + pay.merit;
    pay.tax = IncomeTax(pay.gross);
    pay.deductions = pay.leave + pay.tax;
    pay.net = pay.gross - pay.deductions;
    return pay;
}

std::string Money(double amount) {
    return base::FloatToStrF(amount, base::ffFixed, 18, 2);
}

// The first login of paydesk points it at the server too.
testsupport::ProgramOutcome BothCycles::PayDesk(const std::string& steps, bool first,
                                                const std::string& businessDate) {
    std::string login = "form FormLogin\n";
    if (first) login += "  click SpeedButtonSetup\n";
    login += "  set ComboBoxCZY " + std::string(Clerk) + "\n"
             "  set MaskEditPassword " + ClerkPassword + "\n";
    if (!businessDate.empty()) login += "  select DateTimePickerYWRQ " + businessDate + "\n";
    login += "  click BitBtnOK\n";
    if (first)
        login += "form FormServerSelect\n"
                 "  set EditAddress " + programs_.Place() + "\n"
                 "  answer yes\n"
                 "  click ButtonConnect\n"
                 "  click ButtonOK\n";
    return programs_.Run(programs_.PayDesk(), login + steps + "idle\n  quit\n");
}

// The tables no payroll step writes: the fixed-asset books and the general ledger's vouchers
// stay as the fixed-asset month left them.
std::vector<std::string> BothCycles::FixedAssetBooks() {
    return {Scalar("zw0001", "select count(*) from FA_Kp"),
            Scalar("zw0001", "select sum(yz) from FA_Kp"),
            Scalar("zw0001", "select rq from FA_rq"),
            Scalar("zw0001", "select count(*) from PubBmxx")};
}

// The gross pay a new set's category comes with: the pay, allowance and other items.
constexpr const char* PresetGrossPay =
    "[基本工资]+[岗位工资]+[工龄工资]+[福利费]+[副食补贴]+[交补]+[奖金]+[岗位津贴]+[洗理费]+"
    "[加班费]+[生活补助]";

// The clerk's first payroll session: employee types, a bank, the tax brackets of today's
// rates, tax withheld in the parameters, a custom wage item, its formula and the gross pay
// made to add it.
void BothCycles::KeepPayrollCodes() {
    const auto assets = FixedAssetBooks();
    std::string steps =
        "idle\n"
        "  grab " + Shot("paydesk-main") + "\n"
        "  menu 功能/基础资料/职员类型设置\n"
        "window FormJLZGLX\n"
        "  click SpeedItemAdd\n";
    for (const TEmployeeType& type : EmployeeTypes)
        steps += "  set EditLXDM " + std::string(type.code) + "\n  set EditLXMC " + type.name +
                 "\n  click SpeedItemSave\n";
    steps +=
        "  click SpeedItemCancel\n"
        "  click SpeedItemExit\n"
        "idle\n"
        "  menu 功能/基础资料/银行信息\n"
        "window FormYHDFDY\n"
        "  click SpeedItemAdd\n"
        "  set EditYHDM 01\n  set EditYHMC 工商银行\n  click BitBtnOk\n"
        "  click BitBtnCancel\n"
        "  click SpeedItemExit\n"
        "idle\n"
        "  menu 功能/基础资料/帐套参数\n"
        "form FormCSSZ\n"
        "  select ComboBoxPZLXMC 记账\n"
        "  click CheckBoxKSSZ\n"
        "  click BitBtnOK\n"
        // Today's brackets: the six highest levels go, the three left get their bounds, rates
        // and quick deductions from the top down (each is checked against its neighbours).
        "idle\n"
        "  menu 功能/基础资料/个人所得税税率设置\n"
        "window FormGRTJSDY\n";
    for (int i = 0; i < 6; ++i) steps += "  answer ok\n  click SpeedItemDelete\n";
    steps += "  click SpeedItemModify\n"
             "  cell DBGridTJSSZ 4 3 20\n  cell DBGridTJSSZ 5 3 1410\n"
             "  click SpeedItemSave\n"
             "  click SpeedItemModify\n"
             "  cell DBGridTJSSZ 3 2 12000\n  cell DBGridTJSSZ 5 2 210\n"
             "  click SpeedItemSave\n"
             "  click SpeedItemModify\n"
             "  cell DBGridTJSSZ 3 1 3000\n  cell DBGridTJSSZ 4 1 3\n"
             "  set RxSpinEditJS 5000\n"
             "  click SpeedItemSave\n"
             "  grab " + Shot("tax-brackets") + "\n"
             "  click SpeedItemExit\n"
             "idle\n"
             "  menu 功能/基础资料/工资项目设置\n"
             "window FormJLGZXM\n"
             "  click SpeedItemAdd\n"
             "  set EditXMMC 绩效工资\n"
             "  click RadioButtonSZX\n"
             "  click BitBtnOk\n"
             "  click BitBtnCancel\n"
             // The base and the post pay carry into the next month.
             "  select DBGridJLGZXM 基本工资\n"
             "  click SpeedItemModify\n  click RadioButtonJCYes\n  click BitBtnOk\n"
             "  select DBGridJLGZXM 岗位工资\n"
             "  click SpeedItemModify\n  click RadioButtonJCYes\n  click BitBtnOk\n"
             "  grab " + Shot("wage-items") + "\n"
             "  click SpeedItemExit\n"
             // The formulas. The totals come with theirs, listed last; the merit pay is
             // listed before them and the gross pay is edited to add it.
             "idle\n"
             "  menu 功能/基础资料/工资项公式设置\n"
             "window frmRules\n";
    std::string rules;
    for (const auto& [item, formula] :
         std::vector<std::pair<std::string, std::string>>{{"事假扣款", "[基本工资]/20*[事假天数]"},
                                                          {"绩效工资", "[基本工资]*0.2"}}) {
        steps += "  select ListBoxItems " + item + "\n  click ButtonAdd\n";
        rules += "form FormAddRule\n"
                 "  click RadioEqual\n"
                 "  set MemoResult " + formula + "\n"
                 "  click ButtonOK\n";
    }
    steps += "  select ListBoxItems 应发合计\n"
             "  select ListBoxRules [公式1]" + std::string(PresetGrossPay) + "\n"
             "  click ButtonEdit\n";
    rules += "form FormAddRule\n"
             "  click RadioEqual\n"
             "  set MemoResult [基本工资]+[岗位工资]+[奖金]+[绩效工资]\n"
             "  click ButtonOK\n";
    steps += "  grab " + Shot("formulas") + "\n  click ButtonOK\n";
    const auto desk = PayDesk(steps + rules, true);
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(desk.err, HasSubstr("message: 已经正常连接。"));
    EXPECT_THAT(Rows("zw0001", "select rtrim(lxdm), rtrim(lxmc) from GZ_Zylx order by lxdm"),
                ::testing::ElementsAre("1\t管理人员", "2\t生产工人"));
    EXPECT_THAT(Rows("zw0001", "select rtrim(yhdm), rtrim(yhname) from GZ_Yh"),
                ::testing::ElementsAre("01\t工商银行"));
    EXPECT_THAT(Rows("zw0001", "select jc, xx, sx, js, convert(int, sl), kcs from GZ_Grsds "
                               "order by jc"),
                ::testing::ElementsAre("1\t0\t3000\t5000\t3\t0.00", "2\t3000\t12000\t5000\t10\t210.00",
                                       "3\t12000\tNULL\t5000\t20\t1410.00"));
    EXPECT_EQ(Scalar("zw0001", "select ksbz from GZ_Month"), "1");
    EXPECT_THAT(Rows("zw0001", "select rtrim(name), rtrim(gs) from GZ_Ysgzx "
                               "where rtrim(gs) <> '' order by jssx"),
                ::testing::ElementsAre("事假扣款\t[基本工资]/20*[事假天数]",
                                       "绩效工资\t[基本工资]*0.2",
                                       "应发合计\t[基本工资]+[岗位工资]+[奖金]+[绩效工资]",
                                       "扣款合计\t[事假扣款]+[病假扣款]+[个人所得税]",
                                       "实发合计\t[应发合计]-[扣款合计]"));
    EXPECT_THAT(Rows("zw0001", "select rtrim(name), rtrim(FieldName), jcx from GZ_Ysgzx "
                               "where gzdm in (12, 13, 50) order by gzdm"),
                ::testing::ElementsAre("基本工资\tjbgz\t1", "岗位工资\tgwgz\t1", "绩效工资\tgz1\t1"));
    EXPECT_EQ(Scalar("zw0001", "select count(*) from GZ_Zyxx"), "0");
    EXPECT_EQ(FixedAssetBooks(), assets);
}

// Thirty employees typed into the employee editor of the departments window, one after
// another. The new books' ledger keeps no budget subjects, so none is asked for.
void BothCycles::EnterEmployees() {
    const auto assets = FixedAssetBooks();
    std::string steps = "idle\n"
                        "  menu 功能/基础资料/部门职员信息设置\n"
                        "window FormJLBM\n"
                        "  click SpeedItemAdd\n"
                        "form FormBJZYXX\n";
    bool first = true;
    for (const TEmployee& e : Employees()) {
        if (!first) steps += "  click BitBtnAdd\n";
        first = false;
        steps += "  set EditZYDM " + e.code + "\n"
                 "  set EditZYXM " + e.name + "\n"
                 "  focus SMaskEditBMDM\n  type " + e.department + "\n"
                 "  focus SMaskEditZYLX\n  type " + e.type + "\n"
                 "  focus SMaskEditGZLB\n  type 01\n"
                 "  focus SMaskEditYHMC\n  type 01\n"
                 "  focus EditYHZH\n  type " + e.account + "\n"
                 "  focus WEditSFZHM\n  type " + e.idNumber + "\n"
                 "  click SpeedButtonOk\n";
    }
    steps += "  grab " + Shot("employee") + "\n"
             "  click SpeedButtonClose\n"
             "window FormJLBM\n"
             "  grab " + Shot("employees") + "\n"
             "  click SpeedItemExit\n";
    const auto desk = PayDesk(steps);
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(desk.err), ::testing::IsEmpty());
    std::vector<std::string> expected;
    for (const TEmployee& e : Employees())
        expected.push_back(e.code + "\t" + e.name + "\t" + e.department + "\t" + e.type + "\t01\t" +
                           e.account + "\t" + e.idNumber + "\t");
    EXPECT_EQ(Rows("zw0001", "select rtrim(zydm), rtrim(zyxm), rtrim(bmdm), rtrim(lxdm), "
                             "rtrim(dfyhdm), rtrim(grzh), rtrim(sfzh), rtrim(yskmdm) "
                             "from GZ_Zyxx order by zydm"),
              expected);
    // The open run holds a row of each, no amount yet.
    EXPECT_EQ(Scalar("zw0001", "select count(*) from GZ_Gz where ffcs = 1 and sfhj = 0"), "30");
    EXPECT_EQ(FixedAssetBooks(), assets);
}

// The wage editor of the open run: with `typeWages` the month's wages typed employee by
// employee on its record page first; then the run calculated and saved.
std::string WageEditorSteps(const std::string& name, bool typeWages) {
    std::string steps = "idle\n"
                        "  menu 功能/工资计算/工资数据编辑\n"
                        "form FormGzFfbTj\n"
                        "  click BitBtnOk\n";
    std::string page;
    if (typeWages) {
        steps += "window FormGZBJ\n  click SpeedItemEdit\n";
        page = "form FormGZDataEdit\n";
        const auto staff = Employees();
        for (const TEmployee& e : staff) {
            // The page's rows: 基本工资, 岗位工资, ... 奖金 (the 7th), 事假天数 (the 8th).
            page += "  cell WStringgrid_XM 1 0 " + std::to_string(e.base) + "\n"
                    "  cell WStringgrid_XM 1 1 " + std::to_string(e.post) + "\n"
                    "  cell WStringgrid_XM 1 6 " + std::to_string(e.bonus) + "\n"
                    "  cell WStringgrid_XM 1 7 " + std::to_string(e.leaveDays) + "\n"
                    "  click ButtonSave\n";
            if (e.code != staff.back().code) page += "  click ButtonNext\n";
        }
        page += "  click ButtonExit\n";
    }
    steps += "window FormGZBJ\n"
             "  click SpeedItemCalc\n"
             "  grab " + Shot(name + "-wages") + "\n"
             "  click SpeedItemSave\n"
             "  click SpeedItemExit\n";
    return steps + page;
}

// The pay of the run: the first month's as typed; the next month's from the inherited base and
// post pay alone (the bonus and the days of leave are the month's own).
TPay PayOfRun(TEmployee e, int run) {
    if (run > 1) e.bonus = e.leaveDays = 0;
    return PayOf(e);
}

// The calculated run against the formulas worked out here.
void BothCycles::ExpectTheRunCalculated(int run) {
    std::vector<std::string> expected;
    for (const TEmployee& e : Employees()) {
        const TPay pay = PayOfRun(e, run);
        expected.push_back(e.code + "\t" + Money(e.base) + "\t" + Money(pay.leave) + "\t" +
                           Money(pay.merit) + "\t" + Money(pay.gross) + "\t" + Money(pay.tax) +
                           "\t" + Money(pay.deductions) + "\t" + Money(pay.net));
    }
    EXPECT_EQ(Rows("zw0001", "select rtrim(zydm), jbgz, sjkk, gz1, yfhj, grsds, kkhj, sfhj "
                             "from GZ_Gz where ffcs = " + std::to_string(run) + " order by zydm"),
              expected);
}

// What the payroll steps after the calculation leave alone: the run's wages.
std::vector<std::string> BothCycles::WageRows(int run) {
    return Rows("zw0001", "select rtrim(zydm), jbgz, gwgz, jj, sjts, gz1, yfhj, grsds, sfhj "
                          "from GZ_Gz where ffcs = " + std::to_string(run) + " order by zydm");
}

void BothCycles::CalculateTheMonth() {
    const auto assets = FixedAssetBooks();
    const auto desk = PayDesk(WageEditorSteps("payroll1", true));
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(desk.err), ::testing::IsEmpty());
    ExpectTheRunCalculated(1);
    EXPECT_EQ(FixedAssetBooks(), assets);
}

// The bank's file: fixed width, padded with blanks, the account, the name and the net pay.
void BothCycles::WriteTheBankFile() {
    const auto assets = FixedAssetBooks();
    const auto wages = WageRows(1);
    const std::string file = programs_.Folder() + "/工商银行.txt";
    const auto desk = PayDesk("idle\n"
                              "  menu 功能/工资计算/银行代发\n"
                              "window FormYHGSSZ\n"
                              "  select ComboBoxYHMC 工商银行\n"
                              "  click RadioButtonDCWJ\n"
                              "  select ComboBoxBWF 空格( )\n"
                              "  select PageControlGSDY 文件格式设置\n"
                              "  cell WStringgridWJGSSZ 0 1 个人账号\n"
                              "  cell WStringgridWJGSSZ 2 1 20\n"
                              "  cell WStringgridWJGSSZ 6 1 空格在后\n"
                              "  click SpeedItemAddYHGSSZ\n"
                              "  cell WStringgridWJGSSZ 0 2 职员姓名\n"
                              "  cell WStringgridWJGSSZ 2 2 10\n"
                              "  cell WStringgridWJGSSZ 6 2 空格在后\n"
                              "  click SpeedItemAddYHGSSZ\n"
                              "  cell WStringgridWJGSSZ 0 3 实发合计\n"
                              "  cell WStringgridWJGSSZ 6 3 零在前\n"
                              "  grab " + Shot("bank-layout") + "\n"
                              "  click BitBtnOk\n"
                              "  grab " + Shot("bank-list") + "\n"
                              "  file " + file + "\n"
                              "  click SpeedItemOut\n");
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(desk.err), ::testing::IsEmpty());
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Widths count GBK bytes: a name of three characters takes six of its ten.
    std::string expected = std::string(12, ' ') + "个人账号" + "  职员姓名" + "    实发合计\r\n";
    for (const TEmployee& e : Employees()) {
        const std::string net = Money(PayOf(e).net);
        expected += e.account + std::string(20 - e.account.size(), ' ') + e.name + "    " +
                    std::string(12 - net.size(), '0') + net + "\r\n";
    }
    EXPECT_EQ(base::GbkToUtf8(bytes.str()), expected);
    EXPECT_THAT(Rows("zw0001", "select rtrim(yhdm), FixWidth from GZ_Yh"),
                ::testing::ElementsAre("01\t1"));
    EXPECT_THAT(Rows("zw0001", "select rtrim(data), DataType, DataLen, dataDec from GZ_Yhdata "
                               "order by BackData"),
                ::testing::ElementsAre("grzh\tC\t20\t0", "zyxm\tC\t10\t0", "sfhj\tN\t12\t2"));
    EXPECT_EQ(WageRows(1), wages);
    EXPECT_EQ(FixedAssetBooks(), assets);
}

// The wage bill and its three accruals, each department's to its expense account (the offices
// to 管理费用, the workshop to 制造费用), and one voucher of each.
void BothCycles::AllocateTheWageBill() {
    const auto assets = FixedAssetBooks();
    const auto wages = WageRows(1);
    const std::string vouchersBefore = Scalar("zw0001", "select count(*) from GL_Pzml");
    struct TType {
        const char* name;
        const char* grid;
        int debitColumn;
        const char* credit;
        double rate;
    };
    const TType types[] = {{"工资总额", "THStringGridGzze", 3, "211", 1},
                           {"计提应付福利费", "StringGrid1", 5, "214", 0.14},
                           {"计提工会经费", "StringGrid2", 5, "209", 0.04},
                           {"计提职工教育经费", "StringGrid3", 5, "209", 0.015}};
    const std::pair<const char*, const char*> debits[] = {{"01", "522"}, {"02", "522"}, {"03", "405"}};
    std::string steps = "idle\n  menu 功能/费用分摊/费用分摊\nwindow FormFyft\n";
    for (const TType& type : types) {
        if (type.rate != 1) steps += "  select PageControl1 " + std::string(type.name) + "\n";
        for (int row = 1; row <= 3; ++row)
            steps += "  cell " + std::string(type.grid) + " " + std::to_string(type.debitColumn) + " " +
                     std::to_string(row) + " " + debits[row - 1].second + "\n"
                     "  cell " + type.grid + " " + std::to_string(type.debitColumn + 1) + " " +
                     std::to_string(row) + " " + type.credit + "\n";
    }
    steps += "  select PageControl1 工资总额\n"
             "  grab " + Shot("allocation") + "\n"
             "  answer no\n"
             "  click SpeedItemPZ\n"
             "  click SpeedItemExit\n";
    const auto desk = PayDesk(steps);
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(desk.err), ::testing::ElementsAre("凭证编制完毕,是否需要修改本次编制的凭证?"));
    // The wage bill is the net pay of the department's employees.
    std::map<std::string, double> bill;
    for (const TEmployee& e : Employees()) bill[e.department] += PayOf(e).net;
    std::vector<std::string> expected;
    double total = 0;
    for (const TType& type : types) {
        double sum = 0;
        for (const auto& [department, account] : debits) {
            const double amount = std::round(bill[department] * type.rate * 100) / 100;
            sum += amount;
            expected.push_back(std::string(type.name) + "\t" + account + "\t借\t" + Money(amount));
            expected.push_back(std::string(type.name) + "\t" + type.credit + "\t贷\t" + Money(amount));
        }
        total += sum;
    }
    EXPECT_EQ(Rows("zw0001", "select rtrim(m.pzzy), rtrim(n.kmdm), n.jdbz, "
                             "convert(varchar, convert(decimal(18, 2), n.je)) "
                             "from GL_Pznr n join GL_Pzml m on m.kjqj = n.kjqj and "
                             "m.pzly = n.pzly and m.pzh = n.pzh "
                             "where m.pzly = 'GZ' order by m.pzh, n.flh"),
              expected);
    // Each voucher balances, and its header carries its amount.
    EXPECT_EQ(Scalar("zw0001", "select count(*) from GL_Pzml m where pzly = 'GZ' and "
                               "convert(decimal(18, 2), pzje) = (select convert(decimal(18, 2), "
                               "sum(je)) from GL_Pznr n where n.kjqj = m.kjqj and n.pzly = m.pzly and "
                               "n.pzh = m.pzh and jdbz = '借') and convert(decimal(18, 2), pzje) = (select convert(decimal(18, 2), "
                               "sum(je)) from GL_Pznr n where n.kjqj = m.kjqj and n.pzly = m.pzly and "
                               "n.pzh = m.pzh and jdbz = '贷')"),
              "4");
    EXPECT_EQ(Scalar("zw0001", "select convert(varchar, convert(decimal(18, 2), sum(je))) "
                               "from GL_Pznr where pzly = 'GZ' and jdbz = '借'"),
              Money(total));
    EXPECT_EQ(Scalar("zw0001", "select count(*) from GL_Pzml"),
              std::to_string(std::stoi(vouchersBefore) + 4));
    EXPECT_EQ(Scalar("zw0001", "select count(*) from GZ_Gzft where yft = '1' and ybpz = '1'"), "12");
    EXPECT_EQ(WageRows(1), wages);
    EXPECT_EQ(FixedAssetBooks(), assets);
}

// The pay slips of the run printed to a PDF: a slip of each employee with his net pay.
void BothCycles::PrintPaySlips() {
    const auto wages = WageRows(1);
    const std::string pdf = programs_.Folder() + "/工资条.pdf";
    const auto desk = PayDesk("idle\n"
                              "  menu 功能/账表/工资条\n"
                              "form FormGzTtj\n"
                              "  click BitBtnOk\n"
                              "window FormGzt\n"
                              "  grab " + Shot("payslips") + "\n"
                              "  file " + pdf + "\n"
                              "  click SpeedItemPrint\n");
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(desk.err, HasSubstr("dialog: 打印到PDF文件"));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const auto text = testsupport::RunProgram({"/usr/bin/pdftotext", "-layout", pdf, "-"}, programs_.Folder());
    ASSERT_EQ(text.status, 0) << text.err;
    for (const TEmployee& e : Employees()) {
        EXPECT_THAT(text.out, HasSubstr(e.name));
        EXPECT_THAT(text.out, HasSubstr(Money(PayOf(e).net)));
    }
    // The Chinese in the Simplified Chinese faces, never the collection's Japanese one.
    const auto fonts = testsupport::RunProgram({"/usr/bin/pdffonts", pdf}, programs_.Folder());
    ASSERT_EQ(fonts.status, 0) << fonts.err;
    EXPECT_THAT(fonts.out, HasSubstr("CJKsc"));
    EXPECT_THAT(fonts.out, ::testing::Not(HasSubstr("CJKjp")));
    const std::string picture = ::testing::TempDir() + "endtoend-payslips-pdf";
    const auto png = testsupport::RunProgram(
        {"/usr/bin/pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, picture},
        programs_.Folder());
    ASSERT_EQ(png.status, 0) << png.err;
    std::printf("payslips-pdf: %s.png\n", picture.c_str());
    EXPECT_GT(std::filesystem::file_size(picture + ".png"), 10000u);
    EXPECT_EQ(WageRows(1), wages);
}

// The close of the pay period: the next run with the inherited items, nothing else of the
// closed one.
void BothCycles::CloseThePayPeriod() {
    const auto wages = WageRows(1);
    const std::string vouchers = Scalar("zw0001", "select count(*) from GL_Pznr");
    const auto desk = PayDesk("idle\n"
                              "  menu 功能/费用分摊/结账\n"
                              "form FormClose_Off\n"
                              "  click BitBtnNext\n"
                              "  click BitBtnNext\n"
                              "  click BitBtnNext\n"
                              "  grab " + Shot("payroll-close") + "\n"
                              "  click BitBtnFinish\n");
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(desk.err), ::testing::IsEmpty());
    EXPECT_THAT(Rows("zw0001", "select jzcs from GZ_Month order by jzcs"), ::testing::ElementsAre("1", "2"));
    std::vector<std::string> next;
    for (const TEmployee& e : Employees())
        next.push_back(e.code + "\t" + Money(e.base) + "\t" + Money(e.post) + "\t0.00\t0.00\t0.00");
    EXPECT_EQ(Rows("zw0001", "select rtrim(zydm), jbgz, gwgz, jj, yfhj, sfhj from GZ_Gz "
                             "where ffcs = 2 order by zydm"),
              next);
    EXPECT_EQ(WageRows(1), wages);
    EXPECT_EQ(Scalar("zw0001", "select count(*) from GL_Pznr"), vouchers);
}

// The next month calculated from what it inherited; the closed month stays as it was.
void BothCycles::CalculateTheNextMonth() {
    const auto wages = WageRows(1);
    // The open run's days begin the day after the close.
    const std::string closed = Scalar("zw0001", "select max(jzdate) from GZ_Month");
    const std::string day = base::DateToYmd(base::YmdToDate(closed) + 1);
    const auto desk = PayDesk(WageEditorSteps("payroll2", false), false, day);
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(desk.err), ::testing::IsEmpty());
    ExpectTheRunCalculated(2);
    EXPECT_EQ(WageRows(1), wages);
}

// The payroll road from the first login to the next month's calculation.
void BothCycles::PayrollMonth() {
    KeepPayrollCodes();
    ASSERT_FALSE(HasFatalFailure());
    EnterEmployees();
    ASSERT_FALSE(HasFatalFailure());
    CalculateTheMonth();
    ASSERT_FALSE(HasFatalFailure());
    WriteTheBankFile();
    ASSERT_FALSE(HasFatalFailure());
    AllocateTheWageBill();
    ASSERT_FALSE(HasFatalFailure());
    PrintPaySlips();
    ASSERT_FALSE(HasFatalFailure());
    CloseThePayPeriod();
    ASSERT_FALSE(HasFatalFailure());
    CalculateTheNextMonth();
}

}  // namespace endtoend

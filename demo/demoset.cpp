#include "demo/demoset.h"

#include <sys/random.h>

#include <memory>
#include <span>
#include <stdexcept>

#include "common/print/userreports/reportlogin.h"
#include "demo/demomonths.h"
#include "demo/sessiondatabase.h"
#include "paydesk/bank/banklayout.h"
#include "platform/base/datetime.h"
#include "platform/base/formatting.h"
#include "platform/base/pinyin.h"
#include "platform/base/strutils.h"
#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/accountsetcreation.h"
#include "setkeeper/accountsets/fasetcreation.h"
#include "setkeeper/accountsets/paysetcreation.h"

namespace demo {

namespace {

// The posting of the fixed-asset books, as the options window saves them (depreciation on):
// the asset and depreciation accounts of the vouchers and of the reconciliation, the voucher
// type, the close allowed while the ledger (which holds no openings of these accounts) does
// not agree; and the account an asset bought is paid from, as the change methods window keeps
// it.
constexpr const char* AssetPostingRows = R"(
update FA_Ztcs set jtzj = '1', gzdzkmdm = '161', zjdzkmdm = '165', gzkmdm = '161', zjkmdm = '165', pzlxdm = '记账', pzlxmc = '记账凭证', dzbpjz = '1'
update FA_Zjfs set kmdm = '102', kmmc = '银行存款' where zjdm = '1001'
)";

// The cards' labels, laid out as their card styles are, as the label style window keeps a
// style taken over unchanged.
constexpr const char* LabelRows = R"(
insert into FA_Ysout (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xheight, xFontName, xFontSize, xFontColor, xFontEffect)
  select gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, 0, xFontName, xFontSize, xFontColor, xFontEffect from FA_Ys
)";

// The payroll's formulas (the totals), the items carried from one pay run to the next (the
// base and post wages), the voucher type, and the accounts each department's wage bill and
// accruals go to, as the allocation window keeps them.
constexpr const char* PayrollSettingRows = R"(
update GZ_Ysgzx set gs = '[基本工资]+[岗位工资]+[奖金]', jssx = 1 where lbdm = '01' and FieldName = 'yfhj'
update GZ_Ysgzx set gs = '[个人所得税]', jssx = 2 where lbdm = '01' and FieldName = 'kkhj'
update GZ_Ysgzx set gs = '[应发合计]-[扣款合计]', jssx = 3 where lbdm = '01' and FieldName = 'sfhj'
update GZ_Ysgzx set jcx = '1' where lbdm = '01' and FieldName in ('jbgz', 'gwgz', 'jj')
update GZ_Ztcs set pzlxdm = '记账', pzlxmc = '记账凭证'
)";

// The withholding of the income tax, as the set's parameters and the choice of the taxable
// item keep it: every pay run of the category withholds, on the gross pay, by the rate table
// the payroll set was made with.
constexpr const char* WithholdingRows = R"(
update GZ_Month set ksbz = '1' where lbdm = '01'
update GZ_Ysgzx set sdsx = '0' where lbdm = '01'
update GZ_Ysgzx set sdsx = '1' where lbdm = '01' and FieldName = 'yfhj'
)";

// The bank that pays the wages out, as the bank information window keeps it; each employee's
// account is with it (EmployeeRows).
constexpr const char* PayoutBank = "01";
constexpr const char* PayoutBankName = "工商银行";

// A category as the categories window keeps it: depreciated, its cards in the card style of
// their kind (FA_YSLB).
struct TDemoCategory {
    const char* code;
    const char* name;
    int years;
    const char* unit;
    int cardStyle;
};

struct TDemoCard {
    const char* code;
    const char* category;
    const char* categoryName;
    const char* name;
    const char* department;
    const char* departmentName;
    double value;
    double depreciated;
    int years;
    const char* started;  // yyyymmdd, before the start month
};

// A department, and where its wage bill and its depreciation are booked: the manufacturing
// departments' to production cost and overhead, the others' to administration.
struct TDemoDepartment {
    const char* code;
    const char* name;
    const char* costAccount;
    const char* depreciationAccount;
};

struct TDemoEmployee {
    const char* code;
    const char* name;
    const char* sex;
    const char* department;
    const char* departmentName;
    int basePay, postPay, bonus;  // 基本工资, 岗位工资, 奖金 of the first pay run
};

// What an administrator enters first in a company's new set: the departments, the fixed-asset
// categories and a few cards entered before the start month, and the payroll's employees.
// Every value is the demo's own; nothing typed or read from a file goes in here.
struct TDemoCompany {
    const char* unitName;
    const char* supervisor;
    std::span<const TDemoDepartment> departments;
    std::span<const TDemoCategory> categories;
    std::span<const TDemoCard> cards;
    std::span<const TDemoEmployee> employees;
};

constexpr TDemoDepartment FactoryDepartments[] = {
    {"01", "厂办", "522", "522"}, {"02", "财务科", "522", "522"}, {"03", "一车间", "401", "405"}};

constexpr TDemoCategory FactoryCategories[] = {{"01", "房屋及建筑物", 40, "平方米", 2},
                                               {"02", "机器设备", 10, "台", 5},
                                               {"03", "运输设备", 8, "辆", 4},
                                               {"04", "办公设备", 5, "台", 1}};

constexpr TDemoCard FactoryCards[] = {
    {"0100001", "01", "房屋及建筑物", "办公楼", "01", "厂办", 1200000, 180000, 40, "19980101"},
    {"0200001", "02", "机器设备", "数控车床", "03", "一车间", 260000, 62400, 10, "19990301"},
    {"0200002", "02", "机器设备", "空气压缩机", "03", "一车间", 48000, 9216, 10, "19990901"},
    {"0300001", "03", "运输设备", "载货汽车", "01", "厂办", 150000, 36000, 8, "19990601"},
    {"0400001", "04", "办公设备", "财务服务器", "02", "财务科", 36000, 13824, 5, "20000101"},
};

constexpr TDemoEmployee FactoryEmployees[] = {
    {"001", "王厂长", "男", "01", "厂办", 4200, 1500, 800},
    {"002", "李会计", "女", "02", "财务科", 3600, 900, 500},
    {"003", "赵出纳", "女", "02", "财务科", 3000, 700, 400},
    {"004", "张师傅", "男", "03", "一车间", 3400, 1100, 600},
    {"005", "刘技工", "男", "03", "一车间", 2900, 800, 600},
};

// The second company, a smaller works of the group.
constexpr TDemoDepartment WorksDepartments[] = {{"01", "综合科", "522", "522"},
                                                {"02", "装配车间", "401", "405"}};

constexpr TDemoCategory WorksCategories[] = {{"01", "房屋及建筑物", 40, "平方米", 2},
                                             {"02", "机器设备", 10, "台", 5},
                                             {"04", "办公设备", 5, "台", 1}};

constexpr TDemoCard WorksCards[] = {
    {"0100001", "01", "房屋及建筑物", "装配厂房", "02", "装配车间", 800000, 96000, 40, "19990101"},
    {"0200001", "02", "机器设备", "装配流水线", "02", "装配车间", 180000, 43200, 10, "19990301"},
    {"0400001", "04", "办公设备", "计算机", "01", "综合科", 12000, 4608, 5, "20000101"},
};

constexpr TDemoEmployee WorksEmployees[] = {
    {"001", "陈经理", "男", "01", "综合科", 3800, 1200, 600},
    {"002", "周会计", "女", "01", "综合科", 3100, 800, 400},
    {"003", "吴组长", "男", "02", "装配车间", 3300, 1000, 700},
};

constexpr TDemoCompany Companies[] = {
    {"演示工厂", "李会计", FactoryDepartments, FactoryCategories, FactoryCards, FactoryEmployees},
    {"演示分厂", "周会计", WorksDepartments, WorksCategories, WorksCards, WorksEmployees},
};
static_assert(std::size(Companies) == std::size(DemoCompanySets));

std::string Number(double value) {
    return base::FloatToStrF(value, base::ffFixed, 18, 2);
}

void Run(sqlserver::Session& session, const std::string& step, const std::string& batch) {
    const sqlserver::BatchResult result = session.Execute(batch);
    if (result.Failed()) throw std::runtime_error(step + ": " + sqlserver::IsqlText(result));
}

std::string DepartmentRows(const TDemoCompany& company) {
    std::string batch;
    for (const TDemoDepartment& d : company.departments)
        batch += "insert into PubBmxx (bmdm, gsdm, bmmc) values (" + base::QuotedStr(d.code) + ", ' ', " +
                 base::QuotedStr(d.name) + ")\n";
    return batch;
}

std::string CategoryRows(const TDemoCompany& company) {
    std::string batch;
    for (const TDemoCategory& c : company.categories)
        batch += "insert into FA_Gdlb (gsdm, lbdm, lbmc, yjnx, cjl, jldw, zjff, jtss, kpys) values (' ', " +
                 base::QuotedStr(c.code) + ", " + base::QuotedStr(c.name) + ", " + std::to_string(c.years) +
                 ", 0.04, " + base::QuotedStr(c.unit) + ", 2, '1', " + std::to_string(c.cardStyle) + ")\n";
    return batch;
}

// Each department's depreciation account, as the department accounts window keeps it.
std::string DepartmentAccountRows(const TDemoCompany& company) {
    std::string batch;
    for (const TDemoDepartment& d : company.departments)
        batch += "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', " + base::QuotedStr(d.code) + ", " +
                 base::QuotedStr(d.depreciationAccount) + ")\n";
    return batch;
}

std::string CardRows(const TDemoCompany& company, const std::string& entered) {
    std::string batch;
    int number = 0;
    for (const TDemoCard& card : company.cards) {
        const double salvage = card.value * 0.04;
        batch += "insert into FA_KP (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, yz, gdsl, jcz, jczl, "
                 "ljzj, jz, ksrq, yjnx, zjff, bmdm, bmmc, sybmdm, sybm, zkdm, zkmc, lrr, lrrq, "
                 "bzpz, ysh, shr) values (' ', " +
                 std::to_string(++number) + ", " + base::QuotedStr(card.code) + ", " +
                 base::QuotedStr(card.category) + ", " + base::QuotedStr(card.categoryName) + ", " +
                 base::QuotedStr(card.name) + ", " + Number(card.value) + ", 1, " + Number(salvage) +
                 ", 0.04, " + Number(card.depreciated) + ", " +
                 Number(card.value - card.depreciated) + ", " + base::QuotedStr(card.started) + ", " +
                 std::to_string(card.years) + ", 2, " + base::QuotedStr(card.department) + ", " +
                 base::QuotedStr(card.departmentName) + ", " + base::QuotedStr(card.department) + ", " +
                 base::QuotedStr(card.departmentName) + ", '1001', '在用', " + base::QuotedStr(DemoOperator) +
                 ", " + base::QuotedStr(entered) + ", '0', '1', " + base::QuotedStr(DemoOperator) + ")\n";
    }
    return batch;
}

std::string EmployeeRows(const TDemoCompany& company) {
    std::string batch =
        "if not exists (select * from GZ_Zylx where lxdm = '1')\n"
        "  insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '1', '正式职工', '1')\n";
    for (const TDemoEmployee& e : company.employees)
        batch += "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, xb, "
                 "zjm, dfyhdm, dfyhmc, grzh) select ' ', lbdm, lbmc, " +
                 base::QuotedStr(e.department) + ", " + base::QuotedStr(e.departmentName) + ", '1', '正式职工', " +
                 base::QuotedStr(e.code) + ", " + base::QuotedStr(e.name) + ", " + base::QuotedStr(e.sex) + ", " +
                 base::QuotedStr(e.code) + ", " + base::QuotedStr(PayoutBank) + ", " +
                 base::QuotedStr(PayoutBankName) + ", " + base::QuotedStr(std::string("6222020200112") + e.code) +
                 " from GZ_Gzlb where lbdm = '01'\n";
    return batch;
}

// The first pay run's wages as the clerk types them, and the accounts of the allocation.
std::string PayrollRows(const TDemoCompany& company, const std::string& startMonth) {
    std::string batch = PayrollSettingRows;
    for (const TDemoEmployee& e : company.employees)
        batch += "insert into GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, "
                 "yhdm, grzh, ffDate, ffcs, jbgz, gwgz, jj) select gsdm, " +
                 base::QuotedStr(startMonth.substr(0, 4)) + ", lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, "
                 "zydm, zyxm, dfyhdm, grzh, " + base::QuotedStr(startMonth.substr(0, 6) + "25") + ", 1, " +
                 std::to_string(e.basePay) + ", " + std::to_string(e.postPay) + ", " +
                 std::to_string(e.bonus) + " from GZ_Zyxx where zydm = " + base::QuotedStr(e.code) +
                 "\n";
    for (const TDemoDepartment& d : company.departments)
        for (const auto& [type, credit] :
             {std::pair{"工资总额", "211"}, {"计提应付福利费", "214"}, {"计提工会经费", "209"},
              {"计提职工教育经费", "209"}}) {
            const bool overhead = std::string(type) == "计提工会经费" ||
                                  std::string(type) == "计提职工教育经费";
            batch += "insert into GZ_Gzft (gsdm, lbdm, ftlx, lxdm, bmdm, jfkm, dfkm) values (' ', "
                     "'01', " + base::QuotedStr(type) + ", '1', " + base::QuotedStr(d.code) + ", " +
                     base::QuotedStr(overhead ? "522" : d.costAccount) + ", " +
                     base::QuotedStr(credit) + ")\n";
        }
    return batch;
}

// The bank of the pay-out and its file: a line of fixed width per employee with his account,
// name and net pay, as the pay-out window stores it.
void SetUpPayoutBank(sqlserver::Session& session) {
    Run(session, "the bank", "insert into GZ_YH (gsdm, yhdm, yhname) values (' ', " +
                                 base::QuotedStr(PayoutBank) + ", " + base::QuotedStr(PayoutBankName) + ")");
    TSessionPayrollDatabase db(session);
    const std::vector<paydesk::bank::TLayoutItem> items = paydesk::bank::LoadCategoryItems(db, " ", "01");
    std::vector<paydesk::bank::TLayoutRow> rows = {
        {"个人账号", "", "", "", "", "", "空格在后"},
        {"职员姓名", "", "", "", "", "", "空格在后"},
        {"实发合计", "", "", "", "", "", "零在前"},
    };
    const paydesk::bank::TLayoutFailure failure =
        paydesk::bank::CheckLayoutRows(rows, items, false, [](const std::string&) { return true; });
    if (failure.row >= 0) throw std::runtime_error("the bank's file: " + failure.message);
    paydesk::bank::TBankFileRow file;
    file.fixWidth = "1";
    file.hang = "0";
    const std::string error =
        paydesk::bank::SaveBankLayout(db, " ", {PayoutBank, PayoutBankName}, rows, items, file);
    if (!error.empty()) throw std::runtime_error("the bank's file: " + error);
}

// The user-defined reports' report rights in a set's database: those of both clients' stores,
// over the tables each store's dictionary lists, for the login of its own (made with the first set).
void GrantReportLogin(sqlserver::Session& session) {
    TSessionPayrollDatabase db(session);
    for (const auto& [system, listing] :
         {std::pair{"FA", "select bywm from UsersTables where sysdm = 'FA'"},
          {"GZ", "select bywm from GZ_Tables"}}) {
        std::vector<std::string> tables;
        const data::DataPacket listed = db.Select(listing);
        for (std::size_t i = 0; i < listed.Rows.size(); ++i)
            tables.push_back(paydesk::wages::PacketText(listed, i, "bywm"));
        Run(session, "the report login", common::ReportLoginGrants(DemoReportLogin, tables, system));
    }
}

// The group's company list, as the company window keeps a company typed in: each company's
// code and short name, its set's name as its full name.
std::string GroupCompanyRows(const std::string& today) {
    std::string batch;
    for (const TDemoCompanySet& c : DemoCompanySets)
        batch += "insert into PubGszl (gsdm, gsmc, gsmc_f, jym, gsqc, syzt, dwwb, bizh, Jlr_ID, Jl_RQ, "
                 "Xgr_ID, Xg_RQ) values (" + base::QuotedStr(c.groupCode) + ", " + base::QuotedStr(c.groupName) +
                 ", " + base::QuotedStr(c.groupName) + ", " + base::QuotedStr(base::PinyinInitials(c.groupName)) +
                 ", " + base::QuotedStr(c.name) +
                 ", '0', '0', '11', 1, " + base::QuotedStr(today) + ", 1, " + base::QuotedStr(today) + ")\n";
    return batch;
}

// A set of the demo as setkeeper's wizards make it: the general ledger with the demo book,
// fixed assets and payroll from the start month.
std::unique_ptr<sqlserver::Session> MakeSet(sqlserver::Server& server, setkeeper::NewAccountSet set,
                                            const std::string& presetFolder, const std::string& today,
                                            const TDemoLogins& logins) {
    int year = 0, month = 0, dayOfMonth = 0;
    base::DecodeDate(base::YmdToDate(today), year, month, dayOfMonth);
    const std::string monthStart = DemoStartMonth(today);
    set.demo = true;
    set.unitCode = set.number;
    set.yearStart = base::EncodeDate(year, 1, 1);
    set.firstYear = year;
    set.adminPassword = logins.OperatorPassword;
    setkeeper::CreationOptions options;
    options.password = logins.SaPassword;
    options.presetFolder = presetFolder;
    const setkeeper::CreationResult made = setkeeper::CreateAccountSet(server, set, options);
    if (!made.ok) throw std::runtime_error(set.number + ", the general ledger: " + made.message);

    auto session = server.Login("sa", logins.SaPassword, made.database);
    setkeeper::NewFixedAssetSet assets;
    assets.startDate = monthStart;
    setkeeper::ModuleCreationResult module = setkeeper::CreateFixedAssetSet(*session, assets);
    if (!module.ok) throw std::runtime_error(set.number + ", the fixed assets: " + module.message);
    setkeeper::NewPayrollSet payroll;
    payroll.setNumber = set.number;
    payroll.startDate = monthStart;
    payroll.today = today;
    module = setkeeper::CreatePayrollSet(*session, payroll);
    if (!module.ok) throw std::runtime_error(set.number + ", the payroll: " + module.message);
    return session;
}

}  // namespace

std::string RandomPassword() {
    static constexpr char Letters[] = "abcdefghijkmnpqrstuvwxyzACDEFGHJKLMNPQRTUVWXY346789";
    unsigned char bytes[12];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        throw std::runtime_error("the system's random source gave no bytes");
    std::string password;
    for (unsigned char b : bytes) password += Letters[b % (sizeof Letters - 1)];
    return password;
}

void MakeDemoSet(const std::filesystem::path& dataFolder, const std::string& presetFolder,
                 const std::string& today, const TDemoLogins& logins) {
    auto server = sqlserver::Server::Create(dataFolder, logins.SaPassword);
    const std::string monthStart = DemoStartMonth(today);

    for (std::size_t i = 0; i < std::size(Companies); ++i) {
        const TDemoCompany& company = Companies[i];
        setkeeper::NewAccountSet set;
        set.number = DemoCompanySets[i].number;
        set.name = DemoCompanySets[i].name;
        set.unitName = company.unitName;
        set.supervisor = company.supervisor;
        auto session = MakeSet(*server, set, presetFolder, today, logins);
        const std::string of = set.number + ", ";
        Run(*session, of + "the departments", DepartmentRows(company));
        Run(*session, of + "the asset categories", CategoryRows(company));
        Run(*session, of + "the asset cards", CardRows(company, monthStart));
        Run(*session, of + "the asset postings", AssetPostingRows + DepartmentAccountRows(company));
        Run(*session, of + "the labels", LabelRows);
        Run(*session, of + "the employees", EmployeeRows(company));
        Run(*session, of + "the payroll", PayrollRows(company, monthStart));
        Run(*session, of + "the withholding", WithholdingRows);
        SetUpPayoutBank(*session);
        if (i == 0)
            Run(*session, "the report login",
                "exec sp_addlogin " + base::QuotedStr(DemoReportLogin) + ", " +
                    base::QuotedStr(logins.ReportPassword) + ", " + base::QuotedStr(session->CurrentDatabase()));
        GrantReportLogin(*session);
    }

    // The group's summary set: its company list, and the voucher type of its fixed assets.
    setkeeper::NewAccountSet group;
    group.summary = true;
    group.number = DemoGroupSet;
    group.name = DemoGroupName;
    group.unitName = DemoGroupName;
    group.supervisor = Companies[0].supervisor;
    auto session = MakeSet(*server, group, presetFolder, today, logins);
    Run(*session, "the group's companies", GroupCompanyRows(today));
    Run(*session, "the group's postings", "update FA_Ztcs set pzlxdm = '记账', pzlxmc = '记账凭证'");
    GrantReportLogin(*session);
}

}  // namespace demo

#include "demo/demoset.h"

#include <sys/random.h>

#include <stdexcept>

#include "platform/base/datetime.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/accountsetcreation.h"
#include "setkeeper/accountsets/fasetcreation.h"
#include "setkeeper/accountsets/paysetcreation.h"

namespace demo {

namespace {

// What an administrator enters first in a new set: the departments, the fixed-asset
// categories and a few cards entered before the start month, and the payroll's employees.
// Every value is the demo's own; nothing typed or read from a file goes in here.
constexpr const char* DepartmentRows = R"(
insert into PubBmxx (bmdm, gsdm, bmmc) values ('01', ' ', '厂办')
insert into PubBmxx (bmdm, gsdm, bmmc) values ('02', ' ', '财务科')
insert into PubBmxx (bmdm, gsdm, bmmc) values ('03', ' ', '一车间')
)";

constexpr const char* CategoryRows = R"(
insert into FA_Gdlb (gsdm, lbdm, lbmc, yjnx, cjl, jldw, zjff) values (' ', '01', '房屋及建筑物', 40, 0.04, '平方米', 1)
insert into FA_Gdlb (gsdm, lbdm, lbmc, yjnx, cjl, jldw, zjff) values (' ', '02', '机器设备', 10, 0.04, '台', 1)
insert into FA_Gdlb (gsdm, lbdm, lbmc, yjnx, cjl, jldw, zjff) values (' ', '03', '运输设备', 8, 0.04, '辆', 1)
insert into FA_Gdlb (gsdm, lbdm, lbmc, yjnx, cjl, jldw, zjff) values (' ', '04', '办公设备', 5, 0.04, '台', 1)
)";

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

constexpr TDemoCard Cards[] = {
    {"0100001", "01", "房屋及建筑物", "办公楼", "01", "厂办", 1200000, 180000, 40, "19980101"},
    {"0200001", "02", "机器设备", "数控车床", "03", "一车间", 260000, 62400, 10, "19990301"},
    {"0200002", "02", "机器设备", "空气压缩机", "03", "一车间", 48000, 9216, 10, "19990901"},
    {"0300001", "03", "运输设备", "载货汽车", "01", "厂办", 150000, 36000, 8, "19990601"},
    {"0400001", "04", "办公设备", "财务服务器", "02", "财务科", 36000, 13824, 5, "20000101"},
};

struct TDemoEmployee {
    const char* code;
    const char* name;
    const char* sex;
    const char* department;
    const char* departmentName;
};

constexpr TDemoEmployee Employees[] = {
    {"001", "王厂长", "男", "01", "厂办"},   {"002", "李会计", "女", "02", "财务科"},
    {"003", "赵出纳", "女", "02", "财务科"}, {"004", "张师傅", "男", "03", "一车间"},
    {"005", "刘技工", "男", "03", "一车间"},
};

std::string Number(double value) {
    return base::FloatToStrF(value, base::ffFixed, 18, 2);
}

void Run(sqlserver::Session& session, const std::string& step, const std::string& batch) {
    const sqlserver::BatchResult result = session.Execute(batch);
    if (result.Failed()) throw std::runtime_error(step + ": " + sqlserver::IsqlText(result));
}

std::string CardRows(const std::string& today) {
    std::string batch;
    int number = 0;
    for (const TDemoCard& card : Cards) {
        const double salvage = card.value * 0.04;
        batch += "insert into FA_KP (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, yz, gdsl, jcz, jczl, "
                 "ljzj, jz, ksrq, yjnx, zjff, bmdm, bmmc, sybmdm, sybm, zkdm, zkmc, lrr, lrrq, "
                 "bzpz, ysh, shr) values (' ', " +
                 std::to_string(++number) + ", " + base::QuotedStr(card.code) + ", " +
                 base::QuotedStr(card.category) + ", " + base::QuotedStr(card.categoryName) + ", " +
                 base::QuotedStr(card.name) + ", " + Number(card.value) + ", 1, " + Number(salvage) +
                 ", 0.04, " + Number(card.depreciated) + ", " +
                 Number(card.value - card.depreciated) + ", " + base::QuotedStr(card.started) + ", " +
                 std::to_string(card.years) + ", 1, " + base::QuotedStr(card.department) + ", " +
                 base::QuotedStr(card.departmentName) + ", " + base::QuotedStr(card.department) + ", " +
                 base::QuotedStr(card.departmentName) + ", '1001', '在用', " + base::QuotedStr(DemoOperator) +
                 ", " + base::QuotedStr(today) + ", '0', '1', " + base::QuotedStr(DemoOperator) + ")\n";
    }
    return batch;
}

std::string EmployeeRows() {
    std::string batch =
        "if not exists (select * from GZ_Zylx where lxdm = '1')\n"
        "  insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '1', '正式职工', '1')\n";
    for (const TDemoEmployee& e : Employees)
        batch += "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, xb, "
                 "zjm) select ' ', lbdm, lbmc, " +
                 base::QuotedStr(e.department) + ", " + base::QuotedStr(e.departmentName) + ", '1', '正式职工', " +
                 base::QuotedStr(e.code) + ", " + base::QuotedStr(e.name) + ", " + base::QuotedStr(e.sex) + ", " +
                 base::QuotedStr(e.code) + " from GZ_Gzlb where lbdm = '01'\n";
    return batch;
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
    int year = 0, month = 0, dayOfMonth = 0;
    base::DecodeDate(base::YmdToDate(today), year, month, dayOfMonth);
    const std::string monthStart = today.substr(0, 6) + "01";

    setkeeper::NewAccountSet set;
    set.demo = true;
    set.number = DemoSetNumber;
    set.name = "演示账套";
    set.unitCode = DemoSetNumber;
    set.unitName = "演示工厂";
    set.supervisor = "李会计";
    set.yearStart = base::EncodeDate(year, 1, 1);
    set.firstYear = year;
    set.adminPassword = logins.OperatorPassword;
    setkeeper::CreationOptions options;
    options.password = logins.SaPassword;
    options.presetFolder = presetFolder;
    const setkeeper::CreationResult made = setkeeper::CreateAccountSet(*server, set, options);
    if (!made.ok) throw std::runtime_error("the general ledger: " + made.message);

    auto session = server->Login("sa", logins.SaPassword, made.database);
    setkeeper::NewFixedAssetSet assets;
    assets.startDate = monthStart;
    setkeeper::ModuleCreationResult module = setkeeper::CreateFixedAssetSet(*session, assets);
    if (!module.ok) throw std::runtime_error("the fixed assets: " + module.message);
    setkeeper::NewPayrollSet payroll;
    payroll.setNumber = DemoSetNumber;
    payroll.startDate = monthStart;
    payroll.today = today;
    module = setkeeper::CreatePayrollSet(*session, payroll);
    if (!module.ok) throw std::runtime_error("the payroll: " + module.message);

    Run(*session, "the departments", DepartmentRows);
    Run(*session, "the asset categories", CategoryRows);
    Run(*session, "the asset cards", CardRows(today));
    Run(*session, "the employees", EmployeeRows());
}

}  // namespace demo

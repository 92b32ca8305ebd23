#include "demo/demomonths.h"

#include <algorithm>

#include "demo/demoset.h"
#include "platform/base/datetime.h"
#include "platform/base/paths.h"

namespace demo {

namespace {

// The login to a set of the demo: its number and name as the set list shows them.
std::string Login(const std::string& program, const std::string& set, const std::string& password,
                  const std::string& day) {
    return "form FormLogin\n"
           "  select " + std::string(program == "paydesk" ? "ComboBoxZT " : "ComboBoxZTHMC ") + set + "\n"
           "  set ComboBoxCZY " + std::string(DemoOperator) + "\n"
           "  set MaskEditPassword " + password + "\n"
           "  select DateTimePickerYWRQ " + day + "\n"
           "  click BitBtnOK\n";
}

std::string At(const TScriptMoment& at, const char* moment) {
    return at ? at(moment) : std::string();
}

}  // namespace

std::string AssetRunSteps(const TScriptMoment& at) {
    return "idle\n"
           "  menu 功能/计算结账/折旧计算\n"
           "form FormInputGZL\n"
           "  click BitBtnOk\n"
           "form FormCalculateZJSpeed_new\n"
           "  click ButtonStar\n" +
           At(at, "run") +
           "window FormDJBNew\n" +
           At(at, "allocation") +
           "idle\n"
           "  menu 功能/计算结账/凭证编制\n"
           "form formSelectPZLX\n"
           "  select DBGrid1 记账凭证\n"
           "  click BitBtnOk\n"
           "window FormDJBNew\n"
           "  answer yes\n"
           "  click SpeedItemPZ\n"
           "form FormPZ\n" +
           At(at, "voucher") +
           "  click SpeedItemExit\n";
}

std::string AssetCloseSteps(const TScriptMoment& at) {
    return "idle\n"
           "  answer no\n"
           "  menu 功能/计算结账/月末结账\n"
           "form FormDZResult\n" +
           At(at, "reconciliation") +
           "  click BitBtn1\n"
           "form FormDZResult\n"
           "  click BitBtn1\n"
           "form FormClose_off\n"
           "  click BitBtnNext\n"
           "  click BitBtnNext\n"
           "  click BitBtnNext\n"
           "  click BitBtnNext\n"
           "  click BitBtnNext\n" +
           At(at, "close") +
           "  click BitBtnFinish\n";
}

namespace {

// The pay run calculated in the wage editor over every department.
std::string PayCalculation() {
    return "idle\n"
           "  menu 功能/工资计算/工资数据编辑\n"
           "form FormGzFfbTj\n"
           "  click BitBtnOk\n"
           "window FormGZBJ\n"
           "  click SpeedItemCalc\n"
           "  click SpeedItemExit\n";
}

// The allocation vouchers of the run (one per allocation type, not opened for changes) and
// the close wizard's three steps.
std::string PayAllocationAndClose() {
    return "idle\n"
           "  menu 功能/费用分摊/费用分摊\n"
           "window FormFyft\n"
           "  answer no\n"
           "  click SpeedItemPZ\n"
           "  click SpeedItemExit\n"
           "idle\n"
           "  menu 功能/费用分摊/结账\n"
           "form FormClose_Off\n"
           "  click BitBtnNext\n"
           "  click BitBtnNext\n"
           "  click BitBtnNext\n"
           "  click BitBtnFinish\n";
}

// An asset a company of the demo buys in the start month: typed into the additions window of
// its category, department and usage state picked from their lists, audited there, and
// vouchered from the change register, which is closed then (the workbench of the month's run
// opens in its place).
struct TDemoPurchase {
    const char* set;
    const char* category;
    const char* code;
    const char* name;
    const char* value;
    const char* department;
    const char* departmentName;
};
constexpr TDemoPurchase Purchase = {"0002", "02", "0200002", "包装机", "60000", "02", "装配车间"};

std::string PurchaseSteps(const TDemoPurchase& p, const std::string& day) {
    return "idle\n"
           "  menu 功能/卡片/卡片增加\n"
           "window Form_KPadd\n"
           "  select DBTree_KPAdd " + std::string(p.category) + "\n"
           "  focus @固定资产代码\n"
           "  type " + p.code + "\n"
           "  focus @固定资产名称\n"
           "  type " + p.name + "\n"
           "  focus @原值\n"
           "  type " + p.value + "\n"
           "  focus @开始使用日期\n"
           "  select . " + day + "\n"
           "  focus @部门名称\n"
           "  key F2\n"
           "  focus @使用状况\n"
           "  key F2\n"
           "  focus @使用部门\n"
           "  type " + p.departmentName + "\n"
           "  focus @增加方式\n"
           "  type 直接购入\n"
           "  focus DBTree_KPAdd\n"
           "  click Speed_save\n"
           "  click Speed_last\n"
           "  click Speed_SH\n"
           "idle\n"
           "  menu 功能/卡片/卡片变动登记簿\n"
           "window FormDJBNew\n"
           "  select PageControl_BDBdata 已审核_待制凭证\n"
           "  click Speed_BDBPZ\n"
           "  click SpeedItem6\n"
           "form FormFAMadePZ\n"
           "  click SpeedButton_AlltoSel\n"
           "  click ButtonOK\n"
           "  click ButtonExit\n"
           "form FormPZ\n"
           "  click SpeedItemExit\n"
           "form FormSelectBM\n"
           "  select DBTreeBM " + p.department + "\n"
           "  click ButtonOk\n"
           "form FormSelectBM\n"
           "  select DBTreeBM 1001\n"
           "  click ButtonOk\n";
}

}  // namespace

std::string DemoStartMonth(const std::string& today) {
    return today.substr(0, 4) + "0101";
}

std::vector<std::string> DemoMonths(const std::string& today) {
    std::vector<std::string> months;
    const std::string current = today.substr(0, 6) + "01";
    for (std::string month = DemoStartMonth(today); month <= current;
         month = base::DateToYmd(base::IncMonth(base::YmdToDate(month))))
        months.push_back(month);
    return months;
}

std::string DemoSetEntry(const std::string& number, const std::string& name) {
    return number + "[" + name + "]";
}

namespace {

// The exchange window's months: "2026 - 03".
std::string ExchangePeriod(const std::string& month) {
    return month.substr(0, 4) + " - " + month.substr(4, 2);
}

// The months on the exchange window's group page, all the data of each: sent by a company into
// `folder`, its set's (the assetdesk window keeps the folder last typed, so it is typed), or,
// with no folder, taken in by the group from every company's.
std::string GroupPageSteps(const std::string& program, const std::vector<std::string>& months,
                           const std::string& folder = {}) {
    const bool assets = program == "assetdesk";
    const bool send = !folder.empty();
    std::string steps = "idle\n"
                        "  menu " + std::string(send ? "系统/数据引入引出" : "功能/集团公司/集团公司引入引出") + "\n"
                        "window FormDataInOut\n"
                        "  select " + std::string(assets ? "PageControlInOut" : "PageControl") +
                        (send ? " 数据引出(集团公司)\n" : " 数据引入(集团公司)\n") +
                        (send ? "  click RadioButtonAllOut\n" : "  click RadioButtonAllIn\n");
    if (send && assets) steps += "  set EditDirectory " + folder + "\n";
    for (const std::string& month : months)
        steps += "  select " + std::string(send ? "ComboBoxKJQJ " : "ComboBoxYRKJQJ ") + ExchangePeriod(month) +
                 "\n"
                 "  click BitBtnDataIn\n";
    return steps;
}

// The group's fixed-asset month closed: it holds no card of its own, its close moves it on.
std::string GroupCloseSteps() {
    return "idle\n"
           "  menu 功能/计算结账/月末结账\n"
           "form FormClose_off\n"
           "  click BitBtnNext\n"
           "  click BitBtnFinish\n";
}

}  // namespace

std::vector<TDemoMonthScript> DemoMonthScripts(const std::string& today,
                                               const std::string& operatorPassword) {
    const std::vector<std::string> months = DemoMonths(today);
    std::vector<TDemoMonthScript> scripts;
    const std::string end = "idle\n  quit\n";
    // The pay day is the 25th (today in the current month before it): each close then opens
    // the next run on a later day than the one before.
    auto payDay = [&](const std::string& month) {
        return std::min(month.substr(0, 6) + "25", today);
    };
    for (const TDemoCompanySet& company : DemoCompanySets) {
        const std::string set = DemoSetEntry(company.number, company.name);
        auto login = [&](const char* program, const std::string& day) {
            return Login(program, set, operatorPassword, day);
        };
        for (std::size_t i = 0; i + 1 < months.size(); ++i) {
            const std::string bought =
                i == 0 && company.number == std::string(Purchase.set) ? PurchaseSteps(Purchase, months[i]) : "";
            scripts.push_back({"assetdesk", company.number, login("assetdesk", months[i]) + bought +
                                                                 AssetRunSteps() + AssetCloseSteps() + end});
            scripts.push_back({"paydesk", company.number, login("paydesk", payDay(months[i])) +
                                                               PayCalculation() + PayAllocationAndClose() + end});
        }
        scripts.push_back({"paydesk", company.number, login("paydesk", payDay(months.back())) +
                                                           PayCalculation() + end});
    }
    // Each company sends its months to the group, and the group, its fixed assets brought to
    // today's month, takes them in.
    // In the start month, with no month closed yet, the purchase comes before the sending.
    for (const TDemoCompanySet& company : DemoCompanySets) {
        const std::string set = DemoSetEntry(company.number, company.name);
        const bool buys = months.size() == 1 && company.number == std::string(Purchase.set);
        for (const char* program : {"assetdesk", "paydesk"})
            scripts.push_back({program, company.number,
                               Login(program, set, operatorPassword, today) +
                                   (buys && program == std::string("assetdesk")
                                        ? PurchaseSteps(Purchase, months.front())
                                        : std::string()) +
                                   GroupPageSteps(program, months,
                                                  base::paths::ProgramDataFolder(program) + company.name + "/") +
                                   end});
    }
    const std::string group = DemoSetEntry(DemoGroupSet, DemoGroupName);
    std::string closes;
    for (std::size_t i = 0; i + 1 < months.size(); ++i) closes += GroupCloseSteps();
    scripts.push_back({"assetdesk", DemoGroupSet,
                       Login("assetdesk", group, operatorPassword, months.front()) + closes +
                           GroupPageSteps("assetdesk", months) + end});
    scripts.push_back({"paydesk", DemoGroupSet,
                       Login("paydesk", group, operatorPassword, today) + GroupPageSteps("paydesk", months) + end});
    return scripts;
}

}  // namespace demo

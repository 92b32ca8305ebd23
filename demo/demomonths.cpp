#include "demo/demomonths.h"

#include <algorithm>

#include "demo/demoset.h"
#include "platform/base/datetime.h"

namespace demo {

namespace {

std::string Login(const std::string& password, const std::string& day) {
    return "form FormLogin\n"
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
    for (std::size_t i = 0; i + 1 < months.size(); ++i) {
        scripts.push_back({"assetdesk", Login(operatorPassword, months[i]) + AssetRunSteps() + AssetCloseSteps() + end});
        scripts.push_back({"paydesk", Login(operatorPassword, payDay(months[i])) +
                                          PayCalculation() + PayAllocationAndClose() + end});
    }
    scripts.push_back({"paydesk", Login(operatorPassword, payDay(months.back())) +
                                      PayCalculation() + end});
    return scripts;
}

}  // namespace demo

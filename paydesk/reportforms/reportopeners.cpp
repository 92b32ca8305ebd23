/*
 * Leads from a report key to its condition dialog and on to the report itself. Two fixed tables
 * hold each key's right, refusal, caption and help topic, while two maps hold the openers
 * registered at run time. A key must be in its table and its map before a dialog appears: an
 * opener missing from the map gives a message, a key missing from the table gives nothing at all.
 */
#include "paydesk/reportforms/reportopeners.h"

#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "common/desk/openerregistry.h"
#include "paydesk/reportforms/formffndcstj.h"
#include "paydesk/reportforms/formgzffb.h"
#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "paydesk/wageforms/formgzbj.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"

namespace paydesk {

namespace {

struct TReportKey {
    const char* Key;
    const char* Function;               // the menu entry without its access key
    std::vector<const char*> Rights;    // any one of them will do; none: no check
    const char* Refusal;
    const char* Caption;
    int HelpTopic;
};

// The two entries with an empty rights list open for every operator. The "gzbj" entry lists three
// rights, and holding just the one ending in 查阅 is enough to get in.
const std::vector<TReportKey>& WageReportKeys() {
    static const std::vector<TReportKey> keys = {
        {"gzffb", "工资发放表", {"(工资)工资发放条_查阅"}, "对不起，您没有查阅工资发放表的权限。",
         "条件-[工资发放表]", 10205},
        {"bmgcfxb", "部门类别工资一览表", {"(工资)部门类别工资一览表_查阅"},
         "对不起，您没有查阅部门类别工资一览表的权限。", "条件-[部门类别工资一览表]", 10245},
        {"gztjb", "项目工资统计表", {"(工资)项目工资统计表_查阅"}, "对不起，您没有查阅项目工资统计表的权限。",
         "条件-[项目工资统计表]", 10235},
        {"bmgzhzb", "部门工资汇总表", {}, "", "条件-[部门工资汇总表]", 10251},
        {"zylxgzhzb", "职员类型工资汇总表", {}, "", "条件-[职员类型工资汇总表]", 10253},
        {"gzbj", "工资数据编辑", {"(工资)工资数据_编辑", "(工资)工资数据_查阅", "(工资)尾数恢复_计算"},
         "对不起，您无权进入工资编辑计算", "条件-[工资编辑]", 0},
    };
    return keys;
}

// These keys belong to the other dialog: passed to OpenWageReportConditions, they aren't found and
// the call returns silently.
const std::vector<TReportKey>& RangeReportKeys() {
    static const std::vector<TReportKey> keys = {
        {"XmBmGzDbFxb", "项目部门工资构成分析表", {"(工资)部门工资构成分析表_查阅"},
         "对不起，您没有查阅部门工资构成分析表的权限。", "条件--[项目部门工资构成分析表]", 10255},
        {"XmBmgyFxb", "项目部门工资统计表", {"(工资)项目部门工资统计表_查阅"},
         "对不起，您没有查阅项目部门工资统计表的权限。", "条件--[项目部门工资统计表]", 10275},
        {"XmLbgyfxb", "项目类别工资统计表", {"(工资)项目类别工资统计表_查阅"},
         "对不起，您没有查阅项目类别工资统计表的权限。", "条件--[项目类别工资统计表]", 10285},
        {"JTGSgzxmhzb", "工资项目汇总表", {"(工资)工资项目汇总表_查阅"},
         "对不起，您没有查阅集团公司工资项目汇总表的权限。", "条件--[集团公司工资项目汇总表]", 10325},
        {"JTHzLbGzTjb", "汇总类别工资统计表", {"(工资)汇总类别工资统计表_查阅"},
         "对不起，您没有查阅集团公司类别工资统计表的权限。", "条件--[汇总类别工资统计表]", 10345},
    };
    return keys;
}

// The map is built on first use, so a registration works however early it is made.
std::map<std::string, TWageReportOpener>& WageReports() {
    static std::map<std::string, TWageReportOpener> reports;
    return reports;
}

std::map<std::string, TRangeReportOpener>& RangeReports() {
    static std::map<std::string, TRangeReportOpener> reports;
    return reports;
}

// The comparison is by content and case-sensitive: "GZFFB" doesn't find "gzffb". The pointer stays
// valid because the tables are static and constant.
const TReportKey* FindKey(const std::vector<TReportKey>& keys, const std::string& key) {
    for (const TReportKey& k : keys)
        if (key == k.Key) return &k;
    return nullptr;
}

// An empty list must be let through before the loop, which would otherwise find no right and end
// in the refusal.
bool RightHeld(const TReportKey& key) {
    if (key.Rights.empty()) return true;
    for (const char* name : key.Rights)
        if (Session().Right(FunctionRightIndex(name))) return true;
    ShowMessageBox(key.Refusal, pmInformation);
    return false;
}

// The dialog is freed whatever the report's opening does.
template <typename TDialog, typename TOpener>
void RunConditions(const TReportKey& key, const TOpener& open) {
    std::unique_ptr<TDialog, vcl::FreeDeleter> dialog(new TDialog(vcl::Application->MainForm()));
    dialog->ReportKey = key.Key;
    dialog->HelpTopic = key.HelpTopic;
    // The branch not taken isn't compiled for that dialog type, so each dialog needs only the
    // caption member its own branch uses.
    if constexpr (std::is_same_v<TDialog, TFormGzFfbTj>)
        dialog->SetCaption(key.Caption);
    else
        dialog->KeyCaption = key.Caption;
    // The opener runs while the dialog still exists and can read its boxes. Whatever it needs
    // after returning must be copied, because the dialog is freed next.
    if (dialog->ShowModal() == vcl::mrOk) open(*dialog);
}

// A box holding only blanks trims to empty and leaves its field of the choice unset. The choice
// must be stored first, as OpenWageDataEditor takes no arguments.
void OpenWageDataEditorWith(TFormGzFfbTj& conditions) {
    TWageEditorChoice choice;
    const std::string department(base::Trim(conditions.mwComboTreeDept->Text()));
    const std::string type(base::Trim(conditions.mwComboTreeSort->Text()));
    if (!department.empty()) choice.departmentText = department;
    if (!type.empty()) choice.typeText = type;
    SetWageEditorChoice(choice);
    OpenWageDataEditor();
}

}  // namespace

// Registering a key again replaces its opener, so the last one wins; erasing a key that isn't
// there does nothing.
void RegisterWageReport(const std::string& key, TWageReportOpener opener) {
    if (opener)
        WageReports()[key] = std::move(opener);
    else
        WageReports().erase(key);
}

void RegisterRangeReport(const std::string& key, TRangeReportOpener opener) {
    if (opener)
        RangeReports()[key] = std::move(opener);
    else
        RangeReports().erase(key);
}

// The right is checked before the map, so an operator without it gets the refusal even when no
// report is registered.
void OpenWageReportConditions(const std::string& key) {
    const TReportKey* k = FindKey(WageReportKeys(), key);
    if (!k || !RightHeld(*k)) return;
    auto report = WageReports().find(key);
    if (report == WageReports().end()) {
        ShowMessageBox(common::NotYetProvidedText(k->Function), pmInformation);
        return;
    }
    // The opener is passed by reference into the map, so its key must not be taken away or
    // replaced while the dialog is open.
    RunConditions<TFormGzFfbTj>(*k, report->second);
}

void OpenRangeReportConditions(const std::string& key) {
    const TReportKey* k = FindKey(RangeReportKeys(), key);
    if (!k || !RightHeld(*k)) return;
    auto report = RangeReports().find(key);
    if (report == RangeReports().end()) {
        ShowMessageBox(common::NotYetProvidedText(k->Function), pmInformation);
        return;
    }
    RunConditions<TFormFfndCSTj>(*k, report->second);
}

// Only "gzbj" and "gzffb" get their reports here. The other keys of both tables are filled by
// RegisterStatisticsOpeners, and until that has run they answer with the not-provided message.
void RegisterReportOpeners() {
    RegisterKeyedOpener("OpenWageReportConditions", [](const std::string& key) { OpenWageReportConditions(key); });
    RegisterKeyedOpener("OpenRangeReportConditions", [](const std::string& key) { OpenRangeReportConditions(key); });
    RegisterWageReport("gzbj", OpenWageDataEditorWith);
    RegisterWageReport("gzffb", [](TFormGzFfbTj& conditions) { OpenPayoutSheet(conditions); });
}

}  // namespace paydesk

/*
 * Shows, hides or disables the main window's commands, and the desk's panels, to suit the account
 * set of the session. ApplyMenuMode decides by group or single company, ApplyAccountingKindMenus
 * by the accounting kind, and both reach the items by design name through the form. Their lists
 * overlap, so the later call wins: for kind "0" the accounting pass has to come second, or the
 * group pass for a single company would show commands such as NZJJS again.
 */
#include "assetdesk/shell/menupasses.h"

#include <string>

#include "assetdesk/shell/formdesk.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/session.h"

namespace assetdesk {

namespace {

constexpr const char* AdministrativeSuffix = "(行政事业版)";

constexpr const char* SingleCompanyItems[] = {
    "NZJDJB", "NZJYC",     "NJLBM", "NBMZJ", "Nlbsz", "NZJFS",   "NSYZK",
    "NZJDY",  "N6",        "NKPXM", "NKPYS", "N60",   "NYSKPLR", "NKPAdd",
    "P1",     "NKPChange", "N18",   "NGZL",  "N32",   "NZJJS",   "NZJFPB",
    "N28",    "N55",       "NPZCL", "n31",   "N26",   "N36",     "NGDZCDMSetup"};

// The desk's shortcuts and category buttons (by caption) of the single-company work.
constexpr const char* SingleCompanyDeskPanels[] = {" 固定资产总账",
                                                   " 固定资产业务明细账",
                                                   " 固定资产分类明细账",
                                                   " 折旧计算",
                                                   " 折旧分配表",
                                                   " 凭证编制",
                                                   "部门设置",
                                                   "部门对应科目设置",
                                                   "资产类别设置",
                                                   "增减方式设置",
                                                   "使用状况设置",
                                                   "折旧方法设置",
                                                   "卡片项目设置",
                                                   "卡片样式设置",
                                                   "卡片增加",
                                                   "卡片变动",
                                                   "工作量录入",
                                                   "卡片登记簿",
                                                   "卡片变动登记簿",
                                                   "原始卡片录入",
                                                   " 折旧登记簿",
                                                   " 折旧预测",
                                                   "基础资料",
                                                   "卡片",
                                                   "账表"};

// Sets every panel that the desk returns for the caption, which is handed over with its leading
// space where it has one. With no desk open nothing happens, and a desk opened later is not
// changed by this call.
void SetDeskPanelVisible(TMainForm& form, const char* caption, bool visible) {
    if (TFormDesk* desk = form.Desk())
        for (common::TGradPan* panel : desk->PanelsCaptioned(caption)) panel->SetVisible(visible);
}

// Items of the group pass that this menu does not hold (separators of the designed menu).
bool Has(TMainForm& form, const char* name) {
    return form.FindComponent(name) != nullptr;
}

void SetVisible(TMainForm& form, const char* name, bool visible) {
    // MenuItem raises for an unknown name, hence the test. It also means that a misspelt name in
    // the lists is passed over without a message.
    if (Has(form, name)) form.MenuItem(name).SetVisible(visible);
}

}  // namespace

void ApplyMenuMode(TMainForm& form, char mode, bool singleCompany) {
    SetVisible(form, "NYSDataYLB", false);
    // Any other mode leaves the remaining items and the desk as they were. With 'J' and a group
    // set, NJTGS is shown, NZJJS is hidden, and NKPAll and N4 stay in the menu but are disabled.
    if (mode != 'J') return;
    SetVisible(form, "NJTGS", !singleCompany);
    // NKPAll and N4 are looked up without the Has test, so both must exist in the menu or this
    // raises.
    form.MenuItem("NKPAll").SetEnabled(singleCompany);
    form.MenuItem("N4").SetEnabled(singleCompany);
    for (const char* name : SingleCompanyItems) SetVisible(form, name, singleCompany);
    for (const char* caption : SingleCompanyDeskPanels)
        SetDeskPanelVisible(form, caption, singleCompany);
}

void ApplyAccountingKindMenus(TMainForm& form) {
    const TAssetSession& s = Session();
    std::string caption = form.Caption();
    const std::size_t suffix = caption.find(AdministrativeSuffix);
    if (s.FszAccountingKind != "0") {
        // Cuts the caption where the suffix starts, undoing the mark of an earlier login to a set
        // of kind "0".
        if (suffix != std::string::npos) form.SetCaption(caption.substr(0, suffix));
        const char* groupHidden[] = {"NBMZJ", "NZJDY", "NGZL", "NZJJS", "NZJDJB", "NZJFPB", "NZJYC",
                                     "N2",    "n31",   "N21",  "N34",   "NZDYZB", "NPZCL"};
        const char* groupShown[] = {"N14", "N40", "N17", "N27", "N18", "N25", "N44", "Njtflzj"};
        // The first list follows GblGroupSet and the second is shown either way: for a group set
        // NZJJS is hidden while N14 is visible.
        for (const char* name : groupHidden) SetVisible(form, name, !s.GblGroupSet);
        for (const char* name : groupShown) SetVisible(form, name, true);
        return;
    }
    // A caption that already has the suffix is left alone, so repeated logins do not append it
    // twice.
    if (suffix == std::string::npos) {
        // Text after the first "系统" is dropped before the suffix is added. The length is taken
        // from the string's size because find and substr count bytes, not characters.
        const std::size_t system = caption.find("系统");
        const std::string head = system == std::string::npos
                                     ? caption
                                     : caption.substr(0, system + std::string("系统").size());
        form.SetCaption(head + AdministrativeSuffix);
    }
    // Holds exactly the names of groupHidden and groupShown together, so the branch above sets
    // each of them again after a change of kind. A name added here belongs in one of those lists
    // too.
    const char* hidden[] = {"NBMZJ", "NZJDY", "NGZL", "NZJJS",   "NZJDJB", "NZJFPB", "NZJYC",
                            "N14",   "N40",   "n31",  "N17",     "N21",    "N27",    "N18",
                            "N34",   "N44",   "N2",   "Njtflzj", "NZDYZB", "NPZCL",  "N25"};
    for (const char* name : hidden) SetVisible(form, name, false);
    if (TFormDesk* desk = form.Desk()) desk->HideDepreciationShortcuts();
}

}  // namespace assetdesk

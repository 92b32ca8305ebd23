/*
 * Describes the payroll desk as data, four groups of shortcuts with their captions and actions,
 * and hands that layout to the common desk form, which does the rest. A click on a shortcut runs
 * its stored action, and for nearly all of them this clicks the main menu's item of the given
 * name. Opening the desk reuses the one the main window reports or creates it.
 */
#include "paydesk/shell/formdesk.h"

#include "paydesk/session/openers.h"
#include "paydesk/shell/mainform.h"

namespace paydesk {

namespace {

// Runs before the base class is constructed, so it may not touch the desk itself. The actions
// capture the main window's pointer and look the menu item up at the click, not now; the item
// names are literals, so the captured pointers stay valid.
common::TDeskLayout PayrollDesk(TMainForm* main) {
    auto menu = [main](const char* item) { return [main, item] { main->MenuItem(item).Click(); }; };
    common::TDeskLayout layout;
    layout.Banner = MainCaption;
    layout.ShortcutHeight = 21;
    layout.ShortcutStep = 22;
    layout.Categories = {
        {"GradPanJCZL1",
         "基础资料",
         0,
         80,
         "PanelJCZL",
         "NJCZL",
         "基础资料",
         {{"GradPan12", " 定义工资类别", menu("NGZLBDY")},
          {"GradPan13", " 切换工资类别", menu("NGZLBQH")},
          {"GradPan14", " 职员类型设置", menu("NRYLBSZ")},
          {"GradPan15", " 银行信息", menu("NYHXX")},
          {"GradPan16", " 工资项目设置", menu("NGZXMDY")},
          {"GradPan17", " 工资项公式设置", menu("NGSDY")},
          {"GradPan18", " 部门职员信息设置", menu("NJLBM")},
          {"GradPan19", " 个人所得税税率设置", menu("NGRTJS")},
          {"GradPanDWGZXSZ", " 部门工资项设置",
           [] { RunOpener("OpenDepartmentItemSettings", "部门工资项目设置"); }},
          {"GradPan20", " 账套参数", menu("NZTCS")}}},
        {"GradPanKP1",
         "工资计算",
         79,
         83,
         "PanelGZBJ",
         "NGZJS",
         "工资计算",
         {{"GradPan9", " 工资数据编辑", menu("NGZSJBJ")},
          {"GradPan10", " 个人所得税计算", menu("NGTSJS")},
          {"GradPan11", " 银行代发", menu("NYHDF")}}},
        {"GradPanJZ1",
         "费用分摊",
         161,
         82,
         "PanelJZ",
         "NJZ",
         "分摊结账",
         {{"GradPan5", " 分摊类型设置", menu("NFTLX")},
          {"GradPan6", " 费用分摊", menu("NFYFT")},
          {"GradPan7", " 凭证箱", menu("NPZX")},
          {"GradPan8", " 结账", menu("NJZ")}}},
        {"GradPanZB1",
         "账表",
         242,
         80,
         "PanelZB",
         "NZB",
         "账表",
         {{"GradPan1", " 工资发放表", menu("NGZFFB")},
          {"GradPan2", " 工资条", menu("NGZT")},
          {"GradPan3", " 职员工资台账", menu("NZYGZTZ")},
          {"GradPan4", " 项目工资统计表", menu("NGZTJB")},
          {"GradPan21", " 工资发放汇总统计表", menu("NHZTJ")}}},
    };
    return layout;
}

}  // namespace

TFormDesk::TFormDesk(TMainForm* mainForm) : common::TDeskForm(mainForm, PayrollDesk(mainForm)) {
    // A closed form would otherwise merely be hidden; freeing it makes the next OpenDesk build a
    // new one.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

// These four shortcuts are made visible again at each show, before the shortcuts' parents are
// restored.
void TFormDesk::FormShow() {
    for (const char* name : {"GradPanDWGZXSZ", "GradPan5", "GradPan6", "GradPan7"})
        Panel(name).SetVisible(true);
    RestoreShortcutParents();
}

void OpenDesk(TMainForm& mainForm) {
    TFormDesk* desk = mainForm.Desk();
    // The main window owns the new desk, so nothing here deletes it.
    if (!desk) desk = new TFormDesk(&mainForm);
    desk->Show();
    // Only a minimised desk changes its state; a maximised one stays maximised.
    if (desk->WindowState() == vcl::wsMinimized) desk->SetWindowState(vcl::wsNormal);
    desk->BringToFront();
}

}  // namespace paydesk

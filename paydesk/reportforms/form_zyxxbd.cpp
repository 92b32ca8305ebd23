/*
 * Shows the recorded changes of employee data as a grid, narrowed by a department and an employee
 * type. The two boxes fill department_ and type_, and BuildReport puts their codes into one select
 * and copies the answer into text rows. Opening the report checks the operator's right first and
 * then loads the list once for the window; first_ and loaded_ carry that state between calls.
 */
#include "paydesk/reportforms/form_zyxxbd.h"

#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reports/employeechanges.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "职员信息变动情况表";

}  // namespace

TForm_zyxxbd::TForm_zyxxbd(vcl::TComponent* owner) : TFormStatisticsFrame(owner, "Form_zyxxbd", WindowCaption, 410) {
    // No year or run: the list is every change recorded.
    for (vcl::TControl* control : {static_cast<vcl::TControl*>(SpinEdityear), static_cast<vcl::TControl*>(SpinEditStartCs),
                                   static_cast<vcl::TControl*>(SpinEditEndCs)})
        control->SetVisible(false);
    for (const char* label : {"LabelYear", "Labeldao", "Labelci"})
        vcl::RequireTyped<vcl::TLabel>(*this, label).SetVisible(false);
    mwComboTreeDept = AddCodeBox("mwComboTreeDept", "部门", 8, 200, "BM");
    mwComboTreezy = AddCodeBox("mwComboTreezy", "职员", 260, 200, "ZYLX");
    // Checked on leaving the box as well, so a wrong code is reported at once and not only when
    // the report is built.
    mwComboTreeDept->OnExit = [this](vcl::TObject*) {
        CheckCodeNameBox(*mwComboTreeDept, "BM", "", "没有这样的部门,请重新输入！", department_);
    };
    mwComboTreezy->OnExit = [this](vcl::TObject*) {
        CheckCodeNameBox(*mwComboTreezy, "ZYLB", "", "没有这样的职员类别,请重新输入！", type_);
    };
    DoCreate();
}

// The flag is set before the refresh, so opening the report again while its window exists does not
// repeat the query, even if the first one failed.
void TForm_zyxxbd::LoadOnce() {
    if (loaded_) return;
    loaded_ = true;
    RefreshReport();
}

// A refused department ends the check, so the operator sees one message at a time and type_ stays
// as it was.
bool TForm_zyxxbd::CheckConditions() {
    return CheckCodeNameBox(*mwComboTreeDept, "BM", "", "没有这样的部门,请重新输入！", department_) &&
           CheckCodeNameBox(*mwComboTreezy, "ZYLB", "", "没有这样的职员类别,请重新输入！", type_);
}

void TForm_zyxxbd::BuildReport() {
    // The first entry of a column is also the field name its cells are read by, so it must match a
    // field of the select.
    static const std::vector<TStatColumn> columns{
        {"bmdm", "部门代码", false, 0, 50},      {"bmmc", "部门名称", false, 0, 70},
        {"zydm", "职员代码", false, 0, 50},      {"zyxm", "职员姓名", false, 0, 50},
        {"bdsj", "变动时间", false, 0, 130},     {"bdlx", "变动类型", false, 0, 50},
        {"lbdm", "类别代码", false, 0, 50},      {"lbmc", "类别名称", false, 0, 80},
        {"lxdm", "类型代码", false, 0, 50},      {"lxmc", "类型名称", false, 0, 60},
        {"xb", "性别", false, 0, 50},            {"zw", "职务", false, 0, 50},
        {"zc", "职称", false, 0, 50},            {"xl", "学历", false, 0, 50},
        {"mz", "民族", false, 0, 50},            {"gl", "工龄", false, 0, 50},
        {"dzrq", "到职日期", false, 0, 50},      {"jsff", "计税方法", false, 0, 50},
        {"gztf", "工资停发情况", false, 0, 50},  {"dfyhdm", "代发银行代码", false, 0, 50},
        {"dfyhmc", "代发银行名称", false, 0, 50}, {"grzh", "个人账号", false, 0, 50},
        {"yskmdm", "预算科目代码", false, 0, 50}, {"yskmmc", "预算科目名称", false, 0, 50}};
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    data::DataPacket answer;
    try {
        answer = db.Select(reports::EmployeeChangeStatement(StatisticsScope(), department_.Code, type_.Code, first_));
    } catch (const base::EDatabaseError&) {
        ShowMessageBox("打开数据表出错，请退出重试。", pmConfirmation);
        // The headings are shown without rows, so a list from an earlier query does not stay
        // beside the error.
        ShowRows(columns, {});
        return;
    }
    // Cleared only after an answer has come: when the first query fails, the next attempt still
    // counts as the first.
    first_ = false;
    std::vector<std::vector<std::string>> rows;
    for (std::size_t r = 0; r < answer.Rows.size(); ++r) {
        std::vector<std::string> cells;
        for (const TStatColumn& column : columns) cells.push_back(wages::PacketText(answer, r, column.Name));
        rows.push_back(std::move(cells));
    }
    ShowRows(columns, rows);
}

void TForm_zyxxbd::PreparePrint() {
    FormPrintZB->OtherItems().Items(0).Text = "单位:" + Session().gvHSDWDM;
    FormPrintZB->OtherItems().Items(4).Text = WindowCaption;
}

void OpenEmployeeChangeReport() {
    // The right is tested before the window is fetched, so an operator without it causes neither a
    // window nor a query.
    if (!Session().Right(FunctionRightIndex("(工资)职员信息变动表_查阅"))) {
        ShowMessageBox("对不起，您无权进入该模块！", pmInformation);
        return;
    }
    StatisticsWindow<TForm_zyxxbd>(WindowCaption).LoadOnce();
}

}  // namespace paydesk

/*
 * Opens the payroll report designer as one component owned by the main form. The operator's
 * reading right is tested first, then the component is found or created, given the session's
 * values and texts, and limited by row rights and a report login before it runs. A missing right,
 * a missing main form or a database failure ends the call before the designer is executed.
 */
#include "paydesk/reportforms/userreportsopener.h"

#include "common/print/userreports/reportlogin.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/reports/userreportrights.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "paydesk/session/sysini.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/application.h"

namespace paydesk {

// The database text is the one OpenUserReports shows when the row rights cannot be read, so both
// places report the trouble alike.
common::TDesignerTexts PayrollDesignerTexts() {
    common::TDesignerTexts t;
    t.DatabaseTrouble = reports::DatabaseTrouble;
    t.ColumnsTrouble = "初始化表格列溢出，请重新初始化自定义账表";
    t.NoTitle = "定义账表的标题不能为空!";
    t.NoColumn = "对不起，请先定义账表数据列";
    t.NoExpression = "对不起，\"%S\"的表达式没有定义。";
    t.NoDataColumn = "没有定义报表的数据列，保存失败.";
    t.NoName = "请输入报表的名称.";
    t.NoSavedTitle = "自定义报表的标题不能为空!";
    t.NameTaken = "已存在名为：\"%S\"的账表,请重新定义账表的名称.";
    t.SaveFailed = "保存账表数据失败。";
    t.AskSaveChanges = "需要保存本次修改的数据吗?";
    t.AskSaveNew = "需要保存新增加的账表吗?";
    t.AskCancel = "是否真要取消刚才进行的编辑操作?";
    t.AskDelete = "是否真要删除\"%S\"?";
    t.DeleteFailed = "删除账表失败!";
    t.NoTable = "数据源gz_Tables表中没有数据,不能形成查询数据.";
    t.NewName = "自定义帐表";
    return t;
}

void OpenUserReports() {
    const TPaySession& s = Session();
    if (!s.Right(FunctionRightIndex("(工资)自定义帐表_查阅"))) {
        ShowMessageBox("对不起，您没有查询自定义账表的权限。", pmInformation);
        return;
    }
    vcl::TComponent* main = vcl::Application->MainForm();
    if (!main) return;
    // Finding the component by name lets a second opening reuse the first one. The cast also gives
    // null for a component of another class under that name.
    auto* entry = dynamic_cast<common::TSDReport*>(main->FindComponent("SDReportGZ"));
    if (!entry) {
        entry = new common::TSDReport(main);
        entry->SetName("SDReportGZ");
    }
    // A reused component still holds the values of its last opening, so database, company,
    // category and rights are set again on each call.
    entry->DatabaseName = s.gvDbName;
    entry->CompanyCode = s.gvGSDM;
    entry->SysName = "GZ";
    entry->Category = s.gvLBDM;
    entry->CategoryName = s.gvLBMC;
    entry->CanEdit = s.Right(FunctionRightIndex("(工资)自定义帐表_编辑"));
    entry->Texts = PayrollDesignerTexts();
    entry->SetHelpContext(10570);
    entry->HelpFile = vcl::Application->HelpFile();
    // The row rights must be in place before Execute; returning here keeps the designer from
    // running with missing or earlier limits.
    try {
        wages::TProviderPayrollDatabase db = reports::ReportDatabase();
        entry->RowRights = reports::UserReportRowRights(db, s.gvCZY.ID, s.gvKZQX);
    } catch (const base::Exception&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        return;
    }
    const common::TReportLogin login = common::ReadReportLogin(SysIni().Path());
    entry->UserName = login.UserName;
    entry->PassWord = login.PassWord;
    entry->Execute();
}

}  // namespace paydesk

#pragma once

// The entry of the user-defined reports: the session's company, system code and database,
// and the report login, from which it opens the reports' own connection and reads the list
// of the company's reports.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/classes.h"

namespace common {

class TUserReportConnection;

struct TReportEntry {
    int Code = 0;  // zbdm
    std::string Name;
};

// The designer's messages and questions; "%S" stands for the name or title it names. A client
// whose reports speak otherwise gives its own.
struct TDesignerTexts {
    std::string DatabaseTrouble = "操作数据库出错！";
    std::string ColumnsTrouble = "初始化表格列溢出，请重新初始化自定义帐表";
    std::string NoTitle = "定义帐表的标题不能为空!";
    std::string NoColumn = "请先定义帐表数据列";
    std::string NoExpression = "\"%S\"的表达式没有定义。";
    std::string NoDataColumn = "没有定义帐表的数据列。";
    std::string NoName = "帐表的名称不能为空。";
    std::string NoSavedTitle = "帐表的标题不能为空。";
    std::string NameTaken = "%S帐表已存在,请重新定义帐表的名称。";
    std::string SaveFailed = "保存帐表数据失败。";
    std::string AskSaveChanges = "需要保存本次修改的数据吗?";
    std::string AskSaveNew = "需要保存新增加的帐表吗?";
    std::string AskCancel = "真要取消本次操作吗？";
    std::string AskDelete = "真要删除\"%S\"帐表";
    std::string DeleteFailed = "删除帐表过程中出现异常。";
    std::string NoTable = "没有查询到数据源表";
    std::string NewName = "自定义帐表";
};
// The text with its "%S" replaced by the value.
std::string DesignerText(const std::string& text, const std::string& value);

class TSDReport : public vcl::TComponent {
public:
    explicit TSDReport(vcl::TComponent* owner) : vcl::TComponent(owner) {}

    std::string CompanyCode;
    std::string SysName;
    // The wage category and its name, for the payroll store.
    std::string Category;
    std::string CategoryName;
    // Without the right to edit, the designer offers only to run, show, help and exit.
    bool CanEdit = true;
    TDesignerTexts Texts;
    // The operator's row rights: each a table of the dictionary and a condition over its
    // columns, joined to a run's condition whenever the run reads that table.
    std::vector<std::pair<std::string, std::string>> RowRights;
    std::string DatabaseName;
    std::string HelpFile;
    // The login of the report connection: one that reads the dictionary and the tables it
    // lists and writes only the report definitions. Its password is handed to the connection
    // and never shown or written anywhere.
    std::string UserName;
    std::string PassWord;

    int HelpContext() const { return helpContext_ > 0 ? helpContext_ : 10720; }
    void SetHelpContext(int topic) { helpContext_ = topic; }
    int HelpColContext() const { return helpColContext_ > 0 ? helpColContext_ : 10740; }
    void SetHelpColContext(int topic) { helpColContext_ = topic; }
    int HelpWhereContext() const { return helpWhereContext_ > 0 ? helpWhereContext_ : 10730; }
    void SetHelpWhereContext(int topic) { helpWhereContext_ = topic; }

    // Opens the report connection and makes sure the dictionary and report tables exist; on
    // failure shows the error box naming the first table missing (the first one when the
    // connection could not be made) and answers nullptr.
    std::unique_ptr<TUserReportConnection> Connect() const;
    // The company's reports of the system, in the order the database gives them; an error
    // shows "操作数据库出错！" and answers what was read (nothing).
    std::vector<TReportEntry> ReportList(TUserReportConnection& connection) const;
    // Opens the designer unless one is open: connects and probes (nothing more when that
    // fails), lists the company's reports and shows it, an MDI child of an MDI main window.
    void Execute();

private:
    int helpContext_ = 0;
    int helpColContext_ = 0;
    int helpWhereContext_ = 0;
};

// The entry whose designer is open, or nullptr.
TSDReport* CurrentSDReport();
void SetCurrentSDReport(TSDReport* entry);

}  // namespace common

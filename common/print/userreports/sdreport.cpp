#include "common/print/userreports/sdreport.h"

#include <variant>

#include "common/print/userreports/formzdyzb.h"
#include "common/print/userreports/userreportconnection.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"

namespace common {

namespace {

TSDReport* current = nullptr;

}  // namespace

// The reports connect with a login of their own, which no window sets.
constexpr const char* NoReportLogin =
    "没有设置自定义帐表的数据库登录，自定义帐表启动失败。请系统管理员为本账套建立报表登录，"
    "并填写在客户端设置文件 RAved.ini 的 [UserReports] 节（Login 和 Password）中。";

TSDReport* CurrentSDReport() {
    return current;
}

void SetCurrentSDReport(TSDReport* entry) {
    current = entry;
}

void TSDReport::Execute() {
    SetCurrentSDReport(this);
    if (vcl::Screen->FindForm("FormZdyzb")) return;
    std::unique_ptr<TUserReportConnection> connection = Connect();
    if (!connection) return;
    TUserReportConnection& link = *connection;
    auto* designer = new TFormZdyzb(vcl::Application->MainForm(), std::move(connection), *this);
    designer->FillReportList(ReportList(link));
    designer->Show();
}

std::unique_ptr<TUserReportConnection> TSDReport::Connect() const {
    if (base::Trim(UserName).empty()) {
        vcl::MessageDlg(NoReportLogin, vcl::mtError, {vcl::mbOK}, 0);
        return nullptr;
    }
    auto connection = std::make_unique<TUserReportConnection>();
    try {
        connection->Open(DatabaseName, UserName, PassWord);
    } catch (const base::Exception&) {
        // A connection that cannot be made shows as the first table missing.
    }
    for (const char* table : {"UsersTables", "UsersColumns", "Reports", "RepColumns"}) {
        try {
            if (!connection->Connected()) throw base::Exception("not connected");
            connection->Query(std::string("Select * from  ") + table + " where 1=2");
        } catch (const base::Exception&) {
            connection.reset();
            vcl::MessageDlg(std::string("基础数据表(") + table + ")没有建立，自定义帐表启动失败。",
                            vcl::mtError, {vcl::mbOK}, 0);
            return nullptr;
        }
    }
    return connection;
}

std::vector<TReportEntry> TSDReport::ReportList(TUserReportConnection& connection) const {
    std::vector<TReportEntry> list;
    try {
        const sqlserver::ResultSet rows = connection.Query(
            "select zbdm, zbmc from Reports where gsdm = " + base::QuotedStr(CompanyCode) +
            " and sysdm = " + base::QuotedStr(SysName));
        for (const std::vector<sqlserver::Value>& row : rows.rows) {
            TReportEntry entry;
            if (const auto* code = std::get_if<std::int64_t>(&row.at(0)))
                entry.Code = static_cast<int>(*code);
            if (const auto* name = std::get_if<std::string>(&row.at(1)))
                entry.Name = std::string(base::Trim(*name));
            list.push_back(entry);
        }
    } catch (const base::Exception&) {
        vcl::MessageDlg("操作数据库出错！", vcl::mtInformation, {vcl::mbOK}, 0);
        list.clear();
    }
    return list;
}

}  // namespace common

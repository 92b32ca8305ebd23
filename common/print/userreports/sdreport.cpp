#include "common/print/userreports/sdreport.h"

#include <variant>

#include "common/print/userreports/formzdyzb.h"
#include "common/print/userreports/reportdefinitions.h"
#include "common/print/userreports/reportdictionary.h"
#include "common/print/userreports/userreportconnection.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"

namespace common {

namespace {

TSDReport* current = nullptr;

}  // namespace

std::string DesignerText(const std::string& text, const std::string& value) {
    std::string out = text;
    if (const std::size_t at = out.find("%S"); at != std::string::npos) out.replace(at, 2, value);
    return out;
}

// The reports connect with a login of their own, which no window sets: the system's settings
// file names it.
std::string NoReportLoginText(const std::string& system) {
    return std::string("没有设置自定义帐表的数据库登录，自定义帐表启动失败。请系统管理员为本账套建立报表登录，"
                       "并填写在客户端设置文件 ") +
           (system == "GZ" ? "GZsys.ini" : "RAved.ini") + " 的 [UserReports] 节（Login 和 Password）中。";
}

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
        vcl::MessageDlg(NoReportLoginText(SysName), vcl::mtError, {vcl::mbOK}, 0);
        return nullptr;
    }
    auto connection = std::make_unique<TUserReportConnection>();
    try {
        connection->Open(DatabaseName, UserName, PassWord);
    } catch (const base::Exception&) {
        // A connection that cannot be made shows as the first table missing.
    }
    const TReportStore& store = ReportStoreOf(SysName);
    for (const std::string& table :
         {store.Dictionary, store.DictionaryColumns, store.Definitions, store.DefinitionColumns}) {
        try {
            if (!connection->Connected()) throw base::Exception("not connected");
            connection->Query("Select * from  " + table + " where 1=2");
        } catch (const base::Exception&) {
            connection.reset();
            vcl::MessageDlg("基础数据表(" + table + ")没有建立，自定义帐表启动失败。",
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
            "select zbdm, zbmc from " + ReportStoreOf(SysName).Definitions + " where " +
            TReportDefinitions(connection, CompanyCode, SysName, Category, CategoryName).Key());
        for (const std::vector<sqlserver::Value>& row : rows.rows) {
            TReportEntry entry;
            if (const auto* code = std::get_if<std::int64_t>(&row.at(0)))
                entry.Code = static_cast<int>(*code);
            if (const auto* name = std::get_if<std::string>(&row.at(1)))
                entry.Name = std::string(base::Trim(*name));
            list.push_back(entry);
        }
    } catch (const base::Exception&) {
        vcl::MessageDlg(Texts.DatabaseTrouble, vcl::mtInformation, {vcl::mbOK}, 0);
        list.clear();
    }
    return list;
}

}  // namespace common

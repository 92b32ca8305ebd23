#include "assetdesk/session/operationlog.h"

#include "assetdesk/session/session.h"
#include "common/messagebox.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/glparams.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/win/computername.h"

namespace assetdesk {

namespace {

constexpr const char* OpenFailed = "打开数据表出错，请退出重试。";

data::TClientDataSet& TreeSelect() {
    return common::TDataModuleDataPubVexo::Instance().ClientDataSetTreeSelect;
}

// Runs a batch on the tree-select provider: the request sets its statement, the open runs it.
data::TClientDataSet& RunBatch(const std::string& batch) {
    data::TClientDataSet& dataSet = TreeSelect();
    dataSet.Close();
    dataSet.DataRequest(data::Variant(batch));
    dataSet.Open();
    return dataSet;
}

std::string Prefix(char mark) {
    return std::string(1, mark) + GetStationName() + "[" + Session().GOperator.Name + "]";
}

}  // namespace

std::string GetStationName() {
    return base::GbkLeft(win::ComputerName(), 29);
}

std::string SignOnText() {
    return Prefix('#') + "VuzaRodi固定资产系统<" + Session().GszAccountSetName;
}

void SendServerNotice(const std::string& text) {
    TreeSelect().Close();
    TreeSelect().DataRequest(data::Variant(text));
}

int BeginOperationLog(const std::string& text) {
    const std::string station = base::QuotedStr(GetStationName());
    try {
        SendServerNotice(Prefix('*') + text);
        data::TClientDataSet& answer = RunBatch(
            "declare @NewNo int\nselect @NewNo=max(no)+1 from gl_czrz where station=" + station +
            "\nif @NewNo is Null select @NewNo=1\n"
            "insert into gl_czrz(station, no, name, date, zwrq, qssj, zzsj, cznr) values (" +
            station + ",@NewNo," + base::QuotedStr(Session().GOperator.Name) +
            ", convert(char(8),getdate(),112)," + base::QuotedStr(common::GLParams().BusinessDate) +
            ", convert(char(8),getdate(),108),' '," + base::QuotedStr(text) +
            ")\nselect NewNo=@NewNo");
        const int number = answer.FieldByName("NewNo").AsInteger();
        answer.Close();
        return number;
    } catch (const base::Exception&) {
        TreeSelect().Close();
        common::SysMessageBox(OpenFailed, 269, common::SysButtons({common::smOK}));
        return 0;
    }
}

int EndOperationLog(int number) {
    if (number <= 0) return -1;
    try {
        SendServerNotice(Prefix('+') + std::to_string(number));
        RunBatch("update gl_czrz set zzsj=convert(char(8), getdate(), 108) where (station=" +
                 base::QuotedStr(GetStationName()) + ") and (no=" + std::to_string(number) +
                 ")\nselect result='OK'");
        TreeSelect().Close();
        return number;
    } catch (const base::Exception&) {
        TreeSelect().Close();
        common::SysMessageBox(OpenFailed, 269, common::SysButtons({common::smOK}));
        return -1;
    }
}

}  // namespace assetdesk

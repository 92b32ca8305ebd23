/*
 * Writes the operation log rows and sends the notices, all over the one shared
 * ClientDataSetTreeSelect. OpenOperationLogRow returns a row number which the caller keeps for
 * CloseOperationLogRow; station and number together find the row again. Both the notice and the
 * batch close the shared set first, so a result still open on it is lost.
 */
#include "common/session/operationlog.h"

#include "common/session/datamodulepubvexo.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/win/computername.h"

namespace common {

namespace {

data::TClientDataSet& TreeSelect() {
    return TDataModuleDataPubVexo::Instance().ClientDataSetTreeSelect;
}

// Runs a batch on the tree-select provider: the request sets its statement, the open runs it.
data::TClientDataSet& RunBatch(const std::string& batch) {
    data::TClientDataSet& dataSet = TreeSelect();
    dataSet.Close();
    dataSet.DataRequest(data::Variant(batch));
    dataSet.Open();
    return dataSet;
}

}  // namespace

std::string StationName() {
    return base::GbkLeft(win::ComputerName(), 29);
}

std::string NoticeText(char mark, const std::string& operatorName, const std::string& text) {
    return std::string(1, mark) + StationName() + "[" + operatorName + "]" + text;
}

void SendServerNotice(const std::string& text) {
    TreeSelect().Close();
    TreeSelect().DataRequest(data::Variant(text));
}

std::optional<int> OpenOperationLogRow(const std::string& operatorName,
                                       const std::string& businessDate, const std::string& text) {
    const std::string station = base::QuotedStr(StationName());
    try {
        SendServerNotice(NoticeText('*', operatorName, text));
        // The largest number and the insert travel in one batch: a station whose last row is 7
        // gets 8, and one without rows gets Null from max and so 1. Date (style 112, yyyymmdd) and
        // time (style 108, hh:mm:ss) come from the database server's clock. The end time zzsj
        // stays a blank until the row is closed, and the last select hands the number back as the
        // result set.
        data::TClientDataSet& answer = RunBatch(
            "declare @NewNo int\nselect @NewNo=max(no)+1 from gl_czrz where station=" + station +
            "\nif @NewNo is Null select @NewNo=1\n"
            "insert into gl_czrz(station, no, name, date, zwrq, qssj, zzsj, cznr) values (" +
            station + ",@NewNo," + base::QuotedStr(operatorName) +
            ", convert(char(8),getdate(),112)," + base::QuotedStr(businessDate) +
            ", convert(char(8),getdate(),108),' '," + base::QuotedStr(text) +
            ")\nselect NewNo=@NewNo");
        const int number = answer.FieldByName("NewNo").AsInteger();
        answer.Close();
        return number;
    } catch (const base::Exception&) {
        TreeSelect().Close();
        return std::nullopt;
    }
}

bool CloseOperationLogRow(const std::string& operatorName, int number) {
    try {
        SendServerNotice(NoticeText('+', operatorName, std::to_string(number)));
        // The select at the end gives the open a result set, which an update alone does not
        // return.
        RunBatch("update gl_czrz set zzsj=convert(char(8), getdate(), 108) where (station=" +
                 base::QuotedStr(StationName()) + ") and (no=" + std::to_string(number) +
                 ")\nselect result='OK'");
        TreeSelect().Close();
        return true;
    } catch (const base::Exception&) {
        TreeSelect().Close();
        return false;
    }
}

}  // namespace common

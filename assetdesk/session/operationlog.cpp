/*
 * Supplies the shared operation-log calls with the session's operator and the business date, and
 * turns a failure into a message box and a marker number. A window keeps the number from
 * BeginOperationLog and hands it to EndOperationLog when it is done.
 */
#include "assetdesk/session/operationlog.h"

#include "assetdesk/session/session.h"
#include "common/messagebox.h"
#include "common/session/glparams.h"
#include "common/session/operationlog.h"

namespace assetdesk {

namespace {

constexpr const char* OpenFailed = "打开数据表出错，请退出重试。";

void TellOpenFailed() {
    common::SysMessageBox(OpenFailed, 269, common::SysButtons({common::smOK}));
}

}  // namespace

std::string SignOnText() {
    return common::NoticeText('#', Session().GOperator.Name,
                              "VuzaRodi固定资产系统<" + Session().GszAccountSetName);
}

int BeginOperationLog(const std::string& text) {
    if (const auto number = common::OpenOperationLogRow(Session().GOperator.Name,
                                                        common::GLParams().BusinessDate, text))
        return *number;
    TellOpenFailed();
    return 0;
}

int EndOperationLog(int number) {
    // The 0 of a failed begin ends here, so the user is not told twice.
    if (number <= 0) return -1;
    if (common::CloseOperationLogRow(Session().GOperator.Name, number)) return number;
    TellOpenFailed();
    return -1;
}

}  // namespace assetdesk

/*
 * Supplies the column set and the opening command of one change report; the shared base class does
 * the rest. The command checks the right, asks for the conditions and hands the accepted dialog to
 * the report window.
 */
#include "paydesk/reportforms/formgzhzbdb.h"

#include <memory>

#include "paydesk/reportforms/formchangereporttj.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/vcl/application.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "工资汇总变动表";

}  // namespace

TFormGZHZBDB::TFormGZHZBDB(vcl::TComponent* owner)
    : TFormChangeReport(owner, reports::TChangeReport::SummaryChange, "FormGZHZBDB", WindowCaption, 10270) {
    DoCreate();
}

// Each entry gives the field name, the caption, whether it is an amount, its decimals and its
// width.
std::vector<TStatColumn> TFormGZHZBDB::Columns() {
    return {{"name", "项目名称", false, 0, 100},
            {"SYJS", "上月基数", true, 2, 120},
            {"BYDR", "调入(增加)", true, 2, 120},
            {"BYDC", "调出(减少)", true, 2, 120},
            {"BYJS", "本月基数", true, 2, 120}};
}

void OpenWageSummaryChangeConditions() {
    if (!Session().Right(FunctionRightIndex("(工资)工资汇总变动表_查阅"))) {
        ShowMessageBox("对不起，您没有查阅工资汇总变动表的权限。", pmInformation);
        return;
    }
    // The dialog has to outlive ShowStep, which receives it by reference; the deleter frees it
    // when the function ends, also after a cancel.
    std::unique_ptr<TFormChangeReportTj, vcl::FreeDeleter> dialog(new TFormChangeReportTj(
        vcl::Application->MainForm(), reports::TChangeReport::SummaryChange, "FormGZHZBDBTJ", WindowCaption, 10567));
    if (dialog->ShowModal() == vcl::mrOk) StatisticsWindow<TFormGZHZBDB>(WindowCaption).ShowStep(*dialog);
}

}  // namespace paydesk

/*
 * Runs a one-page wizard that creates the funds module from a start date. The constructor goes
 * straight to the base form's finishing page; MayFinish looks for an existing funds table and lets
 * the user decide, and CreateModule hands the date and the program folder to CreateFundsSet.
 */
#include "setkeeper/formzj_jzt.h"

#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/place.h"
#include "setkeeper/accountsets/modulebuild.h"
#include "setkeeper/messages.h"

namespace setkeeper {

TFormZJ_JZt::TFormZJ_JZt(vcl::TComponent* owner, const TCurrentSet& set, std::string programFolder)
    : TModuleWizardForm(owner, "FormZJ_JZt", "新建资金账套", set.database, nullptr),
      programFolder_(std::move(programFolder)) {
    SetHelpContext(10110);
    vcl::TWinControl* page = FinishPage();
    vcl::Place<vcl::TLabel>(this, page, "LabelStart", 16, 216, 100, 16, "系统启用日期：");
    DateTimePickerStart =
        vcl::Place<vcl::TDateTimePicker>(this, page, "DateTimePickerStart", 120, 212, 140, 22);
    // A fixed default: left untouched, it reaches Answers as "20020101".
    DateTimePickerStart->SetDate(base::EncodeDate(2002, 1, 1));
    LabelSummary->SetCaption(
        "资金管理系统与账务系统联合使用，必须先建立账务账套。\r\n"
        "请单击[完成]确定开始建账，否则请按[取消]退出。");
    ShowStep(1);
    DoCreate();
}

NewFundsSet TFormZJ_JZt::Answers() const {
    return {base::FormatDateTime("yyyymmdd", DateTimePickerStart->Date())};
}

// The table ZJ_XXB stands for a funds module already in the set. When the check itself fails the
// answer is unknown, so finishing is refused. The connection is local to the try block and is gone
// before the question is shown.
bool TFormZJ_JZt::MayFinish() {
    bool present = false;
    try {
        TSetConnection connection = ConnectToSet();
        present = HasUserTable(*connection.session, "ZJ_XXB");
    } catch (const base::Exception&) {
        ShowError("检查资金账套时操作失败,原因请查SQL Server操作日志.");
        return false;
    }
    // Without the table this is true at once and no question appears.
    return !present || AskOkCancel("此账套已经建立资金账套,您要继续吗?", vcl::mtInformation);
}

ModuleCreationResult TFormZJ_JZt::CreateModule(sqlserver::Session& session,
                                               const ModuleCreationOptions& options) {
    return CreateFundsSet(session, Answers(), programFolder_, options);
}

const char* TFormZJ_JZt::FailureWords() const {
    return "建立资金账套时出现错误,服务器返回的错误信息如下:\r\n";
}

}  // namespace setkeeper

/*
 * Builds a one-page wizard that takes a start date and passes it, with the set's number, to
 * CreateReimbursementSet. MayFinish looks for a module already in the set and makes going on
 * depend on the user's answer.
 */
#include "setkeeper/formbz_jzt.h"

#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/place.h"
#include "setkeeper/accountsets/modulebuild.h"
#include "setkeeper/messages.h"

namespace setkeeper {

TFormBZ_JZT::TFormBZ_JZT(vcl::TComponent* owner, const TCurrentSet& set)
    : TModuleWizardForm(owner, "FormBZ_JZT", "新建报账管理账套", set.database, nullptr),
      setNumber_(set.no) {
    vcl::TWinControl* page = FinishPage();
    vcl::Place<vcl::TLabel>(this, page, "LabelStart", 16, 216, 100, 16, "系统启用日期：");
    DateTimePickerStart =
        vcl::Place<vcl::TDateTimePicker>(this, page, "DateTimePickerStart", 120, 212, 140, 22);
    DateTimePickerStart->SetDate(base::Date());
    // The date sits on FinishPage, which is step 1, so the wizard opens there and not at step 0.
    ShowStep(1);
    DoCreate();
}

NewReimbursementSet TFormBZ_JZT::Answers() const {
    return {setNumber_, base::FormatDateTime("yyyymmdd", DateTimePickerStart->Date())};
}

bool TFormBZ_JZT::MayFinish() {
    bool present = false;
    try {
        TSetConnection connection = ConnectToSet();
        present = HasUserTable(*connection.session, "BZ_XXB");
    } catch (const base::Exception&) {
        // A failed lookup counts as a refusal, because it leaves open whether the module exists.
        ShowError("检查报账管理账套时操作失败,原因请查SQL Server操作日志.");
        return false;
    }
    // Without a BZ_XXB table the question is skipped and the answer is true.
    return !present || AskOkCancel("此账套已经建立报账管理账套,您要继续吗?", vcl::mtInformation);
}

ModuleCreationResult TFormBZ_JZT::CreateModule(sqlserver::Session& session,
                                               const ModuleCreationOptions& options) {
    return CreateReimbursementSet(session, Answers(), options);
}

const char* TFormBZ_JZT::FailureWords() const {
    return "建立报账管理账套时出现错误,服务器返回的错误信息如下:\r\n";
}

}  // namespace setkeeper

/*
 * Edits a report's condition on top of the inherited expression builder: the memo starts with the
 * caller's string, and OkClick writes back through condition_ when the memo is blank or its text
 * passes CheckedText.
 */
#include "common/print/userreports/formwheredefine.h"

#include "platform/base/strutils.h"

namespace common {

TFormWheredefine::TFormWheredefine(vcl::TComponent* owner, TUserReportConnection& connection,
                                   const std::string& system, int helpTopic, std::string& condition)
    : TFormExpressionBuilder(owner, connection, edCondition, system, helpTopic, 240),
      condition_(condition) {
    SetName("FormWheredefine");
    SetCaption("条件表达式生成器");
    Memo->SetText(condition);
    DoCreate();
}

void TFormWheredefine::OkClick() {
    if (base::Trim(Memo->Text()).empty()) {
        condition_.clear();
        SetModalResult(vcl::mrOk);
        return;
    }
    if (CheckedText().empty()) return;
    // The text is stored untrimmed; the result of CheckedText serves as the test alone.
    condition_ = Memo->Text();
    SetModalResult(vcl::mrOk);
}

}  // namespace common

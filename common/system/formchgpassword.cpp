/*
 * Shows a modal dialog that takes the old password once and the new one twice, and has the server
 * make the change. PasswordChanged keeps the OK button disabled until the three edits are filled;
 * OkClick then compares the two new entries, calls ChangeOperatorPassword and closes the dialog
 * when the answer is true. A mismatch, a failed call or a refusal shows a message and leaves the
 * dialog open for another try.
 */
#include "common/system/formchgpassword.h"

#include "common/session/servermethod.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

TFormChgPassword::TFormChgPassword(vcl::TComponent* owner, const TDeskHost& host)
    : vcl::TForm(owner), host_(host) {
    SetName("FormChgPassword");
    SetCaption("更改口令");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(320);
    SetClientHeight(170);
    auto field = [this](const char* name, const char* caption, int top) {
        vcl::Place<vcl::TLabel>(this, this, "", 24, top + 3, 70, 18, caption)->SetName("");
        auto* edit = vcl::Place<vcl::TEdit>(this, this, name, 100, top, 190, 22);
        edit->SetPasswordChar('*');
        edit->OnChange = [this](vcl::TObject*) { PasswordChanged(); };
        return edit;
    };
    MaskEditOldPassword = field("MaskEditOldPassword", "原口令", 16);
    MaskEditNewPassword = field("MaskEditNewPassword", "新口令", 48);
    MaskEditRePassword = field("MaskEditRePassword", "确认口令", 80);
    BitBtnOk = vcl::Place<vcl::TButton>(this, this, "BitBtnOk", 24, 124, 84, 28, "确定(&O)");
    BitBtnOk->SetEnabled(false);
    BitBtnOk->SetDefault(true);
    // Unlike the cancel button, this one gets no modal result of its own, since OkClick must
    // decide whether the dialog may close.
    BitBtnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnCancel =
        vcl::Place<vcl::TButton>(this, this, "BitBtnCancel", 116, 124, 84, 28, "取消(&C)");
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    vcl::Place<vcl::TButton>(this, this, "BitBtnHelp", 208, 124, 84, 28, "帮助(&H)")
        ->SetHelpContext(10670);
}

void TFormChgPassword::PasswordChanged() {
    // Trimming serves this test alone: an entry of blanks counts as empty, but OkClick sends the
    // text with its blanks.
    auto filled = [](const vcl::TEdit* edit) { return !base::Trim(edit->Text()).empty(); };
    BitBtnOk->SetEnabled(filled(MaskEditOldPassword) && filled(MaskEditNewPassword) &&
                         filled(MaskEditRePassword));
}

void TFormChgPassword::OkClick() {
    // Compared here because the server is sent the new password just once and could not notice a
    // typing slip.
    if (MaskEditNewPassword->Text() != MaskEditRePassword->Text()) {
        vcl::MessageDlg("确认口令与指定新口令不符，请重新输入。", vcl::mtError, {vcl::mbOK});
        MaskEditNewPassword->SetFocus();
        return;
    }
    // The built-in administrator may sign on with the short form of his name.
    const std::string name = host_.OperatorName == "系统管理" ? "系统管理员" : host_.OperatorName;
    // An exception means that the call failed, while false is the server's own answer and is
    // reported as a wrong old password.
    bool changed = false;
    try {
        changed = CallServerMethod(host_.Connection, "ChangeOperatorPassword",
                                   {name, MaskEditOldPassword->Text(), MaskEditNewPassword->Text()})
                      .AsBoolean();
    } catch (const std::exception&) {
        vcl::MessageDlg("打开数据表出错，请退出重试。", vcl::mtError, {vcl::mbOK});
        return;
    }
    if (!changed) {
        vcl::MessageDlg("原口令输入错误，请重新输入。", vcl::mtError, {vcl::mbOK});
        MaskEditOldPassword->SetFocus();
        return;
    }
    SetModalResult(vcl::mrOk);
}

void ShowChangePassword() {
    TFormChgPassword form(nullptr, DeskHost());
    // The modal result is not needed: by the time the form closes with mrOk the server has
    // answered true.
    form.ShowModal();
}

}  // namespace common

/*
 * Shows a dialog for the old and new server password and applies the change with sp_password over
 * a connection to master. BitBtnOKClick first checks the typed text locally, then runs the
 * procedure, and only after that updates the login held in memory and the saved login values. The
 * dialog closes with mrOk only when all of this has gone through.
 */
#include "setkeeper/formchgpassword.h"

#include "platform/base/strutils.h"
#include "platform/bde/database.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/place.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/messages.h"
#include "setkeeper/savedlogin.h"

namespace setkeeper {

TFormChgPassword::TFormChgPassword(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormChgPassword");
    SetCaption("修改口令");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 360, 290);
    LabelNote = vcl::Place<vcl::TLabel>(this, this, "LabelNote", 16, 12, 330, 96,
                                        "请注意：你正在修改的是数据库服务器的口令。\r\n "
                                        "\r\n修改后，必须牢记新口令，否则可能使你无法\r\n "
                                        "\r\n再打开你的数据库。");
    LabelOld = vcl::Place<vcl::TLabel>(this, this, "LabelOld", 40, 120, 70, 16, "旧口令");
    EditOld = vcl::Place<vcl::TEdit>(this, this, "EditOld", 120, 116, 180, 22);
    LabelNew = vcl::Place<vcl::TLabel>(this, this, "LabelNew", 40, 152, 70, 16, "新口令");
    EditNew = vcl::Place<vcl::TEdit>(this, this, "EditNew", 120, 148, 180, 22);
    LabelConfirm = vcl::Place<vcl::TLabel>(this, this, "LabelConfirm", 40, 184, 70, 16, "确认口令");
    EditConfirm = vcl::Place<vcl::TEdit>(this, this, "EditConfirm", 120, 180, 180, 22);
    for (vcl::TEdit* edit : {EditOld, EditNew, EditConfirm}) edit->SetPasswordChar('*');
    BitBtnOK = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOK", 90, 220, 80, 28, "确定");
    BitBtnOK->SetEnabled(false);
    BitBtnOK->SetDefault(true);
    BitBtnCancel = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 190, 220, 80, 28, "取消");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    // The OK button starts disabled and follows the old password alone; the new one and its
    // confirmation are compared when OK is clicked.
    EditOld->OnChange = [this](vcl::TObject*) {
        BitBtnOK->SetEnabled(!base::TrimBlanks(EditOld->Text()).empty());
    };
    BitBtnOK->OnClick = [this](vcl::TObject* s) { BitBtnOKClick(s); };
    DoCreate();
}

void TFormChgPassword::BitBtnOKClick(vcl::TObject*) {
    TLoginValues& login = LoginValues();
    // The old password is compared with the one setkeeper is logged in with, so a typing mistake
    // is caught before any connection is made.
    if (EditOld->Text() != login.password) {
        ShowError("原口令错误，请重新输入。");
        EditOld->SetFocus();
        return;
    }
    if (EditNew->Text() != EditConfirm->Text()) {
        ShowError("新口令与确认口令不符，重新输入。");
        EditNew->SetFocus();
        return;
    }
    // Builds one argument for the exec text: a blank password becomes the bare word NULL, anything
    // else a quoted string, so abc is sent as 'abc'.
    auto argument = [](const std::string& text) {
        return base::TrimBlanks(text).empty() ? std::string("NULL") : bde::QuotedStr(text);
    };
    bde::TDatabase connection;
    connection.SetDatabaseName("chgpassword");
    PointDatabase(connection, "master");
    try {
        connection.Execute("exec sp_password " + argument(EditOld->Text()) + ", " +
                           argument(EditNew->Text()));
    } catch (const base::EDatabaseError&) {
        // Leaving here keeps the dialog open and the stored login as it was. The updates below
        // must stay after the call, or setkeeper would hold a password the server had refused.
        ShowError("不能正确修改口令，原因请查SQL操作日志。");
        return;
    }
    connection.Close();
    ShowInformation("口令更改成功，请记住新口令，并在中间层设置新的数据库服务器连接。");
    login.password = std::string(base::TrimBlanks(EditConfirm->Text()));
    SaveLoginValue("DBServerName", std::string(base::TrimBlanks(login.server)));
    SaveLoginValue("DBLoginName", ServerLoginName(login.user));
    SaveLoginValue("DBLoginPassword", login.password);
    SetModalResult(vcl::mrOk);
}

}  // namespace setkeeper

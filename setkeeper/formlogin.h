#pragma once

#include "platform/bde/database.h"
#include "platform/bde/query.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace setkeeper {

// The login to the database server ("登录数据库服务器"): connects to master as a server login,
// reads the server's version and, on a server used for the first time, creates the system
// database TavoSys with its registry table TavoGL. A successful login fills LoginValues; the
// dialog closed without one ends the program.
class TFormLogin : public vcl::TForm {
public:
    explicit TFormLogin(vcl::TComponent* owner);

    vcl::TLabel* LabelServer;
    vcl::TComboBox* ComboBoxServer;
    vcl::TSpeedButton* SpeedButtonFind;
    vcl::TLabel* LabelUser;
    vcl::TComboBox* ComboBoxUser;
    vcl::TLabel* LabelPassword;
    vcl::TEdit* EditPassword;
    vcl::TBitBtn* BitBtnOK;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;

    bde::TDatabase DatabaseLogin;

private:
    void FormShow(vcl::TObject* sender);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
    void BitBtnOKClick(vcl::TObject* sender);
    void ComboBoxUserKeyDown(vcl::TObject* sender, vcl::WORD& key, vcl::TShiftState shift);
    // Before connecting to the local server: true when its data folder holds one, or when the
    // administrator agreed to make one there with the sa password just typed; otherwise false
    // with the folder's problem shown.
    bool LocalServerReady();
    // The steps after connecting; false when a step failed (its message shown).
    bool ConfigureServer();
    bool CreateSystemDatabase();
    // SQL Server 6.5: the device ZWDATA, defined in TFormNewServer; false when cancelled or
    // when the server refused it (its message shown).
    bool CreateDevice();
    // The first value of the first row of a query on the login connection.
    std::string Scalar(const std::string& sql);
};

// The folder of the model database's log device, from its physical name: the text before
// "MODELLOG" (found in any case, the separator before it dropped); "C:" when the name is not
// there or stands at its start.
std::string ModelLogFolder(const std::string& physicalName);

}  // namespace setkeeper

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assetdesk/session/datamoduleconnect.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/placement.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

class TMainForm;

// The door to a session ("用户注册"): finds the application server, lists the account sets,
// takes the operator, password and business date and, when the server accepts the operator,
// fills the session. The dialog works on a connection of its own until its OK succeeds, so a
// re-login that is cancelled leaves the running session, its connection and its database as
// they were.
class TFormLogin : public vcl::TForm {
public:
    TFormLogin(vcl::TComponent* owner, TMainForm* mainForm);
    ~TFormLogin() override;

    vcl::TLabel* LabelAddress;
    vcl::TSpeedButton* SpeedButtonSetup;
    vcl::TComboBox* ComboBoxZTHMC;
    vcl::TComboBox* ComboBoxCZY;
    vcl::TEdit* MaskEditPassword;
    vcl::TDateTimePicker* DateTimePickerYWRQ;
    vcl::TBitBtn* BitBtnOK;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;
    // Keeps the chosen account set and the recent operators in the program's INI file.
    vcl::TFormStorage* FormStorageLogin;
    // Runs while the server could not be reached: each tick tries it quietly and, once it
    // answers, lists the account sets again.
    vcl::TTimer* TimerReconnect;

    // Connects to the server of RAved.ini (of GZsys.ini when RAved.ini names none) and lists
    // its account sets; false, after telling the user, when there is no location, no server or
    // no system database.
    bool ConnectAndListAccountSets();
    // Connects the dialog to the chosen account set and lists its operators.
    void ComboBoxZTChange();
    void BitBtnOKClick();
    // Opens the server-location dialog; after its OK connects and lists again.
    void SpeedButtonSetupClick();
    void TimerReconnectTimer();

    std::vector<std::string> RecentOperators() const;

private:
    void FormShow(vcl::TObject* sender);
    void UpdateOkButton();
    bool OpenChosenSet();
    // The server's check of the operator's password on the login connection; raises what the
    // link raises.
    bool CheckOperator(const std::string& name, const std::string& password);
    bool CheckBusinessDate();
    // Hands the dialog's logged-in connection to the session's.
    bool SwitchSessionConnection();
    void FillSession();

    TMainForm* mainForm_;
    std::unique_ptr<multitier::TSocketConnection> connection_;
    data::TClientDataSet ClientDataSetlogin;
    common::TServerLocation location_;
    std::vector<std::string> setNames_;
    std::vector<std::string> dbNames_;
    std::vector<std::pair<int, std::string>> operators_;
    std::string dbName_;
    std::string dbServer_;
    bool listed_ = false;
    bool setOpen_ = false;
};

// The re-login of the menu: a new dialog, shown modally in the mode given ("N").
vcl::TModalResult ShowLoginDialog(TMainForm* mainForm, const std::string& mode);
// The log-space warning: whether the database's row of DBCC SQLPERF(LOGSPACE) says more than
// 65 per cent of its log is in use.
bool LogSpaceNearlyFull(data::TDataSet& logSpace, const std::string& database);

}  // namespace assetdesk

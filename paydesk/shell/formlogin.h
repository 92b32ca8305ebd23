#pragma once

#include <string>
#include <vector>

#include "common/session/clientconnection.h"
#include "paydesk/session/paysession.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

class TMainForm;

// The switches of an unattended login: -I the set's number, -N its name, -U the operator, -D
// the business date. A password given with -P is refused: it would stand in the process list
// for every user to read; it comes from standard input instead.
struct TLoginSwitches {
    std::string Number;
    std::string Name;
    std::string Operator;
    std::string Date;
    bool PasswordGiven = false;
    bool Any() const { return !Number.empty() || !Name.empty() || !Operator.empty(); }
};
// The arguments are joined without separators; each switch's value runs from the character
// after the two-character switch to the next "-" or the end (-S and -E are taken and
// ignored).
TLoginSwitches ParseLoginSwitches(const std::vector<std::string>& arguments);

// The door to a session ("用户注册"): finds the application server, lists the sets that hold
// payroll, takes the operator and password and, once the server has accepted them, the wage
// category and the business date, and fills the session. The dialog works on a connection of
// its own, and the new session is loaded in full before it replaces the running one, so a
// re-login that is refused or cancelled leaves the running session, its connection and its
// values as they were. Every refusal is shown and written to the error file.
//
// The server answers nothing of a set before its operator has logged in, so the categories
// and the open days come after the password: the first OK checks the operator, lists the
// categories (the one chosen last time selected) and limits the business date to the open days
// of the category; a date outside them is moved to the first open day and the dialog waits for
// another OK.
class TFormLogin : public vcl::TForm {
public:
    TFormLogin(vcl::TComponent* owner, TMainForm* mainForm, bool firstLogin);
    ~TFormLogin() override;

    vcl::TLabel* LabelAddress;
    vcl::TSpeedButton* SpeedButtonSetup;
    vcl::TComboBox* ComboBoxZT;
    vcl::TComboBox* ComboBoxdbName;
    vcl::TComboBox* ComboBoxGZLB;
    vcl::TComboBox* ComboBoxCZY;
    vcl::TEdit* MaskEditPassword;
    vcl::TDateTimePicker* DateTimePickerYWRQ;
    vcl::TBitBtn* BitBtnOK;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;
    // Runs while the server could not be reached: each tick tries it quietly and, once it
    // answers, lists the sets again.
    vcl::TTimer* TimerReconnect;

    // Connects to the server of GZsys.ini (of RAved.ini when GZsys.ini names none) and lists
    // its payroll sets; false, after telling the user, when there is no server or no system
    // database.
    bool ConnectAndListAccountSets();
    // Connects the dialog to the chosen set and lists its operators.
    void ComboBoxZTChange();
    // After the operator was accepted: the category's open days limit the business date,
    // which becomes the first open day.
    void ComboBoxGZLBChange();
    void BitBtnOKClick();
    void BitBtnCancelClick();
    void SpeedButtonSetupClick();
    void TimerReconnectTimer();

    // The unattended login of the switches with the password read elsewhere: the server's
    // location from the registry, the set by number and name, the category "01". True when
    // the session runs; false, after the message, when any step failed, and no later step ran.
    bool LoginUnattended(const TLoginSwitches& switches, const std::string& password);

private:
    void FormShow(vcl::TObject* sender);
    void UpdateOkButton();
    void ResetOperatorCheck();
    bool Connect(const std::string& locationText);
    bool OpenChosenSet();
    bool CheckOperator(const std::string& name, const std::string& password);
    bool ReopenSet();
    bool LoadCategories(const std::string& preferred);
    // The open days of the chosen category; false after the message when they cannot be read.
    bool LoadDateRange(bool keepDate, bool& dateMoved);
    bool ParametersExist();
    // Hands the dialog's logged-in connection to the session's.
    bool SwitchSessionConnection();
    bool FillSession();
    void Refuse(const std::string& text, int kind);
    data::TClientDataSet& Select(const std::string& sql);

    TMainForm* mainForm_;
    bool firstLogin_;
    bool unattended_ = false;
    common::TClientConnection connection_;
    data::TClientDataSet ClientDataSetLogin;
    common::TServerLocation location_;
    bool listed_ = false;
    bool setOpen_ = false;
    std::vector<std::string> setNames_;
    std::vector<std::pair<int, std::string>> operators_;
    std::vector<std::string> categoryCodes_;
    std::string checkedOperator_;  // the operator the server accepted, with his password
    std::string checkedPassword_;
    bool operatorChecked_ = false;
    std::string startDate_;  // gvQYRQ of the chosen set
};

// Opens the login: at the first login with switches on the command line the unattended login
// runs first (the password read from standard input, or asked for on the terminal), and the
// dialog only when it fails. True when a session runs afterwards; giving up the first login
// ends the program.
bool OpenLogin(TMainForm* mainForm, bool firstLogin);

// The program's command-line arguments (without the program's name) for OpenLogin, and where
// the unattended login reads its password.
void SetLoginArguments(std::vector<std::string> arguments);
void SetPasswordReader(std::function<std::string()> reader);
// A line of standard input; on a terminal it asks "口令:" first and does not echo.
std::string ReadPasswordFromStandardInput();

}  // namespace paydesk

#pragma once

#include <functional>
#include <string>

namespace data {
class TCustomRemoteServer;
}
namespace vcl {
class TComponent;
class TForm;
}  // namespace vcl

namespace common {

// The desk options that the options dialog edits; the program keeps them in its session and
// its options file.
struct TDeskOptions {
    bool SoundHint = false;   // 语音提示
    bool VoiceInput = false;  // 接受语音命令
    bool RWJSTS = false;      // 任务即时显示
    bool YJJSTS = false;      // 新邮件即时显示
    bool AutoSaveDesk = false;
    bool Sound = false;       // whether the computer can play sound at all
    bool TipAtStart = false;  // RJYL/RJYLShow
    std::string BGImageFileName;
    std::string AccountSetFilter;  // OPTIONS/GszZTHFilter
};

// What the shared windows of the desk take from the program that runs them: the connection,
// the logged-in operator, the session's values and the program's own hooks. The program fills
// DeskHost() before an opener runs; a window keeps the copy it was created with, so that two
// windows of two operators can live in one process (the tests do).
struct TDeskHost {
    data::TCustomRemoteServer* Connection = nullptr;
    vcl::TForm* MainForm = nullptr;  // the frame of the MDI children; may be null
    int OperatorID = 0;
    std::string OperatorName;
    std::string Station;       // this computer's name
    std::string BusinessDate;  // yyyymmdd
    std::string CompanyCodeRule;
    std::string UnitName;
    // The payroll client's settings of the shared windows: its catalogue, providers and texts,
    // and the company and wage category its data rights are named in.
    bool PayrollClient = false;
    std::string CompanyCode;
    std::string WageCategory;
    bool GroupSet = false;  // a group account set

    // A right flag of the operator; without the hook every right is refused.
    std::function<bool(int flag)> HasRight;
    // The operation log of a function window: the row's number, and its end.
    std::function<int(const std::string& text)> BeginOperationLog;
    std::function<void(int number)> EndOperationLog;
    // Reads the operator's function rights into the session again.
    std::function<void()> ReloadRights;
    // The current company was chosen: the program enables what needs one and shows its name.
    std::function<void(const std::string& code, const std::string& name)> CompanyChosen;
    // The program's code pickers for the fields of the shared windows, by the pickers' kinds:
    // "slRY" an employee (the field takes the name), "slGS" a company of the group (its code).
    // The text for the field, or empty when nothing was chosen; `text` is the field's text,
    // where the picker starts. Without the hook the fields offer no picker button.
    std::function<std::string(const std::string& kind, const std::string& text)> Pick;
    // The desk options and the main window's tool bar.
    std::function<TDeskOptions()> ReadOptions;
    std::function<void(const TDeskOptions&)> WriteOptions;
    std::function<bool()> ToolBarVisible;
    std::function<void(bool visible)> SetToolBarVisible;

    bool Right(int flag) const { return HasRight && HasRight(flag); }
    int BeginLog(const std::string& text) const {
        return BeginOperationLog ? BeginOperationLog(text) : 0;
    }
    void EndLog(int number) const {
        if (EndOperationLog) EndOperationLog(number);
    }
};

// The process's host, filled by the program.
TDeskHost& DeskHost();

// Shows the host's MDI child of that caption, restored when minimised; false when none is open.
bool BringChildForward(const TDeskHost& host, const std::string& caption);
// The owner of a new child window: the main window, or the application without one.
vcl::TComponent* ChildOwner(const TDeskHost& host);
// The same for the application's main window, as a client's own openers use them.
bool BringChildForward(const std::string& caption);
vcl::TComponent* ChildOwner();

}  // namespace common

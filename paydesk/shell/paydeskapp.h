#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/session/datamodulepubvexo.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/datamoduleconnect.h"

namespace paydesk {

class TMainForm;

// The running payroll client: its main window, data modules and desk, created in their order
// at start.
class TPayDeskApp {
public:
    TPayDeskApp();
    ~TPayDeskApp();

    // Reads the database kind, creates the main window, the connection, the data modules and
    // the desk, and runs the first login with the program's arguments (the switches of an
    // unattended login). False when the program is to end: another database kind (after
    // saying so), or a first login that was given up.
    bool Start(std::vector<std::string> arguments = {});
    TMainForm* MainForm() const { return mainForm_; }

private:
    TMainForm* mainForm_ = nullptr;
    // Whether the main form still stands: the application's end destroys the forms it owns.
    std::weak_ptr<void> mainFormAlive_;
    std::unique_ptr<TDataModuleConnect> connect_;
    std::unique_ptr<TDataModuleClient> client_;
    std::unique_ptr<common::TDataModuleDataPubVexo> pubVexo_;
};

}  // namespace paydesk

#pragma once

#include <memory>

#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/dmclientassetdesk.h"
#include "assetdesk/session/dmclientbrel.h"
#include "assetdesk/session/dmclientgart.h"
#include "assetdesk/session/dmclientpub.h"
#include "common/session/datamodulepubvexo.h"

namespace assetdesk {

class TMainForm;

// The running client: its main window and data modules, created in their order at start.
class TAssetDeskApp {
public:
    TAssetDeskApp();
    ~TAssetDeskApp();

    // Reads the database kind, creates the main window and the data modules and runs the first
    // login. False when the program is to end: another database kind (after saying so), or a
    // first login that was given up.
    bool Start();
    TMainForm* MainForm() const { return mainForm_; }

private:
    TMainForm* mainForm_ = nullptr;
    // Whether the main form still stands: the application's end destroys the forms it owns.
    std::weak_ptr<void> mainFormAlive_;
    std::unique_ptr<TDataModuleConnect> connect_;
    std::unique_ptr<common::TDataModuleDataPubVexo> pubVexo_;
    std::unique_ptr<TDMClient_assetdesk> assetdesk_;
    std::unique_ptr<TDMClientPUB> pub_;
    std::unique_ptr<TDMClientGart> gart_;
    std::unique_ptr<TDMClient_Brel> brel_;
};

}  // namespace assetdesk

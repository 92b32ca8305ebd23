#pragma once

#include "platform/bde/database.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace setkeeper {

// "数据备份恢复": the server's own backup or restore of the current set's whole database, to
// or from a disk file or one of the server's backup devices. One window serves one operation.
class TFormBackupTo : public vcl::TForm {
public:
    // backup: the window backs up, else it restores. The connection is the main window's.
    TFormBackupTo(vcl::TComponent* owner, bool backup, bde::TDatabase& connection);

    vcl::TLabel* LabelNote;
    vcl::TRadioButton* RadioButtonFile;
    vcl::TLabel* LabelFile;
    vcl::TEdit* EditFile;
    vcl::TRadioButton* RadioButtonDevice;
    vcl::TGroupBox* GroupBoxDevice;
    vcl::TEdit* EditDevice;
    vcl::TListView* ListViewDevices;
    vcl::TBitBtn* BitBtnNewDevice;
    vcl::TBitBtn* BitBtnDeleteDevice;
    vcl::TBitBtn* BitBtnBackup;
    vcl::TBitBtn* BitBtnRestore;
    vcl::TBitBtn* BitBtnCancel;

    void ListDevices();

private:
    void FormShow(vcl::TObject* sender);
    void RunClick(vcl::TObject* sender);
    void NewDeviceClick(vcl::TObject* sender);
    void DeleteDeviceClick(vcl::TObject* sender);

    bool backup_;
    bde::TDatabase& connection_;
};

}  // namespace setkeeper

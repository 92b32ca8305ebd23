#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace setkeeper {

// "新数据服务器": the device ZWDATA that a SQL Server 6.5 keeps the system database on, its
// size and its folder on the server. 创建 closes with mrOk.
class TFormNewServer : public vcl::TForm {
public:
    explicit TFormNewServer(vcl::TComponent* owner);

    vcl::TLabel* LabelPreparing;
    vcl::TLabel* LabelDevice;
    vcl::TEdit* EditDevice;
    vcl::TLabel* LabelSize;
    vcl::TSpinEdit* SpinEditSize;
    vcl::TLabel* LabelFolder;
    vcl::TEdit* EditFolder;
    vcl::TLabel* LabelNote;
    vcl::TBitBtn* BitBtnCreate;
    vcl::TBitBtn* BitBtnCancel;

    int SizeMB() const { return SpinEditSize->Value(); }
    // The folder as typed, without its outer blanks.
    std::string Folder() const;
    // The device's physical file: "ZWDATA.DAT" in the folder.
    std::string PhysicalFile() const;
};

}  // namespace setkeeper

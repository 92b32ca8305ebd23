#pragma once

#include <string>

#include "platform/bde/database.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace setkeeper {

// "创建新设备": a backup device of the server (sp_addumpdevice 'disk'), its name and its physical
// file, which follows the name ("<folder>\<name>.bak"). 确定 closes with mrOk once the server
// has defined the device.
class TFormNewDevice1 : public vcl::TForm {
public:
    // The connection is the main window's; it is pointed at master for the definition.
    TFormNewDevice1(vcl::TComponent* owner, bde::TDatabase& connection);

    vcl::TPageControl* PageControl;
    vcl::TTabSheet* TabSheetDevice;
    vcl::TLabel* LabelName;
    vcl::TEdit* EditName;
    vcl::TLabel* LabelNameNote;
    vcl::TLabel* LabelFile;
    vcl::TEdit* EditFile;
    vcl::TBitBtn* BitBtnOK;
    vcl::TBitBtn* BitBtnCancel;

    // The first of the usual backup folders that exists on this machine, else "C:\".
    static std::string DefaultFolder();
    // The physical file after the name changed from `previous` to `name`.
    static std::string FollowName(const std::string& file, const std::string& previous,
                                  const std::string& name);

private:
    void NameKeyPress(vcl::TObject* sender, char& key);
    void NameChange(vcl::TObject* sender);
    void OKClick(vcl::TObject* sender);

    bde::TDatabase& connection_;
    std::string previousName_;
};

}  // namespace setkeeper

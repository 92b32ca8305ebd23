/*
 * Collects the size and folder for a data device; the form itself creates nothing on the server.
 * Both buttons close it through their modal results, without click handlers. SizeMB, Folder and
 * PhysicalFile read the controls at the moment of the call, so the form must still exist when they
 * are used.
 */
#include "setkeeper/formnewserver.h"

#include "platform/base/strutils.h"
#include "platform/vcl/place.h"
#include "setkeeper/messages.h"

namespace setkeeper {

TFormNewServer::TFormNewServer(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormNewServer");
    SetCaption("新数据服务器");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 400, 250);
    LabelPreparing = vcl::Place<vcl::TLabel>(this, this, "LabelPreparing", 16, 14, 360, 16,
                                             "正在准备在服务器上建立设备：");
    LabelDevice = vcl::Place<vcl::TLabel>(this, this, "LabelDevice", 32, 48, 80, 16, "设备名");
    EditDevice = vcl::Place<vcl::TEdit>(this, this, "EditDevice", 120, 44, 120, 22, "ZWDATA");
    // The name is fixed because PhysicalFile has the matching "ZWDATA.DAT" written into it;
    // changing one means changing the other.
    EditDevice->SetReadOnly(true);
    LabelSize = vcl::Place<vcl::TLabel>(this, this, "LabelSize", 32, 82, 80, 16, "容量(M字节)");
    SpinEditSize = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditSize", 120, 78, 90, 22);
    SpinEditSize->SetMinValue(20);
    SpinEditSize->SetMaxValue(9999);
    SpinEditSize->SetIncrement(5);
    SpinEditSize->SetValue(200);
    LabelFolder = vcl::Place<vcl::TLabel>(this, this, "LabelFolder", 32, 116, 80, 16, "设备路径");
    EditFolder = vcl::Place<vcl::TEdit>(this, this, "EditFolder", 120, 112, 250, 22, "C:\\");
    LabelNote = vcl::Place<vcl::TLabel>(this, this, "LabelNote", 32, 146, 340, 16,
                                        "设备文件，即设备映射在服务器上的磁盘文件。");
    BitBtnCreate =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCreate", 180, 182, 90, 28, "创建(&R)");
    BitBtnCreate->SetDefault(true);
    BitBtnCreate->SetModalResult(vcl::mrOk);
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 280, 182, 90, 28, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    DoCreate();
}

std::string TFormNewServer::Folder() const {
    return std::string(base::TrimBlanks(EditFolder->Text()));
}

std::string TFormNewServer::PhysicalFile() const {
    std::string folder = Folder();
    // The emptiness test has to come first, since back() on an empty string is undefined.
    // "D:\DATA" and "D:\DATA\" both give "D:\DATA\ZWDATA.DAT".
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder + "ZWDATA.DAT";
}

}  // namespace setkeeper

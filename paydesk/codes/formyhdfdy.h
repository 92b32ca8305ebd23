#pragma once

#include <string>

#include "common/controls/thbevel.h"
#include "common/controls/thdbgrid.h"
#include "common/print/engine/formprint.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "银行信息设置": the banks of the current company that pay wages out (GZ_YH). A bank is added
// with its code and name, renamed, or deleted; a bank that an employee record of the company
// names (in any category) is used and can be neither renamed nor deleted, and a bank whose use
// cannot be checked counts as used. Every statement reads or writes the company's rows only,
// its values quoted. An MDI child of the main window, freed when it closes.
class TFormYHDFDY : public vcl::TForm {
public:
    enum TMode { mdBrowse, mdAdd, mdModify };

    explicit TFormYHDFDY(vcl::TComponent* owner);

    vcl::TSpeedBar* SpeedBarYHXX;
    vcl::TMainMenu* MainMenu1;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TLabel* LabelTitle;
    common::TTHDBGrid* DBGridYHDF;
    vcl::TGroupBox* GroupBox1;
    vcl::TEdit* EditYHDM;
    vcl::TEdit* EditYHMC;
    common::TTHBevel* THBevelSY;
    vcl::TBitBtn* BitBtnOk;
    vcl::TBitBtn* BitBtnCancel;
    common::TFormPrint* FormPrint1;
    data::TClientDataSet ClientDataSetYHDF;

    // The command of a tool button, menu item or pop-up item by its design name (SpeedItemAdd,
    // NAdd, PAdd ...): all three are switched together.
    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    vcl::TMenuItem& MenuItem(const std::string& name) const;

    TMode Mode() const { return mode_; }
    bool Clean() const { return clean_; }

    void SpeedItemAddClick();
    void SpeedItemModifyClick();
    void SpeedItemDeleteClick();
    void BitBtnOkClick(vcl::TObject* sender);
    void PrintList(bool preview);
    // Whether an employee record of the company names the bank; true also when it cannot be
    // told.
    bool IsBankUsed(const std::string& code);

private:
    void BuildCommands();
    void FormCloseQuery(bool& canClose);
    bool OpenGrid();
    void ShowCurrentBank();
    void SetBrowseLook();
    void SetEditLook();
    void SetCommands(bool add, bool del, bool modify, bool print);
    bool SaveBank();

    TMode mode_ = mdBrowse;
    bool clean_ = true;
    int logNumber_ = -1;
    data::TDataSource source_;
};

// Registers OpenBanks: with the right to edit or view the banks it brings the open window
// forward or creates it.
void RegisterBankOpener();

}  // namespace paydesk

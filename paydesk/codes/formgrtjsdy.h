#pragma once

#include <string>

#include "common/controls/thdbgrid.h"
#include "common/print/engine/formprint.h"
#include "common/print/exports/expandprint2.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "个人所得税税率设置": the company's income-tax levels (GZ_GRSDS: jc level, xx and sx the
// bounds of the taxable income, sl the rate in percent, kcs the quick deduction) and the two
// deductions every row carries (js the basic deduction, fjf the addition for foreign staff).
// Add closes the highest level and appends one above it with the same rate and deduction, so
// the tax of no income changes until the new level is given its own; Delete removes the
// highest level and opens the one below. A level is edited in the grid and checked against its
// neighbours when it is posted; only a level that passed the checks is written, with the next
// level's lower bound and the deductions, in one transaction. An MDI child of the main window,
// freed when it closes.
class TFormGRTJSDY : public vcl::TForm {
public:
    enum TMode { mdBrowse, mdAdd, mdModify };

    explicit TFormGRTJSDY(vcl::TComponent* owner);

    vcl::TSpeedBar* SpeedBarGRTJSDY;
    vcl::TMainMenu* MainMenu1;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TLabel* LabelTitle;
    common::TTHDBGrid* DBGridTJSSZ;
    vcl::TSpinEdit* RxSpinEditJS;
    vcl::TSpinEdit* RxSpinEditFJF;
    common::TFormPrint* FormPrint1;
    common::TExpandPrint2* ExpandPrint21;
    data::TClientDataSet ClientDataSetTJSSZ;

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    vcl::TMenuItem& MenuItem(const std::string& name) const;
    TMode Mode() const { return mode_; }
    bool Clean() const { return clean_; }
    bool Valid() const { return valid_; }

    void SpeedItemAddClick();
    void SpeedItemDeleteClick();
    void SpeedItemModifyClick();
    void SpeedItemSaveClick();
    void SpeedItemCancelClick();
    void PrintList(int how);  // 0 preview, 1 print, 2 export

private:
    void BuildCommands();
    bool OpenGrid();
    bool Reload();
    void SetReadOnly(bool readOnly);
    void SetCommands(TMode set);
    void FillDeductions();
    bool CheckTaxLevel();
    int HighestTaxLevel();
    void AfterPost();
    bool SaveLevel();
    void BackToBrowse();
    void FormCloseQuery(bool& canClose);

    TMode mode_ = mdBrowse;
    bool clean_ = true;
    bool deductionsChanged_ = false;
    bool saveRequested_ = false;
    bool valid_ = false;
    bool filling_ = false;
    int logNumber_ = -1;
    data::TDataSource source_;
};

// Registers OpenTaxRateTable: with the right to edit or view the tax table it brings the open
// window forward or creates it.
void RegisterTaxRateOpener();

}  // namespace paydesk

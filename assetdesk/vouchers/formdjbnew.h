#pragma once

// 凭证编制: the month's depreciation allocation table, where the month's depreciation voucher
// is compiled, and the card change register, where change records are audited, un-audited,
// deleted and compiled into vouchers. One window at a time, opened in one of three modes.

#include <string>
#include <vector>

#include "assetdesk/register/selectionsource.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TComboBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TNotebook;
class TPageControl;
class TPopupMenu;
class TRadioButton;
class TSpeedBar;
class TSpeedItem;
class TTabSet;
class TTabSheet;
}  // namespace vcl
namespace common {
class TExpandPrint2;
class TFormPrint;
class TTHDBGrid;
class TTHFilter;
class TWEdit;
class TmwComboTree;
}  // namespace common

namespace assetdesk {

// The mode the workbench was last opened in: 0 折旧分配表, 1 卡片变动登记簿, 2 凭证编制.
int& VoucherWorkbenchMode();

class TFormDjbNew : public vcl::TForm, public IChangeSelection {
public:
    TFormDjbNew(vcl::TComponent* owner, int mode);
    ~TFormDjbNew() override;

    int Mode() const { return mode_; }

    // The window and the allocation page ("fpb").
    vcl::TNotebook* NotebookDJB;
    vcl::TTabSet* TabSetDJB;
    data::TClientDataSet ClientDataSetZjfpb;
    common::TTHDBGrid *DBGridZjfpLb, *DBGridZjfpBm;
    vcl::TRadioButton *RBSort, *RBDept;
    vcl::TLabel* LabelFprq;
    vcl::TSpeedBar* SpeedBarZjfpb;
    vcl::TSpeedItem *SpeedItemPreview, *SpeedItemPrint, *SpeedItemPZ, *SpeedItem4, *SpeedItem6;
    vcl::TMainMenu* MainMenu_FPB;
    vcl::TMenuItem *NFile_preview, *NFile_print, *N7, *NExce_Pz;
    common::TFormPrint* FormPrintZjfp;
    common::TExpandPrint2* ExpandPrint21;

    // The change register page ("bdd").
    vcl::TPageControl* PageControl_BDBdata;
    vcl::TTabSheet *TabSheet_BDBSHN, *TabSheet_BDBSHY, *TabSheet_BDBPZN, *TabSheet_BDBPZY;
    common::TTHDBGrid *THDBGrid_BDBSHN, *THDBGrid_BDBSHY, *THDBGrid_BDBPZN, *THDBGrid_BDBPZY;
    data::TClientDataSet ClientDataSet_BDBGrid;
    data::TClientDataSet ClientDataSet_BDBdbtreeLB, ClientDataSet_BDBdbtreeBM;
    vcl::TComboBox* combobox_BDBBDLX;
    common::TWEdit *WEdit_BDBKPstar, *WEdit_BDBKPend;
    vcl::TComboBox* ComboBox_BDBDate;
    common::TmwComboTree *mwComboTree_BDBLB, *mwComboTree_BDBBM;
    common::TTHFilter* THFilter_BDB;
    vcl::TSpeedBar* SpeedBar_BDB;
    vcl::TSpeedItem *Speed_BDBKP, *Speed_BDBSH, *Speed_BDBPZ, *Speed_BDBXS, *Speed_BDBdel,
        *Speed_BDBrefresh, *Speed_BDBPreview, *Speed_BDBprint, *Speed_BDBhelp, *Speed_exit;
    vcl::TMainMenu* MainMenu_BDB;
    vcl::TMenuItem *N_BDBKP, *N_BDBSH, *N_BDBPZ, *N_BDBXS, *N_BDBDel, *N_BDBrefresh,
        *N_BDBPreview, *N_BDBPrint, *N_BDBExit;
    vcl::TPopupMenu* PopupMenu_BDB;
    vcl::TMenuItem *NP_BDBKP, *NP_BDBSH, *NP_BDBPZ, *NP_BDBXS, *NP_BDBDel, *NP_BDBrefresh;
    common::TFormPrint* FormPrint_BDB;

    bool VoucherMade() const { return voucherMade_; }
    // The allocation view of the checked radio button, read again.
    void LoadDepreciationAllocation();
    // The depreciation voucher command (凭证).
    void MakeDepreciationVoucherClick();
    // The register for a period 'yyyymm' or "全部期间", then the filter.
    void LoadChangeRegister(const std::string& period);
    void ApplyChangeRegisterFilter();
    // The grid of the register's active tab.
    common::TTHDBGrid* ActiveRegisterGrid() const;

    // The change-record audit dialogs read the register through these.
    std::vector<int> SelectedChanges() override;
    std::vector<int> CurrentChanges() override;

private:
    // The window and the allocation page (formdjbnew.cpp).
    void BuildAllocationPage();
    void BuildAllocationCommands();
    void ApplyMode();
    void ShowPage(int tab);
    void ReadAllocationState();
    void SetVoucherCommandEnabled(bool on);
    void PrintAllocation(bool preview, bool fromMenu);

    // The register page (formdjbnewregister.cpp).
    void BuildRegisterPage();
    void BuildRegisterFilters(vcl::TWinControl* page);
    void BuildRegisterCommands();
    void InitChangeRegister();
    void RegisterTabChanged();
    void RegisterRowClicked();
    void PeriodChanged();
    void ReloadForBusinessMonth(const char* waitText);
    void AuditClick(bool audit);
    void DeleteClick();
    void VouchersClick();
    void ShowCardClick();
    void PrintRegister(bool preview, bool fromMenu);
    void SetCardCommands(bool on);
    void SetAuditCommands(bool on);
    void SetUnauditCommands(bool on);
    void SetVoucherCommands(bool on);
    void SetDeleteCommands(bool on);
    bool RegisterHasRows();
    std::vector<int> ChangesOf(bool selectedOnly);

    int mode_;
    bool voucherMade_ = false;
    bool savedAutoSaveGridFormat_ = true;
    bool registerLoaded_ = false;
    bool filling_ = false;
    data::TDataSource DataSourceZjfp1;
    data::TDataSource DataSource_BDBGrid;
    TSessionCards cards_;
};

// The main window's 折旧分配表 (mode 0), 卡片变动登记簿 (1) and 凭证编制 (2), and the end of
// the depreciation run (0): checks the right and the dates, then shows the one workbench.
void OpenVoucherWorkbench(int mode);

}  // namespace assetdesk

#pragma once

#include <functional>
#include <string>

#include "platform/bde/database.h"
#include "platform/bde/query.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/placement.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "setkeeper/newsetvalues.h"
#include "setkeeper/textbackupplace.h"

namespace setkeeper {

// setkeeper's main window ("Tavo后台数据管理工具"): the account sets of the registry, their
// creation, selection and deletion, the log truncation, the options for new sets, the script
// runner, the backups and restores, the year unload and the table browser, each on a tab.
class TFormMain : public vcl::TForm {
public:
    explicit TFormMain(vcl::TComponent* owner);

    vcl::TPageControl* PageControl;
    vcl::TTabSheet* TabSheetSets;
    vcl::TTabSheet* TabSheetUpgrade;
    vcl::TTabSheet* TabSheetTables;
    vcl::TTabSheet* TabSheetBackup;
    vcl::TTabSheet* TabSheetUnload;
    vcl::TTabSheet* TabSheetOptions;
    vcl::TStatusBar* StatusBar;

    // 账套管理
    vcl::TLabel* LabelSetsNote;
    vcl::TListView* ListViewZtxx;
    vcl::TBitBtn* BitBtnRefresh;
    vcl::TBitBtn* BitBtnNew;
    vcl::TBitBtn* BitBtnDelete;
    vcl::TBitBtn* BitBtnTruncateLog;
    vcl::TBitBtn* BitBtnSelect;
    vcl::TPopupMenu* PopupMenuNew;
    vcl::TMenuItem* NNewZW;
    vcl::TMenuItem* NNewGDZC;
    vcl::TMenuItem* NNewGDZC3;  // the foreign-investment edition
    vcl::TMenuItem* NNewGZ;
    vcl::TMenuItem* NNewZJ;     // funds
    vcl::TMenuItem* NNewBZ;     // reimbursement
    vcl::TMenuItem* NNewCN;     // cashier
    vcl::TMenuItem* N2;
    vcl::TMenuItem* NNewIAC;    // inventory
    vcl::TMenuItem* NNewBG;     // budget
    vcl::TMenuItem* MnuPrVexo;  // external vouchers
    vcl::TMenuItem* NHSZX;      // central finance
    vcl::TMenuItem* N3;         // fiscal indicators
    vcl::TMenuItem* NPCM;
    vcl::TMenuItem* N4;         // bills

    // 数据升级
    vcl::TLabel* LabelVersion;
    vcl::TComboBox* ComboBoxVersion;
    vcl::TLabel* LabelProduct;
    vcl::TComboBox* ComboBoxProduct;
    vcl::TLabel* LabelLegacyFolder;
    vcl::TEdit* EditLegacyFolder;
    vcl::TBitBtn* BitBtnSearch;
    vcl::TBitBtn* BitBtnUpgrade;
    vcl::TBitBtn* BitBtnExec;

    // 数据表编辑
    vcl::TGroupBox* GroupBoxDatabase;
    vcl::TRadioButton* RadioButtonCurrentSet;
    vcl::TLabel* LabelTable;
    vcl::TComboBox* ComboBoxTables;
    vcl::TRadioButton* RadioButtonOtherDatabase;
    vcl::TLabel* LabelDatabaseType;
    vcl::TComboBox* ComboBoxDatabaseType;
    vcl::TLabel* LabelFileName;
    vcl::TEdit* EditFileName;
    vcl::TBitBtn* BitBtnChooseFile;
    vcl::TBitBtn* BitBtnBrowse;
    vcl::TBitBtn* BitBtnDictionary;

    // 备份与恢复
    vcl::TRadioButton* RadioButtonWhole;
    vcl::TRadioButton* RadioButtonYear;
    vcl::TSpinEdit* SpinEditYear;
    vcl::TCheckBox* CheckBoxYearBusiness;
    vcl::TRadioButton* RadioButtonPeriod;
    vcl::TSpinEdit* SpinEditPeriodYear;
    vcl::TComboBox* ComboBoxPeriod;
    vcl::TCheckBox* CheckBoxPeriodBusiness;
    vcl::TCheckBox* CheckBoxOperators;
    vcl::TCheckBox* CheckBoxAnySet;
    vcl::TGroupBox* GroupBoxTarget;
    vcl::TRadioButton* RadioButtonToFolder;
    vcl::TEdit* EditBackupFile;
    vcl::TRadioButton* RadioButtonToDisks;
    vcl::TComboBox* ComboBoxDrive;
    vcl::TBitBtn* BitBtnBackup;
    vcl::TBitBtn* BitBtnRestore;

    // 卸载与重装
    vcl::TLabel* LabelUnloadYear;
    vcl::TSpinEdit* SpinEditUnloadYear;
    vcl::TGroupBox* GroupBoxUnloadTarget;
    vcl::TRadioButton* RadioButtonUnloadToFolder;
    vcl::TEdit* EditUnloadFile;
    vcl::TRadioButton* RadioButtonUnloadToDisks;
    vcl::TComboBox* ComboBoxUnloadDrive;
    vcl::TBitBtn* BitBtnUnload;
    vcl::TBitBtn* BitBtnReload;

    // 选项
    vcl::TRadioButton* RadioButtonAutoName;
    vcl::TRadioButton* RadioButtonGivenName;
    vcl::TEdit* EditDatabaseName;
    vcl::TLabel* LabelSize;
    vcl::TSpinEdit* SpinEditSize;
    vcl::TCheckBox* CheckBoxLimitSize;
    vcl::TLabel* LabelFolder;
    vcl::TEdit* EditFolder;
    vcl::TLabel* LabelWorkFile;
    vcl::TEdit* EditWorkFile;
    vcl::TBitBtn* BitBtnPassword;

    // The options, the legacy folder and version, the backup and unload files, the unload
    // year and the period box, kept between runs in "setkeeper".
    vcl::TFormStorage* FormStorage;

    // DatabaseMain ("ztxx"): rebuilt from the login values before each use, closed after.
    bde::TDatabase DatabaseMain;

    TNewSetValues NewSet;
    // The folder of the update scripts and the preset files: the program's own.
    std::string ProgramFolder;

    // Refreshes the list from TavoGL.
    void RefreshSets();
    // Selects the listed set of that number (as listed), as 选定 does.
    void SelectSet();
    void DeleteSet();
    void TruncateLog();
    void NewAccountSet();

private:
    // The controls of each tab, and the handlers of every control.
    void MakeSetsTab();
    void MakeUpgradeTab();
    void MakeTablesTab();
    void MakeBackupTab();
    void MakeUnloadTab();
    void MakeOptionsTab();
    void ConnectEvents();
    void FormShow(vcl::TObject* sender);
    void PageControlChanging(vcl::TObject* sender, bool& allowChange);
    void RequireSetMenu(const std::function<void()>& action);
    // Whether the current set has the table (a query of it succeeds).
    bool CurrentSetHas(const std::string& table);
    // False when the chosen set already holds the module's parameter table and the
    // administrator declines to replace it.
    bool ModuleMayBeCreated(const std::string& parameterTable, const std::string& question);
    void BackupClick(bool backup);
    // Where the text backup of the backup tab, or of the unload tab, goes or comes from.
    TextBackupPlace BackupPlace(bool unloadTab) const;
    // The text backup of the backup tab's range; true when it ran to its end.
    bool TextBackup(const TextBackupPlace& place, bool unloading);
    void TextRestore(const TextBackupPlace& place);
    void UnloadYear();
    void ReloadYear();
    void BrowseTable();
    void RunCostScript(const std::string& file, const std::string& kind, bool project);
    std::string WorkFile() const;
    // The first value of a query's first row on DatabaseMain.
    std::string Scalar(const std::string& sql);

    bool skipExecClick_ = false;
};

}  // namespace setkeeper

#pragma once

#include <string>

#include "assetdesk/exchange/transfer/qvdtransfer.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/stdctrls.h"

namespace common {
class TFormDataPass;
}

namespace assetdesk::exchange {

// "数据引入引出": a company's fixed-asset data in exchange files. The table-file pages write and
// read one file per table; the group pages send one period of a member company to the group in
// one group file (with the operator's compress and send commands) and take the members' files
// in at the group.
class TFormDataInOut : public vcl::TForm {
public:
    TFormDataInOut(vcl::TComponent* owner, const TTransferSession& session, bool groupSet);
    ~TFormDataInOut() override;

    vcl::TPageControl* PageControlInOut = nullptr;
    vcl::TTabSheet* TabSheetIn = nullptr;
    vcl::TTabSheet* TabSheetInGS = nullptr;
    vcl::TTabSheet* TabSheetOut = nullptr;
    vcl::TTabSheet* TabSheetOutGS = nullptr;
    vcl::TBitBtn* BitBtnDataIn = nullptr;
    vcl::TBitBtn* BitBtnClose = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;
    vcl::TBitBtn* BitBtnMail = nullptr;

    // Table-file export.
    vcl::TEdit* DirectoryEditDataOut = nullptr;
    vcl::TComboBox* FilterComboBoxOutStyle = nullptr;
    vcl::TRadioGroup* RadioGroupStyle = nullptr;
    vcl::TListView* ListViewSource = nullptr;
    vcl::TCheckBox* CheckBoxForbid = nullptr;

    // Group export.
    vcl::TComboBox* ComboBoxKJQJ = nullptr;
    vcl::TRadioButton* RadioButtonJCZLOut = nullptr;
    vcl::TRadioButton* RadioButtonYWOut = nullptr;
    vcl::TRadioButton* RadioButtonAllOut = nullptr;
    vcl::TLabel* LabelFileName = nullptr;
    vcl::TEdit* EditDirectory = nullptr;
    vcl::TEdit* EditYSCommand = nullptr;
    vcl::TEdit* EditCSCommand = nullptr;

    // Table-file import.
    vcl::TEdit* DirectoryEditDataIn = nullptr;
    vcl::TComboBox* FilterComboBoxDataIn = nullptr;
    vcl::TListView* ListViewDataIn = nullptr;
    vcl::TLabel* LabelInMessage = nullptr;

    // Group import.
    vcl::TListView* ListViewInGS = nullptr;
    vcl::TComboBox* ComboBoxYRKJQJ = nullptr;
    vcl::TRadioButton* RadioButtonJCZLIn = nullptr;
    vcl::TRadioButton* RadioButtonYWIn = nullptr;
    vcl::TRadioButton* RadioButtonAllIn = nullptr;
    vcl::TMemo* MemoHint = nullptr;

    void ListImportFiles();
    void MakeGroupFileName();
    void CheckGroupImportFolders();
    // The transfer of the page shown ("引出(&O)" or "引入(&I)").
    void DataInClick();

private:
    void BuildExportPage();
    void BuildGroupExportPage();
    void BuildImportPage();
    void BuildGroupImportPage();
    void FillSourceList();
    void PageChanged();

    void TableExport();
    void GroupExport();
    void RunGroupCommand(const std::string& commandLine, const std::string& prefix);
    void TableImport();
    // Imports one table file; false when the run is to end.
    bool ImportOne(const std::string& table, const std::string& folder);
    void GroupImport();
    // Asks before an existing file is overwritten and keeps it as .bak; false when it is not
    // to be written.
    bool BackupExistingFile(const std::string& path, bool askAll);

    // The progress protocol around a transfer.
    void BeginTransfer(const std::string& caption, int maximum);
    void EndTransfer();

    TQvdGroupKind GroupKind(bool import) const;
    int Period(bool import) const;

    TTransferSession session_;
    bool groupSet_;
    int logRow_ = 0;
    bool yesToAll_ = false, noToAll_ = false;
    bool stop_ = false;
    common::TFormDataPass* pass_ = nullptr;
};

// The menu command: refuses without the right of data exchange, shows the one window.
void OpenDataInOut();
// Registers OpenDataInOut with the main window's commands.
void RegisterExchangeOpeners();

}  // namespace assetdesk::exchange

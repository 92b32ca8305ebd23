#pragma once

#include <memory>
#include <string>

#include "paydesk/exchange/payrollexchange.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/stdctrls.h"

namespace common {
class TFormDataPass;
}

namespace paydesk {

// "数据引入引出" of the payroll: " 数据引入 " takes the per-table exchange files of a folder into
// the company, " 数据引出 " writes the tables of the kind chosen (basic, business or all data) in
// one of six formats, "数据引入(集团公司)" takes the member companies' group files of a month at
// the group, "数据引出(集团公司)" writes the member's group file and runs its compress and send
// commands. Every file is checked whole before it changes anything (exchange/payrollexchange.h);
// a command is shown before it runs as a program with its arguments.
class TFormDataInOut : public vcl::TForm {
public:
    TFormDataInOut(vcl::TComponent* owner, const exchange::TPayExchangeSession& session,
                   std::string companyName);
    ~TFormDataInOut() override;

    vcl::TPageControl* PageControl = nullptr;
    vcl::TTabSheet* TabSheetDataIn = nullptr;
    vcl::TTabSheet* TabSheetDataOut = nullptr;
    vcl::TTabSheet* TabSheetSJSB = nullptr;
    vcl::TTabSheet* TabSheetSJXF = nullptr;
    vcl::TBitBtn* BitBtnDataIn = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;
    vcl::TBitBtn* BitBtnEmail = nullptr;
    vcl::TCheckBox* CheckBoxOnlyOne = nullptr;

    vcl::TEdit* DirectoryEditDataOut = nullptr;
    vcl::TRadioGroup* RadioGroupStyle = nullptr;
    vcl::TComboBox* FilterComboBoxOutStyle = nullptr;
    vcl::TCheckBox* CheckBoxForbid = nullptr;
    vcl::TListView* ListViewSource = nullptr;

    vcl::TRadioButton* RadioButtonJCZLOut = nullptr;
    vcl::TRadioButton* RadioButtonYWOut = nullptr;
    vcl::TRadioButton* RadioButtonAllOut = nullptr;
    vcl::TComboBox* ComboBoxKJQJ = nullptr;
    vcl::TLabel* LabelFileName = nullptr;
    vcl::TEdit* EditDirectory = nullptr;
    vcl::TEdit* EditYSCommand = nullptr;
    vcl::TEdit* EditCSCommand = nullptr;

    vcl::TEdit* DirectoryEditDataIn = nullptr;
    vcl::TComboBox* FilterComboBoxDataIn = nullptr;
    vcl::TListView* ListViewDataIn = nullptr;
    vcl::TLabel* LabelInMessage = nullptr;

    vcl::TListView* ListViewInGS = nullptr;
    vcl::TComboBox* ComboBoxYRKJQJ = nullptr;
    vcl::TRadioButton* RadioButtonJCZLIn = nullptr;
    vcl::TRadioButton* RadioButtonYWIn = nullptr;
    vcl::TRadioButton* RadioButtonAllIn = nullptr;
    vcl::TMemo* MemoHint = nullptr;

    void PageControlChange();
    void RadioGroupStyleClick();
    void UpdateGroupExportFileName();
    void ListImportFiles();
    void BuildGroupImportHints();
    void ListViewInGSDblClick();
    // The transfer of the page shown.
    void BitBtnDataInClick();

private:
    void BuildPages();
    void TableExport();
    void GroupExport();
    void RunGroupCommand(const std::string& commandLine, const std::string& prefix);
    void TableImport();
    // False when the run is to end.
    bool ImportOne(const std::string& table, const std::string& path);
    void GroupImport();
    bool BackupExistingFile(const std::string& path);
    void BeginTransfer(const std::string& caption, int maximum);
    void EndTransfer();
    std::string GroupFile(bool import) const;

    exchange::TPayExchangeSession session_;
    std::unique_ptr<wages::TProviderPayrollDatabase> db_;
    std::string companyName_;
    int logRow_ = -1;
    bool yesToAll_ = false, noToAll_ = false, stop_ = false;
    common::TFormDataPass* pass_ = nullptr;
};

// The menu command: needs "(工资)数据引入引出"; one window, brought forward when open.
void OpenPayrollDataExchange();
// Registers OpenPayrollDataExchange with the main window's commands.
void RegisterPayrollExchangeOpeners();

}  // namespace paydesk

#pragma once

#include <string>
#include <vector>

#include "common/controls/wstringgrid.h"
#include "common/print/engine/formprint.h"
#include "paydesk/bank/banklayout.h"
#include "paydesk/bank/payoutlist.h"
#include "platform/base/stringlist.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "银行代发": a bank's file layout on the page "文件格式设置" (banklayout.h), and on the page
// "银行代发" the list of what the bank pays in the open run (payoutlist.h) with the file the
// bank reads (payoutfile.h). An MDI child, freed when it closes.
class TFormYHGSSZ : public vcl::TForm {
public:
    explicit TFormYHGSSZ(vcl::TComponent* owner);
    ~TFormYHGSSZ() override;

    vcl::TMainMenu* MainMenu1;
    vcl::TNotebook* NotebookYHSZ;
    vcl::TSpeedBar* SpeedBarYHGSSZ;
    vcl::TSpeedBar* SpeedBarYHDF;
    vcl::TComboBox* ComboBoxYHMC;
    vcl::TPageControl* PageControlGSDY;
    vcl::TTabSheet* TabSheetWJFSSZ;
    vcl::TTabSheet* TabSheetWJGSSZ;
    vcl::TRadioButton* RadioButtonDCWJ;
    vcl::TRadioButton* RadioButtonBDCWJ;
    vcl::TRadioButton* RadioButtonSJKWJ;
    vcl::TComboBox* ComboBoxBWF;
    vcl::TComboBox* ComboBoxFGF;
    vcl::TComboBox* ComboBoxKXMFH;
    vcl::TCheckBox* CheckBoxZero;
    vcl::TCheckBox* CheckBoxDec;
    vcl::TRadioButton* RadioButtonLiu;
    vcl::TRadioButton* RadioButtonBa;
    vcl::TCheckBox* CheckBoxOutBH;
    common::TWStringgrid* WStringgridWJGSSZ;
    vcl::TMemo* MemoOut;
    vcl::TListBox* ListBoxXMMC;
    vcl::TRadioButton* RadioButtonFirst;
    vcl::TRadioButton* RadioButtonLast;
    vcl::TBitBtn* BitBtnOk;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TLabel* RxLabelTitle;
    vcl::TLabel* LabelCount;
    common::TWStringgrid* WStringgridYHDF;
    common::TFormPrint* FormPrintYHDF;
    vcl::TSaveDialog* SaveDialogTxt;
    vcl::TSaveDialog* SaveDialogDBF;

    // The chosen departments and employee types, "code=name" a line.
    base::TStringList PayoutBMList;
    base::TStringList PayoutLXList;
    bool ListBuilt = false;
    std::string TotalLineText;

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    vcl::TMenuItem& MenuItem(const std::string& name) const;

    void FormShow();
    void BitBtnOKClick(vcl::TObject* sender);
    void ComboBoxYHMCChange();
    void RadioButtonDCWJClick();
    void SpeedItemAddYHGSSZClick();
    void SpeedItemDeleteYHGSSZClick();
    void ListBoxXMMCClick();
    void SpeedItemGSSZClick();
    void SpeedItemOutClick();
    // Builds the selection and fills the list; false after the message of a failure.
    bool LoadPayoutList();
    void PrintList(bool preview, bool withSetup);
    // The layout grid's item rows as the routine takes them.
    std::vector<bank::TLayoutRow> LayoutRows() const;
    const bank::TPayoutSelection& Selection() const { return selection_; }
    // The company has no bank: the window closes at once.
    bool Refused() const { return refused_; }

private:
    void BuildControls();
    void BuildFileTypeTab();
    void BuildFormatTab();
    void BuildListPage();
    void BuildCommands();
    void PageRules();
    void TabRules();
    void LoadBank();
    void ShowLayoutRows(const std::vector<bank::TLayoutRow>& rows);
    void SetUpList();
    void AfterDropDown(std::string& text);
    std::vector<bank::TPayoutItem> PayoutItems() const;
    std::string BankCode() const;
    bool CanEdit() const;

    std::unique_ptr<wages::IPayrollDatabase> db_;
    std::vector<bank::TBank> banks_;
    std::vector<bank::TLayoutItem> items_;
    bank::TPayoutSelection selection_;
    int logNumber_ = -1;
    bool refused_ = false;
};

void RegisterBankPayoutOpener();

}  // namespace paydesk

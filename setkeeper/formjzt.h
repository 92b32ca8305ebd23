#pragma once

#include <string>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "setkeeper/accountsets/accountsetcreation.h"
#include "setkeeper/accountsets/codelevels.h"
#include "setkeeper/newsetvalues.h"

namespace setkeeper {

// "建账引导": the general-ledger account-set wizard. Eight steps collect the set's kind,
// identity, industry, home currency, periods, code schemes and database; 完成 creates it with
// CreateAccountSet under the login setkeeper runs with. 取消 leaves nothing behind.
class TFormJZT : public vcl::TForm {
public:
    TFormJZT(vcl::TComponent* owner, const TNewSetValues& options, std::string presetFolder);

    vcl::TLabel* LabelSteps[8];
    vcl::TNotebook* Notebook;
    // 1. 账套类别
    vcl::TRadioGroup* RadioGroupKind;
    vcl::TCheckBox* CheckBoxDemo;
    // 2. 账套信息
    vcl::TEdit* EditNumber;
    vcl::TEdit* EditName;
    vcl::TEdit* EditUnitCode;
    vcl::TEdit* EditUnitName;
    vcl::TEdit* EditSupervisor;
    // 3. 预置科目
    vcl::TComboBox* ComboBoxIndustry;
    vcl::TCheckBox* CheckBoxPresetAccounts;
    // 4. 本位币
    vcl::TEdit* EditCurrencyCode;
    vcl::TEdit* EditCurrencyName;
    vcl::TEdit* EditCurrencySymbol;
    vcl::TEdit* EditCurrencyUnit;
    vcl::TEdit* EditDecimals;
    // 5. 会计期间
    vcl::TRadioButton* RadioButton12;
    vcl::TRadioButton* RadioButton13;
    vcl::TDateTimePicker* DateTimePickerStart;
    vcl::TSpinEdit* SpinEditFirstYear;
    vcl::TSpinEdit* SpinEditFirstPeriod;
    vcl::TStringGrid* GridPeriods;
    // 6. 编码分级
    vcl::TSpinEdit* SpinEditLevels[8];
    vcl::TRadioButton* RadioButtonAccountScheme;
    vcl::TRadioButton* RadioButtonCompanyScheme;
    vcl::TLabel* LabelScheme;
    // 7. 选择数据库
    vcl::TListView* ListViewDatabases;
    // 8. 建账
    vcl::TLabel* LabelSummary;
    vcl::TLabel* LabelAdminPassword;
    vcl::TEdit* EditAdminPassword;
    // The creation under way
    vcl::TLabel* LabelProgress;

    vcl::TBitBtn* BitBtnBack;
    vcl::TBitBtn* BitBtnNext;
    vcl::TBitBtn* BitBtnFinish;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;

    int Step() const { return step_; }
    // What the wizard hands to the creation.
    NewAccountSet Answers() const;
    // An end date typed into the period grid's row (from 1): checked, and every following
    // period recomputed from it; a text that is no date is refused and the cell emptied.
    void EndDateEdited(int row);

private:
    void ShowStep(int step);
    void NextClick(vcl::TObject* sender);
    void BackClick(vcl::TObject* sender);
    void FinishClick(vcl::TObject* sender);
    bool CheckIdentity();
    bool CheckCurrency();
    // The period grid as typed, period by period; false with the first fault shown.
    bool CheckPeriods();
    void FillPeriodGrid();
    CodeKind SchemeKind() const;
    std::string& Scheme();
    void BuildPeriods();
    void ShowLevels();
    // Whether TavoGL holds a row whose column equals the value; throws when it cannot be read.
    bool Registered(const std::string& column, const std::string& value);

    TNewSetValues options_;
    std::string presetFolder_;
    int step_ = 0;
    std::string accountScheme_ = "3-2-2";
    std::string companyScheme_ = "2-3-2";
    std::vector<AccountingPeriod> periods_;
};

}  // namespace setkeeper

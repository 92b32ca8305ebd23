#pragma once

#include "platform/data/clientdataset.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// The upgrade data tidy "升级数据整理": after a version upgrade, gives the cards without a
// depreciation account the account of their department, and makes depreciated (method 2)
// every category that its own company's cards depreciate by a method above 1 while the
// category says it is not depreciated or has method 1. Each box does what it says; "确定(&O)"
// runs the checked ones and "取消(&C)" closes without change.
class TFormUpdateRevise : public vcl::TForm {
public:
    static constexpr const char* Caption = "升级数据整理";

    explicit TFormUpdateRevise(vcl::TComponent* owner);

    vcl::TLabel* LabelFound;
    vcl::TLabel* LabelChoose;
    vcl::TCheckBox* CheckBoxAccounts;
    vcl::TCheckBox* CheckBoxCategories;
    vcl::TProgressBar* ProgressBar;
    vcl::TButton* ButtonOK;
    vcl::TButton* ButtonCancel;
    data::TClientDataSet ClientDataSetWrite;  // statements on ProviderDynamicDosk

    // Runs the checked tidies, each statement covering every company of the account set. A
    // failure is told and leaves the window open; after all of them the completion is told
    // and the window closes.
    void ButtonOKClick();
};

// The statements of the two tidies.
extern const char* const CardAccountTidy;
extern const char* const CategoryTidy;

// The command "升级数据整理(&R)": needs the right to define asset categories; opens the tidy
// window (one of it) when there is something to tidy, and otherwise says there is nothing.
void OpenUpgradeTidy();

}  // namespace assetdesk

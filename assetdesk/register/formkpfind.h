#pragma once

#include <string>
#include <vector>

#include "assetdesk/register/cardview.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
}  // namespace vcl
namespace common {
class TTHDBGrid;
}

namespace assetdesk {

// "卡片查找": the company's cards whose card item holds the value typed, and the one chosen.
class TFormKPFind : public vcl::TForm {
public:
    explicit TFormKPFind(vcl::TComponent* owner);
    ~TFormKPFind() override;

    vcl::TEdit* Edit1;
    vcl::TGroupBox* GroupBox1;
    vcl::TComboBox* ComboBoxXM;
    vcl::TEdit* EditValue;
    vcl::TCheckBox* CheckBox1;
    common::TTHDBGrid* THDBGrid1;
    vcl::TButton* Buttonfind;
    vcl::TButton* Button1;
    vcl::TButton* Button2;
    data::TClientDataSet ClientDataSetData;

private:
    void FormShow();
    void FindClick();
    void CellClick();

    TSessionCards cards_;
    std::vector<TCardItemRow> items_;
    data::TDataSource source_;
};

// The asset code of the card chosen in the find dialog; empty when it was left without one.
std::string FindCard();

}  // namespace assetdesk

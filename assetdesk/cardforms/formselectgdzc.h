#pragma once

#include <string>

#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TEdit;
}  // namespace vcl
namespace common {
class TTHDBGrid;
}

namespace assetdesk {

// "选择固定资产": one audited card of the company, chosen in the grid or typed.
class TFormSelectGDZC : public vcl::TForm {
public:
    explicit TFormSelectGDZC(vcl::TComponent* owner);
    ~TFormSelectGDZC() override;

    common::TTHDBGrid* THDBGrid1;
    vcl::TEdit* Edit1;
    vcl::TButton* ButtonOK;
    vcl::TButton* ButtonExit;
    data::TClientDataSet ClientDataSet1;

private:
    void CellClick();
    data::TDataSource source_;
};

// The chosen "code name" (or the text typed) into `text` on OK; Cancel leaves it as it was.
void SelectAsset(std::string& text);

}  // namespace assetdesk

#pragma once

#include <string>

#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TCheckBox;
}  // namespace vcl
namespace common {
class TDBTree;
}

namespace assetdesk {

// "部门类别卡片数量分布": how many cards each department or category holds, as a tree along
// the code rule.
class TFormKPFB : public vcl::TForm {
public:
    explicit TFormKPFB(vcl::TComponent* owner);
    ~TFormKPFB() override;

    vcl::TCheckBox* CheckBoxBM;
    vcl::TCheckBox* CheckBoxLB;
    vcl::TCheckBox* CheckBoxY;
    vcl::TCheckBox* CheckBoxN;
    common::TDBTree* DBTreeFB;
    vcl::TButton* Button1;
    vcl::TButton* Button2;
    data::TClientDataSet ClientDataSetdata;

private:
    void Count();
    std::string AuditFilter() const;

    data::TDataSource source_;
    bool switching_ = false;
};

void ShowCardDistribution();

}  // namespace assetdesk

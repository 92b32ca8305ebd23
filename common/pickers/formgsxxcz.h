#pragma once

#include <string>

#include "common/controls/thdbgrid.h"
#include "common/pickers/pickerscope.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"

namespace common {

// The company picker of the group reports: the companies of PubGszl with code and name.
class TFormGsxxCZ : public vcl::TForm {
public:
    // After OK the chosen company's code and name and true; else the caller's values stay.
    static bool SelectCompany(const TPickerScope& scope, std::string& code, std::string& name);

    // The list comes through ProviderZJjs of the scope's connection.
    TFormGsxxCZ(vcl::TComponent* owner, const TPickerScope& scope);
    ~TFormGsxxCZ() override;

    TTHDBGrid* DBGridGSzl = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    data::TClientDataSet ClientDataSetGs;

    const std::string& CompanyCode() const { return code_; }
    const std::string& CompanyName() const { return name_; }
    void OkClick();

private:
    void Open();

    data::TDataSource source_;
    std::string code_, name_;
};

}  // namespace common

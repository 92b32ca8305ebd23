#pragma once

#include "common/controls/thdbgrid.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "查找职员": the open run's employees filtered by department, name, code or mnemonic (each
// typed text a quoted pattern); OK moves the wage rows to the chosen employee.
class TFormZYfind : public vcl::TForm {
public:
    TFormZYfind(vcl::TComponent* owner, data::TClientDataSet& wageRows);

    vcl::TComboBox* ComboBoxBM = nullptr;
    vcl::TEdit* EditZYXM = nullptr;
    vcl::TEdit* EditZYDM = nullptr;
    vcl::TEdit* EditZJM = nullptr;
    common::TTHDBGrid* DBGridZY = nullptr;
    vcl::TButton* ButtonOK = nullptr;
    vcl::TButton* ButtonCancel = nullptr;
    data::TClientDataSet ClientDataSetZY;

    // The grid's current employee copied into the three boxes.
    void RowClick();
    void OKClick();

private:
    void Filter(const std::string& column, const std::string& text);

    data::TClientDataSet& wageRows_;
    data::TClientDataSet departments_;
    data::TDataSource source_;
    bool copying_ = false;
};

// Shows the find dialog over the wage rows modally.
void OpenEmployeeFind(data::TClientDataSet& wageRows);

}  // namespace paydesk

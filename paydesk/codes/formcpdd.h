#pragma once

#include <string>

#include "common/controls/dbtree.h"
#include "common/controls/smaskedit.h"
#include "common/controls/thdbgrid.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "部门职员成批调动": moves the employee records chosen in the list (several with Ctrl and the
// mouse) into one department: each chosen record of its category gets the department's code
// and name, and so does the employee's row of his latest pay run in that category. The list
// holds every employee record of the company, stopped ones too, narrowed to a department and
// its sub-departments by the tree. Modal; it stays open for further moves.
class TFormcpdd : public vcl::TForm {
public:
    explicit TFormcpdd(vcl::TComponent* owner);

    vcl::TLabel* Label1;
    common::TDBTree* DBTreeBMXX;
    common::TTHDBGrid* THDBGridZYXX;
    common::TSMaskEdit* SMaskEditBMDM;
    vcl::TButton* Button1;
    vcl::TButton* Button2;
    data::TClientDataSet ClientDataSetBMXX;
    data::TClientDataSet ClientDataSetGZZYXX;

    // False when the lists could not be read (the dialog was told to close).
    bool Loaded() const { return loaded_; }
    // A node of the tree: the root lists everyone, a department its employees and those of
    // the departments below it.
    void DBTreeBMXXClick();
    // Leaving the target field: the department of the code before the first blank, completed
    // to "code name", or refused.
    void SMaskEditBMDMExit();
    void Button1Click();

private:
    bool LoadEmployees();

    bool loaded_ = false;
    bool checked_ = true;
    std::string targetCode_;
    std::string targetName_;
    data::TDataSource departments_;
    data::TDataSource employees_;
};

}  // namespace paydesk

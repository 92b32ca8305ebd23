#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

class TFormGZBJ;

// "替换工资项目": one item set to one value in every row of the editor that meets up to four
// conditions joined by "或者" or "并且". Picked names (departments, employee types, tax
// methods) are compared by their codes; a typed value is a quoted text or a checked number.
// The values stay pending in the editor.
class TFormGZXMTH : public vcl::TForm {
public:
    static constexpr int Rows = 4;

    TFormGZXMTH(vcl::TComponent* owner, TFormGZBJ& editor);

    vcl::TComboBox* ComboBoxTH = nullptr;
    vcl::TEdit* WEditTHZ = nullptr;
    std::array<vcl::TComboBox*, Rows> ComboBoxXM{};
    std::array<vcl::TComboBox*, Rows> ComboBoxTJ{};
    std::array<vcl::TEdit*, Rows> WEditXMZ{};
    std::array<vcl::TComboBox*, Rows> ComboBox_XMZ{};
    std::array<vcl::TComboBox*, Rows - 1> ComboBoxBTJ{};
    vcl::TButton* ButtonOK = nullptr;
    vcl::TButton* ButtonCancel = nullptr;

    void ButtonOKClick();

private:
    void TargetChanged();
    void ConditionItemChanged(int row);
    // The value of a row as the filter compares it, with the column compared.
    bool RowCondition(int row, std::string& column, std::string& type, std::string& value) const;

    TFormGZBJ& editor_;
    // Picked name -> code, for departments, employee types and tax methods.
    std::map<std::string, std::string> departmentCodes_, typeCodes_, methodCodes_;
    std::vector<std::string> departmentCodeList_, departmentNames_, typeCodeList_, typeNames_,
        employeeCodes_, employeeNames_, accounts_;
};

}  // namespace paydesk

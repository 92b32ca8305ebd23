#pragma once

#include <string>

#include "common/controls/mwcombotree.h"
#include "paydesk/reports/reportroutines.h"

namespace paydesk {

// What a department or employee-type box of the pay slips is checked against: the look-up
// kind ("BM" departments, "ZYLB" employee types) and the refusal of a code not found.
struct TCodeBoxKind {
    const char* Kind;
    const char* Refusal;
};
inline constexpr TCodeBoxKind DepartmentBox{"BM", "没有这样的部门,请重新输入！"};
inline constexpr TCodeBoxKind EmployeeTypeBox{"ZYLB", "没有这样的职员类别,请重新输入！"};

// The box's choice: an empty box chooses all (an empty code); "code name" is taken as typed;
// a code alone is looked up and the box then shows "code name". A code not found is refused
// with the kind's message, the box focused and its text selected, and false returned.
bool CheckCodeBox(common::TmwComboTree& box, const TCodeBoxKind& kind, reports::TCodeName& chosen);

// Lets the box take typed codes: digits, Backspace, Enter and Escape; any other key is
// refused with "请输入数字！" and dropped.
void AcceptDigitsOnly(common::TmwComboTree& box);

}  // namespace paydesk

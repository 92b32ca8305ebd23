#pragma once

#include "common/print/userreports/sdreport.h"

namespace paydesk {

// The designer's texts of the payroll user-defined reports.
common::TDesignerTexts PayrollDesignerTexts();

// "自定义账表": needs "(工资)自定义帐表_查阅"; opens the designer of the company's and wage
// category's reports over the restricted report login kept sealed in GZsys.ini, its commands
// that change definitions offered only with "(工资)自定义帐表_编辑", every run of it held to
// the operator's row rights.
void OpenUserReports();

}  // namespace paydesk

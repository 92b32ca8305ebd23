#pragma once

#include <string>

#include "platform/data/clientdataset.h"

namespace common {

// What a picker reads through and whose rows it lists. The general-ledger code rules come
// from GLParams(); the rules below are those the fixed-asset session keeps apart.
struct TPickerScope {
    data::TClientDataSet* Pub = nullptr;         // selects and searches
    data::TClientDataSet* TreeSelect = nullptr;  // the rows a tree is built from
    std::string CompanyCode;
    std::string Year;                     // the current year, for the currency list
    bool Payroll = false;                 // the payroll client's kinds and statements
    std::string WageCategory;             // payroll: the current wage category
    std::string EmployeeTypeRule;         // payroll: the employee-type code rule
    bool AdministrativeAccounts = false;  // the account classes of institution accounting
    std::string DeptCodeRule;
    std::string ProjectCodeRule;
    std::string CategoryCodeRule;  // the asset categories' rule
};

// The scope of the shared general-ledger data module (selects on ProviderStaticDosk, trees
// on ProviderTreeSelect) with the company, year and rules of GLParams().
TPickerScope GLPickerScope();

// Closes the data set and opens it on the answer of a select; raises what the server raised.
// A provider that only takes the statement for its next records request (set-SQL) answers
// nothing, and the data set is then opened on those records.
void OpenSelect(data::TClientDataSet& dataSet, const std::string& sql);

}  // namespace common

#pragma once

#include <map>
#include <string>
#include <vector>

#include "paydesk/wages/formulatranslation.h"
#include "paydesk/wages/wagerows.h"

// The calculation of a pay run's rows: every item of the category with a calculation position,
// in that order, from its formula statements, for every employee.
namespace paydesk::wages {

struct TWageCalcInput {
    TWageSession session;
    // Every item of the category: the calculation order and the bracketed item names.
    std::vector<TWageItem> items;
    // The items the operator may see: the decimals a number is rounded to; 2 for the others.
    std::vector<TWageItem> visibleItems;
    // The records of the category's employees, by employee code.
    std::map<std::string, TEmployeeRecord> employees;
};

// Calculates every row in place and marks it changed (its ffDate becomes the business date).
// Returns the lines of the error list: formula errors and negative results, one line each. A
// fault of one statement never stops the run; an exception of the lookups does (the rows
// calculated so far keep their values).
std::vector<std::string> CalculateWages(TWageRows& rows, const TWageCalcInput& input,
                                        IWageLookups& lookups);

// The items in calculation order: ascending jssx, the item number between equals; jssx 0 left out.
std::vector<TWageItem> CalculationOrder(const std::vector<TWageItem>& items);

// The decimals of the visible item stored in a column (named without regard to case); 2 when
// no visible item is.
int LookupItemDecimals(const std::vector<TWageItem>& visibleItems, const std::string& column);

// A number as fixed-point text with `decimals` decimals, rounded half away from zero on its
// decimal digits, and read back.
double RoundToDecimals(int decimals, double value);

}  // namespace paydesk::wages

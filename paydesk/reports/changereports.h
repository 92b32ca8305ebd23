#pragma once

#include <string>
#include <vector>

#include "paydesk/reports/reportscope.h"
#include "paydesk/wages/payrolldatabase.h"

// The three change reports compare one pay run of a year with the run before it, through the
// set's procedures gzsp_GZYDFX (one item per employee), GZSP_GZHZBDB (every item's totals and
// its ins and outs) and gzsp_RYBDQKFZB (the employees whose gross or net pay changed). The
// procedures apply the operator's data rights themselves: they get his ID and the mode of each
// kind of right, never a condition text.
namespace paydesk::reports {

enum class TChangeReport { WageChange, SummaryChange, StaffChange };

// The conditions a change report sends: the year and run as typed, the department code (empty:
// every department) and, for the wage change analysis, the item's column.
struct TChangeConditions {
    std::string Year;
    std::string Run;
    std::string Department;
    std::string Field;
};

// The modes of the department ("0"), employee ("2") and employee-type ("L") rights, in that
// order: '0' where the operator's mode letters hold the kind (his rows of it list what he may
// see), '1' where they do not (they list what he may not see).
std::string DataRightsModes(const std::string& modeLetters);
// The same from the operator's row of GL_Czy (KzQx); every kind '1' for an unknown operator.
std::string DataRightsModes(wages::IPayrollDatabase& db, int operatorID);

// The decimals of an item column of the company (and of the category, unless the summary
// category); 2 when the set does not define the item.
int ItemDecimals(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& field);

// The procedure call with its named parameters, every text a quoted literal.
std::string ChangeReportCall(TChangeReport report, const TReportScope& s, int operatorID,
                             const std::string& modes, const TChangeConditions& c);

// The total row the wage change and the staff change analyses end with: its employee code is
// the one character 255.
bool IsChangeTotalRow(const std::string& zydm);

// The people counted under the staff change analysis: the employees among the rows shown, the
// total row never counted, whether a filter holds or not.
int StaffHeadcount(const std::vector<std::string>& shownCodes);

}  // namespace paydesk::reports

#pragma once

#include <string>
#include <vector>

#include "paydesk/wages/formulatranslation.h"
#include "platform/data/clientdataset.h"

// Which rows of GZ_GZ the wage editor holds: the open run of the company and category, within
// the department and employee-type choice and the operator's data rights.
namespace paydesk::wages {

// The department and type choice: a department text ("code name", "所有部门" or empty), the
// codes of the departments ticked in the tree besides it, and a type text ("code name",
// "所有职员类别" or empty). Every code is a quoted literal of a LIKE pattern.
std::string EditorChoiceCondition(const std::string& departmentText,
                                  const std::vector<std::string>& tickedDepartments,
                                  const std::string& typeText);

// The select of the editor's rows: every column of GZ_GZ for the session's company, category,
// pay year and run, within the choice and the rights condition (each empty for none), in the
// order of company, department, employee and run.
std::string EditorRowsSelect(const TWageSession& session, const std::string& choiceCondition,
                             const std::string& rightsCondition);

// Drops the rows' index of that name (and stops ordering by it); nothing when there is none.
void DropRowsIndex(data::TClientDataSet& rows, const std::string& name);

// Moves to the first record whose column holds the code, trailing blanks of a char column
// aside; false, the cursor where it was, when none does.
bool LocateCode(data::TDataSet& rows, const std::string& column, const std::string& code);

// The code of a "code name" text: what stands before the first blank.
std::string CodeOfText(const std::string& text);

}  // namespace paydesk::wages

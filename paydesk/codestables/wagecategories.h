#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "paydesk/wages/payrolldatabase.h"

// Wage categories (GZ_Gzlb) of a company: the code of a new one, the checks of its name, its
// creation with its default items, first pay run and allocation types, and its deletion with
// everything of it, each in one transaction.
namespace paydesk::codes {

inline constexpr const char* SummaryCategoryName = "汇总工资类别";

// The select of the category list: lbdm, lbmc and hzbz of the company's categories by code.
std::string CategoryListSelect(const std::string& gsdm);

// The company's category codes; raises base::EDatabaseError.
std::vector<std::string> CategoryCodes(wages::IPayrollDatabase& db, const std::string& gsdm);

// The code of the category of that name; raises base::EDatabaseError.
std::optional<std::string> CategoryCodeByName(wages::IPayrollDatabase& db, const std::string& gsdm,
                                              const std::string& lbmc);

// The category's GZ_Month rows of its latest close date, the highest run first (none for a
// category without runs); raises base::EDatabaseError.
data::DataPacket LatestRuns(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& lbdm);

// Writes the summary flags (hzbz '1' part of the summary category) of the categories given as
// (lbdm, flag), in one transaction. Empty, or the server's message; none given writes nothing.
std::string SetSummaryFlags(wages::IPayrollDatabase& db, const std::string& gsdm,
                            const std::vector<std::pair<std::string, std::string>>& flags);

// The next free two-digit code: after the last category and after every category code the
// wage items still use.
std::string NextCategoryCode(wages::IPayrollDatabase& db, const std::string& gsdm);

// Empty when the name may be given to a new category, else the message.
std::string CheckNewCategoryName(wages::IPayrollDatabase& db, const std::string& gsdm,
                                 const std::string& name);

struct TNewCategory {
    std::string gsdm, lbdm, lbmc;
    std::string today;         // creation date, yyyymmdd
    std::string operatorName;  // jlr
    std::string businessDate;  // the first pay run's jzdate
    int firstRun = 1;          // 1 to 99
};

// Writes the category, its 37 default items, its first GZ_Month row and its four allocation
// types, all or nothing. Empty, or the message ("存盘失败，请重试！" and the server's text).
std::string CreateWageCategory(wages::IPayrollDatabase& db, const TNewCategory& category);

// Deletes a category with its items, pay runs, wage data, allocation types and rows and
// department item settings, all or nothing. Refused ("正在使用的工资类别，您不能删除。") for the
// session's category and while an employee of it (by code) exists. Empty, or the message.
std::string DeleteWageCategory(wages::IPayrollDatabase& db, const std::string& gsdm,
                               const std::string& lbdm, const std::string& sessionLbdm);

}  // namespace paydesk::codes

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "paydesk/bank/payoutfile.h"
#include "paydesk/wages/payrolldatabase.h"

// The bank pay-out list without a window: the wage rows of the open run that the chosen bank
// pays, within the chosen departments and employee types and the operator's row rights, with
// the layout's items as columns in layout order; the total line's placeholders filled; the
// cells of the list. The same selection is the file's content (payoutfile.h).
namespace paydesk::bank {

struct TPayoutQuery {
    std::string gsdm;
    std::string lbdm;
    std::string year;  // pay year
    int run = 0;       // pay run
    std::string yhdm;  // the bank
    std::vector<std::string> departments;  // chosen codes; none selects nothing
    std::vector<std::string> types;
    // The operator's row rights, each empty when none.
    std::string departmentRights;
    std::string typeRights;
    std::string employeeRights;
    bool withZeroAmounts = true;  // 输出金额为 0 的人员
};

struct TPayoutSelection {
    std::vector<TPayoutRow> rows;  // values in layout order, numbered "000001" …
    int count = 0;
    std::string totalLine;  // the placeholders filled
};

// The conditions of the selection after " where ": company, category, year, run and bank,
// the rights, the zero filter over the numeric items, the departments and types.
std::string PayoutConditions(const TPayoutQuery& q, const std::vector<TPayoutItem>& items);

// Selects the rows and fills the total line: "[发放次数]" the run, "[人数]" the count, any other
// name in brackets the sum of that item's column over the selection (empty when NULL); each
// at its first place, again from the start until no bracket is left. A name that is no item
// of the category raises EPayoutFileError naming it; a "[" without "]" stays as it is.
// `names` gives the column of an item name.
TPayoutSelection SelectPayout(wages::IPayrollDatabase& db, const TPayoutQuery& q,
                              const std::vector<TPayoutItem>& items, const std::string& totalLine);

// The cells of the list: per row the number and one text per item (the texts around the
// value, a date without its century with the two-digit year, a text cut to its width; numbers
// shown whole with their decimals), then the total row ("合计" in the first cell that shows no
// sum, numbers summed with their decimals).
std::vector<std::vector<std::string>> PayoutListCells(const std::vector<TPayoutItem>& items,
                                                      const TPayoutSelection& selection,
                                                      bool twoDigitYear, bool numbersShown);

// The widest value a list cell of the item shows, for sizing its column: as many digits as the
// item's field length holds (a text or date item's bytes; a numeric item's whole digits and
// its decimals, grouped in thousands as the list shows a number with decimals), between the
// texts around the value.
std::string WidestListValue(const TPayoutItem& item);

}  // namespace paydesk::bank

namespace paydesk::bank {

// A column of the bank pay-out wage report: an item of the category the bank's layout names.
struct TReportColumn {
    std::string field;
    std::string name;
    char type = 'C';
    int decimals = 0;
};
// The columns, by column name; none when the bank has no layout of the category's items.
std::vector<TReportColumn> LoadPayoutReportColumns(wages::IPayrollDatabase& db, const std::string& gsdm,
                                                   const std::string& lbdm, const std::string& yhdm);
// The report's select of the bank's wage rows of a year's run.
std::string PayoutReportSelect(const std::vector<TReportColumn>& columns, const std::string& gsdm,
                               const std::string& lbdm, const std::string& yhdm, const std::string& year,
                               int run);
}  // namespace paydesk::bank

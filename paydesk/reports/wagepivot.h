#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/controls/decisioncube.h"
#include "paydesk/reports/reportscope.h"
#include "paydesk/wages/payrolldatabase.h"

// The wage pivot analysis: the wage rows of the open pay run cut by the items the operator
// groups by, with sums and counts of others, read as one grouped select through the
// application server under the operator's rights.
namespace paydesk::reports {

// An item of the grouping dialog: its column and its name ("jbgz 基本工资" in the lists).
struct TPivotItem {
    std::string Field;
    std::string Name;
    bool operator==(const TPivotItem&) const = default;
};
// A statistic: the sum or the count of an item's column, named after the item (a count's name
// followed by "数量").
struct TPivotStatistic {
    TPivotItem Item;
    bool Count = false;
    std::string Caption() const { return Count ? Item.Name + "数量" : Item.Name; }
};

// The list texts: "F N"; "SUM(F) N"; "COUNT(F) N数量". Parsed back, an unreadable text gives
// nothing.
std::string PivotItemText(const TPivotItem& item);
std::optional<TPivotItem> ParsePivotItem(const std::string& text);
std::string PivotStatisticText(const TPivotStatistic& statistic);
std::optional<TPivotStatistic> ParsePivotStatistic(const std::string& text);

// An item's name as the analysis shows it: without its first "." and its first ";".
std::string PivotItemName(const std::string& name);
// The items offered: the company's and category's items within the item rights condition
// (empty: every item), in the server's order.
std::vector<TPivotItem> PivotItems(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& itemRights);

// The grouped select of the run's rows of the company and category within the operator's
// row rights: the grouping columns, then the statistics, each under its name as a quoted
// alias; grouped and ordered by the grouping columns. Nothing when a column is not a plain
// column name or either list is empty.
std::optional<std::string> PivotStatement(const TReportScope& s, const std::string& year, int run,
                                          const std::vector<TPivotItem>& grouping,
                                          const std::vector<TPivotStatistic>& statistics);
// The select's answer as the cube's data: the grouping texts as the dimensions, the
// statistics' values.
void FillPivotCube(common::TDecisionCube& cube, const data::DataPacket& answer,
                   const std::vector<TPivotItem>& grouping, const std::vector<TPivotStatistic>& statistics);

}  // namespace paydesk::reports

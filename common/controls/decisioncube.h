#pragma once

#include <map>
#include <string>
#include <vector>

namespace common {

// The cube of a pivot: the rows of a grouped select (the texts of its grouping columns, then
// its statistics, each a sum or a count of a field) arranged by the operator: each grouping
// column (a dimension) lies along the rows or the columns, and one summary is shown. The
// summaries are the statistics and, for a field with both a sum and a count, their average.
// Every cell, row total, column total and the grand total is formed from the select's rows,
// an average as the sum of the sums over the sum of the counts.
class TDecisionCube {
public:
    struct TStatistic {
        std::string Name;   // the caption
        std::string Field;  // the field summed or counted
        bool Count = false;
    };
    struct TRow {
        std::vector<std::string> Keys;  // one text per dimension
        std::vector<double> Values;     // one value per statistic
    };
    enum TSummaryKind { skSum, skCount, skAverage };
    struct TSummary {
        std::string Name;
        TSummaryKind Kind = skSum;
        int Sum = -1;    // the statistic summed, for a sum or an average
        int Count = -1;  // the statistic counted, for a count or an average
    };
    using TKey = std::vector<std::string>;

    // The data; every dimension lies along the rows and the first summary is shown.
    void SetData(std::vector<std::string> dimensions, std::vector<TStatistic> statistics, std::vector<TRow> rows);

    const std::vector<std::string>& Dimensions() const { return dimensions_; }
    const std::vector<TSummary>& Summaries() const { return summaries_; }
    const std::vector<int>& RowDimensions() const { return rowDims_; }
    const std::vector<int>& ColumnDimensions() const { return colDims_; }
    int ActiveSummary() const { return active_; }
    void SetActiveSummary(int summary);
    // Moves a dimension to the end of the other axis.
    void MoveDimension(int dimension);
    // The rows' dimensions become the columns' and the columns' the rows'.
    void SwapAxes();

    // The distinct keys along each axis, in order.
    const std::vector<TKey>& RowKeys() const { return rowKeys_; }
    const std::vector<TKey>& ColumnKeys() const { return colKeys_; }
    // The active summary of a cell; an empty key is the total along that axis. False where no
    // row of the select falls in the cell.
    bool Value(const TKey& row, const TKey& column, double& value) const;
    bool Value(const TKey& row, const TKey& column, int summary, double& value) const;

private:
    struct TCell {
        std::vector<double> Sums;
        bool Any = false;
    };
    void Build();
    static void Add(TCell& cell, const std::vector<double>& values);

    std::vector<std::string> dimensions_;
    std::vector<TStatistic> statistics_;
    std::vector<TRow> rows_;
    std::vector<TSummary> summaries_;
    std::vector<int> rowDims_, colDims_;
    int active_ = 0;
    std::vector<TKey> rowKeys_, colKeys_;
    std::map<std::pair<TKey, TKey>, TCell> cells_;  // totals under the empty key
};

}  // namespace common

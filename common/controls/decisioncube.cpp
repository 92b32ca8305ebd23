/*
 * Adds the rows of a pivot into cells and totals ahead of time, so that later reads are map
 * lookups. SetData derives the summaries and puts the dimensions on the rows; MoveDimension and
 * SwapAxes change only the two axis lists, and all three then call Build to form the cells anew.
 * Changing the active summary needs no Build, as a cell holds the sums of all statistics and Value
 * works out the result from them.
 */
#include "common/controls/decisioncube.h"

#include <algorithm>
#include <set>

namespace common {

void TDecisionCube::SetData(std::vector<std::string> dimensions, std::vector<TStatistic> statistics,
                            std::vector<TRow> rows) {
    dimensions_ = std::move(dimensions);
    statistics_ = std::move(statistics);
    rows_ = std::move(rows);
    summaries_.clear();
    for (int i = 0; i < static_cast<int>(statistics_.size()); ++i) {
        const TStatistic& s = statistics_[static_cast<std::size_t>(i)];
        summaries_.push_back({s.Name, s.Count ? skCount : skSum, s.Count ? -1 : i, s.Count ? i : -1});
    }
    // An average for each field summed and counted.
    for (int i = 0; i < static_cast<int>(statistics_.size()); ++i)
        for (int j = 0; j < static_cast<int>(statistics_.size()); ++j) {
            // Averages come after the plain summaries, so those keep the same indexes as their
            // statistics.
            const TStatistic &sum = statistics_[static_cast<std::size_t>(i)], &count = statistics_[static_cast<std::size_t>(j)];
            if (!sum.Count && count.Count && sum.Field == count.Field)
                summaries_.push_back({sum.Name + "平均", skAverage, i, j});
        }
    rowDims_.clear();
    colDims_.clear();
    for (int d = 0; d < static_cast<int>(dimensions_.size()); ++d) rowDims_.push_back(d);
    active_ = 0;
    Build();
}

void TDecisionCube::SetActiveSummary(int summary) {
    // An index out of range is ignored and the former summary stays, so active_ is valid whenever
    // summaries exist.
    if (summary >= 0 && summary < static_cast<int>(summaries_.size())) active_ = summary;
}

void TDecisionCube::MoveDimension(int dimension) {
    auto in = [dimension](std::vector<int>& axis) {
        const auto at = std::find(axis.begin(), axis.end(), dimension);
        if (at == axis.end()) return false;
        axis.erase(at);
        return true;
    };
    if (in(rowDims_))
        colDims_.push_back(dimension);
    else if (in(colDims_))
        rowDims_.push_back(dimension);
    Build();
}

void TDecisionCube::SwapAxes() {
    std::swap(rowDims_, colDims_);
    Build();
}

void TDecisionCube::Add(TCell& cell, const std::vector<double>& values) {
    if (cell.Sums.size() < values.size()) cell.Sums.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) cell.Sums[i] += values[i];
    cell.Any = true;
}

void TDecisionCube::Build() {
    cells_.clear();
    std::set<TKey> rowKeys, colKeys;
    for (const TRow& row : rows_) {
        TKey r, c;
        for (int d : rowDims_) r.push_back(row.Keys.at(static_cast<std::size_t>(d)));
        for (int d : colDims_) c.push_back(row.Keys.at(static_cast<std::size_t>(d)));
        Add(cells_[{r, c}], row.Values);
        // An empty key stands for a total, and on an unused axis it is also the row's own key. The
        // tests keep a row from being added twice to one cell: with r empty, the first Add has
        // already filled the column total, and the test on c reaches the grand total.
        if (!r.empty()) Add(cells_[{{}, c}], row.Values);
        if (!c.empty()) Add(cells_[{r, {}}], row.Values);
        if (!r.empty() && !c.empty()) Add(cells_[{{}, {}}], row.Values);
        rowKeys.insert(r);
        colKeys.insert(c);
    }
    // The sets leave each key once, in sorted order. An unused axis has one empty key if there are
    // rows, and none otherwise.
    rowKeys_.assign(rowKeys.begin(), rowKeys.end());
    colKeys_.assign(colKeys.begin(), colKeys.end());
}

bool TDecisionCube::Value(const TKey& row, const TKey& column, double& value) const {
    return Value(row, column, active_, value);
}

bool TDecisionCube::Value(const TKey& row, const TKey& column, int summary, double& value) const {
    value = 0;
    const auto cell = cells_.find({row, column});
    if (cell == cells_.end() || !cell->second.Any || summary < 0 ||
        summary >= static_cast<int>(summaries_.size()))
        return false;
    const TSummary& s = summaries_[static_cast<std::size_t>(summary)];
    const auto at = [&](int i) { return cell->second.Sums.at(static_cast<std::size_t>(i)); };
    switch (s.Kind) {
        case skSum: value = at(s.Sum); break;
        case skCount: value = at(s.Count); break;
        // Sums of 10 and 20 with counts of 1 and 4 give 30 / 5 = 6, not the 7.5 of averaging 10
        // and 5. A zero count gives 0.
        case skAverage: value = at(s.Count) == 0 ? 0 : at(s.Sum) / at(s.Count); break;
    }
    return true;
}

}  // namespace common

#pragma once

#include <functional>

#include "common/controls/decisioncube.h"
#include "platform/vcl/stringgrid.h"

namespace common {

// The grid of a pivot: the keys of the row dimensions down the fixed columns, those of the
// column dimensions across the fixed rows (a row a dimension), a cell for each pair with the
// cube's active summary, then the column totals and the row totals "合计". Sums and averages
// read "0.00", counts whole numbers; a cell no row falls in stays empty.
class TDecisionGrid : public vcl::TStringGrid {
public:
    explicit TDecisionGrid(vcl::TComponent* owner);

    TDecisionCube* Cube() const { return cube_; }
    void SetCube(TDecisionCube* cube);
    // Fills the cells from the cube as it is arranged now.
    void Refresh();

private:
    std::string Text(const TDecisionCube::TKey& row, const TDecisionCube::TKey& column) const;

    TDecisionCube* cube_ = nullptr;
};

// The text of a summary's value: "0.00" for sums and averages, a whole number for counts.
std::string CubeValueText(const TDecisionCube& cube, double value);

}  // namespace common

#pragma once

#include "assetdesk/reports/forms/formreportbase.h"

namespace common {
class TmwComboTree;
}

namespace assetdesk {

// "固定资产折旧时间统计表": the company's audited cards as they stand with their life in
// months, the months depreciated and the months left; within a category and a department, or
// one asset. The list filters on its columns and opens the card of its row.
class TFormGdzcZJTimeTJB : public TFormReportBase {
public:
    explicit TFormGdzcZJTimeTJB(vcl::TComponent* owner);

    common::TmwComboTree* mwComboTreeLB = nullptr;
    common::TmwComboTree* mwComboTreeBM = nullptr;
    vcl::TComboEdit* ComboEditgddm = nullptr;
    vcl::TLabel* LabelYear = nullptr;
    vcl::TSpeedItem *SpeedItemFilter = nullptr, *SpeedItemUndo = nullptr, *SpeedItem2 = nullptr;

    // The trees filled again at their roots, the list without conditions.
    void FormShow();
    void RefreshClick() override;
};

void OpenDepreciationTimeStatistics();

}  // namespace assetdesk

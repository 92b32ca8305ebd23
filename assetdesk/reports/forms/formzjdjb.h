#pragma once

#include <string>

#include "assetdesk/reports/forms/formreportbase.h"

namespace common {
class TmwComboTree;
}

namespace assetdesk {

// "折旧登记簿": the month's audited cards with their values, the month's rate, depreciation
// and workload, and the total row; for a department and a category of the header (their
// subtrees), and F9 on a card's row in the business month opens the adjustment of its month.
class TFormZjdjb : public TFormReportBase {
public:
    explicit TFormZjdjb(vcl::TComponent* owner);

    common::TmwComboTree* mwComboTreeDept = nullptr;
    common::TmwComboTree* mwComboTreeSort = nullptr;
    vcl::TSpeedItem *SpeedItemFilter = nullptr, *SpeedItemUndo = nullptr;

    // The register's reload for the header's period, department and category.
    void RefreshClick() override;
    void SpeedItemFreshClick() { RefreshClick(); }
    // F9: the adjustment of the current card's month.
    void AdjustCurrentRow();
    // The exit check of a tree: a typed code gets its name; false, told, for an unknown code.
    bool CheckTree(common::TmwComboTree& tree, const char* kind);

protected:
    void FindClick() override;

private:
    void FormShow();
    void UpdateActions();
    std::string filter_;  // the condition last applied
    bool shown_ = false;
};

void OpenDepreciationRegister();

}  // namespace assetdesk

#pragma once

#include "assetdesk/reports/forms/formreportbase.h"

namespace common {
class TmwComboTree;
}

namespace assetdesk {

// "固定资产原始卡片录入一览表": the opening cards entered in a month, as they were entered,
// within a department and a category chosen in the header's trees; the list filters on its
// columns. The new-card input list is its twin.
class TFormGDZCInput : public TFormReportBase {
public:
    explicit TFormGDZCInput(vcl::TComponent* owner);

    common::TmwComboTree* mwComboTreeDept = nullptr;
    common::TmwComboTree* mwComboTreeSort = nullptr;
    vcl::TSpeedItem *SpeedItemFilter = nullptr, *SpeedItemUndo = nullptr;
    vcl::TMenuItem *NExec_Fielter_option = nullptr, *NExec_Fielter_Undo = nullptr,
                   *NPOP_Filter = nullptr, *NPOP_Undo = nullptr;

    // The trees filled at their roots, the business month, the list.
    void FormShow();
    void RefreshClick() override;

protected:
    struct TKind {
        const char* name;
        const char* title;
        int helpTopic;
        char type;            // the procedure's kind: 'I' opening cards, 'A' new ones
        const char* nothing;  // the message of an empty month
        int lowestYear;
    };
    TFormGDZCInput(vcl::TComponent* owner, const TKind& kind);

private:
    void Cancel(bool update);
    void UpdateCommands();
    TKind kind_;
    std::string condition_;  // the filter kept
};

void OpenOriginalCardInputList();

}  // namespace assetdesk

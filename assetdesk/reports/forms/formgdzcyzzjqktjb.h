#pragma once

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/rows/valuechanges.h"

namespace assetdesk {

// "固定资产原值增减情况统计表": the movements of the cards' original value in a range of months
// of one year, one a row: new cards, write-offs, audited increases and decreases of the value,
// and the total row. The accumulated depreciation's twin shares its page and commands.
class TFormGDZCYZZJQKTJB : public TFormReportBase {
public:
    explicit TFormGDZCYZZJQKTJB(vcl::TComponent* owner);

    vcl::TSpinEdit* SpinEditEndMonth = nullptr;

    // Loads and fills the range of the header, unchecked.
    void FormShow();
    // The range checked against the business period, then loaded and filled.
    void RefreshClick() override;

protected:
    struct TKind {
        const char* name;
        const char* caption;
        const char* title;
        int helpTopic;
        bool depreciation;
    };
    TFormGDZCYZZJQKTJB(vcl::TComponent* owner, const TKind& kind);

private:
    void Fill();
    bool depreciation_;
};

void OpenOriginalValueChangeStatistics();

}  // namespace assetdesk

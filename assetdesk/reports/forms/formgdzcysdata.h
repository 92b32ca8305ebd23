#pragma once

#include "assetdesk/reports/forms/formgdzcmxylb.h"

namespace assetdesk {

// "固定资产原始资料一览表": the cards entered in a month as they were audited (their audited
// copies), within a category and a department, one column per card item; the card detail
// list's header and commands, no total row.
class TFormGDZCYSData : public TFormGDZCMXYLB {
public:
    explicit TFormGDZCYSData(vcl::TComponent* owner);

protected:
    void LoadList(const std::string& ym, const std::string& category,
                  const std::string& department, bool lower) override;
};

void OpenOriginalDataList();

}  // namespace assetdesk

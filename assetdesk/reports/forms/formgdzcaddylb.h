#pragma once

#include "assetdesk/reports/forms/formgdzcinput.h"

namespace assetdesk {

// "固定资产新增卡片录入一览表": the new cards entered in a month, started in it, as they were
// entered; the original-card input list's twin.
class TFormGDZCAddYLB : public TFormGDZCInput {
public:
    explicit TFormGDZCAddYLB(vcl::TComponent* owner);
};

void OpenNewCardInputList();

}  // namespace assetdesk

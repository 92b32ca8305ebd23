#pragma once

#include "assetdesk/reports/forms/formgdzcbmgcylb.h"

namespace assetdesk {

// "固定资产使用部门构成一览表": the department structure list by the department that uses the
// cards.
class TFormGdzcSYBmgcYlb : public TFormGdzcBmgcYlb {
public:
    explicit TFormGdzcSYBmgcYlb(vcl::TComponent* owner);
};

void OpenUsingDepartmentStructureList();

}  // namespace assetdesk

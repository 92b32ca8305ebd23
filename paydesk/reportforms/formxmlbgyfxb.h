#pragma once

#include "paydesk/reportforms/formxmbmgyfxb.h"

namespace paydesk {

// "项目类别工资统计表": the item cross table by pay run over employee types (one item by type,
// with a total row, or one type's items, with its sub-types, without one). Opened through the
// pay-run range dialog (key "XmLbgyfxb"); a single MDI child.
class TFormXmLbgyfxb : public TFormXmBmgyFxb {
public:
    explicit TFormXmLbgyfxb(vcl::TComponent* owner);
};

void OpenItemCategoryStatistics(const TFormFfndCSTj& conditions);

}  // namespace paydesk

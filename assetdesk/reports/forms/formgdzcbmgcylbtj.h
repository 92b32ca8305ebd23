#pragma once

#include "assetdesk/reports/forms/formcodereporttj.h"

namespace assetdesk {

// The department structure list's condition dialog: a department (empty for all, its
// sub-departments counted) and the month.
class TFormGdzcBmgcYlbTj : public TFormCodeReportTj {
public:
    explicit TFormGdzcBmgcYlbTj(vcl::TComponent* owner);
};

}  // namespace assetdesk

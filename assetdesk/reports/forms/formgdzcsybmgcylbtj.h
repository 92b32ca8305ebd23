#pragma once

#include "assetdesk/reports/forms/formcodereporttj.h"

namespace assetdesk {

// The using-department structure list's condition dialog: the department that uses the
// cards (empty for all) and the month.
class TFormGdzcSYBmgcYlbTj : public TFormCodeReportTj {
public:
    explicit TFormGdzcSYBmgcYlbTj(vcl::TComponent* owner);
};

}  // namespace assetdesk

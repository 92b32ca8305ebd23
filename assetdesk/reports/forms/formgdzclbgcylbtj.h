#pragma once

#include "assetdesk/reports/forms/formcodereporttj.h"

namespace assetdesk {

// The category structure list's condition dialog: a category (empty for all) and the month.
class TFormGdzcLbgcYlbTj : public TFormCodeReportTj {
public:
    explicit TFormGdzcLbgcYlbTj(vcl::TComponent* owner);
};

}  // namespace assetdesk

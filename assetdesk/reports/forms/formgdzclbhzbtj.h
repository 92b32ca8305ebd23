#pragma once

#include "assetdesk/reports/forms/formcodereporttj.h"

namespace assetdesk {

// The category summary's condition dialog: the month alone.
class TFormGdzcLbHZbTj : public TFormCodeReportTj {
public:
    explicit TFormGdzcLbHZbTj(vcl::TComponent* owner);
};

}  // namespace assetdesk

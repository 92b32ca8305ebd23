#pragma once

#include "assetdesk/reports/forms/formcodereporttj.h"

namespace assetdesk {

// The usage-state list's condition dialog: the month alone.
class TFormGdzcSyzkYlbTj : public TFormCodeReportTj {
public:
    explicit TFormGdzcSyzkYlbTj(vcl::TComponent* owner);
};

}  // namespace assetdesk

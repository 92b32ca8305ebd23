#pragma once

#include "assetdesk/reports/forms/formcodereporttj.h"

namespace assetdesk {

// The value-structure analysis' condition dialog: a category, a department (each empty for
// all) and the month; the count takes the audited cards alone.
class TFormGdzcJzgcFxbTj : public TFormCodeReportTj {
public:
    explicit TFormGdzcJzgcFxbTj(vcl::TComponent* owner);

protected:
    std::string CountSql() const override;
};

}  // namespace assetdesk

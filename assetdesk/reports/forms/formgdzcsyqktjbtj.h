#pragma once

#include "assetdesk/reports/forms/formreporttj.h"

namespace assetdesk {

// The usage statistics' condition dialog: one year and month with cards started by then.
class TFormGdzcSyqkTjbTj : public TFormReportTj {
public:
    explicit TFormGdzcSyqkTjbTj(vcl::TComponent* owner);

protected:
    std::string CountSql() const override;
};

}  // namespace assetdesk

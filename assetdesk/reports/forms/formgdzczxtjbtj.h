#pragma once

#include "assetdesk/reports/forms/formgdzczjqktjbtj.h"

namespace assetdesk {

// The write-off statistics' condition dialog: the increase and decrease statistics' conditions,
// and OK only when the range holds a card written off.
class TFormGdzcZXTjbTj : public TFormGdzczjqkTjbTj {
public:
    explicit TFormGdzcZXTjbTj(vcl::TComponent* owner);

protected:
    std::string CountSql() const override;
    const char* EmptyText() const override { return "选择期间内没有已注销的固定资产"; }
};

}  // namespace assetdesk

/*
 * Sets up the category structure list's condition dialog, asking for the category edit but not the
 * department edit.
 */
#include "assetdesk/reports/forms/formgdzclbgcylbtj.h"

namespace assetdesk {

TFormGdzcLbgcYlbTj::TFormGdzcLbgcYlbTj(vcl::TComponent* owner)
    : TFormCodeReportTj(owner,
                        {"FormGdzcLbgcYlbTj", "条件--[固定资产类别构成一览表]",
                         "选择固定资产类别构成一览表的查询条件。", 10838, true},
                        {true, false, "bmdm"}) {}

}  // namespace assetdesk

/*
 * Sets up the shared code condition dialog for the using department, with its own titles and the
 * name sybmdm.
 */
#include "assetdesk/reports/forms/formgdzcsybmgcylbtj.h"

namespace assetdesk {

TFormGdzcSYBmgcYlbTj::TFormGdzcSYBmgcYlbTj(vcl::TComponent* owner)
    : TFormCodeReportTj(owner,
                        {"FormGdzcSYBmgcYlbTj", "条件--[固定资产使用部门构成一览表]",
                         "选择固定资产使用部门构成一览表的查询条件。", 10841, true},
                        {false, true, "sybmdm"}) {}

}  // namespace assetdesk

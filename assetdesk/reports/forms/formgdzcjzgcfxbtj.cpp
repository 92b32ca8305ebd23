/*
 * Sets up the condition dialog of the value-structure report and supplies the query that counts
 * the cards matching its choice.
 */
#include "assetdesk/reports/forms/formgdzcjzgcfxbtj.h"

#include "assetdesk/reports/rows/valuestructure.h"
#include "assetdesk/session/session.h"

namespace assetdesk {

TFormGdzcJzgcFxbTj::TFormGdzcJzgcFxbTj(vcl::TComponent* owner)
    : TFormCodeReportTj(owner,
                        {"FormGdzcJzgcFxbTj", "条件--[固定资产价值构成分析表]",
                         "选择固定资产价值构成分析表的查询条件。", 10832, true},
                        {true, true, "bmdm"}) {
    // With key preview on, the form receives key events before the focused control does.
    SetKeyPreview(true);
}

std::string TFormGdzcJzgcFxbTj::CountSql() const {
    // The period is joined just as the report's own Load joins it.
    return ValueStructureCountSql(Session().GszCompanyCode, Year + Month, CategoryCode,
                                  DepartmentCode);
}

}  // namespace assetdesk

/*
 * Sets up the usage statistics' condition dialog and supplies its count query, made for the
 * session's company and the chosen period joined into one key: "2024" and "12" give "202412".
 */
#include "assetdesk/reports/forms/formgdzcsyqktjbtj.h"

#include "assetdesk/reports/rows/usagestatistics.h"
#include "assetdesk/session/session.h"

namespace assetdesk {

TFormGdzcSyqkTjbTj::TFormGdzcSyqkTjbTj(vcl::TComponent* owner)
    : TFormReportTj(owner, {"FormGdzcSyqkTjbTj", "条件--[固定资产使用情况统计表]",
                            "选择固定资产使用情况统计表的查询条件。", 10862, true}) {}

std::string TFormGdzcSyqkTjbTj::CountSql() const {
    return UsageStatisticsCountSql(Session().GszCompanyCode, Year + Month, Session().Oracle());
}

}  // namespace assetdesk

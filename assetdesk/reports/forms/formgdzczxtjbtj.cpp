/*
 * Reuses the increase and decrease dialog with its own captions, and swaps the count query for one
 * over write-offs, built from the same conditions.
 */
#include "assetdesk/reports/forms/formgdzczxtjbtj.h"

#include "assetdesk/reports/rows/writeoffstatistics.h"

namespace assetdesk {

TFormGdzcZXTjbTj::TFormGdzcZXTjbTj(vcl::TComponent* owner)
    : TFormGdzczjqkTjbTj(owner, {"FormGdzcZXTjbTj", "条件--[固定资产注销情况统计表]",
                                 "选择固定资产注销情况统计表的查询条件。", 10999, true}) {}

std::string TFormGdzcZXTjbTj::CountSql() const {
    return WriteOffCountSql(Query());
}

}  // namespace assetdesk

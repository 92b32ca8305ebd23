/*
 * Sets up the category summary's condition dialog with neither category nor department edit,
 * leaving only the period.
 */
#include "assetdesk/reports/forms/formgdzclbhzbtj.h"

namespace assetdesk {

TFormGdzcLbHZbTj::TFormGdzcLbHZbTj(vcl::TComponent* owner)
    : TFormCodeReportTj(owner,
                        {"FormGdzcLbHZbTj", "条件--[固定资产类别汇总统计表]",
                         "选择固定资产类别汇总统计表的查询条件。", 10889, true},
                        {false, false, "bmdm"}) {}

}  // namespace assetdesk

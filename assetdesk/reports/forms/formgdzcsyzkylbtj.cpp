#include "assetdesk/reports/forms/formgdzcsyzkylbtj.h"

namespace assetdesk {

TFormGdzcSyzkYlbTj::TFormGdzcSyzkYlbTj(vcl::TComponent* owner)
    : TFormCodeReportTj(owner,
                        {"FormGdzcSyzkYlbTj", "条件--[固定资产使用状况一览表]", "选择固定资产使用状况一览表的查询条件。",
                         10836, true},
                        {false, false, "bmdm"}) {}

}  // namespace assetdesk

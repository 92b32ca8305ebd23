#include "assetdesk/reports/forms/formgdzcbmgcylbtj.h"

namespace assetdesk {

TFormGdzcBmgcYlbTj::TFormGdzcBmgcYlbTj(vcl::TComponent* owner)
    : TFormCodeReportTj(owner,
                        {"FormGdzcBmgcYlbTj", "条件--[固定资产部门构成一览表]",
                         "选择固定资产部门构成一览表的查询条件。", 10834, true},
                        {false, true, "bmdm"}) {
    // The period changes by the spin buttons alone.
    SpinEditYear->SetEditorEnabled(false);
    SpinEditmonth->SetEditorEnabled(false);
}

}  // namespace assetdesk

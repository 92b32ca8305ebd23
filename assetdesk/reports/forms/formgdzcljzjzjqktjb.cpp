/*
 * Gives the base change report its own name, titles and setup values, and opens it as a single
 * window. A window already open is only brought forward; FormShow runs just for a new one.
 */
#include "assetdesk/reports/forms/formgdzcljzjzjqktjb.h"

#include "platform/vcl/forms.h"

namespace assetdesk {

TFormGDZCLJZJZJQKTJB::TFormGDZCLJZJZJQKTJB(vcl::TComponent* owner)
    : TFormGDZCYZZJQKTJB(owner, {"FormGDZCLJZJZJQKTJB", "固定资产累计折旧增减情况统计表",
                                 "固定资产累计折旧增减情况统计表", 10887, true}) {}

void OpenAccumulatedDepreciationChangeStatistics() {
    auto* form = dynamic_cast<TFormGDZCLJZJZJQKTJB*>(FindReportWindow("FormGDZCLJZJZJQKTJB"));
    if (form) {
        BringReport(*form);
        return;
    }
    form = new TFormGDZCLJZJZJQKTJB(vcl::Application->MainForm());
    BringReport(*form);
    form->FormShow();
}

}  // namespace assetdesk

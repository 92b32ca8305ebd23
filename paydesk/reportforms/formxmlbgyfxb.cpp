/*
 * Reuses the item cross table of TFormXmBmgyFxb for employee types by passing it the kind "LB"
 * with its own name, caption and help context.
 */
#include "paydesk/reportforms/formxmlbgyfxb.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "项目类别工资统计表";

}  // namespace

TFormXmLbgyfxb::TFormXmLbgyfxb(vcl::TComponent* owner)
    : TFormXmBmgyFxb(owner, "FormXmLbgyfxb", WindowCaption, 10290, "LB") {}

void OpenItemCategoryStatistics(const TFormFfndCSTj& conditions) {
    StatisticsWindow<TFormXmLbgyfxb>(WindowCaption).ShowStep(conditions);
}

}  // namespace paydesk

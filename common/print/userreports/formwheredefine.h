#pragma once

// The condition dialog of the user reports ("条件表达式生成器"): the report's condition.

#include <string>

#include "common/print/userreports/formexpressionbuilder.h"

namespace common {

class TFormWheredefine : public TFormExpressionBuilder {
public:
    // Edits `condition`, which changes only on 确定(&O): to the text as typed once it checks
    // out, or to nothing for an empty memo.
    TFormWheredefine(vcl::TComponent* owner, TUserReportConnection& connection,
                     const std::string& system, int helpTopic, std::string& condition);

protected:
    void OkClick() override;

private:
    std::string& condition_;
};

}  // namespace common

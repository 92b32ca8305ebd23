#include "common/print/userreports/reportvalue.h"

#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace common {

int ReportInt(const sqlserver::Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<int>(*i);
    if (const auto* d = std::get_if<double>(&value)) return static_cast<int>(*d);
    if (const auto* s = std::get_if<std::string>(&value))
        return base::StrToIntDef(std::string(base::Trim(*s)), 0);
    return 0;
}

}  // namespace common

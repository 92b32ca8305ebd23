#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The values every stage of the engine passes on, and the server gives its callers.
namespace sqlserver {

// A value as it leaves the engine: NULL, integer, real, text (UTF-8; char values padded as
// stored), or binary bytes. Decimal/numeric/money values are reals.
using Value =
    std::variant<std::monostate, std::int64_t, double, std::string, std::vector<unsigned char>>;

}  // namespace sqlserver

/*
 * Converts a double to Currency, turning EMathError into false and leaving the result untouched.
 */
#include "platform/data/textconv.h"

#include "platform/base/exceptions.h"

namespace data::textconv {

bool TryFloatToCurrency(double value, base::Currency& result) {
    try {
        result = base::Currency(value);
        return true;
    } catch (const base::EMathError&) {
        return false;
    }
}

}  // namespace data::textconv

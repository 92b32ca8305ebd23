/*
 * Supplies the out-of-line Abort, which leaves only by exception.
 */
#include "platform/base/exceptions.h"

namespace base {

void Abort() { throw EAbort("Operation aborted"); }

}  // namespace base

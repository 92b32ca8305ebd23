/*
 * Trims the glibc heap, asking for no slack at its top.
 */
#include "platform/base/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace base {

void GiveBackFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace base

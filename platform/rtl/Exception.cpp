#include "platform/rtl/Exception.h"

namespace rtl {

void Abort() { throw EAbort(); }

}  // namespace rtl

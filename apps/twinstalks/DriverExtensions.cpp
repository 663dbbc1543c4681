#include "apps/twinstalks/DriverExtensions.h"

#include "apps/driver/CommandRegistry.h"
#include "apps/driver/DumpRegistry.h"

namespace twinstalks {

void DriverExtensions::add(CommandRegistry&, DumpRegistry&) {}

}  // namespace twinstalks

#include "VtRegisters.h"

#include "VtClassRegistry.h"

void RegisterRegistersClasses()
{
    // The page classes are added here as they are built; the registry is
    // touched now so that the registration order is fixed from the start.
    (void)VtFormClasses();
}

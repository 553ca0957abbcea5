#pragma once

#include "display/amd/AdlLibrary.h"
#include "display/system_drivers/SharedLibraryRef.h"

// One reference on the process's AMD library.
using AdlLibraryRef = SharedLibraryRef<AdlLibrary>;

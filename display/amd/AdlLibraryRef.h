#pragma once

#include "display/SharedLibraryRef.h"
#include "display/amd/AdlLibrary.h"

// One reference on the process's AMD library.
using AdlLibraryRef = SharedLibraryRef<AdlLibrary>;

#pragma once

#include "display/nvidia/NvapiLibrary.h"
#include "display/system_drivers/SharedLibraryRef.h"

// One reference on the process's NVIDIA library.
using NvapiLibraryRef = SharedLibraryRef<NvapiLibrary>;

#pragma once

#include "display/SharedLibraryRef.h"
#include "display/nvidia/NvapiLibrary.h"

// One reference on the process's NVIDIA library.
using NvapiLibraryRef = SharedLibraryRef<NvapiLibrary>;

#pragma once

#include <exception>

namespace UI {

// A failure raised inside a window procedure must not unwind through the
// system's frames between the procedure and the message loop: 32-bit builds
// unwind with DWARF tables, which those frames lack, so the process would
// terminate; 64-bit Windows may swallow exceptions at its kernel callback
// boundary. The procedures keep the failure here and answer the message with
// 0; the message loop raises it again after each dispatch.

// Keeps the first failure until it is raised; later ones are dropped,
// because they usually follow from the first.
void keepPendingFailure(std::exception_ptr failure);

// Raises the kept failure, if any, and forgets it.
void raisePendingFailure();

}

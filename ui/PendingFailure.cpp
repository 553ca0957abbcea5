#include "ui/PendingFailure.h"

#include <utility>

namespace UI {

namespace {

// Per thread, as window procedures run on the thread that owns the window.
thread_local std::exception_ptr kept;

}

void keepPendingFailure(std::exception_ptr failure)
{
    if (!kept) {
        kept = std::move(failure);
    }
}

void raisePendingFailure()
{
    if (kept) {
        std::rethrow_exception(std::exchange(kept, nullptr));
    }
}

}

#pragma once

#include "winsupport/ComFunctions.h"

// Replaces one of the COM functions the program loads at run time, for the
// lifetime of the object: the way the tests count the calls and make them
// fail that never fail on their own.
template <class Function>
class ComFunctionHook {
public:
    // The entry is one of ComFunctions::get()'s members.
    ComFunctionHook(Function& entry, Function replacement)
        : slot(entry)
        , saved(entry)
    {
        slot = replacement;
    }
    ComFunctionHook(const ComFunctionHook&) = delete;
    ComFunctionHook& operator=(const ComFunctionHook&) = delete;
    ~ComFunctionHook()
    {
        slot = saved;
    }

    // The function as it was before the hook.
    Function original() const
    {
        return saved;
    }

private:
    Function& slot;
    Function saved;
};

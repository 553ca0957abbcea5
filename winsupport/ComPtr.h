#pragma once

#include <objbase.h>

// Holds one reference on a COM object and releases it when it goes.
template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr()
    {
        if (object) {
            object->Release();
        }
    }

    // Where a call that hands out the object puts it; the reference it adds
    // is ours. Only for an empty holder, so that nothing held is lost.
    Interface** put()
    {
        return &object;
    }
    // The same for calls that take any interface, such as CoCreateInstance.
    void** putVoid()
    {
        return reinterpret_cast<void**>(&object);
    }

    Interface* get() const
    {
        return object;
    }
    Interface* operator->() const
    {
        return object;
    }

private:
    Interface* object = nullptr;
};

#pragma once

#include "data/block/DisplayData.h"

#include <memory>

// Owning pointer to a block. Copies are deep: blocks are never shared
// between holders, so repairing one holder's block cannot touch another's.
class DisplayDataPtr {
public:
    DisplayDataPtr() = default;
    explicit DisplayDataPtr(std::unique_ptr<DisplayData> data);
    DisplayDataPtr(const DisplayDataPtr& other);
    DisplayDataPtr(DisplayDataPtr&& other) noexcept = default;
    DisplayDataPtr& operator=(const DisplayDataPtr& other);
    DisplayDataPtr& operator=(DisplayDataPtr&& other) noexcept = default;
    ~DisplayDataPtr() = default;

    DisplayData* get() const;
    DisplayData& operator*() const;
    DisplayData* operator->() const;
    explicit operator bool() const;

private:
    std::unique_ptr<DisplayData> data;
};

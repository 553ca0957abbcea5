#include "data/block/DisplayDataPtr.h"

DisplayDataPtr::DisplayDataPtr(std::unique_ptr<DisplayData> block)
    : data(std::move(block))
{
}

DisplayDataPtr::DisplayDataPtr(const DisplayDataPtr& other)
    : data(other.data ? std::make_unique<DisplayData>(*other.data) : nullptr)
{
}

DisplayDataPtr& DisplayDataPtr::operator=(const DisplayDataPtr& other)
{
    // The copy is complete before the old block goes, so a failed copy
    // leaves this holder as it was.
    DisplayDataPtr copy(other);
    data = std::move(copy.data);
    return *this;
}

DisplayData* DisplayDataPtr::get() const
{
    return data.get();
}

DisplayData& DisplayDataPtr::operator*() const
{
    return *data;
}

DisplayData* DisplayDataPtr::operator->() const
{
    return data.get();
}

DisplayDataPtr::operator bool() const
{
    return static_cast<bool>(data);
}

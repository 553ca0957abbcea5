/*
 * Reads, writes and checks the manufacture week and year bytes of a base block.
 */
#include "data/edid/EdidManufactureDate.h"

#include "data/block/DisplayDataLayout.h"

namespace {

constexpr int erasedYearByte = 0xFF;

} // namespace

EdidManufactureDate EdidManufactureDate::read(const DisplayData& data)
{
    return {byteAt(data, weekOffset), yearBase + byteAt(data, yearOffset)};
}

void EdidManufactureDate::write(DisplayData& data) const
{
    data.bytes[static_cast<std::size_t>(weekOffset)] = week;
    // The year is stored as an offset from 1990 in one byte, so years outside 1990 to 2245 wrap.
    data.bytes[static_cast<std::size_t>(yearOffset)] = static_cast<std::uint8_t>(year - yearBase);
}

bool EdidManufactureDate::plausible() const
{
    const bool weekValid = week <= lastWeek || week == modelYearWeek;
    // Week 0 passes, being below 54. The year must be below 2245, so a stored byte of 0xFF fails.
    return weekValid && year >= yearBase && year < yearBase + erasedYearByte;
}

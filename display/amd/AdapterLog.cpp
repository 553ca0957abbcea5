#include "display/amd/AdapterLog.h"

AdapterLog::AdapterLog()
    : file("oskal-test.txt", std::ios::binary | std::ios::trunc)
{
}

void AdapterLog::write(std::string_view text)
{
    // A failed write must not stop the enumeration; the stream just stays failed.
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

#include "FuzzTarget.h"

#include "support/ScratchFolder.h"

#include <cstdlib>
#include <fstream>

namespace FuzzTarget {

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

std::filesystem::path scratchFile(const std::string& name)
{
    static const ScratchFolder folder("oskal-fuzz");
    return folder / name;
}

std::wstring savedInput(const std::uint8_t* input, std::size_t size)
{
    const std::filesystem::path path = scratchFile("input");
    // A new file each time: ext4 flushes a file that is truncated and
    // written again when it is closed, which would cost a disk write per
    // input.
    std::filesystem::remove(path);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(input), static_cast<std::streamsize>(size));
    file.close();
    require(file.good());
    return path.wstring();
}

} // namespace FuzzTarget

// A program of its own for what a test cannot do inside its own process:
// run with another WINEDLLOVERRIDES (a vendor library hidden), or end while
// the display list still holds the libraries.
//   oskal_backend_probe refresh RESULT   builds and refreshes a list, writes
//                                        "refresh 0|1" and one line per display
//   oskal_backend_probe exit RESULT      the same, then exits with the list alive

#include "display/DisplayImpl.h"
#include "display/DisplayList.h"
#include "display/system_drivers/VendorBackends.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

void report(const DisplayList& list, bool refreshed, const char* path)
{
    std::ofstream result(path, std::ios::binary);
    result << "refresh " << refreshed << '\n';
    for (const DisplayPtr& display : list.entries) {
        std::string name;
        display->edid->productName(name);
        result << display->vendor() << ' ' << name << '\n';
    }
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        return 2;
    }
    const std::string mode = argv[1];
    const auto list = std::make_unique<DisplayList>(std::make_unique<VendorBackends>());
    report(*list, list->refresh(), argv[2]);
    if (mode == "exit") {
        // exit destroys no local: the list still holds both libraries when
        // the process-exit clean-up runs.
        std::exit(0);
    }
    return mode == "refresh" ? 0 : 2;
}

/*
 * Turns a Unix path read from an environment variable into a Windows path on Wine's Z: drive.
 */
#include "ProgramFromEnvironment.h"

#include <cstdlib>
#include <string>

std::filesystem::path programFromEnvironment(const char* variable)
{
    const char* path = std::getenv(variable);
    if (!path || !*path) {
        return {};
    }
    // Only absolute Unix paths get the drive: "/opt/x" becomes "Z:/opt/x", and make_preferred then
    // turns it into "Z:\opt\x". A relative path is kept as it is.
    const std::string text = path[0] == '/' ? std::string("Z:") + path : path;
    return std::filesystem::path(text).make_preferred();
}

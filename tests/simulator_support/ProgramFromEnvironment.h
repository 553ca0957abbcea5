#pragma once

#include <filesystem>

// The program an environment variable names, as this Windows process
// reaches it: the test runner, a Unix process, writes a Unix path, which
// Wine shows as drive Z:. Empty when the variable is unset or empty.
std::filesystem::path programFromEnvironment(const char* variable);

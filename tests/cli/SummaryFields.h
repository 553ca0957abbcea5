#pragma once

#include <map>
#include <string>
#include <vector>

// Fields of a block's summary by the names info prints them under, each
// with the values given for it in the order given, in info's words and
// number formats.
using SummaryFields = std::map<std::string, std::vector<std::string>>;

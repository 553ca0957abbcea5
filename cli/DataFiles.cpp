/*
 * Wraps LoadProcedure's two loaders and FileFormat's save for the command line. Each failure
 * becomes one standard-error line that starts with the file's name, and the function returns false
 * instead of passing the failure on.
 */
#include "cli/DataFiles.h"

#include "data/files/FileFormat.h"
#include "procedures/LoadProcedure.h"

namespace {

bool loadWith(DisplayDataPtr (*load)(const std::wstring&), const std::wstring& path, DisplayData& data, Output& output)
{
    try {
        // A loader reports failure by throwing a wide string, which is shown behind the path; data
        // is assigned only when the load returns.
        data = *load(path);
    } catch (const wchar_t* failure) {
        output.error(path + L": " + failure);
        return false;
    }
    return true;
}

} // namespace

bool DataFiles::load(const std::wstring& path, DisplayData& data, Output& output)
{
    return loadWith(LoadProcedure::load, path, data, output);
}

bool DataFiles::loadWhole(const std::wstring& path, DisplayData& data, Output& output)
{
    if (!loadWith(LoadProcedure::loadWhole, path, data, output)) {
        return false;
    }
    // A fullSize above size means the file held more than was kept; this is reported, but it still
    // counts as success.
    if (data.fullSize > data.size()) {
        output.error(path + L": " + LoadProcedure::cutReport(data));
    }
    return true;
}

bool DataFiles::save(const DisplayData& data, const CommandLine& line, Output& output)
{
    if (!(data.*FileFormat::of(*line.outputFormat).save)(*line.output)) {
        output.error(*line.output + L": Failed to save file.");
        return false;
    }
    return true;
}

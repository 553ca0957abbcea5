#include "cli/DataFiles.h"

#include "data/FileFormat.h"
#include "procedures/LoadProcedure.h"

bool DataFiles::load(const std::wstring& path, DisplayData& data, Output& output)
{
    try {
        data = *LoadProcedure::load(path);
    } catch (const wchar_t* failure) {
        output.error(path + L": " + failure);
        return false;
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

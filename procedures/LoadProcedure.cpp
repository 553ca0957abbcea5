/*
 * Loads a file into a DisplayData, throwing a wide string on failure, and judges a loaded block
 * against the monitor's EDID. load and loadWhole differ only in the DisplayData member that
 * loadWith calls. check gives the findings, and cutReport and otherProductReport word them.
 */
#include "procedures/LoadProcedure.h"

#include <memory>

DisplayDataPtr LoadProcedure::load(const std::wstring& path)
{
    return loadWith(path, &DisplayData::loadFile);
}

DisplayDataPtr LoadProcedure::loadWhole(const std::wstring& path)
{
    return loadWith(path, &DisplayData::loadWholeFile);
}

DisplayDataPtr LoadProcedure::loadWith(const std::wstring& path, Loader loader)
{
    DisplayDataPtr loaded(std::make_unique<DisplayData>());
    // Calls the chosen member function on the new block; false means the file could not be read.
    if (!((*loaded).*loader)(path)) {
        throw L"Failed to load file.";
    }
    // A readable file with no bytes is refused separately, so callers of load and loadWhole never
    // get an empty block.
    if (loaded->size() == 0) {
        throw L"File is empty.";
    }
    return loaded;
}

LoadProcedure::Findings LoadProcedure::check(const DisplayData& loaded, const DisplayData& displayEdid)
{
    Findings findings;
    findings.known = loaded.isEdid() || loaded.isDisplayId();
    loaded.productId(findings.fileProductId);
    displayEdid.productId(findings.displayProductId);
    // IDs of different forms (a 7-character EDID ID, a 10-character
    // DisplayID one, or none at all) say nothing about each other.
    findings.otherProduct = findings.fileProductId.size() == findings.displayProductId.size()
        && findings.fileProductId != findings.displayProductId;
    // fullSize is the file's size and size is what was kept, so cut means the tail was dropped.
    findings.cut = loaded.size() < loaded.fullSize;
    return findings;
}

std::wstring LoadProcedure::cutReport(const DisplayData& loaded)
{
    const std::wstring size = std::to_wstring(loaded.size());
    return L"File contains more than " + size + L" bytes.\nOnly the first " + size + L" bytes were loaded.";
}

std::wstring LoadProcedure::otherProductReport(const std::wstring& fileProductId, const std::wstring& displayProductId,
                                               const std::wstring& howKnown)
{
    return L"Product ID does not match display: the file is for " + fileProductId + L", the display is "
        + displayProductId + howKnown + L".";
}

/*
 * Judges a file before it becomes an EDID override, and words the verdict. check runs the shape
 * test first, which force never lifts. Unless forced, it then needs a reference EDID, compares
 * product IDs through LoadProcedure::check, and finally asks WriteWarning for doubts; the first
 * failing step decides the verdict. report turns a Check into the message, and sameEdid compares
 * an EDID found against the one expected.
 */
#include "procedures/OverrideProcedure.h"

#include "data/block/WriteWarning.h"
#include "procedures/LoadProcedure.h"

#include <algorithm>

namespace {

using Verdict = OverrideProcedure::Verdict;
using Reference = OverrideProcedure::Reference;

std::wstring sizeText(std::int32_t fileSize)
{
    // A fileSize above DisplayData::maxFileSize only says the file was larger, so it prints as
    // "more than" that size.
    return fileSize > DisplayData::maxFileSize ? L"more than " + std::to_wstring(DisplayData::maxFileSize)
                                               : std::to_wstring(fileSize);
}

// What the file is, whatever --force says.
Verdict shape(const DisplayData& data)
{
    // A block that reads as both EDID and DisplayID is judged as an EDID.
    if (data.isDisplayId() && !data.isEdid()) {
        return Verdict::displayId;
    }
    // A file cut at loading (fullSize above size) counts as too many blocks, as does anything over
    // 256 blocks of 128 bytes.
    if (data.fullSize > data.size()
        || static_cast<std::size_t>(data.size()) > OverrideProcedure::maxBlocks * OverrideProcedure::blockSize) {
        return Verdict::tooManyBlocks;
    }
    // Empty or partial blocks are refused; for example, 300 bytes is not a multiple of 128.
    if (data.size() == 0 || static_cast<std::size_t>(data.size()) % OverrideProcedure::blockSize != 0) {
        return Verdict::notWholeBlocks;
    }
    return Verdict::accepted;
}

std::wstring otherProductReport(const OverrideProcedure::Check& check)
{
    // The parenthesis tells the user the check used the system's copy because the EEPROM could not
    // be read.
    const std::wstring howKnown = check.reference == Reference::systemCopy
        ? L" (by the system's copy of its EDID, since its EEPROM cannot be read)"
        : L"";
    return LoadProcedure::otherProductReport(check.fileProductId, check.monitorProductId, howKnown) + L"\n";
}

} // namespace

OverrideProcedure::Reference OverrideProcedure::reference(const DisplayData& eeprom, const DisplayData& systemCopy)
{
    // The EEPROM is preferred, and the system's copy is consulted only when the EEPROM does not
    // read as an EDID.
    if (eeprom.isEdid()) {
        return Reference::eeprom;
    }
    return systemCopy.isEdid() ? Reference::systemCopy : Reference::none;
}

OverrideProcedure::Check OverrideProcedure::check(const DisplayData& data, const DisplayData& eeprom,
                                                  const DisplayData& systemCopy, bool force)
{
    Check check;
    // Takes the larger of the two, because fullSize exceeds size when the file was cut.
    check.fileSize = std::max(data.fullSize, data.size());
    check.reference = reference(eeprom, systemCopy);
    check.verdict = shape(data);
    // Shape verdicts return even with force. With force, an accepted shape skips every later
    // check, leaving the product IDs and warning empty.
    if (check.verdict != Verdict::accepted || force) {
        return check;
    }
    if (check.reference == Reference::none) {
        check.verdict = Verdict::noReference;
        return check;
    }
    const LoadProcedure::Findings findings =
        LoadProcedure::check(data, check.reference == Reference::eeprom ? eeprom : systemCopy);
    check.fileProductId = findings.fileProductId;
    check.monitorProductId = findings.displayProductId;
    if (findings.otherProduct) {
        check.verdict = Verdict::otherProduct;
        return check;
    }
    // Doubts are asked for only once the product matches, so an otherProduct verdict leaves
    // warning empty.
    check.warning = WriteWarning::forEdid(data);
    if (!check.warning.empty()) {
        check.verdict = Verdict::doubtful;
    }
    return check;
}

bool OverrideProcedure::forceable(Verdict verdict)
{
    // These are the three verdicts that check can reach after the shape test.
    return verdict == Verdict::otherProduct || verdict == Verdict::noReference || verdict == Verdict::doubtful;
}

std::wstring OverrideProcedure::report(const Check& check, const std::wstring& path)
{
    switch (check.verdict) {
    case Verdict::accepted:
        return {};
    case Verdict::displayId:
        return path + L" holds a DisplayID; an EDID override takes only an EDID. Nothing was changed.";
    case Verdict::notWholeBlocks:
        return path + L" holds " + sizeText(check.fileSize)
            + L" bytes; an override is made of whole 128-byte EDID blocks. Nothing was changed.";
    case Verdict::tooManyBlocks:
        return path + L" holds " + sizeText(check.fileSize) + L" bytes; an override takes at most "
            + std::to_wstring(maxBlocks) + L" blocks of 128 bytes (" + std::to_wstring(maxBlocks * blockSize)
            + L" bytes: a base block and 255 extensions). Nothing was changed.";
    case Verdict::otherProduct:
        return otherProductReport(check);
    case Verdict::noReference:
        return L"Neither the display's EEPROM nor the system's copy of its EDID can be read, so the file's product "
               L"cannot be checked against the display's.\n";
    case Verdict::doubtful:
        return check.warning;
    }
    return {};
}

bool OverrideProcedure::sameEdid(const DisplayData& found, const DisplayData& expected)
{
    // Compares only up to the size expected declares, capped by what it holds, so any bytes in
    // found past that size do not matter.
    const auto size = static_cast<std::size_t>(std::min(expected.expectedSize(), expected.size()));
    // Both byte arrays must reach that size before std::equal reads them, and a zero size never
    // matches.
    return size > 0 && found.bytes.size() >= size && expected.bytes.size() >= size
        && std::equal(expected.bytes.begin(), expected.bytes.begin() + static_cast<std::ptrdiff_t>(size),
                      found.bytes.begin());
}

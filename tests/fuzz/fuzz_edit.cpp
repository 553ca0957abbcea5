// Random edits on EDIDs made from arbitrary files: the file is loaded as the
// command line loads it, its whole blocks are made an EDID with a header,
// a matching extension count and right checksums, and the input's first
// bytes choose up to eight edits with their values. Each edit must either
// refuse and leave the data as they were, or give an EDID that holds
// exactly the blocks its count declares, every checksum right.

#include "FuzzTarget.h"
#include "data/block/DisplayData.h"
#include "data/edid/CvtTiming.h"
#include "data/edid/EdidBaseSummary.h"
#include "data/edid/EdidDescriptorText.h"
#include "data/edid/EdidSerialNumber.h"
#include "data/edits/EdidExtensionDrop.h"
#include "data/edits/EdidModeEdit.h"
#include "data/edits/EdidProductIdEdit.h"
#include "data/edits/EdidRangeLimitsEdit.h"
#include "data/edits/EdidRgbOnly.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t blockSize = 128;
constexpr std::size_t maxEdits = 8;
constexpr int editKinds = 11;

using FuzzTarget::require;

const std::array<std::string, 5> texts = {"OSKAL", "", "THIRTEEN CHAR", "FOURTEEN CHARS", "TAB\tX"};
const std::array<std::string, 4> productIds = {"ABC1234", "abc0000", "A1C1234", "ZZZFFFF"};
const std::array<EdidModeEdit::Mode, 6> modes = {
    {{1920, 1080, 60}, {2560, 1440, 60}, {640, 480, 60}, {3840, 2160, 60}, {1280, 720, 50}, {7680, 4320, 240}}};
const std::array<EdidRangeLimitsEdit::Limits, 5> limits = {{{48, 144, 30, 160, 600},
                                                            {48, 360, 30, 300, {}},
                                                            {300, 500, 256, 510, 2550},
                                                            {0, 60, 30, 80, 100},
                                                            {60, 50, 30, 80, 100}}};
constexpr std::array<CvtTiming::Blanking, 3> formulas = {CvtTiming::Blanking::reduced, CvtTiming::Blanking::normal,
                                                         CvtTiming::Blanking::reducedV2};

template <class Table>
const auto& pick(const Table& table, int value)
{
    return table[static_cast<std::size_t>(value) % table.size()];
}

void applyEdit(DisplayData& data, int kind, int value)
{
    const EdidModeEdit::Mode& mode = pick(modes, value);
    switch (kind) {
    case 0:
        EdidSerialNumber::write(data, static_cast<std::uint32_t>(value) * 0x01010101u);
        break;
    case 1:
        EdidDescriptorText::write(data, 0xFC, pick(texts, value));
        break;
    case 2:
        EdidDescriptorText::write(data, 0xFF, pick(texts, value));
        break;
    case 3:
        EdidProductIdEdit::write(data, pick(productIds, value));
        break;
    case 4:
        EdidRgbOnly::apply(data);
        break;
    case 5:
        value % 4 == 0 ? EdidExtensionDrop::dropAll(data) : EdidExtensionDrop::drop(data, value % 4);
        break;
    case 6:
        EdidRangeLimitsEdit::write(data, pick(limits, value),
                                   value % 2 == 0 ? EdidRangeLimitsEdit::ModeCheck::refuse
                                                  : EdidRangeLimitsEdit::ModeCheck::skip);
        break;
    case 7:
        EdidModeEdit::prefer(data, mode);
        break;
    case 8:
        EdidModeEdit::add(data, CvtTiming::compute(mode.width, mode.height, mode.refreshHz, pick(formulas, value / 6)));
        break;
    default:
        EdidModeEdit::remove(data, mode);
        break;
    }
}

// The loaded blocks as an EDID whose checksums are right.
bool makeEdid(DisplayData& data)
{
    const std::int32_t blocks = std::min<std::int32_t>(data.size() / blockSize, 256);
    if (blocks == 0) {
        return false;
    }
    data.bytes.resize(static_cast<std::size_t>(blocks * blockSize));
    data.repairHeader();
    data.bytes[126] = static_cast<std::uint8_t>(blocks - 1);
    data.fixEdidChecksums();
    return data.isEdid() && data.edidChecksumValid();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    DisplayData data;
    if (!data.loadFile(FuzzTarget::savedInput(input, size)) || !makeEdid(data)) {
        return 0;
    }
    for (std::size_t i = 0; i < std::min(size, maxEdits); ++i) {
        const int kind = input[i] % editKinds;
        if (kind == editKinds - 1) {
            break;
        }
        const DisplayData before = data;
        try {
            applyEdit(data, kind, input[i] / editKinds);
        } catch (const wchar_t* refusal) {
            require(refusal != nullptr && data.bytes == before.bytes);
            continue;
        }
        require(data.isEdid());
        require(data.size() == (data.bytes[126] + 1) * blockSize);
        require(data.edidChecksumValid());
        require(EdidBaseSummary::decode(data).has_value());
    }
    return 0;
}

// Structures longer than a block keeps, as the file commands take them
// whole, and the transfer faults that are no data at all.

#include "DataTestSupport.h"

#include "data/block/DisplayData.h"
#include "data/block/TransferFault.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

// Builds 00 FF FF FF FF FF FF 00 repeated to the given length, with bytes 0 and 7 of every eight
// zero; a length not a multiple of 8 ends partway through a header.
Bytes headerRepeated(std::size_t length)
{
    Bytes bytes;
    for (std::size_t i = 0; i < length; ++i) {
        bytes.push_back(i % 8 == 0 || i % 8 == 7 ? 0x00 : 0xFF);
    }
    return bytes;
}

// loadWholeFile keeps all 512 bytes of an EDID with three extensions, and since the declared
// structure fills the file exactly, there is no tail.
TEST(LongDataTest, WholeFileKeepsEveryBlockOfALongEdid)
{
    DisplayData data;
    ASSERT_TRUE(data.loadWholeFile((dataDir() / "edid-3ext-512.bin").wstring()));
    EXPECT_EQ(data.bytes, blob("edid-3ext-512.bin"));
    EXPECT_EQ(data.fullSize, 512);
    EXPECT_EQ(data.expectedSize(), 512);
    EXPECT_TRUE(data.edidChecksumValid());
    EXPECT_TRUE(data.takeTail().empty());

    // The window's rule stays: a block keeps 256 bytes and says it was cut.
    DisplayData block;
    ASSERT_TRUE(block.loadFile((dataDir() / "edid-3ext-512.bin").wstring()));
    // loadFile caps at maxSize and sets fullSize to maxSize + 1, not to the file's 512: a fullSize
    // past the limit says only that there was more.
    EXPECT_EQ(block.size(), DisplayData::maxSize);
    EXPECT_EQ(block.fullSize, 257);
}

// A 256-byte file holding an EDID without extensions: takeTail shrinks the data to the 128
// declared bytes and hands back the other 128, and a second call finds nothing left.
TEST(LongDataTest, TheTailIsWhatFollowsTheDeclaredStructure)
{
    const Bytes file = blob("edid-no-ext-256-held.bin");
    DisplayData data(file);
    const Bytes tail = data.takeTail();
    EXPECT_EQ(data.size(), 128);
    EXPECT_EQ(tail, Bytes(file.begin() + 128, file.end()));
    EXPECT_TRUE(data.takeTail().empty()) << "nothing left to cut";
}

// The text forms carry a long EDID back, offsets past FF and all.
TEST(LongDataTest, TextFormsCarryEveryByteOfALongEdid)
{
    ScratchFolder folder;
    const DisplayData data(blob("edid-3ext-512.bin"));
    // Each pair is a file name and a pointer to a save member, so one loop body runs the same
    // round trip for both text forms.
    for (const auto& [name, save] :
         {std::pair{"a.dat", &DisplayData::saveDump}, std::pair{"a.txt", &DisplayData::saveHexList}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE((data.*save)((folder / name).wstring()));
        DisplayData back;
        ASSERT_TRUE(back.loadWholeFile((folder / name).wstring()));
        EXPECT_EQ(back.bytes, data.bytes);
    }
}

// A file past the longest structure is taken up to it, and fullSize says
// that there was more.
TEST(LongDataTest, AFileLongerThanAnyStructureIsCutAndSaysSo)
{
    ScratchFolder folder;
    // The file is 100 bytes over maxFileSize. As with loadFile's limit, the data holds maxFileSize
    // bytes and fullSize is one more.
    const Bytes huge(static_cast<std::size_t>(DisplayData::maxFileSize) + 100, 0x5A);
    writeBytes(folder / "huge.bin", huge);
    DisplayData data;
    ASSERT_TRUE(data.loadWholeFile((folder / "huge.bin").wstring()));
    EXPECT_EQ(data.size(), DisplayData::maxFileSize);
    EXPECT_EQ(data.fullSize, DisplayData::maxFileSize + 1);
}

struct FaultCase {
    std::string name;
    Bytes bytes;
    bool fault;
};

class TransferFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(TransferFaultTest, OnlyTheHeaderThroughAWholeBlockIsAFault)
{
    // find returns the address of the static headerRepeated fault or null, so the test compares
    // pointers.
    const TransferFault* found = TransferFault::find(DisplayData(GetParam().bytes));
    EXPECT_EQ(found, GetParam().fault ? &TransferFault::headerRepeated : nullptr);
}

Bytes withByte(Bytes bytes, std::size_t offset, std::uint8_t value)
{
    bytes[offset] = value;
    return bytes;
}

// A fault needs at least one full 128-byte block of repeated headers. 127 bytes are not enough,
// while 300 still count though they end mid-header. One altered byte at 200 breaks the pattern,
// and an all-FF read is not this fault.
INSTANTIATE_TEST_SUITE_P(Blocks, TransferFaultTest,
                         testing::Values(FaultCase{"WholeRead", headerRepeated(256), true},
                                         FaultCase{"OneBlock", headerRepeated(128), true},
                                         FaultCase{"PartialLastHeader", headerRepeated(300), true},
                                         FaultCase{"ShorterThanABlock", headerRepeated(127), false},
                                         FaultCase{"OneByteDiffers", withByte(headerRepeated(256), 200, 0x12), false},
                                         FaultCase{"RealEdid", blob("edid-1ext-valid.bin"), false},
                                         FaultCase{"ErasedEeprom", Bytes(256, 0xFF), false}),
                         CaseName());

} // namespace

#include "DataTestSupport.h"

#include "data/block/DisplayData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

using namespace DataTestSupport;

namespace {

// Blocks that the property runs over: random bytes, and blocks built to
// look like each kind of data, so that recognition and trimming take part.
class BlockGenerator {
public:
    Bytes next()
    {
        switch (pick(0, 4)) {
        case 0:
            return edidLike();
        case 1:
            return displayIdLike();
        case 2:
            return textLike();
        default:
            return randomBytes(static_cast<std::size_t>(pick(1, 256)));
        }
    }

private:
    int pick(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(engine);
    }

    std::uint8_t randomByte()
    {
        return static_cast<std::uint8_t>(pick(0, 255));
    }

    Bytes randomBytes(std::size_t size)
    {
        Bytes bytes(size);
        for (std::uint8_t& b : bytes) {
            b = randomByte();
        }
        return bytes;
    }

    static void checksum(Bytes& bytes, std::size_t offset, std::size_t length)
    {
        std::uint8_t sum = 0;
        for (std::size_t i = offset; i + 1 < offset + length; ++i) {
            sum = static_cast<std::uint8_t>(sum + bytes[i]);
        }
        bytes[offset + length - 1] = static_cast<std::uint8_t>(0 - sum);
    }

    // Base block with or without its header, up to one extension, and
    // sometimes cut or followed by more bytes than declared.
    Bytes edidLike()
    {
        Bytes bytes = randomBytes(static_cast<std::size_t>(pick(1, 2)) * 128);
        const Bytes header = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        std::copy(header.begin(), header.end(), bytes.begin());
        bytes[18] = 0x01;
        bytes[19] = static_cast<std::uint8_t>(pick(0, 4));
        bytes[126] = static_cast<std::uint8_t>(pick(0, 2));
        checksum(bytes, 0, 128);
        if (bytes.size() > 128) {
            checksum(bytes, 128, 128);
        }
        if (pick(0, 3) == 0) {
            bytes[static_cast<std::size_t>(pick(0, 7))] ^= 0x10;
        }
        bytes.resize(static_cast<std::size_t>(pick(128, 256)), randomByte());
        return bytes;
    }

    // One section of data blocks that fit, then maybe random bytes.
    Bytes displayIdLike()
    {
        const int payloadLength = pick(0, 251);
        Bytes bytes = {static_cast<std::uint8_t>(pick(0x10, 0x22)), static_cast<std::uint8_t>(payloadLength),
                       randomByte(), static_cast<std::uint8_t>(pick(0, 1))};
        int left = payloadLength;
        while (left >= 3) {
            const int blockPayload = pick(0, left - 3);
            bytes.push_back(pick(0, 1) == 0 ? 0x00 : 0x20);
            bytes.push_back(randomByte());
            bytes.push_back(static_cast<std::uint8_t>(blockPayload));
            const Bytes payload = randomBytes(static_cast<std::size_t>(blockPayload));
            bytes.insert(bytes.end(), payload.begin(), payload.end());
            left -= 3 + blockPayload;
        }
        bytes.resize(static_cast<std::size_t>(payloadLength) + 5, 0x00);
        checksum(bytes, 0, bytes.size());
        const Bytes tail = randomBytes(static_cast<std::size_t>(pick(0, 256 - static_cast<int>(bytes.size()))));
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    }

    // Raw bytes that are themselves a hex list or a dump.
    Bytes textLike()
    {
        const Bytes content = randomBytes(static_cast<std::size_t>(pick(1, 16)));
        std::string text = pick(0, 1) == 0 ? "data bytes:\r\n\r\n\r\n00 |" : "";
        for (const std::uint8_t b : content) {
            char pair[4];
            std::snprintf(pair, sizeof pair, " %02x", b);
            text += pair;
        }
        return textBytes(text.substr(0, 256));
    }

    std::mt19937 engine{20261216};
};

// The three formats of one block: the text forms give back any bytes; a
// raw file gives them back when no text reader can take it, which a first
// byte of 0x00 makes sure of (it is neither a hexadecimal digit, nor
// whitespace, nor the start of a dump title).
TEST(RoundTripTest, EveryFormatGivesBackTheBlock)
{
    ScratchFolder folder;
    const auto path = (folder / L"round-trip").wstring();
    BlockGenerator generator;
    for (int round = 0; round < 300; ++round) {
        DisplayData block(generator.next());
        block.applySizeLimits();
        ASSERT_GT(block.size(), 0);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(block.size()) + " bytes");

        for (const auto writer : {&DisplayData::saveDump, &DisplayData::saveHexList}) {
            ASSERT_TRUE((block.*writer)(path));
            DisplayData back;
            ASSERT_TRUE(back.loadFile(path));
            EXPECT_EQ(back.bytes, block.bytes);
            EXPECT_EQ(back.fullSize, block.size());
        }

        DisplayData raw(block.bytes);
        raw.bytes[0] = 0x00;
        raw.applySizeLimits();
        ASSERT_TRUE(raw.saveRaw(path));
        EXPECT_EQ(readBytes(path), raw.bytes);
        DisplayData back;
        ASSERT_TRUE(back.loadFile(path));
        EXPECT_EQ(back.bytes, raw.bytes);
        EXPECT_EQ(back.fullSize, raw.size());
    }
}

} // namespace

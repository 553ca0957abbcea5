#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One I2C adapter's /dev/i2c-N, open for transfers. Only the DDC adapters of
// DRM connectors are ever opened: on any other adapter, such as a mainboard's
// SMBus, address 0x50 may be a memory module's SPD EEPROM, and a write there
// can leave the machine unable to boot.
class I2cBus {
public:
    // One part of a transfer, with a 7-bit address. A read fills data, which
    // is sized to the number of bytes wanted.
    struct Message {
        std::uint16_t address;
        bool read;
        std::vector<std::uint8_t> data;
    };

    // Opens /dev/i2c-<adapter>; role says what the adapter is to the user
    // ("the DDC channel of card0-DP-1"). Null when it cannot, with the
    // reason as a sentence in problem and in a few words in state.
    static std::shared_ptr<I2cBus> open(int adapter, const std::wstring& role, std::wstring& problem,
                                        std::wstring& state);
    ~I2cBus();
    I2cBus(const I2cBus&) = delete;
    I2cBus& operator=(const I2cBus&) = delete;

    // The messages as one transfer, with repeated starts between them and
    // one stop at the end. False when the bus or the device refused it.
    bool transfer(std::vector<Message>& messages);
    // True once the driver refused I2C_RDWR: a transfer of one message then
    // goes through I2C_SLAVE and a plain write() or read(), and messages can
    // no longer be combined.
    bool plainTransfers() const;
    const std::string& device() const;

private:
    I2cBus(int descriptor, std::string path);

    bool combinedTransfer(std::vector<Message>& messages);
    bool plainTransfer(Message& message);

    int fd;
    std::string path;
    bool plain = false;
};

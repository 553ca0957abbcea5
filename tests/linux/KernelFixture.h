#pragma once

#include "CliInBed.h"
#include "KernelTestBed.h"

#include "core/DataTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Runs the real oskal-cli on a simulated kernel. Every bed also holds the
// mainboard's SMBus adapter, i2c-0, with a memory module's SPD EEPROM at
// 0x50, linked from no connector: whatever a test does, nothing may open
// that bus, and the test ends with a failure if anything did.
class KernelFixture : public testing::Test {
protected:
    static constexpr int smbusAdapter = 0;

    void SetUp() override;
    void TearDown() override;

    // The kernel part of a scenario, after the SMBus adapter's lines; raises
    // when the scenario cannot be read or a no-node adapter's number is a
    // real device of this machine, which the program would then open.
    void useKernel(const std::string& lines);
    // A new bed in place of the one before, as after a reboot or a new
    // monitor; the scratch folder, and with it the state folder, stays.
    void restartKernel(const std::string& lines);
    CliInBed run(const std::vector<std::string>& words) const;

    // Every call on /dev/i2c-N, from the first one on or from a count taken
    // before.
    std::vector<std::string> log(int adapter, std::size_t from = 0) const;
    // What the EEPROM at an 8-bit address of a bus holds now.
    std::vector<std::uint8_t> eeprom(int adapter, std::uint8_t address = 0xA0) const;

    std::filesystem::path file(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    // The backup folder the program is given through XDG_STATE_HOME.
    std::filesystem::path backupFolder() const;

    void expectSmbusUntouched() const;

    DataTestSupport::ScratchFolder scratch;
    // Set for each run: the state and home folders, in the scratch folder.
    std::map<std::string, std::optional<std::string>> environment;
    std::unique_ptr<KernelTestBed> bed;
};

/*
 * Gives each test a scratch folder and points XDG_STATE_HOME and HOME into it. useKernel builds a
 * KernelTestBed from a scenario that starts with the SMBus adapter and its SPD EEPROM, followed by
 * the test's own lines. run starts the program in that bed, and log and eeprom read back what the
 * bed holds. A test must call useKernel before run, log or eeprom, which dereference bed. TearDown
 * and restartKernel check the SMBus adapter's log before a bed goes away.
 */
#include "KernelFixture.h"

#include "simulator_support/ScenarioText.h"
#include "simulators/common/ScenarioParser.h"

#include <stdexcept>

namespace {

// The start of a DDR4 module's SPD: what answers at 0x50 on an SMBus.
const std::vector<std::uint8_t> spdBytes = {0x23, 0x11, 0x0C, 0x02, 0x85, 0x21, 0x00, 0x08,
                                            0x00, 0x60, 0x00, 0x03, 0x08, 0x0B, 0x80, 0x00};

} // namespace

void KernelFixture::SetUp()
{
    // With XDG_STATE_HOME in the scratch folder, the program's state lands in scratch/state, which
    // is the root of the path backupFolder builds.
    environment = {{"XDG_STATE_HOME", (scratch / "state").string()}, {"HOME", (scratch / "home").string()}};
}

void KernelFixture::TearDown()
{
    // Tests that never called useKernel have no bed and so no log to check.
    if (bed) {
        expectSmbusUntouched();
    }
}

void KernelFixture::expectSmbusUntouched() const
{
    // The log lists every call on /dev/i2c-0, so an empty one means the program never used that
    // bus.
    EXPECT_EQ(log(smbusAdapter), std::vector<std::string>{}) << "the SMBus adapter with the SPD EEPROM was opened";
}

void KernelFixture::useKernel(const std::string& lines)
{
    // The 8-bit address 0xA0 is the 7-bit 0x50 shifted left, so the SPD answers where the
    // namespace comment says.
    const Scenario scenario = ScenarioParser::parse("kernel\nadapter " + std::to_string(smbusAdapter) + "\n"
                                                    + eepromLines(0xA0, spdBytes) + lines);
    for (const Scenario::I2cAdapter& adapter : scenario.kernel.adapters) {
        const std::filesystem::path real = "/dev/i2c-" + std::to_string(adapter.number);
        // Only no-node adapters are checked, because for them the program would reach the host's
        // real device of that number.
        if (adapter.noNode && std::filesystem::exists(real)) {
            throw std::runtime_error(real.string() + " exists on this machine; the scenario must not name it");
        }
    }
    bed = std::make_unique<KernelTestBed>(scenario.kernel);
}

void KernelFixture::restartKernel(const std::string& lines)
{
    // Checked before reset, because the old bed and its log are gone afterwards.
    expectSmbusUntouched();
    bed.reset();
    useKernel(lines);
}

CliInBed KernelFixture::run(const std::vector<std::string>& words) const
{
    return CliInBed::run(*bed, words, scratch.path(), environment);
}

std::vector<std::string> KernelFixture::log(int adapter, std::size_t from) const
{
    const std::vector<std::string> lines = bed->adapter(adapter).log();
    // std::min keeps the start in range: a count of 5 taken from a 3-line log gives an empty
    // vector, not an iterator past the end.
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                                    lines.end());
}

std::vector<std::uint8_t> KernelFixture::eeprom(int adapter, std::uint8_t address) const
{
    // at throws std::out_of_range when the scenario put no device at that address.
    const auto& contents = bed->adapter(adapter).devices().devices().at(address).contents();
    return std::vector<std::uint8_t>(contents.begin(), contents.end());
}

std::filesystem::path KernelFixture::file(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    const auto path = scratch / name;
    DataTestSupport::writeBytes(path, bytes);
    return path;
}

std::filesystem::path KernelFixture::backupFolder() const
{
    return scratch / "state" / "oskal" / "backups";
}

#pragma once

#include "CommandTest.h"
#include "simulator_support/UserBackups.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

// The write commands worked as a user works them, on three monitors of one
// adapter listed by product ID: FIRST, MIDDLE, LAST. The backups the
// test's writes leave in the user's folder go with it.
class WriteCommandTest : public CommandTest {
protected:
    using Bytes = std::vector<std::uint8_t>;

    void SetUp() override;
    void TearDown() override;

    // FIRST, MIDDLE and LAST, each with its own scenario lines.
    static std::string threeMonitors(const std::string& firstMore = {}, const std::string& middleMore = {});

    // The backups made since the test began.
    std::vector<std::filesystem::path> newBackups() const;
    // Reads the selected monitor's EDID, which must be edid.
    void readEdid(const Bytes& edid) const;
    // Write EDID on the selected monitor, answered Yes; the outcome's box
    // is left for the caller.
    void writeEdid() const;
    // Reads LAST's EDID, selects FIRST and writes it there as writeEdid()
    // does; the outcome's box is left for the caller.
    void writeLastIntoFirst() const;
    // Answers the box of a Write EDID that failed to write, which must say
    // so and name the backup; returns the backup's path.
    std::filesystem::path answerWriteFailure() const;

    static const Bytes first;
    static const Bytes middle;
    static const Bytes last;
    static constexpr wchar_t question[] = L"Are you sure you want to write the data to the display?";
    static constexpr wchar_t backupLine[] = L"\nThe display's previous data are saved in ";

private:
    const std::filesystem::path backupFolder = userBackupFolder();
    std::set<std::filesystem::path> earlierBackups;
};

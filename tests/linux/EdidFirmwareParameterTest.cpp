// The kernel's drm.edid_firmware as the running kernel took it from its
// command line, and as install and remove change it.

#include "display/linux/EdidFirmwareParameter.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One command line and what fromCommandLine must find in it. The name becomes the test's name
// through CaseName.
struct ReadCase {
    const char* name;
    // Some lines end in a newline, which must not become part of the last value. In
    // TheLastOccurrenceWins the expected entry is "HDMI-A-1:edid/last.bin" without it.
    std::string commandLine;
    // The parameter as found; nothing when the line holds none.
    std::optional<std::string> parameter;
    // The entry for HDMI-A-1.
    std::optional<std::string> entry;
};

class EdidFirmwareParameterReadTest : public testing::TestWithParam<ReadCase> {};

// Presence must match first, because the text and the entry are only defined for a parameter that
// was found.
TEST_P(EdidFirmwareParameterReadTest, ReadsItAsTheKernelDoes)
{
    const std::optional<EdidFirmwareParameter> found = EdidFirmwareParameter::fromCommandLine(GetParam().commandLine);
    ASSERT_EQ(found.has_value(), GetParam().parameter.has_value());
    if (found) {
        EXPECT_EQ(found->text(), *GetParam().parameter);
        EXPECT_EQ(found->entryFor("HDMI-A-1"), GetParam().entry);
    }
}

// A later occurrence on the line replaces an earlier one whole, so DP-2's entry hides HDMI-A-1's.
// Within one comma list, the connector's first entry wins over later ones and over entries without
// a connector. Among entries without a connector, the last counts. Empty items between commas
// vanish from text(). Names match whole, so HDMI-A-10 and HDMI-A miss HDMI-A-1. Quotes are
// removed, words after "--" are not read, and an empty value is still a parameter found, with no
// entry.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, EdidFirmwareParameterReadTest,
    testing::Values(ReadCase{"None", "BOOT_IMAGE=/vmlinuz root=/dev/sda1 ro quiet\n", std::nullopt, std::nullopt},
                    ReadCase{"OneEntry", "ro drm.edid_firmware=HDMI-A-1:edid/a.bin quiet\n",
                             "drm.edid_firmware=HDMI-A-1:edid/a.bin", "HDMI-A-1:edid/a.bin"},
                    ReadCase{"TheLastOccurrenceWins",
                             "drm.edid_firmware=HDMI-A-1:edid/first.bin ro drm.edid_firmware=HDMI-A-1:edid/last.bin\n",
                             "drm.edid_firmware=HDMI-A-1:edid/last.bin", "HDMI-A-1:edid/last.bin"},
                    ReadCase{"ALaterOneForAnotherConnectorHidesAnEarlierOne",
                             "drm.edid_firmware=HDMI-A-1:edid/a.bin drm.edid_firmware=DP-2:edid/b.bin",
                             "drm.edid_firmware=DP-2:edid/b.bin", std::nullopt},
                    ReadCase{"ACommaList", "drm.edid_firmware=DP-2:edid/b.bin,HDMI-A-1:edid/a.bin",
                             "drm.edid_firmware=DP-2:edid/b.bin,HDMI-A-1:edid/a.bin", "HDMI-A-1:edid/a.bin"},
                    ReadCase{"AConnectorIsNamedWhole", "drm.edid_firmware=HDMI-A-10:edid/b.bin,HDMI-A:edid/c.bin",
                             "drm.edid_firmware=HDMI-A-10:edid/b.bin,HDMI-A:edid/c.bin", std::nullopt},
                    ReadCase{"AnEntryWithoutConnectorIsForEveryOther", "drm.edid_firmware=DP-2:edid/b.bin,edid/any.bin",
                             "drm.edid_firmware=DP-2:edid/b.bin,edid/any.bin", "edid/any.bin"},
                    ReadCase{"TheConnectorsOwnEntryComesBeforeOneForEvery",
                             "drm.edid_firmware=edid/any.bin,HDMI-A-1:edid/a.bin,HDMI-A-1:edid/second.bin",
                             "drm.edid_firmware=edid/any.bin,HDMI-A-1:edid/a.bin,HDMI-A-1:edid/second.bin",
                             "HDMI-A-1:edid/a.bin"},
                    ReadCase{"TheLastEntryForEveryCounts", "drm.edid_firmware=edid/one.bin,,edid/two.bin",
                             "drm.edid_firmware=edid/one.bin,edid/two.bin", "edid/two.bin"},
                    ReadCase{"TheNameBeforeLinux415", "drm_kms_helper.edid_firmware=HDMI-A-1:edid/a.bin",
                             "drm_kms_helper.edid_firmware=HDMI-A-1:edid/a.bin", "HDMI-A-1:edid/a.bin"},
                    ReadCase{"QuotesAreDropped", "ro \"drm.edid_firmware=HDMI-A-1:edid/a b.bin\" quiet",
                             "drm.edid_firmware=HDMI-A-1:edid/a b.bin", "HDMI-A-1:edid/a b.bin"},
                    ReadCase{"WordsAfterDoubleDashAreInits", "ro -- drm.edid_firmware=HDMI-A-1:edid/a.bin",
                             std::nullopt, std::nullopt},
                    ReadCase{"AnEmptyValue", "drm.edid_firmware=", "drm.edid_firmware=", std::nullopt}),
    CaseName());

// A starting line and the text expected after withEntry and after withoutEntry for HDMI-A-1.
struct ChangeCase {
    const char* name;
    std::string commandLine;
    // With HDMI-A-1:edid/new.bin.
    std::string added;
    // Without HDMI-A-1's entries.
    std::string removed;
};

class EdidFirmwareParameterChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(EdidFirmwareParameterChangeTest, ChangesOnlyTheConnectorsEntry)
{
    // A line without the parameter gives the default one. The None case shows it writes the
    // drm.edid_firmware name.
    const EdidFirmwareParameter parameter =
        EdidFirmwareParameter::fromCommandLine(GetParam().commandLine).value_or(EdidFirmwareParameter());
    // An existing HDMI-A-1 entry is replaced where its first one stands and the later ones are
    // dropped; otherwise the new entry is appended. Entries for other connectors, and entries
    // without a connector, stay.
    EXPECT_EQ(parameter.withEntry("HDMI-A-1", "edid/new.bin").text(), GetParam().added);
    EXPECT_EQ(parameter.withoutEntry("HDMI-A-1").text(), GetParam().removed);
    // empty() must hold exactly when no entry remains, that is when the expected text ends in "=".
    // For example, "drm.edid_firmware=DP-2:edid/b.bin" is not empty.
    EXPECT_EQ(parameter.withoutEntry("HDMI-A-1").empty(), GetParam().removed.ends_with("="));
}

// TheOldNameIsKept shows that the drm_kms_helper name survives both changes, even when no entry is
// left under it.
INSTANTIATE_TEST_SUITE_P(
    Parameters, EdidFirmwareParameterChangeTest,
    testing::Values(
        ChangeCase{"None", "ro quiet", "drm.edid_firmware=HDMI-A-1:edid/new.bin", "drm.edid_firmware="},
        ChangeCase{"AnotherConnectorsEntryStays", "drm.edid_firmware=DP-2:edid/b.bin",
                   "drm.edid_firmware=DP-2:edid/b.bin,HDMI-A-1:edid/new.bin", "drm.edid_firmware=DP-2:edid/b.bin"},
        ChangeCase{"TheEntryIsReplacedWhereItStands",
                   "drm.edid_firmware=HDMI-A-1:edid/old.bin,DP-2:edid/b.bin,HDMI-A-1:edid/unused.bin",
                   "drm.edid_firmware=HDMI-A-1:edid/new.bin,DP-2:edid/b.bin", "drm.edid_firmware=DP-2:edid/b.bin"},
        ChangeCase{"AnEntryForEveryStays", "drm.edid_firmware=edid/any.bin",
                   "drm.edid_firmware=edid/any.bin,HDMI-A-1:edid/new.bin", "drm.edid_firmware=edid/any.bin"},
        ChangeCase{"TheOldNameIsKept", "drm_kms_helper.edid_firmware=HDMI-A-1:edid/old.bin",
                   "drm_kms_helper.edid_firmware=HDMI-A-1:edid/new.bin", "drm_kms_helper.edid_firmware="}),
    CaseName());

} // namespace

/*
 * Supplies the built-in scenario as one text in the line format that ScenarioParser::parse reads:
 * section headers, adapter and gpu lines, display lines and eeprom lines, with '#' starting a
 * comment. The ADL part has two adapters with the same driver path, the first carrying three
 * displays and the second none. The nvapi part has one GPU with displays on outputs 0 and 2.
 * Nothing is checked here: a mistake in the text shows only when it is parsed, as an error naming
 * its scenario line.
 */
#include "simulators/common/DefaultScenario.h"

// The EDIDs are hand-made: plausible timings, sizes and descriptors, with
// correct checksums. QLN, OKL and VSK are invented manufacturer IDs.
const char* defaultScenario()
{
    // The raw literal has no delimiter, so the text must never contain a closing parenthesis
    // directly followed by a double quote, which would end it early. Each word after an eeprom
    // line's address is one hex byte, sixteen to a full line. A display line with no eeprom lines
    // after it adds a display that program is never called for. The addresses 0xA0 and 0xA4 are
    // even, as parseDisplayLine demands, and a gpu display's number is an output bit, so each may
    // appear only once per GPU.
    return R"(# Built-in demonstration scenario: two monitors and one that does not
# answer on an AMD adapter (listed twice by ADL, as it lists one record per
# output), two monitors on an NVIDIA GPU, one of them with a DisplayID.
adl
adapter 0 \Registry\Machine\System\CurrentControlSet\Control\Class\{4d36e968-e325-11ce-bfc1-08002be10318}\0000
    # Quillon Q27: 2560x1440, one CTA-861 extension block.
    display 0
        eeprom 0xA0 00 FF FF FF FF FF FF 00 45 8E 01 27 2D 0A 01 01
        eeprom 0xA0 0C 21 01 04 A5 3C 22 78 3A EE 91 A3 54 4C 99 26
        eeprom 0xA0 0F 50 54 21 08 00 D1 C0 81 C0 B3 00 01 01 01 01
        eeprom 0xA0 01 01 01 01 01 01 56 5E 00 A0 A0 A0 29 50 30 20
        eeprom 0xA0 35 00 55 50 21 00 00 1A 00 00 00 FD 00 30 4B 1E
        eeprom 0xA0 A0 19 01 0A 20 20 20 20 20 20 00 00 00 FC 00 51
        eeprom 0xA0 75 69 6C 6C 6F 6E 20 51 32 37 0A 20 00 00 00 FF
        eeprom 0xA0 00 51 32 37 41 32 33 30 30 31 32 33 34 35 01 D0
        eeprom 0xA0 02 03 18 F1 45 90 04 03 02 01 23 09 07 07 83 01
        eeprom 0xA0 00 00 65 03 0C 00 10 00 02 3A 80 18 71 38 2D 40
        eeprom 0xA0 58 2C 45 00 55 50 21 00 00 1E 00 00 00 00 00 00
        eeprom 0xA0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        eeprom 0xA0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        eeprom 0xA0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        eeprom 0xA0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        eeprom 0xA0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3A
    # Office 24: 1920x1080, base block only.
    display 1
        eeprom 0xA0 00 FF FF FF FF FF FF 00 3D 6C 02 24 39 30 00 00
        eeprom 0xA0 28 1F 01 04 A5 35 1E 78 3A EE 91 A3 54 4C 99 26
        eeprom 0xA0 0F 50 54 21 08 00 D1 C0 81 C0 01 01 01 01 01 01
        eeprom 0xA0 01 01 01 01 01 01 02 3A 80 18 71 38 2D 40 58 2C
        eeprom 0xA0 45 00 0F 28 21 00 00 1E 00 00 00 FD 00 32 4B 1E
        eeprom 0xA0 53 11 01 0A 20 20 20 20 20 20 00 00 00 FC 00 4F
        eeprom 0xA0 66 66 69 63 65 20 32 34 0A 20 20 20 00 00 00 FF
        eeprom 0xA0 00 4F 4B 32 34 4C 32 31 30 30 30 37 33 31 00 9C
    # Switched off: no device answers.
    display 2
adapter 1 \Registry\Machine\System\CurrentControlSet\Control\Class\{4d36e968-e325-11ce-bfc1-08002be10318}\0000
nvapi
gpu
    # Quillon Q32U: 3840x2160, one CTA-861 extension block, and a
    # DisplayID 2.0 section with its product identification.
    display 0
        eeprom 0xA0 00 FF FF FF FF FF FF 00 45 8E 01 32 31 0B 02 02
        eeprom 0xA0 03 22 01 04 A5 46 27 78 3A EE 91 A3 54 4C 99 26
        eeprom 0xA0 0F 50 54 21 08 00 D1 C0 81 C0 01 01 01 01 01 01
        eeprom 0xA0 01 01 01 01 01 01 4D D0 00 A0 F0 70 3E 80 30 20
        eeprom 0xA0 35 00 B9 88 21 00 00 1A 00 00 00 FD 00 28 3C 1E
        eeprom 0xA0 8C 36 01 0A 20 20 20 20 20 20 00 00 00 FC 00 51
        eeprom 0xA0 75 69 6C 6C 6F 6E 20 51 33 32 55 0A 00 00 00 FF
        eeprom 0xA0 00 51 33 32 55 32 34 30 30 30 34 37 31 31 01 CC
        eeprom 0xA0 02 03 18 F1 45 90 04 03 02 01 23 09 07 07 83 01
        eeprom 0xA0 00 00 65 03 0C 00 10 00 02 3A 80 18 71 38 2D 40
        eeprom 0xA0 58 2C 45 00 B9 88 21 00 00 1E 00 00 00 00 00 00
        eeprom 0xA0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        eeprom 0xA0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        eeprom 0xA0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        eeprom 0xA0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        eeprom 0xA0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 9E
        eeprom 0xA4 20 32 03 00 20 00 18 5C 3A 7F 01 32 67 12 00 00
        eeprom 0xA4 03 18 0C 51 75 69 6C 6C 6F 6E 20 51 33 32 55 22
        eeprom 0xA4 00 14 01 23 08 83 FF 0E 9F 00 30 00 1F 00 6F 08
        eeprom 0xA4 3D 00 03 00 04 00 E1
    # Studio 22: 1680x1050, base block only.
    display 2
        eeprom 0xA0 00 FF FF FF FF FF FF 00 5A 6B 10 22 4E 61 BC 00
        eeprom 0xA0 14 1D 01 04 A5 2F 1E 78 3A EE 91 A3 54 4C 99 26
        eeprom 0xA0 0F 50 54 21 08 00 B3 00 81 80 01 01 01 01 01 01
        eeprom 0xA0 01 01 01 01 01 01 7C 2E 90 A0 60 1A 1E 40 30 20
        eeprom 0xA0 36 00 DA 28 11 00 00 1A 00 00 00 FD 00 38 4B 1E
        eeprom 0xA0 41 0C 01 0A 20 20 20 20 20 20 00 00 00 FC 00 53
        eeprom 0xA0 74 75 64 69 6F 20 32 32 0A 20 20 20 00 00 00 FF
        eeprom 0xA0 00 56 53 32 32 4B 31 39 30 38 35 35 32 33 00 38
)";
}

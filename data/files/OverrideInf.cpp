/*
 * Builds the text of a monitor INF that installs an EDID override, as one string with CR LF line
 * ends. It has a comment header with the install and removal steps, then the Version and
 * Manufacturer sections. One models section per platform maps MONITOR\productId to a shared
 * install section. An AddReg section holds one line per 128-byte block, and a Strings section
 * names the provider and the monitor. The text is only returned, never written out.
 */
#include "data/files/OverrideInf.h"

#include "data/block/DisplayDataLayout.h"
#include "data/block/TextChars.h"

#include <cstdint>

namespace {

constexpr auto blockSize = static_cast<std::size_t>(EdidLayout::blockSize);

// INF strings are quoted; a quote inside is doubled, and the name is kept
// to printable ASCII so that the file reads the same in any code page.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (c == '"') {
            out += "\"\"";
        } else if (TextChars::isPrintable(byte) || c == ' ') {
            out += c;
        }
    }
    return out + "\"";
}

// HKR,EDID_OVERRIDE,"<block>",0x01 (FLG_ADDREG_BINVALUETYPE), then the
// block's bytes, a line continued with a backslash every few bytes.
std::string addRegLine(const DisplayData& edid, std::size_t block)
{
    std::string line = "HKR,EDID_OVERRIDE,\"" + std::to_string(block) + "\",0x01";
    for (std::size_t i = 0; i < blockSize; ++i) {
        // With 16 bytes per line, a 128-byte block gives 8 continued lines of 16 values, and the
        // value list begins on the line after the value name.
        line += i % OverrideInf::bytesPerLine == 0 ? ",\\\r\n    0x" : ",0x";
        // Block 1's first byte is bytes[128].
        TextChars::appendHexByte(line, edid.bytes[block * blockSize + i]);
    }
    return line + "\r\n";
}

std::string header(const std::string& productId, const std::string& fileName)
{
    return "; EDID override for the monitor " + productId
        + ", written by oskal-cli.\r\n"
          ";\r\n"
          "; To install it, in an administrator's command prompt:\r\n"
          ";     pnputil /add-driver "
        + fileName
        + " /install\r\n"
          "; then restart the graphics driver (Win+Ctrl+Shift+B), sign in again or reboot.\r\n"
          "; Device Manager's \"Update driver\" for the monitor, with this folder, does the same.\r\n"
          ";\r\n"
          "; Signing: Windows installs a driver package only with a catalog file (.cat)\r\n"
          "; signed by a certificate the machine trusts, and pnputil may refuse this INF\r\n"
          "; without one. Make the catalog (Inf2Cat), sign it (SignTool), name it in\r\n"
          "; CatalogFile= below; or let oskal-cli override install write the same\r\n"
          "; registry values directly.\r\n"
          ";\r\n"
          "; To remove it, uninstall the monitor's driver package (pnputil /enum-drivers\r\n"
          "; names it oemN.inf; pnputil /delete-driver oemN.inf /uninstall).\r\n\r\n";
}

} // namespace

std::string OverrideInf::text(const DisplayData& edid, const std::string& productId, const std::string& fileName,
                              const std::string& date)
{
    std::string name;
    // An EDID without a product name is named by its product ID in the Strings section.
    if (!edid.productName(name)) {
        name = productId;
    }
    std::string inf = header(productId, fileName);
    inf += "[Version]\r\n"
           "Signature=\"$WINDOWS NT$\"\r\n"
           "Class=Monitor\r\n"
           "ClassGUID={4d36e96e-e325-11ce-bfc1-08002be10318}\r\n"
           "Provider=%Provider%\r\n"
           "DriverVer="
        + date
        + ",1.0.0.0\r\n"
          ";CatalogFile="
        + productId
        + ".cat\r\n\r\n"
          "[Manufacturer]\r\n"
          "%Provider%=Override,NTx86,NTamd64,NTarm64\r\n\r\n";
    // Each platform listed in the Manufacturer section needs its own models section with the same
    // hardware ID.
    for (const char* platform : {"NTx86", "NTamd64", "NTarm64"}) {
        inf +=
            std::string("[Override.") + platform + "]\r\n%Monitor%=Override.Install,MONITOR\\" + productId + "\r\n\r\n";
    }
    inf += "[Override.Install]\r\n\r\n"
           "[Override.Install.HW]\r\n"
           "AddReg=Override.AddReg\r\n\r\n"
           "[Override.AddReg]\r\n";
    // A 256-byte EDID gives the values "0" and "1", counted from 0 like the blocks.
    for (std::size_t block = 0; block < edid.bytes.size() / blockSize; ++block) {
        inf += addRegLine(edid, block);
    }
    inf += "\r\n[Strings]\r\n"
           "Provider=\"Oskal\"\r\n"
           "Monitor="
        + quoted(name + " (EDID override)") + "\r\n";
    return inf;
}

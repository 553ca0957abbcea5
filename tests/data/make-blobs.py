#!/usr/bin/env python3
"""Writes the hand-made test blobs of this folder and its README.

Every blob is built here from first principles (EDID and DisplayID byte
layouts), so running the script again gives the same files byte for byte.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
HEADER = bytes([0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00])
CRLF = "\r\n"

blobs = []  # (name, description, content)


def blob(name, description, content):
    if isinstance(content, str):
        content = content.encode("latin-1")
    blobs.append((name, description, bytes(content)))


def checksummed(data):
    """Sets the last byte so that the whole range sums to 0 modulo 256."""
    data = bytearray(data)
    data[-1] = (-sum(data[:-1])) & 0xFF
    return data


def text_descriptor(tag, text):
    """An 18-byte display descriptor: 00 00 00 tag 00, then 13 text bytes."""
    body = text.encode("latin-1")
    if len(body) < 13:
        body += b"\n" + b" " * (12 - len(body))
    assert len(body) == 13
    return bytes([0, 0, 0, tag, 0]) + body


DETAILED_TIMING = bytes([0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58,
                         0x2C, 0x45, 0x00, 0x56, 0x50, 0x21, 0x00, 0x00, 0x1E])
RANGE_LIMITS = bytes([0, 0, 0, 0xFD, 0, 0x38, 0x4C, 0x1E, 0x53, 0x11, 0x00, 0x0A,
                      0x20, 0x20, 0x20, 0x20, 0x20, 0x20])
DUMMY_DESCRIPTOR = bytes([0, 0, 0, 0x10, 0] + [0] * 13)


def edid_base(extensions=0, manufacturer="OSK", code=0x1234, revision=4,
              descriptors=None):
    packed = 0
    for letter in manufacturer:
        packed = packed << 5 | (ord(letter) - 0x40)
    if descriptors is None:
        descriptors = [DETAILED_TIMING, RANGE_LIMITS,
                       text_descriptor(0xFC, "OSKAL TEST"),
                       text_descriptor(0xFF, "OSK0001")]
    data = bytearray(HEADER)
    data += bytes([packed >> 8, packed & 0xFF, code & 0xFF, code >> 8])
    data += bytes([0x01, 0x00, 0x00, 0x00, 0x01, 0x1E, 0x01, revision])
    data += bytes([0xA5, 0x3C, 0x22, 0x78, 0x3A])
    data += bytes([0xEE, 0x95, 0xA3, 0x54, 0x4C, 0x99, 0x26, 0x0F, 0x50, 0x54])
    data += bytes([0x21, 0x08, 0x00]) + bytes([0x01, 0x01] * 8)
    for descriptor in descriptors:
        data += descriptor
    data += bytes([extensions, 0])
    assert len(data) == 128
    return checksummed(data)


def cta_extension(timings_offset=0x04 + 11):
    data = bytearray([0x02, 0x03, timings_offset, 0x70])
    data += bytes([0x48, 0x90, 0x04, 0x03, 0x01, 0x20, 0x12, 0x13, 0x1F])  # video
    data += bytes([0x23, 0x09, 0x07, 0x07])  # audio
    data += DETAILED_TIMING
    data += bytes(128 - len(data))
    return checksummed(data)


def displayid_section(version, blocks, extensions=0, product_type=0x03,
                      payload_length=None):
    payload = b"".join(blocks)
    n = len(payload) if payload_length is None else payload_length
    data = bytearray([version, n, product_type, extensions]) + payload
    data += bytes(n + 5 - len(data))
    return checksummed(data)


def data_block(tag, payload, revision=0, declared=None):
    return bytes([tag, revision, len(payload) if declared is None else declared]) + payload


def product_block(tag, manufacturer, code, name=b"", name_length=None, payload_length=None):
    payload = bytearray(manufacturer) + bytes([code & 0xFF, code >> 8])
    payload += bytes([0x01, 0x00, 0x00, 0x00, 0x05, 0x22])  # serial, week, year
    payload += bytes([len(name) if name_length is None else name_length]) + name
    if payload_length is not None:
        payload = payload[:payload_length]
    return data_block(tag, bytes(payload))


def dump_text(title, data):
    lines = [title, "0x   " + " ".join("%02X" % i for i in range(16)), "    " + "-" * 48]
    for row in range(0, len(data), 16):
        lines.append("%02X | " % row + " ".join("%02X" % b for b in data[row:row + 16]))
    return CRLF.join(lines) + CRLF


def hex_list_text(data):
    rows = [" ".join("%02X" % b for b in data[row:row + 16]) for row in range(0, len(data), 16)]
    return CRLF.join(rows) + CRLF


# EDID ------------------------------------------------------------------

base = edid_base()
blob("edid-no-ext-valid.bin", "128-byte EDID 1.4 (manufacturer OSK, product 1234, name OSKAL TEST), no extension, checksum right.", base)

edid_1ext = edid_base(extensions=1) + cta_extension()
blob("edid-1ext-valid.bin", "256-byte EDID 1.4 with one CTA-861 extension block; both checksums right.", edid_1ext)

# The timing offset right after the video (9 bytes) and audio (4 bytes)
# data blocks, so that the block's detailed timing is read where it is.
edid_cta_timing = edid_base(extensions=1) + cta_extension(timings_offset=0x04 + 13)
blob("edid-1ext-cta-timing.bin", "edid-1ext-valid.bin whose CTA-861 block's timing offset (17) follows its video and audio data blocks: 1920x1080@60 in the base block and in the CTA-861 block.", edid_cta_timing)

blob("edid-no-range-limits.bin", "128-byte EDID 1.4 without range limits: 1920x1080@60, name OSKAL TEST, serial text OSK0001 and one unused descriptor.",
     edid_base(descriptors=[DETAILED_TIMING, DUMMY_DESCRIPTOR, text_descriptor(0xFC, "OSKAL TEST"),
                            text_descriptor(0xFF, "OSK0001")]))

damaged = bytearray(base)
damaged[3] = 0x00
blob("edid-damaged-header.bin", "edid-no-ext-valid.bin with header byte 3 cleared: checksums right once the header is put back.", damaged)

# A 360 Hz monitor: EDID 1.4 range limits whose maximum vertical rate is
# 105 + 255 (byte 4 = 02), clock 600 MHz, limits only; an unused descriptor
# free for an added mode.
RANGE_LIMITS_360 = bytes([0, 0, 0, 0xFD, 0x02, 0x30, 0x69, 0x1E, 0xA0, 0x3C, 0x01, 0x0A,
                          0x20, 0x20, 0x20, 0x20, 0x20, 0x20])
offsets_360 = edid_base(descriptors=[DETAILED_TIMING, RANGE_LIMITS_360,
                                     text_descriptor(0xFC, "OSKAL 360"), DUMMY_DESCRIPTOR])
blob("edid-range-offsets-360hz.bin", "128-byte EDID 1.4 of a 360 Hz monitor: range limits 48-360 Hz (maximum through the +255 offset flag, byte 4 = 02), 30-160 kHz, 600 MHz; one unused descriptor.", offsets_360)

blank_ff = edid_base(extensions=1) + bytes([0xFF] * 128)
blob("edid-1ext-blank-ff.bin", "EDID declaring one extension whose block is all FF (unprogrammed EEPROM page).", blank_ff)

blank_zero = edid_base(extensions=1) + bytes(128)
blob("edid-1ext-blank-zero.bin", "EDID declaring one extension whose block is all 00 (erased EEPROM page).", blank_zero)

blob("edid-1ext-partial.bin", "edid-1ext-valid.bin cut to 200 bytes: extension block 1 is partial.", edid_1ext[:200])

header_copy = edid_base(extensions=1) + edid_base(extensions=1)
blob("edid-1ext-header-copy.bin", "EDID whose extension block repeats the base block (a header copy).", header_copy)

bad = bytearray(edid_1ext)
bad[127] ^= 0x55
bad[255] ^= 0xAA
blob("edid-bad-checksums.bin", "edid-1ext-valid.bin with both checksum bytes damaged.", bad)

blob("edid-no-ext-256-held.bin", "EDID declaring no extension followed by a CTA-861 block: 256 bytes held.", edid_base() + cta_extension())

blob("edid-3ext-256-held.bin", "EDID declaring three extensions of which only the first is held (256 bytes).", edid_base(extensions=3) + cta_extension())

whole512 = edid_base(extensions=3) + cta_extension() * 3
blob("edid-3ext-512.bin", "EDID declaring three extensions, all held: 512 bytes, as E-DDC reads them.", whole512)

blob("edid-2ext-384.bin", "EDID declaring two extensions, all held: 384 bytes, an E-DDC EDID past one address's 256.",
     edid_base(extensions=2) + cta_extension() * 2)

bad512 = bytearray(whole512)
bad512[127] ^= 0x11
bad512[511] ^= 0x22
blob("edid-3ext-512-bad-checksums.bin", "edid-3ext-512.bin with the checksums of the base block and of extension block 3 damaged.", bad512)

blob("edid-header-repeated.bin", "The EDID header repeated through 256 bytes: what some adapters return in place of the EEPROM's bytes.", HEADER * 32)

blob("edid-name-fe-only.bin", "EDID with no product name descriptor but a data string (FE) descriptor OSKAL DATA.",
     edid_base(descriptors=[DETAILED_TIMING, RANGE_LIMITS, text_descriptor(0xFE, "OSKAL DATA"), DUMMY_DESCRIPTOR]))

blob("edid-no-name.bin", "EDID with neither a product name (FC) nor a data string (FE) descriptor.",
     edid_base(descriptors=[DETAILED_TIMING, RANGE_LIMITS, text_descriptor(0xFF, "OSK0001"), DUMMY_DESCRIPTOR]))

blob("edid-name-13-chars.bin", "EDID whose product name fills all 13 descriptor bytes (OSKAL MONITOR, no LF).",
     edid_base(descriptors=[DETAILED_TIMING, RANGE_LIMITS, text_descriptor(0xFC, "OSKAL MONITOR"), DUMMY_DESCRIPTOR]))

not_display = bytearray(text_descriptor(0xFC, "FAKE NAME"))
not_display[4] = 0x01
blob("edid-name-fake-descriptor.bin", "EDID whose first FC descriptor has byte 4 = 01 (not a display descriptor); the real name MONITOR follows.",
     edid_base(descriptors=[DETAILED_TIMING, bytes(not_display), text_descriptor(0xFC, "MONITOR"), DUMMY_DESCRIPTOR]))

zero_vendor = bytearray(base)
zero_vendor[8:10] = b"\x00\x00"
blob("edid-manufacturer-zero.bin", "edid-no-ext-valid.bin with manufacturer bytes 00 00 (checksum redone).", checksummed(zero_vendor))

# DisplayID -------------------------------------------------------------

did12 = displayid_section(0x12, [product_block(0x00, b"XYZ", 0xBEEF, b"OSKAL DID")])
blob("displayid-v12-product-block.bin", "DisplayID 1.2 section with a product identification block (tag 00): XYZ, product BEEF, name OSKAL DID.", did12)

blob("displayid-v12-oui-tag20.bin", "DisplayID 1.2 section whose product block carries tag 20 and the letters XYZ.",
     displayid_section(0x12, [product_block(0x20, b"XYZ", 0xBEEF, b"OSKAL DID")]))

blob("displayid-v20-product-block.bin", "DisplayID 2.0 section with a product identification block (tag 20), OUI 00 1B 2C, product 5678, name OSKAL V2.",
     displayid_section(0x20, [data_block(0x21, bytes(9)), product_block(0x20, b"\x00\x1B\x2C", 0x5678, b"OSKAL V2")]))

blob("displayid-v20-legacy-tag.bin", "DisplayID 2.0 section holding only a tag 00 product block (ABC, product 0042, name LEGACY).",
     displayid_section(0x20, [product_block(0x00, b"ABC", 0x0042, b"LEGACY")]))

blob("displayid-overrun-block.bin", "DisplayID 1.2 section whose last data block declares a payload running past the checksum byte.",
     displayid_section(0x12, [product_block(0x00, b"XYZ", 0xBEEF), data_block(0x03, bytes(4), declared=20)]))

blob("displayid-payload-252.bin", "257 bytes starting like a DisplayID section of payload length 252 (a 257-byte section).",
     bytes([0x12, 252, 0x03, 0x00]) + bytes(253))

full = displayid_section(0x12, [product_block(0x00, b"XYZ", 0xBEEF, b"PART ONE")], extensions=1, payload_length=251)
blob("displayid-2sections-256-held.bin", "DisplayID 1.2 first section of 256 bytes declaring one more section, which is not held.", full)

blob("displayid-empty-section.bin", "Smallest DisplayID 1.2 section: five bytes, no data block.", displayid_section(0x12, []))

blob("displayid-short-name.bin", "DisplayID 1.2 product block of payload 17 whose name length byte says 20: five name bytes.",
     displayid_section(0x12, [product_block(0x00, b"XYZ", 0xBEEF, b"SHORT", name_length=20)]))

blob("displayid-product-payload4.bin", "DisplayID 1.2 product block with a 4-byte payload: too short for a product ID.",
     displayid_section(0x12, [product_block(0x00, b"XYZ", 0xBEEF, payload_length=4)]))

blob("displayid-product-payload11.bin", "DisplayID 1.2 product block with an 11-byte payload: product ID but no name.",
     displayid_section(0x12, [product_block(0x00, b"XYZ", 0xBEEF, payload_length=11)]))

# Other data and text files --------------------------------------------

blob("data-300-bytes.bin", "300 bytes that are neither EDID nor DisplayID (byte i = i*7+5 modulo 256).",
     bytes(((i * 7 + 5) & 0xFF) for i in range(300)))

twenty = bytes(range(20))
blob("data-20-bytes.dat", "The bytes 00-13 saved in the dump format.", dump_text("DATA BYTES:", twenty))
blob("data-20-bytes.txt", "The bytes 00-13 saved in the hex list format.", hex_list_text(twenty))
blob("edid-1ext-valid.dat", "edid-1ext-valid.bin saved in the dump format.", dump_text("EDID BYTES:", edid_1ext))
blob("edid-1ext-valid.txt", "edid-1ext-valid.bin saved in the hex list format.", hex_list_text(edid_1ext))
blob("hexlist-prefixed-commas.txt", "Hex list 0x00, 0xFF, 0xff: prefixes, commas, mixed case.", "0x00, 0xFF, 0xff\n")
blob("hexlist-run-no-separators.txt", "The EDID header as one run of digits without separators.", "00FFFFFFFFFFFF00")
blob("hexlist-odd-digit.txt", "Hex list ending in a lone digit: not a hex list, so loaded raw.", "00 FF A" + CRLF)
blob("dump-lowercase-title.dat", "Dump of three bytes whose title line is in lowercase.",
     "data bytes:" + CRLF + "0x   00" + CRLF + "    --" + CRLF + "00 | 0A 0B 0C" + CRLF)
blob("dump-title-colon.dat", "Dump whose first word is EDID: (with the colon): not a dump.",
     "EDID: BYTES" + CRLF + "0x   00" + CRLF + "    --" + CRLF + "00 | 0A 0B 0C" + CRLF)
blob("dump-bad-offset.dat", "Dump of 20 bytes whose second row offset reads 11 instead of 10.",
     dump_text("DATA BYTES:", twenty).replace("10 | ", "11 | "))
blob("dump-empty-last-row.dat", "Dump of 32 bytes followed by a row holding only the offset 20 and the bar.",
     dump_text("DATA BYTES:", bytes(range(32))) + "20 |" + CRLF)

# A made-up EDID collection ------------------------------------------------
# Laid out as the public collections are, {Analog,Digital}/<vendor
# name>/<product ID>/<id>, each entry a hex dump under "edid-decode (hex):"
# above a line of dashes and a decoded text (a short stand-in here), and the
# same EDIDs as a loose tree of files in every format. Group A (3 entries)
# and C (2 entries) are two EDIDs of OSK1234, B (1 entry) is A revised a
# year later; every entry carries a serial number of its own. OSK5678 is a
# 384-byte EDID in the collection's newer form, raw rows first: three units
# of one model, made in other weeks and years, and one entry cut short.

collection = []  # (path under collection/, content)


def entry(path, content):
    if isinstance(content, str):
        content = content.encode("latin-1")
    collection.append((path, bytes(content)))


def serial_text(text):
    body = text.encode("latin-1")
    return body + (b"\n" + b" " * (12 - len(body)) if len(body) < 13 else b"")


def with_serial(data, number, text, made=None):
    """data with number in bytes 12-15, text in its FF descriptor and, when
    given, made (week, year) in bytes 16-17."""
    data = bytearray(data)
    data[12:16] = number.to_bytes(4, "little")
    if made is not None:
        data[16:18] = bytes([made[0], made[1] - 1990])
    for offset in (54, 72, 90, 108):
        if data[offset:offset + 5] == bytes([0, 0, 0, 0xFF, 0]):
            data[offset + 5:offset + 18] = serial_text(text)
    data[:128] = checksummed(data[:128])
    return bytes(data)


def collection_text(data, serial):
    rows = [" ".join("%02x" % b for b in data[row:row + 16]) for row in range(0, len(data), 16)]
    decoded = ["Block 0, Base EDID:", "  Manufacturer: OSK", "  Serial Number: %d" % serial,
               "Checksum: 0x%02x" % data[127]]
    return "\n".join(["edid-decode (hex):", ""] + rows + ["", "-" * 16, ""] + decoded) + "\n"


def raw_collection_text(data, serial):
    """The newer form: the raw bytes in rows of 32 digits, then the dump."""
    rows = ["".join("%02x" % b for b in data[row:row + 16]) for row in range(0, len(data), 16)]
    return "\n".join(["EDID (hex):"] + rows + [""]) + "\n" + collection_text(data, serial)


GROUP_A = edid_base(extensions=1) + cta_extension()
GROUP_B = bytearray(GROUP_A)
GROUP_B[17] = 0x1F  # made in 2021 instead of 2020,
GROUP_B[21] = 0x3D  # with a screen a centimetre wider
GROUP_B = bytes(checksummed(GROUP_B[:128])) + GROUP_B[128:]
GROUP_C = bytes(edid_base())
FOREIGN = bytes(edid_base(manufacturer="QLN", code=0x2701))
ANALOG = bytearray(edid_base(manufacturer="OSK", code=0x0042))
ANALOG[20] = 0x0E  # analog input
ANALOG = bytes(checksummed(ANALOG))


def damaged_checksum(data):
    data = bytearray(data)
    data[127] ^= 0x5A
    return bytes(data)


products = "layout/Digital/Oskal Labs/OSK1234/"
for ident, group, serial in [("1A2B3C4D5E6F", GROUP_A, 1001), ("2B3C4D5E6F70", GROUP_A, 1002),
                             ("3C4D5E6F7081", GROUP_A, 1003), ("4D5E6F708192", GROUP_B, 1004),
                             ("5E6F708192A3", GROUP_C, 1005), ("6F708192A3B4", GROUP_C, 1006)]:
    entry(products + ident, collection_text(with_serial(group, serial, "OSK%d" % serial), serial))
entry(products + "708192A3B4C5", collection_text(damaged_checksum(with_serial(GROUP_A, 1007, "OSK1007")), 1007))
entry(products + "8192A3B4C5D6", collection_text(with_serial(FOREIGN, 1008, "QLN1008"), 1008))
entry(products + "92A3B4C5D6E7", "edid-decode (hex):\n\nnot a hex row\n\n----------------\n")
entry("layout/Digital/Quillon/QLN2701/A3B4C5D6E7F8", collection_text(with_serial(FOREIGN, 1009, "QLN1009"), 1009))
entry("layout/Analog/Oskal Labs/OSK0042/B4C5D6E7F809", collection_text(with_serial(ANALOG, 1010, "OSK1010"), 1010))

entry("loose/a-2001.bin", with_serial(GROUP_A, 2001, "OSK2001"))
entry("loose/sub/a-2002.txt", hex_list_text(with_serial(GROUP_A, 2002, "OSK2002")))
entry("loose/sub/deeper/a-2003", collection_text(with_serial(GROUP_A, 2003, "OSK2003"), 2003))
entry("loose/b-2004.dat", dump_text("EDID BYTES:", with_serial(GROUP_B, 2004, "OSK2004")))
entry("loose/c-2005.txt", ", ".join("0x%02X" % b for b in with_serial(GROUP_C, 2005, "OSK2005")) + "\n")
entry("loose/sub/c-2006", collection_text(with_serial(GROUP_C, 2006, "OSK2006"), 2006))
entry("loose/damaged-a.bin", damaged_checksum(with_serial(GROUP_A, 2007, "OSK2007")))
entry("loose/quillon.bin", with_serial(FOREIGN, 2008, "QLN2008"))
entry("loose/notes.md", "A folder of EDIDs kept by hand.\n")
entry("loose/empty.bin", b"")

WIDE = bytes(edid_base(extensions=2, code=0x5678, descriptors=[
    DETAILED_TIMING, RANGE_LIMITS, text_descriptor(0xFC, "OSKAL WIDE"), text_descriptor(0xFF, "OSK0001")]))
WIDE += cta_extension() + cta_extension()
wide = "layout/Digital/Oskal Labs/OSK5678/"
entry(wide + "1B2C3D4E5F60", raw_collection_text(with_serial(WIDE, 3001, "OSK3001", (5, 2021)), 3001))
entry(wide + "2C3D4E5F6071", raw_collection_text(with_serial(WIDE, 3002, "OSK3002", (44, 2020)), 3002))
entry(wide + "3D4E5F607182", collection_text(with_serial(WIDE, 3003, "OSK3003", (12, 2022)), 3003))
entry(wide + "4E5F60718293", raw_collection_text(with_serial(WIDE, 3004, "OSK3004", (7, 2021))[:256], 3004))

# The monitors that lost their EDID, as read from them.
monitor = bytearray(with_serial(GROUP_B, 777001, "OSKMON777", (23, 2022)))
monitor[160:176] = bytes([0xFF] * 16)  # the extension block half erased
entry("monitor-extension-damaged.bin", monitor)
monitor = bytearray(with_serial(GROUP_C, 777002, "OSKMON778"))
monitor[0:8] = bytes(8)  # the header gone,
monitor[40] ^= 0x01  # and a standard timing damaged
entry("monitor-base-damaged.bin", monitor)
entry("monitor-erased.bin", bytes([0xFF] * 128))
monitor = bytearray(with_serial(WIDE, 778001, "OSKMON779", (0xFF, 2023)))
monitor[300:316] = bytes([0xFF] * 16)  # the last extension block half erased
entry("monitor-wide.bin", monitor)

# Two monitors of one model differ only in their serials.
blob("edid-serial-twin.bin", "edid-no-ext-valid.bin of a second monitor of the same model: serial number 2 and serial text OSK0002 in place of 1 and OSK0001 (checksum redone).",
     with_serial(base, 2, "OSK0002"))


def main():
    for name, _, content in blobs:
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(content)
    for name, content in collection:
        path = os.path.join(HERE, "collection", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
    lines = [
        "# Test blobs",
        "",
        "Every file here is hand-made by the project: `make-blobs.py` builds each",
        "one from the EDID and DisplayID byte layouts (no file comes from a",
        "monitor or from another tool). Run `python3 make-blobs.py` to write them",
        "again; the output is the same byte for byte. The core tests load them",
        "through `OSKAL_TEST_DATA_DIR`, and the fuzzer takes them as seeds, beside",
        "the few seeds of its own in `tests/fuzz/corpus`.",
        "",
        "| file | what it shows |",
        "|---|---|",
    ]
    lines += ["| `%s` | %s |" % (name, description) for name, description, _ in blobs]
    lines += [
        "",
        "`collection/` is a made-up EDID collection for `oskal-cli find`:",
        "`layout/` in the public collections' layout",
        "(`{Analog,Digital}/<vendor name>/<product ID>/<id>`, entries in their",
        "text form with a stand-in for the decoded text), `loose/` the same EDIDs",
        "as a tree of files in every format, and `monitor-*.bin` three monitors",
        "that lost their EDID. Product OSK1234 has three groups: A (three",
        "entries), C (two, a 128-byte EDID) and B (one, A revised a year",
        "later); each tree also holds an entry with a bad checksum, one of",
        "another product and one that is no EDID. `layout/` also holds product",
        "OSK5678, a 384-byte EDID (two extensions) mostly in the collection's",
        "newer form (raw rows of 32 digits under `EDID (hex):`, then the dump):",
        "three units of it that differ only in serial, serial text, week and",
        "year, and one entry cut to 256 bytes; `monitor-wide.bin` is a unit of",
        "it with its last extension block half erased.",
    ]
    with open(os.path.join(HERE, "README.md"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

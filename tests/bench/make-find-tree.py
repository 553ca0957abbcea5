#!/usr/bin/env python3
"""Writes a made-up EDID collection of N entries for the find benchmark.

Usage: make-find-tree.py layout|loose FOLDER N

layout: {Digital,Analog}/<vendor name>/<product ID>/<id>, ten entries per
product and ten products per vendor, each entry in the collection's text
form. loose: the same entries as files of every format in folders of a
hundred. Product OSK1234 (the one searched for) has ten entries in either
tree, in two groups. The EDIDs come from the test blobs' generator.
"""

import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
blob_module_spec = importlib.util.spec_from_file_location("blobs", os.path.join(HERE, "..", "data", "make-blobs.py"))
blobs = importlib.util.module_from_spec(blob_module_spec)
blob_module_spec.loader.exec_module(blobs)

PER_PRODUCT = 10
PER_VENDOR = 10
PER_FOLDER = 100


def product_edid(index):
    """The EDID of product index; index 0 is OSK1234."""
    if index == 0:
        return bytes(blobs.GROUP_A)
    letters = "".join(chr(0x41 + (index // 26 ** i) % 26) for i in (2, 1, 0))
    return bytes(blobs.edid_base(extensions=1, manufacturer=letters, code=index % 0x10000)) + bytes(blobs.cta_extension())


def entries(count):
    """(product index, entry number, bytes) for count entries."""
    for n in range(count):
        product = n // PER_PRODUCT
        data = product_edid(product)
        if product == 0 and n % 2:
            data = bytes(blobs.GROUP_B)
        yield product, n, blobs.with_serial(data, 100000 + n, "SN%d" % n)


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content.encode("latin-1") if isinstance(content, str) else content)


def product_id(data):
    packed = data[8] << 8 | data[9]
    letters = "".join(chr(0x40 + (packed >> shift & 0x1F)) for shift in (10, 5, 0))
    return "%s%02X%02X" % (letters, data[11], data[10])


def main():
    kind, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    for product, n, data in entries(count):
        if kind == "layout":
            top = "Analog" if product % 7 == 3 else "Digital"
            vendor = "Vendor %d" % (product // PER_VENDOR)
            write(os.path.join(folder, top, vendor, product_id(data), "%012X" % n), blobs.collection_text(data, n))
        else:
            sub = os.path.join(folder, "f%d" % (n // PER_FOLDER))
            form = n % 4
            if form == 0:
                write(os.path.join(sub, "e%d.bin" % n), data)
            elif form == 1:
                write(os.path.join(sub, "e%d.txt" % n), blobs.hex_list_text(data))
            elif form == 2:
                write(os.path.join(sub, "e%d.dat" % n), blobs.dump_text("EDID BYTES:", data))
            else:
                write(os.path.join(sub, "e%d" % n), blobs.collection_text(data, n))


if __name__ == "__main__":
    main()

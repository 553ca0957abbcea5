#!/usr/bin/env python3
"""Writes a zip archive whose bytes depend only on the files' contents.

Usage: reproducible_zip.py OUT.zip NAME=PATH...

Entries go in sorted by name, each dated SOURCE_DATE_EPOCH (in UTC) and with
the permissions rw-r--r-- (rwxr-xr-x for .exe files), so that two runs on
the same commit give the same archive.
"""
import os
import sys
import time
import zipfile


def entry(name, timestamp):
    info = zipfile.ZipInfo(name, date_time=time.gmtime(timestamp)[:6])
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3  # Unix, so that the permissions below count
    mode = 0o755 if name.endswith(".exe") else 0o644
    info.external_attr = (0o100000 | mode) << 16
    return info


def main(arguments):
    if len(arguments) < 2:
        sys.exit("usage: reproducible_zip.py OUT.zip NAME=PATH...")
    # Zip times cannot go before 1980.
    timestamp = max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800)
    pairs = sorted(argument.split("=", 1) for argument in arguments[1:])
    with zipfile.ZipFile(arguments[0], "w") as archive:
        for name, path in pairs:
            with open(path, "rb") as source:
                archive.writestr(entry(name, timestamp), source.read(), compresslevel=9)


if __name__ == "__main__":
    main(sys.argv[1:])

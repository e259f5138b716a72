#!/usr/bin/env python3
"""Packs the files of a source folder into a deflated ZIP archive (build time).

Usage: pack_zip.py <source folder> <archive>. Members are the file names relative to the source
folder, in sorted order, with a fixed time stamp so that the archive is the same on every build.
"""
import os
import sys
import zipfile

source, archive = sys.argv[1], sys.argv[2]
temporary = archive + ".new"
with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED) as z:
    for folder, _, files in sorted(os.walk(source)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            info = zipfile.ZipInfo(os.path.relpath(path, source).replace(os.sep, "/"), (1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                z.writestr(info, f.read())
os.replace(temporary, archive)

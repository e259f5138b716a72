#!/usr/bin/env python3
"""The build's data folder before and after the test suite.

"record FOLDER LIST" writes every file of FOLDER (relative path, size, SHA-256) to LIST, before any
test runs; "compare FOLDER LIST" fails, naming each file, when a file was added, removed or
changed since. No test may write there: every fixture that boots or writes works on its own copy,
so a difference is a test that wrote into the folder a user boots from.
"""
import hashlib
import os
import sys


def listing(folder):
    files = {}
    for root, dirs, names in os.walk(folder):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(root, name)
            relative = os.path.relpath(path, folder)
            if os.path.islink(path):
                files[relative] = ("link", os.readlink(path))
                continue
            digest = hashlib.sha256()
            with open(path, "rb") as data:
                for block in iter(lambda: data.read(1 << 20), b""):
                    digest.update(block)
            files[relative] = (str(os.path.getsize(path)), digest.hexdigest())
    # Empty folders count too: a test that makes one has written there.
    for root, dirs, names in os.walk(folder):
        if not dirs and not names and root != folder:
            files[os.path.relpath(root, folder) + "/"] = ("folder", "")
    return files


def main(argv):
    if len(argv) != 4 or argv[1] not in ("record", "compare"):
        print("usage: datafolder_check.py record|compare FOLDER LIST", file=sys.stderr)
        return 2
    mode, folder, list_file = argv[1:]
    if not os.path.isdir(folder):
        print(f"datafolder_check: no data folder {folder}: build it first", file=sys.stderr)
        return 1
    now = listing(folder)
    if mode == "record":
        with open(list_file, "w", encoding="utf-8") as out:
            for path in sorted(now):
                out.write("\t".join((path,) + now[path]) + "\n")
        print(f"datafolder_check: {len(now)} files of {folder} recorded")
        return 0
    before = {}
    try:
        with open(list_file, encoding="utf-8") as recorded:
            for line in recorded:
                path, kind, value = line.rstrip("\n").split("\t")
                before[path] = (kind, value)
    except OSError as error:
        print(f"datafolder_check: no record of the folder before the tests: {error}",
              file=sys.stderr)
        return 1
    added = sorted(set(now) - set(before))
    removed = sorted(set(before) - set(now))
    changed = sorted(p for p in set(now) & set(before) if now[p] != before[p])
    for title, paths in (("added", added), ("removed", removed), ("changed", changed)):
        for path in paths:
            print(f"datafolder_check: {title} by a test: {os.path.join(folder, path)}")
    if added or removed or changed:
        print(f"datafolder_check: {len(added) + len(removed) + len(changed)} differences: "
              "a test wrote into the build's data folder instead of a copy of its own",
              file=sys.stderr)
        return 1
    print(f"datafolder_check: {folder} is as it was before the tests ({len(now)} files)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Adds members that do not load to a data folder's start-up archive: COUNT start scripts named
bad00000.xml, bad00001.xml ..., every other one not XML at all and the rest an XML object cut
off in its first element. The archive's own members stay as they are.
Usage: broken_startup_members.py DATA_FOLDER COUNT
"""

import os
import sys
import zipfile


def main():
    archive = os.path.join(sys.argv[1], "startupscripts.zip")
    count = int(sys.argv[2])
    with zipfile.ZipFile(archive, "a", zipfile.ZIP_DEFLATED) as target:
        for i in range(count):
            body = "not a script" if i % 2 == 0 else "<OBJECT>\r\n<CCmdComposite ID=\"0\">"
            target.writestr("bad%05d.xml" % i, body)


if __name__ == "__main__":
    main()

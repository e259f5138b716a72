#!/usr/bin/env python3
"""Makes the thread tension's calibration script of a data folder's start-up archive about
63 MiB large, just under the bytes one script may hold: 19,500 commands (the bound is 20,000),
each setting a variable whose name is 3,300 characters long. The other members stay as they
are. Usage: large_startup_script.py DATA_FOLDER
"""

import os
import sys
import zipfile

MEMBER = "_action_calibratetta.xml"


def main():
    archive = os.path.join(sys.argv[1], "startupscripts.zip")
    with zipfile.ZipFile(archive) as source:
        members = [(info, source.read(info.filename)) for info in source.infolist()]
    one = '<Element TYPE="CCmdSetVariable"><Name>"v%d' + "z" * 3300 + '"</Name><Value>1</Value></Element>\r\n'
    count = 19500
    script = ('<OBJECT>\n<CCmdComposite ID="0">\n  <Commands SIZE="%d">\n' % count +
              "".join(one % i for i in range(count)) +
              "  </Commands>\n</CCmdComposite>\n</OBJECT>\n")
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as target:
        for info, data in members:
            target.writestr(info.filename, script.encode() if info.filename == MEMBER else data)


if __name__ == "__main__":
    main()

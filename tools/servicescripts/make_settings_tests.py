#!/usr/bin/env python3
"""Writes the customer settings tests of the service page 1g into servicescriptsstandard/.

    tools/servicescripts/make_settings_tests.py data

The save test writes the customer's settings, the saved parameters of the sewing and the
embroidery reset groups (scope 12, as the reset to factory of both) with their USER values, as a
parameter set to the card "PC_CARD" (CCmdPARUserValuesToFile); without the card the file cannot
be written and the test fails. The load test reads that file back as change requests
(CCmdPARFileToParameters, which refuses a missing or damaged file before it asks for anything)
and then asks every public set to save, so that the settings become USER values again.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_motor_tests import element, trace, composite_script  # noqa: E402

# The file on the card and the reset groups whose settings it carries (sewing 8, embroidery 4).
SETTINGS_FILE = "PC_CARD\\UserSettings.xml"
SCOPE = 12


def script(comment, commands):
    return composite_script("make_settings_tests.py", comment, commands)


def xml_text(text):
    """A string as the object format writes it: backslashes and quotes escaped."""
    return text.replace("\\", "\\\\").replace('"', '\\"')


def file_command(kind, pad):
    return element(kind, f'{pad}  <FileName>"{xml_text(SETTINGS_FILE)}"</FileName>\n'
                         f"{pad}  <AppScope>{SCOPE}</AppScope>\n", pad)


def save_test():
    pad = "    "
    return script(
        f"Customer settings save: the settings of scope {SCOPE} with their USER values to the\n"
        f"     card as {SETTINGS_FILE}; fails without the card.",
        [trace("Customer settings: writing to the card", pad),
         file_command("CCmdPARUserValuesToFile", pad),
         trace("Customer settings: saved", pad)])


def load_test():
    pad = "    "
    save = element("CCmdMsg",
                   f'{pad}  <Message TYPE="CMsgPARSaveParameterSettings">\n'
                   f"{pad}  </Message>\n", pad)
    return script(
        f"Customer settings load: {SETTINGS_FILE} from the card as change requests, then the\n"
        "     save request; fails without a readable file.",
        [trace("Customer settings: reading from the card", pad),
         file_command("CCmdPARFileToParameters", pad),
         save,
         trace("Customer settings: loaded", pad)])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], "servicescriptsstandard")
    files = {"SaveUserSettings": save_test(), "RestoreUserSettings": load_test()}
    for name, text in files.items():
        with open(os.path.join(folder, name + ".xml"), "w", newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()

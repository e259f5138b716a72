// The autorun file on the memory card ("PC_CARD\AppData\autorun.xml", object "autorunner"):
// the run mode ("MainMode") and sub-mode ("SubMode") to start in and a command script
// ("Script") to run at start-up. The start-up investigation uses one once, on the machine
// controller's thread.
//
// The card is outside input while scripts run with the machine's rights, so the script runs
// only when it names one of the machine's own scripts: a relative path below drive V: (no
// "..", drive letter or leading separator), or a member of one of the machine's script archives
// ("startupscripts.zip|member.xml"), and only when it is there: the card's own files are never
// taken for it. Any other is refused with an error trace naming the file and the path; the
// modes of the file still apply.
#pragma once

#include "runtime/SYMI/ERunModes.h"
#include "serialisation/SERI/IComplexType.h"

#include <string>

namespace MAC
{

class CMACAutorunner : public SERI::IComplexType
{
public:
    static constexpr const char* CLASS_NAME = "autorunner";
    static constexpr const char* FILE_NAME = "PC_CARD\\AppData\\autorun.xml";

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return 1; }
    void setObjectId(uint16_t) override {}

    // Reads the file (XML); false when it is missing, unreadable or holds no autorunner.
    bool load(const std::string& fileName = FILE_NAME);
    // The modes named in the file, exact names of run modes 0..6 and sub-modes 0..151; an empty
    // SubMode is Idle. A name that matches nothing is cleared. True when both were found.
    bool resolveModes(SYMI::ERunModes& runMode, SYMI::ESYMISubModes& subMode);
    // Starts the script in an executer on the calling thread (which ends itself when done);
    // false when there is none, it is refused or it does not load.
    bool runScript();
    // Stops the script a runScript started, when it still runs: an endless one would otherwise
    // outlive the machine, its pending time-out firing into a thread that is gone. The machine
    // controller calls it as the machine ends, on the thread the script runs on.
    static void discardRunningScript();

    // The path to load for a Script text naming one of the machine's own scripts; false for
    // any other text.
    static bool toMachineScriptPath(const std::string& script, std::string& loadPath);

    const std::string& getMainMode() const { return m_mainMode; }
    const std::string& getSubMode() const { return m_subMode; }
    const std::string& getScript() const { return m_script; }

private:
    std::string m_fileName = FILE_NAME;
    std::string m_mainMode;
    std::string m_subMode;
    std::string m_script;
};

} // namespace MAC

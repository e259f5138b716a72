// The script fixture of the stepper handlers that calibrate by a start-up script (the console,
// the thread tension, the presser foot): a data folder of its own in a temporary directory,
// served by the file access factory and the ZIP handler, into which a test writes the start-up
// archive "startupscripts.zip" holding the calibration script. Exceptions the handler kept
// before the exception manager was there are dropped when a test ends.
#pragma once

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/oxf/OXF.h"
#include "platform/win/tests/WinTestFolder.h"
#include "scripts/tests/CMDITestSupport.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/IException.h"

#include <filesystem>
#include <memory>
#include <string>

namespace StepperTest
{

class CCalibrationFixture : public CMDITest::CMDIFixture
{
protected:
    // Before the handler's own set-up.
    void SetUp() override
    {
        CMDIFixture::SetUp();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_zip = std::make_unique<PLA::CZIPFileHandler>();
    }

    // After the handler's own tear-down.
    void TearDown() override
    {
        for (EXMI::IException* kept : EXMI::takeKeptExceptions())
            delete kept;
        CMDIFixture::TearDown();
        m_zip.reset();
        FSAI::IAbstractFactory::deleteInstance();
    }

    // Four rounds of letting every thread finish and stepping one virtual tick, then idle.
    static void settle()
    {
        for (int round = 0; round < 4; ++round)
        {
            OXF::waitAllIdle();
            OXF::stepTicks(1);
        }
        OXF::waitAllIdle();
    }

    // The start-up archive with the one script under its name (its container read again).
    void startupArchive(const std::string& scriptName, const std::string& text)
    {
        m_zip->close("");
        m_folder.write("src/" + scriptName, text);
        std::filesystem::remove(m_folder.data() + "/startupscripts.zip");
        ziptest::run("cd " + ziptest::shellQuote(m_folder.root + "/src") + " && zip -q -X " +
                     ziptest::shellQuote(m_folder.data() + "/startupscripts.zip") + " " +
                     scriptName);
    }

    WinTestFolder m_folder;
    std::unique_ptr<PLA::CZIPFileHandler> m_zip;
};

} // namespace StepperTest

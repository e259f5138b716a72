/*
 * Looks up the thread, processor and tree editor through their managers on every call and keeps no
 * copy, so a caller gets what the manager holds at that moment.
 */
#include "sewing_control/SWC/SWCAccess.h"

#include "pattern_model/USP/CUspManager.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWCI/ISewingControllerMGR.h"

#include <atomic>

namespace SWC
{

TCSI::CTraceZone traceZone("SWC", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    // The level is tested first, so a disabled one fetches no writer; the caller's string has been
    // built by then regardless.
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

OMThread* getSwcThread()
{
    SWCI::ISewingControllerMGR* manager = SWCI::ISewingControllerMGR::getInstance();
    TCSI_ASSERT_TEXT(manager != nullptr, "no sewing controller manager");
    return manager->getThread();
}

namespace
{

std::atomic<USP::IProcessor*> testProcessor{nullptr};

} // namespace

void setUspProcessorForTest(USP::IProcessor* processor)
{
    testProcessor.store(processor);
}

USP::IProcessor* getUspProcessor()
{
    // A replacement returns before the package is asserted, so with one set no pattern package
    // need exist. The pointer is loaded once, so the value tested is the value returned.
    if (USP::IProcessor* processor = testProcessor.load())
        return processor;
    TCSI_ASSERT_TEXT(USP::CUspManager::exists(), "no pattern package");
    USP::IProcessor* processor = USP::CUspManager::getInstance()->getProcessor();
    TCSI_ASSERT_TEXT(processor != nullptr, "no pattern processor");
    return processor;
}

USP::IElementTreeEditor* getUspTreeEditor()
{
    TCSI_ASSERT_TEXT(USP::CUspManager::exists(), "no pattern package");
    USP::IElementTreeEditor* editor = USP::CUspManager::getInstance()->getTreeEditor();
    TCSI_ASSERT_TEXT(editor != nullptr, "no pattern tree editor");
    return editor;
}

} // namespace SWC

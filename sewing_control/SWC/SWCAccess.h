// How every part of the sewing controller reaches its thread, the pattern processor and the
// pattern tree editor, and the package's trace zone ("SWC", level Warning). The thread is the
// one the sewing controller's manager was given; the processor and the tree editor are those
// of the pattern package's manager. A missing manager, processor or editor is a broken
// invariant: the sewing controller runs only once they exist.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

#include <string>

class OMThread;

namespace USP
{
class IElementTreeEditor;
class IProcessor;
} // namespace USP

namespace SWC
{

extern TCSI::CTraceZone traceZone;

// Writes the text to the zone at the level, when the zone is enabled for it.
void trace(int level, const std::string& text);

OMThread* getSwcThread();
USP::IProcessor* getUspProcessor();
// Puts a processor in place of the pattern package's for getUspProcessor (null: the package's
// again). Only tests do, to answer the sewing controller from a table of their own.
void setUspProcessorForTest(USP::IProcessor* processor);
USP::IElementTreeEditor* getUspTreeEditor();

} // namespace SWC

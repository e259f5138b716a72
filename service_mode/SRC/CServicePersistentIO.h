// The service subsystem's reader of the production-test configuration: "PTConfig.xml" in the
// folder PC_CARD of drive V:, an object file in XML form. A production line puts it there to
// make the machine start in production test; the file is only read, once per start. Made by the
// service subsystem's manager and used on its thread.
//
// The file comes from outside: each step name or home sub-mode name that names no sub-mode is
// read as Default and traced as a warning naming it, so that a typing error is not silent.
#pragma once

#include "serialisation/SERI/AComplexType.h"

namespace SRC
{

class CTestConfiguration;

class CServicePersistentIO : public SERI::AComplexType
{
public:
    static constexpr const char* FILE_NAME = "PTConfig.xml";
    static constexpr const char* LOCATION = "V:\\PC_CARD";

    SERI_TYPE_NAME("SRC::CServicePersistentIO")
    void serializeAttributes(SERI::ISerContext&) override {}

    // Reads the file into configuration. False when it is missing or cannot be opened, or on
    // malformed XML or a mandatory attribute missing or out of order; what was read before the
    // failure stays in the configuration.
    bool loadTestConfiguration(CTestConfiguration& configuration);
};

} // namespace SRC

// The root object of the production-test configuration file ("TestConfiguration"): it owns the
// one main mode, which exists before the file is read ("Idle", no steps) and is read in place.
// Used on the service subsystem's thread.
#pragma once

#include "serialisation/SERI/AComplexType.h"
#include "service_mode/SRC/CMainMode.h"

namespace SRC
{

class CTestConfiguration : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("TestConfiguration")
    void serializeAttributes(SERI::ISerContext& context) override;

    CMainMode& getMainMode() { return m_mainMode; }
    const CMainMode& getMainMode() const { return m_mainMode; }

private:
    CMainMode m_mainMode{"Idle"};
};

} // namespace SRC

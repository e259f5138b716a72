/*
 * Enters the object in the I/O point registry under NAME when it is built and takes it out again
 * when it is destroyed.
 */
#include "sensors_inputs/WFC/CWirelessFootControlConnection.h"

#include "io/IOPI/IIOPointMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace WFC
{

CWirelessFootControlConnection::CWirelessFootControlConnection()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    TCSI_ASSERT_TEXT(points != nullptr, "no I/O point registry");
    points->registerIOPoint(NAME, this);
}

CWirelessFootControlConnection::~CWirelessFootControlConnection()
{
    // The registry must not hand out a point that is gone.
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    // Another point may have taken the name since; it is left registered.
    if (points != nullptr && points->getIOPoint(NAME) == this)
        static_cast<void>(points->unregisterIOPoint(NAME));
}

} // namespace WFC

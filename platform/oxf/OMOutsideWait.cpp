/*
 * Lowers the activity count and restores it; m_counted makes the destructor match what the
 * constructor did.
 */
#include "platform/oxf/OMOutsideWait.h"

#include "platform/oxf/Activity.h"
#include "platform/oxf/OMThread.h"

OMOutsideWait::OMOutsideWait() : m_counted(OMThread::getCurrentThread() != nullptr)
{
    if (m_counted)
        oxf::Activity::remove();
}

OMOutsideWait::~OMOutsideWait()
{
    if (m_counted)
        oxf::Activity::add();
}

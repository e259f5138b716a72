// The message bus for the UI utilities' tests that need one beside their own framework set-up:
// the thread manager and the bus manager made, created and initialised on the bus's thread as
// the start-up sequence does, and terminated and deleted again. The framework and messaging
// must run for its whole life.
#pragma once

#include "runtime/tests/MSBTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace UICUtilTest
{

class CBootedBus
{
public:
    CBootedBus()
    {
        THM::CThreadMGR::createInstance();
        m_manager = new MSB::CMsgBusMGR();
        SYMI::registerThreadOwner(m_manager);
        MSBI::IMsgBusMGR::setInstance(m_manager);
        m_thread = std::make_unique<MSBTest::CThreadRunner>(m_manager->getThread());
        m_thread->run([this] { m_manager->doCreateSubSystem(); });
        m_thread->run([this] { m_manager->doInitialize(new SYMI::CStepToken(&m_step)); });
        OXF::waitAllIdle();
        EXPECT_EQ(0, m_step.failed.load());
    }
    ~CBootedBus()
    {
        OXF::waitAllIdle();
        m_thread->run([this] { m_manager->doTerminate(); });
        OXF::waitAllIdle();
        m_thread.reset();
        delete m_manager;
        THM::CThreadMGR::deleteInstance();
    }
    CBootedBus(const CBootedBus&) = delete;
    CBootedBus& operator=(const CBootedBus&) = delete;

    // Sends from the calling thread and waits until every thread is idle.
    void send(MSBI::IMsg* message)
    {
        m_manager->getMsgBus()->sendMsg(message);
        OXF::waitAllIdle();
    }

private:
    MSB::CMsgBusMGR* m_manager = nullptr;
    std::unique_ptr<MSBTest::CThreadRunner> m_thread;
    MSBTest::CStepCB m_step;
};

} // namespace UICUtilTest

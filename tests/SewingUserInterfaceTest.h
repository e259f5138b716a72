// A booted machine with its screens and a sewing probe on a peer thread of its own: the fixture of
// the roads that sew through the screens and the pedal and read the work feeds the sewing
// controller sends. The probe lives and dies on its peer thread.
#pragma once

#include "tests/SewingRoadSupport.h"
#include "tests/T52UserInterfaceTools.h"

#include <memory>
#include <vector>

namespace t52sew
{

class CSewingUserInterfaceTest : public t52process::CBootedUserInterfaceTest
{
protected:
    explicit CSewingUserInterfaceTest(const char* peerName) : m_peerName(peerName) {}

    void onBooted() override
    {
        m_peer = std::make_unique<MSGITest::CTestThread>(m_peerName, 0);
        m_peer->run([this] { m_probe = std::make_unique<CSewingProbe>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_peer)
            m_peer->run([this] { m_probe.reset(); });
        m_peer.reset();
        t52process::CBootedUserInterfaceTest::TearDown();
    }

    // The work feeds sent while the pedal is down for a seam of about two seconds.
    std::vector<double> pedalSeamFeeds()
    {
        m_probe->take();
        clickPanel(kPanelPedal, 2000);
        clickPanel(kPanelPedal, 2000);
        std::vector<double> feeds;
        for (const SHeard& heard : m_probe->take())
            if (heard.kind == "ffy")
                feeds.push_back(heard.value);
        return feeds;
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CSewingProbe> m_probe;

private:
    const char* m_peerName;
};

} // namespace t52sew

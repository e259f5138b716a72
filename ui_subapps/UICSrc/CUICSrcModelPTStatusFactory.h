// The results of the production tests for the production-test screen: one status model per test
// id, made on first request or when MsgPTStatus reports a test that has none yet. A model reads
// the status (0 not yet done, 1 passed, 2 failed), is highlighted when passed, selected when
// failed and visible when the test is enabled.
//
// The factory is a reactive bus handler on the window thread. Each model in its map holds one
// reference from the factory; deactivating the factory releases them and empties the map.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

#include <cstdint>
#include <map>

namespace UICSrc
{

class CUICSrcModelPTStatusFactory : public UICI::IUIReactiveAndMsgHandler
{
public:
    class CUICSrcModelPTStatus : public UIF::CUIFValueModel
    {
    public:
        CUICSrcModelPTStatus(int32_t testId, bool enabled, int32_t status)
            : m_enabled(enabled), m_status(status), m_testId(testId)
        {
        }

        // Notifies when the flag or the status changed.
        void update(bool enabled, int32_t status);

        float getValue() override { return static_cast<float>(m_status); }
        bool isSelected() override { return m_status == 2; }
        bool isHighlighted() override { return m_status == 1; }
        bool isVisible() override { return m_enabled; }
        int32_t getTestId() const { return m_testId; }

    private:
        bool m_enabled;
        int32_t m_status;
        int32_t m_testId;
    };

    CUICSrcModelPTStatusFactory();
    ~CUICSrcModelPTStatusFactory() override;

    // The test's model; a test never reported gets a new one (not enabled, status 0).
    CUICSrcModelPTStatus* getModelPTStatus(int32_t testId);
    size_t getModelCount() const { return m_models.size(); }

    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;

    const char* getName() const override { return "CUICSrcModelPTStatusFactory"; }
    void handle(MSBI::CMsgPTStatus& message) override;

private:
    CUICSrcModelPTStatus* add(int32_t testId, bool enabled, int32_t status);
    void releaseAll();

    std::map<int32_t, CUICSrcModelPTStatus*> m_models;
};

} // namespace UICSrc

#include "ui_utilities/UICUtil/IUIWinMaintenance.h"

#include "platform/oxf/OMThread.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"
#include "ui_utilities/UICUtil/UICUtilEvents.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <utility>

namespace UICUtil
{

// Outside the table of UICUtilEvents.h: only the maintenance window's runner takes it.
UICUTIL_EVENT(evUICUtilMaintenanceOpen, 13050, 4, CNoPayload)
UICUTIL_EVENT_POOL(evUICUtilMaintenanceOpen)

// Opens the window in a step of its own; pending from the post until that step. A window that
// goes while its dialog runs leaves the runner to end itself once the modal call returned.
class IUIWinMaintenance::CModalRunner : public OMReactive
{
public:
    explicit CModalRunner(IUIWinMaintenance& window) : m_window(window) { setShouldDelete(false); }
    bool isRunning() const { return m_running; }
    bool isPending() const { return m_pending; }
    void orphan()
    {
        m_orphaned = true;
        setShouldDelete(true);
    }
    // On the calling thread (the window thread); nothing while an opening is pending.
    void post()
    {
        if (m_pending)
            return;
        if (OMThread* current = OMThread::getCurrentThread(); current != nullptr && !m_running)
            setThread(current);
        m_pending = true;
        if (!send(new evUICUtilMaintenanceOpen()))
        {
            m_pending = false;
            TCSI_FAIL("the maintenance window's opening could not be queued");
        }
    }

protected:
    bool takeEvent(OMEvent& event) override
    {
        if (event.getId() != evUICUtilMaintenanceOpen::Id)
            return false;
        m_pending = false;
        if (m_orphaned)
        {
            terminate();
            return true;
        }
        m_running = true;
        const std::shared_ptr<bool> alive = m_window.m_alive;
        if (m_window.m_model->isDue())
            m_window.open(getWindowRoot());
        if (!*alive || m_orphaned)
        {
            terminate();
            return true;
        }
        m_running = false;
        return true;
    }

private:
    IUIWinMaintenance& m_window;
    bool m_pending = false;
    bool m_running = false;
    bool m_orphaned = false;
};

IUIWinMaintenance::IUIWinMaintenance(CUIModelMaintenance* model) : m_model(model)
{
    TCSI_ASSERT(model != nullptr);
    m_model->addRef();
    m_model->addObserver(this);
    m_runner = std::make_unique<CModalRunner>(*this);
}

IUIWinMaintenance::~IUIWinMaintenance()
{
    *m_alive = false;
    close();
    m_model->removeObserver(this);
    m_model->release();
    // A runner inside its step (the dialog's call further down this thread's stack) or with an
    // opening queued ends itself on its thread.
    if (m_runner->isRunning() || m_runner->isPending())
        m_runner.release()->orphan();
}

void IUIWinMaintenance::modelChanged(UIF::CUIFModel*)
{
    if (m_open && !m_model->isDue())
        close();
    else if (!m_open && m_model->isDue())
        m_runner->post();
}

void IUIWinMaintenance::close()
{
    if (!m_open)
        return;
    m_open = false;
    if (UIF::CUIFWidget* content = std::exchange(m_content, nullptr))
        content->postDestroy();
}

void IUIWinMaintenance::open(PegThing* parent)
{
    if (m_open || parent == nullptr)
        return;
    CUIAudioOutputDevice::playEvent(0);
    m_open = true;
    m_content = createLayout();
    if (m_content == nullptr)
    {
        m_open = false;
        return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    // The dialog and the layout are the kit's from here: its close deletes them.
    auto* dialog = new UIF::CUIFDialog(m_content);
    dialog->execute(parent);
    if (!*alive)
        return;
    // Closed by close(), or by the kit ending the loop.
    m_open = false;
    m_content = nullptr;
}

} // namespace UICUtil

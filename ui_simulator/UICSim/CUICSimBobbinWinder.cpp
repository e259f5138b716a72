#include "ui_simulator/UICSim/CUICSimBobbinWinder.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_simulator/UICSim/CUICSimModelPFEItem.h"

#include <algorithm>

namespace UICSim
{

CUICSimBobbinWinder::CUICSimBobbinWinder()
    : m_fillLevel(new CUICSimModelPFEItem("BobbinWinderFillLevel", false)),
      m_motor(new CUICSimModelPFEItem("BobbinWinderMotor", false))
{
    for (CUICSimModelPFEItem* model : {m_fillLevel, m_motor})
    {
        model->addRef();
        model->addObserver(this);
    }
}

CUICSimBobbinWinder::~CUICSimBobbinWinder()
{
    stopTimer();
    for (CUICSimModelPFEItem* model : {m_fillLevel, m_motor})
    {
        model->removeObserver(this);
        model->release();
    }
}

void CUICSimBobbinWinder::modelChanged(UIF::CUIFModel*)
{
    if (m_fillLevel->getValue() > 0.0f && m_motor->getValue() > m_motor->getMinimum())
    {
        // A winder that already runs keeps its period.
        if (!m_winding)
        {
            const bool started = startPeriodicTimer(kPeriodMs);
            TCSI_ASSERT_TEXT(started, "the bobbin winder's timer found no free slot");
        }
        m_winding = true;
        return;
    }
    stopTimer();
    m_winding = false;
}

void CUICSimBobbinWinder::receive(const MSGI::CMsgTimer&)
{
    m_fillLevel->setValue(std::min(m_fillLevel->getValue() + kStep, kFull));
}

} // namespace UICSim

/*
 * Builds the presser foot recognition and its threader server, links them, and carries the
 * subsystem's start and stop phases through to the recognition. The create phase has to come
 * first, since resolving, loading and starting work on the object it makes; without that object
 * the first two report failure and the later ones do nothing. Configuration is read into the
 * recognition itself and then checked by it. Entering a run mode decides whether sensing is
 * suspended.
 */
#include "presser_foot/PFRKR7/CPresserFootRecognitionMGR.h"

#include "persistence/PLAI/IPersistenceMGR.h"
#include "presser_foot/PFRKR7/CPresserFootRecognition.h"
#include "presser_foot/PFRKR7/CThreaderServer.h"
#include "presser_foot/PFRKR7/PFRKR7TraceZone.h"
#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <string>

namespace PFRKR7
{

namespace
{
SYMI::TManagerInstance<CPresserFootRecognitionMGR> s_instance;
}

void CPresserFootRecognitionMGR::create()
{
    auto* manager = new CPresserFootRecognitionMGR();
    SYMI::registerThreadOwner(manager);
    setInstance(manager);
}

void CPresserFootRecognitionMGR::setInstance(CPresserFootRecognitionMGR* manager)
{
    s_instance.set(manager);
}

CPresserFootRecognitionMGR* CPresserFootRecognitionMGR::getInstance()
{
    return s_instance.get();
}

CPresserFootRecognitionMGR::CPresserFootRecognitionMGR() = default;

CPresserFootRecognitionMGR::~CPresserFootRecognitionMGR()
{
    // The recognition goes first because it was handed a plain pointer to the threader server.
    m_recognition.reset();
    m_threaderServer.reset();
    s_instance.forget(this);
}

void CPresserFootRecognitionMGR::doCreateSubSystem()
{
    m_recognition = std::make_unique<CPresserFootRecognition>(getThread());
    // doTerminate drops only the recognition, so a repeated create phase finds the server still
    // there and links the new recognition to it.
    if (m_threaderServer == nullptr)
        m_threaderServer = std::make_unique<CThreaderServer>();
    TCSI_ASSERT_TEXT(m_recognition != nullptr && m_threaderServer != nullptr,
                     "presser foot recognition not created");
    m_recognition->setThreaderServer(m_threaderServer.get());
}

bool CPresserFootRecognitionMGR::doResolveRelations()
{
    return m_recognition != nullptr && m_recognition->resolveRelations();
}

bool CPresserFootRecognitionMGR::doReadConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (m_recognition == nullptr || persistence == nullptr)
        return false;
    if (!persistence->loadObject(m_recognition.get()))
    {
        trace(TCSI::eError, std::string("CPresserFootRecognitionMGR: \"") +
                                CPresserFootRecognition::className + "\" cannot be loaded");
        return false;
    }
    // A record can load and still hold unusable tables or timer values, so the phase succeeds only
    // when the returned problem text is empty.
    const std::string problem = m_recognition->checkConfiguration();
    if (!problem.empty())
    {
        trace(TCSI::eError, std::string("CPresserFootRecognitionMGR: \"") +
                                CPresserFootRecognition::className + "\": " + problem);
        return false;
    }
    return true;
}

void CPresserFootRecognitionMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    if (m_recognition != nullptr)
        m_recognition->initialize(token);
}

void CPresserFootRecognitionMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    if (m_recognition != nullptr)
        m_recognition->prepareTerminate(token);
}

void CPresserFootRecognitionMGR::doTerminate()
{
    m_recognition.reset();
}

void CPresserFootRecognitionMGR::onEnterRunMode(SYMI::ERunModes /*runMode*/,
                                                SYMI::ESYMISubModes subMode,
                                                SYMI::CStepTokenPtr /*token*/)
{
    // Evaluated on every run mode entry, so leaving the calibration needs no separate call: the
    // next other sub-mode passes false.
    if (m_recognition != nullptr)
        m_recognition->setSuspended(subMode == SYMI::CalibrationButtonhole);
}

} // namespace PFRKR7

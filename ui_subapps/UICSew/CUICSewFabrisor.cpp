// The fabric advisor's data, models and apply. The two collections (fabrics, techniques) are
// read through the serialisation layer's collection reader, which requires an empty list: the
// advisor therefore throws away whatever a failed read left behind, so that every later load
// starts from nothing. Window thread.
#include "ui_subapps/UICSew/CUICSewFabrisor.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/UICSewTraceZone.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

namespace UICSew
{

namespace
{

// The text file form chosen from the file name.
constexpr int kModeByName = 0;

// An empty list rejects every index, and the value -1 used for "none chosen" fails the first test.
// With three entries only 0, 1 and 2 pass.
bool inRange(int index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

} // namespace

// ---- CTechnic

CUICSewFabrisor::CTechnic::CTechnic(CUICSewFabrisor* owner) : m_owner(owner)
{
    TCSI_ASSERT(owner != nullptr);
}

CUICSewFabrisor::CTechnic::~CTechnic()
{
    // A technique can be released while its wait still runs, for example when the fabrics are
    // dropped. Its pending settings are then never sent.
    if (isTimerRunning())
        stopTimer();
}

void CUICSewFabrisor::CTechnic::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Label", m_label);
    SERI::declare(context, "Image", m_image);
    SERI::declare(context, "Parameters", m_parameters);
}

UIF::IUIFBitmapProvider* CUICSewFabrisor::CTechnic::getBitmapProvider()
{
    // The provider is made once and kept. An empty image name never reaches the bitmap store.
    if (m_bitmap.get() == nullptr && !m_image.empty())
    {
        UIF::IUIFBitmapStreamFactory* factory = UIF::getBitmapStreamFactory();
        if (factory != nullptr && factory->exists(m_image.c_str()))
            m_bitmap = new UIF::CUIFLoadableBitmapProvider(m_image.c_str(), nullptr);
    }
    return m_bitmap.get();
}

UIF::IUIFTextProvider* CUICSewFabrisor::CTechnic::getTextProvider()
{
    // The picture is asked for first on each call, so a label already handed out gives way as soon
    // as the store has the image.
    if (getBitmapProvider() != nullptr)
        return nullptr;
    if (m_text.get() == nullptr)
        m_text = new UIF::CUIFSimpleTextProvider(m_label.empty() ? "" : m_label.c_str(), false);
    return m_text.get();
}

void CUICSewFabrisor::CTechnic::getParameter(PARI::CParameterPtr& out, int parameterId) const
{
    m_parameters.getParameter(out, static_cast<int16_t>(parameterId));
}

// Works in two steps: the stitch is selected directly through the advisor's control, then a timer
// is started whose message makes receive() send the rest. A set without a stitch number skips the
// first step but still starts the timer.
void CUICSewFabrisor::CTechnic::applySettings()
{
    PARI::CParameterPtr stitch;
    getParameter(stitch, PARI::SEW_COMBINATION_NUMBER);
    if (!stitch.isNull())
        if (const PARI::CVariant* number = stitch->getValue(PARI::TEMP, true))
            m_owner->getControl()->selectPatternByNumber(static_cast<int>(number->getLong()));
    // A second apply within the wait restarts it: one burst, counted from the last apply.
    if (isTimerRunning())
        stopTimer();
    // When this fails the stitch has already been selected and stays so; only the other parameters
    // are lost, with a trace as the sole sign.
    if (!startPeriodicTimer(APPLY_DELAY_MS))
        traceError("CUICSewFabrisor: no message timer free for the technique \"" + m_label +
                   "\"; its settings are not sent");
}

void CUICSewFabrisor::CTechnic::receive(const MSGI::CMsgTimer&)
{
    // The stitch is left out because applySettings() has already selected it. The result of each
    // send is ignored, so one refused request does not hold back those after it.
    for (const PARI::CParameterHandle& parameter : m_parameters.snapshot())
        if (!parameter.isNull() && parameter->getId() != PARI::SEW_COMBINATION_NUMBER)
            (void)send(PARI::CParameterPtr(parameter));
    // The timer is periodic: without this stop the same burst would go out again every 600 ms.
    stopTimer();
}

// ---- CFabric

CUICSewFabrisor::CFabric::CFabric(CUICSewFabrisor* owner) : m_owner(owner)
{
    TCSI_ASSERT(owner != nullptr);
}

CUICSewFabrisor::CFabric::~CFabric()
{
    // Gives back the one reference that create() took, through the same base class on which it was
    // taken.
    for (CTechnic* technique : m_techniques)
        static_cast<UIF::CUIFPresentationModel*>(technique)->release();
    m_techniques.clear();
}

void CUICSewFabrisor::CFabric::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Label", m_label);
    SERI::declare(context, "Image", m_image);
    SERI::declare(context, "Technics", m_techniques, this);
}

SERI::IComplexType* CUICSewFabrisor::CFabric::create(const std::string&)
{
    // The technique gets the advisor as its owner, not this fabric, since it reaches the sewing
    // control through the advisor.
    auto* technique = new CTechnic(m_owner);
    static_cast<UIF::CUIFPresentationModel*>(technique)->addRef();
    return technique;
}

float CUICSewFabrisor::CFabric::getMaximum()
{
    // The size becomes an int before the subtraction: an empty list gives 0 - 1 = -1, where
    // unsigned arithmetic would wrap to a huge number.
    return static_cast<float>(static_cast<int>(m_techniques.size()) - 1);
}

UIF::CUIFPresentationModel* CUICSewFabrisor::CFabric::getItem(float value)
{
    // The cast cuts the fraction off, so 1.9 gives index 1. A value of -1 is out of range and
    // gives no item.
    const int index = static_cast<int>(value);
    return inRange(index, m_techniques.size()) ? m_techniques[static_cast<size_t>(index)] : nullptr;
}

float CUICSewFabrisor::CFabric::getValue()
{
    // The chosen technique is kept once, in the advisor, and not per fabric. Each fabric therefore
    // reports the same index, and selectFabric() resets it when the fabric changes.
    return static_cast<float>(m_owner->getSelectedTechnique());
}

void CUICSewFabrisor::CFabric::setValue(float value)
{
    // The advisor refeeds the parameter models and turns the page first. It does not notify this
    // fabric's observers, so that is done here afterwards.
    m_owner->selectTechnique(static_cast<int>(value));
    notifyObservers();
}

bool CUICSewFabrisor::CFabric::isHighlighted()
{
    return m_owner->getSelectedItem() == this;
}

UIF::IUIFBitmapProvider* CUICSewFabrisor::CFabric::getBitmapProvider()
{
    if (m_image.empty())
        return nullptr;
    if (m_bitmap.get() == nullptr)
        m_bitmap = new UIF::CUIFLoadableBitmapProvider(m_image.c_str(), nullptr);
    return m_bitmap.get();
}

UIF::IUIFTextProvider* CUICSewFabrisor::CFabric::getTextProvider()
{
    // The choice between label and empty text is made on the first call and then kept. Unlike a
    // technique, a fabric with a picture still returns a provider, with an empty text.
    if (m_text.get() == nullptr)
        m_text = new UIF::CUIFSimpleTextProvider(
            m_label.empty() || getBitmapProvider() != nullptr ? "" : m_label.c_str(), false);
    return m_text.get();
}

void CUICSewFabrisor::CFabric::getParameter(PARI::CParameterPtr& out, int parameterId) const
{
    const int technique = m_owner->getSelectedTechnique();
    // The index belongs to the advisor and may be -1 or beyond this fabric's list. The output is
    // then cleared, so the caller does not go on with an earlier parameter.
    if (inRange(technique, m_techniques.size()))
        m_techniques[static_cast<size_t>(technique)]->getParameter(out, parameterId);
    else
        out = nullptr;
}

void CUICSewFabrisor::CFabric::applySettings()
{
    const int technique = m_owner->getSelectedTechnique();
    if (inRange(technique, m_techniques.size()))
        m_techniques[static_cast<size_t>(technique)]->applySettings();
}

// ---- CProxyValueModel

CUICSewFabrisor::CProxyValueModel::~CProxyValueModel() = default;

void CUICSewFabrisor::CProxyValueModel::setTarget(UIF::CUIFValueModel* target)
{
    if (target != m_target.get())
        m_target = target;
}

float CUICSewFabrisor::CProxyValueModel::getMaximum()
{
    return m_target.get() ? m_target->getMaximum() : 0.0F;
}

float CUICSewFabrisor::CProxyValueModel::getMinimum()
{
    return m_target.get() ? m_target->getMinimum() : -1.0F;
}

UIF::CUIFPresentationModel* CUICSewFabrisor::CProxyValueModel::getItem(float value)
{
    return m_target.get() ? m_target->getItem(value) : nullptr;
}

float CUICSewFabrisor::CProxyValueModel::getValue()
{
    return m_target.get() ? m_target->getValue() : 0.0F;
}

void CUICSewFabrisor::CProxyValueModel::setValue(float value)
{
    // Without a target the value is dropped, not stored for a later target.
    if (m_target.get())
        m_target->setValue(value);
}

// ---- CActionApplySettings

CUICSewFabrisor::CActionApplySettings::CActionApplySettings(CUICSewFabrisor* fabrisor)
    : m_fabrisor(fabrisor)
{
    // The advisor is held as a plain pointer without a reference, so the action may be executed
    // only while the advisor exists.
    TCSI_ASSERT(fabrisor != nullptr);
}

void CUICSewFabrisor::CActionApplySettings::doExecute(int)
{
    m_fabrisor->applySettings();
}

// ---- the advisor

CUICSewFabrisor::CUICSewFabrisor(CUICSewControl* control,
                                 UICUtil::CUIManualIncrementEncoder::CMIEMapAction* encoderMap)
    : m_encoderMap(encoderMap), m_control(control)
{
    TCSI_ASSERT(control != nullptr);
}

CUICSewFabrisor::~CUICSewFabrisor()
{
    releaseFabrics();
    for (UICI::CUIParamAdapter* adapter : m_parameterModels)
        static_cast<UIF::CUIFValueModel*>(adapter)->release();
    m_parameterModels.clear();
}

void CUICSewFabrisor::releaseFabrics()
{
    // The selection indexes the list: it goes with it.
    m_selectedFabric = -1;
    m_selectedTechnique = -1;
    // The proxy may still point at one of the fabrics about to be released, so it lets go first.
    if (m_techniquesModel.get())
        m_techniquesModel->setTarget(nullptr);
    // The member list is emptied before the first release, so anything that runs during the
    // releases finds no fabrics rather than a half-released list.
    std::vector<CFabric*> fabrics;
    fabrics.swap(m_fabrics);
    for (CFabric* fabric : fabrics)
        static_cast<UIF::CUIFValueModel*>(fabric)->release();
}

void CUICSewFabrisor::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Fabrics", m_fabrics, this);
}

SERI::IComplexType* CUICSewFabrisor::create(const std::string&)
{
    auto* fabric = new CFabric(this);
    static_cast<UIF::CUIFValueModel*>(fabric)->addRef();
    return fabric;
}

float CUICSewFabrisor::getMaximum()
{
    return static_cast<float>(static_cast<int>(m_fabrics.size()) - 1);
}

UIF::CUIFPresentationModel* CUICSewFabrisor::getItem(float value)
{
    const int index = static_cast<int>(value);
    return inRange(index, m_fabrics.size()) ? m_fabrics[static_cast<size_t>(index)] : nullptr;
}

bool CUICSewFabrisor::createThings()
{
    // This reference on itself keeps the advisor alive until terminate() gives it back. Each
    // successful call needs its matching terminate().
    static_cast<UIF::CUIFValueModel*>(this)->addRef();
    m_pageModel = new UIF::CUIFDefaultValueModel();
    m_pageModel->setMinimum(0.0F);
    m_pageModel->setMaximum(2.0F);
    m_techniquesModel = new CProxyValueModel();
    return UICI::IUIThing::createThings();
}

void CUICSewFabrisor::terminate()
{
    UICI::IUIThing::terminate();
    m_pageModel = nullptr;
    m_techniquesModel = nullptr;
    // This must stay the last statement: it may drop the last reference and destroy the advisor,
    // after which no member may be touched.
    static_cast<UIF::CUIFValueModel*>(this)->release();
}

void CUICSewFabrisor::load()
{
    // Once a read has succeeded, later calls only reset the choice. After a failure the flag stays
    // false and the next call tries both sources again.
    if (!m_loaded)
    {
        releaseFabrics();
        PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
        // Without the class in the store's catalog there is nothing to load (and asking would
        // report the missing class to the user).
        m_loaded = persistence != nullptr && persistence->hasClass(CLASS_NAME) &&
                   persistence->loadObject(this);
        if (!m_loaded)
        {
            // A store read that failed part-way may have left fabrics behind, and the file's
            // reader needs an empty list.
            releaseFabrics();
            m_loaded = loadFromFile(FILE_NAME);
        }
    }
    // Runs even when both sources failed: it clears the choice, empties the techniques proxy and
    // puts the page model back to 0.
    setValue(-1.0F);
}

bool CUICSewFabrisor::loadFromFile(const std::string& fileName)
{
    SERI::CTextFileInput input(fileName, LOCATION, kModeByName, false);
    // A file that cannot be opened returns before anything is released, so fabrics already held
    // stay in place.
    if (!input.isOk())
        return false;
    releaseFabrics();
    input.readComplexType(*this);
    // The read returns no result here; the input's state tells whether it got to the end.
    if (input.isOk())
        return true;
    // What a broken file gave is not shown: the next load reads again from nothing.
    releaseFabrics();
    return false;
}

void CUICSewFabrisor::selectFabric(int index)
{
    m_selectedFabric = index;
    // Reset before the observers are told, so that none of them combines the new fabric with the
    // old fabric's technique index. With three fabrics, index 1 leads to page 1, while -1 or 7
    // leads to page 0 and an empty proxy.
    m_selectedTechnique = -1;
    notifyObservers();
    const bool valid = inRange(index, m_fabrics.size());
    if (m_techniquesModel.get())
        m_techniquesModel->setTarget(valid ? m_fabrics[static_cast<size_t>(index)] : nullptr);
    if (m_pageModel.get())
        m_pageModel->setValue(valid ? 1.0F : 0.0F);
    // The proxy does not watch its target, so its observers are told here, once the new list is in
    // place.
    if (m_techniquesModel.get())
        m_techniquesModel->notifyObservers();
}

void CUICSewFabrisor::selectTechnique(int index)
{
    m_selectedTechnique = index;
    if (index >= 0)
    {
        // Refeeds the adapters already handed out before page 2 is set. Each id is found in the
        // list, so getParameterModel() adds nothing to the vector while this loop walks it.
        for (UICI::CUIParamAdapter* adapter : m_parameterModels)
            getParameterModel(adapter->getId());
        if (m_pageModel.get())
            m_pageModel->setValue(2.0F);
    }
    else if (m_pageModel.get())
        m_pageModel->setValue(m_selectedFabric >= 0 ? 1.0F : 0.0F);
}

UIF::CUIFValueModel* CUICSewFabrisor::getParameterModel(int parameterId)
{
    UICI::CUIParamAdapter* adapter = nullptr;
    for (UICI::CUIParamAdapter* made : m_parameterModels)
        if (made->getId() == parameterId)
            adapter = made;
    if (adapter == nullptr)
    {
        adapter = new UICI::CUIParamAdapter(parameterId);
        // The reference belongs to the advisor's list and is given back in the destructor; the
        // caller receives the adapter without one of its own.
        static_cast<UIF::CUIFValueModel*>(adapter)->addRef();
        m_parameterModels.push_back(adapter);
    }
    // Without a chosen fabric the adapter is returned as it is, keeping what it was last fed. With
    // a fabric but no technique it is fed a null parameter.
    if (inRange(m_selectedFabric, m_fabrics.size()))
    {
        PARI::CParameterPtr parameter;
        m_fabrics[static_cast<size_t>(m_selectedFabric)]->getParameter(parameter, parameterId);
        adapter->onParameterChanged(parameter);
    }
    return adapter;
}

UICI::IUIAction* CUICSewFabrisor::createActionApplySettings()
{
    return new CActionApplySettings(this);
}

// The request passes from the advisor to the chosen fabric and on to its chosen technique. If
// either choice is out of range, nothing happens.
void CUICSewFabrisor::applySettings()
{
    if (inRange(m_selectedFabric, m_fabrics.size()))
        m_fabrics[static_cast<size_t>(m_selectedFabric)]->applySettings();
}

} // namespace UICSew

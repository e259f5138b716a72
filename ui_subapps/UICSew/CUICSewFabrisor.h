// The fabric advisor: how to sew a fabric with a technique, and the machine set up for it on
// request. Its data is a list of fabrics, each with its techniques; a technique carries a
// parameter set: the stitch to sew (SEW_COMBINATION_NUMBER), the recommended presser foot and
// its alternatives, the needle, the name of a help page and any further sewing settings. The
// advisor reads the data once, from the persistence store or else from "SewFabrisor1.xml" in
// "V:", keeps the user's choice of fabric and technique, and hands everything out as models for
// the fabric advisor dialog:
//
//     the advisor itself   the fabrics as a value model (value = chosen fabric, -1 none)
//     a fabric             its techniques as a value model (value = chosen technique)
//     a technique          its button's presentation model (label or picture)
//     page model           0 choose a fabric, 1 choose a technique, 2 the recommendation
//     techniques model     a proxy on the chosen fabric's list (empty without one)
//     parameter models     one adapter per id, fed from the chosen technique, not the machine
//
// Applying a technique selects its stitch through the sewing control at once and sends a change
// request for every other parameter of its set 600 ms later, in one burst; applying again
// within the wait restarts it. A read that stops part-way leaves the advisor without fabrics,
// so that the next opening reads again from nothing. All of it runs on the window thread; the
// attempt on the persistence store waits there for the storage handler's answer.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CReadParamSet.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IComplexTypeFactory.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UIF
{
class IUIFBitmapProvider;
class IUIFTextProvider;
} // namespace UIF

namespace UICI
{
class CUIParamAdapter;
}

namespace UICSew
{

class CUICSewControl;

class CUICSewFabrisor : public SERI::IComplexType,
                        public SERI::IComplexTypeFactory,
                        public UIF::CUIFValueModel,
                        public UICI::IUIThing
{
public:
    static constexpr const char* CLASS_NAME = "SewFabrisor";
    static constexpr const char* FILE_NAME = "SewFabrisor1.xml";
    static constexpr const char* LOCATION = "V:";
    // The wait between the stitch and the other settings of an applied technique.
    static constexpr unsigned APPLY_DELAY_MS = 600;

    class CFabric;

    // One technique of a fabric: its label or picture on its button, and its parameter set.
    class CTechnic : public SERI::IComplexType,
                     public UIF::CUIFDefaultPresentationModel,
                     public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                     public MSGI::CMsgTimer::CMsgTimerReceiver
    {
    public:
        // A null owner is a broken invariant.
        explicit CTechnic(CUICSewFabrisor* owner);
        ~CTechnic() override;

        const char* getName() const override { return "CTechnic"; }
        void serializeAttributes(SERI::ISerContext& context) override;
        uint16_t getObjectId() const override { return m_objectId; }
        void setObjectId(uint16_t id) override { m_objectId = id; }

        // The picture when the bitmap store has one of the image's name (asked again until it
        // has), else none.
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        // None while the technique has a picture; else its label.
        UIF::IUIFTextProvider* getTextProvider() override;

        void getParameter(PARI::CParameterPtr& out, int parameterId) const;
        // The stitch now, the other parameters after the delay (the wait restarts when it runs).
        void applySettings();
        // The delay is over: every parameter but the stitch goes out, in ascending id.
        void receive(const MSGI::CMsgTimer& message) override;
        using MSGI::CMsgTimer::CMsgTimerReceiver::receive;

        const std::string& getLabel() const { return m_label; }
        const std::string& getImage() const { return m_image; }
        PARI::CReadParamSet& getParameters() { return m_parameters; }

    private:
        std::string m_image;
        std::string m_label;
        uint16_t m_objectId = 0;
        PARI::CReadParamSet m_parameters;
        CUICSewFabrisor* m_owner;
        UIF::TUIFRef<UIF::IUIFBitmapProvider> m_bitmap;
        UIF::TUIFRef<UIF::IUIFTextProvider> m_text;
    };

    // One fabric: its label or picture on its button, and its techniques as a value model.
    class CFabric : public SERI::IComplexType,
                    public SERI::IComplexTypeFactory,
                    public UIF::CUIFDefaultValueModel
    {
    public:
        // A null owner is a broken invariant.
        explicit CFabric(CUICSewFabrisor* owner);
        ~CFabric() override;

        const char* getName() const override { return "Fabric"; }
        void serializeAttributes(SERI::ISerContext& context) override;
        uint16_t getObjectId() const override { return m_objectId; }
        void setObjectId(uint16_t id) override { m_objectId = id; }
        // Any class name gives a technique of this fabric's advisor, holding one reference.
        SERI::IComplexType* create(const std::string& className) override;

        float getMinimum() override { return 0.0F; }
        // The number of techniques less one: -1 without any.
        float getMaximum() override;
        UIF::CUIFPresentationModel* getItem(float value) override;
        float getValue() override;
        void setValue(float value) override;
        // The chosen fabric is drawn highlighted.
        bool isHighlighted() override;
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        UIF::IUIFTextProvider* getTextProvider() override;

        // The parameter of the owner's chosen technique of this fabric; null without one.
        void getParameter(PARI::CParameterPtr& out, int parameterId) const;
        void applySettings();

        const std::string& getLabel() const { return m_label; }
        const std::vector<CTechnic*>& getTechniques() const { return m_techniques; }

    private:
        std::string m_image;
        std::string m_label;
        uint16_t m_objectId = 0;
        std::vector<CTechnic*> m_techniques;
        CUICSewFabrisor* m_owner;
        UIF::TUIFRef<UIF::IUIFBitmapProvider> m_bitmap;
        UIF::TUIFRef<UIF::IUIFTextProvider> m_text;
    };

    // Forwards to a target value model; without one: maximum 0, minimum -1, no item, value 0.
    // It does not observe the target: whoever changes the target tells its observers.
    class CProxyValueModel : public UIF::CUIFValueModel
    {
    public:
        ~CProxyValueModel() override;

        void setTarget(UIF::CUIFValueModel* target);
        UIF::CUIFValueModel* getTarget() const { return m_target.get(); }

        float getMaximum() override;
        float getMinimum() override;
        UIF::CUIFPresentationModel* getItem(float value) override;
        float getValue() override;
        void setValue(float value) override;

    private:
        UIF::TUIFRef<UIF::CUIFValueModel> m_target;
    };

    // OK on the recommendation page: applies the chosen technique.
    class CActionApplySettings : public UICI::IUIAction
    {
    public:
        // A null advisor is a broken invariant.
        explicit CActionApplySettings(CUICSewFabrisor* fabrisor);
        void doExecute(int argument) override;

    private:
        CUICSewFabrisor* m_fabrisor;
    };

    // A null control is a broken invariant; the encoder map may be null (no knobs).
    CUICSewFabrisor(CUICSewControl* control,
                    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* encoderMap);
    ~CUICSewFabrisor() override;

    // Serialisation.
    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    // Any class name gives a fabric of this advisor, holding one reference.
    SERI::IComplexType* create(const std::string& className) override;

    // The fabrics as a value model.
    float getMinimum() override { return 0.0F; }
    float getMaximum() override;
    UIF::CUIFPresentationModel* getItem(float value) override;
    float getValue() override { return static_cast<float>(m_selectedFabric); }
    void setValue(float value) override { selectFabric(static_cast<int>(value)); }

    // Life cycle: a reference on itself and the page and techniques models, made and dropped.
    bool createThings() override;
    void terminate() override;

    // Reads the data unless it was read: the store first, then the file. Then no fabric is
    // chosen.
    void load();
    // Reads the file of that name in "V:"; false when it cannot be opened or the read stops
    // part-way, which leaves the advisor without fabrics.
    bool loadFromFile(const std::string& fileName);
    bool isLoaded() const { return m_loaded; }

    void selectFabric(int index);
    void selectTechnique(int index);
    // The adapter of the id, fed from the chosen technique; the same adapter for the same id.
    UIF::CUIFValueModel* getParameterModel(int parameterId);

    UIF::CUIFValueModel* getFabricsModel() { return this; }
    UIF::CUIFValueModel* getTechniquesModel() const { return m_techniquesModel.get(); }
    UIF::CUIFDefaultValueModel* getPageModel() const { return m_pageModel.get(); }
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* getMIEMapAction() const
    {
        return m_encoderMap;
    }
    CUICSewControl* getControl() const { return m_control; }
    int getSelectedFabric() const { return m_selectedFabric; }
    int getSelectedTechnique() const { return m_selectedTechnique; }
    const std::vector<CFabric*>& getFabrics() const { return m_fabrics; }

    // A new action without a reference: the widget that gets it takes the first.
    UICI::IUIAction* createActionApplySettings();
    void applySettings();

private:
    void releaseFabrics();

    bool m_loaded = false;
    uint16_t m_objectId = 1;
    int m_selectedFabric = -1;
    int m_selectedTechnique = -1;
    std::vector<CFabric*> m_fabrics;
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* m_encoderMap;
    UIF::TUIFRef<UIF::CUIFDefaultValueModel> m_pageModel;
    UIF::TUIFRef<CProxyValueModel> m_techniquesModel;
    CUICSewControl* m_control;
    std::vector<UICI::CUIParamAdapter*> m_parameterModels;
};

} // namespace UICSew

// The embroidery control of the embroidery sub-application: the statechart that runs the
// embroidery screen, the page it shows (published by the selector model the frame binds), the
// resume index of an interrupted stitch-out kept in the EEPROM, and the program-wide
// calibrate-allowed model that the setup and service windows show too. A thing of the
// sub-application's children that deletes itself when terminated. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <map>
#include <memory>
#include <string>

class OMState;
class OMThread;

namespace UICEby
{

class CUICEbyCombinedDesign;

class CUICEbyControl : public UICI::IUIThing
{
public:
    // Enabled while a hoop calibration is allowed (not while a design is stitched out). One
    // instance for the program, made on the first getInstance and never released: references
    // taken on it change nothing.
    class CModelCalibrateAllowed : public UIF::CUIFDefaultPresentationModel
    {
    public:
        static CModelCalibrateAllowed* getInstance();

        bool isEnabled() override;
        void addRef() override {}
        void release() override {}

    private:
        CModelCalibrateAllowed() = default;
    };

    // What a stitching-stopped message of the embroidery controller leads to.
    enum class EStopAction
    {
        DesignFinished,
        LayerFinished,
        BeginSecured,
        StoppedByUser,
        ThreadBreakage,
        NextStitchOutOfHoop,
        // The user is asked whether the hoop goes to its exchange position.
        AskHoopExchange
    };

    // The highest page the embroidery window shows.
    static constexpr int kLastPage = 28;
    // The EEPROM header word that holds the stitch index an interrupted stitch-out resumes at.
    static constexpr int kResumeIndexWord = 14;

    // The combined design, when given, is what an interrupted stitch-out is restored into.
    explicit CUICEbyControl(CUICEbyCombinedDesign* combinedDesign = nullptr);
    ~CUICEbyControl() override;

    // The program-wide flag the calibrate-allowed model shows, true at start; observers of the
    // model, once it is made, are told of every setting.
    static void setCalibrateAllowed(bool allowed);
    static bool isCalibrateAllowed();

    // The page model: the number of the page the embroidery window shows, 0 to kLastPage.
    UIF::CUIFValueModel* getSelectorModel() const { return m_selector.get(); }
    int getPage() const;
    // Stores the page; the page model's observers hear of it only when it changed.
    void setPage(int page);

    // Reason 0 or 1 ends the design on its last stop layer and a layer otherwise; a reason the
    // controller should never send (7 or more, or negative) is traced and taken as a stop by the
    // user.
    static EStopAction classifyStopReason(int reason, bool onLastStopLayer);

    // Binds the statechart to the thread and starts its behaviour (it enters uninitialized).
    void setThread(OMThread* thread);
    // Moves the statechart into the named state, entering its defaults (or its history) below
    // it, as a transition of the statechart does; on the statechart's thread.
    void enterState(const std::string& name);

    // The statechart's state of the name, null for none; the root is "ROOT".
    const OMState* findState(const std::string& name) const;
    // True while the named state is active.
    bool isInState(const std::string& name) const;

    // -1 when no interrupted stitch-out is to be resumed.
    int getResumeIndex() const { return m_resumeIndex; }
    // Forgets the interrupted stitch-out, here and in the EEPROM.
    void clearResumeIndex();
    // Reads the resume index back from the EEPROM and restores the snapshot of the interrupted
    // stitch-out; true only when designs came back.
    bool checkResumeSnapshot();

    // The thing's own terminate, then the control deletes itself.
    void terminate() override;

private:
    class CStatechart;

    UIF::TUIFRef<UIF::CUIFDefaultValueModel> m_selector;
    CUICEbyCombinedDesign* m_combinedDesign = nullptr;
    int m_resumeIndex = -1;
    std::unique_ptr<CStatechart> m_statechart;
};

} // namespace UICEby

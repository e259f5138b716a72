// The coordinate distributor: the heart of stitch production. While the main shaft turns, the
// clock generator announces the two regions of each stitch; at the relative window the
// distributor takes the next stitch command from the current command generator, clamps and
// fits its needle position X into the allowed needle-bar ranges, corrects its feeds (balance,
// length-measurement correction) and moves the needle position and the thread tension; at the
// following absolute window it sends that command's fabric feeds, the upper feed and the
// needle-bar clutch step. It owns the thread-tension strategies, chooses the command generator
// (regular sewing, tie-up stitches, securing stitches on the thread cutter), drives the
// needle-bar clutch, and re-plans the current stitch when a stitch parameter changes.
//
//     ROOT
//     └── working
//         └── sewing (shallow history)        31002 start combination  [machine stands]
//             ├── active (default)            31003 update stitch      [machine stands]
//             │     window events 3231..3234  31004 update stitch immediately
//             │     31000 ──> silent             (each re-enters sewing through its history)
//             └── silent
//                   31001 ──> active
//
// The window events come from their classes' pools and are posted only while no instance of
// the class is pending, so a burst of window notifications collapses into one. The triggered
// events 31000 to 31004 are numbered for this class alone (other charts reuse the numbers) and
// run synchronously on the caller's thread. In silent mode the window events are dropped and
// the class-wide move flag blocks the axes (the stitch-regulator axis and the thread tension's
// direct value still pass).
//
// Made by the sewing worker on the sewing controller thread ("SWC"); every operation runs
// there and takes no locks.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "pattern_model/USP/USPHandles.h"
#include "pattern_processor/USP/CCommand.h"
#include "platform/oxf/OMEvent.h"
#include "serialisation/TCSI/CObservableReactive.h"
#include "sewing_production/SWC/CSwcCoordDistributorCB.h"

#include <cstdint>
#include <memory>

class OMLeafState;
class OMOrState;
class OMThread;

namespace SWC
{

class CStitchManager;
class CSwcCommandSupplier;
class CSwcCommandSupplierAddOnStitches;
class CSwcCommandSupplierTieUpStitches;
class CSwcConfiguration;
class CSwcLogicalAxis;
class CSwcThreadTensionStrategies;
class ISewingController;
class ISwcCommandGenerator;
class ISwcThreadTensionShifter;
class ISwcTTShifterStrategyDirectionalSewing;

// A triggered event of the distributor, with the parameter id of a stitch update (-1 none).
template <uint16_t ID> class TSwcCoordDistributorEvent : public OMEventOf<ID>
{
public:
    explicit TSwcCoordDistributorEvent(int parameterId = -1) : m_parameterId(parameterId) {}
    int getParameterId() const { return m_parameterId; }

private:
    int m_parameterId;
};

using toEnterSilentMode_CSwcCoordDistributor_Event = TSwcCoordDistributorEvent<31000>;
using toExitSilentMode_CSwcCoordDistributor_Event = TSwcCoordDistributorEvent<31001>;
using toSWCStartCurrentCombination_CSwcCoordDistributor_Event = TSwcCoordDistributorEvent<31002>;
using toSWCUpdateCurrentStitch_CSwcCoordDistributor_Event = TSwcCoordDistributorEvent<31003>;
using toSwcUpdateCurrentStitchImmediately_CSwcCoordDistributor_Event =
    TSwcCoordDistributorEvent<31004>;

// Hears each command the distributor takes from its current generator, as the generator gave
// it (before the needle-bar fitting and the feed corrections). Only tests install one, to follow
// what the worker sews; the machine program never does.
class ITakenCommandRecorder
{
public:
    virtual ~ITakenCommandRecorder() = default;
    virtual void commandTaken(const USP::CCommand& command) = 0;
};

class CSwcCoordDistributor : public TCSI::CObservableReactive,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                             public CSwcCoordDistributorCB,
                             public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    // A null controller is a broken invariant. The stitch manager hands the utility patterns
    // (tie-up and securing stitches); without one there are none. Builds the placeholder
    // commands from the processor's SEW_MACHINE_RANGE_X, the thirteen thread-tension strategies
    // and takes the three command generators, with the command supplier current.
    CSwcCoordDistributor(ISewingController* controller, CStitchManager* stitchManager,
                         OMThread* thread);
    ~CSwcCoordDistributor() override;
    CSwcCoordDistributor(const CSwcCoordDistributor&) = delete;
    CSwcCoordDistributor& operator=(const CSwcCoordDistributor&) = delete;

    // ---- the virtual operations ----
    // Whether the needle position X target lies in an allowed needle-bar range; moves nothing.
    virtual bool isNeedlePositionAllowed();
    // Nothing reads it.
    virtual void setCombinationMode(bool on);
    virtual void notifyOrientationChanged(const PARI::CParameterPtr& angle);
    // Only with both a shifter and a directional strategy current: the shifter, then the
    // directional strategy.
    virtual void notifyScaleChanged(const PARI::CParameterPtr& scale);
    // The sending-suppressed flag of the axes (the stitch-regulator axis reads it).
    virtual void suppressZltStitchLength(bool suppressed);
    virtual void enterSilentMode();
    virtual void exitSilentMode();
    virtual void receiveEvSWCNotifyEnterAbsoluteCoordsWindow();
    virtual void receiveEvSWCNotifyEnterRelativeCoordsWindow();
    virtual void startCurrentCombination();
    virtual void updateCurrentStitch(int parameterId);
    virtual void updateCurrentStitchImmediately(int parameterId);
    virtual void restoreNeedleBarClutch();
    // Stroke, lower and upper bound of needle position X and Y, fabric feed X and Y.
    virtual void setMaxTraversingRanges(float npxStroke, float npxLower, float npxUpper,
                                        float npyStroke, float npyLower, float npyUpper,
                                        float ffxStroke, float ffxLower, float ffxUpper,
                                        float ffyStroke, float ffyLower, float ffyUpper,
                                        bool force);
    virtual void selectRegularCommandSupplier();
    virtual void receiveEvSWCHandleEnterAbsoluteCoordsWindow();
    virtual void receiveEvSWCHandleEnterRelativeCoordsWindow();

    // ---- the sewing worker ----
    // Starts the chart, then (whatever its answer) configures the axes, selects the default
    // shifter and loads the regular tie-up stitches.
    bool startBehavior() override;
    void disableAxisMoves();
    void enableAxisMoves();
    void updatePresserFootPressure();
    void updateThreadTension();
    void updateUpperFeedY();
    void setSkipStitch(bool skip) { m_skipStitch = skip; }
    void setSidewayMotion(bool on);
    void setZltSecuringStitches(bool on) { m_zltSecuringStitches = on; }
    void setThreadTensionStrategy(const PARI::CParameterPtr& strategy);
    void setThreadTensionStrategyDirectionalSewing(const PARI::CParameterPtr& strategy);
    // The three stored tables, each loaded whatever the others gave; true when all loaded.
    bool loadThreadTensionTables();

    // ---- the clock generator ----
    void setCoordRegion(bool inRelativeWindow) { m_coordRegion = inRelativeWindow ? 1 : 0; }
    int getCoordRegion() const { return m_coordRegion; }
    // Re-plans the current stitch after a change of parameterId (-1: none).
    void applyCurrentStitchUpdate(int parameterId);
    // As sewing begins: the tie-up stitches that SEW_TIE_UP_STITCHES asks for (published again),
    // or those of the operator's tie-up switch TAV_TIE_UP_STITCHES_ENABLED while it is on.
    void checkTieUpStitchesRequest();

    // ---- taking and sending commands ----
    // The next command, corrected; null without a combination, without children, while the
    // stitch-regulator foot sews its own securing stitches, or when the generator stays empty
    // after one rewind.
    USP::CCommandPtr takeNextCommand();
    // At most one recorder, process-wide (null: none); set and cleared on the sewing controller
    // thread, where the distributor calls it.
    static void setTakenCommandRecorder(ITakenCommandRecorder* recorder);
    void processAbsCoords(const USP::CCommandPtr& command);
    void processRelCoords(const USP::CCommandPtr& command);

    // ---- needle-bar ranges ----
    // True when, at return, value lies in an allowed range of TAV_ALLOWED_NEEDLE_BAR_RANGE;
    // wasOutside tells whether it lay outside on entry (untouched without ranges). With adjust
    // the value is moved inside, margin RestrictedRangeXTolerance. A list that is empty, odd or
    // out of order gives no ranges (false; the unordered one is traced).
    bool fitToNeedleBarRanges(double& value, bool adjust, bool& wasOutside);
    void fitCommandToNeedleBarRanges(USP::CCommandPtr& command, bool adjust);

    // ---- stitch corrections ----
    void applyBalanceX(float& feedX);
    void applyBalanceY(float& feedY);
    void applyBalanceUpperY(float& feedY);
    void calcXPosition(USP::CCommandPtr& command);
    // Balance Y, then the corrected feed hands SEW_LMS_CORRECTION to the processor while the
    // pattern measures its length.
    void calcYPosition(USP::CCommandPtr& command);
    void notifyThreadConsumption(const USP::CCommandPtr& last, const USP::CCommandPtr& command);

    // ---- command generators ----
    void selectCommandSupplier(bool keepCurrent);
    void restoreSavedSupplier();
    void startCurrentSupplier();
    void selectTieUpSupplier();
    void selectAddOnSupplier();
    void resetRegularSupplier();
    void restartRegularSupplier();
    void loadRegularTieUpStitches();
    void setTieUpStrategy(const PARI::CParameterPtr& strategy);
    void loadTieUpStitches(const USP::AElementPtr& element);
    // The count is not used: the tie-up pattern decides.
    void insertTieUpStitches(int32_t count = 0);
    void cancelTieUpStitches();
    void insertSecuringStitchesOnThreadCutter();

    // ---- the generators' callback ----
    void onSequenceFinished() override;
    void onBackSteppingStarted() override;
    void onRegularSewingResumed() override;

    // ---- needle-bar clutch ----
    void setNeedleBarClutchInvolved(bool involved);
    void updateNeedleBarClutch(bool declutch);
    void saveNeedleBarClutch();

    // ---- introspection ----
    ISwcCommandGenerator* getCurrentSupplier() const { return m_currentSupplier; }
    ISwcCommandGenerator* getSavedSupplier() const { return m_savedSupplier; }
    USP::CCommandPtr getCurrentCommand() const { return m_currentCommand; }
    USP::CCommandPtr getLastCommand() const { return m_lastCommand; }
    USP::CCommandPtr getPendingRelCommand() const { return m_pendingRelCommand; }
    bool isSkipStitch() const { return m_skipStitch; }
    bool isTieUpRestartPending() const { return m_tieUpRestartPending; }
    bool isNeedleBarClutchInvolved() const { return m_needleBarClutchInvolved; }
    float getOldNeedleX() const { return m_oldNeedleX; }
    ISwcThreadTensionShifter* getShifterStrategy() const;
    ISwcTTShifterStrategyDirectionalSewing* getDirectionalStrategy() const;
    CSwcThreadTensionStrategies& getStrategies() const { return *m_strategies; }

private:
    void buildStatechart();
    USP::CCommandPtr takeNextCommand(bool retryAfterRewind);
    void handleAbsoluteWindow();
    void handleRelativeWindow();
    void startCurrentCombinationAction();
    void updateScenarioForAbsCoordRegion(int parameterId);
    void updateScenarioForRelCoordRegion(int parameterId);
    // Asks the current generator for the updated commands A and B; false when not both exist.
    bool takeUpdatedCommands(int parameterId, USP::CCommandPtr& first, USP::CCommandPtr& second);
    // The fitting, then (with a current pattern) the corrections unless the command carries
    // them already, and both sends.
    void resend(USP::CCommandPtr& command, bool corrected);
    void moveNeedlePositionX(float x);
    // The sum of the two orientation angles, reduced below 360.
    double orientationAngle() const;
    CSwcConfiguration& configuration() const;
    void publishInsertSecuringStitches(bool on);
    template <uint16_t ID> void trigger(int parameterId = -1);
    template <class Event> void postSinglePending();

    ISewingController* m_controller;
    CStitchManager* m_stitchManager;
    int m_coordRegion = 0;
    bool m_zltSecuringStitches = false;
    USP::CCommandPtr m_currentCommand;
    USP::CCommandPtr m_pendingRelCommand;
    ISwcCommandGenerator* m_savedSupplier = nullptr;
    float m_oldNeedleX = 0.0F;
    USP::CCommandPtr m_lastCommand;
    bool m_needleBarClutchInvolved = false;
    bool m_skipStitch = false;
    bool m_tieUpRestartPending = false;
    CSwcCommandSupplier* m_regularSupplier = nullptr;
    CSwcCommandSupplierAddOnStitches* m_addOnSupplier = nullptr;
    CSwcCommandSupplierTieUpStitches* m_tieUpSupplier = nullptr;
    std::unique_ptr<CSwcThreadTensionStrategies> m_strategies;
    ISwcCommandGenerator* m_currentSupplier = nullptr;
};

} // namespace SWC

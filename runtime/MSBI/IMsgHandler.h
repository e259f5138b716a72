// A receiver of bus messages.
//
// The bus offers every message to each registered handler whose accepts() says yes, by calling
// its dispatchMsg on the bus thread. The message then calls back the handler's typed handle
// operation for its own class (double dispatch): a handler overrides the handle operations of
// the messages it cares about; the others do nothing. onSubscribed and onUnsubscribed are the
// bus's answers to subscribing and unsubscribing; they run on the calling thread while it holds
// the bus's lock, so they must not wait for the bus thread.
#pragma once

namespace SDDI
{
class CDeviceCatalogReader;
class CDeviceCatalogWriter;
} // namespace SDDI
namespace PCC
{
class CCatalogEntry;
}
namespace MSBI
{

class CStitchListPtr;

class IMsg;

// The messages that carry handles of storage and embroidery objects are templates over those
// types, so that this package does not need their definitions; each is used under its C name.
template <class Reader, class Entry> class TMsgEbyLoadStitchData;
template <class StitchList> class TMsgEbyRecalculateStitchData;
template <class StitchList> class TMsgEbyRecalculateStitchDataResult;
template <class Reader> class TMsgSewLoadAndInsertCombination;
template <class Reader> class TMsgSewLoadCombinationAndReplacePattern;
template <class Reader> class TMsgSewLoadNewCombination;
template <class Writer> class TMsgSewSaveCombination;

using CMsgEbyLoadStitchData = TMsgEbyLoadStitchData<SDDI::CDeviceCatalogReader, PCC::CCatalogEntry>;
using CMsgEbyRecalculateStitchData = TMsgEbyRecalculateStitchData<CStitchListPtr>;
using CMsgEbyRecalculateStitchDataResult = TMsgEbyRecalculateStitchDataResult<CStitchListPtr>;
using CMsgSewLoadAndInsertCombination = TMsgSewLoadAndInsertCombination<SDDI::CDeviceCatalogReader>;
using CMsgSewLoadCombinationAndReplacePattern =
    TMsgSewLoadCombinationAndReplacePattern<SDDI::CDeviceCatalogReader>;
using CMsgSewLoadNewCombination = TMsgSewLoadNewCombination<SDDI::CDeviceCatalogReader>;
using CMsgSewSaveCombination = TMsgSewSaveCombination<SDDI::CDeviceCatalogWriter>;

// The plain message classes, in the ascending order of their names, split where the two
// subscription answers stand among the handle operations.
#define MSBI_BUS_MESSAGES_BEFORE_ANSWERS(X)                                                        \
    X(CMsgAllowChangeRunMode)                                                                      \
    X(CMsgAppModeStarted)                                                                          \
    X(CMsgEbyCalibrate)                                                                            \
    X(CMsgEbyDetectHoop)                                                                           \
    X(CMsgEbyInitializeStitchData)                                                                 \
    X(CMsgEbyLoadStitchData)                                                                       \
    X(CMsgEbyMoveHoopTo)                                                                           \
    X(CMsgEbyMoveHoopToAndSetStitchIndex)                                                          \
    X(CMsgEbyMoveHoopToExchangePos)                                                                \
    X(CMsgEbyRecalculateStitchData)                                                                \
    X(CMsgEbyRecalculateStitchDataAbort)                                                           \
    X(CMsgEbyRecalculateStitchDataProgress)                                                        \
    X(CMsgEbyRecalculateStitchDataResult)                                                          \
    X(CMsgEbyRunningAllowed)                                                                       \
    X(CMsgEnterEmbroideryMode)                                                                     \
    X(CMsgEnterInitialMode)                                                                        \
    X(CMsgEnterPreviousMode)                                                                       \
    X(CMsgEnterPreviousRunMode)                                                                    \
    X(CMsgEnterProductionTestMode)                                                                 \
    X(CMsgEnterServiceMode)                                                                        \
    X(CMsgEnterSetupMode)                                                                          \
    X(CMsgEnterSewingMode)                                                                         \
    X(CMsgEnterStitchRegulatorMode)                                                                \
    X(CMsgException)

#define MSBI_BUS_MESSAGES_AFTER_ANSWERS(X)                                                         \
    X(CMsgPTStatus)                                                                                \
    X(CMsgPTUserConfirmed)                                                                         \
    X(CMsgSewLoadAndInsertCombination)                                                             \
    X(CMsgSewLoadCombinationAndReplacePattern)                                                     \
    X(CMsgSewLoadNewCombination)                                                                   \
    X(CMsgSewRemovePatternFromCombination)                                                         \
    X(CMsgSewResetStitchSettings)                                                                  \
    X(CMsgSewRewindToStart)                                                                        \
    X(CMsgSewSaveCombination)                                                                      \
    X(CMsgSewSaveStitchSettings)                                                                   \
    X(CMsgSewStitchSnapShot)                                                                       \
    X(CMsgSimEncoderValueChanged)                                                                  \
    X(CMsgSimKeyPressed)                                                                           \
    X(CMsgSimKeyReleased)                                                                          \
    X(CMsgSrcCommand)                                                                              \
    X(CMsgSrcResponse)                                                                             \
    X(CMsgSystemInitialized)                                                                       \
    X(CMsgTerminateSystem)                                                                         \
    X(CMsgUIMessageBox)                                                                            \
    X(CMsgUIMessageBoxResult)

#define MSBI_BUS_MESSAGES(X) MSBI_BUS_MESSAGES_BEFORE_ANSWERS(X) MSBI_BUS_MESSAGES_AFTER_ANSWERS(X)

// The other message classes.
class CMsgAllowChangeRunMode;
class CMsgAppModeStarted;
class CMsgEbyCalibrate;
class CMsgEbyDetectHoop;
class CMsgEbyInitializeStitchData;
class CMsgEbyMoveHoopTo;
class CMsgEbyMoveHoopToAndSetStitchIndex;
class CMsgEbyMoveHoopToExchangePos;
class CMsgEbyRecalculateStitchDataAbort;
class CMsgEbyRecalculateStitchDataProgress;
class CMsgEbyRunningAllowed;
class CMsgEnterEmbroideryMode;
class CMsgEnterInitialMode;
class CMsgEnterPreviousMode;
class CMsgEnterPreviousRunMode;
class CMsgEnterProductionTestMode;
class CMsgEnterServiceMode;
class CMsgEnterSetupMode;
class CMsgEnterSewingMode;
class CMsgEnterStitchRegulatorMode;
class CMsgException;
class CMsgPTStatus;
class CMsgPTUserConfirmed;
class CMsgSewRemovePatternFromCombination;
class CMsgSewResetStitchSettings;
class CMsgSewRewindToStart;
class CMsgSewSaveStitchSettings;
class CMsgSewStitchSnapShot;
class CMsgSimEncoderValueChanged;
class CMsgSimKeyPressed;
class CMsgSimKeyReleased;
class CMsgSrcCommand;
class CMsgSrcResponse;
class CMsgSystemInitialized;
class CMsgTerminateSystem;
class CMsgUIMessageBox;
class CMsgUIMessageBoxResult;

class IMsgHandler
{
public:
    virtual ~IMsgHandler() = default;

    // Called on the bus thread for each message the handler accepts.
    virtual void dispatchMsg(IMsg& message) = 0;
    // The handler's name, e.g. "CBus2Channel".
    virtual const char* getName() const = 0;
    virtual bool accepts(const IMsg& message) const = 0;
    virtual bool acceptsId(int id) const = 0;

#define MSBI_HANDLE_OPERATION(Class)                                                               \
    virtual void handle(Class&) {}
    MSBI_BUS_MESSAGES_BEFORE_ANSWERS(MSBI_HANDLE_OPERATION)
    // The bus's answers: done is false when the handler was already subscribed, or was not
    // subscribed when it unsubscribed.
    virtual void onSubscribed(bool /*done*/) {}
    virtual void onUnsubscribed(bool /*done*/) {}
    MSBI_BUS_MESSAGES_AFTER_ANSWERS(MSBI_HANDLE_OPERATION)
#undef MSBI_HANDLE_OPERATION

    virtual void setSubscription(int id, bool on) = 0;
};

} // namespace MSBI

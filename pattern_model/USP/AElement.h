// The common base of the four levels of a stitch pattern's element tree: a combination holds
// patterns, a pattern segments, a segment actions (type numbers 1 to 4). It carries what all
// levels share: coordinates, the parent link, an intrusive 16-bit reference count, the own
// property set (created when the first property is stored), the control-input and
// state-output links with the scope sets derived from them, and the owner (the processor's
// notifier). Its many virtual operations let the processor, editor, packer and sewing
// controller work on any element without knowing its level; the base answers each with a
// default (a constant, nothing, a delegation) or stops the program where only another level
// may be asked, and the levels override what applies to them.
//
// Elements are shared through AElementPtr; a container holds one reference on each child and
// sets the child's parent link, and clears that link when it lets the child go, so a parent
// link never outlives its parent. The tree has no locks: one thread uses it at a time (the
// thread of the processor's caller).
//
//   AElement ......... the base (this file; properties in AElementProperties.cpp, control links,
//   |                  scopes and ranges in AElementControlLinks.cpp)
//   +- AAdvancedElement  children, measures, title, scalers, repeat condition
//   |  +- CCombination (1)   +- CPattern (2)   +- CSegment (3)
//   +- CAction (4)
#pragma once

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterIdSet.h"
#include "pattern_model/USP/CFloatPoint.h"
#include "pattern_model/USP/CFloatRect.h"
#include "pattern_model/USP/IControlLinkObserver.h"
#include "pattern_model/USP/IOperand.h"
#include "pattern_model/USP/USPHandles.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace PARI
{
class CRwParamSet;
class IParameterSet;
} // namespace PARI

namespace USP
{

class CElementPointer;
class CElementVector;
class COperandMap;
class IElementFactory;
class IErrorHandler;
class IOperandFactory;
class IParameterNotifier;

class AElement : public SERI::IComplexType, public IControlLinkObserver
{
public:
    enum EType
    {
        TYPE_COMBINATION = 1,
        TYPE_PATTERN = 2,
        TYPE_SEGMENT = 3,
        TYPE_ACTION = 4
    };

    using LinkEntry = std::pair<int32_t, IOperandPtr>;
    using LinkVector = std::vector<LinkEntry>;
    using IdVector = std::vector<int32_t>;

    AElement(float x, float y);
    AElement(const AElement&) = delete;
    AElement& operator=(const AElement&) = delete;
    // Stops when the element is still referenced.
    ~AElement() override;

    // ---- class-wide references, set by the package wiring and the element factory ----
    static IElementFactory* getElementFactory() { return s_elementFactory; }
    static void setElementFactory(IElementFactory* factory) { s_elementFactory = factory; }
    static IOperandFactory* getOperandFactory() { return s_operandFactory; }
    static void setOperandFactory(IOperandFactory* factory) { s_operandFactory = factory; }
    // The handler reports go to. Before the wiring and after the release it is one that drops
    // every report, so a stray report never calls through a null pointer.
    static IErrorHandler& getErrorHandler();
    static IErrorHandler* getInstalledErrorHandler() { return s_errorHandler; }
    static void setErrorHandler(IErrorHandler* handler) { s_errorHandler = handler; }

    // ---- reference counting ----
    // Stops rather than let the count wrap past 65535.
    void addRef();
    // Stops on a count of 0; deletes the element when the count reaches 0.
    void release();
    uint16_t getRefCount() const { return m_refCount; }

    // ---- tree navigation ----
    AElement* getParent() const { return m_parent; }
    void setParent(AElement* parent) { m_parent = parent; }
    AElement* getRoot();
    // The positions of this element in its combination: pattern, segment and action index,
    // -1 where the element lies above that level. False (outputs untouched) when the top of the
    // parent chain is not a combination (a detached element, or one whose container is gone);
    // false with all -1 for a tree deeper than four levels.
    bool getIndices(int& pattern, int& segment, int& action);
    // "combination || pattern || segment || action || ": the titles from the root down.
    void getElementPath(std::string& text);
    bool checkTree(bool recurse, bool childrenFirst);
    bool traceTree(bool recurse, bool childrenFirst);

    // ---- coordinates and identity ----
    float getX() const { return m_x; }
    float getY() const { return m_y; }
    void setX(float x) { m_x = x; }
    void setY(float y) { m_y = y; }
    void setXFromDouble(double x) { m_x = static_cast<float>(x); }
    void setYFromDouble(double y) { m_y = static_cast<float>(y); }
    bool isSame(const AElement* element) const { return element == this; }
    bool isSame(const AElementPtr& element) const
    {
        return !element.isNull() && element.get() == this;
    }
    IParameterNotifier* getOwner() const { return m_owner; }

    // ---- properties (AElementProperties.cpp) ----
    int getPropertyCount() const;
    void setProperty(const PARI::CParameterHandle& parameter);
    void removeProperty(int id);
    void copyPropertiesFrom(const PARI::IParameterSet& source);
    void ensurePropertySet();
    void deletePropertySet();
    PARI::CRwParamSet* getPropertySet() const { return m_propertySet; }
    // The own property, else the nearest enclosing element's.
    void getProperty(PARI::CParameterHandle& out, int id);
    // The same without taking a count (see findOwnProperty).
    PARI::CParameter* findProperty(int id);
    bool hasEffectiveProperty(int id);
    // The effective value (TEMP with inheritance) of the own property of the id: false, value
    // untouched, without one.
    bool getOwnLong(int id, int32_t& value);
    bool getOwnFlag(int id);
    void clearParameterLayer(int layer, PARI::IParameterSet& changed);
    void commitTemporaryValues();
    void getLastScaleMeasureY(double& value);
    bool hasLmsIsActive();
    bool hasManualIsActive();
    bool hasMmCounterIsActive();
    bool hasStitchCounterIsActive();
    bool hasTaperingIsActive();
    bool hasLengthControlModeAndInitialWidth();
    bool isLengthCounterModeActive();

    // ---- control links and scopes (AElementControlLinks.cpp) ----
    void addStateOutputLink(int id, IOperandPtr link);
    void removeControlInputLink(int id);
    void removeStateOutputLink(int id);
    void getEffectiveControlInputOperand(IOperandPtr& out, int id);
    void getEffectiveStateOutputOperand(IOperandPtr& out, int id);
    bool computeScopes();
    bool clearScopeSets();
    void invalidateControlLinks() { m_controlLinksValid = false; }
    bool areControlLinksValid() const { return m_controlLinksValid; }
    const IdVector& getControlInputChangeSet() const { return m_controlInputChangeSet; }
    const IdVector& getControlInputEnterSet() const { return m_controlInputEnterExitSet; }
    const IdVector& getControlInputExitSet() const { return m_controlInputEnterExitSet; }
    const IdVector& getStateOutputChangeSet() const { return m_stateOutputChangeSet; }
    const IdVector& getStateOutputEnterSet() const { return m_stateOutputEnterExitSet; }
    const IdVector& getStateOutputExitSet() const { return m_stateOutputEnterExitSet; }
    const LinkVector& getControlInputLinks() const { return m_controlInputLinks; }
    const LinkVector& getStateOutputLinks() const { return m_stateOutputLinks; }
    bool checkMachineRangeX(double& min, double& max);
    bool checkMachineRangeY(double& min, double& max);
    bool checkSewableRange(double& min, double& max);
    bool isCombinationMode();
    bool isLengthControlModeFour();

    // Registers this element as observer of a link it wants the changes of (its own, an
    // ancestor's, the machine's), remembered under the id. Removing the id's link, stopping to
    // observe it and destroying the element take every such registration back, so no link
    // ever calls an element that is gone.
    void observeLink(int id, const IOperandPtr& link);
    void stopObservingLink(int id);
    void stopObservingLinks();
    const LinkVector& getObservedLinks() const { return m_observedLinks; }

    // IControlLinkObserver: the base does not react.
    void controlLinkChanged(int parameterId) override;

    // ---- virtual operations, in slot order ----
    // SERI::IComplexType: read and write keep the streamer defaults. Object ids and versions
    // belong to combinations and patterns only.
    uint16_t getObjectId() const override;
    int32_t getVersion() const override;
    void setObjectId(uint16_t id) override;
    void setVersion(int32_t version) override;

    virtual void acquireControlInputKeys(PARI::CParameterIdSet& keys, bool recursive);
    virtual void acquireRefProperties(PARI::CParameterIdSet& ids);
    virtual void acquireStateOutputKeys(PARI::CParameterIdSet& keys, bool recursive);
    virtual void addChild(AElement* child);
    virtual void addControlLink(int id, IOperandPtr link);
    virtual void applyPatternChanges();
    virtual bool determineParameterLimits(double& min, double& max,
                                          const PARI::CParameterPtr& parameter);
    virtual bool calculateExtents();
    virtual void clearChildren();
    virtual void collectActions(CElementVector& actions) = 0;
    virtual void checkSecuringStitches();
    virtual AElement* find(AElement* element);
    virtual void findCoordinateExtremaX(double& e1, double& e2, double& e3, double& e4, int a,
                                        int b);
    virtual void findCoordinateExtremaY(double& e1, double& e2, double& e3, double& e4, int a,
                                        int b);
    virtual bool findElementPointer(const CElementPointer& target, int mode);
    virtual double getAscender();
    virtual double getBaselinePosition();
    virtual CFloatRect getChangeSet();
    virtual AElement* getChild(int index);
    virtual int getChildCount();
    virtual int updateChildren();
    virtual int getChildIndex(const AElementPtr& element);
    virtual CElementVector* getChildren();
    virtual int getCount(bool recursive);
    virtual void getControlInputOperand(IOperandPtr& out, int id);
    virtual double getCurrentLength();
    virtual bool getCurrentWidth(double& width);
    virtual double getDescender();
    virtual void getDesignRange(double& min, double& max);
    virtual void getEndPoint(CFloatPoint& point) = 0;
    virtual float getFirstAbsoluteX();
    virtual bool getHeight(double& height);
    virtual float getLastAbsoluteX();
    virtual void getMachineControlInputKeys(PARI::CParameterIdSet& keys);
    virtual void getMachineStateOutputKeys(PARI::CParameterIdSet& keys);
    virtual float getMinX();
    virtual float getExtentX();
    virtual float getMaxX();
    virtual bool hasSkipActions();
    virtual bool getMeasureFlag2();
    virtual float getMinFfx();
    virtual float getExtentFfx();
    virtual float getMaxFfx();
    virtual float getMinY();
    virtual float getMaxStepY();
    virtual float getMaxY();
    virtual void getMyRepeatCondition(IRepeatConditionPtr& out);
    virtual void getOwnProperty(PARI::CParameterHandle& out, int id);
    // The own property as getOwnProperty answers it, without taking a count: for a read on
    // the spot, valid while the element's properties stay as they are. The walk reads several
    // for every stitch.
    virtual PARI::CParameter* findOwnProperty(int id);
    virtual void getOwnPropertyCopy(PARI::CParameterHandle& out, int id);
    virtual int getSegmentCounter();
    virtual IOperandPtr getRefExtX();
    virtual IOperandPtr getRefExtY();
    virtual IOperandPtr getRefOffX();
    virtual IOperandPtr getRefProperty(int id);
    virtual int getRefPropertyCount();
    virtual const COperandMap& getRefPropertyMap();
    virtual int getRepeatCount() = 0;
    virtual int getRepeatRemainder() = 0;
    virtual int getRepeatCountSnapshot();
    virtual bool getScaledExtendY(double& extent);
    virtual void getScalerX(IOperandPtr& out);
    virtual void getScalerY(IOperandPtr& out);
    virtual void getStartPoint(CFloatPoint& point) = 0;
    virtual void getStateOutputOperand(IOperandPtr& out, int id);
    virtual void getTitle(std::string& title) = 0;
    virtual void getTranslatorX(IOperandPtr& out);
    virtual int getType() const = 0;
    virtual bool getVerticalMirror(bool inherit) = 0;
    virtual bool getWidth(double& width);
    virtual void getXAdjustedAccordingPatternSpaceSymmetry(double& x);
    virtual bool hasReferenceX();
    virtual bool hasProperty(int id);
    virtual bool hasRefProperty(int id);
    virtual void initialize();
    virtual void insertChild(AElement* child, unsigned index);
    virtual void invertSegmentOffsetX();
    virtual bool isInserted();
    virtual bool needsRepeat();
    virtual bool needsAnotherRepeat();
    virtual bool isRepeatable();
    // A new element of the same level with its own copies; count 0.
    virtual AElement* makeCopy() = 0;
    // Runs the stitches backwards from startX (patterns and segments; the second value is
    // not used by the levels that have it).
    virtual void mirrorVertical(float startX, float other);
    virtual bool needsFillGapY(double& gap, double& step, bool skip);
    virtual void signalRecordingFinished();
    virtual bool prepareForProcessing();
    virtual bool prepareStitches();
    virtual void processPendingChange();
    virtual bool processScope(bool force, bool recursive, bool childrenFirst);
    virtual void removeChild(AElement* child);
    virtual void removeRefProperty(int id);
    virtual bool reset(bool recursive, bool childrenFirst);
    virtual void resetCounters();
    virtual void resetLmsCurrentLength();
    virtual void restartRepeatCondition();
    virtual bool selectElementPointer(const CElementPointer& target, int mode);
    virtual bool selectAll();
    virtual void reverseChildren(bool recursive);
    virtual bool initializeAllCounters(bool recursive, bool childrenFirst);
    // The processor asks the combination at every rewind (enabled, not recursive) whether it
    // is consistent; a tree that is walked at all is, so the answer is true.
    virtual bool setEnabled(bool enabled, bool recursive);
    virtual void setFirstAbsoluteX(float x);
    virtual void setLastAbsoluteX(float x);
    virtual void setMachineControlInputKeys(const PARI::CParameterIdSet& keys);
    virtual void setMachineStateOutputKeys(const PARI::CParameterIdSet& keys);
    virtual void setMirrored(bool mirrored);
    virtual void setSegmentCounter(int counter);
    virtual void setOwner(IParameterNotifier* owner);
    virtual void setRefExtX(IOperandPtr operand);
    virtual void setRefExtY(IOperandPtr operand);
    virtual void setRefOffX(IOperandPtr operand);
    virtual bool setRefProperty(int id, IOperandPtr operand);
    virtual void setRefPropertyMap(const COperandMap& map);
    virtual void setTitle(const std::string& title) = 0;
    virtual void finishLmsRecording();
    virtual void updatePatternLength(bool roundUp);
    virtual void updatePatternTaperingLengthRecordingResult(bool final);
    virtual void updateRecordingState();
    virtual void updateRepeatCondition();
    virtual void updateTaperingAngle(double angle);
    virtual void updateTaperingCenterLine(double position);
    virtual void updateTaperingLength();
    virtual void updateSegmentLengths();
    virtual void computeControlInputScope();
    virtual void computeRangeX(double& lower, double& upper);
    virtual void computeRangeY(double& lower, double& upper);
    virtual void computeStateOutputScope();
    virtual bool checkLevelSettings() = 0;
    virtual bool traceIfInvalid() = 0;
    virtual void initializeOwn();
    virtual void releaseOwn();
    virtual bool createBalanceControlLinks();
    virtual bool createElongationControlLinks();
    virtual bool createBreakAtEndControlLink();
    virtual bool createPermanentReverseYControlLink();
    virtual bool canCreateControlLinks();
    virtual bool createControlLinks() = 0;
    virtual bool validate(bool force);
    virtual bool createSnapshotSegmentLengthControlLink();
    virtual bool createMaxSpeedControlLink();
    virtual bool createTemporaryReverseYControlLink();
    virtual bool createThreadTensionControlLinks();
    virtual bool createBalanceUpperYControlLink();
    virtual bool removeBalanceKeys();
    virtual bool removeElongationKeys();
    virtual bool removeBreakAtEndKeys();
    virtual bool removePermanentReverseYKeys();
    virtual bool removePresserFootPressureKeys();
    virtual bool removeControlLinks() = 0;
    virtual bool removeSnapshotSegmentLengthKeys();
    virtual bool removeMaxSpeedKeys();
    virtual bool removeTemporaryReverseYKeys();
    virtual bool removeThreadTensionKeys();
    virtual bool removeBalanceUpperYKeys();
    virtual void restrictPropertyLimits(float low, float high, int id);
    virtual bool initializeCounters() = 0;
    virtual bool isReady();
    virtual bool checkChildrenLevelSettings(bool recursive, bool childrenFirst);
    virtual bool traceChildrenIfInvalid(bool recursive, bool childrenFirst);

protected:
    // "Property": the own set, created on reading through the element factory; a stored null
    // leaves the element without one.
    void declareProperty(SERI::ISerContext& context);
    // Reading ends with a stream in order, or the whole tree is dropped by its reader.
    static void markBadFormat(SERI::IInputStreamer& streamer);

    // The slots that only another level implements end here.
    [[noreturn]] static void unsupported();

    float m_x;
    float m_y;
    float m_ffx = 0.0F;
    bool m_controlLinksValid = false;

private:
    void computeScope(bool controlInputs);
    bool createControlInput(int id);
    bool createStateOutput(int id);

    uint16_t m_refCount = 0;
    AElement* m_parent = nullptr;

protected:
    IdVector m_controlInputChangeSet;
    LinkVector m_controlInputLinks;
    IdVector m_controlInputEnterExitSet;
    IdVector m_stateOutputChangeSet;
    LinkVector m_stateOutputLinks;
    IdVector m_stateOutputEnterExitSet;
    IParameterNotifier* m_owner = nullptr;
    PARI::CRwParamSet* m_propertySet = nullptr;
    LinkVector m_observedLinks;

private:
    static IElementFactory* s_elementFactory;
    static IErrorHandler* s_errorHandler;
    static IOperandFactory* s_operandFactory;
};

} // namespace USP

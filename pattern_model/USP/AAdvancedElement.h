// The common base of the three container levels (combination, pattern, segment): the
// children, the measured geometry of the stitches below (extents, start and end point,
// bounding rectangle), the title, the operands that scale and translate the element, and the
// repeat condition that decides how often it is sewn. Most operations walk the children, so
// one call on the combination reaches the whole tree.
//
// A child of the wrong level is a programming error. The element sets the parent link of each
// child it takes and clears it whenever it lets a child go or is destroyed before it. Like the
// whole tree, used by one thread at a time.
#pragma once

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementVector.h"
#include "pattern_model/USP/IRepeatCondition.h"

#include <string>

namespace USP
{

class AAdvancedElement : public AElement
{
public:
    AAdvancedElement(float x, float y, const std::string& title);
    ~AAdvancedElement() override;

    void acquireControlInputKeys(PARI::CParameterIdSet& keys, bool recursive) override;
    void acquireStateOutputKeys(PARI::CParameterIdSet& keys, bool recursive) override;
    void addChild(AElement* child) override;
    void clearChildren() override;
    void collectActions(CElementVector& actions) override;
    AElement* find(AElement* element) override;
    bool findElementPointer(const CElementPointer& target, int mode) override;
    CFloatRect getChangeSet() override { return m_boundingRect; }
    AElement* getChild(int index) override;
    int getChildCount() override { return static_cast<int>(m_children.size()); }
    int updateChildren() override;
    int getChildIndex(const AElementPtr& element) override { return m_children.indexOf(element); }
    CElementVector* getChildren() override { return &m_children; }
    // 1, plus one for each child when recursive.
    int getCount(bool recursive) override;
    void getEndPoint(CFloatPoint& point) override { point = m_endPoint; }
    float getMinX() override { return m_minX; }
    float getExtentX() override { return m_extentX; }
    float getMaxX() override { return m_maxX; }
    bool hasSkipActions() override { return m_skipActions; }
    float getMinFfx() override { return m_minFfx; }
    float getExtentFfx() override { return m_extentFfx; }
    float getMaxFfx() override { return m_maxFfx; }
    float getMinY() override { return m_minY; }
    float getMaxStepY() override { return m_maxStepY; }
    float getMaxY() override { return m_maxY; }
    void getMyRepeatCondition(IRepeatConditionPtr& out) override { out = m_repeatCondition; }
    void getScalerX(IOperandPtr& out) override { out = m_scalerX; }
    void getScalerY(IOperandPtr& out) override { out = m_scalerY; }
    void getStartPoint(CFloatPoint& point) override { point = m_startPoint; }
    void getTitle(std::string& title) override { title = m_title; }
    void getTranslatorX(IOperandPtr& out) override { out = m_translatorX; }
    // initializeOwn, then each child gets this element as parent and initialises.
    void initialize() override;
    void insertChild(AElement* child, unsigned index) override;
    void invertSegmentOffsetX() override {}
    // Repetitions remain: the condition is not done.
    bool needsRepeat() override;
    // One more pass of this element's length does not reach the condition's goal.
    bool needsAnotherRepeat() override;
    bool isRepeatable() override { return !m_repeatCondition.isNull(); }
    bool processScope(bool force, bool recursive, bool childrenFirst) override;
    void removeChild(AElement* child) override;
    // Clears the links-valid flag and the repeat condition first, whatever follows.
    bool reset(bool recursive, bool childrenFirst) override;
    void restartRepeatCondition() override;
    bool selectElementPointer(const CElementPointer& target, int mode) override;
    bool selectAll() override;
    void reverseChildren(bool recursive) override;
    bool initializeAllCounters(bool recursive, bool childrenFirst) override;
    void setOwner(IParameterNotifier* owner) override;
    void setTitle(const std::string& title) override { m_title = title; }
    void updateRepeatCondition() override;
    bool checkChildrenLevelSettings(bool recursive, bool childrenFirst) override;
    bool traceChildrenIfInvalid(bool recursive, bool childrenFirst) override;

    // The effective value of the nearest state output of the id up the tree, as bool; true
    // when there is none or it holds no value.
    virtual bool getStateOutputFlag(int id);

    const std::string& getTitleText() const { return m_title; }
    void setRepeatCondition(const IRepeatConditionPtr& condition) { m_repeatCondition = condition; }

protected:
    CElementVector m_children;
    CFloatRect m_boundingRect;
    CFloatPoint m_endPoint;
    IOperandPtr m_scalerX;
    IOperandPtr m_scalerY;
    CFloatPoint m_startPoint;
    std::string m_title;
    IOperandPtr m_translatorX;
    float m_minX = 0.0F;
    float m_extentX = 0.0F;
    float m_maxX = 0.0F;
    bool m_skipActions = false;
    float m_minFfx = 0.0F;
    float m_extentFfx = 0.0F;
    float m_maxFfx = 0.0F;
    float m_minY = 0.0F;
    float m_maxStepY = 0.0F;
    float m_maxY = 0.0F;
    IRepeatConditionPtr m_repeatCondition;
    IRepeatConditionPtr m_ownRepeatCondition;

private:
    void checkChildLevel(const AElement* child) const;
    // The children's handles, so a walk survives a child that changes the list.
    std::vector<AElementPtr> childList() const;
};

} // namespace USP

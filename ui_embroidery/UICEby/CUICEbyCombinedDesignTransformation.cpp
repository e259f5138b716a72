// The transformation steps of the combined design model: one record per design and one for the
// set, each remembering how its design was moved, turned, scaled, mirrored, bent and laid out,
// and carrying out further steps on the design's stitches; the combined design's forwarding of a
// step to the selected design, the set or every design but the basting stitches; and the value
// models that show one kind for the selected design, applying at once or when told. Window
// thread only.
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"

#include "embroidery/UEPI/ICombinedDesign.h"
#include "embroidery/UEPI/IDesignIterator.h"
#include "embroidery/UEPI/ILetteringData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace UICEby
{

namespace
{

// A value of a step that takes a whole number, truncated toward zero and held in range.
int wholeUnits(float value)
{
    // NaN needs its own answer: clamp lets it through, and converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    // 2147483520 is the largest float below 2^31, so the conversion fits at both ends. 12.9 gives
    // 12 and -12.9 gives -12.
    return static_cast<int>(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

// The part of value beyond whole turns, toward zero: (-360, 360).
float withinTurn(float value)
{
    // The sign is kept: 450 gives 90 and -450 gives -90. A caller that needs 0 to 360 adds the
    // turn itself.
    return value - 360.0f * std::trunc(value / 360.0f);
}

// Basting stitches are known by their design name alone; a design without a name is an ordinary
// one.
bool isBasting(UEPI::IDesign* design)
{
    const char* name = design->getName();
    return name != nullptr && std::strcmp(name, CUICEbyCombinedDesign::kBastingDesignName) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Records

CUICEbyCombinedDesign::CTransformationRecord::CTransformationRecord(CUICEbyCombinedDesign* owner,
                                                                    UEPI::IDesign* design)
    : m_design(design), m_owner(owner)
{
    TCSI_ASSERT(owner != nullptr && design != nullptr);
    // The centre must be known before the first step: rotate and mirror work about the remembered
    // point without measuring again.
    refreshCentre();
}

// The set's record holds the combined design itself in place of a single design; this comparison
// is all that tells the two sorts of record apart.
bool CUICEbyCombinedDesign::CTransformationRecord::isWholeSetRecord() const
{
    return m_design == m_owner->getCombinedDesign();
}

void CUICEbyCombinedDesign::CTransformationRecord::refreshCentre()
{
    UEPI::CRect rect;
    m_owner->getDesignRect(rect, m_design);
    m_centreX = rect.centerX();
    m_centreY = rect.centerY();
}

// A step on the set shifts the designs in it, and a step on one design changes the set's
// rectangle. Two single designs do not affect each other, so their records are left alone. This
// record is skipped as well; a step that wants its own centre measured again does so itself.
void CUICEbyCombinedDesign::CTransformationRecord::refreshRelatedCentres()
{
    for (const std::unique_ptr<CTransformationRecord>& record : m_owner->m_transformationRecords)
        if (record.get() != this && (isWholeSetRecord() || record->isWholeSetRecord()))
            record->refreshCentre();
}

// The setting kinds are turned into a change from the remembered value, so they share the code of
// the relative kinds: with an offset of 30, setting 50 moves by 20. Arc and layout go the other
// way: a change is added to the remembered value, and bend and layOut take the result as the new
// value.
void CUICEbyCombinedDesign::CTransformationRecord::applyStep(int kind, float value1, float value2)
{
    TCSI_ASSERT(kind >= 0 && kind < kTransformationKindCount);
    switch (kind)
    {
    case eSetOffsetX:
        move(wholeUnits(value1) - m_offsetX, 0);
        break;
    case eMoveX:
        move(wholeUnits(value1), 0);
        break;
    case eSetOffsetY:
        move(0, wholeUnits(value1) - m_offsetY);
        break;
    case eMoveY:
        move(0, wholeUnits(value1));
        break;
    case eMove:
        move(wholeUnits(value1), wholeUnits(value2));
        break;
    case eSetRotation:
        // The turn is the plain difference, not the shorter way round: from 350, setting 10 turns
        // by -340 and the record ends at 10.
        rotate(value1 - m_rotation);
        break;
    case eRotate:
        rotate(value1);
        break;
    case eRotateToNextQuarter:
    {
        // The remembered rotation may be negative, so it is first brought to the positive side:
        // -30 becomes 330, the next quarter is 360, and the design turns by 30 to end at 0.
        float b = withinTurn(m_rotation);
        if (b < 0.0f)
            b += 360.0f;
        float r = 0.0f;
        // The comparison is strict, so a design standing exactly on a quarter goes on to the next:
        // at 90 the target is 180 and the turn is 90.
        for (float quarter : {90.0f, 180.0f, 270.0f, 360.0f})
            if (b < quarter)
            {
                r = quarter - b;
                break;
            }
        rotate(r);
        break;
    }
    case eSetScale:
        changeScale(eChangeScale, value1 - m_scale);
        break;
    case eSetScaleX:
        changeScale(eChangeScaleX, value1 - m_scaleX);
        break;
    case eSetScaleY:
        changeScale(eChangeScaleY, value1 - m_scaleY);
        break;
    case eChangeScale:
    case eChangeScaleX:
    case eChangeScaleY:
        changeScale(kind, value1);
        break;
    case eMirrorX:
    case eMirrorY:
        // The value is the wanted state, not a toggle: any value but 0 means mirrored.
        mirror(kind, value1 != 0.0f);
        break;
    case eSetRecalculationFlag:
    case eSetRecalculationLength:
    case eSetRecalculationFactor:
        recalculate(kind, value1);
        break;
    case eChangeArc:
        bend(m_arc + value1);
        break;
    case eSetArc:
        bend(value1);
        break;
    case eChangeLayoutOption:
        layOut(static_cast<float>(m_layoutValue) + value1);
        break;
    case eSetLayoutOption:
        layOut(value1);
        break;
    default:
        break;
    }
}

// Changes the stitches only. The calling step keeps the remembered values in line with what it
// applies here.
void CUICEbyCombinedDesign::CTransformationRecord::apply(
    const UEPI::CTransformation& transformation)
{
    m_design->applyTransformation(transformation);
}

// The centres come before the notice, so that observers who react with a step of their own find
// them up to date.
void CUICEbyCombinedDesign::CTransformationRecord::finish()
{
    refreshRelatedCentres();
    m_owner->notifyDesignChanged(true);
}

void CUICEbyCombinedDesign::CTransformationRecord::move(int dx, int dy)
{
    UEPI::CTransformation t;
    t.translate(dx, dy);
    apply(t);
    m_offsetX += dx;
    m_offsetY += dy;
    // finish leaves this record's own centre out, so it is measured here; otherwise the next turn
    // would go about the place the design has left.
    refreshCentre();
    finish();
}

// Turns about the remembered centre and does not measure it afterwards. The rectangle of a turned
// design can have another middle, and keeping the old point lets repeated turns go about the same
// spot.
void CUICEbyCombinedDesign::CTransformationRecord::rotate(float degrees)
{
    UEPI::CTransformation t;
    t.rotate(m_centreX, m_centreY, -static_cast<double>(degrees));
    apply(t);
    // Kept within one turn: 350 turned by 20 is remembered as 10.
    m_rotation = withinTurn(m_rotation + degrees);
    finish();
}

void CUICEbyCombinedDesign::CTransformationRecord::changeScale(int kind, float change)
{
    float& changed = kind == eChangeScaleX ? m_scaleX : kind == eChangeScaleY ? m_scaleY : m_scale;
    // The limit is checked on the value being changed, before anything is touched, so a refused
    // step leaves record and stitches as they were. Written with a negation so that NaN is refused
    // too.
    if (!(changed + change > 1.0f))
        return;
    // The scaling below is given no centre and may shift the design. The centre is measured just
    // before it, so that recentre can bring the design back to where it stood.
    refreshCentre();
    UEPI::CTransformation t;
    m_scale += change;
    if (kind == eChangeScale)
    {
        // The stitches already carry the old scale, so only the ratio is applied: from 100 to 125
        // gives 1.25, and a width remembered as 80 becomes 100.
        const float f = m_scale / (m_scale - change);
        m_scaleX *= f;
        m_scaleY *= f;
        t.scale(f, f);
    }
    else
    {
        changed += change;
        // New value over old for the one axis, the other staying at 1: a width going from 100 to
        // 50 gives 0.5.
        const float f = changed / (changed - change);
        t.scale(kind == eChangeScaleX ? f : 1.0, kind == eChangeScaleY ? f : 1.0);
    }
    apply(t);
    recentre();
    finish();
}

void CUICEbyCombinedDesign::CTransformationRecord::mirror(int kind, bool on)
{
    bool& flag = kind == eMirrorX ? m_mirroredX : m_mirroredY;
    // Mirroring twice would undo itself, so asking for the state already reached must do nothing.
    if (on == flag)
        return;
    flag = on;
    UEPI::CTransformation t;
    t.mirror(m_centreX, m_centreY, kind == eMirrorX, kind == eMirrorY);
    apply(t);
    finish();
}

void CUICEbyCombinedDesign::CTransformationRecord::bend(float arc)
{
    // Clamping comes before the comparison, so a change beyond the end does nothing: at 100, a
    // change of 10 gives 110, held to 100, which is the value already set.
    arc = std::clamp(arc, -100.0f, 100.0f);
    UEPI::ILetteringData* lettering = m_design->getLetteringData();
    // Without lettering data there is nothing to bend, and the arc is not remembered either, so
    // the record never shows an arc the design lacks.
    if (arc == m_arc || lettering == nullptr)
        return;
    m_arc = arc;
    // The record counts in percent and the lettering takes a fraction: 50 is passed as 0.5.
    lettering->setArc(1, arc / 100.0f);
    recentre();
    finish();
}

void CUICEbyCombinedDesign::CTransformationRecord::layOut(float value)
{
    value = std::clamp(value, 0.0f, 500.0f);
    UEPI::ILetteringData* lettering = m_design->getLetteringData();
    if (value == static_cast<float>(m_layoutValue) || lettering == nullptr)
        return;
    // Only whole values are kept: 12.7 is stored, passed on and later shown as 12.
    m_layoutValue = static_cast<int>(value);
    lettering->setLayoutOption(m_layoutValue);
    recentre();
    finish();
}

void CUICEbyCombinedDesign::CTransformationRecord::recalculate(int kind, float value)
{
    // A copy, because what the design is given differs from what the record remembers: the record
    // holds the factor reached in total, the design gets only the change to it.
    UEPI::CRecalculationParameters parameters = m_recalculation;
    if (kind == eSetRecalculationFlag)
        m_recalculation.valueEnabled = parameters.valueEnabled = value != 0.0f;
    else if (kind == eSetRecalculationLength)
        m_recalculation.value = parameters.value = value;
    else
    {
        // A factor of 0 or less would be divided by at the next step: ignored like any step that
        // changes nothing.
        if (!(value > 0.0f))
            return;
        // With 1.5 remembered, setting 1.2 passes 0.8, and the record then holds 1.2.
        parameters.factor = value / m_recalculation.factor;
        m_recalculation.factor = value;
    }
    // A step on the flag or the length must not pass the remembered factor again, or it would be
    // applied a second time; 1 leaves it as it is.
    if (kind != eSetRecalculationFactor)
        parameters.factor = 1.0f;
    m_design->setRecalculationParameters(parameters);
    m_owner->notifyDesignChanged(true);
}

// Moves the design back to the remembered centre after a step that changed its extent. The offsets
// are left alone: this shift belongs to the step and does not count as a move by the user.
void CUICEbyCombinedDesign::CTransformationRecord::recentre()
{
    UEPI::CRect rect;
    m_owner->getDesignRect(rect, m_design);
    const int dx = m_centreX - rect.centerX();
    const int dy = m_centreY - rect.centerY();
    if (dx == 0 && dy == 0)
        return;
    UEPI::CTransformation t;
    t.translate(dx, dy);
    apply(t);
}

// ---------------------------------------------------------------------------------------------
// The combined design's records and steps

CUICEbyCombinedDesign::CTransformationRecord*
CUICEbyCombinedDesign::findTransformationRecord(UEPI::IDesign* design)
{
    for (const std::unique_ptr<CTransformationRecord>& record : m_transformationRecords)
        if (record->getDesign() == design)
            return record.get();
    return nullptr;
}

void CUICEbyCombinedDesign::refreshTransformationRecords()
{
    if (m_combinedDesign == nullptr)
    {
        // The records point at designs of the combined design, so none may outlive it.
        m_transformationRecords.clear();
        return;
    }
    std::vector<UEPI::IDesign*> designs = getDesigns();
    // The combined design is put among the designs so that its own record is made and kept like
    // the others; the last line here relies on finding it.
    designs.insert(designs.begin(), m_combinedDesign);
    // Records are matched by pointer alone, so the design of a stale record is not called. Records
    // that stay keep their remembered values.
    const size_t removed = std::erase_if(
        m_transformationRecords, [&](const std::unique_ptr<CTransformationRecord>& r) {
            return std::find(designs.begin(), designs.end(), r->getDesign()) == designs.end();
        });
    bool added = false;
    for (UEPI::IDesign* design : designs)
        if (findTransformationRecord(design) == nullptr)
        {
            m_transformationRecords.push_back(
                std::make_unique<CTransformationRecord>(this, design));
            added = true;
        }
    // The set's rectangle changed with its designs.
    if (removed > 0 || added)
        findTransformationRecord(m_combinedDesign)->refreshCentre();
}

void CUICEbyCombinedDesign::applyTransformation(int kind, float value1, float value2)
{
    if (m_combinedDesign == nullptr)
        return;
    // A design placed since the last upkeep gets its record before its first step.
    refreshTransformationRecords();
    bool basting = false;
    std::vector<UEPI::IDesign*> others;
    for (UEPI::IDesign* design : getDesigns())
    {
        if (isBasting(design))
            basting = true;
        else
            others.push_back(design);
    }
    // With nothing selected and basting present, each other design takes the step through its own
    // record, so a turn goes about each design's own centre. The set's record does not take the
    // step, and its remembered values stay as they were.
    if (m_selectedDesign < 0 && basting)
    {
        for (UEPI::IDesign* design : others)
            if (CTransformationRecord* record = findTransformationRecord(design))
                record->applyStep(kind, value1, value2);
        pauseArtisticView();
        return;
    }
    if (CTransformationRecord* record = findTransformationRecord(getSelectedDesign()))
    {
        record->applyStep(kind, value1, value2);
        pauseArtisticView();
    }
}

// ---------------------------------------------------------------------------------------------
// Transformation models

namespace
{

struct SKindRange
{
    float minimum;
    float maximum;
    float defaultValue;
};

// Range and default of each kind, as its model shows it (the factor of kind 18 in percent).
constexpr SKindRange kKindRanges[CUICEbyCombinedDesign::kTransformationKindCount] = {
    {-100000, 100000, 0},
    {-100000, 100000, 0},
    {-100000, 100000, 0},
    {-100000, 100000, 0},
    {0, 0, 0},
    {-360, 360, 0},
    {-360, 360, 0},
    {0, 0, 0},
    {0.1f, 1000, 100},
    {0.1f, 1000, 100},
    {0.1f, 1000, 100},
    {0.1f, 1000, 100},
    {0.1f, 1000, 100},
    {0.1f, 1000, 100},
    {0, 1, 0},
    {0, 1, 0},
    {0, 1, 0},
    {0.5f, 12.7f, 8.0f},
    {25, 300, 100},
    {-100, 100, 0},
    {-100, 100, 0},
    {0, 500, 0},
    {0, 500, 0},
};

// What all transformation models share: the living models, the collected value of each kind and
// whether an apply is under way.
struct STransformationModels
{
    // Plain pointers: a model enters itself when made and takes itself out when it ends.
    std::vector<CUICEbyCombinedDesign::CModelDesignTransformation*> models;
    // One slot per kind, used by all models of that kind, in the records' units: a factor of 120
    // percent is held as 1.2.
    float pending[CUICEbyCombinedDesign::kTransformationKindCount] = {};
    bool applying = false;
};

STransformationModels& shared()
{
    static STransformationModels models;
    return models;
}

} // namespace

CUICEbyCombinedDesign::CModelDesignTransformation::CModelDesignTransformation(
    CUICEbyCombinedDesign* owner, int kind, bool immediate)
    : m_immediate(immediate), m_kind(kind), m_owner(owner)
{
    TCSI_ASSERT(owner != nullptr && kind >= 0 && kind < kTransformationKindCount);
    shared().models.push_back(this);
    // Must come before updateText, which reads this slot for a collecting model. A value still
    // collected for the kind gives way to the current one.
    shared().pending[m_kind] = currentValue();
    // The reference keeps the owner alive as long as the model, which calls it for each value.
    m_owner->addRef();
    m_owner->addDesignCB(this);
    updateText();
}

CUICEbyCombinedDesign::CModelDesignTransformation::~CModelDesignTransformation()
{
    m_textProvider = nullptr;
    // The callback is taken off before the reference is given up, as the owner may end with that
    // release.
    m_owner->removeDesignCB(this);
    m_owner->release();
    std::erase(shared().models, this);
}

float CUICEbyCombinedDesign::CModelDesignTransformation::getDefaultValue()
{
    return kKindRanges[m_kind].defaultValue;
}

float CUICEbyCombinedDesign::CModelDesignTransformation::getMaximum()
{
    return kKindRanges[m_kind].maximum;
}

float CUICEbyCombinedDesign::CModelDesignTransformation::getMinimum()
{
    return kKindRanges[m_kind].minimum;
}

float CUICEbyCombinedDesign::CModelDesignTransformation::getValue()
{
    // An immediate model shows what the record holds; a collecting one shows what was entered,
    // though no design has it yet.
    const float value = m_immediate ? currentValue() : shared().pending[m_kind];
    return m_kind == eSetRecalculationFactor ? value * 100.0f : value;
}

void CUICEbyCombinedDesign::CModelDesignTransformation::setValue(float value)
{
    if (m_kind == eSetRecalculationFactor)
        value /= 100.0f;
    if (m_immediate)
    {
        // The value is passed as the step itself. For a relative kind such as eMoveX, setting 5
        // twice therefore moves by 10, and getValue then shows the whole offset.
        m_owner->applyTransformation(m_kind, value, 0.0f);
        return;
    }
    // Marks this model as the one that was set; the others of its kind only show the value, and
    // applyAll passes them over.
    m_pending = true;
    shared().pending[m_kind] = value;
    for (CModelDesignTransformation* model : shared().models)
        if (model->m_kind == m_kind)
        {
            model->updateText();
            model->notifyObservers();
        }
}

bool CUICEbyCombinedDesign::CModelDesignTransformation::isHighlighted()
{
    return getValue() != getDefaultValue();
}

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelDesignTransformation::getTextProvider()
{
    if (!m_textProvider)
        m_textProvider = new UIF::CUIFSimpleTextProvider(m_text, false);
    return m_textProvider.get();
}

void CUICEbyCombinedDesign::CModelDesignTransformation::onDesignChanged(bool)
{
    // While values are being applied, each step brings a notice here. Without this check, applying
    // a collected offset would overwrite a collected rotation before its turn came.
    if (shared().applying)
        return;
    // Outside an apply, a change of the design replaces the collected value with the one the
    // design now has.
    shared().pending[m_kind] = currentValue();
    updateText();
    notifyObservers();
}

float CUICEbyCombinedDesign::CModelDesignTransformation::currentValue()
{
    // Looked up at each call, so the value follows the selection. Without a record it is 0,
    // whatever the kind's default.
    const CTransformationRecord* record =
        m_owner->findTransformationRecord(m_owner->getSelectedDesign());
    if (record == nullptr)
        return 0.0f;
    const UEPI::CRecalculationParameters& recalculation = *record->getRecalculationParameters();
    switch (m_kind)
    {
    case eSetOffsetX:
    case eMoveX:
        return static_cast<float>(record->getOffsetX());
    case eSetOffsetY:
    case eMoveY:
        return static_cast<float>(record->getOffsetY());
    case eSetRotation:
    case eRotate:
        return record->getRotation();
    case eSetScale:
    case eChangeScale:
        return record->getScale();
    case eSetScaleX:
    case eChangeScaleX:
        return record->getScaleX();
    case eSetScaleY:
    case eChangeScaleY:
        return record->getScaleY();
    case eMirrorX:
        return record->isMirroredX() ? 1.0f : 0.0f;
    case eMirrorY:
        return record->isMirroredY() ? 1.0f : 0.0f;
    case eSetRecalculationFlag:
        return recalculation.valueEnabled ? 1.0f : 0.0f;
    case eSetRecalculationLength:
        return recalculation.value;
    case eSetRecalculationFactor:
        return recalculation.factor;
    case eChangeArc:
    case eSetArc:
        return record->getArc();
    case eChangeLayoutOption:
    case eSetLayoutOption:
        return static_cast<float>(record->getLayoutValue());
    // eMove and eRotateToNextQuarter have no single remembered value to show.
    default:
        return 0.0f;
    }
}

void CUICEbyCombinedDesign::CModelDesignTransformation::updateText()
{
    // Taken through getValue, so the text has the shown unit. Whole numbers are cut, not rounded:
    // a scale of 99.9 reads 99.
    const float value = getValue();
    if (m_kind == eSetRecalculationLength)
        std::snprintf(m_text, sizeof m_text, "%.1f mm", static_cast<double>(value));
    else if (m_kind == eSetRecalculationFactor)
        std::snprintf(m_text, sizeof m_text, "%d %%", wholeUnits(value));
    else
        std::snprintf(m_text, sizeof m_text, "%d", wholeUnits(value));
}

// With apply, carries out the collected values that differ from the current ones; without it,
// drops them. The kinds are applied in the order their models were made.
void CUICEbyCombinedDesign::CModelDesignTransformation::applyAll(bool apply)
{
    STransformationModels& all = shared();
    all.applying = true;
    // A step may end models (their owner's observers change): walk a copy.
    const std::vector<CModelDesignTransformation*> models = all.models;
    for (CModelDesignTransformation* model : models)
    {
        if (!apply)
            all.pending[model->m_kind] = model->currentValue();
        else if (!model->m_immediate && model->m_pending &&
                 all.pending[model->m_kind] != model->currentValue())
            model->m_owner->applyTransformation(model->m_kind, all.pending[model->m_kind], 0.0f);
        model->m_pending = false;
    }
    // Cleared before the observers are told, so that a change they make is followed as usual.
    all.applying = false;
    for (CModelDesignTransformation* model : all.models)
    {
        // Makes up for the notices ignored above and shows what was really reached: a collected
        // arc of 150 comes back as 100, and a scale of 0.5, which changeScale refuses, returns to
        // the old value.
        all.pending[model->m_kind] = model->currentValue();
        model->updateText();
        model->notifyObservers();
    }
}

void CUICEbyCombinedDesign::CModelDesignTransformation::CActionApply::doExecute(int)
{
    // One action serves both buttons' sense: m_apply decides whether the collected values of all
    // models are carried out or dropped.
    applyAll(m_apply);
}

CUICEbyCombinedDesign::CModelDesignTransformation*
CUICEbyCombinedDesign::createTransformationModel(int kind, bool immediate)
{
    return new CModelDesignTransformation(this, kind, immediate);
}

} // namespace UICEby

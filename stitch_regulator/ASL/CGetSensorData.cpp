/*
 * Evaluates the foot's travel telegrams and commands the main shaft from them. checkReply hands
 * the two increments to processTelegram, which either sums them until a stitch length is covered
 * and asks for a single stitch, or filters them into a speed for doRunMainDrive. The needle phase
 * and the thresholds from applyStitchLength decide between the two ways. reset prepares the state
 * these steps share; it has to follow the reading of the configuration and of the resolutions,
 * because it derives its values from both.
 */
#include "stitch_regulator/ASL/CGetSensorData.h"

#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLDeclare.h"
#include "stitch_regulator/ASL/ASLTraceZone.h"
#include "stitch_regulator/ASL/CZLTReader.h"
#include "stitch_regulator/ASL/CZltVersions.h"
#include "stitch_regulator/ASL/IZLTFootCB.h"

#include <atomic>
#include <cmath>

namespace ASL
{

namespace
{

// The last speed sent: one value for the whole program, written only by the sensor command.
std::atomic<uint32_t> s_lastRotation{0};

// The main shaft turning forwards.
constexpr int32_t kForth = 1;

} // namespace

CGetSensorData::CGetSensorData(CZLTReader& reader, CZLTWriter& writer) : CZltCommand(reader, writer)
{
}

uint32_t CGetSensorData::getLastRotation()
{
    return s_lastRotation.load();
}

void CGetSensorData::setStitchLengthLimits(uint32_t minimum, uint32_t maximum)
{
    // New limits leave the stitch length in use untouched; they take effect with the next
    // setStitchLength or reset.
    TCSI_ASSERT_TEXT(minimum >= 1 && minimum <= maximum,
                     "the stitch-length limits are checked when the configuration is read");
    m_stitchLengthMin = minimum;
    m_stitchLengthMax = maximum;
}

void CGetSensorData::serializeAttributes(SERI::ISerContext& context)
{
    // The four attributes declared with declareKept are the ones documented as having a default.
    // The others have to be in the stored object, otherwise the read fails and checkConfiguration
    // reports it.
    declareKept(context, "cZLT_BOOST_START_OFFSET_BASE_MODE1", m_config.boostStartOffsetBaseMode1);
    declareKept(context, "cZLT_BOOST_START_OFFSET_BASE_MODE2", m_config.boostStartOffsetBaseMode2);
    declareKept(context, "cZLT_BOOST_START_OFFSET_DYN", m_config.boostStartOffsetDyn);
    SERI::declare(context, "cZLT_BOOST_OFFSET_REDUCTION", m_config.boostOffsetReduction);
    SERI::declare(context, "cZLT_FILTER_DEFAULTLEN_MODE1", m_config.filterLengthMode1);
    SERI::declare(context, "cZLT_FILTER_DEFAULTLEN_MODE2", m_config.filterLengthMode2);
    SERI::declare(context, "cZLT_BOOST_START_STOP_DETECT", m_config.boostStartStopDetect);
    SERI::declare(context, "cBASE_RESOLUTION", m_config.baseResolution);
    SERI::declare(context, "cMACHINE_DELAY_TIME_QUAD", m_config.machineDelayTimeQuad);
    SERI::declare(context, "cSPEED_SWITCH_TO_SHOTMODE", m_config.speedSwitchToShotMode);
    SERI::declare(context, "cSPEED_SWITCH_TO_CONTMODE", m_config.speedSwitchToContMode);
    SERI::declare(context, "cSHOTMODE_CUT_IN_TIME", m_config.shotModeCutInTime);
    SERI::declare(context, "cZLT_SSU_SWITCH_OFF_SPEED", m_config.ssuSwitchOffSpeed);
    SERI::declare(context, "cZLT_MAX_SPEED_MAIN_DRIVE", m_config.maxSpeedMainDrive);
    SERI::declare(context, "cZLT_MIN_SPEED_MAIN_DRIVE", m_config.minSpeedMainDrive);
    SERI::declare(context, "cZLT_MOVED_TOO_FAST_BEEPER", m_config.movedTooFastBeeper);
    SERI::declare(context, "cZLT_SPEED_CHANGE_HYSTERESIS", m_config.speedChangeHysteresis);
    SERI::declare(context, "cZLT_SEWING_TIMEOUT", m_config.sewingTimeout);
    SERI::declare(context, "DecelerationBreakOn", m_config.decelerationBreakOn);
    declareKept(context, "TelegrammValid", m_config.telegramValid);
}

bool CGetSensorData::checkConfiguration(bool read, std::string& error) const
{
    const std::string name = std::string(CLASS_NAME) + ": ";
    if (!read)
    {
        error = name + "the stored object cannot be read (an attribute without default is "
                       "missing or malformed)";
        return false;
    }
    const std::pair<const char*, uint16_t> lengths[] = {
        {"cZLT_FILTER_DEFAULTLEN_MODE1", m_config.filterLengthMode1},
        {"cZLT_FILTER_DEFAULTLEN_MODE2", m_config.filterLengthMode2}};
    for (const auto& [attribute, value] : lengths)
    {
        // A length of 0 would make filter divide by zero, and one above RING_SIZE would let it run
        // past the end of m_ring.
        if (value < 1 || value > RING_SIZE)
        {
            error = name + attribute + " is " + std::to_string(value) + ", expected 1 to " +
                    std::to_string(RING_SIZE) + " (the filter's ring)";
            return false;
        }
    }
    // The test for a finite number is needed because NaN <= 0 is false and would pass the second
    // test. The value is a divisor in the speed formula, so 0 is refused as well.
    if (!std::isfinite(m_config.telegramValid) || m_config.telegramValid <= 0.0F)
    {
        error = name + "TelegrammValid is " + std::to_string(m_config.telegramValid) +
                ", expected a number above 0";
        return false;
    }
    if (m_config.minSpeedMainDrive > m_config.maxSpeedMainDrive)
    {
        error = name + "cZLT_MIN_SPEED_MAIN_DRIVE is " +
                std::to_string(m_config.minSpeedMainDrive) + ", above cZLT_MAX_SPEED_MAIN_DRIVE " +
                std::to_string(m_config.maxSpeedMainDrive);
        return false;
    }
    return true;
}

void CGetSensorData::execute(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    begin(callback, executor);
    // The foot sends its telegrams unasked once the measurement runs.
    getReader().read(m_reply, 3, this, TIMEOUT_MS);
    // From here on a change of the shot mode may move the shaft; reset and disable withdraw that
    // again.
    m_running = true;
}

void CGetSensorData::checkReply()
{
    // A telegram that arrives after disable ends the run normally but is not evaluated, so it
    // cannot set the shaft moving.
    if (!m_enabled)
    {
        succeed();
        return;
    }
    if (m_reply[0] != 's')
    {
        rejectReply("CGetSensorData", static_cast<unsigned char>(m_reply[0]),
                    "'s' and two increments");
        return;
    }
    // The casts give the bytes a sign whether or not plain char has one: 0xFF is a step of -1, not
    // 255.
    const bool moved =
        processTelegram(static_cast<int8_t>(m_reply[1]), static_cast<int8_t>(m_reply[2]));
    if (!moved && m_switchOffEnabled)
    {
        if (getCaller() != nullptr)
            getCaller()->fabricNotMoved();
        finish();
        return;
    }
    succeed();
}

void CGetSensorData::receive(const ASLI::CMsgASLSetStitchLength& message)
{
    setStitchLength(message.getStitchLength());
}

void CGetSensorData::disable()
{
    m_enabled = false;
    m_running = false;
}

uint32_t CGetSensorData::clamped(uint32_t micrometres) const
{
    if (micrometres < m_stitchLengthMin)
        return m_stitchLengthMin;
    if (micrometres > m_stitchLengthMax)
        return m_stitchLengthMax;
    return micrometres;
}

// Solves the speed formula of processTelegram for the travel, so that speeds can be compared as
// travel per telegram. A switching speed of 600 with a telegram time of 1.75 and 2500 um gives 600
// x 1.75 x 2500 / 6000000 = 0.4375 mm. The largest travel is three times the one that belongs to
// the highest speed, and filter cuts anything above it.
void CGetSensorData::applyStitchLength(uint32_t micrometres)
{
    const float t = m_config.telegramValid;
    const auto l = static_cast<float>(micrometres);
    m_maxTravel = static_cast<float>(m_config.maxSpeedMainDrive) * t * l * 3.0F / 6000000.0F;
    m_continuousThreshold = static_cast<float>(m_config.speedSwitchToContMode) * t * l / 6000000.0F;
    m_shotThreshold = static_cast<float>(m_config.speedSwitchToShotMode) * t * l / 6000000.0F;
    // Square millimetres, to match m_travelSquared: 2500 um gives 6.25.
    m_stitchLengthSquared = l * l / 1000000.0F;
    m_stitchLength = micrometres;
}

void CGetSensorData::setStitchLength(uint32_t micrometres)
{
    // Never 0: the stitch length divides the speed.
    const uint32_t length = clamped(micrometres);
    if (m_stitchLength.has_value() && *m_stitchLength == length)
        return;
    applyStitchLength(length);
}

void CGetSensorData::reset()
{
    for (float& value : m_ring)
        value = 0.0F;
    // A seam starts in shot mode whenever that is enabled, without waiting for a needle-down phase
    // with slow fabric.
    m_shotModeActive = m_shotModeEnabled;
    m_ringIndex = 0;
    m_sumX = 0.0F;
    m_sumY = 0.0F;
    m_travelSquared = 0.0F;
    m_boost = 0.0F;
    m_standstill = 0;
    if (!m_stitchLength.has_value())
    {
        traceWarning("CGetSensorData: no stitch length received; the seam starts from the "
                     "minimum of " +
                     std::to_string(m_stitchLengthMin) + " um");
    }
    // Calculated even for an unchanged length, since the limits or the configured speeds may have
    // been set after the last calculation.
    applyStitchLength(clamped(m_stitchLength.value_or(m_stitchLengthMin)));
    m_boostStep = m_config.boostStartOffsetDyn * m_config.baseResolution;
    // The resolutions are taken over only here, so one stored later counts from the next reset.
    // Without a versions record both are 0, and so is every travel calculated from them.
    const float rx = m_versions != nullptr ? m_versions->getSensorResolutionX() : 0.0F;
    const float ry = m_versions != nullptr ? m_versions->getSensorResolutionY() : 0.0F;
    m_rx2 = rx * rx;
    m_ry2 = ry * ry;
    m_needleDownHandled = false;
    // With 0 as the last speed, the first continuous speed of the seam passes the hysteresis
    // whatever its value.
    s_lastRotation.store(0);
    m_lastResult = false;
    m_running = false;
}

// Moves the shaft only when the mode really changes, a run has started and the last telegram did
// not count as movement. The filter length and the boost offset are loaded even without a change.
// Until the first call they are 16 and 0, so the configured values count only once this has been
// called after the configuration was read.
void CGetSensorData::setShotModeEnabled(bool on)
{
    if (on)
    {
        if (!m_shotModeEnabled && !m_lastResult && m_running)
            move(NEEDLE_STOP_TOP, 1, STOP_SPEED);
        m_shotModeEnabled = true;
        m_filterLength = m_config.filterLengthMode2;
        m_needleDownHandled = false;
        m_boostStartOffset = m_config.boostStartOffsetBaseMode2 * m_config.baseResolution;
        return;
    }
    if (m_shotModeEnabled && !m_lastResult && m_running)
        move(CONTINUOUS, 0, m_config.minSpeedMainDrive);
    m_shotModeEnabled = false;
    m_filterLength = m_config.filterLengthMode1;
    m_boostStartOffset = m_config.boostStartOffsetBaseMode1 * m_config.baseResolution;
}

// Returns whether the telegram counts as movement. In phase 0 without active shot mode nothing is
// evaluated and the result is false.
bool CGetSensorData::processTelegram(int dx, int dy)
{
    bool moved = false;
    const auto l = static_cast<float>(m_stitchLength.value_or(m_stitchLengthMin));
    const float t = m_config.telegramValid;
    if (m_shotModeActive && m_shotModeEnabled)
    {
        // Summed with their signs, so that fabric pushed forth and back cancels out and only the
        // net travel counts.
        m_sumX += static_cast<float>(dx);
        m_sumY += static_cast<float>(dy);
        m_travelSquared = m_sumX * m_sumX * m_rx2 + m_sumY * m_sumY * m_ry2;
        // In the other phases the last filtered value stays and serves the tests below.
        if (m_phase == 1)
            m_filtered = filter(dx, dy);
        // Squares are compared, which saves the root. The first term grows with the fabric's speed
        // and brings the stitch forward: at 2500 um the limit is 6.25, and 2.4 mm of travel (5.76)
        // is enough with a factor of 4 and 0.4 mm filtered, since 0.64 + 5.76 = 6.40.
        if (m_config.machineDelayTimeQuad * m_filtered * m_filtered + m_travelSquared >=
            m_stitchLengthSquared)
        {
            m_sumX = 0.0F;
            m_sumY = 0.0F;
            if (m_filtered >= m_continuousThreshold)
            {
                doRunMainDrive(6000000.0F * m_filtered / (l * t));
                // Shot mode stays enabled, so a later needle-down phase with slow fabric can make
                // it active again.
                m_shotModeActive = false;
            }
            else
            {
                move(ONE_SHOT, 1, ONE_SHOT_SPEED);
            }
            moved = true;
        }
        m_needleDownHandled = false;
    }
    else if (m_phase == 1)
    {
        m_filtered = filter(dx, dy);
        // 0.5 mm filtered at 2500 um and a telegram time of 1.75 gives 3000000 / 4375, a speed of
        // about 685.
        const float speed = 6000000.0F * m_filtered / (l * t);
        doRunMainDrive(speed);
        moved = m_shotModeEnabled || m_filtered > m_config.ssuSwitchOffSpeed ||
                speed >= static_cast<float>(m_config.minSpeedMainDrive) +
                             static_cast<float>(m_config.speedChangeHysteresis);
        m_sumX += static_cast<float>(dx);
        m_sumY += static_cast<float>(dy);
        m_needleDownHandled = false;
    }
    else if (m_phase == 2 && !m_needleDownHandled)
    {
        // Done once per needle-down phase; a telegram in phase 1 clears the flag again. m_filtered
        // was last updated by a phase 1 telegram, so it is that travel which decides on the change
        // to shot mode.
        m_sumX = 0.0F;
        m_sumY = 0.0F;
        m_needleDownHandled = true;
        if (m_filtered <= m_shotThreshold && m_shotModeEnabled)
        {
            m_shotModeActive = true;
            move(NEEDLE_STOP_TOP, 0, STOP_SPEED);
        }
    }
    m_lastResult = moved;
    return moved;
}

// Averages the last m_filterLength travels, with the boost added to the newest one only. The boost
// lifts the result while the ring still holds the zeros of a standstill.
float CGetSensorData::filter(int dx, int dy)
{
    ++m_ringIndex;
    // The slot after the newest holds the oldest travel, which is overwritten below. The test also
    // brings the index back into range after a change to a shorter filter.
    if (m_ringIndex > m_filterLength - 1)
        m_ringIndex = 0;
    float d = std::sqrt(static_cast<float>(dx * dx) * m_rx2 + static_cast<float>(dy * dy) * m_ry2);
    if (d > m_maxTravel)
        d = m_maxTravel;
    const float raw = d;
    // The count stops at the filter length of mode 2, in either mode, and this limits the boost as
    // well.
    if (d == 0.0F && m_standstill < m_config.filterLengthMode2)
    {
        ++m_standstill;
        if (m_standstill >= m_config.boostStartStopDetect)
        {
            const float b =
                static_cast<float>(m_standstill) * 0.7F * m_boostStep + m_boostStartOffset;
            const auto l = static_cast<float>(m_stitchLength.value_or(m_stitchLengthMin));
            // Both formulas give two thirds of b at 2000 um, so the boost does not jump there. At
            // 1500 um it is half of b.
            m_boost = l < 2000.0F ? l * b / 3000.0F : b * 2.0F / 3.0F;
        }
    }
    // Travel of up to 0.1 mm uses up boost but does not end the standstill.
    if (d > 0.1F)
        m_standstill = 0;
    if (d > 0.0F)
    {
        d = d + m_boost;
        m_boost = m_boost > m_config.boostOffsetReduction ? m_boost - m_config.boostOffsetReduction
                                                          : 0.0F;
    }
    // Stored without the boost, which would otherwise count again in later averages. With four
    // travels of 1 and a boost of 2 the result is (4 - 1 + 3) / 4 = 1.5.
    m_ring[m_ringIndex] = raw;
    float sum = 0.0F;
    for (uint16_t i = 0; i < m_filterLength; ++i)
        sum += m_ring[i];
    return (sum - raw + d) / static_cast<float>(m_filterLength);
}

void CGetSensorData::doRunMainDrive(float speed)
{
    const uint32_t highest = m_config.maxSpeedMainDrive;
    const uint32_t lowest = m_config.minSpeedMainDrive;
    uint32_t rot = lowest;
    // Clamped before it becomes a number of the drive: negative, not finite or beyond 32 bits
    // never reaches the conversion.
    if (speed >= static_cast<float>(highest) + 1.0F)
    {
        if (m_beepCountdown <= 0)
        {
            static_cast<void>(
                ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastSender::send());
            m_beepCountdown = m_beepInterval;
        }
        else
        {
            --m_beepCountdown;
        }
        rot = highest;
    }
    else
    {
        // Ends the countdown, so that the next excess is reported at once.
        m_beepCountdown = 0;
        // Anything below the lowest speed, and NaN too, leaves rot at the lowest. With a highest
        // speed of 1000, 1000.5 is cut to 1000 without a notice.
        if (speed >= static_cast<float>(lowest))
            rot = std::min(static_cast<uint32_t>(speed), highest);
    }
    // Signed 64-bit values keep the subtraction from wrapping. With a last speed of 300 and a
    // hysteresis of 20, 310 is not sent, but 320 and 280 are. A last speed below the hysteresis
    // would put the lower bound under 0, where no speed can reach it, so in that case every speed
    // is sent.
    const int64_t last = s_lastRotation.load();
    const int64_t hysteresis = m_config.speedChangeHysteresis;
    if (rot >= last + hysteresis || last < hysteresis || rot <= last - hysteresis)
    {
        move(CONTINUOUS, m_config.decelerationBreakOn ? 1 : 0, rot);
        s_lastRotation.store(rot);
    }
}

void CGetSensorData::move(const char* window, uint32_t rotations, uint32_t speed)
{
    static_cast<void>(UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender::send(
        std::string(window), true, kForth, rotations, speed));
}

} // namespace ASL

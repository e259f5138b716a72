// The embroidery snapshot of the combined design model: the designs in the hoop with their
// threads, the selected hoop and the position of the designs, kept across a restart so that an
// interrupted stitch-out can be taken up again, and kept in memory so that a stitch-out ends with
// the designs it began with whatever happened to the files.
//
// The designs' file is made in memory first and then written whole through the durable replace
// of the file layer, so the bytes kept in memory are the bytes of the file. Restoring reads and
// checks everything first (versions, complete reads, the designs' stream ending in its end mark,
// both files of one save, the designs loading into a scratch combined design) and only then
// touches the model, so a broken snapshot changes nothing. The two files are replaced one after
// the other, so each carries the generation of the save that wrote the designs: a kill between
// the two replacements leaves a pair of two generations, which is refused as a whole rather than
// giving the new designs the old hoop and position. Window thread only.
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"

#include "embroidery/UEPI/ICombinedDesign.h"
#include "embroidery/UEPI/IStitchCoord.h"
#include "embroidery/UEPI/IUepMGR.h"
#include "parameters/PARI/CReadParamSet.h"
#include "platform/win/WinFolders.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/SERIUtilities.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_embroidery/UICEby/UICEbyTraceZone.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace UICEby
{

namespace
{

// The combined design's stream ends with this pair; a stream cut short lacks it.
constexpr unsigned char kSnapshotEndMark[2] = {0x80, 0x81};
constexpr int kSnapshotReadChunk = 8192;
constexpr int kSnapshotHoopCount = 5;

int snapshotUnits(float value)
{
    if (std::isnan(value) || value <= -2147483648.0f || value >= 2147483647.0f)
        return 0;
    return static_cast<int>(value);
}

// The first node whose isStitch holds, truncated; none: false.
bool firstStitchOf(UEPI::IDesignElement* element, int32_t& x, int32_t& y)
{
    if (element == nullptr)
        return false;
    UEPI::CIteratorAccess<UEPI::IStitchIterator> nodes = element->createStitchIterator();
    while (UEPI::IStitchCoord* node = nodes.get() != nullptr ? nodes->next() : nullptr)
        if (node->isStitch())
        {
            float fx = 0.0f, fy = 0.0f;
            node->getPosition(fx, fy);
            x = snapshotUnits(fx);
            y = snapshotUnits(fy);
            return true;
        }
    return false;
}

constexpr int32_t kCurrentVersion = CUICEbyCombinedDesign::kSnapshotVersion;
constexpr int32_t kOldVersion = CUICEbyCombinedDesign::kSnapshotVersionWithoutGeneration;

bool isSnapshotVersion(int32_t version)
{
    return version == kCurrentVersion || version == kOldVersion;
}

std::string versionRefused(int32_t version)
{
    return "version " + std::to_string(version) + ", this machine reads versions " +
           std::to_string(kOldVersion) + " and " + std::to_string(kCurrentVersion);
}

// A save's generation: never 0, which stands for designs written without one, and unlikely to
// repeat one that an earlier run of the machine left in the files.
int32_t newSnapshotGeneration(std::optional<int32_t> last)
{
    static std::mt19937 random(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                              std::chrono::system_clock::now().time_since_epoch().count()));
    int32_t generation = 0;
    while (generation == 0 || (last && generation == *last))
        generation = static_cast<int32_t>(random());
    return generation;
}

// The generation the designs' bytes carry (0 for version 2); false when they begin with no
// version this machine reads.
bool snapshotDesignsGeneration(const std::string& bytes, int32_t& generation)
{
    RcPtr<BTI::ITypedReader> reader(
        new SERI::CBinaryBufferReader(bytes.data(), static_cast<int>(bytes.size())));
    SERI::CTextFileInput stream(reader, SERI::CTextFileOutput::eBinary);
    int32_t version = 0;
    stream.read(version);
    generation = 0;
    if (stream.isOk() && version == kCurrentVersion)
        stream.read(generation);
    return stream.isOk() && isSnapshotVersion(version);
}

// The designs' bytes read: version, generation, thread list, and the designs loaded into the
// target, which answers the first design loaded (null when none). False, with why said, when the
// bytes are no whole snapshot.
bool readSnapshotDesigns(const std::string& bytes, UEPI::ICombinedDesign& target,
                         UEPI::IDesign*& loaded, std::string& why)
{
    loaded = nullptr;
    auto refuse = [&why](std::string reason) {
        why = std::move(reason);
        return false;
    };
    RcPtr<BTI::ITypedReader> reader(
        new SERI::CBinaryBufferReader(bytes.data(), static_cast<int>(bytes.size())));
    SERI::CTextFileInput stream(reader, SERI::CTextFileOutput::eBinary);
    int32_t version = 0;
    stream.read(version);
    if (!stream.isOk())
        return refuse("no version");
    if (!isSnapshotVersion(version))
        return refuse(versionRefused(version));
    if (version == kCurrentVersion)
    {
        int32_t generation = 0;
        stream.read(generation);
        if (!stream.isOk())
            return refuse("no generation");
    }
    PARI::CReadParamSet threads;
    stream.readComplexType(threads);
    if (!stream.isOk())
        return refuse("the thread list is cut short or damaged");
    const size_t start = std::min(static_cast<size_t>(stream.getCurrentPos()), bytes.size());
    const size_t length = bytes.size() - start;
    if (length < sizeof kSnapshotEndMark || length % 2 != 0 ||
        std::memcmp(bytes.data() + bytes.size() - sizeof kSnapshotEndMark, kSnapshotEndMark,
                    sizeof kSnapshotEndMark) != 0)
        return refuse("the designs are cut short");
    // A snapshot of no designs holds the end mark alone: nothing to load.
    if (length == sizeof kSnapshotEndMark)
        return true;
    loaded = target.loadAndAddDesign(&stream, &threads, 0);
    return loaded != nullptr || refuse("the designs cannot be loaded");
}

// The whole file through the object file layer, none when it does not open.
std::optional<std::string> readSnapshotFile(const char* name)
{
    SERI::CTextFileInput file(name, SERI::CTextFileOutput::eBinary);
    if (!file.isOk())
        return std::nullopt;
    std::string bytes;
    char chunk[kSnapshotReadChunk];
    for (int got = 0; (got = file.readChars(chunk, kSnapshotReadChunk)) > 0;)
        bytes.append(chunk, static_cast<size_t>(got));
    return bytes;
}

// The file as the host names it, for the technician who looks for it.
std::string snapshotFileWhere(const char* file)
{
    return std::string("\"") + file + "\" in \"" + WinFolders::getCurrentFolder() + "\"";
}

void traceRefused(const char* file, const std::string& why)
{
    traceError("Embroidery snapshot: " + snapshotFileWhere(file) + " not restored: " + why);
}

void traceNotWritten(const char* file, const std::string& why)
{
    traceError("Embroidery snapshot: " + snapshotFileWhere(file) +
               " not saved, the earlier file stays: " + why);
}

} // namespace

CUICEbyCombinedDesign::SSnapshotPosition CUICEbyCombinedDesign::getSnapshotPosition()
{
    SSnapshotPosition position;
    if (m_hoopModel)
        position.hoop = snapshotUnits(m_hoopModel->getValue());
    for (UEPI::IDesign* design : getDesigns())
    {
        const char* name = design->getName();
        if (name != nullptr && std::strcmp(name, kBastingDesignName) == 0)
            continue;
        firstStitchOf(design, position.x, position.y);
        break;
    }
    return position;
}

bool CUICEbyCombinedDesign::saveSnapshot()
{
    // The position file that follows carries this generation even when the designs' file could
    // not be replaced: the old designs then do not pass for the new position's.
    const int32_t generation = newSnapshotGeneration(m_snapshotGeneration);
    m_snapshotGeneration = generation;
    std::string bytes;
    bool made = false;
    {
        RcPtr<BTI::ITypedWriter> memory(new SERI::CBinaryBufferWriter(&bytes));
        SERI::CTextFileOutput stream(memory, SERI::CTextFileOutput::eBinary);
        stream.write(kSnapshotVersion);
        stream.write(generation);
        PARI::CReadParamSet threads;
        PARI::CParameterPtr list;
        getThreadList(list);
        if (!list.isNull())
            threads.addParameter(list);
        stream.writeComplexType(threads);
        writeTo(stream);
        made = stream.close();
    }
    // What could not be made whole is neither kept nor written.
    m_savedSnapshotDesigns.reset();
    bool kept = false;
    if (!made)
        traceNotWritten(kSnapshotDesignFile, "the designs cannot be put into it");
    else
    {
        m_savedSnapshotDesigns = bytes;
        kept = SERI::writeFileWhole(kSnapshotDesignFile, bytes.data(),
                                    static_cast<int>(bytes.size()), false);
        if (!kept)
            traceNotWritten(kSnapshotDesignFile, "the file cannot be written");
    }
    return saveSnapshotPosition() && kept;
}

bool CUICEbyCombinedDesign::saveSnapshotPosition()
{
    const SSnapshotPosition position = getSnapshotPosition();
    m_savedSnapshotPosition = position;
    if (!m_snapshotGeneration)
    {
        // Neither saved nor restored in this run: the position goes with the designs' file as
        // it is.
        int32_t generation = 0;
        const std::optional<std::string> designs = readSnapshotFile(kSnapshotDesignFile);
        if (designs && !snapshotDesignsGeneration(*designs, generation))
            generation = 0;
        m_snapshotGeneration = generation;
    }
    SERI::CTextFileOutput file(kSnapshotPositionFile, SERI::CTextFileOutput::eXml);
    bool kept = file.isOk();
    if (kept)
    {
        file.write(kSnapshotVersion);
        file.write(*m_snapshotGeneration);
        file.write(position.hoop);
        file.write(position.x);
        file.write(position.y);
        kept = file.close();
    }
    if (!kept)
        traceNotWritten(kSnapshotPositionFile, "the file cannot be written");
    return kept;
}

int CUICEbyCombinedDesign::restoreSnapshot(bool* designsRestored)
{
    if (designsRestored != nullptr)
        *designsRestored = false;
    const std::optional<std::string> designs = readSnapshotFile(kSnapshotDesignFile);

    SSnapshotPosition position;
    int32_t version = 0;
    int32_t generation = 0;
    {
        SERI::CTextFileInput file(kSnapshotPositionFile, SERI::CTextFileOutput::eXml);
        if (!file.isOk())
            return traceRefused(kSnapshotPositionFile, "the file cannot be read"), -1;
        file.read(version);
        if (file.isOk() && isSnapshotVersion(version))
        {
            if (version == kSnapshotVersion)
                file.read(generation);
            file.read(position.hoop);
            file.read(position.x);
            file.read(position.y);
        }
        if (!file.isOk())
            return traceRefused(kSnapshotPositionFile, "the file is cut short or damaged"), -1;
    }
    if (!isSnapshotVersion(version))
        return traceRefused(kSnapshotPositionFile, versionRefused(version)), -1;
    if (designs)
    {
        // A designs' file whose beginning is no snapshot's is refused by the check of the
        // designs, with its reason.
        int32_t designsGeneration = 0;
        if (snapshotDesignsGeneration(*designs, designsGeneration) &&
            designsGeneration != generation)
            return traceRefused(kSnapshotDesignFile,
                                "it and " + snapshotFileWhere(kSnapshotPositionFile) +
                                    " are of two saves (generations " +
                                    std::to_string(designsGeneration) + " and " +
                                    std::to_string(generation) +
                                    "), a save was cut short: both are discarded"),
                   -1;
    }
    const int answer =
        restoreSnapshotFrom(designs ? &*designs : nullptr, position, designsRestored);
    if (answer != -1)
        m_snapshotGeneration = generation;
    return answer;
}

int CUICEbyCombinedDesign::restoreSavedSnapshot(bool* designsRestored)
{
    if (!m_savedSnapshotDesigns || !m_savedSnapshotPosition)
        return restoreSnapshot(designsRestored);
    if (designsRestored != nullptr)
        *designsRestored = false;
    return restoreSnapshotFrom(&*m_savedSnapshotDesigns, *m_savedSnapshotPosition, designsRestored);
}

int CUICEbyCombinedDesign::restoreSnapshotFrom(const std::string* designBytes,
                                               const SSnapshotPosition& position,
                                               bool* designsRestored)
{
    if (position.hoop < -1 || position.hoop >= kSnapshotHoopCount)
        return traceRefused(kSnapshotPositionFile, "hoop " + std::to_string(position.hoop) +
                                                       ", a hoop index is -1 to " +
                                                       std::to_string(kSnapshotHoopCount - 1)),
               -1;
    bool hasDesigns = false;
    if (designBytes != nullptr)
    {
        // Loaded apart first: the designs in the hoop change only for a snapshot that loads.
        UEPI::IUepMGR* manager = UEPI::IUepMGR::getInstance();
        std::unique_ptr<UEPI::ICombinedDesign> scratch(
            manager != nullptr ? manager->createCombinedDesign() : nullptr);
        if (!scratch)
            return traceRefused(kSnapshotDesignFile, "no design manager"), -1;
        UEPI::IDesign* loaded = nullptr;
        std::string why;
        if (!readSnapshotDesigns(*designBytes, *scratch, loaded, why))
            return traceRefused(kSnapshotDesignFile, why), -1;
        hasDesigns = loaded != nullptr;
    }

    UEPI::IDesign* restored = nullptr;
    if (hasDesigns && m_combinedDesign != nullptr)
    {
        clearDesigns();
        std::string why;
        readSnapshotDesigns(*designBytes, *m_combinedDesign, restored, why);
    }
    if (m_hoopModel)
        m_hoopModel->setSelectedHoop(position.hoop, true);
    if (restored == nullptr)
    {
        if (hasDesigns)
            notifyDesignChanged(true);
        return position.hoop;
    }

    setStopLayerMode(false);
    selectDesign(-1);
    updateModels();
    refreshTransformationRecords();
    int32_t x = 0, y = 0;
    firstStitchOf(m_combinedDesign, x, y);
    UEPI::CTransformation move;
    move.translate(position.x - x, position.y - y);
    m_combinedDesign->applyTransformation(move);
    for (const std::unique_ptr<CTransformationRecord>& record : m_transformationRecords)
        refreshRecord(record->getDesign(), 0, 0);
    refreshWholeSetCentre();
    notifyDesignChanged(true);
    if (designsRestored != nullptr)
        *designsRestored = true;
    return position.hoop;
}

} // namespace UICEby

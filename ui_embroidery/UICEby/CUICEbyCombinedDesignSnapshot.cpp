// The embroidery snapshot of the combined design model: the designs in the hoop with their
// threads, the selected hoop and the position of the designs, kept across a restart so that an
// interrupted stitch-out can be taken up again, and kept in memory so that a stitch-out ends with
// the designs it began with whatever happened to the files.
//
// The designs' file is made in memory first and written whole through the durable replace of the
// file layer, so the bytes kept in memory are the bytes of the file. A save has one commit point:
// the new designs are written under a name of their own beside the old ones, then the position
// file naming their generation replaces the old one (the commit), and only then do the designs
// take the designs' file's name. A kill or a power cut before the commit leaves the old pair
// whole, after it the new pair; the restore takes the designs of the position file's generation
// from either name, and the next save finishes a rename cut short before it writes. Generations
// are counted on from the highest the model and the files know. Restoring reads and checks
// everything first (versions, complete reads, the designs' stream ending in its end mark, the
// generation, the designs loading into a scratch combined design) and only then touches the
// model, so a broken snapshot changes nothing. Window thread only.
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"

#include "embroidery/UEPI/ICombinedDesign.h"
#include "embroidery/UEPI/IStitchCoord.h"
#include "embroidery/UEPI/IUepMGR.h"
#include "parameters/PARI/CReadParamSet.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "platform/win/WinFolders.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/SERIUtilities.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_embroidery/UICEby/UICEbyTraceZone.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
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

// The generation after the highest one this model or the files know: counted, so that a save's
// designs never pass for another's. Never 0, which stands for designs written without one.
int32_t nextSnapshotGeneration(std::initializer_list<std::optional<int32_t>> known)
{
    int64_t highest = 0;
    for (const std::optional<int32_t>& generation : known)
        if (generation)
            highest = std::max<int64_t>(highest, *generation);
    return highest >= INT32_MAX ? 1 : static_cast<int32_t>(highest + 1);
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

// The generation of a designs' file (0 for version 2); none when the file does not open or begins
// with no version this machine reads.
std::optional<int32_t> designsFileGeneration(const char* name)
{
    const std::optional<std::string> bytes = readSnapshotFile(name);
    int32_t generation = 0;
    if (!bytes || !snapshotDesignsGeneration(*bytes, generation))
        return std::nullopt;
    return generation;
}

// The generation the position file names (0 for version 2); none when it cannot be read.
std::optional<int32_t> snapshotPositionGeneration()
{
    SERI::CTextFileInput file(CUICEbyCombinedDesign::kSnapshotPositionFile,
                              SERI::CTextFileOutput::eXml);
    int32_t version = 0;
    int32_t generation = 0;
    if (file.isOk())
        file.read(version);
    if (file.isOk() && version == kCurrentVersion)
        file.read(generation);
    if (!file.isOk() || !isSnapshotVersion(version))
        return std::nullopt;
    return generation;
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
    const SSnapshotPosition position = getSnapshotPosition();
    m_savedSnapshotPosition = position;
    std::string bytes;
    const SSnapshotFiles files = settleSnapshotFiles();
    if (!files.settled)
    {
        // Written over, the designs of the last save would be lost on a kill.
        traceNotWritten(kSnapshotDesignFile, "the designs of the last save, in " +
                                                 snapshotFileWhere(kSnapshotPendingDesignFile) +
                                                 ", cannot take their name");
        m_snapshotFilesBehind = true;
        return false;
    }
    const int32_t generation = nextSnapshotGeneration(
        {m_snapshotGeneration, files.position, files.designs, files.pending});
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
    if (!made)
    {
        traceNotWritten(kSnapshotDesignFile, "the designs cannot be put into it");
        m_snapshotFilesBehind = true;
        return false;
    }
    m_savedSnapshotDesigns = bytes;
    // The new designs go beside the old ones; the position file naming their generation is the
    // commit, so until it is replaced the old pair is whole, and after it the new one is.
    if (!SERI::writeFileWhole(kSnapshotPendingDesignFile, bytes.data(),
                              static_cast<int>(bytes.size()), false))
    {
        traceNotWritten(kSnapshotDesignFile, "the file cannot be written");
        m_snapshotFilesBehind = true;
        return false;
    }
    if (!writeSnapshotPosition(generation, position))
    {
        m_snapshotFilesBehind = true;
        return false;
    }
    m_snapshotGeneration = generation;
    m_snapshotFilesBehind = false;
    // Committed: the designs take their own name; when that fails the restore and the next save
    // find them under the other.
    FSAI::IAbstractFactory* access = FSAI::IAbstractFactory::getInstance();
    if (access == nullptr || !access->replaceFile(kSnapshotPendingDesignFile, kSnapshotDesignFile))
        traceError("Embroidery snapshot: " + snapshotFileWhere(kSnapshotPendingDesignFile) +
                   " cannot take the name \"" + kSnapshotDesignFile +
                   "\"; the snapshot is kept under it");
    return true;
}

CUICEbyCombinedDesign::SSnapshotFiles CUICEbyCombinedDesign::settleSnapshotFiles()
{
    SSnapshotFiles files;
    files.position = snapshotPositionGeneration();
    files.designs = designsFileGeneration(kSnapshotDesignFile);
    files.pending = designsFileGeneration(kSnapshotPendingDesignFile);
    // A save cut short after its commit left its designs under the other name: they are the
    // snapshot, and take their name before a new save writes under the other.
    if (files.pending && files.position && *files.pending == *files.position &&
        files.designs != files.position)
    {
        FSAI::IAbstractFactory* access = FSAI::IAbstractFactory::getInstance();
        files.settled = access != nullptr &&
                        access->replaceFile(kSnapshotPendingDesignFile, kSnapshotDesignFile);
        if (files.settled)
        {
            files.designs = files.pending;
            files.pending.reset();
        }
    }
    return files;
}

bool CUICEbyCombinedDesign::writeSnapshotPosition(int32_t generation,
                                                  const SSnapshotPosition& position)
{
    SERI::CTextFileOutput file(kSnapshotPositionFile, SERI::CTextFileOutput::eXml);
    bool kept = file.isOk();
    if (kept)
    {
        file.write(kSnapshotVersion);
        file.write(generation);
        file.write(position.hoop);
        file.write(position.x);
        file.write(position.y);
        kept = file.close();
    }
    if (!kept)
        traceNotWritten(kSnapshotPositionFile, "the file cannot be written");
    return kept;
}

bool CUICEbyCombinedDesign::saveSnapshotPosition()
{
    const SSnapshotPosition position = getSnapshotPosition();
    m_savedSnapshotPosition = position;
    if (m_snapshotFilesBehind)
    {
        // The files hold the designs of an earlier save: this position is not theirs.
        traceNotWritten(kSnapshotPositionFile, "the designs it goes with could not be saved in " +
                                                   snapshotFileWhere(kSnapshotDesignFile));
        return false;
    }
    if (!m_snapshotGeneration)
    {
        // Neither saved nor restored in this run: the position goes with the designs the files
        // hold.
        const std::optional<int32_t> committed = snapshotPositionGeneration();
        const std::optional<int32_t> designs = designsFileGeneration(kSnapshotDesignFile);
        if (committed && (designs == committed ||
                          designsFileGeneration(kSnapshotPendingDesignFile) == committed))
            m_snapshotGeneration = committed;
        else
            m_snapshotGeneration = designs ? designs : committed ? committed : 0;
    }
    return writeSnapshotPosition(*m_snapshotGeneration, position);
}

int CUICEbyCombinedDesign::restoreSnapshot(bool* designsRestored)
{
    if (designsRestored != nullptr)
        *designsRestored = false;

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
    // The designs of the position's save: under their own name, or, when a save was cut short
    // after its commit, under the name they were written to.
    std::optional<std::string> designs = readSnapshotFile(kSnapshotDesignFile);
    int32_t designsGeneration = 0;
    const bool designsHeader = designs && snapshotDesignsGeneration(*designs, designsGeneration);
    if (!designsHeader || designsGeneration != generation)
    {
        std::optional<std::string> pending = readSnapshotFile(kSnapshotPendingDesignFile);
        int32_t pendingGeneration = 0;
        if (pending && snapshotDesignsGeneration(*pending, pendingGeneration) &&
            pendingGeneration == generation)
            designs = std::move(pending);
        // A designs' file whose beginning is no snapshot's is refused by the check of the
        // designs, with its reason.
        else if (designsHeader)
            return traceRefused(kSnapshotDesignFile,
                                "it and " + snapshotFileWhere(kSnapshotPositionFile) +
                                    " are of two saves (generations " +
                                    std::to_string(designsGeneration) + " and " +
                                    std::to_string(generation) +
                                    ") and the designs of the second are not kept: both are "
                                    "discarded"),
                   -1;
    }
    const int answer =
        restoreSnapshotFrom(designs ? &*designs : nullptr, position, designsRestored);
    if (answer != -1)
    {
        m_snapshotGeneration = generation;
        m_snapshotFilesBehind = false;
    }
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

// The package's element tree packer: a singleton that stores a combination as "Combination"
// (title and properties), one "PatternReference" per pattern (the streamer's reference pass
// streams the patterns, each once) and "UserProperties" (the TEMP layer of the tree), and that
// rebuilds the tree when read: a new combination, the referenced patterns as its children in
// reference order, the tree initialised, the temporary values restored.
//
// A stored tree that is broken in any way (a stream error, a child of the wrong level, a
// missing referenced pattern, a non-finite coordinate) fails the whole load: error 1 is
// reported with the element path, everything read is freed, the packer holds no combination
// and the streamer reports the failure. The packer takes its references off the streamer's
// list once it has streamed them, so a caller's own reference pass does not stream the
// patterns again.
//
// One shared object without locks: the sewing controller prepares it, the persistence layer
// streams it, never two threads at once.
#pragma once

#include "pattern_model/USP/CPatternReference.h"
#include "pattern_processor/USP/IElementTreePacker.h"

#include <memory>
#include <vector>

namespace SERI
{
class IStreamer;
}

namespace USP
{

class IElementFactory;
class IErrorManager;
class IOperandFactory;

class CElementTreePacker : public IElementTreePacker
{
public:
    static void createInstance();
    static CElementTreePacker* getInstance();
    static void destroyInstance();

    CElementTreePacker() = default;
    ~CElementTreePacker() override;

    void read(SERI::IInputStreamer& streamer) override;
    const char* getName() const override { return "ElementTreePacker"; }
    void write(SERI::IOutputStreamer& streamer) override;
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    int32_t getVersion() const override { return m_version; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    void setVersion(int32_t version) override { m_version = version; }

    void clearParameterLayer(int layer) override;
    void getCombination(AElementPtr& out) override { out = m_combination; }
    void getPattern(AElementPtr& out, int index) override;
    void getPatternCopy(AElementPtr& out, int index) override;
    void getProperties(int layer, std::string& out) override;
    void makePatternReferences() override;
    void reset() override;
    void setCombination(const AElementPtr& combination) override;
    void commitTemporaryValues() override;
    void setProperties(int layer, const std::string& bytes) override;
    void attachReferencedPatterns() override;

    void setElementFactory(IElementFactory* factory) { m_elementFactory = factory; }
    void setErrorManager(IErrorManager* manager) { m_errorManager = manager; }
    void setOperandFactory(IOperandFactory* factory) { m_operandFactory = factory; }
    IElementFactory* getElementFactory() const { return m_elementFactory; }
    IErrorManager* getErrorManager() const { return m_errorManager; }
    IOperandFactory* getOperandFactory() const { return m_operandFactory; }
    std::size_t getPatternReferenceCount() const { return m_references.size(); }

private:
    // Removes the packer's references from the streamer's list.
    void forgetReferences(SERI::IStreamer& streamer);
    // Reports error 1, frees what was read and marks the stream bad; the packer is then empty.
    void failLoad(SERI::IInputStreamer& streamer);
    void releaseReferencedPatterns();

    uint16_t m_objectId = 0;
    int32_t m_version = 2;
    AElementPtr m_combination;
    IElementFactory* m_elementFactory = nullptr;
    IErrorManager* m_errorManager = nullptr;
    IOperandFactory* m_operandFactory = nullptr;
    std::vector<std::unique_ptr<CPatternReference>> m_references;

    static CElementTreePacker* s_instance;
};

} // namespace USP

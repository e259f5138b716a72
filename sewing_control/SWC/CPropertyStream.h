// One layer of the settings of one stitch as an opaque byte block, keyed by the stitch's
// object id and stored under the class name "PropertyStream". The single-mode supplier keeps
// such blocks in memory and stores the USER layer of each stitch through the persistence
// manager; the combination suppliers apply a stored block when they load the stitch.
//
// Stored record: the length (32-bit unsigned), then that many bytes. A record is read in
// requests of at most 512 bytes and exactly the stored count is taken, so the bytes that
// follow a record are never swallowed. A length beyond the record, or above MAX_LENGTH, fails
// the read: the streamer is not ok afterwards (the persistence manager then reports the object
// as not loaded) and the stream holds no data, so nothing is applied from it.
//
// A plain value object of the thread that uses it: the sewing controller's, or the storage
// handler's while a stored stream is updated.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>

namespace USP
{
class IElementTreePacker;
}

namespace SWC
{

class CPropertyStream : public SERI::IComplexType
{
public:
    static constexpr const char* CLASS_NAME = "PropertyStream";
    // Far above the settings of the largest stitch (some kilobytes), far below what a bad
    // length could make a reader allocate.
    static constexpr uint32_t MAX_LENGTH = 1u << 20;
    // The size of one read request.
    static constexpr int CHUNK = 512;

    CPropertyStream() = default;

    const char* getName() const override { return CLASS_NAME; }
    // Reading and writing are the stream's own; it declares no attributes.
    void serializeAttributes(SERI::ISerContext&) override {}
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    void read(SERI::IInputStreamer& in) override;
    void write(SERI::IOutputStreamer& out) override;

    // Replaces the data with the packer's encoding of the layer of its whole tree.
    void capture(USP::IElementTreePacker& packer, int layer);
    // Decodes the data into the layer of the packer's tree; no data, nothing applied.
    void apply(USP::IElementTreePacker& packer, int layer);
    // Rewrites the data without the parameter in any element's set. False, and the data as
    // they were, when they cannot be decoded.
    bool removeParameter(int32_t parameterId);

    const std::string& getData() const { return m_data; }
    void setData(const std::string& data) { m_data = data; }
    // The byte count last written or read.
    uint32_t getLength() const { return m_length; }

private:
    uint16_t m_objectId = 0;
    uint32_t m_length = 0;
    std::string m_data;
};

} // namespace SWC

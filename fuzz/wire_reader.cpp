// Protocol Buffers bytes from outside (message bodies, snapshots, change sets): the reader must
// fail only with WireFormatError and never read past its input, and whatever it reads must be
// written back by the writer into bytes that read the same and re-encode identically.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/errors.h"
#include "platform/wire/wire_reader.h"
#include "platform/wire/wire_writer.h"

namespace {

using namespace qel::platform::wire;

// One decoded field. For a length-delimited value isMessage tells which of bytes and fields holds
// the payload; the other stays empty.
struct Field {
    Tag tag;
    uint64_t number = 0;         // varint and fixed values
    std::vector<uint8_t> bytes;  // length-delimited values that are not messages
    bool isMessage = false;
    std::vector<Field> fields;  // length-delimited values that read as messages

    // The comparison goes down through nested fields, so one != on the top list checks the whole
    // tree.
    bool operator==(const Field&) const = default;
};

// The top message is depth 0 and the deepest nested one depth 8; a payload found inside that one
// stays plain bytes. This bounds the recursion whatever the input holds.
constexpr int kMaxDepth = 8;

std::vector<Field> ReadMessage(WireReader reader, int depth);

// The wire format does not say whether a payload is a message or plain bytes, so reading it
// decides. out is assigned only after a complete read: a payload that breaks off halfway leaves no
// fields behind. An empty payload counts as a message without fields.
bool TryReadMessage(std::span<const uint8_t> bytes, int depth, std::vector<Field>& out) {
    if (depth >= kMaxDepth) return false;
    try {
        out = ReadMessage(WireReader(bytes), depth + 1);
        return true;
    } catch (const qel::WireFormatError&) {
        return false;
    }
}

// The reader is a copy, so each level keeps its own position, and a nested read that fails does
// not disturb the level above.
std::vector<Field> ReadMessage(WireReader reader, int depth) {
    std::vector<Field> fields;
    while (auto tag = reader.ReadTag()) {
        Field field;
        field.tag = *tag;
        switch (tag->Type) {
            case WireType::Varint:
                field.number = reader.ReadVarint();
                break;
            case WireType::Fixed32:
                field.number = reader.ReadFixed32();
                break;
            case WireType::Fixed64:
                field.number = reader.ReadFixed64();
                break;
            case WireType::LengthDelimited: {
                const auto bytes = reader.ReadBytes();
                field.isMessage = TryReadMessage(bytes, depth, field.fields);
                if (!field.isMessage) field.bytes.assign(bytes.begin(), bytes.end());
                break;
            }
            default:
                // SkipField has to throw for the wire types left over here; returning at all is
                // the failure.
                reader.SkipField(tag->Type);
                std::abort();  // groups must not be skippable
        }
        fields.push_back(std::move(field));
    }
    return fields;
}

void WriteMessage(WireWriter& writer, const std::vector<Field>& fields) {
    for (const Field& field : fields) {
        switch (field.tag.Type) {
            case WireType::Varint:
                writer.WriteUInt64(field.tag.Field, field.number);
                break;
            case WireType::Fixed32:
                // The cast loses nothing: a Fixed32 field got its number from ReadFixed32.
                writer.WriteFixed32(field.tag.Field, static_cast<uint32_t>(field.number));
                break;
            case WireType::Fixed64:
                writer.WriteFixed64(field.tag.Field, field.number);
                break;
            default:
                if (field.isMessage)
                    writer.WriteMessage(field.tag.Field, [&](WireWriter& w) { WriteMessage(w, field.fields); });
                else
                    writer.WriteBytes(field.tag.Field, field.bytes);
        }
    }
}

// The typed reads on the same input: each either gives a value or fails cleanly.
void ReadTyped(std::span<const uint8_t> data) {
    using Read = void (*)(WireReader&);
    static const Read reads[] = {
        [](WireReader& r) { r.ReadInt32(); },  [](WireReader& r) { r.ReadUInt32(); },
        [](WireReader& r) { r.ReadSInt32(); }, [](WireReader& r) { r.ReadSInt64(); },
        [](WireReader& r) { r.ReadBool(); },   [](WireReader& r) { r.ReadString(); },
        [](WireReader& r) { r.ReadDouble(); }, [](WireReader& r) { r.ReadFloat(); },
    };
    // No tags are read here: the whole input is taken as a run of values of one type, with a fresh
    // reader for each type.
    for (const Read read : reads) {
        WireReader reader(data);
        try {
            while (!reader.AtEnd()) read(reader);
        } catch (const qel::WireFormatError&) {
        }
        if (reader.Position() > data.size()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    ReadTyped(input);

    std::vector<Field> fields;
    try {
        fields = ReadMessage(WireReader(input), 0);
    } catch (const qel::WireFormatError&) {
        return 0;
    }
    WireWriter writer;
    WriteMessage(writer, fields);
    // This read has no try around it, since bytes from the writer must read. The trees are
    // compared rather than the input bytes, because Protocol Buffers allows longer spellings: 81
    // 00 is varint 1, just as 01 is.
    const std::vector<Field> again = ReadMessage(WireReader(writer.Bytes()), 0);
    if (again != fields) std::abort();
    WireWriter second;
    WriteMessage(second, again);
    if (second.Bytes() != writer.Bytes()) std::abort();
    return 0;
}

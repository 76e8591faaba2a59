/*
 * Appends each element to one growing body in call order: a type byte, the name with its closing
 * 0, then the value, numbers low byte first. Bytes() frames a copy of that body, so a builder can
 * be nested, read repeatedly or extended afterwards. Names, duplicates and order are not checked.
 */
#pragma once

// Builds BSON documents byte by byte for tests, including malformed ones (wrong lengths, missing
// terminators), since the reader's checks are the point of most of those tests.
//
//   auto bytes = BsonBuilder().Int32("Id", 3).String("Name", "검").Document("Base", BsonBuilder().Int32("Hp",
//   5)).Bytes();

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class BsonBuilder {
  public:
    BsonBuilder& Double(std::string_view name, double value) {
        // The double's bit pattern is copied into an integer so that Put64 can write it by shifts,
        // whatever the host's byte order.
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Head(0x01, name);
        Put64(bits);
        return *this;
    }
    BsonBuilder& String(std::string_view name, std::string_view value) {
        Head(0x02, name);
        // The length counts the closing 0 but not itself: "abc" is written with length 4.
        Put32(static_cast<int32_t>(value.size() + 1));
        _body.insert(_body.end(), value.begin(), value.end());
        _body.push_back(0);
        return *this;
    }
    BsonBuilder& Document(std::string_view name, const BsonBuilder& document) {
        Head(0x03, name);
        // The nested document is framed here, so elements added to it later do not reach this one.
        const auto bytes = document.Bytes();
        _body.insert(_body.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Differs from Document only in the type byte. The caller names the elements; BSON expects
    // "0", "1" and so on.
    BsonBuilder& Array(std::string_view name, const BsonBuilder& elements) {
        Head(0x04, name);
        const auto bytes = elements.Bytes();
        _body.insert(_body.end(), bytes.begin(), bytes.end());
        return *this;
    }
    BsonBuilder& Binary(std::string_view name, const std::vector<uint8_t>& bytes, uint8_t subtype = 0) {
        Head(0x05, name);
        // Unlike a string's, this length covers the payload alone, not the subtype byte: three
        // bytes give length 3.
        Put32(static_cast<int32_t>(bytes.size()));
        _body.push_back(subtype);
        _body.insert(_body.end(), bytes.begin(), bytes.end());
        return *this;
    }
    BsonBuilder& Bool(std::string_view name, bool value) {
        Head(0x08, name);
        _body.push_back(value ? 1 : 0);
        return *this;
    }
    BsonBuilder& UtcDateTime(std::string_view name, int64_t millisecondsSince1970) {
        Head(0x09, name);
        Put64(static_cast<uint64_t>(millisecondsSince1970));
        return *this;
    }
    BsonBuilder& Null(std::string_view name) {
        Head(0x0A, name);
        return *this;
    }
    BsonBuilder& Int32(std::string_view name, int32_t value) {
        Head(0x10, name);
        Put32(value);
        return *this;
    }
    BsonBuilder& Int64(std::string_view name, int64_t value) {
        Head(0x12, name);
        Put64(static_cast<uint64_t>(value));
        return *this;
    }
    // Any element, as raw bytes after its type and name.
    BsonBuilder& Raw(uint8_t type, std::string_view name, const std::vector<uint8_t>& value) {
        Head(type, name);
        _body.insert(_body.end(), value.begin(), value.end());
        return *this;
    }

    // The whole document: length, elements, terminating 0.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        // Five is the 4-byte length field plus the terminator. Int32("Hp", 5) makes a body of 1 +
        // 3 + 4 = 8 bytes, so the length is 13; an empty builder gives 5.
        const auto length = static_cast<uint32_t>(_body.size() + 5);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
        out.insert(out.end(), _body.begin(), _body.end());
        out.push_back(0);
        return out;
    }

  private:
    void Head(uint8_t type, std::string_view name) {
        _body.push_back(type);
        _body.insert(_body.end(), name.begin(), name.end());
        _body.push_back(0);
    }
    void Put32(int32_t value) {
        // 258 (0x0102) becomes 02 01 00 00.
        for (int i = 0; i < 4; ++i) _body.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    }
    void Put64(uint64_t value) {
        for (int i = 0; i < 8; ++i) _body.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

    std::vector<uint8_t> _body;
};

}  // namespace qel

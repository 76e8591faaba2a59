#pragma once

// Writes packed table files ("TBP1") for tests. Malformed files are made by patching the bytes of a
// good one: the count is at offset 4, the index length at 8, and entry i of an integer-keyed index at
// 12 + 8 * i (key) and 16 + 8 * i (value length).

#include <cstdint>
#include <utility>
#include <vector>

namespace qel::testing {

inline void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

inline void SetInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

inline std::vector<uint8_t> PackedTable(const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& rows) {
    std::vector<uint8_t> out{'T', 'B', 'P', '1'};
    PutInt32(out, static_cast<int32_t>(rows.size()));
    PutInt32(out, static_cast<int32_t>(rows.size() * 8));
    for (const auto& [key, document] : rows) {
        PutInt32(out, key);
        PutInt32(out, static_cast<int32_t>(document.size()));
    }
    for (const auto& row : rows) out.insert(out.end(), row.second.begin(), row.second.end());
    return out;
}

}  // namespace qel::testing

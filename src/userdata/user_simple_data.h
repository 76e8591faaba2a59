#pragma once

#include <cstdint>

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// The count an owned character or scenario has. The count never travels in the account's
// bytes: the two derived records are declared to the serializer without it.
class UserSimpleData {
  public:
    UserSimpleData() = default;
    explicit UserSimpleData(int32_t count) : Count(count) {}
    virtual ~UserSimpleData() = default;

    // 0 changes nothing; ArgumentOutOfRangeError naming "count" for a negative count.
    void GainCards(int32_t count);

    int32_t Count = 0;

  protected:
    UserSimpleData(const UserSimpleData&) = default;
    UserSimpleData& operator=(const UserSimpleData&) = default;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model

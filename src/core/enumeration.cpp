#include "core/enumeration.h"

#include <typeinfo>

namespace qel {

bool Enumeration::Equals(const Enumeration* other) const {
    return other != nullptr && typeid(*this) == typeid(*other) && other->_id == _id;
}

int Enumeration::CompareTo(const Enumeration& other) const {
    return _id < other._id ? -1 : (_id > other._id ? 1 : 0);
}

int64_t Enumeration::AbsoluteDifference(const Enumeration& a, const Enumeration& b) {
    const int64_t difference = static_cast<int64_t>(a._id) - b._id;
    return difference < 0 ? -difference : difference;
}

}  // namespace qel

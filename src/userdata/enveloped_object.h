#pragma once

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// The new value of one changed record property in a change set. The envelope's presence marks
// the change: an envelope without a value field means the property was set to 0, null or Normal.
template <class T>
struct EnvelopedObject {
    T Value{};
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model

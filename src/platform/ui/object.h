#pragma once

// The base of everything that lives in the UI tree (nodes and components): a stable
// non-zero instance id and weak references that read as gone once the object is
// destroyed.

#include <cstdint>
#include <memory>
#include <type_traits>

namespace qel::platform::ui {

namespace detail {
// Shared between an object and its weak references; cleared when the object goes.
struct ObjectLife {
    bool alive = true;
};
}  // namespace detail

class Object {
  public:
    Object() noexcept;
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the process, never 0, never reused.
    int64_t InstanceId() const noexcept { return _instanceId; }

  protected:
    template <class T>
    friend class WeakRef;

    const std::shared_ptr<detail::ObjectLife>& Life() const;

  private:
    int64_t _instanceId;
    // Made on the first weak reference: most objects never get one.
    mutable std::shared_ptr<detail::ObjectLife> _life;
};

// A reference that does not keep its object alive and reads as empty after the object
// was destroyed. Main thread only, like the tree itself.
template <class T>
class WeakRef {
  public:
    WeakRef() noexcept = default;
    WeakRef(T* object) : _object(object) {  // NOLINT: implicit from a pointer reads well at call sites
        if (object != nullptr) _life = static_cast<const Object*>(object)->Life();
    }
    WeakRef(T& object) : WeakRef(&object) {}  // NOLINT
    template <class U>
    requires std::is_convertible_v<U*, T*> WeakRef(const WeakRef<U>& other)
        : _object(other._object), _life(other._life) {}  // NOLINT

    // The object, or nullptr when there never was one or it is gone.
    T* Get() const noexcept { return _life && _life->alive ? _object : nullptr; }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    // True when the reference was set to an object that is gone now.
    bool IsGone() const noexcept { return _life && !_life->alive; }
    void Reset() noexcept {
        _object = nullptr;
        _life.reset();
    }

    friend bool operator==(const WeakRef& a, const WeakRef& b) noexcept { return a.Get() == b.Get(); }
    friend bool operator==(const WeakRef& a, const T* b) noexcept { return a.Get() == b; }

  private:
    template <class U>
    friend class WeakRef;

    T* _object = nullptr;
    std::shared_ptr<detail::ObjectLife> _life;
};

}  // namespace qel::platform::ui

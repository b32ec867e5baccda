#pragma once
// Identity for long-lived engine objects: every Object gets an id that is never reused, so a
// stored id answers "does this still exist?" after the object is gone. The registry is
// thread-safe; using the object you get back is only safe on the thread that owns it.

#include <compare>
#include <cstdint>
#include <functional>

namespace engine {

struct ObjectId {
  std::uint64_t value = 0;  // 0 is "no object"

  constexpr bool is_valid() const { return value != 0; }
  constexpr explicit operator bool() const { return value != 0; }
  constexpr auto operator<=>(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId get_instance_id() const { return id_; }

 private:
  ObjectId id_;
};

// The live object with this id, or nullptr once it has been destroyed.
Object* instance_from_id(ObjectId id);
template <class T>
T* instance_from_id_as(ObjectId id) {
  return dynamic_cast<T*>(instance_from_id(id));
}
bool is_instance_valid(ObjectId id);
inline bool is_instance_valid(const Object* object) {
  return object != nullptr && is_instance_valid(object->get_instance_id());
}
// Number of live objects; for leak checks in tests.
std::size_t live_object_count();

// A non-owning handle that turns null when its object is destroyed.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* object) : id_(object ? object->get_instance_id() : ObjectId{}) {}  // NOLINT

  // nullptr once the object is gone. Ids are never reused, so the stored type stays right.
  T* get() const { return id_ ? static_cast<T*>(instance_from_id(id_)) : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }
  bool operator==(const WeakRef&) const = default;

 private:
  ObjectId id_;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
  std::size_t operator()(engine::ObjectId id) const noexcept {
    return std::hash<std::uint64_t>{}(id.value);
  }
};

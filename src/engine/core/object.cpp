/*
 * Enters each object into one mutex-guarded map from id to address when its base constructor runs
 * and takes it out in the base destructor, so a lookup by id yields a registered object or
 * nullptr.
 */
#include "engine/core/object.hpp"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

struct ObjectRegistry {
  std::mutex mutex;
  std::unordered_map<std::uint64_t, Object*> live;
};

ObjectRegistry& registry() {
  static ObjectRegistry* instance = new ObjectRegistry();  // outlives static objects
  return *instance;
}

std::atomic<std::uint64_t> g_next_id{1};

}  // namespace

Object::Object() : id_{g_next_id.fetch_add(1, std::memory_order_relaxed)} {
  ObjectRegistry& reg = registry();
  std::lock_guard lock(reg.mutex);
  reg.live.emplace(id_.value, this);
}

// Runs after the destructors of derived classes, so while those tear down, the id still finds this
// object.
Object::~Object() {
  ObjectRegistry& reg = registry();
  std::lock_guard lock(reg.mutex);
  reg.live.erase(id_.value);
}

Object* instance_from_id(ObjectId id) {
  if (!id) return nullptr;
  ObjectRegistry& reg = registry();
  std::lock_guard lock(reg.mutex);
  auto it = reg.live.find(id.value);
  return it == reg.live.end() ? nullptr : it->second;
}

bool is_instance_valid(ObjectId id) {
  return instance_from_id(id) != nullptr;
}

std::size_t live_object_count() {
  ObjectRegistry& reg = registry();
  std::lock_guard lock(reg.mutex);
  return reg.live.size();
}

}  // namespace engine

/*
 * Keeps a process-wide map from handle to live session, which the constructor fills, the
 * destructor clears and FromHandle searches, each under one mutex.
 */
#include "host/HostSession.h"

#include <map>
#include <mutex>

namespace host {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::int32_t, HostSession*> sessions;
  std::int32_t next = 1;
};

Registry& Sessions() {
  static Registry registry;
  return registry;
}

}  // namespace

HostSession::HostSession() {
  Registry& registry = Sessions();
  std::lock_guard lock(registry.mutex);
  // Counting starts at 1, so 0 names no session.
  handle_ = registry.next++;
  registry.sessions[handle_] = this;
}

HostSession::~HostSession() {
  Registry& registry = Sessions();
  std::lock_guard lock(registry.mutex);
  registry.sessions.erase(handle_);
}

HostSession* HostSession::FromHandle(std::int32_t handle) {
  Registry& registry = Sessions();
  // Guards the lookup only; the map does not own the session, so the pointer is good just while
  // that session lives.
  std::lock_guard lock(registry.mutex);
  auto it = registry.sessions.find(handle);
  return it == registry.sessions.end() ? nullptr : it->second;
}

}  // namespace host

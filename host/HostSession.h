#pragma once
// A session of the host as a plug-in start sees it: the TurDECoder of the form, the
// connection, and whether a form that stays open may wait for a user. The host integer that
// StartPlug receives names one; the host registers its sessions here while they live.
#include <cstdint>

#include "host/Export.h"
#include "host/TurDECoder.h"

namespace host {

class VOLHOST_API HostSession : public TurDECoder {
 public:
  // Registers the session under a new handle; handles are never reused, so a stale handle
  // finds nothing.
  HostSession();
  ~HostSession() override;
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // The host integer that names this session while it lives.
  std::int32_t handle() const { return handle_; }
  // The live session with that handle, nullptr when none.
  static HostSession* FromHandle(std::int32_t handle);

  // Whether DsPlugIn waits for a form that BeforeStart left open.
  virtual bool waitsForUser() const = 0;

 private:
  std::int32_t handle_;
};

}  // namespace host

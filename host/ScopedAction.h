#pragma once
// An action run once when its holder goes: a form member that undoes a hook-up while the
// rest of the form still exists.
#include <functional>
#include <utility>

namespace host {

class ScopedAction {
 public:
  ScopedAction() = default;
  explicit ScopedAction(std::function<void()> action) : action_(std::move(action)) {}
  ScopedAction(const ScopedAction&) = delete;
  ScopedAction& operator=(const ScopedAction&) = delete;
  ScopedAction& operator=(ScopedAction&& other) noexcept {
    Run();
    action_ = std::exchange(other.action_, nullptr);
    return *this;
  }
  ~ScopedAction() { Run(); }

 private:
  void Run() {
    if (action_) std::exchange(action_, nullptr)();
  }
  std::function<void()> action_;
};

}  // namespace host

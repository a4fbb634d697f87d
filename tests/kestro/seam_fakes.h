// Recording stand-ins for the platform seams and a scoped environment variable.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "kestro/seams.h"

namespace fakes {

// One recorded box; Show's third argument is not kept.
struct Shown {
  TMsgKind kind;
  std::string caption, text;
};

// Records every box; installed for the lifetime of the object.
class RecordingNotifier : public INotifier {
public:
  // The sink is borrowed, so it must outlive the notifier.
  explicit RecordingNotifier(std::vector<Shown>* sink) : sink_(sink) {}
  void Show(TMsgKind kind, const std::string& caption, const std::string&,
            const std::string& text) override {
    sink_->push_back({kind, caption, text});
  }
  bool Ask(const std::string&, const std::string&) override { return false; }

private:
  std::vector<Shown>* sink_;
};

// The destructor body runs before the shown vector is destroyed, so the notifier is replaced while
// its sink still exists.
struct Boxes {
  std::vector<Shown> shown;
  Boxes() { seams::SetNotifier(std::make_unique<RecordingNotifier>(&shown)); }
  ~Boxes() { seams::SetNotifier(nullptr); }
};

// Keeps the name as a bare pointer, so pass a literal or a string that outlives the object.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // A variable that was unset before is removed again, not left empty.
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace fakes

// Invariant failures of the sample model: an exception that carries the accessor's
// message. A failing check leaves the sample as it was before the check.
#pragma once
#include <stdexcept>
#include <string>

class EInvariant : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

inline constexpr const char* kAssertionFailure = "Assertion failure";

[[noreturn]] inline void FailInvariant(const std::string& message) { throw EInvariant(message); }
inline void Require(bool ok, const char* message = kAssertionFailure) {
  if (!ok) FailInvariant(message);
}

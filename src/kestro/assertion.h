// Checks of caller errors. A failed check throws EAssertionFailed with its message.
// The console program turns the checks off once at start-up; the routines then go on
// as far as they safely can.
#pragma once
#include <stdexcept>
#include <string>

class EAssertionFailed : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

// On by default.
bool AssertionsEnabled();
void SetAssertionsEnabled(bool on);

// Throws EAssertionFailed(message) when checks are on and the condition fails.
void KAssert(bool condition, const std::string& message = "Assertion failure");

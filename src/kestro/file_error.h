// The exception that file, folder and path routines raise for the caller to report.
#pragma once
#include <stdexcept>

class EFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Reads SCF files of version "3.00" and later (version-3 layout) into a TScfObj.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "sanger/scf_obj.h"

class TScfRead : public TScfObj {
public:
  using TScfObj::TScfObj;

  // True when the file was read and holds more than 2 bases and at least 2 samples.
  // Every failure is logged at error level. A path that names no file is a caller error
  // (std::logic_error) in the viewer profile and a logged failure in the console profile.
  bool LoadFromFile(const std::string& FullFileName);
  // The same for the bytes of a file already in memory; name stands for its path in messages.
  bool LoadFromBytes(std::string_view data, const std::string& name = "");

private:
  bool Load(const std::function<void()>& fill);
  bool Parse();
  void KeepCountsWithArrays();
  bool ReadHeader(std::span<const std::uint8_t> file);
  void CheckLayout(std::span<const std::uint8_t> file) const;
  void ReadComments(std::span<const std::uint8_t> file);
  void ReadSamples(std::span<const std::uint8_t> file);
  void ReadBases(std::span<const std::uint8_t> file);
};

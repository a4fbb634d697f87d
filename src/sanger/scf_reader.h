// Reads SCF files of version "3.00" and later (version-3 layout) into a TScfObj.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sanger/file_bytes.h"
#include "sanger/scf_obj.h"

class TScfRead : public TScfObj {
public:
  using TScfObj::TScfObj;

  // True when the file was read and holds more than 2 bases and at least 2 samples.
  // Every failure is logged at error level. A path that names no file is a caller error
  // (std::logic_error) in the viewer profile and a logged failure in the console profile.
  // The header is read first, then only the blocks it names, each once checked to lie
  // inside the file: a large file that is no trace costs no more than its header.
  bool LoadFromFile(const std::string& FullFileName);
  // The same for the bytes of a file already in memory; name stands for its path in messages.
  bool LoadFromBytes(std::string_view data, const std::string& name = "");

private:
  // The n bytes of the file at pos, which the caller has checked lie inside it; valid
  // until the next call.
  using TFetch = std::function<TFileBytes(std::uint64_t pos, std::uint64_t n)>;
  bool Load(std::uint64_t fileSize, const TFetch& fetch);
  bool Parse(std::uint64_t fileSize, const TFetch& fetch);
  void KeepCountsWithArrays();
  bool ReadHeader(TFileBytes head);
  void CheckLayout(std::uint64_t fileSize) const;
  void ReadComments(TFileBytes block);
  void ReadSamples(TFileBytes block);
  void ReadBases(TFileBytes block);
};

// The in-memory form of an SCF trace file, shared by its reader and its writer. It holds
// its own arrays; importing into a sample copies them out.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kestro/mem_stream.h"
#include "kestro/ram_log.h"
#include "sanger/scf_format.h"

// Which program's reader behaviour applies (messages and repairs differ slightly).
enum class TScfProfile { Viewer, Console };

class TScfObj {
public:
  explicit TScfObj(TRamLog* aLog) : Log(aLog) { Clear(); }

  TRamLog* Log;  // borrowed
  TScfProfile Profile = TScfProfile::Viewer;
  RHeaderSCF H{};
  TWordTrace TraceA, TraceC, TraceG, TraceT;
  TBaseArray BaseArray;
  std::string Comments;
  std::string PrivateData;

  const std::string& FileName() const { return FFileName; }

  std::uint32_t NoOfBases() const { return H.NoOfBases; }
  // Also sizes BaseArray to value + 1; a value outside 0..2^31-1 throws std::out_of_range.
  void SetNoOfBases(std::int64_t value);
  std::uint32_t NrOfSamples() const { return H.NoOfSamples; }
  // Also sizes the four traces; a value outside 0..2^32-1 throws std::out_of_range.
  void SetNrOfSamples(std::int64_t value);

  // The four traces in the order A, C, G, T.
  std::array<TWordTrace*, 4> Traces() { return {&TraceA, &TraceC, &TraceG, &TraceT}; }
  std::array<const TWordTrace*, 4> Traces() const { return {&TraceA, &TraceC, &TraceG, &TraceT}; }

  void Clear();
  // The letters of bases 1..NoOfBases.
  std::string Bases() const;
  // Appends the text's bytes, without length or terminator, to the output being written.
  // An empty text is an internal error: it is shown and nothing is written.
  void Write(std::string_view text);

protected:
  std::string FFileName;
  TKestroMemStream FStream;
};

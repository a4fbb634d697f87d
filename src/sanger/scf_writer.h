// Writes a TScfObj as an SCF version-3 file.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "kestro/file_buffer.h"
#include "sanger/chroma_mx.h"
#include "sanger/scf_obj.h"

class TFileBatch;

class TScfWriter : public TScfObj {
public:
  using TScfObj::TScfObj;

  // The caller fills NrOfSamples, NoOfBases, the traces, the bases, Comments, H.Version,
  // H.SampleSize and the clips first. Always true; an inconsistent object or a failed
  // write throws (std::logic_error, std::overflow_error, std::runtime_error).
  bool SaveToFile(const std::string& FullFileName);
  // The bytes SaveToFile writes, without touching any file.
  const std::string& SaveToBytes();

  // The same with 2-byte samples coded straight from a sample's interleaved trace of n
  // positions (trace[k] is file sample k), which sets NrOfSamples; TraceA..TraceT are
  // neither read nor sized. The bytes lie in a buffer the writer keeps for the next
  // save, valid until then.
  std::span<const std::uint8_t> SaveTraceToBytes(const RTracePoint* trace, std::uint32_t n);
  // Writes those bytes as FullFileName, or into batch when one is given.
  bool SaveTraceToFile(const std::string& FullFileName, const RTracePoint* trace, std::uint32_t n,
                       TFileBatch* batch = nullptr);
  // Gives the memory of the traces and of that buffer back.
  void Release();

private:
  void CheckBases() const;
  // The header with the offsets of the blocks, 128 bytes at out.
  void WriteHeader(std::uint8_t* out);
  void WriteSamples();
  // The base block, 12 bytes per base at p.
  void WriteBases(std::uint8_t* p) const;
  std::uint64_t FileSize() const { return std::uint64_t{H.PrivateOffset}; }

  TFileBuffer FOut;
};

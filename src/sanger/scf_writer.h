// Writes a TScfObj as an SCF version-3 file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "kestro/file_buffer.h"
#include "sanger/chroma_mx.h"
#include "sanger/file_bytes.h"
#include "sanger/scf_obj.h"

class TFileBatch;

// The base block of an SCF file in its columns, base j at index j of each (4 bytes a base
// for the big-endian positions, one byte a base for the others).
struct RScfBaseColumns {
  std::uint8_t* Ptr2Smpl;
  std::uint8_t* Prob[4];  // A, C, G, T
  std::uint8_t* Base;
  std::uint8_t* Spare;  // three columns one after the other

  void PutPtr2Smpl(std::size_t j, std::uint32_t v) const { PutBe32(Ptr2Smpl + 4 * j, v); }
};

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

  // The same save without base records: lays the file out for nBases bases (BaseArray is
  // neither read nor sized), codes the trace and the comment into the writer's buffer and
  // returns the base block, spare columns zeroed, for the caller to fill every other byte
  // of. WriteSaved then writes the buffer as FullFileName (into batch when given).
  RScfBaseColumns StartTraceSave(const RTracePoint* trace, std::uint32_t n, std::uint32_t nBases);
  bool WriteSaved(const std::string& FullFileName, TFileBatch* batch = nullptr);
  // Gives the memory of the traces and of that buffer back.
  void Release();

private:
  void CheckBases() const;
  // The header with the offsets of the blocks, 128 bytes at out.
  void WriteHeader(std::uint8_t* out);
  void WriteSamples();
  // The base block of BaseArray, 12 bytes per base at p.
  void WriteBases(std::uint8_t* p) const;
  RScfBaseColumns Columns(std::uint8_t* block) const;
  std::uint64_t FileSize() const { return std::uint64_t{H.PrivateOffset}; }

  TFileBuffer FOut;
};

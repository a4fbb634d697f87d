// Writes a TScfObj as an SCF version-3 file.
#pragma once
#include <string>

#include "sanger/scf_obj.h"

class TFileBatch;

class TScfWriter : public TScfObj {
public:
  using TScfObj::TScfObj;

  // The caller fills NrOfSamples, NoOfBases, the traces, the bases, Comments, H.Version,
  // H.SampleSize and the clips first. Always true; an inconsistent object or a failed
  // write throws (std::logic_error, std::overflow_error, std::runtime_error).
  bool SaveToFile(const std::string& FullFileName);
  // The same written into a batch: the file replaces FullFileName when the batch is
  // committed.
  bool SaveToFile(const std::string& FullFileName, TFileBatch& batch);
  // The bytes SaveToFile writes, without touching any file.
  const std::string& SaveToBytes();

private:
  void WriteHeader();
  void WriteSamples();
  void WriteBases();
};

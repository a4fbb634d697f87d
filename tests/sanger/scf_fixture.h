// Small SCF files for reader and writer tests, made by our writer and patched.
#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sanger/scf_reader.h"
#include "sanger/scf_writer.h"
#include "test_data.h"

namespace scftest {

// Header field offsets in the file.
enum : std::size_t {
  kOffSamples = 4, kOffNoOfBases = 12, kOffBasesOffset = 24, kOffCommentsSize = 28,
  kOffCommentsOffset = 32, kOffVersion = 36, kOffSampleSize = 40, kOffPrivateSize = 48,
  kOffPrivateOffset = 52
};

inline void PutBE32(std::string& file, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(v >> (24 - 8 * i));
}
inline std::uint32_t GetBE32(const std::string& file, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(file[at + i]);
  return v;
}

// Fills a writer with samples values f(channel, i), letters and probabilities.
inline void Fill(TScfObj& scf, std::uint32_t samples, const std::string& letters, std::uint32_t sampleSize = 2) {
  std::memcpy(scf.H.Version, "3.00", 4);
  scf.H.SampleSize = sampleSize;
  scf.SetNrOfSamples(samples);
  const std::uint32_t mask = sampleSize == 1 ? 0xFF : 0xFFFF;
  int ch = 0;
  for (TWordTrace* t : scf.Traces()) {
    for (std::uint32_t i = 0; i < samples; ++i)
      (*t)[i] = static_cast<std::uint16_t>(((i * 7919u + ch * 104729u) ^ (i * i)) & mask);
    ++ch;
  }
  scf.SetNoOfBases(static_cast<std::int64_t>(letters.size()));
  for (std::size_t i = 1; i <= letters.size(); ++i) {
    TBase_v30& b = scf.BaseArray[i];
    b.Ptr2Smpl = static_cast<std::uint32_t>(i * samples / (letters.size() + 1));
    b.prob_A = static_cast<std::uint8_t>(i % 101);
    b.prob_C = static_cast<std::uint8_t>((i * 3) % 101);
    b.prob_G = static_cast<std::uint8_t>((i * 5) % 101);
    b.prob_T = static_cast<std::uint8_t>((i * 7) % 101);
    b.Base = letters[i - 1];
    b.Spare[0] = 1; b.Spare[1] = 2; b.Spare[2] = static_cast<std::uint8_t>(i);
  }
}

// The bytes of a written SCF of 200 samples and the given letters (at least 512 bytes).
inline std::string MakeFile(const std::string& letters = "ACGTACGTAC", const std::string& comments = "NAME=x\r\n") {
  TRamLog log;
  TScfWriter w(&log);
  Fill(w, 200, letters);
  w.Comments = comments;
  const auto path = testdata::ScratchDir("scf_fixture") / "f.scf";
  w.SaveToFile(path.string());
  return testdata::ReadAll(path.string());
}

// The packaged real ABIF traces.
inline const std::vector<std::string>& RealAbiFiles() {
  static const std::vector<std::string> files = {
      testdata::kBioDoc + "/Abi/310.ab1.gz",      testdata::kBioDoc + "/Abi/3100.ab1.gz",
      testdata::kBioDoc + "/Abi/3730.ab1.gz",     testdata::kBioDoc + "/Abi/A6_1-DB3.ab1.gz",
      testdata::kBioDoc + "/Abi/no_smpl1.ab1.gz", testdata::kBioDoc + "/Abi/nonascii_encoding.ab1.gz",
      testdata::kEmbossAbi,
  };
  return files;
}

// Converts a real ABIF trace to SCF with the independent converter; returns the SCF path.
inline std::string ConvertToScf(const std::string& abi, const std::filesystem::path& dir) {
  const std::string out = (dir / (std::filesystem::path(abi).filename().string() + ".scf")).string();
  testdata::RunCommand("convert_trace -in_format abi -out_format scf < '" + testdata::RealFile(abi) + "' > '" +
                       out + "'");
  return out;
}

}  // namespace scftest

// A large file named like a trace that is none is refused for what its first bytes and
// its header say, with the memory of a small file: the readers never take in more than
// the header names. The files are sparse, so they cost no disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "import_test_util.h"

using namespace importtest;
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kLarge = 256ULL << 20;
constexpr long kFewMiB = 16;
// AddressSanitizer keeps a byte of shadow for each eight of a block it poisons, and the
// ABIF read reserves (never touches) a buffer of the file's size to lay its parts out in.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kShadowKiB = static_cast<long>(kLarge / 8 >> 10);
#else
constexpr long kShadowKiB = 0;
#endif

// VmRSS or VmHWM of this process, in KiB.
long StatusKiB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// Starts a new peak at the present resident size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void PutBE32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// An SCF header of version 3.00 with samples of two bytes.
std::string ScfHead(std::uint32_t samples, std::uint32_t samplesAt, std::uint32_t bases, std::uint32_t basesAt) {
  std::string h(128, '\0');
  h.replace(0, 4, ".scf");
  PutBE32(h, 4, samples);
  PutBE32(h, 8, samplesAt);
  PutBE32(h, 12, bases);
  PutBE32(h, 24, basesAt);
  PutBE32(h, 32, 128);  // an empty comment block
  h.replace(36, 4, "3.00");
  PutBE32(h, 40, 2);
  PutBE32(h, 52, 128);  // an empty private block
  return h;
}

// An ABIF header whose root entry names a directory of n entries at offset at.
std::string AbifHead(std::uint32_t n, std::uint32_t at) {
  std::string h(128, '\0');
  h.replace(0, 4, "ABIF");
  h.replace(6, 4, "tdir");
  PutBE32(h, 18, n);
  PutBE32(h, 22, 28 * n);
  PutBE32(h, 26, at);
  return h;
}

std::string Sparse(const fs::path& dir, const std::string& name, const std::string& head) {
  const fs::path path = dir / name;
  std::ofstream(path, std::ios::binary) << head;
  fs::resize_file(path, kLarge);
  return path.string();
}

}  // namespace

TEST(StrayLargeFiles, AreRefusedWithTheMemoryOfASmallFile) {
  const fs::path dir = testdata::ScratchDir("stray_large_files");
  const std::uint32_t most = static_cast<std::uint32_t>((kLarge - 1024) / 8);  // samples filling the file
  const struct {
    const char* name;
    std::string head, line;
  } cases[] = {
      {"zeros.scf", "", "This is not a valid SCF file! Signature doesn't match."},
      {"zeros.ab1", "", "This ABI file is corrupt!"},
      {"abif.scf", AbifHead(0, 0), "This is an ABI file with wrong extension."},
      {"scf.ab1", ScfHead(0, 0, 0, 0), "This is a SCF file with a wrong extension."},
      {"no_bases.scf", ScfHead(most, 128, 0, 128), "Sample file is empty!"},
      {"samples_past_end.scf", ScfHead(most * 2, 128, 10, 128), "The sample block runs past the end of the file."},
      {"directory_past_end.ab1", AbifHead(1000, kLarge - 1000), "Premature end of file."},
      {"empty_directory.ab1", AbifHead(0, 128), "This ABI file has no chromatogram!"},
  };
  for (const auto& c : cases) {
    const std::string path = Sparse(dir, c.name, c.head);
    for (const auto& [profile, import] : kProfiles) {
      SCOPED_TRACE(std::string(c.name) + " " + profile);
      ResetPeak();
      const long before = StatusKiB("VmRSS");
      const Imported im = Import(path, import);
      const long peak = StatusKiB("VmHWM");
      EXPECT_FALSE(im.ok);
      EXPECT_NE(im.log->RawText().find(c.line), std::string::npos) << im.log->RawText();
      ASSERT_GT(before, 0);
      EXPECT_LT(peak - before, (kFewMiB << 10) + kShadowKiB) << "KiB taken: " << peak - before;
    }
  }
}

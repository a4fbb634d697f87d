// Real data files for tests: Debian packages put them in fixed places, some gzipped.
// A missing package is a setup error and fails the test, never skips it.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testdata {

inline const std::string kBioDoc = "/usr/share/doc/python-biopython-doc/Tests";
inline const std::string kEmbossAbi = "/usr/share/EMBOSS/test/data/abiview.abi";
inline const std::string kPython = "/usr/bin/python3";  // Debian's own, with Biopython

// A folder of this test run for scratch files, emptied at start.
inline std::filesystem::path ScratchDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("sanger_tests_" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Path of a usable (uncompressed) copy of a packaged file; ".gz" files are unpacked once
// into a cache folder.
inline std::string RealFile(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.size() < 3 || path.substr(path.size() - 3) != ".gz") {
    EXPECT_TRUE(fs::exists(path)) << "missing test file " << path << " (run scripts/setup.sh)";
    return path;
  }
  EXPECT_TRUE(fs::exists(path)) << "missing test file " << path << " (run scripts/setup.sh)";
  const fs::path cache = fs::temp_directory_path() / ("sanger_testdata_" + std::to_string(::getuid()));
  fs::create_directories(cache);
  const fs::path out = cache / fs::path(path).stem();
  if (!fs::exists(out)) {
    const fs::path tmp = out.string() + ".part" + std::to_string(::getpid());
    const std::string cmd = "gzip -dc '" + path + "' > '" + tmp.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    fs::rename(tmp, out);
  }
  return out.string();
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The bases of the packaged plasmid NC_005816 (9,609 bases), read once.
inline const std::string& Plasmid() {
  static const std::string seq = [] {
    std::istringstream in(ReadAll(RealFile(kBioDoc + "/GenBank/NC_005816.fna.gz")));
    std::string line, s;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '>') s += line;
    return s;
  }();
  return seq;
}

// The permission bits of a file (0 when it cannot be read).
inline unsigned FileMode(const std::filesystem::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Runs a command and returns its standard output; the exit status must be 0.
inline std::string RunCommand(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) {
    ADD_FAILURE() << "cannot run " << cmd;
    return out;
  }
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = ::pclose(p);
  EXPECT_EQ(rc, 0) << "command failed: " << cmd;
  return out;
}

// Biopython's best local alignment scores, every gap position scored alike; source is
// "--pairs FILE" or "--random COUNT SEED" (see tests/scripts/local_align_scores.py).
inline std::string BiopythonLocalScores(int match, int mismatch, int gap, const std::string& source) {
  return RunCommand(kPython + " " + TEST_SOURCE_DIR + "/scripts/local_align_scores.py --match " +
                    std::to_string(match) + " --mismatch " + std::to_string(mismatch) + " --gap " +
                    std::to_string(gap) + " " + source);
}

}  // namespace testdata

/*
 * Registers programs for autostart, makes shortcuts and looks up programs and folders, all against
 * real files below a scratch folder, then checks what was written. The fixture points HOME and the
 * XDG variables into that folder, so the results do not depend on the user's own settings. Exec
 * keys are read back by GLib in a Python process instead of by the project's own code, so a
 * mistake in the escaping cannot cancel itself out in the check. Most folders are missing at
 * first, and the tests create them step by step because their absence is itself one of the cases.
 */
#include "kestro/auto_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kestro/app_name.h"
#include "kestro/desktop_entry.h"
#include "kestro/shell_utils.h"
#include "kestro/special_folders.h"
#include "seam_fakes.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {
// The argument vector GLib's desktop-entry launcher builds from the Exec key of a file.
std::vector<std::string> ExecArgvByGLib(const std::string& file) {
  // Each %% is hidden as byte 1 before the check for a lone %, which a launcher would take for a
  // field code, and turned back before the parse. The arguments are joined with NUL because an
  // argument may hold blanks and line breaks but no NUL.
  const std::string script =
      "import sys\n"
      "from gi.repository import GLib\n"
      "k = GLib.KeyFile()\n"
      "k.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)\n"
      "e = k.get_string('Desktop Entry', 'Exec').replace('%%', '\\x01')\n"
      "assert '%' not in e\n"
      "ok, argv = GLib.shell_parse_argv(e.replace('\\x01', '%'))\n"
      "sys.stdout.write('\\0'.join(argv))\n";
  const auto dir = fs::path(file).parent_path();
  const std::string py = (dir / "parse_exec.py").string();
  std::ofstream(py) << script;
  // Both paths stand in single quotes, so blanks in them do no harm, but a path with a single
  // quote in it would end the quoting early.
  const std::string out = testdata::RunCommand(testdata::kPython + " '" + py + "' '" + file + "'");
  std::vector<std::string> argv;
  size_t start = 0;
  // The loop runs one step past the last byte, since no NUL follows the last argument: "a\0b"
  // pushes "a" at i = 1 and "b" at i = 3. Empty output gives one empty argument, not an empty
  // list.
  for (size_t i = 0; i <= out.size(); ++i)
    if (i == out.size() || out[i] == '\0') {
      argv.push_back(out.substr(start, i - start));
      start = i + 1;
    }
  return argv;
}

struct AutoStartFixture : ::testing::Test {
  // Must stay the first member: members are initialised in the order of declaration, and the three
  // variables below are built from root.
  fs::path root = testdata::ScratchDir("autostart");
  fakes::ScopedEnv home{"HOME", (root / "home").string()};
  fakes::ScopedEnv config{"XDG_CONFIG_HOME", (root / "config").string()};
  fakes::ScopedEnv data{"XDG_DATA_HOME", (root / "data").string()};
};
}  // namespace

// The program path, whatever it holds, must come back as exactly one argument.
TEST_F(AutoStartFixture, EntryStartsExactlyTheAbsoluteProgramPath) {
  const std::string nasty[] = {
      "/opt/Tools.bin",
      "/opt/my tools/Tools",
      "/opt/a\"b/Tools",
      "/opt/$HOME/`id`/Tools",
      "/opt/back\\slash/%f %% 100%/Tools",
      "/opt/x\";rm -rf ~;\"/Tools",
      "/opt/new\nline/ tab\t/Tools",
  };
  for (const std::string& program : nasty) {
    ASSERT_TRUE(RegisterAutoStart(program, true)) << program;
    // Every program here has the stem Tools, so each pass rewrites the same Tools.desktop; the odd
    // characters sit in the folder part and only reach the Exec key.
    const std::string file = (root / "config/autostart" / (NameWithoutExt(program) + ".desktop")).string();
    EXPECT_EQ(AutoStartFile(program), file);
    EXPECT_EQ(ExecArgvByGLib(file), std::vector<std::string>{program}) << program;
  }
}

TEST_F(AutoStartFixture, RelativePathIsMadeAbsoluteAndDisableRemoves) {
  const auto old = fs::current_path();
  // The relative path is resolved while registering, so the working folder is switched just for
  // that call and put back before the entry is read.
  fs::current_path(root);
  ASSERT_TRUE(RegisterAutoStart("bin/Tools.exe", true));
  fs::current_path(old);
  const std::string file = (root / "config/autostart/Tools.desktop").string();
  EXPECT_EQ(ExecArgvByGLib(file), std::vector<std::string>{(root / "bin/Tools.exe").string()});
  EXPECT_NE(testdata::ReadAll(file).find("\nName=Tools\n"), std::string::npos);
  // The entry is found by the program's stem alone, so another folder in the path still removes
  // the one made for bin/Tools.exe.
  EXPECT_TRUE(RegisterAutoStart("/x/Tools.exe", false));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(RegisterAutoStart("/x/Tools.exe", false));  // no entry: still fine
  fs::remove_all(root / "config/autostart");
  EXPECT_TRUE(RegisterAutoStart("/x/Tools.exe", false));  // no autostart folder: nothing to remove
  EXPECT_FALSE(fs::exists(root / "config/autostart"));
  fs::create_directories(root / "config");
  std::ofstream(root / "config/autostart") << "a file";
  EXPECT_FALSE(RegisterAutoStart("/x/Tools.exe", false));  // no folder where it should be
  // The plain file has to go first, or the autostart folder needed by the registration below could
  // not be created.
  fs::remove(root / "config/autostart");
  EXPECT_FALSE(RegisterAutoStart("", true));
  EXPECT_TRUE(RegisterExeAutoStart(true));
  EXPECT_TRUE(fs::exists(AutoStartFile(ExePath())));
}

TEST_F(AutoStartFixture, SpecialFoldersFollowTheEnvironment) {
  EXPECT_EQ(ConfigHome(), (root / "config").string() + "/");
  EXPECT_EQ(DataHome(), (root / "data").string() + "/");
  EXPECT_EQ(DesktopFolder(), (root / "home/Desktop/").string());
  fs::create_directories(root / "config");
  // The literal is split after \xA4 because the c that follows is a hex digit and would be read as
  // part of the escape.
  std::ofstream(root / "config/user-dirs.dirs") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Arbeitsfl\xC3\xA4" "che\"\n";
  EXPECT_EQ(DesktopFolder(), (root / "home/Arbeitsfl\xC3\xA4" "che/").string());
  // With true the missing folder is also created, as the next check shows.
  EXPECT_EQ(SpecialFolderPath(kFolderStartMenu, true), (root / "data/applications/").string());
  EXPECT_TRUE(fs::is_directory(root / "data/applications"));
  EXPECT_EQ(SpecialFolderPath(999, false), "");
  {
    fakes::ScopedEnv relative{"XDG_CONFIG_HOME", "relative/cfg"};  // ignored: not absolute
    EXPECT_EQ(ConfigHome(), (root / "home/.config/").string());
  }
  // AppName is a global, so it is saved here and restored at the end. ADD_FAILURE does not leave
  // the test, so the restore is reached even when nothing is thrown.
  const std::string saved = AppName;
  AppName = "Viewer";
  EXPECT_EQ(UserAppDataFolder(), (root / "config/Viewer/").string());
  AppName = "Bad:Name";
  try {
    UserAppDataFolder();
    ADD_FAILURE() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Invalid chars in AppName: Bad:Name");
  }
  AppName = saved;
}

TEST_F(AutoStartFixture, ShortcutsOnDesktopAndInMenu) {
  EXPECT_FALSE(MakeShortcut("Viewer", "/opt/v w/viewer", true));  // desktop folder missing
  fs::create_directories(root / "home/Desktop");
  ASSERT_TRUE(MakeShortcut("Viewer", "/opt/v w/viewer", true));
  const std::string onDesktop = (root / "home/Desktop/Viewer.desktop").string();
  EXPECT_EQ(ExecArgvByGLib(onDesktop), std::vector<std::string>{"/opt/v w/viewer"});
  EXPECT_EQ(fs::status(onDesktop).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  // Unlike the desktop folder, the menu folder need not exist beforehand.
  ASSERT_TRUE(MakeExeShortcut("Viewer", false));
  const std::string inMenu = (root / "data/applications/Viewer.desktop").string();
  EXPECT_EQ(ExecArgvByGLib(inMenu), std::vector<std::string>{ExePath()});
  EXPECT_NE(testdata::ReadAll(inMenu).find("\nPath=" + ProgramFolder() + "\n"), std::string::npos);
}

TEST(DesktopEntry, StringValueEscapes) {
  EXPECT_EQ(DesktopStringValue(" a\\b\nc\td"), "\\sa\\\\b\\nc\\td");
  EXPECT_EQ(DesktopExecArg("/a b/c"), "\"/a b/c\"");
  // Two layers of escaping add up: quoting turns " into \", and the string escape then doubles the
  // backslash. A backslash itself thus ends as four, while % is only doubled.
  EXPECT_EQ(DesktopExecArg("a\"$`\\%"), "\"a\\\\\"\\\\$\\\\`\\\\\\\\%%\"");
}

// A configured program is taken where it is (with or without its ".exe"), else by its
// name from an absolute folder of PATH that holds it as an executable file.
TEST_F(AutoStartFixture, ProgramsAreFoundWhereSetOrOnPath) {
  const fs::path bin = root / "bin", other = root / "other";
  fs::create_directories(bin);
  fs::create_directories(other / "tool");  // a folder of that name is no program
  for (const char* name : {"tool", "plain"}) std::ofstream(bin / name) << "#!/bin/sh\n";
  fs::permissions(bin / "tool", fs::perms::owner_all);
  fs::permissions(bin / "plain", fs::perms::owner_read | fs::perms::owner_write);
  // The order matters: a search that took the folder other/tool for a program would stop there and
  // never reach bin/tool.
  fakes::ScopedEnv path{"PATH", "relative:" + other.string() + ":" + bin.string()};
  struct RCase {
    std::string configured, found;
  };
  const RCase cases[] = {
      {(bin / "plain").string(), (bin / "plain").string()},  // there, even if it cannot run
      {(bin / "tool.exe").string(), (bin / "tool").string()},
      {(root / "missing" / "tool").string(), (bin / "tool").string()},
      {(root / "missing" / "tool.exe").string(), (bin / "tool").string()},
      {"tool", (bin / "tool").string()},
      {(root / "missing" / "plain").string(), ""},  // not executable on PATH
      {"", ""},
  };
  for (const RCase& c : cases) EXPECT_EQ(FindProgram(c.configured), c.found) << c.configured;
}

TEST_F(AutoStartFixture, DocumentsFolderFollowsUserDirsThenTheEnvironment) {
  EXPECT_EQ(DocumentsFolder(), (root / "home/Documents/").string());
  fakes::ScopedEnv env{"XDG_DOCUMENTS_DIR", (root / "env docs").string()};
  EXPECT_EQ(SpecialFolderPath(kFolderPersonal, false), (root / "env docs/").string());
  fs::create_directories(root / "config");
  // Written while the variable is still set, so the result shows that user-dirs.dirs wins over the
  // environment.
  std::ofstream(root / "config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  EXPECT_EQ(DocumentsFolder(), (root / "home/Dokumente/").string());
}

/*
 * Drives the settings class on real files and compares whole file texts, which pins layout, order
 * and line ends as well as values. The fixture redirects the settings folder through AppName and
 * XDG_CONFIG_HOME; the standard path follows from these two, so they are set before an object is
 * built and restored afterwards. A test either writes through TKestroIniFile and looks at the raw
 * file, or plants a text with PutFile and reads it through the class. Unless writes are held, each
 * one reaches the file at once, so several objects can work on one file in turn.
 */
#include "kestro/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <locale.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>

#include "kestro/app_name.h"
#include "kestro/whole_file.h"
#include "test_data.h"

namespace fs = std::filesystem;
using namespace std::chrono;

// glibc keeps the LOCPATH folder list of a loaded locale for good; not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {
// Points the settings folder into a scratch folder for one test.
class IniFileTest : public ::testing::Test {
protected:
  // AppName and the environment are shared by the whole process, so the old values are saved
  // first. The scratch folder is named after the running test, which keeps the files of different
  // tests apart.
  void SetUp() override {
    savedApp_ = AppName;
    AppName = "IniProbe";
    dir_ = testdata::ScratchDir("ini_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    if (const char* x = std::getenv("XDG_CONFIG_HOME")) savedXdg_ = x;
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    AppName = savedApp_;
    // The saved text stays empty when the variable was not set, so empty means removing it and not
    // setting it to nothing.
    if (savedXdg_.empty()) ::unsetenv("XDG_CONFIG_HOME");
    else ::setenv("XDG_CONFIG_HOME", savedXdg_.c_str(), 1);
  }
  // Built without asking the class, so that IniFilePath can be checked against it. Folder and file
  // both take the name in AppName.
  std::string IniPath() const { return (dir_ / "IniProbe" / "IniProbe.ini").string(); }
  std::string FileText() const { return testdata::ReadAll(IniPath()); }
  void PutFile(const std::string& text) const {
    fs::create_directories(dir_ / "IniProbe");
    // ASSERT_TRUE needs a void function and leaves only this helper; the calling test goes on.
    ASSERT_TRUE(WriteFileAtomic(IniPath(), text));
  }

  fs::path dir_;
  std::string savedApp_, savedXdg_;
};
}  // namespace

TEST_F(IniFileTest, RoundTripGivesExactFileTextAndValues) {
  EXPECT_TRUE(IsFirstRun());
  EXPECT_EQ(IniFilePath(), IniPath());
  {
    TKestroIniFile ini("MainForm");
    EXPECT_TRUE(fs::is_directory(dir_ / "IniProbe"));
    EXPECT_FALSE(fs::exists(IniPath())) << "creating the object must not create the file";
    EXPECT_TRUE(IsFirstRun());
    ini.WriteString("Last Folder", "/home/lab/runs 2024");
    ini.WriteInteger("MainForm-Top", -12);
    ini.WriteBool("Recl", true);
    ini.WriteBool("chkTrim", false);
    ini.WriteDate("LastUpdate", 2024y / March / 5d);
    ini.WriteFloat("Zoom", 1.25);
    // A colour with a known name is stored by that name, here clRed and clBtnFace. The one without
    // a name becomes a dollar sign and eight hex digits, $00123456.
    ini.WriteColor("shpBack", 0x000000FF);
    ini.WriteColor("shpMark", 0x00123456);
    ini.WriteColor("shpFace", 0xFF00000F);
    TIniFont font;
    font.Name = "DejaVu Sans Mono";
    font.Color = 0x00FF0000;
    font.Size = 11;
    font.Style = TIniFont::kBold | TIniFont::kItalic;
    // The font spreads over five keys that share the prefix LogFont. Its colour is stored as a
    // decimal, 0x00FF0000 giving 16711680, unlike the names and hex digits of WriteColor, and bold
    // with italic add up to style 3.
    ini.WriteFont("LogFont", font);
    // A second object adds its section while ini is still alive. The next write through ini has to
    // keep that section, so it cannot rest on the text ini found when it was built.
    TKestroIniFile("Updater").WriteInteger("AutoCheckEvery", 7);
    ini.WriteInteger("MainForm-Top", 40);  // rewrites its line in place
  }
  EXPECT_FALSE(IsFirstRun());
  EXPECT_EQ(FileText(),
            "[MainForm]\n"
            "Last Folder=/home/lab/runs 2024\n"
            "MainForm-Top=40\n"
            "Recl=1\n"
            "chkTrim=0\n"
            "LastUpdate=2024-03-05\n"
            "Zoom=1.25\n"
            "shpBack=clRed\n"
            "shpMark=$00123456\n"
            "shpFace=clBtnFace\n"
            "LogFontName=DejaVu Sans Mono\n"
            "LogFontCharSet=0\n"
            "LogFontColor=16711680\n"
            "LogFontSize=11\n"
            "LogFontStyle=3\n"
            "\n"
            "[Updater]\n"
            "AutoCheckEvery=7\n");

  // A fresh object knows only what the file holds, so these reads test the stored text and not
  // something the writer remembered.
  const TKestroIniFile ini("MainForm");
  EXPECT_EQ(ini.ReadString("Last Folder", ""), "/home/lab/runs 2024");
  EXPECT_EQ(ini.ReadInteger("MainForm-Top", 0), 40);
  EXPECT_TRUE(ini.ReadBool("Recl", false));
  EXPECT_FALSE(ini.ReadBool("chkTrim", true));
  EXPECT_EQ(ini.ReadDate("LastUpdate", 2000y / January / 1d), 2024y / March / 5d);
  // The first argument has no effect: the value still comes from the section given to the
  // constructor.
  EXPECT_EQ(ini.ReadDateTime("ignored", "LastUpdate", 2000y / January / 1d), 2024y / March / 5d);
  EXPECT_EQ(ini.ReadFloat("Zoom", 0), 1.25);
  EXPECT_EQ(ini.ReadColor("shpBack", 0), 0x000000FFu);
  EXPECT_EQ(ini.ReadColor("shpMark", 0), 0x00123456u);
  EXPECT_EQ(ini.ReadColor("shpFace", 0), 0xFF00000Fu);
  TIniFont font;
  ASSERT_TRUE(ini.ReadFont("LogFont", font));
  EXPECT_EQ(font.Name, "DejaVu Sans Mono");
  EXPECT_EQ(font.Color, 0x00FF0000u);
  EXPECT_EQ(font.Size, 11);
  EXPECT_EQ(font.Style, 3);
  // Nine single keys and five font keys make 14. The key in the other section is not counted, and
  // rewriting MainForm-Top added none.
  EXPECT_EQ(ini.Keys().size(), 14u);

  TIniFont untouched;
  // A caller may fill in defaults before the call, so a font that is not found must leave the
  // object as it was.
  untouched.Name = "Keep";
  EXPECT_FALSE(ini.ReadFont("NoSuchFont", untouched));
  EXPECT_EQ(untouched.Name, "Keep");
  EXPECT_FALSE(ini.ValueExists("Missing"));
  EXPECT_EQ(ini.ReadString("Missing", "dflt"), "dflt");
}

TEST_F(IniFileTest, MalformedValuesReadAsTheDefault) {
  // The whole value has to parse, so 12abc does not count as 12. Other cases are well formed but
  // out of range: 99999999999 exceeds 32 bits, and 2024-02-30 is not in the calendar.
  PutFile(
      "[S]\n"
      "int1=12abc\nint2=\nint3=1.5\nint4=99999999999\nint5=$\n"
      "bool1=yes\nbool2=\n"
      "float1=1.2.3\nfloat2=abc\nfloat3=\n"
      "date1=05.03.2024\ndate2=2024-02-30\ndate3=2024-3-5\ndate4=0000-01-01\ndate5=\n"
      "color1=clNoSuch\ncolor2=$GG\ncolor3=\n");
  const TKestroIniFile ini("S");
  for (const char* k : {"int1", "int2", "int3", "int4", "int5"}) EXPECT_EQ(ini.ReadInteger(k, 77), 77) << k;
  // Both defaults are tried, since a single one could agree by chance with a value wrongly parsed
  // as true or false.
  for (const char* k : {"bool1", "bool2"}) {
    EXPECT_TRUE(ini.ReadBool(k, true)) << k;
    EXPECT_FALSE(ini.ReadBool(k, false)) << k;
  }
  for (const char* k : {"float1", "float2", "float3"}) EXPECT_EQ(ini.ReadFloat(k, 2.5), 2.5) << k;
  for (const char* k : {"date1", "date2", "date3", "date4", "date5"})
    EXPECT_EQ(ini.ReadDate(k, 1999y / December / 31d), 1999y / December / 31d) << k;
  for (const char* k : {"color1", "color2", "color3"}) EXPECT_EQ(ini.ReadColor(k, 0xABCDEFu), 0xABCDEFu) << k;
}

TEST_F(IniFileTest, ValuesWrittenByHandOrOtherSystemsAreRead) {
  // A byte order mark comes before the first comment, and the lines end in CRLF; neither may leak
  // into section names or values.
  PutFile(
      "\xEF\xBB\xBF; settings\r\n"
      "[main]\r\n"
      "  Count =  42  \r\n"
      "Flag=-3\r\n"
      "HexInt=$FFFFFFFF\r\n"
      "Ratio=3,5\r\n"
      "Tint=clltgray\r\n"
      "Tint2=255\r\n"
      "Path=C:\\data\\A1.ab1\r\n"
      "Count=shadowed\r\n");
  // Section and key names match in any case, and blanks around key and value are dropped. Count
  // appears twice and the first one wins, so the result is 42.
  const TKestroIniFile ini("MAIN");
  EXPECT_EQ(ini.ReadInteger("count", 0), 42);
  // A non-zero number counts as true even when negative: -3 overrides the default false.
  EXPECT_TRUE(ini.ReadBool("Flag", false));
  // Hex digits are taken as a 32-bit pattern, so FFFFFFFF is -1 and not a number that is too
  // large.
  EXPECT_EQ(ini.ReadInteger("HexInt", 0), -1);
  // Reading accepts a comma as the decimal point, although WriteFloat produces a dot.
  EXPECT_EQ(ini.ReadFloat("Ratio", 0), 3.5);
  EXPECT_EQ(ini.ReadColor("Tint", 0), 0xC0C0C0u);
  EXPECT_EQ(ini.ReadColor("Tint2", 0), 255u);
  EXPECT_EQ(ini.ReadString("Path", ""), "C:\\data\\A1.ab1");
}

TEST_F(IniFileTest, UpdatingKeepsTheRestOfTheFileByteForByte) {
  const std::string before =
      "\xEF\xBB\xBF; written by hand\r\n"
      "[First]\r\n"
      "a=1\r\n"
      "\r\n"
      "[Second]\r\n"
      "B = old\r\n"
      "# note\r\n";
  PutFile(before);
  TKestroIniFile first("first");
  first.WriteInteger("A", 2);  // same key, other case: keeps its spelling
  // A new key goes behind the last key of its section and before the blank line that separates the
  // sections, with the CRLF line end the file already uses.
  first.WriteString("c", "new");
  // Only the touched line changes its form: B = old becomes B=fresh, with its capital kept and the
  // blanks around the equals sign gone.
  TKestroIniFile("Second").WriteString("b", "fresh");
  EXPECT_EQ(FileText(),
            "\xEF\xBB\xBF; written by hand\r\n"
            "[First]\r\n"
            "a=2\r\n"
            "c=new\r\n"
            "\r\n"
            "[Second]\r\n"
            "B=fresh\r\n"
            "# note\r\n");
}

TEST_F(IniFileTest, LineBreaksInValuesCannotAddKeysOrSections) {
  // Written as it stands, this value would break into lines that look like a section and two more
  // keys.
  const std::string evil = "x\r\n[Other]\nInjected=1\rMore=2";
  // The other values could be mistaken for the marks of an escaping scheme: C:\new holds a
  // backslash and an n that are no line break, and outer blanks, quotes and the empty value must
  // also come back as given.
  const std::string cases[] = {evil, "ends with break\n", "C:\\new\\run", "back\\nslash",
                               "  padded  ", "\"quoted\"", "\"", "", "tab\tinside"};
  TKestroIniFile ini("S");
  for (size_t i = 0; i < std::size(cases); ++i) ini.WriteString("k" + std::to_string(i), cases[i]);
  const std::string text = FileText();
  // One line for the section header and one for each of the nine values make 10 line breaks.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + static_cast<long>(std::size(cases)));
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(ini.Keys().size(), std::size(cases));
  EXPECT_FALSE(ini.ValueExists("Injected"));
  EXPECT_FALSE(ini.ValueExists("More"));
  EXPECT_FALSE(TKestroIniFile("Other").ValueExists("Injected"));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ini.ReadString("k" + std::to_string(i), "?"), cases[i]) << i;
}

TEST_F(IniFileTest, FloatsUseADotWhateverTheLocale) {
  // Build a comma-decimal locale in the scratch folder, so the test needs no system locale.
  const fs::path locales = dir_ / "locales";
  fs::create_directories(locales);
  const std::string de = (locales / "de_DE.UTF-8").string();
  testdata::RunCommand("localedef -i de_DE -f UTF-8 '" + de + "' 2>&1");
  ::setenv("LOCPATH", locales.c_str(), 1);
  // glibc searches LOCPATH when it loads a locale, so the variable has to be set before this call
  // and before the std::locale below.
  const locale_t comma = ::newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
  ASSERT_NE(comma, locale_t{});
  // Two layers are switched, because snprintf follows the thread's C locale while new C++ streams
  // follow the global std::locale.
  const locale_t savedC = ::uselocale(comma);  // this thread's C locale
  const std::locale savedCpp = std::locale::global(std::locale("de_DE.UTF-8"));
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  // Without this probe the test could pass although the comma was never in force.
  EXPECT_STREQ(probe, "0,5") << "the locale is not in effect";

  TKestroIniFile ini("S");
  const double values[] = {0.1, -2.5, 1e-7, 123456.789, 1e300};
  for (size_t i = 0; i < std::size(values); ++i) ini.WriteFloat("f" + std::to_string(i), values[i]);
  const std::string text = FileText();
  ::uselocale(savedC);
  ::freelocale(comma);
  ::unsetenv("LOCPATH");
  // The writes ran with the comma locale; the reads below run with the earlier one again.
  std::locale::global(savedCpp);

  // Short text is expected that still gives back the same double, so 0.1 shows no binary tail. The
  // loop then compares the values exactly.
  EXPECT_EQ(text, "[S]\nf0=0.1\nf1=-2.5\nf2=1e-07\nf3=123456.789\nf4=1e+300\n");
  for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(ini.ReadFloat("f" + std::to_string(i), 0), values[i]);
}

TEST_F(IniFileTest, RefusedSetUpAndNames) {
  const std::pair<std::string, std::string> apps[] = {
      {"", "AppName is empty!"},
      {"a\\b", "\"AppName\" cannot be a full path!"},
      {"a/b", "\"AppName\" cannot be a full path!"}};
  for (const auto& [app, msg] : apps) {
    AppName = app;
    try {
      // AppName is judged while the object is built, so a bad name is refused before any key can
      // be written.
      TKestroIniFile ini("S");
      ADD_FAILURE() << "accepted AppName " << app;
    } catch (const EKestroIni& e) {
      EXPECT_EQ(e.what(), msg);
    }
  }
  // A valid name has to be back first, or the section checks would throw because of AppName and
  // prove nothing about sections.
  AppName = "IniProbe";
  for (const char* section : {"", "a]b", "x\ny", " lead"}) EXPECT_THROW(TKestroIniFile{section}, EKestroIni) << section;
  TKestroIniFile ini("S");
  // Such keys could not be read back as themselves: a=b would split at the equals sign, [k looks
  // like a section, a leading semicolon or # starts a comment, and outer blanks are dropped on
  // reading.
  for (const char* key : {"", "a=b", "x\ny", "[k", ";k", "#k", " k", "k "}) {
    EXPECT_THROW(ini.WriteString(key, "v"), EKestroIni) << key;
  }
  EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(IniFileTest, AForcedPathIsUsedAndAnUnreadableFileIsNeverReplaced) {
  const std::string forced = (dir_ / "sub" / "other.ini").string();
  // The forced path replaces the one made from AppName, and its missing folder is created during
  // construction as well.
  TKestroIniFile ini("S", forced);
  EXPECT_EQ(ini.FileName(), forced);
  EXPECT_TRUE(fs::is_directory(dir_ / "sub"));
  ini.WriteInteger("k", 1);
  EXPECT_EQ(testdata::ReadAll(forced), "[S]\nk=1\n");

  // A folder where the file should be cannot be read: writing must fail, not replace it.
  const std::string blocked = (dir_ / "blocked.ini").string();
  fs::create_directories(blocked);
  TKestroIniFile bad("S", blocked);
  // Reading falls back to the default, but writing throws: a rewrite has to carry over the present
  // content, and that cannot be had here.
  EXPECT_EQ(bad.ReadInteger("k", 5), 5);
  EXPECT_THROW(bad.WriteInteger("k", 1), EKestroIni);
  EXPECT_TRUE(fs::is_directory(blocked));
}

TEST_F(IniFileTest, HeldWritesReachTheFileInOneRewriteAtFlush) {
  PutFile("[Other]\nx=1\n[S]\nk=0\n");
  TKestroIniFile ini("S");
  // From here on the writes collect in this object. Flush puts them into the file together and
  // also ends the mode.
  ini.HoldWrites();
  ini.WriteInteger("k", 7);
  ini.WriteString("s", "text");
  EXPECT_EQ(FileText(), "[Other]\nx=1\n[S]\nk=0\n");  // nothing written yet
  EXPECT_EQ(ini.ReadInteger("k", 0), 7);              // reads see what is held
  EXPECT_TRUE(ini.ValueExists("s"));
  ini.Flush();
  EXPECT_EQ(FileText(), "[Other]\nx=1\n[S]\nk=7\ns=text\n");
  ini.WriteInteger("k", 8);  // after Flush every write goes straight to the file again
  EXPECT_EQ(FileText(), "[Other]\nx=1\n[S]\nk=8\ns=text\n");

  {  // writes never flushed are dropped, the file stays whole
    // The destructor does not flush, so the 9 is lost and k stays 8.
    TKestroIniFile dropped("S");
    dropped.HoldWrites();
    dropped.WriteInteger("k", 9);
  }
  EXPECT_EQ(FileText(), "[Other]\nx=1\n[S]\nk=8\ns=text\n");

  const std::string blocked = (dir_ / "blocked.ini").string();
  fs::create_directories(blocked);
  TKestroIniFile bad("S", blocked);
  // Holding fails at once when the file cannot be read, so the caller learns of it before
  // collecting values and not at Flush.
  EXPECT_THROW(bad.HoldWrites(), EKestroIni);
}

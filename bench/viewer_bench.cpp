// The viewer on folders of real traces, offscreen, in the real main window: the time from
// a folder change until the folder is loaded and every display on screen is painted, for
// a small and a large folder; the peak memory of the large one; the cost of one step of
// the "Chroma height" box with the small folder shown; one render of a display.
//
//   viewer_bench [-runs N] [-dir FOLDER] [-small N] [-large N] [-threads N]
//
// -threads sets the window's import thread count (else the machine's choice), to see a
// folder load as on a machine of another core count.
//
// The folders hold copies of the real traces Debian packages ship (the ABIF files of
// python-biopython-doc's Tests/Abi and EMBOSS's abiview.abi), as the import benchmark
// makes them. Every run is a process of its own (this program started again with
// -child), so each peak memory is that run's alone. Prints min and median of the runs.
#include <QApplication>
#include <QImage>
#include <QSpinBox>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestro/heap_tuning.h"
#include "kestro/ram_log.h"
#include "kestro/seams.h"
#include "sanger/vyre_obj.h"
#include "viewer/chroma_display.h"
#include "viewer/chroma_support.h"
#include "viewer/main_form.h"

namespace {

namespace fs = std::filesystem;
const std::string kAbiDoc = "/usr/share/doc/python-biopython-doc/Tests/Abi/";
const std::string kEmbossAbi = "/usr/share/EMBOSS/test/data/abiview.abi";

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CpuNow() {  // every thread of the process
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Run(const std::string& cmd) {
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("failed: " + cmd);
}

// The packaged traces, unpacked once into the bench folder.
std::vector<std::string> Sources(const fs::path& dir) {
  std::vector<std::string> out;
  for (const char* name : {"310.ab1", "3100.ab1", "3730.ab1", "A6_1-DB3.ab1", "no_smpl1.ab1",
                           "nonascii_encoding.ab1"}) {
    const fs::path dst = dir / (std::string("src_") + name);
    if (!fs::exists(dst)) Run("gzip -dc '" + kAbiDoc + name + ".gz' > '" + dst.string() + "'");
    out.push_back(dst.string());
  }
  out.push_back(kEmbossAbi);
  return out;
}

// A folder of n copies, the sources in turn.
fs::path TraceFolder(const fs::path& dir, int n) {
  const fs::path folder = dir / ("traces_" + std::to_string(n));
  fs::create_directories(folder);
  const std::vector<std::string> src = Sources(dir);
  for (int i = 0; i < n; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "t%05d.ab1", i);
    const fs::path dst = folder / name;
    if (!fs::exists(dst)) fs::copy_file(src[static_cast<size_t>(i) % src.size()], dst);
  }
  return folder;
}

// Message boxes and questions of a first start go nowhere.
class TSilentNotifier : public INotifier {
public:
  void Show(TMsgKind, const std::string&, const std::string&, const std::string&) override {}
  bool Ask(const std::string&, const std::string&) override { return false; }
};

// A main window started in scratch settings, 1600 x 1000, on an empty folder.
std::unique_ptr<TMainForm> StartWindow(const fs::path& dir) {
  const fs::path home = dir / ("home_" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "Desktop");
  fs::create_directories(home / "empty");
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home / "share").c_str(), 1);
  seams::SetNotifier(std::make_unique<TSilentNotifier>());
  auto form = std::make_unique<TMainForm>();
  form->NewsCheckAtStartUp = false;
  if (const char* threads = std::getenv("VIEWER_BENCH_THREADS")) form->ImportThreads = std::atoi(threads);
  form->resize(1600, 1000);
  QCoreApplication::processEvents();
  form->NavigateTo((home / "empty").string());
  QCoreApplication::processEvents();
  return form;
}

// Lets every posted event run, paints included.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

double LoadFolder(TMainForm& form, const fs::path& folder) {
  const double t0 = Now();
  form.NavigateTo(folder.string());
  Settle();
  const double t = Now() - t0;
  if (form.windowTitle().contains("Loading folder")) throw std::runtime_error("the load did not end");
  return t;
}

int ChildLoad(const fs::path& dir, int n) {
  const fs::path folder = TraceFolder(dir, n);
  auto form = StartWindow(dir);
  const double t = LoadFolder(*form, folder);
  const int shown = form->Container->NrOfDisplays();
  const int width = shown ? form->Container->GetChroma(0)->width() : 0;
  int onScreen = 0, paints = 0;
  for (int i = 0; i < shown; ++i) {
    onScreen += form->Container->GetChroma(i)->ScrnVisible();
    paints += form->Container->GetChroma(i)->PaintCount();
  }
  std::cout << t << ' ' << PeakRssMb() << ' ' << shown << ' ' << width << ' ' << onScreen << ' ' << paints << std::endl;
  form.reset();
  return 0;
}

int ChildHeight(const fs::path& dir, int n) {
  const fs::path folder = TraceFolder(dir, n);
  auto form = StartWindow(dir);
  LoadFolder(*form, folder);
  QSpinBox* box = form->spnCromaHght;
  const double w0 = Now(), c0 = CpuNow();
  box->setValue(box->value() + box->singleStep());
  Settle();
  const double wall = Now() - w0, cpu = CpuNow() - c0;
  const int h = form->Container->GetChroma(n - 1)->height();
  if (h != box->value()) throw std::runtime_error("the height did not reach every display");
  std::cout << wall << ' ' << cpu << std::endl;
  form.reset();
  return 0;
}

// The median of 101 renders of a 1,200 x 100 picture of the 3730 trace, cursor in view.
int ChildRender(const fs::path& dir) {
  QImage cursor, qv;
  TChromaDisplay::SetCursor(&cursor);
  TChromaDisplay::SetQvBitmap(&qv);
  TChromaDisplay::CreateCursorBitmap();
  TChromaDisplay::CreateQvBitmap();
  TRamLog log;
  auto* sample = new TVyreObj(&log);
  if (!sample->ImportChromatogram(Sources(dir)[2])) throw std::runtime_error("cannot import 3730.ab1");
  {
    TChromaDisplay d;
    d.resize(1200 + 33, 100);
    d.AssignVyre(sample, true);
    d.SetInfoLinePos(25);
    d.SetCursPos(sample->NoOfBases() / 2);
    QImage picture(1200, 100, QImage::Format_RGB32);
    std::vector<double> times;
    for (int i = 0; i < 101; ++i) {
      const double t0 = Now();
      d.DrawChroma(picture);
      times.push_back(Now() - t0);
    }
    std::sort(times.begin(), times.end());
    std::cout << times[times.size() / 2] << std::endl;
  }
  TChromaDisplay::SetCursor(nullptr);
  TChromaDisplay::SetQvBitmap(nullptr);
  return 0;
}

// ---- the parent: runs the children and sums them up

std::vector<double> Child(const std::string& self, const std::vector<std::string>& args) {
  std::string cmd = "'" + self + "' -child";
  for (const std::string& a : args) cmd += " '" + a + "'";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) throw std::runtime_error("cannot start " + cmd);
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  if (::pclose(p) != 0) throw std::runtime_error("failed: " + cmd);
  std::istringstream in(out);
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

std::string MinMedian(std::vector<double> v, double scale, const char* unit) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  const double med = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(scale >= 1000 ? 1 : 3);
  s << "min " << v.front() * scale << " / median " << med * scale << ' ' << unit;
  return s.str();
}

std::string Load() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

int Parent(const std::string& self, const fs::path& dir, int runs, int small, int large) {
  TraceFolder(dir, small);
  TraceFolder(dir, large);
  std::cout << "viewer_bench: " << runs << " runs each, one process per run, offscreen, window 1600x1000, folder "
            << dir.string() << ", import threads "
            << (std::getenv("VIEWER_BENCH_THREADS") ? std::getenv("VIEWER_BENCH_THREADS") : "of the machine")
            << ", load " << Load() << std::endl;
  const std::string d = dir.string();
  for (int n : {small, large}) {
    std::vector<double> secs, mem;
    int shown = 0, width = 0, onScreen = 0, paints = 0;
    for (int r = 0; r < runs; ++r) {
      const std::vector<double> v = Child(self, {"load", d, std::to_string(n)});
      secs.push_back(v.at(0)), mem.push_back(v.at(1));
      shown = static_cast<int>(v.at(2)), width = static_cast<int>(v.at(3));
      onScreen = static_cast<int>(v.at(4)), paints = static_cast<int>(v.at(5));
    }
    std::cout << "  folder change to " << n << " traces (" << shown << " displays " << width
              << " px wide; " << paints << " paints for " << onScreen << " on screen) loaded and shown: "
              << MinMedian(secs, 1, "s") << "; peak RSS " << MinMedian(mem, 1, "MB") << std::endl;
  }
  std::vector<double> wall, cpu;
  for (int r = 0; r < runs; ++r) {
    const std::vector<double> v = Child(self, {"height", d, std::to_string(small)});
    wall.push_back(v.at(0)), cpu.push_back(v.at(1));
  }
  std::cout << "  one \"Chroma height\" step with " << small << " displays: wall " << MinMedian(wall, 1000, "ms")
            << ", CPU " << MinMedian(cpu, 1000, "ms") << std::endl;
  std::vector<double> render;
  for (int r = 0; r < runs; ++r) render.push_back(Child(self, {"render", d}).at(0));
  std::cout << "  one display render (1200x100, 3730 trace; median of 101 per run): "
            << MinMedian(render, 1000, "ms") << std::endl;
  std::cout << "viewer_bench: done, load " << Load() << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (!args.empty() && args[0] == "-child") {
      KeepHeapForManyFiles();  // as the program does
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      int qargc = 1;
      QApplication app(qargc, argv);
      const std::string mode = args.at(1);
      const fs::path dir = args.at(2);
      if (mode == "load") return ChildLoad(dir, std::stoi(args.at(3)));
      if (mode == "height") return ChildHeight(dir, std::stoi(args.at(3)));
      if (mode == "render") return ChildRender(dir);
      throw std::runtime_error("unknown mode " + mode);
    }
    int runs = 5, small = 200, large = 2000;
    fs::path dir = fs::temp_directory_path() / ("viewer_bench_" + std::to_string(::getuid()));
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
      if (args[i] == "-runs") runs = std::stoi(args[i + 1]);
      else if (args[i] == "-dir") dir = args[i + 1];
      else if (args[i] == "-small") small = std::stoi(args[i + 1]);
      else if (args[i] == "-large") large = std::stoi(args[i + 1]);
      else if (args[i] == "-threads") ::setenv("VIEWER_BENCH_THREADS", args[i + 1].c_str(), 1);  // for the runs
      else throw std::runtime_error("unknown option " + args[i]);
    }
    if (runs < 5) throw std::runtime_error("-runs must be at least 5");
    fs::create_directories(dir);
    return Parent(fs::canonical("/proc/self/exe").string(), dir, runs, small, large);
  } catch (const std::exception& e) {
    std::cerr << "viewer_bench: " << e.what() << std::endl;
    return 1;
  }
}

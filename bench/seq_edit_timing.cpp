// Time of one keystroke in the single-sequence window holding a long sequence, offscreen:
// the key, the count line and the re-wrap that follows it (its delay set to 0 here), until
// the window is idle again. Wall and CPU time per keystroke, with Wrap down and up, in the
// middle of the sequence and (rows "@0") at its start, where the re-wrap rewrites it all.
//   seq_edit_timing [bases=5000000] [keys=9] [down|up: one mode only]
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "kestro_qt/long_text_edit.h"
#include "viewer/seq_view_single.h"

namespace {
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::string WriteFasta(long bases) {
  const std::string path = (std::filesystem::temp_directory_path() / "seq_edit_timing.fasta").string();
  std::mt19937 rng(7);
  std::string seq(static_cast<size_t>(bases), 'A');
  for (char& c : seq) c = "ACGT"[rng() & 3];
  std::ofstream out(path, std::ios::binary);
  out << ">timing\n";
  for (size_t i = 0; i < seq.size(); i += 70) out << seq.substr(i, 70) << '\n';
  return path;
}

void Idle(TfrmSeqViewS& w) {
  do QCoreApplication::processEvents();
  while (w.Timer->isActive());
  QCoreApplication::processEvents();
}

void Report(const char* mode, std::vector<double> wall, std::vector<double> cpu) {
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  std::printf("%-11s keystroke wall min %.1f ms median %.1f ms | cpu min %.1f ms median %.1f ms\n", mode,
              wall.front(), wall[wall.size() / 2], cpu.front(), cpu[cpu.size() / 2]);
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const long bases = argc > 1 ? std::atol(argv[1]) : 5000000;
  const int keys = argc > 2 ? std::atoi(argv[2]) : 9;
  const std::string only = argc > 3 ? argv[3] : "";
  QApplication app(argc, argv);
  const std::string file = WriteFasta(bases);
  TfrmSeqViewS w;
  w.show();
  QElapsedTimer load;
  load.start();
  w.LoadFile(file);
  Idle(w);
  std::printf("%ld bases, load %.0f ms\n", bases, double(load.elapsed()));
  for (bool wrap : {true, false}) {
    if ((only == "down" && !wrap) || (only == "up" && wrap)) continue;
    w.btnWrap->setChecked(wrap);
    Idle(w);
    // The key alone (the re-wrap held back), then the key with the re-wrap that follows,
    // in the middle of the sequence and at its start (the re-wrap's longest tail).
    struct TRow {
      const char* name;
      bool rewrap, atStart;
    };
    const TRow rows[] = {{wrap ? "Wrap down" : "Wrap up", false, false},
                         {wrap ? "down+wrap" : "up+timer", true, false},
                         {wrap ? "down+wrap@0" : "up+timer@0", true, true}};
    for (const TRow& row : rows) {
      std::vector<double> wall, cpu;
      for (int k = 0; k < keys; ++k) {
        w.mmoSeq->SetCaret(row.atStart ? 0 : w.mmoSeq->Length() / 2);
        w.Timer->setInterval(0);
        Idle(w);
        w.Timer->setInterval(row.rewrap ? 0 : 3600000);
        QElapsedTimer t;
        t.start();
        const double c0 = CpuMs();
        QTest::keyClick(w.mmoSeq, Qt::Key_G);
        if (row.rewrap) Idle(w);
        else QCoreApplication::processEvents();
        wall.push_back(t.nsecsElapsed() / 1e6);
        cpu.push_back(CpuMs() - c0);
      }
      Report(row.name, wall, cpu);
    }
  }
  std::printf("%s\n", w.StatusBar->currentMessage().toStdString().c_str());
  std::filesystem::remove(file);
  return 0;
}

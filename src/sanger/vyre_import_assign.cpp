// Chromatogram readers into cells and trace. Both file formats store a base's peak as a
// 0-based sample index and the trace from sample 0, while trace positions count from 1:
// file sample k is trace position k + 1, and so is a peak stored as k.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "sanger/abif_reader.h"
#include "sanger/scf_obj.h"
#include "sanger/trace_view.h"
#include "sanger/vyre_import.h"

namespace {

// The place of a called letter's score in its cell's four (A C G T, a byte each, A first)
// as a shift of a 32-bit word: 8 * channel, either case; 32 for a letter without one.
constexpr std::array<std::uint8_t, 256> ProbShifts() {
  std::array<std::uint8_t, 256> t{};
  for (std::uint8_t& x : t) x = 32;
  for (int ch = 0; ch < 4; ++ch) {
    const auto shift = static_cast<std::uint8_t>(8 * ch);
    t[static_cast<unsigned char>("ACGT"[ch])] = t[static_cast<unsigned char>("acgt"[ch])] = shift;
  }
  return t;
}
constexpr std::array<std::uint8_t, 256> kProbShift = ProbShifts();

void Check(bool ok, const char* message) {
  if (!ok) throw std::runtime_error(message);
}

// The trace number (1..4) of channels A, C, G and T by the traces' letters: a later
// trace of the same letter wins, and 0 marks a channel no trace names.
std::array<int, 4> TracesByChannel(const TAbiObj& ABI) {
  std::array<int, 4> by{};
  for (int t = 1; t <= 4; ++t) {
    const int ch = ChannelNo(ABI.Trace(t).Name);
    if (ch >= 0) by[static_cast<size_t>(ch)] = t;
  }
  return by;
}

}  // namespace

bool TVyreImport::AssignScf(const TScfObj& SCF) {
  Clear();
  SetParentType(bfSCF);
  try {
    const std::int64_t n = SCF.NoOfBases(), S = SCF.NrOfSamples();
    if (RefuseEmpty(n, S)) return false;
    Check(SCF.BaseArray.size() >= static_cast<size_t>(n) + 1, "The SCF base block is shorter than its count.");
    for (const TWordTrace* t : SCF.Traces())
      Check(t->size() >= static_cast<size_t>(S), "An SCF trace is shorter than its sample count.");
    Check(S <= kMaxSamples && n <= kMaxSamples, "The length of this sample exceeds the capacity of this program.");
    SetNoOfSamples(static_cast<int>(S));
    setNoBases(static_cast<int>(n));
    FParentVer.assign(SCF.H.Version, 4);
    SetFileName(SCF.FileName());
    SetParentType(bfSCF);
    GenerateComment();
    CommentOrig = SCF.Comments;
    ResetAllCells();

    std::vector<std::int64_t> pos(static_cast<size_t>(n) + 1);
    for (std::int64_t i = 1; i <= n; ++i) {
      const TBase_v30& b = SCF.BaseArray[static_cast<size_t>(i)];
      RCell5& c = CellsMX[static_cast<size_t>(i)];
      c.Base = LetterCode(b.Base);
      c.CellProb = RBaseProb{b.prob_A, b.prob_C, b.prob_G, b.prob_T};
      pos[static_cast<size_t>(i)] = std::int64_t{b.Ptr2Smpl} + 1;
    }
    LinkFilePeaks(pos);
    // Every version stores the probabilities on the QV scale; the cell keeps 0..100.
    QVsFromProbabilities();
    for (int i = 1; i <= FNoOfBases; ++i) CellsMX[i].QV = std::min<std::uint8_t>(CellsMX[i].QV, 100);
    const std::uint16_t* channels[4] = {SCF.TraceA.data(), SCF.TraceC.data(), SCF.TraceG.data(), SCF.TraceT.data()};
    if (S > 0) MergeChannels(channels[0], channels[1], channels[2], channels[3], static_cast<size_t>(S), Chroma.data() + 1);
    return PostImport(channels);
  } catch (const std::exception& e) {
    RamLog().AddHint(e.what());
    RamLog().AddError("SCF file cannot be imported. Please report this error to us.");
    return false;
  }
}

bool TVyreImport::AssignAbi(const TAbiObj& ABI, bool EditedField) {
  Clear();
  const bool inFile = ABI.PointsInFile(1) != nullptr;
  bool heightsSet = !inFile;  // false while the trace's heights are left unwritten
  try {
    SetFileName(ABI.FFileName);
    GenerateComment();
    CommentOrig = ABI.H.AbiTags;
    const TSide& side = EditedField ? ABI.Side1 : ABI.Side2;
    const std::int64_t n = side.NrOfBases, S = ABI.NoOfSamples;
    if (RefuseEmpty(n, S)) return false;
    Check(S <= kMaxSamples, "The length of this sample exceeds the capacity of this program.");
    // Points left in the file are written to every position below, so the trace is
    // sized without being filled first.
    if (inFile) SetNoOfSamplesForOverwrite(static_cast<int>(S));
    else SetNoOfSamples(static_cast<int>(S));
    setNoBases(static_cast<int>(n));
    Check(side.QvMX.size() == static_cast<size_t>(n), "NoOfBases different than QVCount!");
    Check(side.BaseArray.size() >= static_cast<size_t>(n) && side.Ptr2Smpl.size() >= static_cast<size_t>(n) + 1,
          "Invalid ABI file: fewer letters or peak positions than bases.");
    for (int t = 1; t <= 4; ++t)
      Check(inFile ? ABI.Trace(t).NumberOf <= S : ABI.Trace(t).Points.size() >= static_cast<size_t>(S),
            "Invalid chroma size.");
    for (std::int64_t i = 0; i < n; ++i) Check(side.QvMX[static_cast<size_t>(i)] < 256, "Invalid QV in the ABI file.");

    // Clear emptied the cells, so setNoBases made them all zero: with every base's
    // letter set here, nothing is left that a reset of the cells would change. Peaks that
    // rise inside the trace, as a sound file's do, are linked as they stand; any other
    // order is placed first by LinkFilePeaks.
    bool rising = true;
    std::int64_t last = 0;
    // The arrays' addresses held apart from the cells, whose byte stores might alias them.
    RCell5* const cells = CellsMX.data();
    const char* const letters = side.BaseArray.data();
    const std::uint16_t* const qvs = side.QvMX.data();
    const std::uint16_t* const peaks = side.Ptr2Smpl.data();
    for (std::int64_t i = 1; i <= n; ++i) {
      const size_t k = static_cast<size_t>(i);
      RCell5& c = cells[k];
      const char letter = letters[k - 1];
      const std::uint16_t qv = qvs[k - 1];
      c.Base = LetterCode(letter);
      c.QV = static_cast<std::uint8_t>(std::min<int>(qv, 100));
      // The called letter's score (of A, C, G or T, either case): a look-up rather than a
      // jump on the letter, since the letters come in no predictable order.
      const std::uint64_t word = std::uint64_t{qv} << kProbShift[static_cast<unsigned char>(letter)];
      if constexpr (std::endian::native == std::endian::little) {
        const std::uint32_t bytes = static_cast<std::uint32_t>(word);
        std::memcpy(static_cast<void*>(&c.CellProb), &bytes, sizeof bytes);  // A in the lowest byte
      } else {
        c.CellProb = RBaseProb{static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                               static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
      }
      const std::int64_t p = std::int64_t{peaks[k]} + 1;  // 1..65536
      rising &= (p > last) & (p <= S);
      last = p;
      c.Ptr2Smpl = static_cast<int>(p);
    }
    DirtyBases = true;
    if (rising && Chroma.Links().empty()) {
      Chroma.LinkRisingPeaks(CellsMX);
    } else {
      std::vector<std::int64_t> pos(static_cast<size_t>(n) + 1);
      for (std::int64_t i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        pos[k] = CellsMX[k].Ptr2Smpl;
        CellsMX[k].Ptr2Smpl = 0;
      }
      LinkFilePeaks(pos);
    }
    if (!inFile) return MergeAbiChannels(ABI);
    const std::array<std::uint16_t*, 4> staged = DecodeAbiFileChannels(ABI);
    heightsSet = true;
    const std::uint16_t* channels[4] = {staged[0], staged[1], staged[2], staged[3]};
    return PostImport(FSamples > 0 ? channels : nullptr);
  } catch (const std::exception& e) {
    // A refused file leaves the heights as a trace sized by SetNoOfSamples has them.
    if (!heightsSet) std::fill(Chroma.begin(), Chroma.end(), RTracePoint{});
    RamLog().AddError(std::string(e.what()) + "\r\nInvalid ABI file. Please report this error to us.");
    return false;
  }
}

bool TVyreImport::MergeAbiChannels(const TAbiObj& ABI) {
  const size_t S = static_cast<size_t>(FSamples);
  // A channel no trace names keeps heights of 0.
  const std::array<int, 4> traces = TracesByChannel(ABI);
  const std::uint16_t* by[4] = {nullptr, nullptr, nullptr, nullptr};
  std::vector<std::uint16_t> zeros;
  for (int ch = 0; ch < 4; ++ch) {
    const int t = traces[static_cast<size_t>(ch)];
    if (t > 0) {
      by[ch] = ABI.Trace(t).Points.data();
    } else {
      if (zeros.empty()) zeros.assign(S, 0);
      by[ch] = zeros.data();
    }
  }
  if (S > 0) MergeChannels(by[0], by[1], by[2], by[3], S, Chroma.data() + 1);
  return PostImport(by);
}

// Straight from the file's big-endian points into the trace and into the working
// channels the QVs take over, in one pass; gives those channels (none without a trace).
std::array<std::uint16_t*, 4> TVyreImport::DecodeAbiFileChannels(const TAbiObj& ABI) {
  const size_t S = static_cast<size_t>(FSamples);
  if (S == 0) return {};
  const std::uint8_t* be[4] = {nullptr, nullptr, nullptr, nullptr};
  std::uint64_t count[4] = {0, 0, 0, 0};
  const std::array<int, 4> traces = TracesByChannel(ABI);
  for (int ch = 0; ch < 4; ++ch) {
    const int t = traces[static_cast<size_t>(ch)];
    if (t == 0) continue;
    be[ch] = ABI.PointsInFile(t);
    count[ch] = ABI.Trace(t).NumberOf;
  }
  Chroma[0] = RTracePoint{};
  const std::array<std::uint16_t*, 4> staged = RWorkTraces::Staging(S + 1);
  MergeBe16Channels(be, count, S, Chroma.data() + 1, staged.data());
  return staged;
}

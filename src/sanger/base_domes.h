// The dome of every base in its own channel, found once per sample and shared by every
// measure that needs it (background, amplitude, the mean dome area of N recall).
#pragma once
#include <cstdint>
#include <vector>

#include "sanger/trace_view.h"

struct RDomeSpan {
  int DS = 0, DE = 0;  // trace positions; both 0 for a letter without a channel
};

// Peaks rise strictly through 1..NoOfSamples, each peak's position names its base and
// no other position names one: the positions that carry a base are the peaks, in order.
bool PeaksInOrder(const TTraceView& v);

// out[i] = {GetDomeStart, GetDomeEnd} at base i's peak in the channel of its letter (by
// ChannelOfLetter), element 0 unused; fails as they do. Where the dome records apply
// (DomeRecordsApply) they give the same spans far faster.
void BaseDomeSpans(const TTraceView& v, const RWorkTraces& w, std::vector<RDomeSpan>& out);

// Notes the peak of a base of letter l as the latest that stops the domes of its channel
// (last[0..3]): an exact upper-case A, C, G or T stops its own channel, an N or n every
// channel, any other letter none.
inline void NoteDomeStop(int* last, char l, int peak) {
  if (l == 'N' || l == 'n') {
    last[0] = last[1] = last[2] = last[3] = peak;
    return;
  }
  const int ch = ChannelNo(l);
  if (ch >= 0) last[ch] = peak;
}

namespace dome_stops_detail {
// Slots of TDomeStops' nearest stops: 0..3 the channels, kNoChannel always 0 (read for a
// letter without a channel), kNoStop written by the letters that stop none, never read.
inline constexpr int kNoChannel = 4, kNoStop = 5;
struct RTable {
  std::uint8_t slot[256], stops[256], all[256];
  constexpr RTable() : slot(), stops(), all() {
    constexpr char kUpper[4] = {'A', 'C', 'G', 'T'};
    for (int b = 0; b < 256; ++b) {
      slot[b] = kNoChannel;
      stops[b] = kNoStop;
      all[b] = b == 'N' || b == 'n';
    }
    // As ChannelOfLetter (either case) and ChannelNo (exact upper case) give them.
    for (int c = 0; c < 4; ++c) {
      const int upper = kUpper[c], lower = upper - 'A' + 'a';
      slot[upper] = slot[lower] = static_cast<std::uint8_t>(c);
      stops[upper] = static_cast<std::uint8_t>(c);
    }
  }
};
inline constexpr RTable kTable{};
}  // namespace dome_stops_detail

// The nearest stopping peak of each channel as bases are noted one after another (either
// way), NoteDomeStop's rule, with one table look-up per letter instead of case folding
// and tests. Letters are given as their byte.
class TDomeStops {
public:
  // The nearest stop in the channel of the letter (by ChannelOfLetter; 0 without one).
  int Of(unsigned char b) const { return FLast[dome_stops_detail::kTable.slot[b]]; }
  // The four channels' nearest stops.
  const int* Channels() const { return FLast; }
  // Whether the letter stops every channel (N, n).
  static bool StopsAll(unsigned char b) { return dome_stops_detail::kTable.all[b]; }
  // The channel of the letter (by ChannelOfLetter), -1 for none.
  static int ChannelOf(unsigned char b) {
    const int slot = dome_stops_detail::kTable.slot[b];
    return slot == dome_stops_detail::kNoChannel ? -1 : slot;
  }
  void Note(unsigned char b, int peak) {
    FLast[dome_stops_detail::kTable.stops[b]] = peak;
    if (dome_stops_detail::kTable.all[b]) [[unlikely]]
      FLast[0] = FLast[1] = FLast[2] = FLast[3] = peak;
  }

private:
  int FLast[6] = {0, 0, 0, 0, 0, 0};
};

// {GetDomeStart, GetDomeEnd} of a peak at S in each of the four channels of w, with
// peaks in order: prev[c] and next[c] are the nearest peaks left and right of S of bases
// that stop channel c's domes (0 for none); with DomeAreaAndTop over each span.
void FourDomesBetweenStops(const RWorkTraces& w, int S, const int prev[4], const int next[4], RDomeSpan span[4],
                           std::int64_t area[4], int top[4]);

// Sums over k < count of h[k] (area) and of min(h[k], the largest of x, y, z at k)
// (noise); room is the number of positions readable from h on (and from x, y, z).
void DomeSums(const std::uint16_t* h, const std::uint16_t* x, const std::uint16_t* y, const std::uint16_t* z,
              int count, int room, std::int64_t& area, std::int64_t& noise);
// The same sixteen positions at a time (wide: needs a processor with AVX2, see
// WideDomeSums) or eight (the plain path of every x86-64).
void DomeSums(const std::uint16_t* h, const std::uint16_t* x, const std::uint16_t* y, const std::uint16_t* z,
              int count, int room, std::int64_t& area, std::int64_t& noise, bool wide);
// Whether DomeSums takes the wide path on this processor.
bool WideDomeSums();

// Sum and largest of H[DS..DE] (0 and 0 for an empty or unusable span); size is H's.
// Wide as for DomeSums.
void DomeAreaAndTop(const std::uint16_t* H, int size, int DS, int DE, std::int64_t& area, int& top, bool wide);

// A base's dome in the channel of its letter, with its sums over the span (area: the
// channel's heights; noise: the part the highest other channel shares), and what it was
// found from: its peak S, the channel ch (-1 for none), the walks from S (foot of the
// rise, first valley) and the stopping peaks prev and next. Over the same channels the
// dome depends on S, ch, prev and next only, the walks on S and ch.
struct RDomeRecord {
  int S = 0, ch = -1, prev = 0, next = 0, foot = 0, valley = 0;
  RDomeSpan span;
  std::int64_t area = 0, noise = 0;
  std::uint32_t fill = 0;  // the fill of the channels it was made over (see TDomeRecords)
};

// The records of one sample's bases by base number (element 0 unused; more elements may
// follow the last base), valid for one fill of the working channels.
class TDomeRecords {
public:
  // The channels were filled afresh: every record is stale, and none is touched.
  void Forget() {
    if (++FFill == 0) {  // after 2^32 fills: the stamps start again
      FAt.clear();
      FFill = 1;
    }
  }
  // Forget, and give the records' storage back: a sample keeps none once its
  // computations are done.
  void Release() {
    std::vector<RDomeRecord>().swap(FAt);
    Forget();
  }
  std::uint32_t Fill() const { return FFill; }
  // At least n + 1 records; those added are stale.
  void Reserve(int n) {
    if (FAt.size() < static_cast<size_t>(n) + 1) FAt.resize(static_cast<size_t>(n) + 1);
  }
  size_t Size() const { return FAt.size(); }
  RDomeRecord& operator[](size_t i) { return FAt[i]; }
  const RDomeRecord& operator[](size_t i) const { return FAt[i]; }

private:
  std::vector<RDomeRecord> FAt;
  std::uint32_t FFill = 1;
};

// The records of bases 1..n of v, with peaks in order (PeaksInOrder) and the four
// channels of w sized like the trace. Records of io's fill that were made for the same S,
// ch, prev and next are kept as they are (N recall, then the QVs, change only the domes
// around the recalled letters), walks made for the same S and ch are reused; all others
// are made afresh and stamped with the fill. io must be Forget-ed whenever w is filled
// afresh.
void BaseDomeRecords(const TTraceView& v, const RWorkTraces& w, TDomeRecords& io);
// The same with AVX2 walks and sums (wide, as for DomeSums) or the plain ones.
void BaseDomeRecords(const TTraceView& v, const RWorkTraces& w, TDomeRecords& io, bool wide);

// Whether BaseDomeRecords applies: peaks in order and the channels sized like the trace.
bool DomeRecordsApply(const TTraceView& v, const RWorkTraces& w, bool peaksInOrder);

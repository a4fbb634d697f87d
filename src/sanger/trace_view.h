// Read-only view of a sample's cells and trace for the numeric routines (QVs, domes,
// trimming, double peaks), and the four channels copied out of the trace. Cells count
// 1..n and positions 1..NoOfSamples; element 0 of both arrays is never filled.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "sanger/cell.h"
#include "sanger/chroma_mx.h"
#include "sanger/letters.h"

namespace trace_view_detail {
// Channel numbers by letter byte: a look-up, not a jump on the letter, because called
// letters come in no predictable order.
struct RChannelTable {
  std::int8_t no[256];
  constexpr RChannelTable() : no() {
    for (std::int8_t& x : no) x = -1;
    no[static_cast<unsigned char>('A')] = 0;
    no[static_cast<unsigned char>('C')] = 1;
    no[static_cast<unsigned char>('G')] = 2;
    no[static_cast<unsigned char>('T')] = 3;
  }
};
inline constexpr RChannelTable kChannelTable{};
}  // namespace trace_view_detail

// 0..3 for A, C, G, T (exact upper case), -1 for any other letter.
inline int ChannelNo(char upper) { return trace_view_detail::kChannelTable.no[static_cast<unsigned char>(upper)]; }
inline int ChannelOfLetter(char letter) { return ChannelNo(UpCaseAscii(letter)); }
inline constexpr char kChannelLetters[4] = {'A', 'C', 'G', 'T'};

// A channel's height in a trace point, by channel number 0..3 (A C G T).
inline constexpr std::uint16_t RTracePoint::*kChannelHeight[4] = {&RTracePoint::HeightA, &RTracePoint::HeightC,
                                                                   &RTracePoint::HeightG, &RTracePoint::HeightT};
inline std::uint16_t ChannelHeight(const RTracePoint& s, int channel) {
  return channel < 0 || channel > 3 ? 0 : s.*kChannelHeight[channel];
}
inline std::uint16_t ChannelHeight(const RSample& s, int channel) {
  return ChannelHeight(RTracePoint{s.HeightA, s.HeightC, s.HeightG, s.HeightT}, channel);
}
inline std::uint16_t HighestHeight(const RTracePoint& s) {
  std::uint16_t m = s.HeightA;
  if (s.HeightC > m) m = s.HeightC;
  if (s.HeightG > m) m = s.HeightG;
  if (s.HeightT > m) m = s.HeightT;
  return m;
}

struct TTraceView {
  TTraceView(std::span<const RCell5> c, const AChromaMX& t) : cells(c), trace(t), links(t.Links()) {}

  std::span<const RCell5> cells;       // n + 1 elements (or none)
  std::span<const RTracePoint> trace;  // NoOfSamples + 1 elements (or none)
  std::span<const RTraceLink> links;   // the positions that carry a base, in order

  int NoOfBases() const { return cells.empty() ? 0 : static_cast<int>(cells.size()) - 1; }
  int NoOfSamples() const { return trace.empty() ? 0 : static_cast<int>(trace.size()) - 1; }
  char Letter(int i) const { return CellLetter(cells[i]); }
  int Peak(int i) const { return cells[i].Ptr2Smpl; }
  // The linked position carries a base whose letter is Color exactly, or an N in either case.
  bool LinkCarriesBaseOf(const RTraceLink& l, char Color) const {
    const std::int32_t b = l.Base;
    if (b <= 0 || b > NoOfBases()) return false;
    const char c = Letter(b);
    return c == Color || c == 'N' || c == 'n';
  }
};

// a[k], c[k], g[k], t[k] = the four heights of in[k], for k < n.
void SplitChannels(const RTracePoint* in, std::size_t n, std::uint16_t* a, std::uint16_t* c, std::uint16_t* g,
                   std::uint16_t* t);

// The heights of out[k] = a[k], c[k], g[k], t[k], for k < n.
void MergeChannels(const std::uint16_t* a, const std::uint16_t* c, const std::uint16_t* g, const std::uint16_t* t,
                   std::size_t n, RTracePoint* out);

// The heights of out[k] from the big-endian 16-bit channels be[0..3] (A, C, G, T) of
// count[c] samples each, for k < n; a channel's samples past its count, and every sample
// of a null channel, are 0. native, when given, receives the same heights as four
// arrays: native[c][k] is out[k]'s height in channel c.
void MergeBe16Channels(const std::uint8_t* const be[4], const std::uint64_t count[4], std::size_t n,
                       RTracePoint* out, std::uint16_t* const native[4]);
// The same without AVX2, as any x86-64 processor runs it (for tests on machines with AVX2).
void MergeBe16ChannelsBaseline(const std::uint8_t* const be[4], const std::uint64_t count[4], std::size_t n,
                               RTracePoint* out, std::uint16_t* const native[4]);

// One channel as an array indexed like the trace; Color is its upper-case letter.
// Letters other than A, C, G, T give an empty channel.
RTrace ExtractChannel(std::span<const RTracePoint> trace, char letter);

// The four working channels of one computation.
struct RWorkTraces {
  RTrace A, C, G, T;

  void Fill(std::span<const RTracePoint> trace);
  // The same from channels kept as separate arrays (an importer's): channels[c][k] is the
  // height in channel c (A, C, G, T) at trace position k + 1. The first and the last
  // position are read from trace, where the importer sets them afresh.
  void Fill(std::span<const RTracePoint> trace, const std::uint16_t* const channels[4]);
  // Room for an importer to write the channels of a trace of traceSize positions into,
  // given to Fill as its channels: element 1 of each of the thread's spare channels, which
  // the next Fill on this thread takes over without copying. Valid until then.
  static std::array<std::uint16_t*, 4> Staging(std::size_t traceSize);
  void Free();
  bool Filled() const { return !A.Height.empty(); }
  // Sized like trace, storage taken from the thread's spare channels where possible.
  void Size(std::span<const RTracePoint> trace);
  // 1..4 give A, C, G, T; any other number an empty channel.
  const RTrace& ByNo(int TraceNo) const;
  // The channel of the upper-case letter A, C, G or T; an empty channel otherwise.
  const RTrace& ByBase(char Letter) const { return ByNo(ChannelNo(Letter) + 1); }
};

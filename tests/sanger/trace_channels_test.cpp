// The trace's channels split out of and merged into the interleaved samples, and the
// working channels filled from either, agree with the plain per-sample copy at every
// length around the eight-sample blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "sanger/trace_view.h"

namespace {

AChromaMX RandomTrace(std::mt19937& rng, size_t n) {
  std::uniform_int_distribution<int> h(0, 65535), link(-3, 3000);
  AChromaMX t(n);
  for (size_t k = 0; k < n; ++k) {
    RTracePoint& s = t[k];
    s.HeightA = static_cast<std::uint16_t>(h(rng));
    s.HeightC = static_cast<std::uint16_t>(h(rng));
    s.HeightG = static_cast<std::uint16_t>(h(rng));
    s.HeightT = static_cast<std::uint16_t>(h(rng));
    t.SetBase(static_cast<int>(k), link(rng));
  }
  return t;
}

const size_t kLengths[] = {0, 1, 2, 7, 8, 9, 15, 16, 17, 63, 1001};

}  // namespace

TEST(TraceChannels, SplitAndMergeMatchThePerSampleCopy) {
  std::mt19937 rng(24);
  for (size_t n : kLengths) {
    SCOPED_TRACE(n);
    const AChromaMX in = RandomTrace(rng, n);
    std::vector<std::uint16_t> ch[4];
    for (auto& c : ch) c.assign(n + 1, 0xBEEF);  // one past the end must stay untouched
    SplitChannels(in.data(), n, ch[0].data(), ch[1].data(), ch[2].data(), ch[3].data());
    for (size_t k = 0; k < n; ++k) {
      ASSERT_EQ(ch[0][k], in[k].HeightA);
      ASSERT_EQ(ch[1][k], in[k].HeightC);
      ASSERT_EQ(ch[2][k], in[k].HeightG);
      ASSERT_EQ(ch[3][k], in[k].HeightT);
    }
    for (auto& c : ch) EXPECT_EQ(c[n], 0xBEEF);

    // Merged into other samples: the heights replaced, the links and the sample past
    // the end kept.
    AChromaMX out = RandomTrace(rng, n + 1);
    const AChromaMX old = out;
    MergeChannels(ch[0].data(), ch[1].data(), ch[2].data(), ch[3].data(), n, out.data());
    for (size_t k = 0; k < n; ++k) {
      ASSERT_EQ(out[k].HeightA, in[k].HeightA);
      ASSERT_EQ(out[k].HeightC, in[k].HeightC);
      ASSERT_EQ(out[k].HeightG, in[k].HeightG);
      ASSERT_EQ(out[k].HeightT, in[k].HeightT);
      ASSERT_EQ(out.Base(static_cast<int>(k)), old.Base(static_cast<int>(k)));
    }
    EXPECT_EQ(std::memcmp(&out[n], &old[n], sizeof(RTracePoint)), 0);
  }
}

TEST(TraceChannels, WorkingChannelsFromArraysEqualThoseFromTheTrace) {
  std::mt19937 rng(17);
  for (size_t n : kLengths) {
    SCOPED_TRACE(n);
    // A trace of n positions (element 0 unused) whose first and last heights differ from
    // the arrays', as after the importer sets them.
    AChromaMX trace = RandomTrace(rng, n + 1);
    std::vector<std::uint16_t> arrays[4];
    for (auto& a : arrays) a.resize(n);
    SplitChannels(trace.data() + 1, n, arrays[0].data(), arrays[1].data(), arrays[2].data(), arrays[3].data());
    for (size_t s : {size_t{1}, n})
      if (n > 0) trace[s].HeightA = trace[s].HeightC = trace[s].HeightG = trace[s].HeightT = 1;
    const std::uint16_t* channels[4] = {arrays[0].data(), arrays[1].data(), arrays[2].data(), arrays[3].data()};

    RWorkTraces fromTrace, fromArrays;
    fromTrace.Fill(trace);
    fromArrays.Fill(trace, channels);
    for (char l : kChannelLetters) {
      const RTrace reference = ExtractChannel(trace, l);
      EXPECT_EQ(fromTrace.ByBase(l).Height, reference.Height);
      EXPECT_EQ(fromArrays.ByBase(l).Height, reference.Height);
      EXPECT_EQ(fromArrays.ByBase(l).Color, l);
    }
    fromTrace.Free();
    fromArrays.Free();
  }
}

// The trace's channels split out of and merged into the interleaved samples, and the
// working channels filled from either, agree with the plain per-sample copy at every
// length around the eight-sample blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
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

namespace {
// The heights of one channel as a file stores them: 16 bits each, big-endian.
std::vector<std::uint8_t> BigEndian(const std::vector<std::uint16_t>& v) {
  std::vector<std::uint8_t> out;
  for (std::uint16_t x : v) {
    out.push_back(static_cast<std::uint8_t>(x >> 8));
    out.push_back(static_cast<std::uint8_t>(x & 0xFF));
  }
  return out;
}
}  // namespace

// The file's channels straight into the trace and the working channels: every sample a
// channel holds, zero past its end (channels of a file may differ in length) or for a
// channel the file lacks, and nothing written past n.
TEST(TraceChannels, BigEndianChannelsMergeLikeThePerSampleDecode) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> h(0, 65535);
  for (auto merge : {MergeBe16Channels, MergeBe16ChannelsBaseline}) {
    for (size_t n : kLengths) {
      // Counts per channel: all full, one short by a few, one empty and one missing.
      const std::int64_t counts[][4] = {{0, 0, 0, 0}, {0, -3, 0, -9}, {-1, 0, -100000, 0}, {0, 0, 0, -1000000}};
      for (const auto& cut : counts) {
        SCOPED_TRACE(std::to_string(n) + " " + std::to_string(cut[1]) + " " + std::to_string(cut[3]));
        std::vector<std::uint16_t> values[4];
        std::vector<std::uint8_t> files[4];
        const std::uint8_t* be[4];
        std::uint64_t count[4];
        for (int ch = 0; ch < 4; ++ch) {
          count[ch] = static_cast<std::uint64_t>(std::max<std::int64_t>(0, static_cast<std::int64_t>(n) + cut[ch]));
          for (std::uint64_t k = 0; k < count[ch]; ++k) values[ch].push_back(static_cast<std::uint16_t>(h(rng)));
          files[ch] = BigEndian(values[ch]);
          be[ch] = cut[ch] == -1000000 ? nullptr : files[ch].data();
        }
        AChromaMX out = RandomTrace(rng, n + 1);
        const RTracePoint past = out[n];
        std::vector<std::uint16_t> native[4];
        for (auto& c : native) c.assign(n + 1, 0xBEEF);
        std::uint16_t* nat[4] = {native[0].data(), native[1].data(), native[2].data(), native[3].data()};
        merge(be, count, n, out.data(), nat);
        for (size_t k = 0; k < n; ++k)
          for (int ch = 0; ch < 4; ++ch) {
            const std::uint16_t want = be[ch] && k < count[ch] ? values[ch][k] : 0;
            ASSERT_EQ(ChannelHeight(out[k], ch), want) << k << " " << ch;
            ASSERT_EQ(native[ch][k], want) << k << " " << ch;
          }
        EXPECT_EQ(std::memcmp(&out[n], &past, sizeof past), 0);
        for (auto& c : native) EXPECT_EQ(c[n], 0xBEEF);

        // Without working channels the trace is the same.
        AChromaMX alone = RandomTrace(rng, n + 1);
        merge(be, count, n, alone.data(), nullptr);
        for (size_t k = 0; k < n; ++k) ASSERT_EQ(std::memcmp(&alone[k], &out[k], sizeof(RTracePoint)), 0) << k;
      }
    }
  }
}

// Channels written into the staging room are the working channels Fill gives from any
// other arrays, also when the working channels were never freed in between.
TEST(TraceChannels, StagedChannelsFillLikeOtherArrays) {
  std::mt19937 rng(8);
  RWorkTraces kept;  // filled once and kept: Fill must copy into it
  for (size_t n : {size_t{1}, size_t{9}, size_t{1001}, size_t{17}}) {
    SCOPED_TRACE(n);
    AChromaMX trace = RandomTrace(rng, n + 1);
    std::vector<std::uint16_t> arrays[4];
    for (auto& a : arrays) a.resize(n);
    SplitChannels(trace.data() + 1, n, arrays[0].data(), arrays[1].data(), arrays[2].data(), arrays[3].data());
    const std::uint16_t* channels[4] = {arrays[0].data(), arrays[1].data(), arrays[2].data(), arrays[3].data()};
    RWorkTraces reference;
    reference.Fill(trace, channels);

    for (RWorkTraces* w : {static_cast<RWorkTraces*>(nullptr), &kept}) {
      const std::array<std::uint16_t*, 4> staged = RWorkTraces::Staging(trace.size());
      for (int ch = 0; ch < 4; ++ch) std::memcpy(staged[ch], arrays[ch].data(), n * sizeof(std::uint16_t));
      const std::uint16_t* fromStage[4] = {staged[0], staged[1], staged[2], staged[3]};
      RWorkTraces fresh;
      RWorkTraces& into = w ? *w : fresh;
      into.Fill(trace, fromStage);
      for (char l : kChannelLetters) EXPECT_EQ(into.ByBase(l).Height, reference.ByBase(l).Height) << l;
      if (!w) fresh.Free();
    }
    reference.Free();
  }
  kept.Free();
}

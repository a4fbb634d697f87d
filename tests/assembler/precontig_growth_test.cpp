// The pre-contig walk: the order of a recursive depth-first walk, on a stack of its own.
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <random>
#include <vector>

#include "assembler/precontig_growth.h"
#include "kestro/ram_log.h"

namespace {

struct Graph {
  TRamLog log;
  std::vector<std::unique_ptr<TVyreObj>> nodes;
  std::unordered_map<const TVyreObj*, int> index;

  explicit Graph(int n) {
    for (int i = 0; i < n; ++i) {
      nodes.push_back(std::make_unique<TVyreObj>(&log));
      index[nodes.back().get()] = i;
    }
  }
  void Link(int a, int b) {
    nodes[a]->vAddVecin(nodes[b].get());
    nodes[b]->vAddVecin(nodes[a].get());
  }
  int Index(const TVyreObj* s) const { return index.at(s); }
};

// The walk written as recursion, as the seed loop calls it: Grow(first neighbour of the
// seed) while the seed has neighbours.
void GrowRecursive(Graph& g, TVyreObj& s, TVyreObj& seed, const std::vector<bool>& refuses, std::vector<int>& order) {
  if (&s == &seed || s.Assembled) return;
  order.push_back(g.Index(&s));
  s.Assembled = !refuses[g.Index(&s)];
  while (!s.VeciniList.empty()) {
    TVyreObj* n = s.VeciniList.front();
    s.VeciniList.erase(s.VeciniList.begin());
    n->VeciniList.erase(std::find(n->VeciniList.begin(), n->VeciniList.end(), &s));
    GrowRecursive(g, *n, seed, refuses, order);
  }
}

std::vector<int> RecursiveOrder(Graph& g, const std::vector<bool>& refuses) {
  std::vector<int> order;
  TVyreObj& seed = *g.nodes[0];
  seed.Assembled = true;
  while (!seed.VeciniList.empty()) GrowRecursive(g, *seed.VeciniList.front(), seed, refuses, order);
  return order;
}

std::vector<int> StackOrder(Graph& g, const std::vector<bool>& refuses) {
  std::vector<int> order;
  g.nodes[0]->Assembled = true;
  GrowFromSeed(*g.nodes[0], [&](TVyreObj& s) {
    order.push_back(g.Index(&s));
    s.Assembled = !refuses[g.Index(&s)];
  });
  return order;
}

}  // namespace

// Random graphs, with some samples that refuse to merge: the same samples are tried in
// the same order, and every neighbour list ends empty.
TEST(PrecontigGrowth, SameOrderAsTheRecursiveWalk) {
  std::mt19937 rng(5);
  for (int round = 0; round < 200; ++round) {
    const int n = 2 + static_cast<int>(rng() % 30);
    std::vector<bool> refuses(n);
    for (int i = 0; i < n; ++i) refuses[i] = rng() % 4 == 0;
    Graph a(n), b(n);
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        if (rng() % 5 == 0) {
          a.Link(i, j);
          b.Link(i, j);
        }
    const std::vector<int> expected = RecursiveOrder(a, refuses);
    ASSERT_EQ(StackOrder(b, refuses), expected) << "round " << round;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(b.nodes[i]->VeciniList.size(), a.nodes[i]->VeciniList.size());
      EXPECT_EQ(b.nodes[i]->Assembled, a.nodes[i]->Assembled);
    }
  }
}

// A chain of 10,000 reads walked on a thread with a 256 KiB stack: one frame per read
// would not fit.
TEST(PrecontigGrowth, ChainOfManyReadsNeedsNoDeepStack) {
  const int n = 10000;
  Graph g(n);
  for (int i = 0; i + 1 < n; ++i) g.Link(i, i + 1);
  struct Job {
    Graph* g;
    std::vector<int> order;
  } job{&g, {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, [](void* p) -> void* {
    auto* j = static_cast<Job*>(p);
    j->order = StackOrder(*j->g, std::vector<bool>(j->g->nodes.size(), false));
    return nullptr;
  }, &job), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  const std::vector<int>& order = job.order;
  ASSERT_EQ(static_cast<int>(order.size()), n - 1);
  EXPECT_EQ(order.front(), 1);
  EXPECT_EQ(order.back(), n - 1);
}

// Unit tests of the neighbour list: entries held inline or in allocated room,
// and erasures queued until the next read.
#include "graph/neighbor_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "graph/vertex.h"
#include "testkit/test_graph.h"

namespace {

using NeighborListTest = GraphFixture<>;

std::vector<Vertex*> contents(const NeighborList& list) { return {list.begin(), list.end()}; }

TEST_F(NeighborListTest, TwoEntriesNeedNoRoomAndAnEmptiedListGivesItsRoomBack) {
  graph = create_vertex_list(3);
  NeighborList list;
  list.push_back(graph[0].get());
  list.push_back(graph[1].get());
  EXPECT_EQ(list.capacity(), 0u);
  list.push_back(graph[2].get());
  EXPECT_GE(list.capacity(), 3u);
  EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3}));

  list.erase_first(graph[0].get());
  list.shrink_to_fit();  // two left: back inline, order kept
  EXPECT_EQ(list.capacity(), 0u);
  EXPECT_EQ(ids(list), (std::vector<int>{2, 3}));
  list.clear();
  EXPECT_TRUE(list.empty());
}

TEST_F(NeighborListTest, QueuedErasuresOfALongListTakeFirstOccurrencesOnTheNextRead) {
  graph = create_vertex_list(3);
  Vertex* a = graph[0].get();
  Vertex* b = graph[1].get();
  NeighborList list;
  for (int i = 0; i < 40; ++i) list.push_back(i % 2 == 0 ? a : b);
  list.erase_first_later(b);
  list.erase_first_later(a);
  list.erase_first_later(b);
  EXPECT_EQ(list.size(), 37u);     // counted as gone before the read
  list.push_back(graph[2].get());  // appended after the queued erasures
  std::vector<Vertex*> expected;
  for (int i = 3; i < 40; ++i) expected.push_back(i % 2 == 0 ? a : b);
  expected.push_back(graph[2].get());
  expected[0] = a;  // entries 0..3 were a b a b: one a and two b went
  EXPECT_EQ(contents(list), expected);
  EXPECT_EQ(a->tally + b->tally, 0u);  // the bookkeeping is cleared again
}

// Random edits checked against a plain vector after each step: entries move
// between the list itself and allocated room, with and without queued erasures.
TEST_F(NeighborListTest, AgreesWithAPlainVectorUnderRandomEdits) {
  graph = create_vertex_list(5);
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    NeighborList list;
    std::vector<Vertex*> model;
    for (int step = 0; step < 120; ++step) {
      Vertex* v = graph[random() % graph.size()].get();
      switch (random() % 8) {
        case 0:
        case 1:
        case 2:
        case 3:  // growing more often than shrinking, so that long lists queue erasures
          list.push_back(v);
          model.push_back(v);
          break;
        case 4:
          if (auto it = std::find(model.begin(), model.end(), v); it != model.end()) {
            list.erase_first_later(v);
            model.erase(it);
          }
          break;
        case 5: {
          const bool erased = list.erase_first(v);
          const auto it = std::find(model.begin(), model.end(), v);
          ASSERT_EQ(erased, it != model.end());
          if (erased) model.erase(it);
          break;
        }
        case 6:
          if (random() % 4 == 0) {
            list.erase_if([v](const Vertex* entry) { return entry == v; });
            std::erase(model, v);
          } else {
            list.shrink_to_fit();
          }
          break;
        default:
          if (random() % 8 == 0) {
            list.assign(model.begin(), model.begin() + static_cast<long>(model.size() / 2));
            model.resize(model.size() / 2);
          }
          break;
      }
      ASSERT_EQ(list.size(), model.size()) << "round " << round << ", step " << step;
      ASSERT_EQ(contents(list), model) << "round " << round << ", step " << step;
    }
  }
}

}  // namespace

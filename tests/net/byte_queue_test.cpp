// The byte queue under the socket buffers: bytes leave in the order they
// came, across reclaiming the consumed front and reserving room.
#include <gtest/gtest.h>

#include <string>

#include "net/sockets/byte_queue.h"

using vx::net::ByteQueue;

namespace {

std::string Contents(const ByteQueue& q) { return std::string(reinterpret_cast<const char*>(q.data()), q.size()); }

TEST(ByteQueue, KeepsOrderAcrossConsumingAndAppending) {
  ByteQueue q;
  std::string expected;
  unsigned char next = 0;
  for (int round = 0; round < 200; ++round) {
    std::string piece;
    for (int i = 0; i < round * 13 % 997 + 1; ++i) piece += static_cast<char>(next++);
    q.Append(piece.data(), piece.size());
    expected += piece;
    size_t take = static_cast<size_t>(round * 7 % 1200);
    if (take > expected.size()) take = expected.size();
    q.Consume(take);
    expected.erase(0, take);
    ASSERT_EQ(Contents(q), expected) << round;
  }
  q.Consume(q.size() + 5);
  EXPECT_TRUE(q.empty());
}

TEST(ByteQueue, KeepsOnlyWhatAReservationCommits) {
  ByteQueue q;
  q.Append("ab", 2);
  unsigned char* room = q.Reserve(10);
  room[0] = 'c';
  room[1] = 'd';
  q.Commit(2);
  EXPECT_EQ(Contents(q), "abcd");
  q.Reserve(4);
  q.Commit(0);
  EXPECT_EQ(Contents(q), "abcd");
  q.Clear();
  EXPECT_EQ(q.size(), 0u);
}

}  // namespace

/*
 * Checks how a channel closes from either end: when the sending thread ends by an exception, and
 * when a receiver goes away with a request still queued.
 */
#include "base/channel.h"

#include <gtest/gtest.h>

#include "base/thread.h"

namespace corvane {
namespace {

TEST(Channel, DeliversEverythingBeforeItReportsThatTheSenderThrew) {
  auto [sender, receiver] = make_channel<int>();
  const Thread thread("sender", [sender = std::move(sender)] {
    sender.send(1);
    sender.send(2);
    // The sender lives in the thread's function, so it must be destroyed when that ends; otherwise
    // the third receive() would wait for ever.
    throw std::runtime_error("expected by the test");
  });
  EXPECT_EQ(receiver.receive(), 1);
  EXPECT_EQ(receiver.receive(), 2);
  EXPECT_EQ(receiver.receive(), std::nullopt);
  EXPECT_TRUE(receiver.closed());
}

TEST(Channel, ADroppedReceiverClosesTheRepliesThatWaitedInIt) {
  auto [reply_to, reply] = make_channel<int>();
  Sender<Sender<int>> requests;
  {
    auto [sender, receiver] = make_channel<Sender<int>>(1);
    requests = sender;
    EXPECT_TRUE(requests.send(std::move(reply_to)));
    // The capacity is 1 and the first request is still queued, so there is no room for a second.
    EXPECT_EQ(requests.try_send({}), SendResult::full);
    EXPECT_FALSE(reply.closed());
  }
  // The queued request held the only sender of `reply`, and it went with the receiver at the end
  // of the block.
  EXPECT_TRUE(reply.closed());
  EXPECT_EQ(requests.try_send({}), SendResult::closed);
}

}  // namespace
}  // namespace corvane

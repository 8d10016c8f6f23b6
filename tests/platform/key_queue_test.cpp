// The key queue's mark of the characters that a national system layout typed: it stays with
// its byte through the queue, also when a full queue drops its oldest byte.
#include <gtest/gtest.h>

#include <string>

#include "platform/window.h"

namespace {
// The bytes taken from the queue, each followed by '*' when it came marked.
std::string TakeAll() {
  std::string taken;
  while (KeyQueue.count > 0) {
    taken += char(WaitKeyByte());
    if (LastKeyIsLayoutText()) taken += '*';
  }
  return taken;
}

TEST(KeyQueueLayoutText, TheMarkFollowsItsBytes) {
  InitWindowLayer();
  PushKeyByte('a');
  PushLayoutText(".,");
  PushKeyByte('b');
  EXPECT_EQ(TakeAll(), "a.*,*b");
}

TEST(KeyQueueLayoutText, AFullQueueDropsTheOldestByteWithItsMark) {
  InitWindowLayer();
  PushLayoutText(".");
  for (int i = 1; i < KeyQueueSize; ++i) PushKeyByte('x');
  PushLayoutText("/");  // the 65th byte: the marked '.' goes
  const std::string taken = TakeAll();
  EXPECT_EQ(taken, std::string(KeyQueueSize - 1, 'x') + "/*");
}
}  // namespace

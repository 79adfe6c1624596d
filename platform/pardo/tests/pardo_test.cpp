/*
 * Exercises variable reads and writes, failure results, truncation, removal and the record queue.
 * The fixture resets the variables and counters around each test; the queue test uses a plain TEST
 * because it touches no shared state.
 */
#include "pardo.h"

#include <gtest/gtest.h>

#include <cstring>

#include "pardo_test.h"

class Pardo : public ::testing::Test {
 protected:
  void SetUp() override { pardo_test_reset(); }
  void TearDown() override { pardo_test_reset(); }
};

TEST_F(Pardo, ReadsAVariableAndCountsCalls) {
  // "ZS-48T" has 6 characters, so the read returns 6.
  pardo_test_set_monvar("MODEL_NUM", "ZS-48T");
  char buf[30];
  EXPECT_EQ(pardo_getmonvar("MODEL_NUM", buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "ZS-48T");
  EXPECT_EQ(pardo_test_getmonvar_calls("MODEL_NUM"), 1u);
}

TEST_F(Pardo, SetmonvarTakesAnAssignment) {
  EXPECT_EQ(pardo_setmonvar("OLVD_MBIT=0"), 0);
  char buf[8];
  EXPECT_EQ(pardo_getmonvar("OLVD_MBIT", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "0");
  EXPECT_EQ(pardo_test_setmonvar_calls("OLVD_MBIT"), 1u);
  // A null text, text without '=', and an empty name must all be refused.
  for (const char* bad : {static_cast<const char*>(nullptr), "NOVALUE", "=1"})
    EXPECT_LT(pardo_setmonvar(bad), 0) << (bad ? bad : "(null)");
  // The refused "=1" must not be counted under an empty name.
  EXPECT_EQ(pardo_test_setmonvar_calls(""), 0u);
}

TEST_F(Pardo, FailuresSetBit15) {
  char buf[8];
  struct Row {
    const char* name;
    char* buf;
    int size;
  } rows[] = {{"MISSING", buf, 8}, {nullptr, buf, 8}, {"X", nullptr, 8}, {"X", buf, 0}};
  pardo_test_set_monvar("X", "1");
  for (const Row& r : rows) {
    int16_t rc = pardo_getmonvar(r.name, r.buf, r.size);
    EXPECT_LT(rc, 0) << (r.name ? r.name : "(null)");
    // Read as uint16_t so bit 15 is checked directly.
    EXPECT_NE(static_cast<uint16_t>(rc) & 0x8000u, 0u);
  }
}

TEST_F(Pardo, LongValuesAreCutToTheBuffer) {
  pardo_test_set_monvar("LONG", "0123456789");
  char buf[5];
  // Pre-filled with 'x' so STREQ proves a NUL was written at buf[4].
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(pardo_getmonvar("LONG", buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "0123");
}

TEST_F(Pardo, RemovedVariableIsMissing) {
  pardo_test_set_monvar("X", "1");
  pardo_test_set_monvar("X", nullptr);
  char buf[4];
  EXPECT_LT(pardo_getmonvar("X", buf, sizeof buf), 0);
}

// Records linked through their first word, as the callers lay them out.
struct Node {
  // Must be the first member, since the queue links records through their first word.
  Node* next;
  int id;
};

TEST(PardoQueue, KeepsRegistrationOrderAndRefusesPastItsLimit) {
  pardo_queue q;
  pardo_queue_init(&q, 2);
  EXPECT_EQ(pardo_peekqueuehead(&q), nullptr);
  // a's link starts as 0x1 to show that enqueue overwrites it.
  Node a{reinterpret_cast<Node*>(0x1), 1}, b{nullptr, 2}, c{nullptr, 3};
  EXPECT_EQ(pardo_m_enqueue(&q, &a), 1);
  EXPECT_EQ(pardo_m_enqueue(&q, &b), 1);
  // The limit of 2 is reached, so c is refused.
  EXPECT_EQ(pardo_m_enqueue(&q, &c), 0);
  EXPECT_EQ(pardo_m_enqueue(&q, nullptr), 0);
  EXPECT_EQ(pardo_m_enqueue(nullptr, &c), 0);
  const Node* head = static_cast<const Node*>(pardo_peekqueuehead(&q));
  ASSERT_EQ(head, &a);
  // a's first word now points to b, and b, being the tail, points nowhere.
  EXPECT_EQ(head->next, &b);
  EXPECT_EQ(b.next, nullptr);
  EXPECT_EQ(pardo_peekqueuehead(&q), &a) << "peeking removes nothing";
}

// The shape every scripted host function of the tests shares: the calls made,
// in order, and per kind of call a queue of scripted answers; a call without
// a queued answer gets the default answer.
#pragma once
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace host {

template <typename Call, typename Answer, typename Kind = int>
class scripted {
 public:
  void script(Kind kind, Answer a) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[kind].push_back(a);
  }
  // Records the call and takes the next answer of its kind.
  Answer take(Kind kind, const Call& c) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(c);
    std::deque<Answer>& queue = answers_[kind];
    if (queue.empty()) return Answer{};
    const Answer a = queue.front();
    queue.pop_front();
    return a;
  }
  std::vector<Call> calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  void reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    answers_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::map<Kind, std::deque<Answer>> answers_;
};

}  // namespace host

#pragma once
// The questions a rescued survivor asks, in the order they come round, and the dog's own.
#include <cstdint>
#include <string>
#include <vector>

namespace sr {

struct SaveQuestionDetail {
  std::string question;
  std::string answer0;  // the kind answer
  std::string answer1;  // the harsh answer
  int32_t getGoldAmt = 0;  // paid for the harsh answer
};

class SaveQuestionList {
 public:
  static const std::vector<SaveQuestionDetail>& questions();
  static const SaveQuestionDetail& dogChat();
};

}  // namespace sr

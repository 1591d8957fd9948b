#pragma once
// The job catalogue: what a resident of the safe house does and earns per salary tick. Saved
// records refer to a job by its position, so the order is part of the save format.
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Reflect.h"

namespace sr {

struct JobDetail {
  std::string _name;
  int32_t _salary = 1;
  bool _isReward = false;
  int32_t _position = 0;
};

class JobsList {
 public:
  static constexpr int32_t kJobCount = 10;

  // The whole catalogue, in position order.
  static std::span<const JobDetail> jobs();
  // The job at a saved position, or null outside the catalogue.
  static const JobDetail* At(int32_t position);
  // Salary of the job at a saved position; 0 outside the catalogue.
  static int32_t SalaryOf(int32_t position);

  // The next rewarded (basic) offer; each call advances the record's rewardJobLoc (basicJobLoc).
  static const JobDetail& GetRewardJob();
  static const JobDetail& GetBasicJob();
};

}  // namespace sr

// A job reads in the console as its four fields; it is set only by the game.
template <>
struct eng::FieldTraits<sr::JobDetail> {
  static Json get(const sr::JobDetail& j, int) {
    return Json{{"_name", j._name}, {"_salary", j._salary}, {"_isReward", j._isReward}, {"_position", j._position}};
  }
  static bool set(sr::JobDetail&, const Json&, std::string& err) {
    err = "a job comes from the catalogue";
    return false;
  }
  static void remap(sr::JobDetail&, const Remapper&) {}
};

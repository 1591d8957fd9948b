/*
 * Loads and checks ad settings, and provides a mediation backend that shows no ads but still
 * drives the game's callbacks. Settings come from a JSON file and then the environment; problems()
 * reports bad values without changing them. The local backend counts ads as ready once initialize
 * has run, and its show methods call the handlers before they return, so game code may be
 * re-entered from inside them.
 */
#include "platform/services/AdMediation.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace plat {

namespace {

// Handlers are optional; calling an empty std::function would throw.
void call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

bool AdSettings::validKey(const std::string& key) {
  if (key.size() != 86) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

bool AdSettings::validUnitId(const std::string& id) {
  if (id.size() != 16) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Later sources win: the file fills the fields first, then the environment replaces them. Values
// are stored as found, without a format check.
AdSettings AdSettings::load(const std::string& dataDir) {
  AdSettings s;
  // Ties a JSON key and an environment variable to the member they fill, so both passes share one
  // table.
  struct Slot {
    const char* key;
    const char* env;
    std::string AdSettings::*field;
  };
  static const Slot slots[] = {
      {"sdkKey", "SR_ADS_SDK_KEY", &AdSettings::sdkKey},
      {"bannerID_android", "SR_ADS_BANNER_ANDROID", &AdSettings::bannerID_android},
      {"interstitialID_android", "SR_ADS_INTERSTITIAL_ANDROID", &AdSettings::interstitialID_android},
      {"rewardID_android", "SR_ADS_REWARD_ANDROID", &AdSettings::rewardID_android},
      {"bannerID_ios", "SR_ADS_BANNER_IOS", &AdSettings::bannerID_ios},
      {"interstitialID_ios", "SR_ADS_INTERSTITIAL_IOS", &AdSettings::interstitialID_ios},
      {"rewardID_ios", "SR_ADS_REWARD_IOS", &AdSettings::rewardID_ios},
  };
  if (!dataDir.empty()) {
    const std::string path = dataDir + "/ads.json";
    std::ifstream in(path);
    if (in) {
      // With exceptions turned off, bad JSON yields a discarded value, which fails is_object and
      // ends in the warning.
      const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
      if (j.is_object()) {
        for (const Slot& sl : slots)
          if (auto it = j.find(sl.key); it != j.end() && it->is_string())
            s.*sl.field = it->get<std::string>();
      } else {
        spdlog::warn("ad settings: {} is not a JSON object; ignored", path);
      }
    }
  }
  // An empty variable counts as unset and leaves the file's value in place.
  for (const Slot& sl : slots)
    if (const char* v = std::getenv(sl.env); v && *v) s.*sl.field = v;
  return s;
}

// Gives at most one message for a field, either missing or malformed; an empty list means all
// seven passed.
std::vector<std::string> AdSettings::problems() const {
  std::vector<std::string> out;
  if (sdkKey.empty())
    out.push_back("sdkKey is not set");
  else if (!validKey(sdkKey))
    out.push_back("sdkKey is not 86 letters, digits or underscores");
  const std::pair<const char*, const std::string*> ids[] = {
      {"bannerID_android", &bannerID_android}, {"interstitialID_android", &interstitialID_android},
      {"rewardID_android", &rewardID_android}, {"bannerID_ios", &bannerID_ios},
      {"interstitialID_ios", &interstitialID_ios}, {"rewardID_ios", &rewardID_ios},
  };
  for (const auto& [name, v] : ids) {
    if (v->empty())
      out.push_back(std::string(name) + " is not set");
    else if (!validUnitId(*v))
      out.push_back(std::string(name) + " is not 16 lowercase hex digits");
  }
  return out;
}

void LocalMediation::initialize() {
  if (initialized_) return;
  // Set before the callback, so a handler that calls initialize again returns at once and already
  // finds ads ready.
  initialized_ = true;
  call(onInit_);
}

void LocalMediation::createBanner(const std::string& unit, BannerPosition pos,
                                  const glm::vec4& background) {
  // A known unit is updated in place and keeps its visibility; a new one starts hidden. Showing or
  // hiding a unit that was never created does nothing.
  for (Banner& b : banners_)
    if (b.unit == unit) {
      b.position = pos;
      b.background = background;
      return;
    }
  banners_.push_back(Banner{unit, pos, background, false});
}

void LocalMediation::showBanner(const std::string& unit) {
  for (Banner& b : banners_)
    if (b.unit == unit) b.visible = true;
}

void LocalMediation::hideBanner(const std::string& unit) {
  for (Banner& b : banners_)
    if (b.unit == unit) b.visible = false;
}

bool LocalMediation::bannerVisible(const std::string& unit) const {
  for (const Banner& b : banners_)
    if (b.unit == unit) return b.visible;
  return false;
}

bool LocalMediation::isInterstitialReady(const std::string& unit) const {
  return initialized_ && !unit.empty();
}

void LocalMediation::showInterstitial(const std::string& unit) {
  if (!isInterstitialReady(unit)) {
    call(inter_.displayFailed);
    return;
  }
  // Nothing to watch on the desktop: the interstitial closes as it opens.
  call(inter_.hidden);
}

bool LocalMediation::isRewardedReady(const std::string& unit) const {
  return initialized_ && !unit.empty();
}

void LocalMediation::showRewarded(const std::string& unit) {
  if (!isRewardedReady(unit)) {
    call(reward_.displayFailed);
    return;
  }
  // The reward arrives between displayed and hidden, so it has been granted by the time the hidden
  // handler runs.
  call(reward_.displayed);
  call(reward_.receivedReward);
  call(reward_.hidden);
}

}  // namespace plat

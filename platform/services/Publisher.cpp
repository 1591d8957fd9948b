/*
 * Writes a consent answer to the event log as 1.0 or 0.0, and does nothing without a log.
 */
#include "platform/services/Publisher.h"

#include "platform/services/Analytics.h"

namespace plat {

void LoggedPublisher::note(const char* what, bool value) {
  if (log_) log_->add(Event{{}, "consent", what, value ? 1.0 : 0.0, {}});
}

}  // namespace plat

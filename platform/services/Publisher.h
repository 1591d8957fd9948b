#pragma once
// The publisher's consent and attribution facade; the game only tells it of consent at start.
namespace plat {

class EventLog;

class PublisherServices {
 public:
  virtual ~PublisherServices() = default;
  virtual void setAnalyticsConsent(bool granted) = 0;
  virtual void setAgeAboveRequired(bool above) = 0;
  virtual void setTermsAccepted(bool accepted) = 0;
  virtual void setTailoredAdsConsent(bool granted) = 0;
};

// Keeps the four answers and notes each in the event log (kind "consent").
class LoggedPublisher : public PublisherServices {
 public:
  explicit LoggedPublisher(EventLog* log) : log_(log) {}
  void setAnalyticsConsent(bool granted) override { note("analyticsConsent", analyticsConsent = granted); }
  void setAgeAboveRequired(bool above) override { note("ageAboveRequired", ageAboveRequired = above); }
  void setTermsAccepted(bool accepted) override { note("termsAccepted", termsAccepted = accepted); }
  void setTailoredAdsConsent(bool granted) override { note("tailoredAdsConsent", tailoredAdsConsent = granted); }

  bool analyticsConsent = false, ageAboveRequired = false, termsAccepted = false,
       tailoredAdsConsent = false;

 private:
  void note(const char* what, bool value);
  EventLog* log_;
};

}  // namespace plat

// The desktop build's backend: every role answers that it is not available (the consent update fails, the
// network never becomes ready, there is no review manager), and the first question asked says so once in the
// log. An inactive ads node never asks it anything.
#pragma once

#include "ads_kit/ad_services.h"

namespace razebrook
{

class DesktopAdServices final : public AdServices,
                                public ConsentService,
                                public AdNetwork,
                                public ReviewService
{
  public:
    static constexpr const char* NOT_AVAILABLE = "not available";

    [[nodiscard]] ConsentService& consent() override { return *this; }
    [[nodiscard]] AdNetwork& network() override { return *this; }
    [[nodiscard]] ReviewService& review() override { return *this; }

    void update_consent_info(AdDone on_success, AdFailed on_failure) override;
    [[nodiscard]] bool is_form_available() override;
    [[nodiscard]] ConsentStatus consent_status() override;
    void load_form(AdDone on_loaded, AdFailed on_failed) override;
    void show_form(AdFormClosed on_dismissed) override;
    [[nodiscard]] PrivacyOptionsStatus privacy_options_status() override;
    void show_privacy_options_form(AdFormClosed on_closed) override;

    void initialize(AdDone on_complete) override;
    void set_app_muted(bool muted) override;
    void set_app_volume(double gain) override;
    [[nodiscard]] std::unique_ptr<AdLoader> make_loader(AdKind kind) override;

    [[nodiscard]] std::shared_ptr<ReviewManager> create_manager() override;

    // Whether anything has been asked of it.
    [[nodiscard]] bool asked() const { return _asked; }

  private:
    void note_asked();

    bool _asked = false;
};

} // namespace razebrook

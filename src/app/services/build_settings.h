#pragma once

// The build target: which server the game talks to and which branches of the store and
// achievement code it takes. Main thread only.

#include <string>
#include <string_view>

namespace qel {

class BuildSettings {
  public:
    BuildSettings() = delete;

    static constexpr std::string_view PublicTarget = "Public";
    static constexpr std::string_view AlphaTarget = "Alpha";
    static constexpr std::string_view QaTarget = "Qa";
    // The online-services runtime's environment.
    static constexpr std::string_view EnvironmentName = "production";

    // "Public" at start; the service-configuration loop switches it to "Qa".
    static const std::string& Target();
    static void SetTarget(std::string target);

    static bool IsPublicTarget() { return Target() == PublicTarget; }
    static bool IsQaTarget() { return Target() == QaTarget; }
    static bool IsDevTarget() { return Target() != PublicTarget && Target() != AlphaTarget && Target() != QaTarget; }
    static const std::string& ServerName() { return Target(); }
};

}  // namespace qel

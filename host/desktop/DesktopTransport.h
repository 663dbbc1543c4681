#pragma once

#include <string>
#include <vector>

#include "game/app/HostTransport.h"

// The host bridge when no Android activity is there: the desktop answers the host's methods
// itself. Scores go to a local leaderboard; an achievement is accepted at once, through the
// same confirmation the hosted service would send; the two lists open as dialogs over the
// running scene; the store and social pages open in the browser from the addresses in
// TWINSTALKS_RATE_URL and TWINSTALKS_LIKE_URL (unset or empty: nothing opens).
class DesktopTransport : public HostTransport {
public:
    static constexpr const char* RATE_URL_VARIABLE = "TWINSTALKS_RATE_URL";
    static constexpr const char* LIKE_URL_VARIABLE = "TWINSTALKS_LIKE_URL";

    // One line for each of the two variables that is set but holds no http or https address
    // (the button then does nothing), for the program to say at start-up.
    static std::vector<std::string> describeAddressProblems();

    bool callVoid(const std::string& method) override;
    bool callInt(const std::string& method, int value) override;
    bool callString(const std::string& method, const std::string& value) override;

private:
    static void openConfiguredPage(const char* variable);
};

#pragma once

#include <string>
#include <string_view>

// The client a proxy names in an X-Forwarded-For header: its last entry, when that is a proper
// IPv4 or IPv6 address (in its usual text form); empty otherwise. Only a proxy on this machine
// is to be asked.
[[nodiscard]] std::string forwarded_client(std::string_view header);

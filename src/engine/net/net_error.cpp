/*
 * Turns each socket or transport error into a short fixed text for messages; a value outside the
 * enum gives "?".
 */
#include "engine/net/net_error.h"

std::string_view net_error_name(NetError error) {
    switch (error) {
        case NetError::OK: return "ok";
        case NetError::BAD_ADDRESS: return "bad address";
        case NetError::BAD_URL: return "bad URL";
        case NetError::NO_TLS: return "secure connections not available";
        case NetError::BIND_FAILED: return "port not available";
        case NetError::SYSTEM: return "system refused";
    }
    return "?";
}

#pragma once

// Offered by nodes whose state travels as one number in the host's snapshots (most hazards).
class NetSynced {
public:
    virtual ~NetSynced() = default;
    [[nodiscard]] virtual float net_get() const = 0;
    virtual void net_set(float v) = 0;
    // On a client: stop the own simulation and only mirror the host's numbers.
    virtual void net_client() {}
};

#pragma once

#include "hazards/rolling_log.h"

// A rolling log drawn as a ball with a darker spot; it rolls, hits and frees itself like a log.
class Boulder final : public RollingLog {
public:
    explicit Boulder(const HazardEnv& env) : RollingLog(env, "boulder") {}

protected:
    void _build_visual(glm::vec4 c) override;
};

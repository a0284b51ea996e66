#pragma once

#include "round/services/session.h"

// The session of a game with no network: every call keeps its offline default.
class OfflineSession final : public Session {};

// The course bot's choice of a door in a door row.
#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "hazards/door_row.h"
#include "levels/course_bot/bot_brain.h"
#include "round/controller/round_controller.h"

// Leaves out untouched when it returns false.
bool BotBrain::read_row(Node& node, RowSeen& out) {
    DoorRow* row = DoorRow::of(&node);
    if (!row) return false;
    read_row(*row, out);
    return true;
}

void BotBrain::read_row(DoorRow& row, RowSeen& out) {
    out.row = &row.row_node();
    out.z = row.row_z();
    const int n = static_cast<int>(row.door_count());
    // The buffer is reused between steps; the loop rewrites all four fields, so nothing stale
    // survives.
    out.doors.resize(static_cast<size_t>(n));
    const bool gone = row.offers_is_gone();
    for (int i = 0; i < n; ++i) {
        DoorSeen& d = out.doors[static_cast<size_t>(i)];
        d.x = row.door_x(i);
        d.open = row.is_open(i);
        d.real = row.is_real(i);
        d.gone = gone && row.is_gone(i);
    }
}

bool BotBrain::_is_tried(int i) const { return std::find(_tried.begin(), _tried.end(), i) != _tried.end(); }

// The list must not be empty; choose_door checks that before each call.
int BotBrain::_random_of(const std::vector<int>& list) const {
    return list[main.services().rng->below(static_cast<uint32_t>(list.size()))];
}

int BotBrain::choose_door(const RowSeen& row, glm::vec3 pos, double delta) {
    // Every pane gone or no doors at all: nothing to choose, the waypoint leads.
    if (row.doors.empty()) return -1;
    // Another row makes the old target and tried doors meaningless. With no target left, the timer
    // below cannot delay the new choice.
    if (_door_row.get() != row.row || !row.row) {
        _door_row = NodeRef<Node>(row.row);
        _door_target = -1;
        _tried.clear();
    }
    const int n = static_cast<int>(row.doors.size());
    if (_door_target >= n) _door_target = -1;
    _door_t -= delta;
    const bool target_open = _door_target >= 0 && row.doors[static_cast<size_t>(_door_target)].open;
    // An open target is kept for as long as it stays open, a closed one until the timer runs out.
    if (_door_target >= 0 && (_door_t > 0.0 || target_open)) return _door_target;
    _door_t = DOOR_REEVAL;
    _open_list.clear();
    _untried.clear();
    _real_untried.clear();
    _any.clear();
    for (int i = 0; i < n; ++i) {
        const DoorSeen& d = row.doors[static_cast<size_t>(i)];
        if (d.gone) continue;
        _any.push_back(i);
        // An open door counts even if it was tried before.
        if (d.open) {
            _open_list.push_back(i);
        } else if (!_is_tried(i)) {
            _untried.push_back(i);
            if (d.real) _real_untried.push_back(i);
        }
    }
    if (!_open_list.empty() && _chance(_odds.open_door)) {
        int best = _open_list.front();
        for (int i : _open_list) {
            if (std::abs(row.doors[static_cast<size_t>(i)].x - pos.x) < std::abs(row.doors[static_cast<size_t>(best)].x - pos.x))
                best = i;
        }
        _door_target = best;
        return _door_target;
    }
    // A closed target not yet found fake survives the re-evaluation, so the bot does not waver
    // between doors.
    if (_door_target < 0 || _is_tried(_door_target)) {
        // A failed roll can still hit a real door below. With four untried doors, one of them
        // real, and odds 0.5, the chance is 0.5 + 0.5 / 4 = 0.625.
        if (!_real_untried.empty() && _chance(_odds.real_door)) {
            _door_target = _random_of(_real_untried);
        } else if (!_untried.empty()) {
            _door_target = _random_of(_untried);
        } else if (!_any.empty()) {
            // Every remaining door has been tried, so one is tried again.
            _door_target = _random_of(_any);
        }
    }
    return _door_target;
}

void BotBrain::on_fake_door(Node& row, int i) {
    if (_door_row.get() != &row) return;
    if (!_is_tried(i)) _tried.push_back(i);
    // Clearing the target makes the next choose_door pick at once instead of waiting for the
    // timer.
    if (_door_target == i) _door_target = -1;
}

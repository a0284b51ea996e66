#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "round/controller/round_services.h"
#include "round/services/keys.h"
#include "round/switches/test_switches.h"

class CourseExtras;
class FontCache;
class Hud;
class Main;
class NetRound;
class PartyVote;
class Results;
class ResultsShowLink;
class Show;

// The round screen: the round controller and the per-round parts it plugs in (display and
// camera, results, race extras), which live exactly as long as the round.
class RoundScreen final : public Node {
public:
    struct Parts {
        Show& show;
        FontCache* fonts = nullptr;  // null: no drawing, the display keeps its text model
        KeyPlatform platform = KeyPlatform::PAD;  // whose buttons the legends name
        std::function<float()> dx;   // side margin of the centred canvas
        std::string records_path;
        TestSwitchesDeps switches;  // its results-shot notice is wired here
        bool touch = false;         // the touch layer is on; its top pills need room
        float touch_top_reserved = 0.0f;
        // Levels this build can play; the party vote offers only these. Unset: every level.
        std::function<bool(std::string_view)> level_built{};
    };

    RoundScreen(RoundServices services, Parts parts);
    ~RoundScreen() override;

    Main& main() { return *_main; }
    Hud& hud() { return *_hud; }
    Results& results() { return *_results; }
    PartyVote& vote() { return *_vote; }
    // Null when the round has no session.
    NetRound* net_round() { return _net_round.get(); }

private:
    std::unique_ptr<ResultsShowLink> _link;
    std::unique_ptr<Hud> _hud;
    std::unique_ptr<PartyVote> _vote;
    std::unique_ptr<Results> _results;
    std::unique_ptr<CourseExtras> _extras;
    std::unique_ptr<TestSwitches> _switches;
    std::unique_ptr<NetRound> _net_round;
    Main* _main = nullptr;
};

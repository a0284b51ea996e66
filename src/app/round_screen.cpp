/*
 * Builds the parts of one round and plugs them into the round controller as bare pointers, while
 * this screen keeps the ownership. The link to the show comes first, since the display and the
 * results take it; the controller comes last, once the services hold every part. The order of
 * construction therefore matters, and so does the order of teardown.
 */
#include "app/round_screen.h"

#include "levels/race_extras/race_extras.h"
#include "round/controller/round_controller.h"
#include "round/hud/hud.h"
#include "round/network/net_round.h"
#include "round/results/party_vote.h"
#include "round/results/results.h"
#include "round/results/results_show_link.h"
#include "round/show/level_table.h"
#include "round/show/show.h"

RoundScreen::RoundScreen(RoundServices services, Parts parts) : Node("round") {
    _link = std::make_unique<ResultsShowLink>(parts.show);
    _hud = std::make_unique<Hud>(HudDeps{_link.get(), parts.fonts, parts.platform, parts.touch, parts.touch_top_reserved,
                                         parts.dx, services.net && services.net->is_dedicated()});
    PartyVote::Deps vote;
    Show& show = parts.show;
    vote.options = [&show, built = parts.level_built](int n) {
        // Drawn from the whole table, then cut to the levels this build has.
        std::vector<VoteOption> all = show.vote_options(static_cast<int>(LEVEL_TABLE.size()));
        std::vector<VoteOption> out;
        for (VoteOption& o : all) {
            // If three are wanted and the second of A, B, C, D is not built, the vote offers A, C
            // and D; asking the show for only three would have left two.
            if (static_cast<int>(out.size()) < n && (!built || built(o.level))) out.push_back(std::move(o));
        }
        return out;
    };
    vote.set_next = [&show](std::string_view id, int world) { show.set_next(id, world); };
    // Both pointers are still null when this is stored and are set further down, so the vote must
    // not proceed before the constructor ends.
    vote.proceed = [this] { _results->_continue(*_main); };
    vote.fonts = parts.fonts;
    _vote = std::make_unique<PartyVote>(std::move(vote));
    _results = std::make_unique<Results>(ResultsDeps{_link.get(), _hud.get(), _vote.get(), parts.records_path});
    _extras = std::make_unique<CourseExtras>();
    // Has to be set before the switches are moved away on the next line.
    parts.switches.on_results_shot = [results = _results.get()] { results->shot_taken(); };
    _switches = std::make_unique<TestSwitches>(std::move(parts.switches));
    services.test_switches = _switches.get();
    services.hud = _hud.get();
    services.results = _results.get();
    services.extras = _extras.get();
    _net_round = std::make_unique<NetRound>(*services.net);
    services.net_link = _net_round.get();
    // The services are moved away here, so every pointer must be in them by now.
    _main = make_child<Main>(std::move(services));
    _net_round->attach(*_main);
}

// Members are destroyed before the Node base, so children left to the base would outlive the parts
// they use.
RoundScreen::~RoundScreen() {
    // The controller and its nodes go before the parts that point into them.
    while (child_count() > 0) remove_child(child(0));
}

#include "app/round_screen.h"

#include "levels/race_extras/race_extras.h"
#include "round/controller/round_controller.h"
#include "round/hud/hud.h"
#include "round/network/net_round.h"
#include "round/results/results.h"
#include "round/results/results_show_link.h"

RoundScreen::RoundScreen(RoundServices services, Parts parts) : Node("round") {
    _link = std::make_unique<ResultsShowLink>(parts.show);
    _hud = std::make_unique<Hud>(HudDeps{_link.get(), parts.fonts, parts.platform, false, 0.0f, parts.dx});
    _results = std::make_unique<Results>(ResultsDeps{_link.get(), _hud.get(), nullptr, parts.records_path});
    _extras = std::make_unique<CourseExtras>();
    parts.switches.on_results_shot = [results = _results.get()] { results->shot_taken(); };
    _switches = std::make_unique<TestSwitches>(std::move(parts.switches));
    services.test_switches = _switches.get();
    services.hud = _hud.get();
    services.results = _results.get();
    services.extras = _extras.get();
    _net_round = std::make_unique<NetRound>(*services.net);
    services.net_link = _net_round.get();
    _main = make_child<Main>(std::move(services));
    _net_round->attach(*_main);
}

RoundScreen::~RoundScreen() {
    // The controller and its nodes go before the parts that point into them.
    while (child_count() > 0) remove_child(child(0));
}

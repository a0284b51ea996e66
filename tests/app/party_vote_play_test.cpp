// A party between a LAN host and one client in this process: the host runs the vote after the
// first round and the client mirrors it over the loopback transport.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "app/app.h"
#include "app/round_screen.h"
#include "engine/core/log.h"
#include "net/net_fixture.h"
#include "round/results/party_vote.h"

namespace {

// `user` must point to a std::vector<std::string>. Each line is copied into a string of its own,
// since the view need not outlive the call.
void keep(std::string_view line, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(line); }

// Members are destroyed in reverse order, so the app goes before the links it holds a raw pointer
// to.
struct Program {
    std::unique_ptr<net_test::HubLinks> links;
    std::unique_ptr<App> app;
    std::vector<std::string> lines;
    bool running = true;

    // Null until the current screen is a RoundScreen. The pointer leads into that screen, so it is
    // asked for again after each frame and not kept.
    const PartyVote* vote() {
        auto* round = dynamic_cast<RoundScreen*>(app->tree().screen());
        return round ? &round->vote() : nullptr;
    }
};

}  // namespace

TEST(PartyVotePlay, TheClientMirrorsTheHostsVoteAndItsWinner) {
    const std::string base = (std::filesystem::temp_directory_path() / ("zibo_votenet_" + std::to_string(::getpid()))).string();
    // The party draws its first level from the whole table: seeds whose first level this build
    // lacks are passed over.
    for (uint64_t seed = 31; seed < 71; ++seed) {
        std::filesystem::remove_all(base);
        // Hub and air are declared before the programs, so leaving the loop body by `continue`
        // destroys the programs first.
        LoopbackHub hub;
        net_test::Air air;
        std::vector<std::unique_ptr<Program>> programs;
        auto add = [&](std::vector<std::string> args, std::string address) -> Program& {
            auto p = std::make_unique<Program>();
            // The count is read before this program is pushed: the host gets directory 0 and
            // `seed`, the client directory 1 and `seed + 1`.
            const std::string data = base + "/" + std::to_string(programs.size());
            std::map<std::string, std::string> env{{"XDG_DATA_HOME", data}, {"HOME", data}};
            if (const char* root = std::getenv("ZIBO_ROOT")) env["ZIBO_ROOT"] = root;
            p->links = std::make_unique<net_test::HubLinks>(hub, air, std::move(address));
            // One sink serves the whole process, so it is pointed at a program's own lines before
            // that program runs. Each Program sits on the heap, so the address holds when the
            // vector grows.
            zlog::set_sink(keep, &p->lines);
            p->app = std::make_unique<App>(Os(std::move(args), std::move(env)), "", seed + programs.size(), p->links.get());
            p->running = p->app->start();
            programs.push_back(std::move(p));
            return *programs.back();
        };
        auto frame = [&] {
            for (auto& p : programs) {
                if (!p->running) continue;
                zlog::set_sink(keep, &p->lines);
                p->running = p->app->frame();
            }
        };
        Program& host = add({"--autotest", "--host", "--clients=1", "--party"}, "192.168.1.10");
        frame();
        Program& client = add({"--autotest", "--join=192.168.1.10"}, "192.168.1.11");

        // Until the client has seen the host's decision.
        PartyVote::State seen;
        int host_winner = -1;
        std::vector<int> host_counts;
        for (int i = 0; i < 60 * 300 && host.running; ++i) {
            frame();
            // The host's decision is copied as soon as it shows, because the host may have left
            // the vote by the time the client sees it.
            if (const PartyVote* v = host.vote(); v && v->running() && v->state().winner >= 0) {
                host_winner = v->state().winner;
                host_counts = v->state().counts;
            }
            if (const PartyVote* v = client.vote(); v && v->running()) seen = v->state();
            if (seen.winner >= 0) break;
        }
        // The sink points into a Program, so it is cleared before any path that destroys the
        // programs.
        zlog::set_sink(nullptr, nullptr);
        const bool unbuilt = std::any_of(host.lines.begin(), host.lines.end(),
                                         [](const std::string& l) { return l.find("no level for id") != std::string::npos; });
        if (unbuilt) continue;
        ASSERT_GE(host_winner, 0) << "the host decided its vote";
        ASSERT_GE(seen.winner, 0) << "the client mirrored the decision";
        EXPECT_EQ(seen.winner, host_winner);
        EXPECT_EQ(seen.counts, host_counts);
        EXPECT_EQ(seen.opts.size(), 3u);
        EXPECT_TRUE(std::any_of(host.lines.begin(), host.lines.end(), [](const std::string& l) { return l.rfind("VOT [", 0) == 0; }));
        // The programs go before their data directories are deleted.
        programs.clear();
        std::filesystem::remove_all(base);
        return;
    }
    // Reached only when all forty seeds, 31 to 70, were passed over.
    std::filesystem::remove_all(base);
    FAIL() << "no seed gave a first level this build has";
}

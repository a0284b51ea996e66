// Whole programs playing one network show in this process: a LAN host and two clients over the
// in-process hub, on their own virtual clocks, one frame each in turn.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "app/app.h"
#include "engine/core/log.h"
#include "net/net.h"
#include "net/net_fixture.h"

namespace {

constexpr uint64_t SEEDS = 23;

// The console lines of one program, told apart by which program runs the frame.
struct Lines {
    std::vector<std::string> all;
    // The ranking lines of the first results.
    std::vector<std::string> first_results() const {
        std::vector<std::string> out;
        int heads = 0;
        for (const std::string& l : all) {
            if (l.rfind("=== REZULTAT ", 0) == 0) {
                if (++heads > 1) break;
                continue;
            }
            if (heads == 1 && !l.empty() && l[0] >= '1' && l[0] <= '9' && l.find(". ") != std::string::npos) out.push_back(l);
        }
        return out;
    }
};

void keep(std::string_view line, void* user) { static_cast<Lines*>(user)->all.emplace_back(line); }

class NetPlay : public ::testing::Test {
protected:
    void SetUp() override {
        base = (std::filesystem::temp_directory_path() /
                ("zibo_netplay_" + std::to_string(::getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                   .string();
        std::filesystem::remove_all(base);
    }
    void TearDown() override {
        zlog::set_sink(nullptr, nullptr);
        peers.clear();
        std::filesystem::remove_all(base);
    }

    struct Peer {
        std::unique_ptr<net_test::HubLinks> links;
        std::unique_ptr<App> app;
        Lines lines;
        bool running = true;
    };

    Peer& add(std::vector<std::string> args, std::string address) {
        auto p = std::make_unique<Peer>();
        const std::string data = base + "/" + std::to_string(peers.size());
        std::map<std::string, std::string> env{{"XDG_DATA_HOME", data}, {"HOME", data}};
        if (const char* root = std::getenv("ZIBO_ROOT")) env["ZIBO_ROOT"] = root;
        p->links = std::make_unique<net_test::HubLinks>(*hub, air, std::move(address));
        zlog::set_sink(keep, &p->lines);
        p->app = std::make_unique<App>(Os(std::move(args), std::move(env)), "", SEEDS + peers.size(), p->links.get());
        p->running = p->app->start();
        peers.push_back(std::move(p));
        return *peers.back();
    }

    // One frame of every program still running, each with its own console.
    void frame() {
        for (auto& p : peers) {
            if (!p->running) continue;
            zlog::set_sink(keep, &p->lines);
            p->running = p->app->frame();
        }
    }

    bool all_have_results() const {
        for (const auto& p : peers) {
            if (p->lines.first_results().empty()) return false;
        }
        return true;
    }

    std::string base;
    std::unique_ptr<LoopbackHub> hub;
    net_test::Air air;
    std::vector<std::unique_ptr<Peer>> peers;
};

}  // namespace

TEST_F(NetPlay, TheRoundEndsWithTheSameResultsOnEveryPeerOverALossyLink) {
    // A tenth of the unreliable messages lost, up to 100 ms of jitter on them.
    hub = std::make_unique<LoopbackHub>(LinkFaults{0.1, 0.0, 0.1}, 5);
    Peer& host = add({"--autotest", "--host", "--clients=2", "--only=race"}, "192.168.1.10");
    frame();
    add({"--autotest", "--join=192.168.1.10"}, "192.168.1.11");
    add({"--autotest", "--join=192.168.1.10"}, "192.168.1.12");
    // A race runs at most 240 s of its own clock; give it that and the countdown.
    for (int i = 0; i < 60 * 260 && !all_have_results(); ++i) frame();
    const std::vector<std::string> expected = host.lines.first_results();
    ASSERT_EQ(expected.size(), 8u);
    for (size_t i = 1; i < peers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(peers[i]->lines.first_results(), expected);
    }
    // The host waited for both clients, and the clients mirrored its round.
    EXPECT_EQ(host.app->net().players().size(), 3u);
    for (size_t i = 1; i < peers.size(); ++i) {
        const auto& all = peers[i]->lines.all;
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& l) { return l.find("net=client") != std::string::npos; }));
    }
}

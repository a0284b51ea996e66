/*
 * Turns the state of a round into single lines of text for the log. Callers pass in plain facts or
 * racers and get a string back; nothing is printed here and the round is not changed. The mesh
 * lines take two stages: a census walks a node tree and counts into categories, then separate
 * functions format the result. Category names for ordinary meshes come from the run-time class of
 * the node and of its nearest game-class ancestor, turned into snake case.
 */
#include "round/controller/round_report.h"

#include <cxxabi.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles.h"
#include "kit/props.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr std::string_view PART_SEP = " | ";

// Node types of the engine itself: they carry no game class of their own.
constexpr std::array<std::string_view, 18> ENGINE_TYPES = {
    "Node",         "Node3D",    "CollisionBody", "StaticBody",       "CharacterBody",    "Area",       "Label3D",
    "MeshInstance", "Particles", "Camera3D",      "DirectionalLight", "WorldEnvironment", "CanvasItem", "CanvasLayer",
    "Label",        "RichLabel", "Panel",         "TextureRect",
};

// The unqualified class name of a node's dynamic type.
std::string type_name(const Node& n) {
    // typeid gives the dynamic type because Node is polymorphic, but in the ABI's mangled form.
    // The demangled text is allocated with malloc, so it is released with free, and if demangling
    // fails the raw name is used.
    const char* raw = typeid(n).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && d) ? d.get() : raw;
    // Cuts everything up to the last "::", so a class "a::b::Saw" is reported as "Saw".
    if (const size_t at = name.rfind("::"); at != std::string::npos) name.erase(0, at + 2);
    return name;
}

bool is_engine_type(std::string_view name) {
    for (std::string_view t : ENGINE_TYPES) {
        if (t == name) return true;
    }
    return false;
}

// Climbs from the parent, not from the node itself, past plain engine nodes to the first game
// class. With none up to the root the result is empty, and a category then ends in its colon, as
// in "MeshInstance:".
std::string owner_class(const Node& n) {
    for (const Node* p = n.parent(); p; p = p->parent()) {
        std::string name = type_name(*p);
        if (!is_engine_type(name)) return RoundReport::file_base_of(name);
    }
    return {};
}

void append_racer(std::string& out, const Racer& r, bool race, bool debug) {
    const glm::vec3 p = r.global_position();
    // A race shows progress along z, the checkpoint and the falls; other modes show whether the
    // racer is still in and its height, which tells who is about to drop.
    if (race) {
        out +=
            strf("%s z=%.0f cp=%d falls=%d", r.racer_name.c_str(), static_cast<double>(p.z), r.checkpoint_idx, r.falls);
        if (debug) out += strf(" x=%.1f y=%.1f", static_cast<double>(p.x), static_cast<double>(p.y));
    } else {
        out += strf("%s %s y=%.0f", r.racer_name.c_str(), r.out ? "OUT" : "in", static_cast<double>(p.y));
    }
}

}  // namespace

std::string RoundReport::start_line(const StartFacts& f) {
    std::string s = "ZIBO start, level=";
    s += f.level_id;
    s += ' ';
    s += f.round_label;
    s += strf(" jucatori=%d autotest=%s driver=", f.racers, f.autotest ? "true" : "false");
    s += f.driver;
    s += " net=";
    s += f.net;
    return s;
}

std::string_view RoundReport::net_role(const Main& main) {
    // The client role is tested first, so it wins if both flags are set; offline neither is and
    // the role is a dash.
    if (main.net_client()) return "client";
    if (main.net_host()) return "host";
    return "-";
}

void RoundReport::autotest_line(std::span<Racer* const> racers, bool race, double race_time, bool debug,
                                std::string& out) {
    // The caller's string is emptied but usually keeps its memory, so passing the same one each
    // time saves allocations. Two racers in a race give "t=12  A z=-40 cp=1 falls=0 | B z=-35 cp=1
    // falls=2".
    out.clear();
    out += strf("t=%.0f  ", race_time);
    bool first = true;
    for (const Racer* r : racers) {
        if (!r) continue;
        // The flag, not the index, decides on the separator, so a null first entry leaves no stray
        // one at the front.
        if (!first) out += PART_SEP;
        first = false;
        append_racer(out, *r, race, debug);
    }
}

std::string RoundReport::fps_line(const FpsFacts& f) {
    const FrameCounters& c = f.frame.counters;
    return strf("FPS %d  t=%.1f  dc=%d vtx=%lld obj=%d cpu=%.1f/%.1fms", f.fps, f.race_time, c.draw_calls,
                static_cast<long long>(c.vertices), c.objects, f.frame.frame_ms, f.frame.physics_ms);
}

RoundReport::MeshCensus RoundReport::mesh_census(Node& root) {
    MeshCensus c;
    root.for_each_preorder([&c, &root](Node& n) {
        // The walk includes the root, which is not part of its own census.
        if (&n == &root) return;
        auto* mesh = dynamic_cast<MeshInstance*>(&n);
        const bool particles = dynamic_cast<Particles*>(&n) != nullptr;
        if (!mesh && !particles) return;
        const bool decor = n.is_in_group(Props::DECOR);
        if (mesh) {
            if (mesh->is_visible()) ++c.visible_meshes;
            // Counts indices, not stored vertices: a quad of 4 vertices drawn as two triangles
            // adds 6. Hidden decor is counted as well, unlike in the mesh count above.
            if (decor && mesh->mesh()) c.decor_vtx += static_cast<int64_t>(mesh->mesh()->indices().size());
        }
        std::string cat;
        // Detail is tested before decor, so a node in both groups is listed once, as "detail",
        // while its indices still go into the decor sum.
        if (n.is_in_group(Props::DECOR_DETAIL)) {
            cat = "detail";
        } else if (decor) {
            cat = "decor";
        } else {
            cat = type_name(n) + ":" + owner_class(n);
        }
        ++c.cats[cat];
    });
    return c;
}

std::string RoundReport::meshes_line(std::string_view level_id, const MeshCensus& c) {
    std::string s = "MESHES ";
    s += level_id;
    s += strf(" %d decor_vtx=%lld", c.visible_meshes, static_cast<long long>(c.decor_vtx));
    return s;
}

std::string RoundReport::mesh_cats_line(const MeshCensus& c) {
    std::string s = "MESH_CATS {";
    bool first = true;
    for (const auto& [cat, n] : c.cats) {
        if (!first) s += ", ";
        first = false;
        s += strf("\"%s\": %d", cat.c_str(), n);
    }
    s += '}';
    return s;
}

// Puts an underscore before a capital that follows a small letter, or that ends a run of capitals
// and starts a new word: "SpinBar" becomes "spin_bar" and "HTTPServer" becomes "http_server". A
// digit counts as neither case, so "Level2Gate" becomes "level2gate".
std::string RoundReport::file_base_of(std::string_view class_name) {
    std::string out;
    out.reserve(class_name.size() + 4);
    for (size_t i = 0; i < class_name.size(); ++i) {
        // The cctype functions are undefined for negative values, which a plain char can hold,
        // hence the casts to unsigned char.
        const unsigned char ch = static_cast<unsigned char>(class_name[i]);
        if (std::isupper(ch)) {
            const bool after_lower = i > 0 && std::islower(static_cast<unsigned char>(class_name[i - 1]));
            const bool before_lower = i + 1 < class_name.size() && i > 0 &&
                                      std::islower(static_cast<unsigned char>(class_name[i + 1])) &&
                                      std::isupper(static_cast<unsigned char>(class_name[i - 1]));
            if (after_lower || before_lower) out += '_';
            out += static_cast<char>(std::tolower(ch));
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

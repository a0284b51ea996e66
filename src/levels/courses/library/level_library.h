#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "round/level/level_base.h"

class EventValues;
class Props;

// "library": two laps through a giant library between bookshelves: a reading hall where heavy
// books fall from above, a bare plank bridge swept by sliding book blocks, and a hall with a giant
// open book whose pages are spinning bars; a ramp up to the finish platform. The host drops the
// books and sends each to the clients as a "book" event.
class LevelLibrary final : public LevelBase {
public:
    static constexpr std::string_view ID = "library";
    static constexpr float LAP = 84.0f;
    static constexpr float FINISH_Z = -122.0f - LAP;
    static constexpr std::array<std::array<float, 2>, 2> DROP_Z = {{{-14.0f, -42.0f}, {-98.0f, -126.0f}}};
    static constexpr std::array<glm::vec4, 5> BOOKS = {{
        {0.75f, 0.2f, 0.2f, 1.0f},
        {0.2f, 0.4f, 0.7f, 1.0f},
        {0.25f, 0.55f, 0.3f, 1.0f},
        {0.85f, 0.65f, 0.2f, 1.0f},
        {0.5f, 0.25f, 0.55f, 1.0f},
    }};
    static constexpr glm::vec4 C_FLOOR{0.55f, 0.36f, 0.22f, 1.0f};
    static constexpr glm::vec4 C_SHELF{0.4f, 0.25f, 0.15f, 1.0f};
    static constexpr glm::vec4 C_PAPER{0.97f, 0.94f, 0.85f, 1.0f};
    static constexpr glm::vec4 C_GOLD{0.95f, 0.75f, 0.3f, 1.0f};
    static constexpr glm::vec4 C_RUG{0.46f, 0.09f, 0.12f, 1.0f};
    static constexpr std::array<glm::vec4, 4> PARQUET = {{
        {0.6f, 0.4f, 0.24f, 1.0f},
        {0.52f, 0.33f, 0.2f, 1.0f},
        {0.64f, 0.44f, 0.27f, 1.0f},
        {0.56f, 0.37f, 0.22f, 1.0f},
    }};
    static constexpr float SHELF_H = 5.0f;
    static constexpr float SHELF_THICK = 1.2f;
    static constexpr float BOOK_DELAY_MAX = 5.0f;

    // One hall as laid.
    struct Hall {
        float z0, z1, width;
    };

    LevelLibrary();
    ~LevelLibrary() override;

    std::vector<Hall> halls;
    std::vector<MergedBox> _spines;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    void net_client() override;
    void net_event(const Value::Array& args) override;

    // The book rain, on the host and offline.
    void physics_process(double delta) override;

    // One falling book onto (x, 0, z), landing after `delay` s; values out of range are dropped.
    void _book(float x, float z, float delay, int colour);
    [[nodiscard]] float drop_timer() const { return _drop_t; }

private:
    void _start();
    void _lap(float o, int h);
    void _finish();
    void _hall(float z0, float z1, float width);
    void _pickup(glm::vec3 pos);
    void _pushers(float o, int h);
    void _pages(float o, int h);
    void _drop();
    void _on_book(const EventValues& e);
    Props& _artp();

    // Scenery.
    void _story();
    void _hall_art(const Hall& hall);
    void _shelf_spines(float x_face, float side, float z0, float z1);
    void _bridge_art(float o);
    void _open_book(float o);
    void _ornaments(Props& p, Props& g) const;
    void _book_piles(Props& p);
    void _backdrop();
    void _finish_art(Props& p) const;

    float _drop_t = 1.0f;
    bool _client = false;
    std::unique_ptr<Props> _art;
};

// The library course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_library();

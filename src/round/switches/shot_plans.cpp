/*
 * Holds the screenshot tables, one per level, and turns them into the list of shots for a round.
 * `rows` looks a level up, `plan_for` copies its rows into owned shots and gives places relative
 * to the finish an absolute z, and `fires` then tests one shot against the racer and the clock. A
 * network client gets two timed shots instead of the table. Everything here is constant data and
 * pure functions, so no state carries over between rounds.
 */
#include "round/switches/shot_plans.h"

#include <array>

#include "engine/core/log.h"

namespace {

// Short names that keep the tables below readable. An F row is measured from the finish line, so
// it has to pass through `plan_for` before it can fire.
constexpr ShotKind Z = ShotKind::Z;
constexpr ShotKind T = ShotKind::T;
constexpr ShotKind F = ShotKind::FINISH;

// Courses are shot at their obstacle sections (z), arenas at moments of the round (t).
constexpr ShotRow RACE[] = {{Z, -140, "dale"},  {Z, -176, "pendule"}, {Z, -235, "bare2"},   {Z, -280, "insule2"},
                            {Z, -320, "dale2"}, {Z, -345, "usi2"},    {Z, -370, "pendule2"}};
// Racers run towards negative z, so the places of a course are listed from the highest z to the
// lowest, in the order a racer reaches them. The remaining shots are tracked by a single index,
// which makes the row order the shooting order.
constexpr ShotRow LOGS[] = {
    {Z, -40, "busteni_panta"}, {Z, -110, "busteni_rampa"}, {Z, -200, "busteni2"}, {Z, -290, "busteni_final"}};
// Times are seconds on the round clock and rise from row to row, for the same reason that the z
// values of a course fall.
constexpr ShotRow SURVIVAL[] = {{T, 3.0, "insula_start"}, {T, 22.0, "insula_bare"}, {T, 34.0, "insula_mica"}};
constexpr ShotRow WAVE[] = {{T, 2.0, "val_start"}, {T, 12.0, "val_blocuri"}, {T, 30.0, "val_tarziu"}};
constexpr ShotRow FINAL[] = {{T, 2.0, "jeleu_start"}, {T, 14.0, "jeleu_mijloc"}};
// A table may mix both kinds. The timed rows stand first, while the racer is still near the start:
// here 0.5 s and 6 s, then z -58, -85 and -112. When adding a row, put it where it will come due
// in a real run.
constexpr ShotRow MAZE[] = {{T, 0.5, "labirint_start"},
                            {T, 6.0, "labirint_a"},
                            {Z, -58, "labirint_culoar"},
                            {Z, -85, "labirint2"},
                            {Z, -112, "labirint_iesire"}};
constexpr ShotRow COLORS[] = {{T, 2.0, "culori_start"}, {T, 9.0, "culori_runda"}, {T, 25.0, "culori_tarziu"}};
constexpr ShotRow CANYON[] = {
    {Z, -45, "canion_pod"}, {Z, -110, "canion_lava"}, {Z, -200, "canion2"}, {Z, -275, "canion_final"}};
constexpr ShotRow ICE[] = {
    {Z, -50, "gheata_sala"}, {Z, -120, "gheata_tobogan"}, {Z, -190, "gheata2"}, {Z, -250, "gheata_final"}};
constexpr ShotRow FOREST[] = {{T, 2.0, "padure_start"}, {T, 15.0, "padure_mijloc"}, {T, 35.0, "padure_tarziu"}};
constexpr ShotRow BOMBS[] = {{T, 2.0, "bombe_start"}, {T, 12.0, "bombe_ploaie"}, {T, 28.0, "bombe_tarziu"}};
constexpr ShotRow SPACE[] = {
    {Z, -45, "spatiu_modul"}, {Z, -115, "spatiu_gravitatie"}, {Z, -190, "spatiu2"}, {Z, -255, "spatiu_final"}};
constexpr ShotRow CLOCK[] = {
    {Z, -40, "ceas_roti"}, {Z, -95, "ceas_pendule"}, {Z, -160, "ceas2"}, {Z, -215, "ceas_final"}};
constexpr ShotRow DESERT[] = {
    {Z, -40, "desert_dune"}, {Z, -100, "desert_sticla"}, {Z, -150, "desert2"}, {Z, -195, "desert_final"}};
constexpr ShotRow SUNKEN[] = {{T, 2.0, "scufundat_start"}, {T, 15.0, "scufundat_apa"}, {T, 35.0, "scufundat_varf"}};
constexpr ShotRow CASINO[] = {{T, 2.0, "cazino_start"}, {T, 10.0, "cazino_ruleta"}, {T, 26.0, "cazino_tarziu"}};
constexpr ShotRow LAB[] = {{T, 2.0, "lab_start"}, {T, 14.0, "lab_laser"}, {T, 30.0, "lab_tarziu"}};
constexpr ShotRow NEON[] = {
    {Z, -45, "neon_acoperis"}, {Z, -110, "neon_pod"}, {Z, -180, "neon2"}, {Z, -235, "neon_final"}};
constexpr ShotRow STEAM[] = {
    {Z, -40, "nori_punte"}, {Z, -95, "nori_elice"}, {Z, -150, "nori2"}, {Z, -188, "nori_final"}};
constexpr ShotRow CRYSTAL[] = {
    {Z, -40, "cristal_turnuri"}, {Z, -90, "cristal_pod"}, {Z, -140, "cristal2"}, {Z, -190, "cristal_final"}};
constexpr ShotRow ISLANDS[] = {
    {Z, -45, "arhipelag_pod"}, {Z, -110, "arhipelag_bare"}, {Z, -170, "arhipelag2"}, {Z, -210, "arhipelag_final"}};
constexpr ShotRow LIBRARY[] = {{Z, -40, "biblioteca_rafturi"},
                               {Z, -100, "biblioteca_carti"},
                               {Z, -150, "biblioteca2"},
                               {Z, -200, "biblioteca_final"}};
constexpr ShotRow CLOTH[] = {
    {Z, -35, "panza_nasturi"}, {Z, -85, "panza_fermoar"}, {Z, -140, "panza2"}, {Z, -185, "panza_final"}};
constexpr ShotRow TITAN[] = {{T, 2.0, "titan_start"}, {T, 15.0, "titan_mijloc"}, {T, 32.0, "titan_tarziu"}};
constexpr ShotRow XMAS[] = {
    {Z, -45, "craciun_sat"}, {Z, -120, "craciun_panta"}, {Z, -200, "craciun2"}, {Z, -262, "craciun_final"}};
constexpr ShotRow HALLOWEEN[] = {
    {Z, -45, "castel_poarta"}, {Z, -110, "castel_sala"}, {Z, -180, "castel2"}, {Z, -232, "castel_final"}};
constexpr ShotRow CANDY[] = {
    {Z, -45, "dulciuri_acadele"}, {Z, -110, "dulciuri_ciocolata"}, {Z, -180, "dulciuri2"}, {Z, -230, "dulciuri_final"}};
constexpr ShotRow LAVA[] = {{T, 2.0, "lava_start"}, {T, 15.0, "lava_mijloc"}, {T, 35.0, "lava_tarziu"}};
// Threshold units differ by kind: the 1.0 is a time in seconds, the -30 below it a position.
constexpr ShotRow ESCAPE[] = {
    {T, 1.0, "camera_start"}, {Z, -30, "camera1"}, {Z, -65, "camera2"}, {Z, -110, "camera_iesire"}};
constexpr ShotRow PUZZLE[] = {{T, 2.0, "tablou_start"}, {T, 20.0, "tablou_mijloc"}, {T, 45.0, "tablou_tarziu"}};
constexpr ShotRow TREASURE[] = {{T, 2.0, "comoara_start"}, {T, 20.0, "comoara_cautare"}, {T, 45.0, "comoara_tarziu"}};
constexpr ShotRow COARDA[] = {{T, 2.0, "coarda_start"}, {T, 12.0, "coarda_sarituri"}, {T, 30.0, "coarda_repede"}};
constexpr ShotRow BULE[] = {{T, 2.0, "bule_start"}, {T, 20.0, "bule_mijloc"}, {T, 45.0, "bule_tarziu"}};
constexpr ShotRow CURTE[] = {{Z, -25, "curte_poarta"}, {Z, -60, "curte_spirala"}, {Z, -95, "curte_final"}};
// The exit is 4 m out of the maze, on the ramp: the maze ends 14 m before the finish line,
// which lies between z -60.4 and -65.5 by the world.
constexpr ShotRow SHIFTMAZE[] = {
    {T, 1.0, "fermecat_start"}, {T, 8.0, "fermecat_mutare"}, {Z, -40, "fermecat_mijloc"}, {F, 10.0, "fermecat_iesire"}};
constexpr ShotRow HIDE[] = {{T, 2.0, "ascuns_start"}, {T, 15.0, "ascuns_cautare"}, {T, 40.0, "ascuns_tarziu"}};
constexpr ShotRow TEAM[] = {
    {T, 1.0, "echipa_start"}, {Z, -50, "echipa_usi"}, {Z, -110, "echipa_pod"}, {Z, -175, "echipa_final"}};
constexpr ShotRow POTATO[] = {{T, 2.0, "ghiulea_start"}, {T, 12.0, "ghiulea_pasa"}, {T, 30.0, "ghiulea_tarziu"}};
constexpr ShotRow TAG[] = {{T, 2.0, "leapsa_start"}, {T, 12.0, "leapsa_fuga"}, {T, 30.0, "leapsa_tarziu"}};
constexpr ShotRow BEAR[] = {{T, 1.0, "urs_banner"},
                            {T, 2.0, "urs_start"},
                            {Z, -30, "urs_baloti"},
                            {Z, -70, "urs_parau"},
                            {Z, -125, "urs_aproape"}};
constexpr ShotRow PIRATES[] = {{T, 2.0, "pirati_start"}, {T, 15.0, "pirati_tunuri"}, {T, 32.0, "pirati_tarziu"}};
constexpr ShotRow TOYS[] = {
    {Z, -40, "jucarii_cuburi"}, {Z, -100, "jucarii_tren"}, {Z, -155, "jucarii2"}, {Z, -198, "jucarii_final"}};

// Ties a level id to its table. The span only points at the array, which is fine because the
// arrays are constants that live as long as the program.
struct LevelShots {
    std::string_view id;
    std::span<const ShotRow> rows;
};

// Add a level here together with its table and raise the count. Too many rows for the count do not
// compile, but too few do: the spare entry would have an empty id, and `level_ids` would list it.
constexpr std::array<LevelShots, 42> PLANS = {{
    {"race", RACE},
    {"logs", LOGS},
    {"survival", SURVIVAL},
    {"wave", WAVE},
    {"final", FINAL},
    {"maze", MAZE},
    {"colors", COLORS},
    {"canyon", CANYON},
    {"ice", ICE},
    {"forest", FOREST},
    {"bombs", BOMBS},
    {"space", SPACE},
    {"clock", CLOCK},
    {"desert", DESERT},
    {"sunken", SUNKEN},
    {"casino", CASINO},
    {"lab", LAB},
    {"neon", NEON},
    {"steam", STEAM},
    {"crystal", CRYSTAL},
    {"islands", ISLANDS},
    {"library", LIBRARY},
    {"cloth", CLOTH},
    {"titan", TITAN},
    {"xmas", XMAS},
    {"halloween", HALLOWEEN},
    {"candy", CANDY},
    {"lava", LAVA},
    {"escape", ESCAPE},
    {"puzzle", PUZZLE},
    {"treasure", TREASURE},
    {"coarda", COARDA},
    {"bule", BULE},
    {"curte", CURTE},
    {"shiftmaze", SHIFTMAZE},
    {"hide", HIDE},
    {"team", TEAM},
    {"potato", POTATO},
    {"tag", TAG},
    {"bear", BEAR},
    {"pirates", PIRATES},
    {"toys", TOYS},
}};

}  // namespace

// A linear search over a few dozen entries. The first match wins, so a repeated id would hide the
// later table. The returned span stays valid for the whole run.
std::span<const ShotRow> ShotPlans::rows(std::string_view level_id) {
    for (const LevelShots& l : PLANS) {
        if (l.id == level_id) return l.rows;
    }
    return {};
}

std::vector<std::string_view> ShotPlans::level_ids() {
    std::vector<std::string_view> ids;
    ids.reserve(PLANS.size());
    for (const LevelShots& l : PLANS) ids.push_back(l.id);
    return ids;
}

// Works out the shots in table order. An unknown level gives an empty plan, except on a network
// client, whose two shots do not depend on the level at all.
std::vector<PlannedShot> ShotPlans::plan_for(std::string_view level_id, bool net_client, int64_t round_no,
                                             std::optional<float> finish_z) {
    std::vector<PlannedShot> plan;
    if (net_client) {
        // `%lld` needs exactly a long long, which int64_t is not on every platform. In round 3 the
        // names become "client_r3_a" and "client_r3_b", so the pictures of successive rounds do
        // not overwrite each other.
        const long long n = static_cast<long long>(round_no);
        plan.push_back({ShotKind::T, CLIENT_FIRST, strf("client_r%lld_a", n)});
        plan.push_back({ShotKind::T, CLIENT_SECOND, strf("client_r%lld_b", n)});
        return plan;
    }
    for (const ShotRow& r : rows(level_id)) {
        if (r.kind != ShotKind::FINISH) {
            plan.push_back({r.kind, r.threshold, std::string(r.name)});
        } else if (finish_z) {
            // Adding moves the place back from the line, as racers come from higher z. With the
            // finish at -65.5 and a threshold of 10 the shot is set at -55.5, which is 4 m past a
            // maze that ends at -51.5.
            plan.push_back({ShotKind::Z, static_cast<double>(*finish_z) + r.threshold, std::string(r.name)});
        }
    }
    return plan;
}

// Both comparisons are strict: a shot at 2.0 s waits until the clock has passed 2.0. A timed shot
// needs no racer, while a place never fires without one. A FINISH shot must not arrive here,
// because its distance would be read as an absolute z.
bool ShotPlans::fires(const PlannedShot& shot, float racer_z, bool has_racer, double race_time) {
    if (shot.kind == ShotKind::T) return race_time > shot.threshold;
    return has_racer && racer_z < shot.threshold;
}

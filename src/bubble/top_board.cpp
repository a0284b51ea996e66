/*
 * Sends scores to the server and shows the leaderboard panel. open builds the labels once and load
 * fills them: it drops the previous read, takes a new sequence number and asks for the current
 * board and period, and _on_top writes the answer into the rows. Keys and presses change the board
 * or period and load again. Score posts run apart from the panel: closing it leaves them in
 * flight, and only the destructor withdraws them.
 */
#include "bubble/top_board.h"

#include <algorithm>

#include "api/api_json.h"
#include "api/score_post.h"
#include "bubble/bubble_seams.h"
#include "bubble/bubble_widgets.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"

namespace {

constexpr float W = 360.0f;
constexpr float H = 334.0f;
// Ten rows from here end at 66 + 10 * 20 = 266, just above the back button at 274. A change to
// ROWS or ROW_STEP has to keep that gap.
constexpr float ROW_Y = 66.0f;
constexpr float ROW_STEP = 20.0f;
constexpr int64_t COUNT_MAX = 1'000'000'000;
constexpr std::string_view CANNOT_CONNECT = "Nu ma pot conecta la server.";
constexpr std::string_view NOT_SENT = "Fara internet: scorul n-a fost trimis.";

// A name or country code as shown: printable, one line, cut short.
std::string clean_text(const Value& v, std::string_view fallback, size_t max) {
    // The fallback covers only a field that is missing or not text; an empty text stays empty.
    const std::string* s = v.as_text();
    if (!s) return std::string(fallback);
    std::string out;
    for (const char c : *s) {
        // The cast matters where char is signed: bytes of UTF-8 letters would be negative there
        // and be dropped as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
        out += c;
        // The limit counts bytes, so a two-byte letter uses up two of them.
        if (out.size() >= max) break;
    }
    return out;
}

}  // namespace

// `server` may be null, which the methods treat as being offline. A server that is given must
// outlive this object, since the destructor still calls it.
TopBoard::TopBoard(const BubbleWidgets& widgets, ScoreServer* server, std::string day_id, std::string day_text, bool touch)
    : _w(widgets), _server(server), _day_id(std::move(day_id)), _day_text(std::move(day_text)), _touch(touch) {}

TopBoard::~TopBoard() {
    // Answers that come after the screen has gone find nothing to write into.
    _answers.cancel();
    if (!_server) return;
    if (_read) _server->cancel(_read);
    // With the answer handle cancelled first, no reply can erase from _posts while this loop walks
    // it.
    for (const uint64_t p : _posts) _server->cancel(p);
}

std::string TopBoard::post_body(const std::string& board, const std::string& name, int64_t points,
                                const std::string& version, const std::string& cc) {
    ScorePost p;
    p.level = board;
    p.name = name;
    p.points = points;
    p.ver = version;
    p.cc = cc;
    return p.body();
}

std::optional<Value> TopBoard::parse_object(std::string_view body) { return api_object(body); }

// Bounds numbers from the server before they are shown: -5 becomes 0 and 5000000000 becomes
// 1000000000.
int64_t TopBoard::count_of(const Value& v) {
    const auto n = v.as_int();
    return n ? std::clamp<int64_t>(*n, 0, COUNT_MAX) : 0;
}

// `rank` is called at once when nothing can be sent and otherwise when the reply arrives. It is
// copied into the callback, so what it writes to must last until then or until this object is
// destroyed.
void TopBoard::post(const std::string& board, const std::string& name, int64_t points, const std::string& cc,
                    bool daily, Text rank) {
    if (!_server) {
        rank(std::string(CANNOT_CONNECT));
        return;
    }
    const std::string body = post_body(board, name, points, _server->version(), cc);
    // The callback has to remove its own id from _posts, but the id is known only once post_score
    // returns, so this shared slot hands it over afterwards. Until it is filled it holds 0, so the
    // reply must not arrive inside the call.
    auto slot = std::make_shared<uint64_t>(0);
    const uint64_t id = _server->post_score(body, _answers.bind<const ServerReply&>([this, slot, rank, daily](const ServerReply& reply) {
        std::erase(_posts, *slot);
        if (!reply.transferred || reply.status != 200) {
            rank(std::string(NOT_SENT));
            return;
        }
        const std::optional<Value> answer = parse_object(reply.body);
        if (!answer) {
            // An answer we cannot read must not leave "sending" on screen for ever.
            rank(std::string(NOT_SENT));
            return;
        }
        const int64_t place = count_of((*answer)["place"]);
        const int64_t place_day = count_of((*answer)["place_day"]);
        // A daily board covers a single day, so its overall place is already today's place. The
        // classic board shows both: place 12 and place_day 3 read as 3rd today and 12th of all
        // time.
        if (daily) {
            rank(strf("Locul %lld azi in provocare!", static_cast<long long>(place)));
        } else {
            rank(strf("Locul %lld azi, locul %lld din toate timpurile", static_cast<long long>(place_day),
                      static_cast<long long>(place)));
        }
    }));
    // An id of 0 means that no request was started, so no reply will come to replace the status
    // text.
    if (id == 0) {
        rank(std::string(CANNOT_CONNECT));
        return;
    }
    *slot = id;
    _posts.push_back(id);
}

void TopBoard::open(Node& parent, const std::string& board, const std::string& my_name) {
    // Opening again replaces the old panel and drops its pending read.
    close();
    _board = board;
    _me = my_name;
    // Must follow the assignment of _board, which _daily_board() reads. Index 2 is the "all"
    // period, the one a daily board is asked for; the classic board starts at today.
    _period = _daily_board() ? 2 : 0;
    BubblePanel* p = _w.panel(parent, {0.0f, 0.0f}, {W, H});
    p->set_fill_color({0.16f, 0.22f, 0.58f, 0.96f});
    p->set_border_color(BubbleWidgets::GOLD);
    p->set_border_width(3.0f);
    _panel = NodeRef<Panel>(p);
    _title = NodeRef<Label>(_w.text(*p, "", {0.0f, 8.0f}, 20, BubbleWidgets::GOLD, {W, 28.0f}, HAlign::CENTER));
    _info = NodeRef<Label>(_w.text(*p, "", {0.0f, 38.0f}, 14, {0.8f, 0.88f, 1.0f, 1.0f}, {W, 20.0f}, HAlign::CENTER));
    for (int i = 0; i < ROWS; ++i) {
        const float y = ROW_Y + ROW_STEP * static_cast<float>(i);
        Label* l = _w.text(*p, "", {18.0f, y}, 14, BubbleWidgets::WHITE, {250.0f, ROW_STEP}, HAlign::LEFT);
        Label* r = _w.text(*p, "", {W - 118.0f, y}, 14, BubbleWidgets::WHITE, {100.0f, ROW_STEP}, HAlign::RIGHT);
        // Rows hold names and numbers, which must not be treated as text to translate. _first_row
        // switches translation on for the first row when it shows a message, and _on_top switches
        // it off again.
        l->set_translated(false);
        r->set_translated(false);
        _left[static_cast<size_t>(i)] = NodeRef<Label>(l);
        _right[static_cast<size_t>(i)] = NodeRef<Label>(r);
    }
    auto* back = p->make_child<Panel>("back");
    back->set_position({(W - 130.0f) * 0.5f, 274.0f});
    back->set_size({130.0f, 26.0f});
    back->set_corner_radius(13.0f);
    back->set_fill_color({1.0f, 0.8f, 0.22f, 1.0f});
    _back = NodeRef<Panel>(back);
    Label* bl = _w.text(*back, "Inapoi", {0.0f, 0.0f}, 16, {0.12f, 0.08f, 0.2f, 1.0f}, {130.0f, 26.0f}, HAlign::CENTER);
    bl->set_shadow_color(glm::vec4(0.0f));
    _w.set_px(*bl, 16, 0);
    _back_label = NodeRef<Label>(bl);
    const char* hint = _touch ? "Atinge titlul = alt clasament, restul = perioada"
                              : "Stanga/Dreapta = perioada   Sus/Jos = clasic / ziua   B = inapoi";
    _w.text(*p, hint, {0.0f, 306.0f}, 11, {0.8f, 0.88f, 1.0f, 0.9f}, {W, 20.0f}, HAlign::CENTER);
    // Comes last because it writes into the labels made above.
    load();
}

void TopBoard::close() {
    if (_server && _read) _server->cancel(_read);
    _read = 0;
    if (Panel* p = _panel.get()) p->queue_free();
    // Makes is_open() false at once, so an answer that still arrives is dropped by _on_top.
    _panel.reset();
}

std::string TopBoard::title_text() const {
    return _daily_board() ? strf("< Provocarea zilei %s >", _day_text.c_str()) : std::string("< Joc clasic >");
}

std::string TopBoard::info_text() const {
    return _daily_board() ? std::string("Cine a facut cele mai multe puncte azi")
                          : std::string(TOP_PERIODS[static_cast<size_t>(_period)].text);
}

// Shows one message in place of the list. The labels may be gone or not yet made, hence the
// checks, and the colour is reset because the last list may have left the first row gold.
void TopBoard::_first_row(const std::string& text) {
    for (int i = 0; i < ROWS; ++i) {
        if (Label* l = _left[static_cast<size_t>(i)].get()) l->set_text(i == 0 ? text : "");
        if (Label* r = _right[static_cast<size_t>(i)].get()) r->set_text("");
    }
    if (Label* l = _left[0].get()) {
        l->set_color(BubbleWidgets::WHITE);
        l->set_translated(true);
    }
}

void TopBoard::load() {
    if (Label* t = _title.get()) t->set_text(title_text());
    if (Label* i = _info.get()) i->set_text(info_text());
    _first_row("Se incarca...");
    if (_server && _read) _server->cancel(_read);
    _read = 0;
    // Marks this request as the newest. If the player steps twice quickly, the reads carry 5 and
    // then 6, and a late answer to 5 no longer matches _seq.
    const uint64_t seq = ++_seq;
    if (!_server) {
        _first_row(std::string(CANNOT_CONNECT));
        return;
    }
    // A daily board ignores _period and asks for "all", since the board name already fixes the
    // day.
    const std::string period = _daily_board() ? "all" : std::string(TOP_PERIODS[static_cast<size_t>(_period)].key);
    _read = _server->read_top(_board, period,
                              _answers.bind<const ServerReply&>([this, seq](const ServerReply& reply) { _on_top(seq, reply); }));
    if (_read == 0) _first_row(std::string(CANNOT_CONNECT));
}

void TopBoard::_on_top(uint64_t seq, const ServerReply& reply) {
    // This check comes before _read is cleared, so that an outdated answer cannot wipe the id of
    // the newer request.
    if (seq != _seq || !is_open()) return;
    _read = 0;
    if (!reply.transferred || reply.status != 200) {
        _first_row(std::string(CANNOT_CONNECT));
        return;
    }
    const std::optional<Value> answer = parse_object(reply.body);
    if (!answer) {
        // An answer we cannot read must not leave "loading" on screen for ever.
        _first_row(std::string(CANNOT_CONNECT));
        return;
    }
    const Value::Array* top = (*answer)["top"].as_array();
    // A missing "top", one of another type and an empty list all lead to the same invitation to be
    // the first.
    if (!top || top->empty()) {
        _first_row("Inca nu e nimeni aici. Fii primul!");
        return;
    }
    for (int i = 0; i < ROWS; ++i) {
        Label* l = _left[static_cast<size_t>(i)].get();
        Label* r = _right[static_cast<size_t>(i)].get();
        if (!l || !r) continue;
        l->set_translated(false);
        // A short list leaves the rows below it blank, which also clears the loading message and
        // older entries; entries past the tenth are not shown.
        if (static_cast<size_t>(i) >= top->size()) {
            l->set_text("");
            r->set_text("");
            continue;
        }
        const Value& e = (*top)[static_cast<size_t>(i)];
        const std::string name = clean_text(e["name"], "?", SHOWN_NAME);
        const std::string cc = clean_text(e["cc"], "", 3);
        // The match is by shown name alone, so each entry with that name turns gold.
        const glm::vec4 col = name == _me ? BubbleWidgets::GOLD : BubbleWidgets::WHITE;
        l->set_text(strf("%d.  %s  %s", i + 1, name.c_str(), cc.c_str()));
        r->set_text(BubbleWidgets::fmt_score(count_of(e["points"])));
        l->set_color(col);
        r->set_color(col);
    }
}

// An index outside 0..9 or a label that no longer exists gives an empty text.
std::string TopBoard::row_text(int i) const {
    const Label* l = i >= 0 && i < ROWS ? _left[static_cast<size_t>(i)].get() : nullptr;
    return l ? l->text() : std::string();
}

std::string TopBoard::row_points(int i) const {
    const Label* r = i >= 0 && i < ROWS ? _right[static_cast<size_t>(i)].get() : nullptr;
    return r ? r->text() : std::string();
}

void TopBoard::_step_period(int by, const Sound& sound) {
    // Adding 3 keeps the remainder from going negative: from 0 a step of -1 gives 2. The 3 must
    // stay equal to the size of TOP_PERIODS. On a daily board the step only reloads the same list.
    _period = (_period + by + 3) % 3;
    if (sound) sound("tick");
    load();
}

void TopBoard::switch_board(const Sound& sound) {
    _board = _daily_board() ? std::string("bubble") : "bubble_d" + _day_id;
    // _board has just changed, so this already tests the new board: 2 on arriving at the daily
    // one, 0 on returning to the classic one.
    _period = _daily_board() ? 2 : 0;
    if (sound) sound("tick");
    load();
}

// Handles at most one action per call, closing first. It does not check is_open(), so call it only
// while the panel is up.
void TopBoard::keys(const Input& input, const Sound& sound) {
    if (input.is_just_pressed("dive") || input.is_just_pressed("jump")) {
        close();
    } else if (input.is_just_pressed("move_right")) {
        _step_period(1, sound);
    } else if (input.is_just_pressed("move_left")) {
        _step_period(-1, sound);
    } else if (input.is_just_pressed("move_fwd") || input.is_just_pressed("move_back")) {
        switch_board(sound);
    }
}

// The back button and the title are tested first; a press elsewhere, even outside the panel, moves
// on to the next period. Touch has no step back, but three presses come round to the same period.
void TopBoard::press(glm::vec2 pos, const Sound& sound) {
    if (CanvasItem::hit(_back.get(), pos)) {
        close();
    } else if (CanvasItem::hit(_title.get(), pos)) {
        switch_board(sound);
    } else {
        _step_period(1, sound);
    }
}

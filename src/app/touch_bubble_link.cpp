/*
 * Connects the bubble game to the touch layer through a node reference that each call fetches
 * again and tests for null, so without a layer touch reads as off with zero margins. Handles of
 * the three notices are kept by slot, with 0 for not connected.
 */
#include "app/touch_bubble_link.h"

#include <utility>

#include "round/services/touch.h"

TouchBubbleLink::~TouchBubbleLink() { unlisten(); }

void TouchBubbleLink::listen(TouchListener l) {
    // Dropping the old connections first keeps a second listen from leaving handles behind that
    // nobody could disconnect.
    unlisten();
    Touch* touch = _touch.get();
    if (!touch) return;
    if (l.tapped) _handles[0] = touch->connect_tapped(std::move(l.tapped));
    if (l.dragged) _handles[1] = touch->connect_dragged(std::move(l.dragged));
    if (l.released) _handles[2] = touch->connect_released(std::move(l.released));
}

void TouchBubbleLink::unlisten() {
    Touch* touch = _touch.get();
    for (int& h : _handles) {
        if (touch && h != 0) touch->disconnect(h);
        // Zeroed even with the layer gone, so a repeated call disconnects nothing twice.
        h = 0;
    }
}

bool TouchBubbleLink::enabled() const {
    const Touch* touch = _touch.get();
    return touch && touch->enabled;
}

glm::vec2 TouchBubbleLink::safe_margins() const {
    const Touch* touch = _touch.get();
    return touch ? touch->safe_margins() : glm::vec2(0.0f);
}

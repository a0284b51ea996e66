#pragma once

#include "bubble/bubble_seams.h"
#include "engine/core/node_ref.h"

class Touch;

// The program's touch layer as the bubble game sees it: its state and its free finger.
class TouchBubbleLink final : public BubbleTouch {
public:
    explicit TouchBubbleLink(NodeRef<Touch> touch) : _touch(touch) {}
    ~TouchBubbleLink() override;
    TouchBubbleLink(const TouchBubbleLink&) = delete;
    TouchBubbleLink& operator=(const TouchBubbleLink&) = delete;

    void listen(TouchListener l) override;
    void unlisten() override;
    [[nodiscard]] bool enabled() const override;
    [[nodiscard]] glm::vec2 safe_margins() const override;

private:
    NodeRef<Touch> _touch;
    int _handles[3] = {0, 0, 0};
};

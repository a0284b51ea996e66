/*
 * Checks how canvas items work out their place on screen from parents, pivot, scale and rotation,
 * which layer they belong to, and whether a point hits them. Positions and visibility come down
 * through the tree, and the layer above adds its offset.
 */
#include "engine/ui/canvas_item.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_layer.h"

namespace {

void expect_rect(const CanvasRect& r, glm::vec2 pos, glm::vec2 size) {
    EXPECT_NEAR(r.pos.x, pos.x, 1e-4f);
    EXPECT_NEAR(r.pos.y, pos.y, 1e-4f);
    EXPECT_NEAR(r.size.x, size.x, 1e-4f);
    EXPECT_NEAR(r.size.y, size.y, 1e-4f);
}

}  // namespace

TEST(CanvasItem, PositionsAddUpThroughParents) {
    CanvasItem root;
    root.set_position({10, 20});
    auto* child = root.make_child<CanvasItem>();
    child->set_position({5, 5});
    child->set_size({30, 40});
    expect_rect(child->global_rect(), {15, 25}, {30, 40});
    EXPECT_EQ(child->global_position(), glm::vec2(15, 25));
}

TEST(CanvasItem, ScalesAboutItsPivot) {
    CanvasItem item;
    item.set_position({160, 24});
    item.set_size({320, 20});
    item.set_pivot({160, 10});
    // The pivot is in the item's own coordinates and lands at (320, 34), which stays put. The left
    // edge is 320 - 160 x 1.8 = 32 and the top 34 - 10 x 1.8 = 16.
    item.set_scale({1.8f, 1.8f});
    // The same rectangle an enlargement by 1.8 about the pivot gives.
    expect_rect(item.global_rect(), {32, 16}, {576, 36});
}

TEST(CanvasItem, PositiveRotationTurnsClockwiseOnScreen) {
    CanvasItem item;
    item.set_size({10, 0});
    item.set_rotation(1.5707963f);
    const glm::vec2 tip = glm::vec2(item.global_transform() * glm::vec3(10, 0, 1));
    EXPECT_NEAR(tip.x, 0.0f, 1e-4f);
    EXPECT_NEAR(tip.y, 10.0f, 1e-4f);  // y grows downward
}

TEST(CanvasItem, TakesTheLayerOfTheNearestCanvasLayer) {
    CanvasLayer outer(SKY_LAYER);
    auto* a = outer.make_child<CanvasItem>();
    // The nearest layer replaces the outer one rather than adding to it: 90, not -10. An item with
    // no layer above it reports 0.
    auto* inner = a->make_child<CanvasLayer>(TOUCH_LAYER);
    auto* b = inner->make_child<CanvasItem>();
    EXPECT_EQ(a->layer(), -100);
    EXPECT_EQ(b->layer(), 90);
    EXPECT_EQ(CanvasItem().layer(), 0);
}

TEST(CanvasItem, HitTestsInCanvasCoordinatesWithTheLayerOffset) {
    CanvasLayer layer(1);
    layer.set_offset({80, 0});
    auto* button = layer.make_child<CanvasItem>();
    button->set_position({10, 10});
    button->set_size({100, 40});
    struct Case {
        glm::vec2 pos;
        bool hit;
    };
    // The offset moves the button to x from 90 to 190. So x = 15, inside without the offset,
    // misses, and x = 190 shows that the right edge itself no longer counts.
    for (Case c : {Case{{95, 30}, true}, Case{{15, 30}, false}, Case{{189, 49}, true}, Case{{190, 30}, false}}) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y);
        EXPECT_EQ(CanvasItem::hit(button, c.pos), c.hit);
    }
}

TEST(CanvasItem, HiddenItemsOrLayersAreNotHit) {
    CanvasLayer layer(1);
    auto* parent = layer.make_child<CanvasItem>();
    auto* child = parent->make_child<CanvasItem>();
    child->set_size({50, 50});
    EXPECT_TRUE(CanvasItem::hit(child, {10, 10}));
    parent->hide();
    EXPECT_FALSE(child->is_visible_in_tree());
    EXPECT_FALSE(CanvasItem::hit(child, {10, 10}));
    // Shown again first, so that the next miss can come from the layer alone.
    parent->show();
    layer.set_visible(false);
    EXPECT_FALSE(CanvasItem::hit(child, {10, 10}));
    EXPECT_FALSE(CanvasItem::hit(nullptr, {10, 10}));
}

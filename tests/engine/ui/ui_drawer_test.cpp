/*
 * Builds small node trees, draws them with UiDrawer into a CanvasList and inspects the batches.
 * The tests follow what nodes inherit on the way down: layer number, layer offset, position,
 * modulate colour and visibility. Nodes with nothing to show must add no batch. The list gathers
 * output across draw calls, so tests that draw twice rely on the first draw having added nothing.
 */
#include "engine/ui/ui_drawer.h"

#include <gtest/gtest.h>

#include "engine/render/canvas_list.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_context.h"
#include "ui_test_support.h"

class UiDrawerTest : public testing::Test {
protected:
    FakeRenderer renderer;  // outlives the fonts, whose atlases release their textures into it
    FontCache fonts = make_test_fonts();
    // Takes both fonts and renderer, so it is declared after them and is destroyed before them.
    UiContext ui{fonts, &renderer};
    CanvasList list;

    // Adds a 10 by 10 panel under the parent and returns a plain pointer for further setup. The
    // parent keeps the child, so the pointer must not be deleted or used after the tree is gone.
    static Panel* box(Node& parent, glm::vec2 pos, glm::vec4 fill) {
        auto* p = parent.make_child<Panel>();
        p->set_position(pos);
        p->set_size({10, 10});
        p->set_fill_color(fill);
        return p;
    }
};

TEST_F(UiDrawerTest, LayersOrderTheDrawingAndShiftIt) {
    Node root;
    // The touch layer is added before the sky layer, so tree order alone would give the opposite
    // result to the one expected.
    auto* touch = root.make_child<CanvasLayer>(TOUCH_LAYER);
    auto* sky = root.make_child<CanvasLayer>(SKY_LAYER);
    touch->set_offset({100, 0});
    box(*touch, {0, 0}, {1, 0, 0, 1});
    box(*sky, {0, 0}, {0, 0, 1, 1});
    UiDrawer(ui).draw(root, list);
    const auto ordered = list.ordered();
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0]->layer, -100);
    EXPECT_EQ(ordered[1]->layer, 90);
    // The box sits at x = 0, so only the layer's offset of 100 can move its vertices this far.
    for (const auto& v : ordered[1]->vertices) EXPECT_GE(v.position.x, 100.0f);
}

TEST_F(UiDrawerTest, HiddenSubtreesAreSkipped) {
    CanvasLayer layer(0);
    auto* parent = box(layer, {0, 0}, {1, 1, 1, 1});
    box(*parent, {5, 5}, {1, 1, 1, 1});
    parent->hide();
    UiDrawer(ui).draw(layer, list);
    EXPECT_TRUE(list.batches().empty());
    parent->show();
    // The parent is visible again, so the hidden layer is now the only reason to skip the boxes.
    layer.set_visible(false);
    UiDrawer(ui).draw(layer, list);
    EXPECT_TRUE(list.batches().empty());
}

TEST_F(UiDrawerTest, ChildrenFollowTheirParentsTransformAndModulate) {
    CanvasLayer layer(0);
    auto* parent = layer.make_child<CanvasItem>();
    parent->set_position({50, 60});
    parent->set_modulate({1, 1, 1, 0.5f});
    auto* child = box(*parent, {5, 5}, {1, 1, 1, 1});
    child->set_modulate({1, 0, 1, 1});
    UiDrawer(ui).draw(layer, list);
    ASSERT_EQ(list.batches().size(), 1u);
    glm::vec2 lo(1e9f);
    for (const auto& v : list.batches()[0].vertices) {
        lo = glm::min(lo, v.position);
        // Modulate multiplies down the tree: alpha is 1 * 0.5 from the parent, and green is 1 * 0
        // from the child itself.
        EXPECT_FLOAT_EQ(v.color.a, 0.5f);
        EXPECT_FLOAT_EQ(v.color.g, 0.0f);
    }
    // The smallest corner is the parent's position plus the child's: 50 + 5 and 60 + 5.
    EXPECT_NEAR(lo.x, 55.0f, 1e-4f);
    EXPECT_NEAR(lo.y, 65.0f, 1e-4f);
}

TEST_F(UiDrawerTest, DrawingASubtreeKeepsItsPlaceInTheTree) {
    CanvasLayer layer(7);
    layer.set_offset({20, 0});
    auto* parent = layer.make_child<CanvasItem>();
    parent->set_position({30, 0});
    auto* child = box(*parent, {0, 0}, {1, 1, 1, 1});
    // Drawing starts at the child, but its ancestors still count: layer 7, and x = 20 from the
    // layer + 30 from the parent = 50.
    UiDrawer(ui).draw(*child, list);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].layer, 7);
    glm::vec2 lo(1e9f);
    for (const auto& v : list.batches()[0].vertices) lo = glm::min(lo, v.position);
    EXPECT_NEAR(lo.x, 50.0f, 1e-4f);
}

TEST_F(UiDrawerTest, TextureRectsDrawTheirTextureOverTheirBox) {
    CanvasLayer layer(0);
    auto* icon = layer.make_child<TextureRect>();
    icon->set_size({32, 32});
    UiDrawer(ui).draw(layer, list);
    EXPECT_TRUE(list.batches().empty());  // no texture yet
    icon->set_texture({42, 32, 32});
    UiDrawer(ui).draw(layer, list);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture.id, 42u);
    // Six vertices are the two triangles of one rectangle.
    EXPECT_EQ(list.batches()[0].vertices.size(), 6u);
}

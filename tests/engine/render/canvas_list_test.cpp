/*
 * Checks how rectangles are gathered into batches and how their memory is kept from frame to
 * frame. A rectangle joins the last batch if layer and texture match, and ordered() then sorts the
 * batches by layer without joining them.
 */
#include "engine/render/canvas_list.h"

#include <gtest/gtest.h>

namespace {

TextureHandle texture(uint32_t id) { return TextureHandle{id, 8, 8}; }

// Layer and texture both change with `batch`, so this makes three batches of `rects_each`
// rectangles.
void fill_frame(CanvasList& list, int rects_each) {
    for (int batch = 0; batch < 3; ++batch) {
        for (int i = 0; i < rects_each; ++i) {
            list.add_rect(batch, texture(static_cast<uint32_t>(batch + 1)), {1, 2}, {3, 4}, glm::vec4(1.0f));
        }
    }
}

}  // namespace

TEST(CanvasList, SameLayerAndTextureJoinTheLastBatch) {
    CanvasList list;
    list.add_rect(0, texture(1), {0, 0}, {1, 1}, glm::vec4(1.0f));
    list.add_rect(0, texture(1), {0, 0}, {1, 1}, glm::vec4(1.0f));
    list.add_rect(1, texture(1), {0, 0}, {1, 1}, glm::vec4(1.0f));
    // Only the last batch can be joined. Layer 1 came in between, so this rectangle opens a third
    // batch although it matches the first.
    list.add_rect(0, texture(1), {0, 0}, {1, 1}, glm::vec4(1.0f));
    ASSERT_EQ(list.batches().size(), 3u);
    // Two rectangles of two triangles, three vertices each.
    EXPECT_EQ(list.batches()[0].vertices.size(), 12u);
    const auto ordered = list.ordered();
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0]->layer, 0);
    EXPECT_EQ(ordered[1]->layer, 0);
    EXPECT_EQ(ordered[2]->layer, 1);
}

TEST(CanvasList, ClearingKeepsVertexStorageForTheNextFrame) {
    CanvasList list;
    fill_frame(list, 100);
    ASSERT_EQ(list.batches().size(), 3u);
    list.clear();
    EXPECT_TRUE(list.batches().empty());
    // One rectangle needs 6 vertices, but the 100 of the frame before needed 600, so a capacity of
    // 600 can only be storage that outlived clear().
    fill_frame(list, 1);
    ASSERT_EQ(list.batches().size(), 3u);
    for (const CanvasBatch& b : list.batches()) {
        EXPECT_EQ(b.vertices.size(), 6u) << "a new frame starts empty";
        EXPECT_GE(b.vertices.capacity(), 600u) << "the last frame's storage is reused";
    }
}

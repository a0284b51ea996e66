/*
 * Turns each asked quality into its software version and checks that multisampling, soft shadows
 * and surface detail go off, the shadow map is capped and the listed settings stay as asked. The
 * high preset is then checked by itself.
 */
#include "engine/render/render_quality.h"

#include <gtest/gtest.h>

TEST(RenderQuality, SoftwareDropsOnlyTheCostlyParts) {
    struct Case {
        const char* name;
        RenderQuality asked;
        int shadow_map_size;
    };
    RenderQuality small_map = RenderQuality::high(2);
    // Below the cap of 1024, so it must come through as 512: a small map is not raised to the cap.
    small_map.shadow_map_size = 512;
    const Case cases[] = {
        {"high", RenderQuality::high(), 1024},
        {"high, two samples, small map", small_map, 512},
        {"low", RenderQuality::low(), 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderQuality q = c.asked.for_software();
        EXPECT_EQ(q.msaa, 0);
        EXPECT_EQ(q.shadow_map_size, c.shadow_map_size);
        EXPECT_FALSE(q.soft_shadows);
        EXPECT_FALSE(q.surface_detail);
        // The rest as asked.
        EXPECT_EQ(q.low_res, c.asked.low_res);
        EXPECT_EQ(q.shadows, c.asked.shadows);
        EXPECT_EQ(q.widen_canvas, c.asked.widen_canvas);
        EXPECT_EQ(q.sky, c.asked.sky);
        EXPECT_EQ(q.fog, c.asked.fog);
        EXPECT_EQ(q.post_effects, c.asked.post_effects);
        EXPECT_EQ(q.uses_post_effects(), c.asked.uses_post_effects());
    }
    const RenderQuality high = RenderQuality::high();
    EXPECT_EQ(high.msaa, 4);
    // The 1024 that the table expects for this preset is therefore a real reduction.
    EXPECT_EQ(high.shadow_map_size, 2048);
    EXPECT_TRUE(high.soft_shadows);
    EXPECT_TRUE(high.surface_detail);
    EXPECT_TRUE(high.fit_software);
}

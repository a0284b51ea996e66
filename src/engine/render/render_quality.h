#pragma once

// How much the renderer does per frame. Low: the picture renders at the virtual canvas size
// straight into an 8-bit image and is scaled up, no multisampling, no sun shadows, no post
// effects. High: window size, 4x multisampling, shadows in two splits, the scene in floating
// point with the post effects. The feature switches turn single effects off for measurements.
struct RenderQuality {
    bool low_res = true;
    int msaa = 0;  // samples; 0 or 1 is off
    bool shadows = false;
    int shadow_map_size = 2048;  // texels per split edge
    // The canvas takes the window's aspect (at least 640 x 480) instead of a letterboxed 4:3.
    bool widen_canvas = false;

    bool sky = true;           // off: the background is plain, the fog colour when fog is on
    bool fog = true;
    bool post_effects = true;  // tone mapping, glow and colour adjustment as the environment asks

    // Tone mapping, glow and colour adjustment need the floating-point scene image.
    bool uses_post_effects() const { return post_effects && !low_res; }

    static RenderQuality low() { return {}; }
    static RenderQuality high(int samples = 4) {
        RenderQuality q;
        q.low_res = false;
        q.msaa = samples;
        q.shadows = true;
        q.widen_canvas = true;
        return q;
    }
};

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
    bool soft_shadows = true;    // four filtered lookups per shadow sample; off: one
    // The canvas takes the window's aspect (at least 640 x 480) instead of a letterboxed 4:3.
    bool widen_canvas = false;

    bool sky = true;           // off: the background is plain, the fog colour when fog is on
    bool fog = true;
    bool post_effects = true;  // tone mapping, glow and colour adjustment as the environment asks
    bool surface_detail = true;  // the materials' triplanar detail textures
    bool merge_static = true;    // still opaque meshes drawn merged per material (StaticBatches)
    // A split draws only the casters whose shadow can fall into its slice of the view (off: every
    // caster in the sun's box of the split).
    bool cull_casters = true;
    // On a software rasteriser, draw for_software() instead (off: the same work as on a card).
    bool fit_software = true;

    // Tone mapping, glow and colour adjustment need the floating-point scene image.
    bool uses_post_effects() const { return post_effects && !low_res; }

    // What a CPU can afford of this quality at a playable rate. Each of these costs a software
    // rasteriser about as much as the rest of a high-quality frame: multisampling (off), shadow
    // map size (at most 1024 texels a split, so one filtered lookup is about as soft as four
    // were at 2048) and the detail textures (off). Everything else as asked.
    RenderQuality for_software() const {
        RenderQuality q = *this;
        q.msaa = 0;
        q.shadow_map_size = q.shadow_map_size < 1024 ? q.shadow_map_size : 1024;
        q.soft_shadows = false;
        q.surface_detail = false;
        return q;
    }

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

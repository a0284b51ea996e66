#pragma once

class Random;
class ShapeBuilder;

// The decor around the bubble board, gathered into one builder: the pavement, the cannon's round
// platform, the stone gate with banners and a lintel, fences, grass tufts, floating islands with
// trees, waterfalls and a castle, and clouds. Tufts and clouds draw from `rng`.
class BubbleDecor {
public:
    static void build(ShapeBuilder& b, Random& rng);

private:
    static void _pavement(ShapeBuilder& b);
    static void _gate(ShapeBuilder& b);
    static void _fences_and_grass(ShapeBuilder& b, Random& rng);
    static void _islands(ShapeBuilder& b);
    static void _clouds(ShapeBuilder& b, Random& rng);
    static void _tree(ShapeBuilder& b, float x, float y, float z, float h);
};

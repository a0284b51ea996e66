/*
 * Builds tileable gradient noise on the CPU and turns it into a small RGBA image. Each octave
 * draws a fresh wrapped lattice from one seeded generator, samples it once per pixel and adds the
 * result to a shared sum, which is then scaled back to 0 to 1. The image step blends two such
 * tiles, one coarse and one fine, into a near-white grey.
 */
#include "round/racer/detail_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace {

// Gradient noise on a lattice of `cells` x `cells` that wraps at the edges.
class GradientGrid {
public:
    // `_cells` is declared before `_grad`, so the clamped count is ready when the vector is sized.
    GradientGrid(int cells, Random& rng) : _cells(std::max(1, cells)), _grad(static_cast<size_t>(_cells) * _cells) {
        for (Gradient& g : _grad) {
            const double a = rng.randf() * 6.283185307179586;
            g = {std::cos(a), std::sin(a)};
        }
    }

    // `u`, `v` in lattice cells; about -0.71 to 0.71.
    double at(double u, double v) const {
        const double fu = std::floor(u);
        const double fv = std::floor(v);
        const int x0 = _wrap(static_cast<int>(fu));
        const int y0 = _wrap(static_cast<int>(fv));
        // The far corner wraps too: with 6 cells, u = 5.5 blends corner 5 with corner 0, which
        // joins the right edge of the tile to the left.
        const int x1 = _wrap(x0 + 1);
        const int y1 = _wrap(y0 + 1);
        const double tx = u - fu;
        const double ty = v - fv;
        const double n00 = _dot(x0, y0, tx, ty);
        const double n10 = _dot(x1, y0, tx - 1.0, ty);
        const double n01 = _dot(x0, y1, tx, ty - 1.0);
        const double n11 = _dot(x1, y1, tx - 1.0, ty - 1.0);
        const double sx = _fade(tx);
        const double sy = _fade(ty);
        const double top = n00 + (n10 - n00) * sx;
        const double bottom = n01 + (n11 - n01) * sx;
        return top + (bottom - top) * sy;
    }

private:
    struct Gradient {
        double x = 0.0;
        double y = 0.0;
    };

    int _wrap(int i) const { return ((i % _cells) + _cells) % _cells; }
    double _dot(int x, int y, double dx, double dy) const {
        const Gradient& g = _grad[static_cast<size_t>(y) * _cells + x];
        return g.x * dx + g.y * dy;
    }
    // Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells meet without a
    // crease.
    static double _fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

    int _cells;
    std::vector<Gradient> _grad;
};

constexpr double NOISE_REACH = 0.7071067811865476;  // the largest value 2D gradient noise reaches

uint8_t to_byte(double c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0)); }

}  // namespace

std::vector<float> DetailTexture::noise(int size, const NoiseParams& params) {
    const int n = std::max(1, size);
    std::vector<double> sum(static_cast<size_t>(n) * n, 0.0);
    Random rng(params.seed);
    double amplitude = 1.0;
    double total = 0.0;
    double period = params.period > 0.0 ? params.period : 1.0;
    // All octaves draw from the same generator, so their lattices differ. For SMOOTH at 128 pixels
    // the periods 22, 11, 5.5 and 2.75 round to 6, 12, 23 and 47 cells.
    for (int o = 0; o < std::max(1, params.octaves); ++o) {
        // A whole number of cells across the tile is what makes it seamless.
        const int cells = std::max(1, static_cast<int>(std::lround(n / period)));
        const GradientGrid grid(cells, rng);
        const double per_pixel = static_cast<double>(cells) / n;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                sum[static_cast<size_t>(y) * n + x] += amplitude * grid.at((x + 0.5) * per_pixel, (y + 0.5) * per_pixel);
            }
        }
        total += amplitude;
        amplitude *= params.persistence;
        period *= 0.5;
    }
    std::vector<float> out(sum.size());
    for (size_t i = 0; i < sum.size(); ++i) {
        // Dividing by the summed amplitudes keeps the range the same for any octave count; for
        // SMOOTH the total is 2.018875. A sum of zero lands on 0.5.
        out[i] = static_cast<float>(std::clamp(0.5 + 0.5 * sum[i] / (total * NOISE_REACH), 0.0, 1.0));
    }
    return out;
}

Image DetailTexture::make() {
    const std::vector<float> smooth = noise(SIZE, SMOOTH);
    const std::vector<float> fine = noise(SIZE, FINE);
    Image image;
    image.width = SIZE;
    image.height = SIZE;
    image.rgba.resize(static_cast<size_t>(SIZE) * SIZE * 4);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const size_t i = static_cast<size_t>(y) * SIZE + x;
            const double v = 0.75 * smooth[i] + 0.25 * fine[i];
            // A v of 0 gives 0.8, byte 204; from about 0.77 upward k stays at 1, so the brightest
            // peaks are flat.
            const double k = std::clamp(0.8 + 0.26 * v, 0.0, 1.0);
            uint8_t* p = image.pixel(x, y);
            p[0] = to_byte(k);
            p[1] = to_byte(k);
            // Blue is raised by 1 %: k = 0.8 gives 204 in red and green but 206 in blue.
            p[2] = to_byte(std::min(1.0, 1.01 * k));
            p[3] = 255;
        }
    }
    return image;
}

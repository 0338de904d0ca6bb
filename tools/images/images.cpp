// images: writes the run-time images of Tamboro, drawn here, into a run-time folder.
// Depends on stb_image_write (libstb). Usage: images <assets folder>
//   textures/logo.png              128 x 128 RGBA: the program's logo, a snare drum under two
//                                  crossed sticks on a transparent ground
//   engine basics/img_zumbrel.jpg  256 x 256 RGB: the substitute texture, a magenta and black
//                                  checkerboard of 32-pixel squares, plainly a placeholder
//   engine basics/cursor.png       32 x 32 RGBA: the mouse cursor, a white arrow outlined in
//                                  black on a transparent ground, its tip on the top-left pixel
// Each image is a row of IMAGES: a name under the assets folder, a size and a painter.
// The format follows the name (.png or .jpg). The output is the same on every run.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Rgba {
    double r, g, b, a;
};
constexpr Rgba CLEAR{0, 0, 0, 0};

// Pixels top row first, as image files hold them.
struct Canvas {
    int width, height, channels;
    std::vector<uint8_t> bytes;
    Canvas(int w, int h, int c) : width(w), height(h), channels(c), bytes(static_cast<size_t>(w) * h * c, 0) {}
    void set(int x, int y, const Rgba& colour) {
        uint8_t* p = &bytes[(static_cast<size_t>(y) * width + x) * channels];
        const double values[4] = {colour.r, colour.g, colour.b, colour.a};
        for (int i = 0; i < channels; ++i) {
            p[i] = static_cast<uint8_t>(std::lround(std::clamp(values[i], 0.0, 1.0) * 255.0));
        }
    }
};

Rgba rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1.0}; }

// Fills every pixel with the average of 4 x 4 samples of shade(x, y) (x right, y down, in
// pixels), so edges are smooth; colours are averaged by their coverage.
template <typename Shade>
void paintSmooth(Canvas& canvas, Shade shade) {
    constexpr int N = 4;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < N; ++sy) {
                for (int sx = 0; sx < N; ++sx) {
                    const Rgba c = shade(x + (sx + 0.5) / N, y + (sy + 0.5) / N);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            }
            const Rgba pixel = sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / (N * N)} : CLEAR;
            canvas.set(x, y, pixel);
        }
    }
}

bool inEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

double distanceToSegment(double x, double y, double ax, double ay, double bx, double by) {
    const double vx = bx - ax, vy = by - ay;
    const double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(x - (ax + t * vx), y - (ay + t * vy));
}

// Even-odd rule.
bool inPolygon(double x, double y, const std::vector<std::pair<double, double>>& points) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const auto [xi, yi] = points[i];
        const auto [xj, yj] = points[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// The logo: a red snare drum seen from slightly above, brass hoops and tension rods, a
// cream head, and two crossed sticks coming down onto the head.
void drawLogo(Canvas& canvas) {
    const double cx = 64, top = 60, bottom = 98, rx = 42, ry = 13;
    const Rgba outline = rgb(40, 22, 22), shell = rgb(196, 38, 42), hoop = rgb(226, 182, 64),
               rod = rgb(210, 210, 214), head = rgb(242, 234, 212), wood = rgb(176, 118, 58),
               woodTip = rgb(222, 176, 116);
    // Lower edge of the top ellipse and of the bottom one at x.
    auto lowerEdge = [&](double x, double cy) {
        const double u = (x - cx) / rx;
        return cy + ry * std::sqrt(std::max(0.0, 1.0 - u * u));
    };
    struct Stick {
        double ax, ay, bx, by;
    };
    const Stick sticks[] = {{18, 6, 84, 52}, {110, 6, 44, 52}};

    paintSmooth(canvas, [&](double x, double y) {
        for (const Stick& s : sticks) {
            const double d = distanceToSegment(x, y, s.ax, s.ay, s.bx, s.by);
            const double tip = std::hypot(x - s.bx, y - s.by);
            if (tip <= 3.6) return woodTip;
            if (tip <= 5.0 || d <= 3.4) return d <= 2.3 ? wood : outline;
        }
        const bool inBody = (std::fabs(x - cx) <= rx && y >= top && y <= bottom) ||
                            inEllipse(x, y, cx, bottom, rx, ry) || inEllipse(x, y, cx, top, rx, ry);
        const bool inBodyOutline = (std::fabs(x - cx) <= rx + 2 && y >= top && y <= bottom) ||
                                   inEllipse(x, y, cx, bottom, rx + 2, ry + 2) ||
                                   inEllipse(x, y, cx, top, rx + 2, ry + 2);
        if (inEllipse(x, y, cx, top, rx - 3, ry - 3)) return head;
        if (inEllipse(x, y, cx, top, rx, ry)) return hoop;  // the top hoop's rim around the head
        if (!inBody) return inBodyOutline ? outline : CLEAR;
        const double belowTop = y - lowerEdge(x, top);
        const double aboveBottom = lowerEdge(x, bottom) - y;
        if (belowTop <= 6 || aboveBottom <= 6) return (belowTop <= 1 || aboveBottom <= 1) ? outline : hoop;
        for (double rodX : {30.0, 47.0, 64.0, 81.0, 98.0}) {
            if (std::fabs(x - rodX) <= 1.3) return rod;
        }
        return shell;
    });
}

// The substitute texture: nobody mistakes it for content.
void drawZumbrel(Canvas& canvas) {
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            canvas.set(x, y, ((x / 32 + y / 32) % 2 == 0) ? rgb(255, 0, 255) : rgb(0, 0, 0));
        }
    }
}

// The cursor: hard pixels, a pixel belongs to the arrow when its centre does. The diagonal
// edge is slightly flatter than 45 degrees so the tip pixel itself is drawn.
void drawCursor(Canvas& canvas) {
    const std::vector<std::pair<double, double>> arrow = {
        {0, 0}, {0, 25}, {6.5, 19}, {11, 29}, {15.5, 27}, {11, 17.5}, {19.5, 17.5}};
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height && inPolygon(x + 0.5, y + 0.5, arrow);
    };
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            if (!inside(x, y)) {
                canvas.set(x, y, CLEAR);
                continue;
            }
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) edge = edge || !inside(x + dx, y + dy);
            }
            canvas.set(x, y, edge ? rgb(0, 0, 0) : rgb(255, 255, 255));
        }
    }
}

struct Image {
    const char* name;  // under the assets folder
    int width, height, channels;
    void (*draw)(Canvas&);
};

const Image IMAGES[] = {
    {"textures/logo.png", 128, 128, 4, drawLogo},
    {"engine basics/img_zumbrel.jpg", 256, 256, 3, drawZumbrel},
    {"engine basics/cursor.png", 32, 32, 4, drawCursor},
};

bool write(const std::filesystem::path& path, const Canvas& canvas) {
    std::filesystem::create_directories(path.parent_path());
    const std::string file = path.string();
    const std::string extension = path.extension().string();
    int ok = 0;
    if (extension == ".png") {
        ok = stbi_write_png(file.c_str(), canvas.width, canvas.height, canvas.channels, canvas.bytes.data(),
                            canvas.width * canvas.channels);
    } else if (extension == ".jpg") {
        ok = stbi_write_jpg(file.c_str(), canvas.width, canvas.height, canvas.channels, canvas.bytes.data(), 95);
    }
    if (ok == 0) std::fprintf(stderr, "images: cannot write %s\n", file.c_str());
    return ok != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: images <assets folder>\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    bool ok = true;
    for (const Image& image : IMAGES) {
        Canvas canvas(image.width, image.height, image.channels);
        image.draw(canvas);
        ok = write(assets / image.name, canvas) && ok;
    }
    return ok ? 0 : 1;
}

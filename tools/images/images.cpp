// images: writes the run-time images of Tamboro, drawn here, into a run-time folder.
// Depends on stb_image_write (libstb). Usage: images <assets folder>
//   textures/logo.png              128 x 128 RGBA: the program's logo, a snare drum under two
//                                  crossed sticks on a transparent ground
//   engine basics/img_zumbrel.jpg  256 x 256 RGB: the substitute texture, a magenta and black
//                                  checkerboard of 32-pixel squares, plainly a placeholder
//   engine basics/cursor.png       32 x 32 RGBA: the mouse cursor, a white arrow outlined in
//                                  black on a transparent ground, its tip on the top-left pixel
//   engine basics/Orvane2_logo-tex.png
//                                  128 x 128 RGB: the engine mark's skin: brushed blue steel for
//                                  the fronts (upper half), dark sides lit at the front edge
//                                  (lower half)
//   engine basics/quillbrook-logo-tex.png
//                                  128 x 128 RGB: the maker mark's skin, one quarter each: ruled
//                                  paper, violet quill, teal cover, red heart; each quarter's
//                                  lowest strip is the darker colour of its sides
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

Rgba mix(const Rgba& a, const Rgba& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The engine mark's skin. The model maps its fronts onto the upper half and its sides,
// back edge at the bottom, onto the lower half.
void drawOrvaneLogoTexture(Canvas& canvas) {
    const int half = canvas.height / 2;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            Rgba colour;
            if (y < half) {
                const double t = (x / double(canvas.width) + y / double(half)) * 0.5;
                colour = mix(rgb(150, 225, 255), rgb(25, 70, 170), t);
                // A soft diagonal sheen and fine brushed lines.
                const double sheen = std::exp(-std::pow((x - 2.0 * y - 10.0) / 14.0, 2.0));
                colour = mix(colour, rgb(235, 250, 255), 0.55 * sheen);
                if (y % 4 == 0) colour = mix(colour, rgb(0, 0, 0), 0.08);
            } else {
                const double towardFront = 1.0 - (y - half) / double(half);
                colour = mix(rgb(18, 28, 64), rgb(80, 125, 190), std::pow(towardFront, 3.0));
            }
            canvas.set(x, y, colour);
        }
    }
}

// The maker mark's skin: four quarters (pages, quill, cover, heart); each piece maps its
// front onto its quarter and its sides onto the quarter's lowest strip.
void drawQuillbrookTexture(Canvas& canvas) {
    const int q = canvas.width / 2;
    const int sideStrip = q * 3 / 4;  // local rows from here down are sides
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const int lx = x % q;
            const int ly = y % q;
            const bool right = x >= q;
            const bool bottom = y >= q;
            const bool side = ly >= sideStrip;
            Rgba colour;
            if (!bottom && !right) {  // pages: ruled paper, a red margin line
                colour = rgb(250, 244, 226);
                if (ly % 6 == 0) colour = rgb(200, 212, 235);
                if (lx == 10) colour = rgb(230, 150, 150);
                if (side) colour = rgb(205, 190, 160);
            } else if (!bottom) {  // quill: violet to indigo with light barbs
                colour = mix(rgb(150, 90, 225), rgb(45, 30, 125), (lx + ly) / double(2 * q));
                if (std::fmod(lx + 0.7 * ly, 6.0) < 1.0) colour = mix(colour, rgb(230, 215, 255), 0.45);
                if (side) colour = rgb(40, 25, 95);
            } else if (!right) {  // cover: teal leather, gold edge
                colour = mix(rgb(25, 130, 125), rgb(10, 80, 85), ly / double(q));
                if (lx < 3 || lx >= q - 3 || ly < 3) colour = rgb(215, 175, 70);
                if (side) colour = rgb(8, 55, 60);
            } else {  // heart: crimson, bright at the centre
                const double r = std::hypot(lx - q * 0.45, ly - sideStrip * 0.4) / q;
                colour = mix(rgb(240, 70, 90), rgb(150, 10, 40), r * 1.6);
                if (side) colour = rgb(100, 10, 30);
            }
            canvas.set(x, y, colour);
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
    {"engine basics/Orvane2_logo-tex.png", 128, 128, 3, drawOrvaneLogoTexture},
    {"engine basics/quillbrook-logo-tex.png", 128, 128, 3, drawQuillbrookTexture},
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

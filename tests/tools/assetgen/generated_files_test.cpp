// Checks the files the asset generator wrote into the resource root: sheets whose property lists
// match their textures, complete bitmap fonts, convex body polygons that sit on the drawn obstacles,
// nine-slice frames that stretch cleanly, floor textures that can repeat.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "tools/assetgen/manifest.h"
#include "tools/assetgen/shapes.h"
#include "tools/assetgen/sheet_writer.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

std::string resource(const std::string& rel) { return std::string(PELMORA_RESOURCE_DIR) + "/" + rel; }

// A file that cannot be opened reads as empty text, which then fails the callers' searches and
// counts.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A width of 0 means the picture could not be loaded; callers check for it before relying on the
// size.
struct Png {
    int width = 0, height = 0;
};
Png pngSize(const std::string& path) {
    // Cairo returns a surface object even when loading fails, so the status decides whether the
    // size is read, and the surface is destroyed either way.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    Png p;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        p.width = cairo_image_surface_get_width(s);
        p.height = cairo_image_surface_get_height(s);
    }
    cairo_surface_destroy(s);
    return p;
}

// The value node following <key>name</key> in a plist dict.
pugi::xml_node valueOf(pugi::xml_node dict, const char* name) {
    // A plist dict holds keys and values as alternating siblings. pugixml drops whitespace and
    // comments by default, so the node right after a key is its value.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == name) return k.next_sibling();
    // The null node accepts further lookups and yields empty text or 0, so a missing key ends in a
    // failed expectation and not a crash.
    return {};
}

// A rectangle in texture pixels, from its top left corner.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};
bool parseRect(const std::string& s, Rect& r) {
    // "{{2,4},{60,30}}" fills x 2, y 4, w 60, h 30 and counts 4. A lower count leaves the later
    // fields as they were.
    return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4;
}

const Frame* findFrame(const std::string& name) {
    // Built on the first call and not changed afterwards, so the returned pointers stay valid for
    // the rest of the tests.
    static std::vector<Frame> all = [] {
        std::vector<Frame> f;
        for (const SheetSpec& s : manifest().sheets)
            for (const Frame& x : s.frames()) f.push_back(x);
        return f;
    }();
    for (const Frame& f : all)
        if (f.name == name) return &f;
    return nullptr;
}

// Pixels of a frame as the generator draws it (ARGB32, premultiplied).
struct Picture {
    // Owned by this object: drawn in the constructor, released in the destructor.
    cairo_surface_t* s;
    explicit Picture(const Frame& f) : s(renderPicture(f.width, f.height, f.draw, f.index)) {}
    ~Picture() { cairo_surface_destroy(s); }
    int width() const { return cairo_image_surface_get_width(s); }
    int height() const { return cairo_image_surface_get_height(s); }
    uint32_t at(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(s);
        // The stride counts bytes and may exceed 4 * width, so the row is found in bytes before
        // the cast to 32-bit pixels. Nothing checks the range here; callers keep x and y inside
        // the picture.
        return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x];
    }
    int alpha(int x, int y) const { return int(at(x, y) >> 24); }
};

// Mean difference between neighbouring columns x and x + 1 (wrapping), over every row and channel;
// with `rows` the same between neighbouring rows.
double edgeDifference(const Picture& pic, int at, bool rows) {
    // n counts the pixels along the edge, size the lines across it.
    const int n = rows ? pic.width() : pic.height();
    const int size = rows ? pic.height() : pic.width();
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        uint32_t a = rows ? pic.at(i, at) : pic.at(at, i);
        // The remainder pairs the last line with the first, which is how the wrapped edge is
        // measured.
        uint32_t b = rows ? pic.at(i, (at + 1) % size) : pic.at((at + 1) % size, i);
        // The four shifts pick out blue, green, red and alpha. The casts come before the
        // subtraction because unsigned values would wrap: 10 - 12 has to give -2.
        for (int shift = 0; shift < 32; shift += 8) sum += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
    }
    // Only the pixel count divides the sum, so the four channels add up: a step of 2 in each
    // channel gives 8.
    return sum / n;
}

// A tile repeats without a seam when the step across its wrapped edge is no sharper than the
// sharpest step inside it.
void expectSeamless(const Picture& pic, const std::string& name) {
    for (bool rows : {false, true}) {
        const int size = rows ? pic.height() : pic.width();
        double inside = 0;
        // Stops one short of the last line, so the wrapped pair does not raise the limit it is
        // judged by.
        for (int i = 0; i + 1 < size; ++i) inside = std::max(inside, edgeDifference(pic, i, rows));
        // The slack covers rounding in the drawing. A sharpest inner step of 20 allows 22 at the
        // wrap, and a flat tile, with 0 inside, still allows 1.
        EXPECT_LE(edgeDifference(pic, size - 1, rows), inside * 1.05 + 1.0)
            << name << (rows ? " shows a seam between its bottom and top" : " shows a seam between its right and left");
    }
}

}  // namespace

TEST(Sheets, PropertyListsDescribeTheirTextures) {
    for (const SheetSpec& sheet : manifest().sheets) {
        SCOPED_TRACE(sheet.plistPath);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(resource(sheet.plistPath).c_str()));
        pugi::xml_node root = doc.child("plist").child("dict");
        pugi::xml_node meta = valueOf(root, "metadata");
        EXPECT_EQ(std::string(valueOf(meta, "format").text().get()), "2");
        std::string texture = valueOf(meta, "textureFileName").text().get();
        // The texture name is relative to the folder of the plist, not to the resource root.
        fs::path texturePath = fs::path(resource(sheet.plistPath)).parent_path() / texture;
        Png png = pngSize(texturePath.string());
        ASSERT_GT(png.width, 0) << texturePath;
        int w = 0, h = 0;
        // Text that does not match leaves both at 0, which cannot equal the size of a loaded
        // picture.
        std::sscanf(valueOf(meta, "size").text().get(), "{%d,%d}", &w, &h);
        EXPECT_EQ(w, png.width);
        EXPECT_EQ(h, png.height);

        pugi::xml_node frames = valueOf(root, "frames");
        // The rectangles seen so far; each new one is tested against them, so every pair is
        // compared once.
        std::vector<Rect> rects;
        size_t listed = 0;
        for (const Frame& f : sheet.frames()) {
            pugi::xml_node entry = valueOf(frames, f.name.c_str());
            ASSERT_TRUE(entry) << f.name;
            Rect r;
            ASSERT_TRUE(parseRect(valueOf(entry, "frame").text().get(), r)) << f.name;
            // The manifest gives sizes in points and the plist in pixels, hence the conversion.
            EXPECT_EQ(r.w, pixelsFor(f.width)) << f.name;
            EXPECT_EQ(r.h, pixelsFor(f.height)) << f.name;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= png.width && r.y + r.h <= png.height) << f.name;
            // A plist boolean is an empty element, so its value is the element's name and not its
            // text.
            EXPECT_EQ(std::string(valueOf(entry, "rotated").name()), "false") << f.name;
            for (const Rect& o : rects)
                EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h)
                    << f.name << " overlaps another frame";
            rects.push_back(r);
            ++listed;
        }
        // Every manifest frame was found above, so with distinct names a higher count here can
        // only come from extra entries.
        size_t entries = 0;
        for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) ++entries;
        EXPECT_EQ(entries, listed) << "the plist lists frames the manifest does not";
    }
}

TEST(Fonts, CoverPrintableAsciiOnOnePage) {
    for (const FontSpec& font : manifest().fonts) {
        SCOPED_TRACE(font.path);
        std::istringstream in(readText(resource(font.path)));
        std::string line, page;
        int scaleW = 0, scaleH = 0, lineHeight = 0, base = 0, pages = 0;
        std::map<int, Rect> chars;
        while (std::getline(in, line)) {
            // rfind with position 0 tests whether the line starts with the word. The trailing
            // space matters: "char " does not match the "chars" count line.
            if (line.rfind("common ", 0) == 0) {
                // The fields are read in this order; one out of place stops the scan and leaves
                // the rest at 0, which the checks below catch for the page count and scale.
                std::sscanf(line.c_str(), "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d", &lineHeight,
                            &base, &scaleW, &scaleH, &pages);
            } else if (line.rfind("page ", 0) == 0) {
                size_t q = line.find("file=\"");
                // The 6 skips file=" and the last quote on the line ends the name, so file="a.png"
                // gives a.png.
                page = line.substr(q + 6, line.rfind('"') - q - 6);
            } else if (line.rfind("char ", 0) == 0) {
                int id;
                Rect r;
                std::sscanf(line.c_str(), "char id=%d x=%d y=%d width=%d height=%d", &id, &r.x, &r.y, &r.w, &r.h);
                chars[id] = r;
            }
        }
        EXPECT_EQ(pages, 1);
        EXPECT_GT(lineHeight, 0);
        EXPECT_LE(base, lineHeight);
        Png png = pngSize((fs::path(resource(font.path)).parent_path() / page).string());
        EXPECT_EQ(png.width, scaleW);
        EXPECT_EQ(png.height, scaleH);
        for (int id = 32; id <= 126; ++id) {
            // Checked before the lookup below, because operator[] would insert an empty rectangle
            // for a missing glyph.
            ASSERT_TRUE(chars.count(id)) << "missing glyph " << id;
            const Rect& r = chars[id];
            EXPECT_TRUE(r.x + r.w <= scaleW && r.y + r.h <= scaleH) << id;
            // A space has nothing to draw, so its rectangle may be empty.
            if (id != ' ') {
                EXPECT_GT(r.w * r.h, 0) << "empty glyph " << char(id);
            }
        }
    }
}

TEST(Bodies, AreConvexPolygonsOnTheDrawnObstacles) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(resource("data/enemy.plist").c_str()));
    pugi::xml_node root = doc.child("plist").child("dict");
    double ptm = valueOf(valueOf(root, "metadata"), "ptm_ratio").text().as_double();
    EXPECT_DOUBLE_EQ(ptm * 2, 64.0) << "a metre is 32 points, 64 pixels at content scale 2";
    pugi::xml_node bodies = valueOf(root, "bodies");
    for (const char* name : {"main_enemy_2", "main_enemy_3_1", "main_enemy_5", "main_enemy_6", "main_enemy_7",
                             "main_enemy_10"}) {
        SCOPED_TRACE(name);
        pugi::xml_node body = valueOf(bodies, name);
        ASSERT_TRUE(body);
        const Frame* frame = findFrame(std::string(name) + ".png");
        ASSERT_NE(frame, nullptr);
        // The frame is drawn afresh from the manifest, so picture coordinates need no offset into
        // the sheet.
        Picture pic(*frame);
        int polygons = 0;
        for (pugi::xml_node fixture : valueOf(body, "fixtures").children("dict")) {
            EXPECT_EQ(std::string(valueOf(fixture, "fixture_type").text().get()), "POLYGON");
            for (pugi::xml_node poly : valueOf(fixture, "polygons").children("array")) {
                std::vector<std::pair<double, double>> v;
                for (pugi::xml_node pt : poly.children("string")) {
                    double x, y;
                    ASSERT_EQ(std::sscanf(pt.text().get(), "{%lf,%lf}", &x, &y), 2);
                    v.push_back({x, y});
                }
                ASSERT_GE(v.size(), 3u);
                EXPECT_LE(v.size(), 8u) << "Box2D polygons hold at most 8 vertices";
                double cx = 0, cy = 0;
                for (size_t i = 0; i < v.size(); ++i) {
                    // Three corners in a row, wrapping at the end so that the closing edges are
                    // tested too.
                    auto a = v[i], b = v[(i + 1) % v.size()], c = v[(i + 2) % v.size()];
                    // The cross product of edges ab and bc is positive for a left turn with y up.
                    // Corners (0,0), (1,0), (1,1) give 1 * 1 - 0 * 0 = 1; a straight run or a
                    // repeated corner gives 0 and fails.
                    double cross = (b.first - a.first) * (c.second - b.second) - (b.second - a.second) * (c.first - b.first);
                    EXPECT_GT(cross, 0) << "not convex and counter-clockwise";
                    // Adds up the mean of the corners, which lies inside any convex polygon and is
                    // complete only after this loop.
                    cx += a.first / v.size();
                    cy += a.second / v.size();
                }
                // The polygon must lie on the picture: its centre and points near its corners are
                // opaque (pixels from the frame's centre, y up).
                for (auto [x, y] : v)
                    for (double t : {0.0, 0.8}) {
                        // t = 0 is the centre and t = 0.8 four fifths of the way to the corner,
                        // clear of rounded or smoothed tips. With the centre at 0, a corner at x =
                        // 40 is sampled at 32.
                        double px = cx + (x - cx) * t, py = cy + (y - cy) * t;
                        // Picture rows run downwards, so y is subtracted: in a picture 100 pixels
                        // high, py = 30 falls on row 20.
                        int ix = int(std::lround(pic.width() / 2.0 + px)), iy = int(std::lround(pic.height() / 2.0 - py));
                        // Must stop the test, as reading alpha outside the picture would leave its
                        // memory.
                        ASSERT_TRUE(ix >= 0 && iy >= 0 && ix < pic.width() && iy < pic.height()) << px << "," << py;
                        EXPECT_GT(pic.alpha(ix, iy), 128) << "polygon point " << px << "," << py << " off the picture";
                    }
                ++polygons;
            }
        }
        // A body without polygons would pass the loops untested.
        EXPECT_GT(polygons, 0);
    }
}

TEST(NineSlices, StretchWithoutChangingTheirLook) {
    // Border stripes stretch along x between 5-point caps; the gate bar along y between 4-point caps.
    for (const char* name : {"line_texture_blue_1.png", "line_texture_blue_2.png", "line_texture_blue_3.png",
                             "line_texture_pink_2.png", "line_texture_yellow_3.png"}) {
        const Frame* f = findFrame(name);
        ASSERT_NE(f, nullptr) << name;
        Picture pic(*f);
        // At 2 pixels per point the 5-point cap fills columns 0 to 9. Columns 10 to 25 must all
        // equal column 10, so stretching repeats identical columns.
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 10; x < 26; ++x) ASSERT_EQ(pic.at(x, y), pic.at(10, y)) << name << " at " << x << "," << y;
    }
    const Frame* bar = findFrame("main_enemy_4_2.png");
    ASSERT_NE(bar, nullptr);
    Picture pic(*bar);
    // The 4-point cap fills rows 0 to 7; rows 8 to 91 must equal row 8 in each column.
    for (int x = 0; x < pic.width(); ++x)
        for (int y = 8; y < 92; ++y) ASSERT_EQ(pic.at(x, y), pic.at(x, 8)) << "gate bar at " << x << "," << y;
}

TEST(Images, CourseTexturesTileWithoutASeam) {
    for (const ImageSpec& image : manifest().images)
        if (image.path.find("background_texture") != std::string::npos) {
            // These textures are single images outside the sheets, so a frame is built around the
            // drawing function to render them like the others.
            Frame f{image.path, image.width, image.height, 0, image.draw};
            expectSeamless(Picture(f), image.path);
        }
    // The tiles main_back_1b to main_back_10b come from the sheets.
    for (int i = 1; i <= 10; ++i) {
        std::string name = "main_back_" + std::to_string(i) + "b.png";
        const Frame* f = findFrame(name);
        ASSERT_NE(f, nullptr) << name;
        expectSeamless(Picture(*f), name);
    }
}

TEST(Images, FloorTexturesHavePowerOfTwoSides) {
    for (const char* name : {"images/background_texture_1.png", "images/background_texture_2.png"}) {
        Png png = pngSize(resource(name));
        ASSERT_GT(png.width, 0) << name;
        // A power of two shares no bit with the number below it: 256 & 255 is 0, while 384 & 383
        // is 256. Some OpenGL ES implementations repeat a texture only with such sides.
        EXPECT_EQ(png.width & (png.width - 1), 0) << name;
        EXPECT_EQ(png.height & (png.height - 1), 0) << name;
    }
}

TEST(Data, ParticleAndShadersAreUsable) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(resource("particle/ending_particle.plist").c_str()));
    pugi::xml_node root = doc.child("plist").child("dict");
    // A missing key reads as 0, so these comparisons also prove that the keys are there.
    EXPECT_GT(valueOf(root, "maxParticles").text().as_int(), 0);
    EXPECT_GT(valueOf(root, "duration").text().as_double(), 0);
    EXPECT_GT(valueOf(root, "particleLifespan").text().as_double(), 0);
    std::string texture = valueOf(root, "textureFileName").text().get();
    // The texture is looked up beside the particle plist.
    EXPECT_GT(pngSize(resource("particle/" + texture)).width, 0) << texture;

    std::string vsh = readText(resource("data/gray.vsh")), fsh = readText(resource("data/gray.fsh"));
    // The shaders are searched as text, not compiled.
    for (const char* attribute : {"a_position", "a_color", "a_texCoord"}) EXPECT_NE(vsh.find(attribute), std::string::npos);
    EXPECT_NE(fsh.find("gl_FragColor"), std::string::npos);
}

// Text data the game loads: body definitions, the particle burst and the grey shader pair.
#include "tools/assetgen/data_files.h"

#include <cstdio>
#include <sstream>

#include "tools/assetgen/shapes.h"

namespace assetgen {

namespace {
// Builds the property lists and shader sources as whole strings in memory; nothing here touches
// the disk. Both lists start from one shared header that opens the plist element, and each builder
// closes what it opened. Numbers pass through one formatter that keeps at most four decimals and
// drops trailing zeros and a bare point, so 270 gives "270", 0.55 gives "0.55" and -0.00001 gives
// "0". The two shader strings form a pair joined by their varying names.
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

// Leaves the plist element open, so whatever is appended must end with the closing plist tag.
const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
}  // namespace

// Turns the shapes from enemyBodies() into one dictionary entry per body, then adds a metadata
// block with the ratio between pixels and physics units.
std::string enemyBodyPlist() {
    std::ostringstream o;
    o << kHeader << "<dict>\n    <key>bodies</key>\n    <dict>\n";
    // The body's name becomes its dictionary key, so two bodies with the same name would produce
    // the same key twice. The name is written as it stands and must hold no XML markup characters.
    for (const BodyShape& body : enemyBodies()) {
        o << "        <key>" << body.name << "</key>\n        <dict>\n"
          << "            <key>anchorpoint</key>\n            <string>{0.5,0.5}</string>\n"
          << "            <key>fixtures</key>\n            <array>\n"
          << "                <dict>\n"
          << "                    <key>density</key>\n                    <real>1</real>\n"
          << "                    <key>filter_categoryBits</key>\n                    <integer>8</integer>\n"
          << "                    <key>filter_groupIndex</key>\n                    <integer>0</integer>\n"
          << "                    <key>filter_maskBits</key>\n                    <integer>34</integer>\n"
          << "                    <key>fixture_type</key>\n                    <string>POLYGON</string>\n"
          << "                    <key>friction</key>\n                    <real>0.2</real>\n"
          << "                    <key>isSensor</key>\n                    <true/>\n"
          << "                    <key>polygons</key>\n                    <array>\n";
        // A body may consist of several polygons; each gets its own inner array within the single
        // fixture. Points are doubled on output, so a point at (1.5, -3) is written as {3,-6}, and
        // their order is kept.
        for (const Polygon& poly : body.polygons) {
            o << "                        <array>\n";
            // Pixels (content scale 2) from the body's origin at the frame's centre, y up.
            for (const Point& p : poly)
                o << "                            <string>{" << num(p.x * 2) << "," << num(p.y * 2)
                  << "}</string>\n";
            o << "                        </array>\n";
        }
        // Closes, from the inside out, the polygon list, the fixture, the fixture array and the
        // body. These tags must mirror the ones opened at the top of the loop.
        o << "                    </array>\n"
          << "                    <key>restitution</key>\n                    <real>0</real>\n"
          << "                </dict>\n"
          << "            </array>\n        </dict>\n";
    }
    // Ends the bodies dictionary before metadata opens, which makes the two siblings under the
    // root.
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>1</integer>\n"
      << "        <key>ptm_ratio</key>\n        <real>" << num(kPtmRatio) << "</real>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

// Writes a flat dictionary from a table of numeric settings, with the texture name added by hand
// at the end.
std::string endingParticlePlist() {
    // Confetti that bursts from just above the screen and rains down over the result.
    struct Entry {
        const char* key;
        // Holds integer settings too; they are cast back to int when written.
        double value;
        // Picks the tag: integer when true, real when false.
        bool integer;
    };
    // Rows are sorted by key. Each start colour channel and its variance add up to 1 (0.65 + 0.35,
    // 0.6 + 0.4, 0.55 + 0.45), so changing one of a pair alone shifts the brightest tint away from
    // full.
    const Entry entries[] = {
        {"angle", 270, false},
        {"angleVariance", 35, false},
        {"blendFuncDestination", 771, true},  // one minus source alpha
        {"blendFuncSource", 770, true},       // source alpha
        {"duration", 1.2, false},
        {"emitterType", 0, true},             // gravity mode
        {"finishColorAlpha", 0, false},
        {"finishColorBlue", 1, false},
        {"finishColorGreen", 1, false},
        {"finishColorRed", 1, false},
        {"finishColorVarianceAlpha", 0, false},
        {"finishColorVarianceBlue", 0, false},
        {"finishColorVarianceGreen", 0, false},
        {"finishColorVarianceRed", 0, false},
        {"finishParticleSize", 10, false},
        {"finishParticleSizeVariance", 4, false},
        {"gravityx", 0, false},
        {"gravityy", -160, false},
        {"maxParticles", 140, true},
        {"maxRadius", 0, false},
        {"maxRadiusVariance", 0, false},
        {"minRadius", 0, false},
        {"minRadiusVariance", 0, false},
        {"particleLifespan", 3.6, false},
        {"particleLifespanVariance", 0.8, false},
        {"radialAccelVariance", 0, false},
        {"radialAcceleration", 0, false},
        {"rotatePerSecond", 0, false},
        {"rotatePerSecondVariance", 0, false},
        {"rotationEnd", 540, false},
        {"rotationEndVariance", 360, false},
        {"rotationStart", 0, false},
        {"rotationStartVariance", 180, false},
        {"sourcePositionVariancex", 170, false},
        {"sourcePositionVariancey", 20, false},
        {"sourcePositionx", 0, false},  // offsets from where the game puts the system
        {"sourcePositiony", 0, false},
        {"speed", 140, false},
        {"speedVariance", 80, false},
        {"startColorAlpha", 1, false},
        {"startColorBlue", 0.55, false},
        {"startColorGreen", 0.6, false},
        {"startColorRed", 0.65, false},
        {"startColorVarianceAlpha", 0, false},
        {"startColorVarianceBlue", 0.45, false},
        {"startColorVarianceGreen", 0.4, false},
        {"startColorVarianceRed", 0.35, false},
        {"startParticleSize", 16, false},
        {"startParticleSizeVariance", 6, false},
        {"tangentialAccelVariance", 30, false},
        {"tangentialAcceleration", 0, false},
    };
    std::ostringstream o;
    o << kHeader << "<dict>\n";
    for (const Entry& e : entries) {
        o << "    <key>" << e.key << "</key>\n";
        // The cast cuts off any fraction, so only whole values should carry the integer flag: 771
        // becomes an integer element, while 1.2 stays a real.
        if (e.integer)
            o << "    <integer>" << int(e.value) << "</integer>\n";
        else
            o << "    <real>" << num(e.value) << "</real>\n";
    }
    // A string does not fit the numeric table, so this key is written separately. It names the
    // image by file name alone, without a folder.
    o << "    <key>textureFileName</key>\n    <string>ending_particle.png</string>\n";
    o << "</dict>\n</plist>\n";
    return o.str();
}

// The varying names and types declared here must match those in grayFragmentShader(), or the two
// will not link into one program.
std::string grayVertexShader() {
    // Each literal needs its own line break: without the first one, the leading comment would
    // swallow the declaration after it.
    return "// Passes position, colour and texture coordinate through for the grey fragment shader.\n"
           "attribute vec4 a_position;\n"
           "attribute vec4 a_color;\n"
           "attribute vec2 a_texCoord;\n"
           "\n"
           "uniform mat4 u_MVPMatrix;\n"
           "\n"
           "varying vec4 v_fragmentColor;\n"
           "varying vec2 v_texCoord;\n"
           "\n"
           "void main()\n"
           "{\n"
           "    gl_Position = u_MVPMatrix * a_position;\n"
           "    v_fragmentColor = a_color;\n"
           "    v_texCoord = a_texCoord;\n"
           "}\n";
}

// Multiplies the texel by the vertex colour first, then weighs the channels into one grey. The
// weights add up to 1, so white stays white, while pure red (1, 0, 0) becomes 0.299 in all three
// channels.
std::string grayFragmentShader() {
    // The precision line sits behind GL_ES because OpenGL ES gives fragment shaders no default
    // float precision. Preprocessor directives must stay on lines of their own.
    return "// Draws the texture in shades of grey (luma of the tinted colour), keeping its alpha.\n"
           "#ifdef GL_ES\n"
           "precision mediump float;\n"
           "#endif\n"
           "\n"
           "varying vec4 v_fragmentColor;\n"
           "varying vec2 v_texCoord;\n"
           "\n"
           "uniform sampler2D u_texture;\n"
           "\n"
           "void main()\n"
           "{\n"
           "    vec4 c = texture2D(u_texture, v_texCoord) * v_fragmentColor;\n"
           "    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n"
           "    gl_FragColor = vec4(g, g, g, c.a);\n"
           "}\n";
}

}  // namespace assetgen

// Writes every file of the manifest below a resource root, and draws the contact sheet.
#include "tools/assetgen/generator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>

#include "tools/assetgen/font_writer.h"
#include "tools/assetgen/mp3_writer.h"
#include "tools/assetgen/sheet_writer.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {
// Turns a manifest into files on disk and can also lay its pictures out on one overview image.
// Sheets, sounds, fonts and images are produced in parallel jobs; plain data and copied files
// follow on the calling thread once those jobs have ended. Failures are collected rather than
// stopping the run, through a reporter that locks the shared error list. Text and encoded sound
// share one writer, which creates the parent folder and works in binary mode so bytes reach the
// file unchanged.
bool writeText(const std::string& path, const std::string& text, std::string& error) {
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        error = path + ": cannot write";
        return false;
    }
    return true;
}

// Synthesises the samples, encodes them and hands the bytes to writeText. Looping sounds are
// encoded with the higher setting, 128 against 112.
bool writeSound(const SoundSpec& sound, const std::string& root, std::string& error) {
    std::vector<float> samples = sound.synth();
    std::vector<unsigned char> mp3;
    if (!encodeMp3(samples, sound.loops ? 128 : 112, mp3, error)) {
        error = sound.path + ": " + error;
        return false;
    }
    std::string path = root + "/" + sound.path;
    // Building the string from a range keeps zero bytes, which a C string would stop at.
    return writeText(path, std::string(mp3.begin(), mp3.end()), error);
}
}  // namespace

bool generateAll(const Manifest& manifest, const GenerateOptions& options, std::vector<std::string>& errors) {
    const std::string& root = options.root;
    fs::create_directories(root);
    std::mutex lock;
    // Called from several threads at once, hence the lock around the push. The message is ignored
    // when ok is true.
    auto report = [&](bool ok, const std::string& error) {
        if (ok) return;
        std::lock_guard<std::mutex> guard(lock);
        errors.push_back(error);
    };

    // Each job writes its own files, so they run side by side; the output does not depend on order.
    std::vector<std::future<void>> jobs;
    // Every sheet gets its own thread and its own copy of the spec. The other captures are
    // references to locals and parameters, which must outlive the jobs, so the jobs are waited for
    // below.
    for (const SheetSpec& sheet : manifest.sheets)
        jobs.push_back(std::async(std::launch::async, [&, sheet] {
            std::string e;
            // The reporter takes e by reference, so it sees the text writeSheet stored there
            // whichever argument is evaluated first.
            report(writeSheet(sheet, root, e), e);
        }));
    for (const SoundSpec& sound : manifest.sounds)
        jobs.push_back(std::async(std::launch::async, [&, sound] {
            std::string e;
            report(writeSound(sound, root, e), e);
        }));
    // All fonts share one job and are written one after another; a failed font does not keep the
    // next from being tried.
    jobs.push_back(std::async(std::launch::async, [&] {
        for (const FontSpec& font : manifest.fonts) {
            std::string e;
            report(writeBitmapFont(font, root, e), e);
        }
    }));
    jobs.push_back(std::async(std::launch::async, [&] {
        for (const ImageSpec& image : manifest.images) {
            std::string e;
            cairo_surface_t* s = renderPicture(image.width, image.height, image.draw, 0);
            report(writePng(s, root + "/" + image.path, e), e);
            cairo_surface_destroy(s);
        }
    }));
    // Waits for each job and rethrows an exception that escaped from it. After this loop no other
    // thread touches the error list.
    for (auto& job : jobs) job.get();

    for (const DataSpec& data : manifest.data) {
        std::string e;
        report(writeText(root + "/" + data.path, data.contents(), e), e);
    }
    for (const CopySpec& copy : manifest.copies) {
        auto source = options.sources.find(copy.sourceOption);
        // A copy without a given source is recorded as an error and skipped, and the remaining
        // copies still run.
        if (source == options.sources.end()) {
            errors.push_back(copy.path + ": no source given (" + copy.sourceOption + " FILE)");
            continue;
        }
        std::error_code ec;
        fs::create_directories(fs::path(root + "/" + copy.path).parent_path());
        // Replaces a file from an earlier run. The error_code overload reports a failure through
        // ec instead of throwing.
        fs::copy_file(source->second, root + "/" + copy.path, fs::copy_options::overwrite_existing, ec);
        if (ec) errors.push_back(copy.path + ": cannot copy " + source->second + ": " + ec.message());
    }
    // Jobs finish in varying order, so sorting makes the list the same from run to run. The result
    // is false also when the caller passed in a list that already held errors.
    std::sort(errors.begin(), errors.end());
    return errors.empty();
}

// Draws the selected frames and images in a grid, each above its name, and saves the grid as one
// PNG.
bool writeContactSheet(const Manifest& manifest, const std::string& path, const std::string& filter,
                       std::string& error) {
    struct Item {
        std::string name;
        double w, h;
        DrawFn draw;
        int index;
    };
    std::vector<Item> items;
    for (const SheetSpec& sheet : manifest.sheets)
        for (const Frame& f : sheet.frames()) items.push_back({f.name, f.width, f.height, f.draw, f.index});
    for (const ImageSpec& i : manifest.images) items.push_back({i.path, i.width, i.height, i.draw, 0});
    // Keeps items whose name contains the filter text, with case counting; an empty filter keeps
    // everything.
    if (!filter.empty())
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const Item& i) { return i.name.find(filter) == std::string::npos; }),
                    items.end());

    // At most ten columns, and at least one so that the divisions below never divide by zero when
    // the filter leaves nothing.
    const int cell = 170, label = 26, columns = std::max(1, std::min(10, int(items.size())));
    // Rounds up: 23 items in 10 columns give (23 + 9) / 10 = 3 rows.
    const int rows = int((items.size() + columns - 1) / columns);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cell, rows * (cell + label));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.94, 0.96);
    cairo_paint(cr);
    for (size_t k = 0; k < items.size(); ++k) {
        const Item& item = items[k];
        // Item 12 in a ten-column grid lands in column 2, row 1, at x 340 and y 196.
        double x0 = double(k % columns) * cell, y0 = double(k / columns) * (cell + label);
        // Checks behind each picture show its transparency.
        for (int i = 0; i < cell / 10; ++i)
            for (int j = 0; j < cell / 10; ++j)
                if ((i + j) % 2) cairo_rectangle(cr, x0 + i * 10, y0 + j * 10, 10, 10);
        // The loops only gathered squares into one path; this colour fills them all at once.
        cairo_set_source_rgb(cr, 0.85, 0.87, 0.9);
        cairo_fill(cr);
        cairo_surface_t* pic = renderPicture(item.w, item.h, item.draw, item.index);
        double pw = cairo_image_surface_get_width(pic), ph = cairo_image_surface_get_height(pic);
        // Shrinks large pictures and never enlarges small ones. A picture 320 wide gets 160 / 320
        // = 0.5, leaving a margin of 5 on each side.
        double scale = std::min(1.0, (cell - 10) / std::max(pw, ph));
        cairo_save(cr);
        // Centres the scaled picture in its cell. The shift comes before the scale so that it
        // stays in sheet pixels.
        cairo_translate(cr, x0 + (cell - pw * scale) / 2, y0 + (cell - ph * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, pic, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(pic);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        double size = 11;
        cairo_set_font_size(cr, size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, item.name.c_str(), &ext);
        // Shrinks the type for a name that is too wide: an advance of 332 against the 166
        // available halves the size to 5.5.
        if (ext.x_advance > cell - 4) {
            size *= (cell - 4) / ext.x_advance;
            cairo_set_font_size(cr, size);
        }
        cairo_set_source_rgb(cr, 0.1, 0.12, 0.2);
        cairo_move_to(cr, x0 + 2, y0 + cell + 16);
        cairo_show_text(cr, item.name.c_str());
    }
    cairo_destroy(cr);
    bool ok = writePng(sheet, path, error);
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace assetgen

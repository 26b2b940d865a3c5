/*
 * Draws a list of labelled sprites onto one cairo surface and saves it as a PNG. Entries fill the
 * grid row by row; each cell gets its checkered ground first, then the sprite with its nine-slice
 * guides or else a cross, then the label. toSurface converts a picture to cairo's pixel format
 * just before it is drawn, and that copy is released right after. Success is judged by the status
 * of the final PNG write.
 */
#include "platform/art/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace sw {
namespace {

// Copies straight-alpha RGBA bytes into a new premultiplied surface, which the caller must
// destroy.
cairo_surface_t* toSurface(const Image& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    // Cairo asks for a flush before its pixels are written directly and for mark_dirty afterwards.
    cairo_surface_flush(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(d + size_t(y) * stride);
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            uint32_t a = p[3];
            // Multiplies a channel by alpha with rounding: 200 at alpha 128 gives (25600 + 127) /
            // 255 = 100.
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

bool writeContactSheet(const std::vector<ContactEntry>& entries, const std::string& file, int columns, int cell) {
    columns = std::max(1, columns);
    const int labelH = 34, pad = 10;
    // Rounds up: 7 entries in 6 columns give (7 + 5) / 6 = 2 rows.
    int rows = int((entries.size() + size_t(columns) - 1) / size_t(columns));
    // One pad precedes each cell and one follows the last: 6 columns of 200 give 6 * 210 + 10 =
    // 1270 pixels. An empty list still gets the height of one row.
    int w = columns * (cell + pad) + pad, h = std::max(1, rows) * (cell + labelH + pad) + pad;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.13, 0.12, 0.14);
    cairo_paint(cr);
    for (size_t i = 0; i < entries.size(); ++i) {
        int cx = pad + int(i % size_t(columns)) * (cell + pad);
        int cy = pad + int(i / size_t(columns)) * (cell + labelH + pad);
        // Checkered cell so transparency reads.
        for (int ty = 0; ty < cell; ty += 16)
            for (int tx = 0; tx < cell; tx += 16) {
                bool odd = ((tx + ty) / 16) % 2;
                cairo_set_source_rgb(cr, odd ? 0.30 : 0.36, odd ? 0.30 : 0.36, odd ? 0.33 : 0.39);
                // Tiles are cut at the cell's edge: in a cell of 200 the tile at 192 is 8 wide.
                cairo_rectangle(cr, cx + tx, cy + ty, std::min(16, cell - tx), std::min(16, cell - ty));
                cairo_fill(cr);
            }
        const ContactEntry& e = entries[i];
        std::string label = e.label;
        if (e.sprite && !e.sprite->image.empty()) {
            const Image& img = e.sprite->image;
            // The smallest ratio wins so that both sides fit: 400x100 in a cell of 200 gives
            // min(0.5, 2, 2) = 0.5.
            double s = std::min({double(cell) / img.width, double(cell) / img.height, 2.0});
            cairo_surface_t* src = toSurface(img);
            cairo_save(cr);
            // Centres the scaled picture: the 400x100 one is 50 high, so it starts (200 - 50) / 2
            // = 75 down.
            cairo_translate(cr, cx + (cell - img.width * s) / 2, cy + (cell - img.height * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, src, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(src);
            if (e.sprite->border) {
                // Nine-slice guides.
                const SliceBorder& b = *e.sprite->border;
                double ox = cx + (cell - img.width * s) / 2, oy = cy + (cell - img.height * s) / 2;
                cairo_set_source_rgba(cr, 0.2, 1.0, 0.9, 0.6);
                cairo_set_line_width(cr, 1);
                // Borders count the picture's own pixels, so they scale by s with it; right and
                // bottom are measured from the far edges.
                double xs[2] = {ox + b.left * s, ox + (img.width - b.right) * s};
                double ys[2] = {oy + b.top * s, oy + (img.height - b.bottom) * s};
                for (double x : xs) {
                    // At a whole x the half-pixel shift makes the line fill one pixel column
                    // instead of half covering two.
                    cairo_move_to(cr, x + 0.5, oy);
                    cairo_line_to(cr, x + 0.5, oy + img.height * s);
                }
                for (double y : ys) {
                    cairo_move_to(cr, ox, y + 0.5);
                    cairo_line_to(cr, ox + img.width * s, y + 0.5);
                }
                // One stroke for all four lines, so the translucent colour is not laid twice where
                // they cross.
                cairo_stroke(cr);
            }
            label += "  " + std::to_string(img.width) + "x" + std::to_string(img.height);
        } else {
            cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
            cairo_set_line_width(cr, 4);
            cairo_move_to(cr, cx + 20, cy + 20);
            cairo_line_to(cr, cx + cell - 20, cy + cell - 20);
            cairo_move_to(cr, cx + cell - 20, cy + 20);
            cairo_line_to(cr, cx + 20, cy + cell - 20);
            cairo_stroke(cr);
        }
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        cairo_set_source_rgb(cr, 0.92, 0.9, 0.85);
        // Long paths wrap at the last slash so the label stays inside its cell.
        size_t slash = label.rfind('/');
        std::string first = label, second;
        // The pixel size is already part of the label, so it counts towards the 30 and moves to
        // the second line. A label without a slash stays on one line at any length.
        if (label.size() > 30 && slash != std::string::npos) {
            first = label.substr(0, slash + 1);
            second = label.substr(slash + 1);
        }
        cairo_move_to(cr, cx, cy + cell + 14);
        cairo_show_text(cr, first.c_str());
        if (!second.empty()) {
            cairo_move_to(cr, cx, cy + cell + 28);
            cairo_show_text(cr, second.c_str());
        }
    }
    cairo_destroy(cr);
    cairo_status_t st = cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
    if (st != CAIRO_STATUS_SUCCESS) {
        log::error("contact sheet " + file + ": " + cairo_status_to_string(st));
        return false;
    }
    return true;
}

}  // namespace sw

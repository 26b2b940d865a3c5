// PNG files of straight-alpha RGBA images, through cairo.
#include <cairo.h>

#include <algorithm>

#include "platform/art/VectorArt.h"
#include "platform/core/Log.h"

namespace sw {

// Premultiplies the image into a temporary cairo surface and has cairo encode that. The surface is
// destroyed before the status is examined, so both outcomes release it.
bool writePng(const Image& image, const std::filesystem::path& file) {
    // The byte count has to match the dimensions, since the loop reads four bytes per pixel.
    if (image.empty() || image.rgba.size() != size_t(image.width) * image.height * 4) {
        log::error("writePng " + file.string() + ": empty image");
        return false;
    }
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(surf);
    unsigned char* dst = cairo_image_surface_get_data(surf);
    int stride = cairo_image_surface_get_stride(surf);
    for (int y = 0; y < image.height; ++y) {
        // Rows step by cairo's stride, which may be wider than width * 4.
        auto* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.at(x, y);
            uint32_t a = p[3];
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(surf);
    cairo_status_t st = cairo_surface_write_to_png(surf, file.string().c_str());
    cairo_surface_destroy(surf);
    if (st != CAIRO_STATUS_SUCCESS) {
        log::error("writePng " + file.string() + ": " + cairo_status_to_string(st));
        return false;
    }
    return true;
}

// Failure is not logged here and leaves out untouched, because out is filled only after the file
// has decoded.
bool readPng(const std::filesystem::path& file, Image& out) {
    cairo_surface_t* surf = cairo_image_surface_create_from_png(file.string().c_str());
    // Cairo hands back an error surface rather than null, and it is destroyed like any other.
    if (cairo_surface_status(surf) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surf);
        return false;
    }
    cairo_surface_t* argb = surf;
    // Other formats are painted onto an ARGB32 surface so the loop below meets one pixel layout.
    // surf is released here; otherwise argb is surf itself, so a single destroy at the end suits
    // both cases.
    if (cairo_image_surface_get_format(surf) != CAIRO_FORMAT_ARGB32) {
        int w = cairo_image_surface_get_width(surf), h = cairo_image_surface_get_height(surf);
        argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, surf, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surf);
    }
    cairo_surface_flush(argb);
    out.width = cairo_image_surface_get_width(argb);
    out.height = cairo_image_surface_get_height(argb);
    out.rgba.resize(size_t(out.width) * out.height * 4);
    const unsigned char* src = cairo_image_surface_get_data(argb);
    int stride = cairo_image_surface_get_stride(argb);
    for (int y = 0; y < out.height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * stride);
        for (int x = 0; x < out.width; ++x) {
            uint32_t p = row[x], a = p >> 24;
            uint8_t* o = out.at(x, y);
            // Undoes the premultiplication: a stored 100 at alpha 128 gives (25500 + 64) / 128 =
            // 199, so a colour written as 200 can come back slightly off. Alpha 0 has no colour
            // left to recover and gives 0; the cap keeps the result within a byte.
            auto un = [a](uint32_t c) { return uint8_t(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
            o[0] = un((p >> 16) & 255);
            o[1] = un((p >> 8) & 255);
            o[2] = un(p & 255);
            o[3] = uint8_t(a);
        }
    }
    cairo_surface_destroy(argb);
    return true;
}

}  // namespace sw

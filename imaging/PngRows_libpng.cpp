// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PngRows.h"

#include <QtGlobal>

#include <png.h>

#include <cstring>
#include <vector>

namespace {

struct Source
{
    const QByteArray* bytes;
    qsizetype at;
};

void readBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (qsizetype(count) > source->bytes->size() - source->at)
        png_error(png, "truncated");
    std::memcpy(out, source->bytes->constData() + source->at, count);
    source->at += qsizetype(count);
}

// Everything that lives across setjmp is made before it: a longjmp from libpng skips destructors.
bool readRows(png_structp png, png_infop info, Source& source, std::vector<png_byte>& line,
    const std::function<void(const QRgb*)>& row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, readBytes);
#ifdef PNG_IGNORE_ADLER32
    // The pictures are the executable's own; the zlib checksum costs a sizeable share of the inflating.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return false; // rows come in passes; not worth streaming
    // Any PNG to 8-bit red, green, blue, alpha; the frame pictures are that already and need no transformation.
    png_set_expand(png);
    // Rounded, not cut to the high byte: the same 8-bit values Qt's reader gives.
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != width * 4)
        return false;
    line.resize(std::size_t(width) * 4);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, line.data(), nullptr);
        row(reinterpret_cast<const QRgb*>(line.data()));
    }
    return true;
}

bool readHeader(png_structp png, png_infop info, Source& source, QSize& size)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, readBytes);
    png_read_info(png, info);
    size = QSize(int(png_get_image_width(png, info)), int(png_get_image_height(png, info)));
    return true;
}

struct Reading
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;

    Reading() = default;
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    ~Reading()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    bool ok() const { return png && info; }
};

} // namespace

bool readPngRows(const QByteArray& bytes, const std::function<void(const QRgb* row)>& row)
{
    Reading reading;
    Source source{&bytes, 0};
    std::vector<png_byte> line;
    return reading.ok() && readRows(reading.png, reading.info, source, line, row);
}

QSize pngSize(const QByteArray& bytes)
{
    Reading reading;
    Source source{&bytes, 0};
    QSize size;
    return reading.ok() && readHeader(reading.png, reading.info, source, size) ? size : QSize();
}

// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackedStrips.h"

#include <QtEndian>

#include <lz4frame.h>
#include <lz4hc.h>

#include <cstring>
#include <memory>
#include <type_traits>

namespace {

// What the frame holds once unpacked, all little-endian: a header, one record per piece, padding to a multiple of 16
// bytes, then the rows of every piece that holds pixels, in the pieces' order.
constexpr char kMagic[4] = {'Z', 'H', 'S', '1'};
struct Header
{
    char magic[4];
    quint32 width;
    quint32 height;
    quint32 pieces;
    double scale;
};
struct Record
{
    qint32 x, y, width, height;
    quint32 colour;
    quint32 kind;
};
enum Kind : quint32 { Fill = 0, Opaque = 1, Premultiplied = 2 };
static_assert(sizeof(Header) == 24 && sizeof(Record) == 24);

// Larger than any picture the viewer carries; a damaged header asks for no more than this.
constexpr std::size_t kMaxBytes = 64 << 20;

constexpr std::size_t tableBytes(std::size_t pieces)
{
    return (sizeof(Header) + pieces * sizeof(Record) + 15) & ~std::size_t(15);
}

// The pixels as they lie in memory, in place of `count` 32-bit little-endian words.
void wordsFromLittleEndian(quint32* words, std::size_t count)
{
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (std::size_t i = 0; i < count; ++i)
            words[i] = qFromLittleEndian(words[i]);
    }
}

// A value to or from little-endian order (the same swap either way).
template <typename T> T littleEndian(T value)
{
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        if constexpr (std::is_same_v<T, double>) {
            quint64 bits;
            std::memcpy(&bits, &value, 8);
            bits = qFromLittleEndian(bits);
            std::memcpy(&value, &bits, 8);
            return value;
        } else {
            return qFromLittleEndian(value);
        }
    }
    return value;
}

struct Decompressor
{
    LZ4F_dctx* context = nullptr;
    Decompressor() { LZ4F_createDecompressionContext(&context, LZ4F_VERSION); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    ~Decompressor() { LZ4F_freeDecompressionContext(context); }
};

// The whole content of the frame, or null.
std::shared_ptr<uchar[]> decompress(const QByteArray& packed, std::size_t& size)
{
    Decompressor d;
    if (!d.context)
        return {};
    const auto* in = reinterpret_cast<const uchar*>(packed.constData());
    LZ4F_frameInfo_t info{};
    std::size_t headerBytes = std::size_t(packed.size());
    if (LZ4F_isError(LZ4F_getFrameInfo(d.context, &info, in, &headerBytes)))
        return {};
    size = std::size_t(info.contentSize);
    if (size < sizeof(Header) || size > kMaxBytes)
        return {};
    // Not zeroed: the decoder writes every byte, and each page is touched once.
    std::shared_ptr<uchar[]> content(new uchar[size]);
    std::size_t written = size;
    std::size_t read = std::size_t(packed.size()) - headerBytes;
    LZ4F_decompressOptions_t options{};
    options.stableDst = 1;
    const std::size_t left = LZ4F_decompress(d.context, content.get(), &written, in + headerBytes, &read, &options);
    // 0: the frame ended, every block's checksum held; it must also be all the data there is.
    if (left != 0 || written != size || headerBytes + read != std::size_t(packed.size()))
        return {};
    return content;
}

} // namespace

QByteArray packStrips(const StripPicture& picture)
{
    QByteArray content(qsizetype(tableBytes(picture.pieces.size())), '\0');
    Header header{};
    std::memcpy(header.magic, kMagic, 4);
    header.width = littleEndian(quint32(picture.size.width()));
    header.height = littleEndian(quint32(picture.size.height()));
    header.pieces = littleEndian(quint32(picture.pieces.size()));
    header.scale = littleEndian(picture.scale);
    std::memcpy(content.data(), &header, sizeof header);
    for (std::size_t i = 0; i < picture.pieces.size(); ++i) {
        const StripPicture::Piece& piece = picture.pieces[i];
        Kind kind = Fill;
        if (piece.pixels.format() == QImage::Format_RGB32)
            kind = Opaque;
        else if (piece.pixels.format() == QImage::Format_ARGB32_Premultiplied)
            kind = Premultiplied;
        else if (!piece.pixels.isNull())
            return {};
        if (kind != Fill && piece.pixels.size() != piece.rect.size())
            return {};
        const Record record{littleEndian(qint32(piece.rect.x())), littleEndian(qint32(piece.rect.y())),
            littleEndian(qint32(piece.rect.width())), littleEndian(qint32(piece.rect.height())),
            littleEndian(quint32(piece.colour)), littleEndian(quint32(kind))};
        std::memcpy(content.data() + sizeof header + i * sizeof record, &record, sizeof record);
        if (kind == Fill)
            continue;
        for (int y = 0; y < piece.pixels.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(piece.pixels.constScanLine(y));
            for (int x = 0; x < piece.pixels.width(); ++x) {
                const quint32 word = littleEndian(row[x]);
                content.append(reinterpret_cast<const char*>(&word), 4);
            }
        }
    }

    LZ4F_preferences_t preferences{};
    // Blocks no larger than the space left in the unpacked picture are decoded straight into it, not copied there
    // through a buffer of their size: small blocks, linked so that each still refers back to the last 64 KB.
    preferences.frameInfo.blockSizeID = LZ4F_max64KB;
    preferences.frameInfo.blockMode = LZ4F_blockLinked;
    preferences.frameInfo.contentSize = quint64(content.size());
    preferences.frameInfo.blockChecksumFlag = LZ4F_blockChecksumEnabled;
    // The slowest packing makes the smallest data, which unpacks as fast.
    preferences.compressionLevel = LZ4HC_CLEVEL_MAX;
    QByteArray packed(qsizetype(LZ4F_compressFrameBound(std::size_t(content.size()), &preferences)), '\0');
    const std::size_t size = LZ4F_compressFrame(
        packed.data(), std::size_t(packed.size()), content.constData(), std::size_t(content.size()), &preferences);
    if (LZ4F_isError(size))
        return {};
    packed.truncate(qsizetype(size));
    return packed;
}

StripPicture unpackStrips(const QByteArray& packed)
{
    std::size_t size = 0;
    const std::shared_ptr<uchar[]> content = decompress(packed, size);
    if (!content)
        return {};
    Header header;
    std::memcpy(&header, content.get(), sizeof header);
    const std::size_t pieces = littleEndian(header.pieces);
    const QSize pictureSize(int(littleEndian(header.width)), int(littleEndian(header.height)));
    const qreal scale = littleEndian(header.scale);
    if (std::memcmp(header.magic, kMagic, 4) != 0 || pieces > size / sizeof(Record) || tableBytes(pieces) > size
        || pictureSize.isEmpty() || !(scale > 0))
        return {};

    StripPicture picture;
    picture.size = pictureSize;
    picture.scale = scale;
    picture.pieces.reserve(pieces);
    const QRect bounds(QPoint(0, 0), pictureSize);
    std::size_t at = tableBytes(pieces);
    for (std::size_t i = 0; i < pieces; ++i) {
        Record record;
        std::memcpy(&record, content.get() + sizeof header + i * sizeof record, sizeof record);
        const QRect rect(
            littleEndian(record.x), littleEndian(record.y), littleEndian(record.width), littleEndian(record.height));
        const quint32 kind = littleEndian(record.kind);
        if (rect.isEmpty() || !bounds.contains(rect) || kind > Premultiplied)
            return {};
        StripPicture::Piece piece{rect, QImage(), littleEndian(record.colour)};
        if (kind != Fill) {
            const std::size_t bytes = std::size_t(rect.width()) * std::size_t(rect.height()) * 4;
            if (bytes > size - at)
                return {};
            uchar* pixels = content.get() + at;
            wordsFromLittleEndian(reinterpret_cast<quint32*>(pixels), bytes / 4);
            // The piece paints from the unpacked content in place; the content goes when its last piece does.
            piece.pixels = QImage(
                pixels, rect.width(), rect.height(), qsizetype(rect.width()) * 4,
                kind == Opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied,
                [](void* held) { delete static_cast<std::shared_ptr<uchar[]>*>(held); },
                new std::shared_ptr<uchar[]>(content));
            at += bytes;
        }
        picture.pieces.push_back(std::move(piece));
    }
    if (at != size)
        return {};
    return picture;
}

QString packedStripsPath(const QString& png)
{
    QString path = png;
    if (path.endsWith(QLatin1String(".png")))
        path.chop(4);
    return path + QLatin1String(".strips");
}

bool sameStrips(const StripPicture& a, const StripPicture& b)
{
    if (a.size != b.size || a.scale != b.scale || a.pieces.size() != b.pieces.size())
        return false;
    for (std::size_t i = 0; i < a.pieces.size(); ++i) {
        const StripPicture::Piece& p = a.pieces[i];
        const StripPicture::Piece& q = b.pieces[i];
        if (p.rect != q.rect || p.pixels.isNull() != q.pixels.isNull())
            return false;
        if (p.pixels.isNull() ? p.colour != q.colour : p.pixels != q.pixels)
            return false;
    }
    return true;
}

/*
 * Encodes and decodes Base64 for the functions declared in the header, through two tables built at
 * compile time. The pair table turns 12 input bits into two output characters, and the class table
 * maps each input byte to its 6-bit value or to skip, pad or invalid. encodeInto and decodeInto
 * work on raw buffers. The QByteArray, QString and std::string wrappers size the buffer, call
 * them, and then trim or reject the result.
 */
#include "common/Base64.h"

#include <array>
#include <cstdint>

namespace tarvo {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Decoder classes beside the values 0..63.
constexpr std::uint8_t kSkip = 64;
constexpr std::uint8_t kPad = 65;
constexpr std::uint8_t kInvalid = 255;

// Two output characters per 12 input bits halve the table look-ups of the encoder.
struct PairTable {
    // Entry i holds the characters for bits 11..6 and 5..0 of i, side by side at index 2 * i.
    std::array<char, 4096 * 2> chars{};
    constexpr PairTable()
    {
        for (int i = 0; i < 4096; ++i) {
            chars[std::size_t(i) * 2] = kAlphabet[i >> 6];
            chars[std::size_t(i) * 2 + 1] = kAlphabet[i & 63];
        }
    }
};

struct DecodeTable {
    std::array<std::uint8_t, 256> classes{};
    constexpr DecodeTable()
    {
        for (auto &c : classes)
            c = kInvalid; // bytes of 128 and above stay invalid
        for (int i = 0; i < 64; ++i)
            classes[std::uint8_t(kAlphabet[i])] = std::uint8_t(i);
        // These separators are only handled by the slow path of the decoder, so they may stand
        // anywhere, even inside a group.
        for (char c : {'\t', ' ', '\n', '\r', '-'})
            classes[std::uint8_t(c)] = kSkip;
        classes[std::uint8_t('=')] = kPad;
    }
};

constexpr PairTable kPairs;
constexpr DecodeTable kDecode;

std::size_t encodedSize(std::size_t n)
{
    // Rounds up to whole groups of four: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, and 0 bytes
    // give 0.
    return (n + 2) / 3 * 4;
}

void encodeInto(const unsigned char *in, std::size_t n, char *out)
{
    const char *pairs = kPairs.chars.data();
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        // Example: "Man" gives the group 0x4D616E. Its upper 12 bits, 1238, pick "TW" and its
        // lower 12 bits, 366, pick "Fu", so the output is "TWFu".
        const std::uint32_t group = std::uint32_t(in[i]) << 16 | std::uint32_t(in[i + 1]) << 8 | in[i + 2];
        const char *hi = pairs + (group >> 12) * 2;
        const char *lo = pairs + (group & 0xFFF) * 2;
        out[0] = hi[0];
        out[1] = hi[1];
        out[2] = lo[0];
        out[3] = lo[1];
        out += 4;
    }
    const std::size_t rest = n - i;
    // One leftover byte, say 77, gives 77 >> 2 = 19 ('T') and (77 & 3) << 4 = 16 ('Q'), then two
    // pads: "TQ==".
    if (rest == 1) {
        const unsigned b0 = in[i];
        out[0] = kAlphabet[b0 >> 2];
        out[1] = kAlphabet[(b0 & 3) << 4];
        out[2] = '=';
        out[3] = '=';
    } else if (rest == 2) {
        const unsigned b0 = in[i], b1 = in[i + 1];
        out[0] = kAlphabet[b0 >> 2];
        out[1] = kAlphabet[(b0 & 3) << 4 | b1 >> 4];
        out[2] = kAlphabet[(b1 & 15) << 2];
        out[3] = '=';
    }
}

// Returns the number of bytes written to out (room for n / 4 * 3 + 3 bytes), or -1 on error.
std::ptrdiff_t decodeInto(const unsigned char *in, std::size_t n, char *out)
{
    const std::uint8_t *table = kDecode.classes.data();
    char *const start = out;
    std::size_t i = 0;
    unsigned p = 0;    // position within the group of four
    unsigned kept = 0; // value of the previous character
    while (i < n) {
        // Whole groups of alphabet characters are the common case: take them four at a time.
        if (p == 0) {
            while (i + 4 <= n) {
                const unsigned a = table[in[i]], b = table[in[i + 1]], c = table[in[i + 2]], d = table[in[i + 3]];
                // Alphabet values are below 64 and the three classes are 64 or more, so one test
                // on the OR of the four sends any group holding a separator, pad or bad byte to
                // the character-by-character path.
                if ((a | b | c | d) >= 64)
                    break;
                out[0] = char(a << 2 | b >> 4);
                out[1] = char(b << 4 | c >> 2);
                out[2] = char(c << 6 | d);
                out += 3;
                i += 4;
            }
            if (i == n)
                break;
        }
        // The slow path reads one character at a time. A skipped character leaves p unchanged, so
        // the fast path resumes only once p is back at zero.
        const unsigned v = table[in[i++]];
        if (v == kSkip)
            continue;
        if (v == kInvalid)
            return -1;
        if (v == kPad) {
            if (p < 2)
                return -1;
            return out - start; // padding ends the text; what follows is not read
        }
        // Each character after the first of a group completes one byte from the previous value and
        // the current one, and the char cast drops the bits of kept shifted past 8. Trace of
        // "TQ==": T (19) is kept, Q (16) writes 19 << 2 | 16 >> 4 = 77, then '=' at p = 2 returns
        // 1 byte.
        switch (p) {
        case 1:
            *out++ = char(kept << 2 | v >> 4);
            break;
        case 2:
            *out++ = char(kept << 4 | v >> 2);
            break;
        case 3:
            *out++ = char(kept << 6 | v);
            break;
        default:
            break;
        }
        kept = v;
        p = (p + 1) & 3;
    }
    if (p != 0)
        return -1; // cut off inside a group
    return out - start;
}

} // namespace

QByteArray base64Encode(QByteArrayView bytes)
{
    QByteArray text(qsizetype(encodedSize(std::size_t(bytes.size()))), Qt::Uninitialized);
    encodeInto(reinterpret_cast<const unsigned char *>(bytes.data()), std::size_t(bytes.size()), text.data());
    return text;
}

std::optional<QByteArray> base64Decode(QByteArrayView text)
{
    const std::size_t n = std::size_t(text.size());
    // n / 4 * 3 covers the whole groups. The extra 3 bytes cover a trailing partial group whose
    // bytes are written before decodeInto finds it cut off.
    QByteArray bytes(qsizetype(n / 4 * 3 + 3), Qt::Uninitialized);
    const std::ptrdiff_t written = decodeInto(reinterpret_cast<const unsigned char *>(text.data()), n, bytes.data());
    if (written < 0)
        return std::nullopt;
    // Drops the unused tail of the buffer, which is larger than the result whenever pads,
    // separators or a partial group stood in the text.
    bytes.truncate(qsizetype(written));
    return bytes;
}

QString base64EncodeText(const QString &text)
{
    // The UTF-8 bytes of the text are encoded, and Latin-1 suffices for the result because every
    // output character is ASCII.
    return QString::fromLatin1(base64Encode(text.toUtf8()));
}

std::optional<QString> base64DecodeText(QStringView text)
{
    // Characters beyond Latin-1 become '?', which the decoder refuses like every byte >= 128.
    const std::optional<QByteArray> bytes = base64Decode(text.toLatin1());
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

std::string base64EncodeString(std::string_view bytes)
{
    std::string text(encodedSize(bytes.size()), '\0');
    encodeInto(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), text.data());
    return text;
}

std::optional<std::string> base64DecodeString(std::string_view text)
{
    // Sized like base64Decode; the zero-filled tail is cut back to the count written.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    const std::ptrdiff_t written =
        decodeInto(reinterpret_cast<const unsigned char *>(text.data()), text.size(), bytes.data());
    if (written < 0)
        return std::nullopt;
    bytes.resize(std::size_t(written));
    return bytes;
}

} // namespace tarvo

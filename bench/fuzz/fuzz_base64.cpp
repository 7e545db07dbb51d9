// The decoder's fast path for whole groups must agree with the rules applied one character at a
// time, and every byte string must come back from its encoding.

#include "common/Base64.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

using namespace tarvo;

namespace {

// A character's value is its index in this alphabet, so 'A' is 0 and '/' is 63.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::optional<std::string> decodeOneByOne(const unsigned char *text, std::size_t size)
{
    std::string out;
    int p = 0;
    unsigned kept = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = text[i];
        // Tab, space, newline, carriage return and '-' are skipped wherever they appear, so the
        // decoder under test must ignore the same characters.
        if (c == '\t' || c == ' ' || c == '\n' || c == '\r' || c == '-')
            continue;
        // '=' ends decoding at once, whatever follows it, and needs at least two characters of the
        // current group before it. "QQ==" gives the single byte 65, while "Q===" is an error.
        if (c == '=') {
            if (p < 2)
                return std::nullopt;
            return out;
        }
        // c != 0 keeps strchr from matching the terminator, and c < 128 keeps non-ASCII bytes out
        // of the search.
        const char *found = c != 0 && c < 128 ? std::strchr(kAlphabet, c) : nullptr;
        if (!found)
            return std::nullopt;
        const unsigned v = unsigned(found - kAlphabet);
        // Each character after the first in a group completes one byte from the low bits of the
        // previous value and the high bits of this one. p cycles through 0 to 3, so four
        // characters give three bytes.
        if (p == 1)
            out.push_back(char(kept << 2 | v >> 4));
        else if (p == 2)
            out.push_back(char(kept << 4 | v >> 2));
        else if (p == 3)
            out.push_back(char(kept << 6 | v));
        kept = v;
        p = (p + 1) % 4;
    }
    // Input that ends partway through a group without '=' is rejected, so "QQ" fails while "QQ=="
    // decodes.
    if (p != 0)
        return std::nullopt;
    return out;
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const std::optional<QByteArray> decoded = tarvo::base64Decode(bytes);
    const std::optional<std::string> expected = decodeOneByOne(data, size);
    if (decoded.has_value() != expected.has_value())
        fail("decoder and the one-by-one rules disagree on an error");
    if (decoded && decoded->toStdString() != *expected)
        fail("decoder and the one-by-one rules disagree on the bytes");

    const QByteArray encoded = tarvo::base64Encode(bytes);
    if (encoded != bytes.toBase64())
        fail("encoding differs from the standard form");
    const std::optional<QByteArray> back = tarvo::base64Decode(encoded);
    if (!back || *back != bytes)
        fail("encoded bytes do not decode back");

    // The text form is called only to reach crashes; its result is not checked.
    tarvo::base64DecodeText(QString::fromUtf8(bytes));
    return 0;
}

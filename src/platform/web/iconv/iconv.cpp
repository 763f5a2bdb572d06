// The browser build's iconv: only UTF-8 to ASCII//TRANSLIT, the one
// conversion the list-text readers ask for. The C library's own iconv
// carries every legacy CJK character set, a third of the .wasm, and writes
// * for every accented letter; this one answers from the table that the
// build machine's iconv gives (translit.inc, made at build time), ? for what
// it does not know.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

struct PlainForm {
    uint16_t codePoint;
    char text[7];
};

constexpr PlainForm kPlainForms[] = {
#include "translit.inc"
};
static_assert(std::is_sorted(std::begin(kPlainForms), std::end(kPlainForms),
                             [](const PlainForm& a, const PlainForm& b) {
                                 return a.codePoint < b.codePoint;
                             }));

// The one descriptor handed out; nothing is ever written through it.
constexpr char kDescriptor = 0;

const char* plainForm(uint32_t codePoint) {
    const auto* found = std::lower_bound(
        std::begin(kPlainForms), std::end(kPlainForms), codePoint,
        [](const PlainForm& form, uint32_t value) { return form.codePoint < value; });
    return found != std::end(kPlainForms) && found->codePoint == codePoint ? found->text : "?";
}

// The length of the UTF-8 sequence at in, and its value; 0 when it is not
// well formed, -1 when it is cut short at the end of the input.
int sequence(const unsigned char* in, size_t left, uint32_t* value) {
    const unsigned char lead = in[0];
    int length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        *value = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, *value = lead & 0x1Fu, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, *value = lead & 0x0Fu, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, *value = lead & 0x07u, minimum = 0x10000;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<size_t>(i) >= left) return -1;
        if ((in[i] & 0xC0) != 0x80) return 0;
        *value = *value << 6 | (in[i] & 0x3Fu);
    }
    if (*value < minimum || *value > 0x10FFFF || (*value >= 0xD800 && *value <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

extern "C" {

// The C library's header names the parameters its own way.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
iconv_t iconv_open(const char* to, const char* from) {
    if (std::strcmp(to, "ASCII//TRANSLIT") != 0 || std::strcmp(from, "UTF-8") != 0) {
        errno = EINVAL;
        return reinterpret_cast<iconv_t>(-1);
    }
    return const_cast<char*>(&kDescriptor);
}

int iconv_close(iconv_t) {
    return 0;
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
size_t iconv(iconv_t, char** in, size_t* inLeft, char** out, size_t* outLeft) {
    // No input: a reset, and this conversion keeps no state.
    if (!in || !*in) return 0;
    size_t irreversible = 0;
    while (*inLeft > 0) {
        uint32_t value = 0;
        const int length = sequence(reinterpret_cast<const unsigned char*>(*in), *inLeft, &value);
        if (length <= 0) {
            errno = length == 0 ? EILSEQ : EINVAL;
            return static_cast<size_t>(-1);
        }
        const char* plain = value < 0x80 ? nullptr : plainForm(value);
        const size_t size = plain ? std::strlen(plain) : 1;
        if (size > *outLeft) {
            errno = E2BIG;
            return static_cast<size_t>(-1);
        }
        if (plain) {
            std::memcpy(*out, plain, size);
            ++irreversible;
        } else {
            **out = static_cast<char>(value);
        }
        *out += size;
        *outLeft -= size;
        *in += length;
        *inLeft -= static_cast<size_t>(length);
    }
    return irreversible;
}

}  // extern "C"

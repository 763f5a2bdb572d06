// The pieces of a list link checked against independent decoders: zlib
// inflates every deflate stream back to its input, base64url and SHA-256
// give the standards' own test vectors.
#include "lists/list_link.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lists/deflate.h"
#include "lists/digest.h"
#include "lists/list_test_support.h"

namespace lex::test {
namespace {

std::vector<uint8_t> inflated(const std::vector<uint8_t>& stream, size_t expected) {
    std::vector<uint8_t> out(expected + 1);
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&z, Z_FINISH);
    EXPECT_EQ(status, Z_STREAM_END) << (z.msg ? z.msg : "");
    // The stream ends where the data does: nothing after it.
    EXPECT_EQ(z.avail_in, 0U);
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

std::vector<uint8_t> randomBytes(size_t size, uint32_t seed, int alphabet = 256) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() % static_cast<uint32_t>(alphabet));
    return bytes;
}

TEST(ListLink, DeflateGivesBackEveryInputToZlib) {
    std::vector<uint8_t> text;
    for (int i = 0; i < 400; ++i) {
        const std::string line = "Line " + std::to_string(i * 7919 % 1000) + " of a text.\r\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    const struct {
        const char* what;
        std::vector<uint8_t> input;
    } cases[] = {
        {"nothing", {}},
        {"one byte", {'x'}},
        {"a list file", listFileBytes(sampleEntries("WORD", 20))},
        {"a list file of an earlier list's leftovers",
         listFileBytes(sampleEntries("PLANET", 3), 0xB1)},
        {"4224 zero bytes", std::vector<uint8_t>(4224, 0)},
        {"4224 bytes of noise", randomBytes(4224, 1)},
        {"few letters, many short matches", randomBytes(5000, 2, 4)},
        {"text longer than the window", text},
        {"noise longer than a stored block", randomBytes(70000, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> stream = deflateRaw(c.input);
        EXPECT_EQ(inflated(stream, c.input.size()), c.input);
        EXPECT_EQ(deflateRaw(c.input), stream) << "the same input gives the same stream";
        // Noise may not grow by more than the stored blocks' headers.
        EXPECT_LE(stream.size(), c.input.size() + 5 * (c.input.size() / 65535 + 1));
    }
}

TEST(ListLink, Base64UrlAndSha256GiveTheStandardsVectors) {
    const auto bytes = [](const std::string& s) {
        return std::vector<uint8_t>(s.begin(), s.end());
    };
    const std::pair<std::string, std::string> base64[] = {
        {"", ""},           {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "-_-_"},
    };
    for (const auto& [in, out] : base64) EXPECT_EQ(base64Url(bytes(in)), out) << in;

    const std::pair<std::string, std::string> sha256[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& [in, out] : sha256) EXPECT_EQ(sha256Hex(bytes(in)), out) << in;
    EXPECT_EQ(sha256Hex(std::vector<uint8_t>(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(ListLink, TheNameAndAddressAroundTheList) {
    const std::vector<uint8_t> file = listFileBytes(sampleEntries("SUN", 2));
    const std::string data = base64Url(deflateRaw(file));
    EXPECT_EQ(listLink("https://school.example/leximora/", "SOLAR", file),
              "https://school.example/leximora/#list=" + data + "&name=SOLAR");
    // A fragment of the address's own is replaced; characters that mean
    // something in a fragment are escaped in the name.
    EXPECT_EQ(listLink("http://host/page.html?x=1#old", "A#B&C%D", file),
              "http://host/page.html?x=1#list=" + data + "&name=A%23B%26C%25D");
}

}  // namespace
}  // namespace lex::test

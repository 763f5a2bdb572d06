/*
 * Writes samples to a WAV file and reads it back as raw bytes, checking the 44-byte header and
 * then the samples one by one. Numbers are put together from little-endian bytes by hand, so the
 * check does not depend on the byte order of the machine. A path in a missing directory covers
 * failure, where writeWav returns false and fills in the error text.
 */
#include "platform/audio/wav_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lex {
namespace {

// The top byte is widened to unsigned before its shift, since 128 or more shifted by 24 would not
// fit a signed int.
uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}
uint16_t le16(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(WavWriter, WritesAMonoPcm16File) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("leximora_wav_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "tone.wav").string();
    const std::vector<int16_t> samples = {0, 6000, -6000, 1, -1, 32767, -32768};
    std::string error;
    ASSERT_TRUE(writeWav(path, samples, 44100, &error)) << error;

    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), {});
    // Has to hold before the header is read, as le16 and le32 check no bounds. The 7 samples make
    // 58 bytes.
    ASSERT_EQ(bytes.size(), 44 + 2 * samples.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(bytes, 16), 16u);     // format block size
    EXPECT_EQ(le16(bytes, 20), 1);       // PCM
    EXPECT_EQ(le16(bytes, 22), 1);       // mono
    EXPECT_EQ(le32(bytes, 24), 44100u);  // rate
    EXPECT_EQ(le32(bytes, 28), 88200u);  // bytes per second
    EXPECT_EQ(le16(bytes, 32), 2);       // block align
    EXPECT_EQ(le16(bytes, 34), 16);      // bits
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(le32(bytes, 40), 2 * samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // The bytes FF FF come back from le16 as 65535; the cast turns them into -1 again.
        EXPECT_EQ(static_cast<int16_t>(le16(bytes, 44 + 2 * i)), samples[i]) << i;
    }
    std::filesystem::remove_all(dir);
}

TEST(WavWriter, ReportsAFileThatCannotBeWritten) {
    std::string error;
    const std::vector<int16_t> samples = {1, 2, 3};
    EXPECT_FALSE(writeWav("/nonexistent-dir/x/tone.wav", samples, 48000, &error));
    EXPECT_NE(error.find("/nonexistent-dir/x/tone.wav"), std::string::npos) << error;
}

}  // namespace
}  // namespace lex

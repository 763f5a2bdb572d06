/*
 * Builds a whole WAV file in memory, a 44-byte header and then the samples, and writes it to disk
 * in one call. The put helpers append to one vector, so the order of the calls is the layout of
 * the file. The arguments are checked before the file is opened, so a refused call leaves an
 * existing file at path as it was.
 */
#include "platform/audio/wav_writer.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace lex {

namespace {

// RIFF fields are little-endian whatever the machine.
void put16(std::vector<char>& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::vector<char>& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The fifth char is the literal's closing zero, which must stay out of the file.
void putTag(std::vector<char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool writeWav(const std::string& path, std::span<const int16_t> samples, int samplesPerSecond,
              std::string* error) {
    constexpr uint32_t kBytesPerSample = 2;
    const uint64_t dataBytes = uint64_t{samples.size()} * kBytesPerSample;
    // The size field below holds 36 + dataBytes in 32 bits, so a larger sum would wrap round.
    if (samplesPerSecond <= 0 || dataBytes > 0xFFFFFFFFu - 36) {
        if (error) *error = path + ": cannot be written as a WAV file (bad rate or too long)";
        return false;
    }
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    putTag(bytes, "RIFF");
    // Counts what follows this field: 4 bytes of WAVE, 24 of format chunk and 8 of data chunk head
    // make 36.
    put32(bytes, static_cast<uint32_t>(36 + dataBytes));
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    put32(bytes, 16);  // size of the PCM format block
    put16(bytes, 1);   // PCM
    put16(bytes, 1);   // mono
    put32(bytes, static_cast<uint32_t>(samplesPerSecond));
    put32(bytes, static_cast<uint32_t>(samplesPerSecond) * kBytesPerSample);  // bytes per second
    put16(bytes, kBytesPerSample);                                            // block align
    put16(bytes, 16);                                                         // bits per sample
    putTag(bytes, "data");
    put32(bytes, static_cast<uint32_t>(dataBytes));
    for (const int16_t sample : samples) put16(bytes, static_cast<uint16_t>(sample));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show only here, and the stream is
    // tested again afterwards.
    if (file) file.close();
    if (!file) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace lex

#pragma once
/// Writing 16-bit PCM WAV files (the sound generator's output, test fixtures, mix dumps).

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine::audio {

/// A complete RIFF/WAVE file of 16-bit little-endian PCM; `samples` are interleaved by channel.
std::vector<std::uint8_t> EncodeWav16(std::span<const std::int16_t> samples, int sampleRate, int channels);

/// Writes EncodeWav16's bytes to `file`; throws GameError naming the file when it cannot be written.
void WriteWav16(const std::filesystem::path& file, std::span<const std::int16_t> samples, int sampleRate, int channels);

}  // namespace engine::audio

/*
 * Builds a 16-bit PCM WAV image in memory and writes it to disk in one go. EncodeWav16 sizes the
 * whole buffer first and fills it front to back, so the order of its calls is the file layout.
 */
#include "engine/audio/wav_writer.h"

#include <fmt/format.h>

#include <fstream>

#include "engine/core/error.h"

namespace engine::audio {
namespace {

// Writes at a moving position into a buffer that must already be large enough, since nothing here
// grows it. Low bytes go first whatever the host's byte order: 0x0102 is stored as 02 01.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : _out(out) {}
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) _out[_at++] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void U16(std::uint16_t v) {
    _out[_at++] = static_cast<std::uint8_t>(v);
    _out[_at++] = static_cast<std::uint8_t>(v >> 8);
  }
  void Tag(const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) _out[_at++] = static_cast<std::uint8_t>(tag[i]);
  }

 private:
  std::vector<std::uint8_t>& _out;
  std::size_t _at = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeWav16(std::span<const std::int16_t> samples, int sampleRate, int channels) {
  constexpr std::uint32_t kHeaderBytes = 44;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto blockAlign = static_cast<std::uint16_t>(channels * 2);
  std::vector<std::uint8_t> out(kHeaderBytes + dataBytes);
  ByteWriter w(out);
  w.Tag("RIFF");
  // This size leaves out the tag and the size field itself, 8 bytes: 100 stereo frames make 400
  // data bytes, so 436 is written.
  w.U32(kHeaderBytes - 8 + dataBytes);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(static_cast<std::uint16_t>(channels));
  w.U32(static_cast<std::uint32_t>(sampleRate));
  w.U32(static_cast<std::uint32_t>(sampleRate) * blockAlign);
  w.U16(blockAlign);
  w.U16(16);
  w.Tag("data");
  w.U32(dataBytes);
  for (std::int16_t s : samples) w.U16(static_cast<std::uint16_t>(s));
  return out;
}

void WriteWav16(const std::filesystem::path& file, std::span<const std::int16_t> samples, int sampleRate,
                int channels) {
  const std::vector<std::uint8_t> bytes = EncodeWav16(samples, sampleRate, channels);
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so this test covers opening as well as
  // writing.
  if (!stream) throw GameError(fmt::format("{}: cannot write sound file", file.string()));
}

}  // namespace engine::audio

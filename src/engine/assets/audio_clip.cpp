#include "engine/assets/audio_clip.h"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/core.h>

#include "engine/scene/asset_error.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 2> kClipExtensions = {".wav", ".ogg"};

bool HasAudioSignature(std::string_view bytes) {
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE")
    return true;
  return bytes.size() >= 4 && bytes.substr(0, 4) == "OggS";
}

// [SECTION] Bounds-checked little-endian fields: a header cut short reads as nothing.

template <typename T>
std::optional<T> ReadLittleEndian(std::string_view bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return std::nullopt;
  T value = 0;
  for (std::size_t index = 0; index < sizeof(T); ++index) {
    const auto byte = static_cast<unsigned char>(bytes[offset + index]);
    value |= static_cast<T>(static_cast<T>(byte) << (8 * index));
  }
  return value;
}

// [SECTION] WAVE: "RIFF" <size> "WAVE", then chunks of <id> <size> <body>, bodies padded to an
// even length.

struct WaveFormat {
  std::uint16_t encoding = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
};

constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::uint32_t kFormatChunkMinimum = 16;

// Encodings whose block is one frame: integer and float PCM, A-law, mu-law, extensible.
bool HasFrameBlocks(std::uint16_t encoding) {
  return encoding == 1 || encoding == 3 || encoding == 6 || encoding == 7 || encoding == 0xFFFE;
}

std::optional<WaveFormat> ReadWaveFormat(std::string_view body) {
  const auto encoding = ReadLittleEndian<std::uint16_t>(body, 0);
  const auto sampleRate = ReadLittleEndian<std::uint32_t>(body, 4);
  const auto byteRate = ReadLittleEndian<std::uint32_t>(body, 8);
  const auto blockAlign = ReadLittleEndian<std::uint16_t>(body, 12);
  if (!encoding || !sampleRate || !byteRate || !blockAlign) return std::nullopt;
  return WaveFormat{*encoding, *sampleRate, *byteRate, *blockAlign};
}

std::optional<double> WaveSeconds(const WaveFormat& format, std::size_t dataSize) {
  if (HasFrameBlocks(format.encoding)) {
    if (format.blockAlign == 0 || format.sampleRate == 0) return std::nullopt;
    return static_cast<double>(dataSize / format.blockAlign) / format.sampleRate;
  }
  // Compressed blocks hold many frames; the average byte rate is what the header offers.
  if (format.byteRate == 0) return std::nullopt;
  return static_cast<double>(dataSize) / format.byteRate;
}

std::optional<double> WaveDuration(std::string_view bytes) {
  std::optional<WaveFormat> format;
  std::optional<std::size_t> dataSize;
  std::size_t offset = kRiffHeaderSize;
  while (bytes.size() - offset >= kChunkHeaderSize && !(format && dataSize)) {
    const std::string_view chunkId = bytes.substr(offset, 4);
    const std::uint32_t size = *ReadLittleEndian<std::uint32_t>(bytes, offset + 4);
    const std::size_t bodyOffset = offset + kChunkHeaderSize;
    const std::size_t available = bytes.size() - bodyOffset;
    if (chunkId == "fmt ") {
      if (size < kFormatChunkMinimum || size > available) return std::nullopt;
      format = ReadWaveFormat(bytes.substr(bodyOffset, size));
    } else if (chunkId == "data") {
      // A file cut short plays what it has.
      dataSize = std::min<std::size_t>(size, available);
    }
    const std::size_t padded = std::size_t{size} + (size & 1u);
    if (padded >= available) break;
    offset = bodyOffset + padded;
  }
  if (!format || !dataSize) return std::nullopt;
  return WaveSeconds(*format, *dataSize);
}

// [SECTION] Ogg: pages of "OggS" <version 0> <flags> <granule> <serial> <sequence> <crc>
// <segment count> <segment sizes>, then the segments. The granule of a Vorbis page is the
// number of frames decoded by its end.

struct OggPage {
  std::uint64_t granule = 0;
  std::uint32_t serial = 0;
  std::size_t bodyOffset = 0;
  std::size_t bodySize = 0;
  [[nodiscard]] std::size_t End() const { return bodyOffset + bodySize; }
};

constexpr std::size_t kOggHeaderSize = 27;
// A page where no packet ends carries -1.
constexpr std::uint64_t kNoGranule = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kVorbisIdentificationSize = 30;
constexpr std::size_t kVorbisSampleRateOffset = 12;

std::optional<OggPage> ReadOggPage(std::string_view bytes, std::size_t offset) {
  if (bytes.size() - offset < kOggHeaderSize) return std::nullopt;
  if (bytes.substr(offset, 4) != "OggS" || bytes[offset + 4] != '\0') return std::nullopt;
  OggPage page;
  page.granule = *ReadLittleEndian<std::uint64_t>(bytes, offset + 6);
  page.serial = *ReadLittleEndian<std::uint32_t>(bytes, offset + 14);
  const auto segments = static_cast<unsigned char>(bytes[offset + 26]);
  page.bodyOffset = offset + kOggHeaderSize + segments;
  if (page.bodyOffset > bytes.size()) return std::nullopt;
  for (std::size_t segment = 0; segment < segments; ++segment)
    page.bodySize += static_cast<unsigned char>(bytes[offset + kOggHeaderSize + segment]);
  if (page.bodySize > bytes.size() - page.bodyOffset) return std::nullopt;
  return page;
}

std::optional<double> VorbisDuration(std::string_view bytes) {
  // The first page holds the identification header alone.
  const std::optional<OggPage> first = ReadOggPage(bytes, 0);
  if (!first) return std::nullopt;
  const std::string_view header = bytes.substr(first->bodyOffset, first->bodySize);
  if (header.size() < kVorbisIdentificationSize || header.substr(0, 7) != std::string_view("\x01"
                                                                                           "vorbis",
                                                                                           7))
    return std::nullopt;
  const std::uint32_t sampleRate =
      *ReadLittleEndian<std::uint32_t>(header, kVorbisSampleRateOffset);
  if (sampleRate == 0) return std::nullopt;
  std::optional<std::uint64_t> lastGranule;
  // Pages are walked from the start rather than searched from the end: audio data may happen
  // to contain "OggS".
  for (std::optional<OggPage> page = first; page; page = ReadOggPage(bytes, page->End())) {
    if (page->serial == first->serial && page->granule != kNoGranule) lastGranule = page->granule;
  }
  if (!lastGranule) return std::nullopt;
  return static_cast<double>(*lastGranule) / sampleRate;
}

std::optional<double> ReadDuration(std::string_view bytes) {
  if (bytes.size() >= kRiffHeaderSize && bytes.substr(0, 4) == "RIFF" &&
      bytes.substr(8, 4) == "WAVE")
    return WaveDuration(bytes);
  if (bytes.substr(0, 4) == "OggS") return VorbisDuration(bytes);
  return std::nullopt;
}

}  // namespace

AudioClip::AudioClip(std::string bytes, std::string name)
    : EncodedAsset(std::move(bytes), std::move(name)), duration(ReadDuration(Bytes())) {}

std::span<const std::string_view> AudioClip::Extensions() {
  return kClipExtensions;
}

std::shared_ptr<const AudioClip> AudioClip::FromFile(std::string bytes, std::string_view file) {
  if (!HasAudioSignature(bytes)) throw AssetError(fmt::format("{}: not a WAVE or Ogg sound", file));
  return std::make_shared<const AudioClip>(std::move(bytes), std::string(file));
}

}  // namespace engine

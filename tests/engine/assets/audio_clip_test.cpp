/*
 * Builds small WAVE and Ogg Vorbis files in memory and checks the playing time that AudioClip
 * reads from their headers. The helpers assemble the bytes, two tables pair them with the expected
 * seconds or with nothing, and one parameterized test runs both. The remaining tests cut good
 * files at every length and check what FromFile keeps and refuses. The audio itself is filler, so
 * the times follow from sizes, rates and granules alone.
 */
#include "engine/assets/audio_clip.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/asset_error.h"
#include "support/wave_file.h"

namespace {

using support::LittleEndian;
using support::PcmFormat;
using support::Wave;
using support::WaveChunk;
using support::WaveFormat;
using testing::DoubleNear;
using testing::Optional;

// [SECTION] WAVE files put together chunk by chunk

WaveChunk Data(std::size_t size) {
  return {"data", std::string(size, '\x10')};
}

// [SECTION] Ogg Vorbis streams put together page by page

constexpr std::uint32_t kSerial = 0x5157;
// All 64 bits set marks an Ogg page on which no packet ends, so it is no sample position and must
// not be taken for the last one.
constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};

// One packet per page; the checksum is left zero, as nothing here reads it.
std::string OggPage(std::uint64_t granule, const std::string& packet,
                    std::uint32_t serial = kSerial) {
  std::string lacing;
  std::size_t left = packet.size();
  // A packet's length is written as a run of 255s closed by a smaller byte, so 400 becomes 255,
  // 145, and an exact multiple of 255 needs a closing 0. The count of these bytes has to fit in
  // one byte, which limits a packet here to 65024 bytes.
  for (; left >= 255; left -= 255)
    lacing.push_back('\xFF');
  lacing.push_back(static_cast<char>(left));
  return "OggS" + std::string(1, '\0') + std::string(1, '\0') + LittleEndian(granule, 8) +
         LittleEndian(serial, 4) + LittleEndian(0, 4) + LittleEndian(0, 4) +
         std::string(1, static_cast<char>(lacing.size())) + lacing + packet;
}

std::string VorbisIdentification(std::uint32_t rate) {
  // The packet is 30 bytes long and holds the rate at offsets 12 to 15. A cut to 20 bytes
  // therefore still has the rate and must be refused for its length.
  return std::string(
             "\x01"
             "vorbis",
             7) +
         LittleEndian(0, 4) + std::string(1, '\x02') + LittleEndian(rate, 4) +
         std::string(12, '\0') + std::string(1, '\xB8') + std::string(1, '\x01');
}

std::string VorbisStream(std::uint32_t rate, const std::vector<std::uint64_t>& granules) {
  std::string stream = OggPage(0, VorbisIdentification(rate));
  stream += OggPage(0, std::string("\x03"
                                   "vorbis",
                                   7) +
                           std::string(300, 'c'));
  for (const std::uint64_t granule : granules)
    stream += OggPage(granule, std::string(400, 'a'));
  return stream;
}

// [SECTION] Durations

struct DurationCase {
  const char* name;
  std::string bytes;
  // Empty means the length cannot be told, which differs from a known length of 0.0, as in the
  // HeadersOnly case.
  std::optional<double> seconds;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const DurationCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class AudioClipDurationTest : public testing::TestWithParam<DurationCase> {};

TEST_P(AudioClipDurationTest, ReadsTheHeadersOrTellsNothing) {
  const DurationCase& testCase = GetParam();
  // The constructor is used rather than FromFile, which would throw for bytes that are neither
  // WAVE nor Ogg before a duration could be asked for.
  const engine::AudioClip clip(testCase.bytes, "Sounds/Case");
  if (testCase.seconds) {
    EXPECT_THAT(clip.DurationSeconds(), Optional(DoubleNear(*testCase.seconds, 1e-9)));
  } else {
    EXPECT_EQ(clip.DurationSeconds(), std::nullopt);
  }
}

WaveChunk Truncated(WaveChunk chunk, std::size_t size) {
  chunk.body.resize(size);
  return chunk;
}

// Leaves the body alone and makes only the size field disagree with it, whereas Truncated shortens
// the body itself.
WaveChunk Declaring(WaveChunk chunk, std::uint32_t size) {
  chunk.declaredSize = size;
  return chunk;
}

// For PCM the time is whole frames over the rate: 88200 bytes at 4 per stereo frame are 22050
// frames, or 0.5 s at 44100 Hz, and 4003 bytes make 1000 frames with 3 bytes dropped. The
// compressed case divides by the byte rate instead, 2000 over 4000. A zero rate or block size
// would be a divisor, and a size of 0xFFFFFFFF added to a 32-bit position would wrap.
INSTANTIATE_TEST_SUITE_P(
    Wave, AudioClipDurationTest,
    testing::Values(
        DurationCase{"Mono16Bit", Wave({PcmFormat(1, 8000, 16), Data(16000)}), 1.0},
        DurationCase{"Stereo16Bit", Wave({PcmFormat(2, 44100, 16), Data(88200)}), 0.5},
        DurationCase{"OddChunkPaddedBeforeFormat",
                     Wave({{"LIST", "abc"}, PcmFormat(1, 22050, 8), Data(11025)}), 0.5},
        DurationCase{"DataBeforeFormat", Wave({Data(8000), PcmFormat(1, 4000, 16)}), 1.0},
        DurationCase{"PartialFrameDropped", Wave({PcmFormat(2, 1000, 16), Data(4003)}), 1.0},
        DurationCase{"CompressedByByteRate",
                     Wave({WaveFormat(2, 1, 8000, 4000, 256, 4), Data(2000)}), 0.5},
        DurationCase{"DataCutShortPlaysWhatIsThere",
                     Wave({PcmFormat(1, 8000, 16), Declaring(Data(8000), 1000000)}), 0.5},
        DurationCase{"NoFormat", Wave({Data(100)}), std::nullopt},
        DurationCase{"NoData", Wave({PcmFormat(1, 8000, 16)}), std::nullopt},
        DurationCase{"FormatTooShort", Wave({Truncated(PcmFormat(1, 8000, 16), 10), Data(100)}),
                     std::nullopt},
        DurationCase{"FormatBeyondTheEnd", Wave({Declaring(PcmFormat(1, 8000, 16), 4000)}),
                     std::nullopt},
        DurationCase{"ZeroSampleRate", Wave({PcmFormat(1, 0, 16), Data(100)}), std::nullopt},
        DurationCase{"ZeroBlockAlign", Wave({PcmFormat(0, 8000, 16), Data(100)}), std::nullopt},
        DurationCase{
            "HugeChunkSize",
            Wave({Declaring({"JUNK", "xy"}, 0xFFFFFFFF), PcmFormat(1, 8000, 16), Data(16)}),
            std::nullopt},
        DurationCase{"HeaderOnly", std::string("RIFF\x04\0\0\0WAVE", 12), std::nullopt},
        DurationCase{"ChunkHeaderCut", std::string("RIFF\x04\0\0\0WAVEfmt \x10", 17),
                     std::nullopt}));

// The time is the last usable granule over the rate, such as 36000 / 48000 = 0.75 once the page
// without a packet end is passed over. The foreign page's 999999 must not count, as it has another
// serial number.
INSTANTIATE_TEST_SUITE_P(
    Ogg, AudioClipDurationTest,
    testing::Values(
        DurationCase{"LastGranuleOverRate", VorbisStream(44100, {22050, 44100}), 1.0},
        DurationCase{"PageWithNoPacketEndSkipped", VorbisStream(48000, {24000, 36000, kNoGranule}),
                     0.75},
        DurationCase{"OtherStreamIgnored",
                     VorbisStream(8000, {8000}) + OggPage(999999, "other", kSerial + 1), 1.0},
        DurationCase{"TruncatedLastPageIgnored",
                     [] {
                       std::string stream = VorbisStream(1000, {500, 2000});
                       // The last page keeps its whole header, granule 2000 included, but only 390
                       // of its 400 packet bytes. A reader going by the header alone would answer
                       // 2.0 instead of 500 / 1000.
                       stream.resize(stream.size() - 10);
                       return stream;
                     }(),
                     0.5},
        DurationCase{"HeadersOnly", VorbisStream(44100, {}), 0.0},
        DurationCase{"NotVorbis",
                     OggPage(0, "OpusHead" + std::string(30, '\x01')) +
                         OggPage(48000, std::string(100, 'a')),
                     std::nullopt},
        DurationCase{"IdentificationTooShort",
                     OggPage(0, VorbisIdentification(44100).substr(0, 20)), std::nullopt},
        DurationCase{"ZeroRate", VorbisStream(0, {1000}), std::nullopt},
        DurationCase{"FirstPageCut", VorbisStream(44100, {1000}).substr(0, 40), std::nullopt},
        DurationCase{"UnknownPageVersion",
                     [] {
                       std::string stream = VorbisStream(44100, {1000});
                       stream[4] = '\x01';
                       return stream;
                     }(),
                     std::nullopt},
        DurationCase{"SignatureOnly", "OggS", std::nullopt},
        DurationCase{"NeitherContainer", "ID3\x03garbage", std::nullopt}));

// Every cut of a well-formed file must read within bounds (the sanitizer build checks) and can
// only lose time, never gain it.
TEST(AudioClipTest, EveryTruncationReadsSafely) {
  // Both last 0.1 s: 3200 bytes are 800 frames of 4 bytes at 8000 Hz, and the final granule is 800
  // at the same rate.
  const std::vector<std::pair<std::string, double>> files = {
      {Wave({{"LIST", "abc"}, PcmFormat(2, 8000, 16), Data(3200)}), 0.1},
      {VorbisStream(8000, {400, 800}), 0.1},
  };
  for (const auto& [bytes, fullSeconds] : files) {
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
      const engine::AudioClip clip(bytes.substr(0, size), "Sounds/Cut");
      if (clip.DurationSeconds()) {
        EXPECT_GE(*clip.DurationSeconds(), 0.0) << size;
        EXPECT_LE(*clip.DurationSeconds(), fullSeconds + 1e-9) << size;
      }
    }
    // Without this check the loop above would also pass for a reader that gave no duration for
    // anything.
    EXPECT_THAT(engine::AudioClip(bytes, "Sounds/Whole").DurationSeconds(),
                Optional(DoubleNear(fullSeconds, 1e-9)));
  }
}

TEST(AudioClipTest, FromFileKeepsTheBytesAndName) {
  const std::string bytes = Wave({PcmFormat(1, 8000, 16), Data(800)});
  const auto clip = engine::AudioClip::FromFile(bytes, "Sounds/Tap.wav");
  EXPECT_EQ(clip->Bytes(), bytes);
  EXPECT_EQ(clip->Name(), "Sounds/Tap.wav");
  // The same bytes and name loaded twice are still two clips, each with its own identity.
  EXPECT_NE(clip->Id(), engine::AudioClip::FromFile(bytes, "Sounds/Tap.wav")->Id());
}

TEST(AudioClipTest, FromFileRejectsOtherContainers) {
  EXPECT_THAT([] { (void)engine::AudioClip::FromFile("ID3\x03 an mp3", "Sounds/Tap.wav"); },
              testing::ThrowsMessage<engine::AssetError>(
                  testing::StrEq("Sounds/Tap.wav: not a WAVE or Ogg sound")));
}

}  // namespace

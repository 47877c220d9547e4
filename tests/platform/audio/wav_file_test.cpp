// WAV files: what the capture writes reads back exactly, other encodings are read or refused
// with a reason, and a capture that is never closed still leaves a playable file.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/audio/wav_capture_backend.h"
#include "platform/audio/wav_file.h"
#include "tests/platform/audio/audio_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace dm {
namespace {

// The stream is a temporary, so it is flushed and closed when the statement ends, and ReadWav can
// open the file straight after the call.
void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A minimal RIFF/WAVE file with a 16-byte fmt chunk.
std::vector<unsigned char> MakeWav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits,
                                   const std::vector<unsigned char>& data) {
  std::vector<unsigned char> b;
  // 44 bytes come before the samples: 12 of RIFF header, 24 of fmt chunk and 8 of data chunk
  // header.
  b.reserve(44 + data.size());
  auto put = [&b](std::uint32_t v, int bytes) {
    // Low byte first, as RIFF wants: 48000 is 0xBB80 and goes out as 80 BB 00 00.
    for (int i = 0; i < bytes; ++i) b.push_back((v >> (8 * i)) & 0xFF);
  };
  auto tag = [&b](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field, 8 bytes, hence 36 rather than 44.
  put(std::uint32_t(36 + data.size()), 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(format, 2);
  put(channels, 2);
  put(48000, 4);
  // Bytes per second, then bytes per frame: 16-bit mono gives 96000 and 2.
  put(48000u * channels * bits / 8, 4);
  put(channels * bits / 8, 2);
  put(bits, 2);
  tag("data");
  put(std::uint32_t(data.size()), 4);
  for (unsigned char d : data) b.push_back(d);
  return b;
}

TEST(WavFileTest, FloatRoundTripIsExact) {
  test::TempFolder folder("dm_wav");
  // Three stereo frames. 1.5 would be lost to clamping and 3e-7 to 16-bit rounding, whose step is
  // about 3e-5, so only a float file passes the exact comparison below.
  const std::vector<float> samples = {0.0f, -1.0f, 0.25f, 1.5f, -0.125f, 3e-7f};
  const AudioClipPtr clip = AudioClip::Create("Stereo", 2, samples);
  std::string error;
  ASSERT_TRUE(WriteWav(folder.path() / "s.wav", *clip, &error)) << error;
  const std::optional<WavData> back = ReadWav(folder.path() / "s.wav", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->Channels, 2);
  EXPECT_EQ(back->SampleRate, 48000);
  EXPECT_EQ(back->Samples, samples);  // a level over full scale survives to be measured
}

TEST(WavFileTest, ReadsSixteenBitPcm) {
  test::TempFolder folder("dm_wav");
  // Little-endian samples 0x4000, 0x8000 and 0x7FFF, that is 16384, -32768 and 32767. Divided by
  // 32768 they give 0.5, -1 and 0.99997, which is why the last is compared with a tolerance.
  WriteBytes(folder.path() / "pcm.wav", MakeWav(1, 1, 16, {0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F}));
  std::string error;
  const std::optional<WavData> wav = ReadWav(folder.path() / "pcm.wav", &error);
  ASSERT_TRUE(wav) << error;
  ASSERT_EQ(wav->Samples.size(), 3u);
  EXPECT_FLOAT_EQ(wav->Samples[0], 0.5f);
  EXPECT_FLOAT_EQ(wav->Samples[1], -1.0f);
  EXPECT_NEAR(wav->Samples[2], 1.0f, 1e-4f);
}

TEST(WavFileTest, RefusesWhatItCannotReadWithAReason) {
  test::TempFolder folder("dm_wav");
  struct Case {
    const char* Name;
    std::vector<unsigned char> Bytes;
    const char* Reason;
  };
  // The text is 13 bytes, longer than the 12-byte RIFF header, so its content has to be refused
  // and not just its length. The other two have sound headers and differ only in format tag or bit
  // depth.
  const std::vector<Case> cases = {
      {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE file"},
      {"24bit.wav", MakeWav(1, 1, 24, {0, 0, 0}), "unsupported encoding"},
      {"alaw.wav", MakeWav(6, 1, 8, {0}), "unsupported encoding"},
  };
  for (const Case& c : cases) {
    WriteBytes(folder.path() / c.Name, c.Bytes);
    std::string error;
    EXPECT_FALSE(ReadWav(folder.path() / c.Name, &error)) << c.Name;
    EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Name << ": " << error;
    // The message must name the file as well as the reason.
    EXPECT_NE(error.find(c.Name), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(ReadWav(folder.path() / "missing.wav", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  // The parent folders do not exist, and Create is expected to fail rather than make them.
  EXPECT_FALSE(WavWriter::Create(folder.path() / "no" / "such" / "dir.wav", 2, 48000, &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos);
}

TEST(WavFileTest, AnUnclosedCaptureIsPlayableUpToItsLastSecond) {
  test::TempFolder folder("dm_wav");
  const std::filesystem::path file = folder.path() / "run.wav";
  test::AudioWorld world;
  ASSERT_TRUE(world.audio.EnableCapture(file, nullptr));
  AudioSource* source = world.MakeSource("Tone", test::SineClip("Tone", 440, 1.0, 0.5));
  // A one-second clip, looped so that sound lasts through the 2.5 s run.
  source->Loop = true;
  source->Play();
  world.RunFor(2.5);
  // Read while the capture is still open, as after a crash.
  std::string error;
  const std::optional<WavData> wav = ReadWav(file, &error);
  ASSERT_TRUE(wav) << error;
  // 2.5 s were rendered but only 2 s are required, as the newest part may not be readable before
  // the capture is closed.
  EXPECT_GE(wav->FrameCount(), 2u * 48000u);
  // A sine of amplitude 0.5 has an RMS of about 0.354, so 0.3 shows real sound and not a silent
  // stretch of the right length.
  EXPECT_GT(test::Rms(test::Channel(*wav, 0, 0, 48000)), 0.3);
}

TEST(WavFileTest, CaptureToAnUnwritablePlaceFailsAndTheGameGoesOn) {
  test::AudioWorld world;
  // Has to exist before EnableCapture, whose error line is counted below.
  test::LogCapture log;
  std::string error;
  EXPECT_FALSE(world.audio.EnableCapture("/nonexistent-dir/x.wav", &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos);
  EXPECT_EQ(log.Count(Log::Level::Error, "audio", "capture not started"), 1);
  AudioSource* source = world.MakeSource("Tone", test::SineClip("Tone", 440, 1.0, 0.5));
  source->Play();
  world.RunFor(0.1);
  // The clip lasts a second and is not looped, so 0.1 s in it is still sounding.
  EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
}  // namespace dm

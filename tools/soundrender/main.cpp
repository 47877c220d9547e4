// dunmarrow-sounds: writes the game's synthesised sounds to WAV files for listening and for
// checking with other tools.
//
//   dunmarrow-sounds OUTDIR [NAME...]    every sound (or the named ones) as OUTDIR/NAME.wav
//   dunmarrow-sounds --list              the names, one a line, loops marked
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/audio/sound_library.h"
#include "platform/audio/wav_file.h"

namespace {

// Prints to stderr and returns the status for bad arguments, so a caller can return it directly.
// The --help branch drops that value and exits with 0.
int Usage() {
  std::cerr << "usage: dunmarrow-sounds OUTDIR [NAME...]\n"
               "       dunmarrow-sounds --list\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string first = argv[1];
  if (first == "--help" || first == "-h") {
    Usage();
    return 0;
  }
  if (first == "--list") {
    for (std::string_view name : dm::SoundLibrary::Names())
      std::cout << name << (dm::SoundLibrary::IsLoop(name) ? "\tloop" : "") << "\n";
    return 0;
  }
  const std::filesystem::path folder = first;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // A folder that already exists is not an error for create_directories, so repeated runs into the
  // same OUTDIR get past this check.
  if (ec) {
    std::cerr << "dunmarrow-sounds: cannot create \"" << folder.string() << "\": " << ec.message() << "\n";
    return 1;
  }
  std::vector<std::string> names;
  for (int i = 2; i < argc; ++i) names.emplace_back(argv[i]);
  if (names.empty())
    for (std::string_view name : dm::SoundLibrary::Names()) names.emplace_back(name);

  // One bad name or failed write sets the status to 1, but the loop goes on and the remaining
  // sounds are still written.
  int status = 0;
  for (const std::string& name : names) {
    if (!dm::SoundLibrary::Has(name)) {
      std::cerr << "dunmarrow-sounds: no sound named \"" << name << "\" (see --list)\n";
      status = 1;
      continue;
    }
    const dm::AudioClipPtr clip = dm::SoundLibrary::Get(name);
    const std::filesystem::path file = folder / (name + ".wav");
    std::string error;
    if (!dm::WriteWav(file, *clip, &error)) {
      std::cerr << "dunmarrow-sounds: " << error << "\n";
      status = 1;
      continue;
    }
    float peak = 0;
    double sum = 0;
    for (float v : clip->Samples()) {
      peak = std::max(peak, std::fabs(v));
      sum += double(v) * v;
    }
    // The samples of all channels are measured together. The floor of 1 on the count avoids
    // dividing by zero for an empty clip.
    const double rms = std::sqrt(sum / double(std::max<std::size_t>(1, clip->Samples().size())));
    // Levels are 20 * log10 of the amplitude: 1.0 prints as 0.0 and 0.5 as -6.0. The floor of 1e-9
    // makes silence print as -180.0, where log10(0) would give minus infinity.
    std::printf("%-18s %6.3f s  %s  peak %6.1f dBFS  rms %6.1f dBFS  -> %s\n", name.c_str(), clip->Length(),
                clip->Channels() == 2 ? "stereo" : "mono  ", 20 * std::log10(std::max(peak, 1e-9f)),
                20 * std::log10(std::max(rms, 1e-9)), file.string().c_str());
  }
  return status;
}

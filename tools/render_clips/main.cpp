// Renders every sound clip under <assets>/Sounds to WAV files and prints level checks.
// Usage: render_clips OUT_DIR [--assets DIR]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/synth/Synth.h"

namespace fs = std::filesystem;

namespace {

// Writes the low byte first, as WAV requires, whatever the host's byte order: 0x01020304 goes out
// as 04 03 02 01.
void put32(std::ofstream& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::ofstream& o, uint16_t v) {
    o.put(static_cast<char>(v & 0xff));
    o.put(static_cast<char>(v >> 8));
}

bool writeWav(const fs::path& file, const sw::Pcm& pcm) {
    std::ofstream o(file, std::ios::binary);
    if (!o) return false;
    uint32_t bytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36. With 1000 samples, bytes is 2000 and this field is 2036.
    put32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);
    put16(o, static_cast<uint16_t>(pcm.channels));
    put32(o, static_cast<uint32_t>(pcm.sampleRate));
    // Bytes per second, at two bytes a sample: 44100 Hz in stereo gives 176400.
    put32(o, static_cast<uint32_t>(pcm.sampleRate * pcm.channels * 2));
    put16(o, static_cast<uint16_t>(pcm.channels * 2));
    put16(o, 16);
    o.write("data", 4);
    put32(o, bytes);
    // The cast keeps the bit pattern, so -1 is stored as ff ff.
    for (int16_t s : pcm.samples) put16(o, static_cast<uint16_t>(s));
    return static_cast<bool>(o);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_clips OUT_DIR [--assets DIR]\n");
        return 2;
    }
    fs::path out = argv[1];
    std::string root = SPINWOOD_ASSET_DIR;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--assets") root = argv[i + 1];
    sw::setClipRoot(root);
    fs::create_directories(out);

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(root) / "Sounds"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory iteration has no defined order; sorting keeps the table the same from run to run.
    std::sort(names.begin(), names.end());

    int problems = 0;
    std::printf("%-24s %7s %4s %8s %8s %6s %6s %s\n", "clip", "seconds", "ch", "peak dB", "rms dB", "dc", "edges",
                "notes");
    for (const std::string& name : names) {
        const sw::Pcm* pcm = sw::loadClip("Sounds/" + name);
        if (!pcm) {
            ++problems;
            continue;
        }
        int peak = 0, pinned = 0;
        double sum = 0.0, sq = 0.0;
        for (int16_t s : pcm->samples) {
            // Widened to int first, because -32768 has no positive counterpart in 16 bits.
            peak = std::max(peak, std::abs(int(s)));
            pinned += std::abs(int(s)) >= 32767;
            sum += s;
            sq += double(s) * s;
        }
        size_t n = std::max<size_t>(1, pcm->samples.size());
        // Mean of the samples as a fraction of full scale; the 0.01 limit below is an offset of
        // about 328 steps.
        double dc = sum / n / 32768.0;
        double rms = std::sqrt(sq / n) / 32768.0;
        // Where the sound last rises above -60 dB; a long silent tail wastes a mixer channel.
        int lastLoud = 0;
        // A level of 32 out of 32768 is about -60 dB. Samples are interleaved, so dividing by the
        // channel count turns an index into a frame: sample 9 of a stereo clip lies in frame 4.
        for (size_t i = 0; i < pcm->samples.size(); ++i)
            if (std::abs(int(pcm->samples[i])) > 32) lastLoud = static_cast<int>(i) / pcm->channels;
        float tail = pcm->seconds() - float(lastLoud) / pcm->sampleRate;
        // A clip that starts or ends far from zero jumps from or to silence, which can be heard as
        // a click.
        int edge = std::max(std::abs(int(pcm->samples.front())), std::abs(int(pcm->samples.back())));
        std::string notes;
        if (pinned > 0) notes += " clipped(" + std::to_string(pinned) + ")";
        if (std::fabs(dc) > 0.01) notes += " dc";
        if (edge > 64) notes += " edge-step";
        // A peak of 3000 is about -20.8 dB.
        if (peak < 3000) notes += " quiet";
        // Has to stay ahead of the tail note, or a silent tail would count as a problem and change
        // the exit code.
        if (!notes.empty()) ++problems;
        // Informational: clips made to loop keep their silence on purpose.
        if (tail > 0.2f) notes += " (silent tail " + std::to_string(tail).substr(0, 4) + " s)";
        // The floors keep log10 away from zero: a fully silent clip prints a peak of -90.3 dB and
        // an rms of -180 dB.
        std::printf("%-24s %7.3f %4d %8.1f %8.1f %6.3f %6d%s\n", name.c_str(), pcm->seconds(), pcm->channels,
                    20.0 * std::log10(std::max(1, peak) / 32768.0), 20.0 * std::log10(std::max(rms, 1e-9)), dc, edge,
                    notes.c_str());
        if (!writeWav(out / (name + ".wav"), *pcm)) {
            std::fprintf(stderr, "cannot write %s\n", (out / (name + ".wav")).c_str());
            ++problems;
        }
    }
    std::printf("%zu clips, %d with problems\n", names.size(), problems);
    return problems == 0 ? 0 : 1;
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes mono float sounds as 16-bit WAV or Ogg Vorbis, through a temporary file and a rename,
// so a reader never sees half a file.
class SoundWriter {
public:
    [[nodiscard]] static bool write_wav(const std::string& path, const std::vector<float>& samples, int rate);
    // `quality` from −0.1 to 1; `serial` fixes the stream id, so the bytes are the same every run.
    [[nodiscard]] static bool write_ogg(const std::string& path, const std::vector<float>& samples, int rate,
                                        float quality, int serial);

private:
    static bool _commit(const std::string& path, const std::vector<uint8_t>& bytes);
};

/*
 * Turns float samples into complete file images in memory, as WAV or Ogg Vorbis, and puts them on
 * disk in one step. Both writers build a byte vector with the small put helpers and hand it to
 * _commit, which is the only place that touches the file system. A failure while encoding or
 * saving comes back as false and leaves the target path as it was. Nothing is kept between calls.
 */
#include "sound_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>
#include <vorbis/vorbisenc.h>

namespace {

// Lowest byte first, whatever the byte order of the machine, as RIFF wants: 22050 (0x5622) becomes
// 22 56 00 00.
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put_u16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters and no terminator, so a tag must have at least four; "fmt " needs
// its trailing space.
void put_tag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Clamping comes before the cast, since a louder sample would not fit in 16 bits. The scale is
// symmetric: 1.0 gives 32767 and -1.0 gives -32767.
int16_t to_pcm16(float s) { return static_cast<int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); }

void put_page(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool SoundWriter::_commit(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // The temporary file sits beside the target, so the rename stays within one file system, and
    // the process id keeps two runs from sharing it. A folder that could not be created shows up
    // as a failing fopen.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here even
    // after fwrite reported success.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(temp.c_str());
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::remove(temp.c_str());
    return !ec;
}

bool SoundWriter::write_wav(const std::string& path, const std::vector<float>& samples, int rate) {
    std::vector<uint8_t> out;
    const auto data_bytes = static_cast<uint32_t>(samples.size() * 2);
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. With 100 samples the data is 200 bytes, this field 236 and the
    // file 244.
    put_u32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, static_cast<uint32_t>(rate));
    // Bytes per second, bytes per frame and bits per sample must agree: one channel of 2 bytes at
    // 22050 Hz gives 44100, 2 and 16.
    put_u32(out, static_cast<uint32_t>(rate * 2));
    put_u16(out, 2);
    put_u16(out, 16);
    put_tag(out, "data");
    put_u32(out, data_bytes);
    for (float s : samples) put_u16(out, static_cast<uint16_t>(to_pcm16(s)));
    return _commit(path, out);
}

bool SoundWriter::write_ogg(const std::string& path, const std::vector<float>& samples, int rate, float quality,
                            int serial) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        // Only the info struct has been set up by now, so it is all there is to release.
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::vector<uint8_t> out;
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    // The three header packets must go in this order, and the flush after them closes their page
    // so that audio starts on a fresh one, as Vorbis in Ogg requires.
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) put_page(out, page);

    constexpr size_t CHUNK = 4096;
    size_t at = 0;
    bool done = false;
    while (!done) {
        const size_t count = std::min(CHUNK, samples.size() - at);
        if (count == 0) {
            // Writing zero samples tells the encoder that the input is over, so it releases its
            // last blocks and marks the final packet. Empty input comes straight here on the first
            // pass.
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            at += count;
        }
        // A chunk may yield no block or several, because the encoder holds samples back until a
        // block is full; drain it before feeding more.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    put_page(out, page);
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
        if (count == 0) done = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) put_page(out, page);

    // The block goes before the encoder state it belongs to, and the info struct last, because the
    // encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return _commit(path, out);
}

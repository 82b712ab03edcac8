// Encodes mono samples as Ogg Vorbis with libvorbisenc.
#include "tools/projectgen/OggVorbisEncoder.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

// Variable bit rate at quality 0.1 of -0.1..1: plenty for square waves at 22 kHz, small in the repository.
constexpr float kOggQuality = 0.1f;
// Samples handed to the encoder at a time.
constexpr size_t kOggBlock = 1024;

// The encoder's state, released in reverse order of its set-up.
struct VorbisEncoderState {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool analysing = false;

    VorbisEncoderState()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisEncoderState()
    {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    VorbisEncoderState(const VorbisEncoderState&) = delete;
    VorbisEncoderState& operator=(const VorbisEncoderState&) = delete;
};

void AppendOggPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every packet the encoder has ready into the stream, and every full page into `out`.
void DrainOggPackets(VorbisEncoderState& state, std::vector<uint8_t>& out)
{
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&state.dsp, &state.block) == 1) {
        vorbis_analysis(&state.block, nullptr);
        vorbis_bitrate_addblock(&state.block);
        while (vorbis_bitrate_flushpacket(&state.dsp, &packet))
            ogg_stream_packetin(&state.stream, &packet);
    }
    while (ogg_stream_pageout(&state.stream, &page))
        AppendOggPage(out, page);
}

} // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int rate, int serial)
{
    VorbisEncoderState state;
    if (vorbis_encode_init_vbr(&state.info, 1, rate, kOggQuality) != 0)
        return {};
    vorbis_analysis_init(&state.dsp, &state.info);
    vorbis_block_init(&state.dsp, &state.block);
    ogg_stream_init(&state.stream, serial);
    state.analysing = true;

    std::vector<uint8_t> out;
    ogg_packet identification, comments, books;
    vorbis_analysis_headerout(&state.dsp, &state.comment, &identification, &comments, &books);
    ogg_stream_packetin(&state.stream, &identification);
    ogg_stream_packetin(&state.stream, &comments);
    ogg_stream_packetin(&state.stream, &books);
    // The audio starts on a page of its own, as players expect.
    ogg_page page;
    while (ogg_stream_flush(&state.stream, &page))
        AppendOggPage(out, page);

    for (size_t at = 0; at < samples.size(); at += kOggBlock) {
        const size_t count = std::min(kOggBlock, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&state.dsp, int(count));
        std::copy(samples.begin() + long(at), samples.begin() + long(at + count), buffer[0]);
        vorbis_analysis_wrote(&state.dsp, int(count));
        DrainOggPackets(state, out);
    }
    vorbis_analysis_wrote(&state.dsp, 0);
    DrainOggPackets(state, out);
    while (ogg_stream_flush(&state.stream, &page))
        AppendOggPage(out, page);
    return out;
}

// sysdecode.cpp -- libavformat, libavcodec and libswresample behind a pull
// of PCM frames.
#include "radio/sysdecode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cstring>
#include <strings.h>
#include <vector>

// bytes handed to the demuxer per read, and looked at to find the format
#define DECODE_IO_BYTES 4096
#define DECODE_PROBE_BYTES 32768

// this many packets in a row that decode to nothing end the source: a
// stream of garbage must not keep a thread busy for ever
#define DECODE_MAX_BAD_PACKETS 256

// One decoder per source. The caller's read, cancel and opaque reach FFmpeg through io_read and
// io_cancel, and pending holds the converted samples, two per frame, with the unread ones starting
// at pending_at.
struct SysDecoder
{
    SysDecodeRead read;
    SysDecodeCancel cancel;
    void *opaque;
    // The output rate in Hz; open turns a non-positive rate into 44100.
    int rate;

    AVIOContext *io;
    AVFormatContext *fmt;
    AVCodecContext *codec;
    // The index of the chosen audio stream; it stays -1 until av_find_best_stream gives one.
    int stream;
    AVPacket *packet;
    AVFrame *frame;

    // the resampler, made for the input format it was last given
    SwrContext *swr;
    // These three describe the input the current swr was built for; swr_format starts at -1, so no
    // real sample format can match it before the first build.
    int swr_rate;
    int swr_format;
    AVChannelLayout swr_layout;

    // converted frames not yet handed out
    std::vector<int16_t> pending;
    // Counted in samples, not frames; refill clears pending only once pending_at has reached its
    // size.
    size_t pending_at;
    // Once set, refill decodes nothing more, so a pull hands out only what is left and then 0.
    bool ended;
};

// Maps the read convention onto FFmpeg's: 0 becomes AVERROR_EOF, so the demuxer sees a normal end,
// and any negative result becomes AVERROR_EXIT.
static int io_read(void *opaque, uint8_t *buf, int size)
{
    SysDecoder *d = (SysDecoder *)opaque;
    int n = d->read(d->opaque, buf, size);
    if (n > 0)
        return n;
    return n == 0 ? AVERROR_EOF : AVERROR_EXIT;
}

// FFmpeg polls this during blocking calls, and nonzero aborts them; without a cancel callback
// nothing is aborted.
static int io_cancel(void *opaque)
{
    SysDecoder *d = (SysDecoder *)opaque;
    return d->cancel ? d->cancel(d->opaque) : 0;
}

// An example: "Audio/MPEG; charset=x" gives len 10 and matches "audio/mpeg" regardless of case, so
// the result is "mp3".
const char *sys_decoder_format_of_type(const char *type)
{
    if (!type)
        return nullptr;
    static const struct
    {
        const char *type, *format;
    } known[] = {
        {"audio/mpeg", "mp3"},          {"audio/mp3", "mp3"},
        {"audio/mpg", "mp3"},           {"audio/aac", "aac"},
        {"audio/aacp", "aac"},          {"audio/x-aac", "aac"},
        {"audio/ogg", "ogg"},           {"application/ogg", "ogg"},
        {"audio/opus", "ogg"},          {"audio/vorbis", "ogg"},
        {"audio/x-ms-wma", "asf"},      {"video/x-ms-asf", "asf"},
        {"application/vnd.ms-asf", "asf"},
    };
    // the type ends at a parameter (";") or a blank
    size_t len = strcspn(type, "; \t\r\n");
    // Comparing lengths first keeps a longer type such as "audio/mpegx" from matching on its
    // prefix.
    for (const auto &k : known)
        if (strlen(k.type) == len && strncasecmp(type, k.type, len) == 0)
            return k.format;
    return nullptr;
}

// The FFmpeg free calls take null, so this also tears down a partly built decoder on open's
// failure paths.
void sys_decoder_close(SysDecoder *d)
{
    if (!d)
        return;
    swr_free(&d->swr);
    av_channel_layout_uninit(&d->swr_layout);
    av_frame_free(&d->frame);
    av_packet_free(&d->packet);
    avcodec_free_context(&d->codec);
    avformat_close_input(&d->fmt);
    if (d->io)
    {
        // The buffer is freed through io, because FFmpeg may swap the buffer it was first given
        // for another.
        av_freep(&d->io->buffer);
        avio_context_free(&d->io);
    }
    delete d;
}

SysDecoder *sys_decoder_open(SysDecodeRead read, SysDecodeCancel cancel, void *opaque,
                             const char *format, int rate)
{
    // Value-initialised, so the pointers are null, pending_at is 0 and ended is false.
    SysDecoder *d = new SysDecoder();
    d->read = read;
    d->cancel = cancel;
    d->opaque = opaque;
    d->rate = rate > 0 ? rate : 44100;
    d->stream = -1;
    d->swr_format = -1;

    uint8_t *buffer = (uint8_t *)av_malloc(DECODE_IO_BYTES);
    d->io = buffer ? avio_alloc_context(buffer, DECODE_IO_BYTES, 0, d, io_read, nullptr, nullptr) : nullptr;
    d->fmt = avformat_alloc_context();
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    if (!d->io || !d->fmt || !d->packet || !d->frame)
    {
        // When avio_alloc_context failed, the buffer is still ours to free; otherwise io owns it
        // and close frees it.
        if (!d->io)
            av_free(buffer);
        sys_decoder_close(d);
        return nullptr;
    }
    // The source can only be read forward.
    d->io->seekable = 0;
    d->fmt->pb = d->io;
    // With the custom IO flag set, avformat_close_input leaves pb open, and close frees it itself.
    d->fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    d->fmt->interrupt_callback.callback = io_cancel;
    d->fmt->interrupt_callback.opaque = d;
    d->fmt->probesize = DECODE_PROBE_BYTES;
    d->fmt->format_probesize = DECODE_PROBE_BYTES;
    d->fmt->max_analyze_duration = AV_TIME_BASE / 2;

    // An unknown name gives null here too, so probing decides.
    const AVInputFormat *in = format ? av_find_input_format(format) : nullptr;
    if (avformat_open_input(&d->fmt, nullptr, in, nullptr) < 0)
    {
        // a failed open frees the format context but not our reader
        d->fmt = nullptr;
        sys_decoder_close(d);
        return nullptr;
    }

    const AVCodec *codec = nullptr;
    d->stream = av_find_best_stream(d->fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (d->stream < 0 || !codec)
    {
        // some containers name the codec only once packets are looked at
        if (avformat_find_stream_info(d->fmt, nullptr) >= 0)
            d->stream = av_find_best_stream(d->fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    }
    if (d->stream < 0 || !codec)
    {
        sys_decoder_close(d);
        return nullptr;
    }
    d->codec = avcodec_alloc_context3(codec);
    if (!d->codec ||
        avcodec_parameters_to_context(d->codec, d->fmt->streams[d->stream]->codecpar) < 0 ||
        avcodec_open2(d->codec, codec, nullptr) < 0)
    {
        sys_decoder_close(d);
        return nullptr;
    }
    return d;
}

const char *sys_decoder_format(const SysDecoder *d)
{
    return d && d->fmt && d->fmt->iformat ? d->fmt->iformat->name : "";
}

long sys_decoder_bit_rate(const SysDecoder *d)
{
    if (!d || !d->fmt)
        return 0;
    // The stream's own bit rate is preferred, then the container's. For example, a stream rate of
    // 0 with a container rate of 128000 gives 128000.
    long rate = (long)d->fmt->streams[d->stream]->codecpar->bit_rate;
    return rate > 0 ? rate : d->fmt->bit_rate > 0 ? (long)d->fmt->bit_rate : 0;
}

// (re)makes the resampler when the decoded frames change format, rate or
// channels (a chained Ogg stream may do so mid-way)
static bool fit_resampler(SysDecoder *d, const AVFrame *f)
{
    // The resampler is reused while the frame's rate, format and layout match those it was built
    // for.
    if (d->swr && f->sample_rate == d->swr_rate && f->format == d->swr_format &&
        av_channel_layout_compare(&f->ch_layout, &d->swr_layout) == 0)
        return true;
    swr_free(&d->swr);
    av_channel_layout_uninit(&d->swr_layout);

    AVChannelLayout in;
    // A layout with no order or no count gets a default: the default for its channel count, or
    // stereo when the count is unknown.
    if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || f->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&in, f->ch_layout.nb_channels > 0 ? f->ch_layout.nb_channels : 2);
    else if (av_channel_layout_copy(&in, &f->ch_layout) < 0)
        return false;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    int err = swr_alloc_set_opts2(&d->swr, &stereo, AV_SAMPLE_FMT_S16, d->rate, &in,
                                  (AVSampleFormat)f->format, f->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    if (err < 0 || swr_init(d->swr) < 0)
    {
        swr_free(&d->swr);
        return false;
    }
    d->swr_rate = f->sample_rate;
    d->swr_format = f->format;
    // The frame's own layout is stored, not the default made from it, so the next frame compares
    // equal.
    av_channel_layout_copy(&d->swr_layout, &f->ch_layout);
    return true;
}

// converts one decoded frame onto the end of pending; false if it could not
static bool convert(SysDecoder *d, const AVFrame *f)
{
    if (f->nb_samples <= 0 || f->sample_rate <= 0 || !fit_resampler(d, f))
        return false;
    // An upper bound on the output that includes samples the resampler still holds.
    int room = swr_get_out_samples(d->swr, f->nb_samples);
    if (room <= 0)
        return false;
    size_t at = d->pending.size();
    d->pending.resize(at + 2 * (size_t)room);
    uint8_t *out = (uint8_t *)(d->pending.data() + at);
    int n = swr_convert(d->swr, &out, room, (const uint8_t **)f->extended_data, f->nb_samples);
    // Shrinks pending to what swr_convert wrote; a negative n leaves pending as it was before this
    // frame.
    d->pending.resize(at + 2 * (size_t)(n > 0 ? n : 0));
    return n > 0;
}

// decodes packets until some frames are pending or the source ends
static void refill(SysDecoder *d)
{
    int bad = 0;
    // Keeps reading until there are unread samples.
    while (!d->ended && d->pending_at >= d->pending.size())
    {
        d->pending.clear();
        d->pending_at = 0;
        if (av_read_frame(d->fmt, d->packet) < 0)
        {
            d->ended = true;
            break;
        }
        // Packets of other streams are dropped and do not count as bad.
        if (d->packet->stream_index != d->stream)
        {
            av_packet_unref(d->packet);
            continue;
        }
        bool gave = false;
        // A packet the decoder refuses counts as bad; one accepted packet may yield several
        // frames.
        if (avcodec_send_packet(d->codec, d->packet) >= 0)
            while (avcodec_receive_frame(d->codec, d->frame) >= 0)
            {
                gave |= convert(d, d->frame);
                av_frame_unref(d->frame);
            }
        av_packet_unref(d->packet);
        // Only a packet that yields converted audio resets the count; 256 packets in a row with
        // none end the source.
        if (gave)
            bad = 0;
        else if (++bad >= DECODE_MAX_BAD_PACKETS)
            d->ended = true;
    }
}

int sys_decoder_pull(SysDecoder *d, int16_t *out, int max_frames)
{
    if (!d || max_frames <= 0)
        return 0;
    // When samples are already pending, refill returns at once without reading.
    refill(d);
    size_t have = (d->pending.size() - d->pending_at) / 2;
    size_t n = have < (size_t)max_frames ? have : (size_t)max_frames;
    // n frames are 2n interleaved samples.
    memcpy(out, d->pending.data() + d->pending_at, n * 2 * sizeof(int16_t));
    d->pending_at += 2 * n;
    return (int)n;
}

// sysdecode.h -- compressed audio (MP3, AAC, Ogg Vorbis or Opus, ASF with
// WMA, whatever FFmpeg demuxes and decodes) to interleaved 16-bit stereo
// PCM at one output rate.  The bytes come from a read function, so the
// same decoder serves a network buffer, a file or a block of memory.
#ifndef SYSDECODE_H
#define SYSDECODE_H

#include <cstdint>

struct SysDecoder;

// fills buf with up to size bytes and returns how many; 0 at the end of
// the source; -1 when the source failed or was abandoned.  May block.
typedef int (*SysDecodeRead)(void *opaque, uint8_t *buf, int size);

// 1 while the decoder should give up whatever it waits for; may be null
typedef int (*SysDecodeCancel)(void *opaque);

// Opens a decoder on the bytes of read: format is FFmpeg's short name of
// the container ("mp3", "ogg", "aac", "asf") or null to detect it from the
// first bytes (at most 32 KiB are looked at).  rate is the output rate in
// Hz.  Null when the bytes hold no audio stream it can decode.
SysDecoder *sys_decoder_open(SysDecodeRead read, SysDecodeCancel cancel, void *opaque,
                             const char *format, int rate);

// decodes up to max_frames stereo frames (2 samples each) into out;
// returns the count, or 0 once the source has ended, failed, or given
// nothing but undecodable data for a long stretch
int sys_decoder_pull(SysDecoder *d, int16_t *out, int max_frames);

// the container's short name as detected, for example "mp3"
const char *sys_decoder_format(const SysDecoder *d);

// the bit rate the stream announces, in bits a second; 0 when unknown
long sys_decoder_bit_rate(const SysDecoder *d);

// frees the decoder; a null one is ignored
void sys_decoder_close(SysDecoder *d);

// The format to ask for given the content type an HTTP server sent
// ("audio/mpeg" gives "mp3"); null when the type says nothing useful, so
// that the first bytes decide.
const char *sys_decoder_format_of_type(const char *content_type);

#endif

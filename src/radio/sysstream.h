// sysstream.h -- internet radio streams: open an HTTP (or Windows Media)
// audio stream into a download buffer of its own, report how full that
// buffer is and the station's ICY header lines, and play it through
// Allegro's audio stream on the sound device the sound effects use, mixed
// with them.  Built on FFmpeg (libavformat, libavcodec, libswresample).
//
// Streams are named by handles: unsigned 32-bit, never 0, never reused in
// a process.  Every call may be made from any thread.  Opening a stream
// blocks its caller on the network; nothing else here waits on it.
#ifndef SYSSTREAM_H
#define SYSSTREAM_H

#include <cstdint>

// settings of sys_audio_set_config
#define SYS_CONFIG_STREAM_VOLUME 5 // volume of every stream, 0 to 100
#define SYS_CONFIG_PREBUFFER 15    // percent of its buffer a stream fills before it sounds

// flags of the stream creation calls
#define SYS_STREAM_LOOP 4             // a source that ends after giving sound starts again at once
#define SYS_STREAM_STATUS 8388608     // hand the server's header lines to the callback

// what sys_stream_file_position reports
#define SYS_FILEPOS_PLAYED 0      // bytes taken from the buffer by the decoder
#define SYS_FILEPOS_DOWNLOADED 1  // bytes received into the buffer
#define SYS_FILEPOS_BUFFER 2      // size of the download buffer in bytes
#define SYS_FILEPOS_CONNECTED 4   // 1 while the download is connected, else 0

// what sys_stream_tags reports
#define SYS_TAG_ICY 4 // the ICY header lines ("icy-name:...")

// the callback of SYS_STREAM_STATUS: the header lines once when the stream
// opens (consecutive zero-terminated texts), then a null buffer when the
// download ends; called on the opening and download threads
typedef void (*SysStreamProc)(const void *buffer, uint32_t length, void *user);

// Starts the layer and its audio output (after sys_sound_start,
// platform/sys.h): device -1 is the default (the
// only one), rate the output rate in Hz.  1 when ready, 0 when no output
// can start (Allegro's sound is not installed, or it refused the audio
// stream).  On a layer that is already running it frees everything first,
// as sys_audio_free does.  A machine with no sound card gets Allegro's
// silent driver: that starts.  The output, once started, stays open
// (playing silence while no stream plays) until sys_audio_close, so that
// freeing and starting the layer again never waits on a thread.
int sys_audio_init(int device, int rate);

// a setting (SYS_CONFIG_...); out-of-range values are clamped.  Safe from
// any thread: the output's thread reads the volume at every block it mixes.
void sys_audio_set_config(int option, int value);

// a setting as it stands now; 0 for an option there is not
int sys_audio_get_config(int option);

// Frees every stream and abandons every opening still under way (it then
// fails); nothing opens until the next sys_audio_init.  Never waits: the
// threads of abandoned streams end by themselves moments later.  1 if the
// layer was running.
int sys_audio_free();

// sys_audio_free, then stops the audio output and its thread.  For the end
// of the program (or before Allegro's sound is removed).
void sys_audio_close();

// Waits up to ms milliseconds for every thread of freed streams to end and
// joins them.  True when none is left.  For the end of the program.
bool sys_audio_wait_idle(int ms);

// The layer's session: a number (never 0) that changes every time the
// layer is freed or started again.
uint32_t sys_audio_session();

// Ties the stream openings of the calling thread to a session: from then
// on they fail at once, before they reach the network, once the layer has
// been freed since that session began (a station switch has superseded
// the caller).  0 unties them.  An opening already under way is abandoned
// by sys_audio_free whether tied or not.
void sys_stream_tie(uint32_t session);

// Opens an http:// or https:// address (any audio FFmpeg can read: MP3,
// AAC, Ogg Vorbis or Opus, ASF).  An https station's certificate must be
// for the address's name and signed by an authority of the file
// SSL_CERT_FILE names, as read when the layer started, or else of the
// system's bundle.  offset must be 0.  The stream downloads
// into its buffer from now on; it sounds only once played.  0 when the
// address cannot be opened (refused, not found, not audio, or no audio
// stream found within eight seconds of the first try to connect: the
// connection, the headers and the decoder's first bytes all count), when
// the layer is not running, when sys_audio_free ran meanwhile, or when
// the calling thread is tied to an earlier session.
uint32_t sys_stream_create_url(const char *url, uint32_t offset, uint32_t flags,
                               SysStreamProc proc, void *user);

// Opens a Windows Media stream (ASF with WMA): http://, https://, mmsh://
// or mmst:// addresses.  from_memory must be false, offset and length 0.
// Fails as sys_stream_create_url does.
uint32_t sys_stream_create_wma(bool from_memory, const char *url, uint64_t offset,
                               uint64_t length, uint32_t flags);

// a SYS_FILEPOS_... count as an unsigned 32-bit number (counts wrap);
// 0xFFFFFFFF for an unknown handle
uint32_t sys_stream_file_position(uint32_t handle, int mode);

// Copies the SYS_TAG_ICY header lines of a stream into out: consecutive
// zero-terminated texts "name:value" (names in lower case) ended by an
// empty text, cut to fit size bytes.  Returns out, or null for an unknown
// handle, another kind, or a stream that sent none.
const char *sys_stream_tags(uint32_t handle, int kind, char *out, int size);

// Starts playing a stream in the background; it plays on by itself until
// freed.  A source that ends or drops is opened again after 1, 2 and 4
// seconds, three times in a row at most (the count starts again after 20
// seconds of sound); with SYS_STREAM_LOOP one that gave sound starts again
// at once, as often as it ends.  A source that yields no audio for eight
// seconds while it plays (garbage, a format it was not opened as, a
// trickle) counts as dropped.  After the last try the layer gives the
// stream up: it is freed (its handle is unknown from then on) and its
// lost callback, if any, is called.  restart is ignored (a live stream has
// no beginning to go back to).  False for an unknown handle.
bool sys_stream_play(uint32_t handle, bool restart);

// Called once, on a thread of the layer, when the layer has given a
// playing stream up (see sys_stream_play); the handle is freed by then.
// Not called for a stream freed by sys_stream_free or sys_audio_free.
typedef void (*SysStreamLost)(uint32_t handle, void *user);

// Sets the lost callback of a stream, before it plays.  False for an
// unknown handle.
bool sys_stream_set_lost(uint32_t handle, SysStreamLost proc, void *user);

// Stops and releases a stream.  False, and nothing happens, for 0 or an
// unknown handle.
bool sys_stream_free(uint32_t handle);

// The tests' and benchmarks' window on the output: when set, called on
// the output thread with every block of mixed stereo frames exactly as
// sent to the device (after the stream volume).  Without a sound card
// (Allegro's silent driver) blocks are still made, at the output rate by
// the clock, so that what plays can be watched.
typedef void (*SysAudioTap)(const int16_t *frames, int count);
void sys_audio_set_tap(SysAudioTap tap);

// the rate the output runs at (0 while stopped), and whether it is
// Allegro's silent driver
int sys_audio_rate();
bool sys_audio_silent();

#endif

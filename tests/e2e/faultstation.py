# A radio station that misbehaves on purpose, one way per path, on
# 127.0.0.1.  Each request is logged as one line "PATH" in LOG (flushed at
# once), so a test can count connections.
#   faultstation.py PORT MP3 LOG
#
#   /404      answers 404 Not Found
#   /silent   accepts and never sends a byte, not even the headers
#   /stall    headers and one second of audio, then nothing, held open
#   /garbage  audio headers, then random bytes for ever
#   /endless  a status line, then header lines for ever
#   /bigname  an icy-name of one megabyte, then audio
#   /latin1   an icy-name in Latin-1 ("Caf\xe9 Cr\xe8me"), then audio
#   /short    headers and one second of audio, then the connection closes
#   /wma      the file MP3.asf (Windows Media), then the connection closes
#   /trickle  headers, then one byte of audio a second
#   /metaint  headers announcing ICY metadata after every byte
#             (icy-metaint:1), then plain audio without any
#   /zeros    headers and one second of audio, then zero bytes for ever
#   /toogg    MP3 headers and one second of MP3, then the file MP3.ogg
#             (Ogg Vorbis) for ever, on the same connection
#   /slow     headers without a name, 8 KiB of audio at once, then audio at
#             a sixteenth of its rate (1 KiB a second)
#   anything else: audio, named "Fault Station"
# Audio is the MP3 file, looped, paced at 16 KiB a second (128 kbit/s).
import os
import socketserver
import sys
import threading
import time

PORT, MP3, LOG = int(sys.argv[1]), sys.argv[2], sys.argv[3]
AUDIO = open(MP3, "rb").read()
ASF = open(MP3 + ".asf", "rb").read() if os.path.exists(MP3 + ".asf") else b""
OGG = open(MP3 + ".ogg", "rb").read() if os.path.exists(MP3 + ".ogg") else b""
RATE = 16384
log_lock = threading.Lock()


def log(path):
    with log_lock, open(LOG, "a") as f:
        f.write(path + "\n")


def headers(name=b"Fault Station", kind=b"audio/mpeg"):
    named = b"icy-name:" + name + b"\r\n" if name is not None else b""
    return b"ICY 200 OK\r\nContent-Type: " + kind + b"\r\n" + named + b"icy-pub:0\r\n\r\n"


class Handler(socketserver.BaseRequestHandler):
    def send_audio(self, data, seconds=None, loop=True, rate=RATE, burst=0):
        start, sent = time.monotonic(), 0
        while seconds is None or sent < seconds * rate:
            at = sent % len(data)
            if not loop and sent >= len(data):
                return
            block = data[at:at + min(4096, max(1, rate // 4))]
            self.request.sendall(block)
            sent += len(block)
            ahead = (sent - burst) / rate - (time.monotonic() - start)
            if ahead > 0:
                time.sleep(ahead)

    def hold(self):
        # until the client goes away (or a minute has passed)
        self.request.settimeout(60)
        try:
            while self.request.recv(4096):
                pass
        except OSError:
            pass

    def handle(self):
        request = b""
        while b"\r\n\r\n" not in request and len(request) < 65536:
            more = self.request.recv(4096)
            if not more:
                return
            request += more
        path = request.split(b" ")[1].decode("latin-1") if b" " in request else "?"
        log(path)
        try:
            self.serve(path)
        except OSError:
            pass  # the client left

    def serve(self, path):
        s = self.request
        if path == "/404":
            s.sendall(b"HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\n\r\nno such station\n")
        elif path == "/silent":
            self.hold()
        elif path == "/stall":
            s.sendall(headers())
            self.send_audio(AUDIO, seconds=1)
            self.hold()
        elif path == "/garbage":
            s.sendall(headers())
            while True:
                s.sendall(os.urandom(4096))
                time.sleep(4096 / RATE / 4)  # four times the rate of a station
        elif path == "/endless":
            s.sendall(b"HTTP/1.0 200 OK\r\n")
            n = 0
            while True:
                s.sendall(b"X-Filler-%d: %s\r\n" % (n, b"x" * 200))
                n += 1
                if n % 100 == 0:
                    time.sleep(0.01)
        elif path == "/bigname":
            s.sendall(headers(name=b"Big " + b"N" * (1 << 20)))
            self.send_audio(AUDIO)
        elif path == "/latin1":
            s.sendall(headers(name=b"Caf\xe9 Cr\xe8me"))
            self.send_audio(AUDIO)
        elif path == "/short":
            s.sendall(headers())
            self.send_audio(AUDIO, seconds=1)
        elif path == "/trickle":
            s.sendall(headers())
            self.send_audio(AUDIO, rate=1)
        elif path == "/metaint":
            s.sendall(headers()[:-2] + b"icy-metaint:1\r\n\r\n")
            self.send_audio(AUDIO)
        elif path == "/zeros":
            s.sendall(headers())
            self.send_audio(AUDIO, seconds=1)
            self.send_audio(bytes(4096))
        elif path == "/toogg":
            s.sendall(headers())
            self.send_audio(AUDIO, seconds=1)
            self.send_audio(OGG)
        elif path == "/slow":
            s.sendall(headers(name=None))
            self.send_audio(AUDIO, rate=RATE // 16, burst=8192)
        elif path == "/wma":
            s.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: video/x-ms-asf\r\n\r\n")
            self.send_audio(ASF, loop=False)
        else:
            s.sendall(headers())
            self.send_audio(AUDIO)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


with Server(("127.0.0.1", PORT), Handler) as server:
    server.serve_forever()

// radiohelper.h -- runs a function of tests/e2e/radio_common.bash, which
// starts and stops the local stations of the radio's tests and benchmarks
// (Icecast2 fed by ffmpeg, and the fault station, on 127.0.0.1 only).
#ifndef RADIOHELPER_H
#define RADIOHELPER_H

#include <cstdio>
#include <string>

#define DK_RADIO_HELPERS DK_SOURCE_DIR "/tests/e2e/radio_common.bash"

// bash radio_common.bash ARGS: false when it failed; its output, without
// the last line break, in out
inline bool dk_radio_helper(const std::string &args, std::string *out = nullptr)
{
    FILE *p = popen(("bash " DK_RADIO_HELPERS " " + args).c_str(), "r");
    if (!p)
        return false;
    std::string text;
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        text += buf;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (out)
        *out = text;
    return pclose(p) == 0;
}

#endif

// radio.cpp -- switching the background radio between stations.
#include "radio.h"

#include <cstdlib>
#include <cstring>

#include "platform/systhread.h"
#include "wiredata/wiredata.h"

char RADIO_STATION[URL_CHARS];

void radio_restart(const char *address)
{
    // The lock guards RADIO_STATION, which other threads share; a null address is stored as an
    // empty text.
    sys_lock();
    copy_text(RADIO_STATION, sizeof RADIO_STATION, address ? address : "");
    sys_unlock();
}

void radio_random_station()
{
    // An empty list stops here, since rand() % 0 would divide by zero.
    if (MAX_URL <= 0)
        return;
    radio_restart(URLS[rand() % MAX_URL]);
}

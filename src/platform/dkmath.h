// dkmath.h -- truncation of world coordinates to whole pixels.
#ifndef DKMATH_H
#define DKMATH_H

#include <climits>

// x truncated toward zero, like a plain (int) cast, but defined for every
// double: values beyond the int range saturate and NaN gives 0.  Nothing
// bounds how far the aircraft may fly past the end of a map.
inline int dk_trunc(double x)
{
    if (x != x)
        return 0;
    if (x >= (double)INT_MAX)
        return INT_MAX;
    if (x <= (double)INT_MIN)
        return INT_MIN;
    return (int)x;
}

// a page coordinate: x truncated toward zero, pinned a million pixels off
// the page when it lies further out (or is NaN).  The library clips what is
// off the page but still walks every pixel of a line, so a far-off end point
// must stay near enough to keep the walk short.
#define DK_PIXEL_PIN 1048576.0

inline int dk_pixel(double x)
{
    if (x < DK_PIXEL_PIN && x > -DK_PIXEL_PIN)
        return (int)x;
    return x > 0 ? (int)DK_PIXEL_PIN : -(int)DK_PIXEL_PIN;
}

#endif

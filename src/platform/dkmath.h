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

#endif

// wingrab.cpp -- the end-to-end tests' picture of a window: its pixels as
// 8-bit grey, one byte a pixel, row by row, the very bytes ImageMagick's
//     import -window ID -colorspace Gray -depth 8 gray:FILE
// writes, without its start-up, which cost a tenth of a second and more of
// a core at each of the checks' thousands of pictures.
//
//     wingrab WINDOW FILE      the picture into FILE; prints "WIDTH HEIGHT"
//
// Grey is the Rec. 709 luma of the 16-bit colour, rounded, then cut to 8
// bits, as ImageMagick (Q16) makes it: 0.212656 R + 0.715158 G + 0.072186 B.
// Exit status 1 when the window cannot be read (not shown yet, or gone);
// FILE is then not written.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

static bool x_failed;

// a window that goes away between two calls is an answer, not a crash
static int note_error(Display *, XErrorEvent *)
{
    x_failed = true;
    return 0;
}

// the place and width of a colour channel in a pixel, from its mask
static void channel(unsigned long mask, int *shift, unsigned long *max)
{
    *shift = 0;
    while (mask && !(mask & 1))
    {
        mask >>= 1;
        (*shift)++;
    }
    *max = mask;
}

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: wingrab WINDOW FILE\n");
        return 2;
    }
    char *end;
    Window win = (Window)strtoul(argv[1], &end, 0);
    if (*end || !win)
    {
        fprintf(stderr, "wingrab: %s is not a window id\n", argv[1]);
        return 2;
    }
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
    {
        fprintf(stderr, "wingrab: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(note_error);
    XWindowAttributes at;
    if (!XGetWindowAttributes(dpy, win, &at) || x_failed || at.map_state != IsViewable)
        return 1;
    XImage *img = XGetImage(dpy, win, 0, 0, (unsigned)at.width, (unsigned)at.height, AllPlanes, ZPixmap);
    XSync(dpy, False);
    if (!img || x_failed)
        return 1;

    int rs, gs, bs;
    unsigned long rm, gm, bm;
    channel(img->red_mask, &rs, &rm);
    channel(img->green_mask, &gs, &gm);
    channel(img->blue_mask, &bs, &bm);
    if (!rm || !gm || !bm)
    {
        fprintf(stderr, "wingrab: the display is not true colour\n");
        return 1;
    }
    std::vector<unsigned char> grey((size_t)at.width * at.height);
    for (int y = 0; y < at.height; y++)
        for (int x = 0; x < at.width; x++)
        {
            unsigned long p = XGetPixel(img, x, y);
            double r = (double)((p >> rs) & rm) * 65535 / rm;
            double g = (double)((p >> gs) & gm) * 65535 / gm;
            double b = (double)((p >> bs) & bm) * 65535 / bm;
            long q = std::lround(std::floor(0.212656 * r + 0.715158 * g + 0.072186 * b + 0.5));
            grey[(size_t)y * at.width + x] = (unsigned char)(q / 257);
        }
    XDestroyImage(img);
    XCloseDisplay(dpy);

    FILE *f = fopen(argv[2], "wb");
    if (!f || fwrite(grey.data(), 1, grey.size(), f) != grey.size() || fclose(f) != 0)
    {
        fprintf(stderr, "wingrab: cannot write %s\n", argv[2]);
        return 1;
    }
    printf("%d %d\n", at.width, at.height);
    return 0;
}

// editor_check.cpp -- the map's checks in the editor, and their list.
#include "editor/editor_check.h"

#include <allegro.h>

#include "drawing/drelkdraw.h"
#include "editor/editor_modes.h"
#include "maps/mapcheck.h"
#include "platform/alfont.h"

static std::vector<std::string> problems;

int editor_check_map()
{
    // the aircraft's outline is read once from the data folder; labels are
    // measured in the small font, the one the game draws them in
    static double aircraft = -1;
    if (aircraft < 0)
        aircraft = aircraft_size();
    problems.clear();
    for (const MapProblem &p : map_check(DKFONTSM, aircraft, nullptr))
        problems.push_back(p.text);
    return (int)problems.size();
}

const std::vector<std::string> &editor_problems()
{
    return problems;
}

// a line cut to the width, at a whole character, with "..." when cut
static std::string fitted(const std::string &s, int width)
{
    if (alfont_text_length(DKFONTSM, s.c_str()) <= width)
        return s;
    std::string t = s;
    while (!t.empty())
    {
        size_t n = t.size() - 1;
        while (n > 0 && ((unsigned char)t[n] & 0xC0) == 0x80)
            n--;
        t.resize(n);
        if (alfont_text_length(DKFONTSM, (t + "...").c_str()) <= width)
            break;
    }
    return t + "...";
}

void draw_check_box(BITMAP *page, const std::string &heading, const char *const labels[2])
{
    rectfill(page, CHECK_X0, CHECK_Y0, CHECK_X1, CHECK_Y1, makecol(255, 255, 255));
    drelk_rectangles(page, CHECK_X0, CHECK_Y0, CHECK_X1, CHECK_Y1, 3);
    ALFONT_FONT *f = alfont_text_length(testfont, heading.c_str()) < CHECK_X1 - CHECK_X0 - 20 ? testfont : DKFONTSM;
    center_drelk_text(page, f, heading.c_str(), SCREEN_W_PX / 2, CHECK_Y0 + 10);

    int width = CHECK_X1 - CHECK_X0 - 40;
    int shown = (int)problems.size() > CHECK_LINES ? CHECK_LINES - 1 : (int)problems.size();
    for (int i = 0; i < shown; i++)
        drelk_text(page, DKFONTSM, fitted(problems[i], width).c_str(), CHECK_X0 + 20,
                   CHECK_LIST_Y + i * CHECK_LINE_H);
    if (shown < (int)problems.size())
        drelk_text(page, DKFONTSM, ("... and " + std::to_string(problems.size() - shown) + " more").c_str(),
                   CHECK_X0 + 20, CHECK_LIST_Y + shown * CHECK_LINE_H);
    if (problems.empty())
        drelk_text(page, DKFONTSM, "No problems found: the game can be played on this map", CHECK_X0 + 20,
                   CHECK_LIST_Y);

    for (int i = 0; i < 2; i++)
    {
        if (!labels[i])
            continue;
        int y = CHECK_BUTTON_Y(i);
        drelk_rectangles(page, CHECK_BUTTON_X0, y, CHECK_BUTTON_X1, y + CHECK_BUTTON_H, 2);
        center_drelk_text(page, testfont, labels[i], SCREEN_W_PX / 2, y + 6);
    }
}

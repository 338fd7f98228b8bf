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

// a problem in lines of the width, broken at spaces; a word too wide for
// a line is cut at a whole character, with "..."
static std::vector<std::string> wrapped(const std::string &s, int width)
{
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < s.size())
    {
        size_t end = s.find(' ', at + 1);
        std::string word = s.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && alfont_text_length(DKFONTSM, (line + word).c_str()) > width)
        {
            lines.push_back(line);
            line.clear();
            if (word[0] == ' ')
                word.erase(0, 1);
        }
        line += word;
        at = end == std::string::npos ? s.size() : end;
    }
    lines.push_back(line);
    for (std::string &l : lines)
        if (alfont_text_length(DKFONTSM, l.c_str()) > width)
        {
            while (!l.empty() && alfont_text_length(DKFONTSM, (l + "...").c_str()) > width)
            {
                size_t n = l.size() - 1;
                while (n > 0 && ((unsigned char)l[n] & 0xC0) == 0x80)
                    n--;
                l.resize(n);
            }
            l += "...";
        }
    return lines;
}

void draw_check_box(BITMAP *page, const std::string &heading, const char *const labels[2])
{
    rectfill(page, CHECK_X0, CHECK_Y0, CHECK_X1, CHECK_Y1, makecol(255, 255, 255));
    drelk_rectangles(page, CHECK_X0, CHECK_Y0, CHECK_X1, CHECK_Y1, 3);
    ALFONT_FONT *f = alfont_text_length(testfont, heading.c_str()) < CHECK_X1 - CHECK_X0 - 20 ? testfont : DKFONTSM;
    center_drelk_text(page, f, heading.c_str(), SCREEN_W_PX / 2, CHECK_Y0 + 10);

    // each problem on as many lines as it takes, the later ones indented;
    // what does not fit is counted on the last line
    int width = CHECK_X1 - CHECK_X0 - 40;
    int row = 0;
    size_t shown = 0;
    for (; shown < problems.size(); shown++)
    {
        std::vector<std::string> lines = wrapped(problems[shown], width - 20);
        bool last = shown + 1 == problems.size();
        if (row + (int)lines.size() > CHECK_LINES - (last ? 0 : 1))
            break;
        for (size_t i = 0; i < lines.size(); i++, row++)
            drelk_text(page, DKFONTSM, lines[i].c_str(), CHECK_X0 + (i ? 40 : 20), CHECK_LIST_Y + row * CHECK_LINE_H);
    }
    if (shown < problems.size())
        drelk_text(page, DKFONTSM, ("... and " + std::to_string(problems.size() - shown) + " more (F7 after fixing these)").c_str(),
                   CHECK_X0 + 20, CHECK_LIST_Y + row * CHECK_LINE_H);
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

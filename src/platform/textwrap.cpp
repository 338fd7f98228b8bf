// textwrap.cpp -- a text broken into lines of a given width.
//
// Greedy: each line takes as many words as fit.  A word too wide for a line
// of its own goes on its own line, shortened in the middle.
#include "platform/textwrap.h"

namespace {

// bytes of the last and of the first character of a UTF-8 text
size_t last_char(const std::string &s)
{
    size_t n = s.size();
    while (n > 0 && ((unsigned char)s[--n] & 0xC0) == 0x80)
        ;
    return s.size() - n;
}

size_t first_char(const std::string &s)
{
    size_t n = s.empty() ? 0 : 1;
    while (n < s.size() && ((unsigned char)s[n] & 0xC0) == 0x80)
        n++;
    return n;
}

// no line shows more than a few hundred bytes of one word: longer ones lose
// their middle before the measuring starts
const size_t MAX_SIDE = 300;

// whole folders left out of the middle of a path, the file's name kept:
// "FIRST/.../NAME" at the shortest, then "/.../NAME"; empty when even that
// is too wide
std::string shorten_folders(const std::string &word, int width, const TextMeasure &measure)
{
    std::vector<std::string> parts; // "/home", "/a", "/map.zkm" (the first without "/" when relative)
    size_t start = 0;
    for (size_t i = 1; i <= word.size(); i++)
        if (i == word.size() || word[i] == '/') {
            parts.push_back(word.substr(start, i - start));
            start = i;
        }
    size_t n = parts.size();
    if (n < 3 || n > 64)
        return std::string(); // no folders to leave out, or too many to weigh
    // the fewest parts left out, and of those the widest line that fits;
    // the first part and the name (the last) always stay
    for (size_t k = 1; k + 2 <= n; k++) {
        std::string best;
        int best_w = -1;
        for (size_t f = 1; f + k <= n - 1; f++) {
            std::string s;
            for (size_t i = 0; i < f; i++)
                s += parts[i];
            s += "/" TEXT_GAP;
            for (size_t i = f + k; i < n; i++)
                s += parts[i];
            int w = measure(s);
            if (w <= width && w > best_w) {
                best = s;
                best_w = w;
            }
        }
        if (best_w >= 0)
            return best;
    }
    // the name alone after the gap, when even the first part is too much
    std::string s = "/" TEXT_GAP + parts[n - 1];
    return measure(s) <= width ? s : std::string();
}

}

std::string text_shorten_middle(const std::string &word, int width, const TextMeasure &measure)
{
    if (measure(word) <= width)
        return word;
    std::string folders = shorten_folders(word, width, measure);
    if (!folders.empty())
        return folders;
    size_t half = word.size() / 2;
    while (half < word.size() && ((unsigned char)word[half] & 0xC0) == 0x80)
        half++;
    std::string front = word.substr(0, half), back = word.substr(half);
    while (front.size() > MAX_SIDE)
        front.resize(front.size() - last_char(front));
    while (back.size() > MAX_SIDE)
        back.erase(0, first_char(back));
    for (bool from_front = true; !front.empty() || !back.empty(); from_front = !from_front) {
        if ((from_front && !front.empty()) || back.empty())
            front.resize(front.size() - last_char(front));
        else
            back.erase(0, first_char(back));
        std::string s = front + TEXT_GAP + back;
        if (measure(s) <= width)
            return s;
    }
    // not even the gap fits: the first character alone stands for the word
    return word.substr(0, first_char(word));
}

namespace {

struct Token
{
    std::string gap, word; // the spaces before the word, and the word
    bool indent;           // the paragraph's first word: its spaces stay
};

// the words of tokens [from, end) as one line
std::string joined(const std::vector<Token> &t, size_t from, size_t end)
{
    std::string s;
    for (size_t i = from; i < end; i++)
        s += (i > from || t[i].indent ? t[i].gap : std::string()) + t[i].word;
    return s;
}

}

std::vector<std::string> text_wrap(const std::string &text, int width, const TextMeasure &measure)
{
    std::vector<std::string> lines;
    size_t p = 0;
    for (;;) {
        size_t end = text.find('\n', p);
        if (end == std::string::npos)
            end = text.size();
        size_t before = lines.size();
        std::vector<Token> line; // the words on the line being filled
        size_t i = p;
        while (i < end) {
            size_t w = i;
            while (w < end && text[w] == ' ')
                w++;
            if (w == end)
                break; // spaces at the end of the paragraph
            size_t e = w;
            while (e < end && text[e] != ' ')
                e++;
            Token tk = {text.substr(i, w - i), text.substr(w, e - w), i == p};
            i = e;
            line.push_back(tk);
            if (measure(joined(line, 0, line.size())) <= width)
                continue;
            line.pop_back();
            if (!line.empty()) {
                // a wider gap ("F1: keys    Escape: leave") parts groups of
                // words: a line that must break breaks at the last one, so
                // that a group stays whole
                size_t t = line.size();
                while (--t > 0 && line[t].gap.size() < 2)
                    ;
                std::vector<Token> rest(line.begin() + (t > 0 ? t : line.size()), line.end());
                rest.push_back(tk);
                if (t > 0 && measure(joined(rest, 0, rest.size())) <= width) {
                    lines.push_back(joined(line, 0, t));
                    line = rest;
                    continue;
                }
                lines.push_back(joined(line, 0, line.size()));
                line.clear();
            }
            tk.indent = false;
            if (measure(tk.word) <= width)
                line.push_back(tk);
            else
                lines.push_back(text_shorten_middle(tk.word, width, measure));
        }
        if (!line.empty() || lines.size() == before)
            lines.push_back(joined(line, 0, line.size())); // an empty paragraph is an empty line
        if (end == text.size())
            break;
        p = end + 1;
    }
    return lines;
}

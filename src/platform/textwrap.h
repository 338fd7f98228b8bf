// textwrap.h -- a text broken into lines of a given width.
//
// The width is in whatever unit the measuring function answers (pixels of a
// font, characters of a terminal).  Lines break at spaces; a "\n" always
// breaks, and an empty paragraph gives an empty line.  The spaces between
// two words on one line stay as they were written ("F2: grid    F1: keys"),
// the spaces at a break are dropped.  A word wider than a whole line (a long
// path, most often) is shortened in its middle: whole folders first
// ("/home/a/.../map.zkm"), then characters, never inside a UTF-8 sequence,
// so its beginning and its end both stay readable.  Every line the routine
// gives fits the width, except a single character wider than the line,
// which stands alone on its line.  Nothing of the text is lost but the
// middle of a shortened word.
#ifndef TEXTWRAP_H
#define TEXTWRAP_H

#include <functional>
#include <string>
#include <vector>

typedef std::function<int(const std::string &)> TextMeasure;

// the mark that stands for the part of a word left out
#define TEXT_GAP "..."

std::vector<std::string> text_wrap(const std::string &text, int width, const TextMeasure &measure);

// the word itself when it fits, else shortened in its middle to fit
std::string text_shorten_middle(const std::string &word, int width, const TextMeasure &measure);

#endif

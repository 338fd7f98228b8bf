// mappicture.h -- the whole map in the world tables as one PNG picture.
//
// A long cave would be a thin line at any width, so the map is cut into
// bands laid one under the other, left to right then top to bottom, as
// many as make the picture about three quarters as high as it is wide.
// Drawn: the rock (grey) with its edge, every enemy by its outline
// (objectives in red with a ring), route stops (blue lines along the
// ground to each stop), the start (green ring), the goal (orange ring of
// the goal's size), and the text events where the game shows them.
#ifndef MAPPICTURE_H
#define MAPPICTURE_H

#include <string>

// writes the picture; -1 with the reason in why when it cannot
int draw_map_picture(const std::string &path, int width, std::string *why);

#endif

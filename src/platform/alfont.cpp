// alfont.cpp -- FreeType text layer (being written).
#include "platform/alfont.h"

int alfont_init(void) { return 0; } // TODO
void alfont_exit(void) {} // TODO
ALFONT_FONT *alfont_load_font(const char *) { return nullptr; } // TODO
void alfont_destroy_font(ALFONT_FONT *) {} // TODO
int alfont_set_font_size(ALFONT_FONT *, int) { return 0; } // TODO
int alfont_text_height(ALFONT_FONT *) { return 0; } // TODO
int alfont_text_length(ALFONT_FONT *, const char *) { return 0; } // TODO
void alfont_textout_ex(BITMAP *, ALFONT_FONT *, const char *, int, int, int, int) {} // TODO
void alfont_textout_centre_ex(BITMAP *, ALFONT_FONT *, const char *, int, int, int, int) {} // TODO

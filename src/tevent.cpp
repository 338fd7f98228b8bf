// tevent.cpp -- text events (being written).
#include "tevent.h"

Tevent TEVENTS[MAX_TEVENTS];
int CURRENT_TEVENT;

void deactivate_tevents() {} // TODO
void manage_tevents(BITMAP *) {} // TODO

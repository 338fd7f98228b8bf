// freeslot.h -- the free-slot search that projectiles and explosions share.
#ifndef FREESLOT_H
#define FREESLOT_H

// free-slot search with a wrapping cursor: the index of the slot to use, or
// -1 when every slot is alive.  The template serves bullets and explosions.
template <typename T>
int find_free_slot(T *table, int count, int &cursor)
{
    // the search never moves the cursor out of the table, but the cursor is
    // a plain global: one set from outside must not index past the table
    if (cursor < 0 || cursor >= count)
        cursor = 0;
    bool wrapped = false;
    while (table[cursor].alive)
    {
        cursor++;
        if (cursor > count - 1)
        {
            cursor = 0;
            if (wrapped)
                return -1;
            wrapped = true;
        }
    }
    return cursor;
}

#endif

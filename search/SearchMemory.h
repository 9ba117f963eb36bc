#pragma once

#include <QStringList>

// What the search keeps while the program runs, and only then: the texts last typed into the
// four fields of the criteria dialog, offered again the next time it opens.
struct SearchMemory
{
    QStringList criteria;
};

#pragma once

#include "TemplateFiles.h"
#include "TemplateLayout.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

// The options of the commands that write pages: --format, --paper, --portrait and --landscape.
struct PageOptions
{
    std::optional<TemplateFiles::Format> format;
    Paper paper = Paper::A4;
    bool upright = false;

    enum class Read { NotOurs, Taken, Refused, MissingValue };
    // Takes the option args[i], with its value (i then stands on the value), when it is one of
    // these. A value refused is said on err.
    Read read(const QStringList& args, int& i, QTextStream& err);
    // The format asked for, or else the one the path's suffix names, or else PDF.
    TemplateFiles::Format formatFor(const QString& path) const;
};

#pragma once

#include <QStringList>
#include <QTextStream>

// profils-cli modify [--collection DIR] NAME [change options] --as NEWNAME: stores a modified copy
// of a profile under a new name (SectionEdits.h gives the changes and their order). Returns 0 when
// stored, 1 when refused (said on err), 2 when the command line is not one of modify's, with
// nothing said: the caller prints the usage.
int modifyProfile(const QStringList& args, QTextStream& out, QTextStream& err);

// The usage lines of the command, and what it does.
QString modifySyntax();
QString modifyUsage();

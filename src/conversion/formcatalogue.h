#pragma once
// The catalogue: every conversion and loader window of the program, each
// described once next to its member. The main menu and the window codes of
// its dispatcher, the command line, the demo workstation and the tests read
// it.
#include "platform/demoworkstation.h"
#include "run/formentry.h"
#include <QList>

const QList<FormSpec> &formCatalogue();
// The form of a code (exact); nullptr when there is none.
const FormSpec *findForm(const QString &code);
// The sample files of every form, for the demo workstation.
QList<DemoWorkstation::Sample> catalogueSamples();

#pragma once
// Reading the text-message gateway's answer: one member of a JSON object.
#include <QString>

// The value of the first top-level member named exactly xTag in the JSON
// object xJSON (read as ASCII: other characters count as "?"): JSON true and
// false give "True" and "False", a string its text, a number its text as
// written, null nothing, an object or array its JSON text. Empty when there
// is no such member or the text is not a JSON object.
QString sj_Parse_Tag(const QString &xJSON, const QString &xTag);

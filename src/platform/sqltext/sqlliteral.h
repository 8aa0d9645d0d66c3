#pragma once
// The one way a value enters SQL text: a string literal in single quotes,
// inner quotes doubled. Numbers and dates too: the server converts the
// literal to the column's type.
#include <QString>

QString sfg_Quoted(const QString &value);

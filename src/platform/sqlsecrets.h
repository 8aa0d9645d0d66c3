#pragma once
// Passwords never leave the program in the clear: before a statement is
// written to an error file or a log, the values of password columns are masked.
#include <QString>
#include <QStringList>

// The statement with the literal of every password column replaced by the
// mask: "SET USERPSWD = 'x'" and the matching value of an INSERT column list.
QString maskSecrets(const QString &statement);
QStringList maskSecrets(const QStringList &statements);

// The columns whose values are secret (case-insensitive).
bool isSecretColumn(const QString &column);

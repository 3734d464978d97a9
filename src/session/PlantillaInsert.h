#pragma once
// The writers of the program (stock posting, print staging, the action log)
// send one "INSERT INTO T (c1, c2, ...) VALUES (literal, literal, ...)" per
// row. On the embedded database the connection turns such a statement into
// its template with "?" for each literal and the literals' values, so the
// engine compiles the template once and runs it for every row. Only a
// statement of exactly that shape, whose values are all NULL, numbers or
// quoted texts, is turned; anything else runs as written. So does a text the
// engine would read otherwise in a statement's text than bound as a value: one
// with a surrogate without its partner, with U+FFFE or U+FFFF (read as
// U+FFFD), or opening with U+FEFF (a bound value drops it as a byte-order mark).
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace PlantillaInsert {
// True when `sentencia` has that shape; then `plantilla` holds the template
// and `valores` the values in order (NULL as a null value, a whole number as
// a 64-bit integer, any other number as a double, a text unescaped).
bool Separa(const QString& sentencia, QString& plantilla, QVariantList& valores);
// The same pieces without the statement's text: true when `cabeza` is exactly
// "INSERT INTO <table>" and each literal is NULL, a number or a quoted text
// (blanks around allowed); then `plantilla` and `valores` are what Separa
// gives for the statement ArmaInsert builds from them.
bool DesdeLiterales(const QString& cabeza, const QStringList& columnas, const QStringList& literales, QString& plantilla,
                    QVariantList& valores);
// The literals' part of DesdeLiterales alone, for a head and columns already
// turned into their template: true when each literal is NULL, a number or a
// quoted text; then `valores` holds their values.
bool Literales(const QStringList& literales, QVariantList& valores);
// True when a text bound as a value is stored as the same text written in a
// statement's literal (see above).
bool SeGuardaIgual(QStringView texto);
} // namespace PlantillaInsert

/*
 * Turns a one-row INSERT statement with literal values into a template with one "?" per column,
 * plus the list of values to bind. Lector is a cursor over one string: each reading method first
 * skips blanks, then moves `i` past whatever it matched. Separa reads the whole statement with one
 * Lector. DesdeLiterales checks the head and each column apart and hands the literal texts to
 * Literales. Both build the template with Plantilla, and every function writes its outputs only
 * after every check has passed.
 */
#include "session/PlantillaInsert.h"

#include "session/SqlLiteral.h"

namespace PlantillaInsert {

// A text bound as a value is stored as the same text written in a
// statement: no lone surrogate, no U+FFFE or U+FFFF, no U+FEFF first.
bool SeGuardaIgual(QStringView texto) {
    if (!texto.isEmpty() && texto.front().unicode() == 0xFEFF) return false;
    // U+FFFE and U+FFFF are the only UTF-16 units at or above 0xFFFE, so one comparison rejects
    // both.
    for (const QChar c : texto)
        if (c.unicode() >= 0xFFFE) return false;
    return SqlLiteral::EsUtf16Valido(texto);
}

namespace {

struct Lector {
    const QString& s;
    qsizetype i = 0;

    void Blancos() {
        while (i < s.size() && s.at(i).isSpace()) ++i;
    }
    bool Palabra(QLatin1String p) {
        Blancos();
        // The keyword matches in any letter case, so "insert" is read as INSERT.
        if (s.size() - i < p.size() || QStringView(s).mid(i, p.size()).compare(p, Qt::CaseInsensitive) != 0) return false;
        const qsizetype fin = i + p.size();
        // The word must end here: in "INTOx" the keyword INTO is not found, so a keyword cannot
        // run into the name after it.
        if (fin < s.size() && (s.at(fin).isLetterOrNumber() || s.at(fin) == QLatin1Char('_'))) return false;
        i = fin;
        return true;
    }
    bool Caracter(QChar c) {
        Blancos();
        if (i >= s.size() || s.at(i) != c) return false;
        ++i;
        return true;
    }
    static bool LetraIdent(QChar c) {
        // Only ASCII letters, digits and "_"; any other letter ends a plain name.
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
    }
    // A plain or bracketed name.
    bool Nombre(QString& nombre) {
        Blancos();
        const qsizetype inicio = i;
        if (i < s.size() && s.at(i) == QLatin1Char('[')) {
            // The brackets stay in `nombre`, because the slice below starts at `inicio`. A "]"
            // inside the name cannot be written.
            const qsizetype cierre = s.indexOf(QLatin1Char(']'), i + 1);
            if (cierre < 0) return false;
            i = cierre + 1;
        } else {
            // A name cannot start with a digit: "1col" fails.
            if (i >= s.size() || !LetraIdent(s.at(i)) || s.at(i).isDigit()) return false;
            while (i < s.size() && LetraIdent(s.at(i))) ++i;
        }
        nombre = s.mid(inicio, i - inicio);
        return true;
    }
    // NULL, a number or a quoted text.
    bool Literal(QVariant& valor) {
        Blancos();
        if (i >= s.size()) return false;
        if (s.at(i) == QLatin1Char('\'')) {
            // A text without doubled apostrophes is taken as one piece.
            const qsizetype cierre = s.indexOf(QLatin1Char('\''), i + 1);
            if (cierre < 0) return false;
            // The closing apostrophe is not doubled, so the text can be taken as one slice with no
            // unescaping.
            if (cierre + 1 >= s.size() || s.at(cierre + 1) != QLatin1Char('\'')) {
                // An empty literal is an empty text, never NULL.
                const QStringView dentro = QStringView(s).mid(i + 1, cierre - i - 1);
                if (!SeGuardaIgual(dentro)) return false;
                valor = dentro.isEmpty() ? QString(QLatin1String("")) : dentro.toString();
                i = cierre + 1;
                return true;
            }
            // An empty literal is an empty text, never NULL: the text is
            // allocated before anything is added to it.
            QString texto;
            texto.reserve(16);
            // Copied a run at a time, up to each apostrophe.
            qsizetype j = i + 1;
            for (;;) {
                const qsizetype comilla = s.indexOf(QLatin1Char('\''), j);
                if (comilla < 0) return false;
                texto += QStringView(s).mid(j, comilla - j);
                // Two apostrophes stand for one. For 'it''s': the first run gives "it", the pair
                // adds "'", and the next run gives "s", ending at the last apostrophe.
                if (comilla + 1 < s.size() && s.at(comilla + 1) == QLatin1Char('\'')) {
                    texto += QLatin1Char('\'');
                    j = comilla + 2;
                    continue;
                }
                j = comilla;
                break;
            }
            i = j + 1;
            if (!SeGuardaIgual(texto)) return false;
            valor = texto;
            return true;
        }
        qsizetype j = i;
        while (j < s.size() && s.at(j) != QLatin1Char(',') && s.at(j) != QLatin1Char(')') && !s.at(j).isSpace()) ++j;
        const QString token = s.mid(i, j - i);
        if (token.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
            valor = QVariant();
        } else if (SqlLiteral::EsNumero(token)) {
            bool entero = false;
            // A token that does not fit a 64-bit integer becomes a double. "12" gives 12 as
            // qlonglong; "12.0", "1e3" and a 20-digit number give doubles.
            const qlonglong n = token.toLongLong(&entero);
            if (entero) valor = n;
            else valor = token.toDouble();
        } else {
            // Anything else, such as a function call or a bare word, makes the whole statement
            // fail.
            return false;
        }
        i = j;
        return true;
    }
};

QString Plantilla(const QString& tabla, const QStringList& columnas) {
    QString marcas = QStringLiteral("?");
    // Callers always pass at least one column. Columns a and b give "INSERT INTO T (a,b) VALUES
    // (?,?)".
    for (qsizetype k = 1; k < columnas.size(); ++k) marcas += QStringLiteral(",?");
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES (") + marcas + QLatin1Char(')');
}

} // namespace

bool Separa(const QString& sentencia, QString& plantilla, QVariantList& valores) {
    Lector l{sentencia};
    QString tabla;
    if (!l.Palabra(QLatin1String("INSERT")) || !l.Palabra(QLatin1String("INTO")) || !l.Nombre(tabla)) return false;
    if (!l.Caracter(QLatin1Char('('))) return false;
    QStringList columnas;
    do {
        QString c;
        if (!l.Nombre(c)) return false;
        columnas << c;
    } while (l.Caracter(QLatin1Char(',')));
    if (!l.Caracter(QLatin1Char(')')) || !l.Palabra(QLatin1String("VALUES")) || !l.Caracter(QLatin1Char('('))) return false;
    QVariantList v;
    do {
        QVariant x;
        if (!l.Literal(x)) return false;
        v << x;
    } while (l.Caracter(QLatin1Char(',')));
    if (!l.Caracter(QLatin1Char(')'))) return false;
    l.Blancos();
    // The whole statement must be read: "... VALUES (1) ;" fails on the ";". The value count must
    // also equal the column count.
    if (l.i != sentencia.size() || v.size() != columnas.size()) return false;
    plantilla = Plantilla(tabla, columnas);
    valores = v;
    return true;
}

bool DesdeLiterales(const QString& cabeza, const QStringList& columnas, const QStringList& literales, QString& plantilla,
                    QVariantList& valores) {
    // An empty list, or counts that differ, gives false before anything is parsed.
    if (columnas.isEmpty() || columnas.size() != literales.size()) return false;
    Lector c{cabeza};
    QString tabla;
    if (!c.Palabra(QLatin1String("INSERT")) || !c.Palabra(QLatin1String("INTO")) || !c.Nombre(tabla)) return false;
    c.Blancos();
    // Nothing may follow the table name in the head.
    if (c.i != cabeza.size()) return false;
    for (const QString& columna : columnas) {
        Lector n{columna};
        QString nombre;
        if (!n.Nombre(nombre)) return false;
        n.Blancos();
        // Comparing with the raw text rejects a column with blanks around it: " a" reads as "a",
        // which differs from " a".
        if (n.i != columna.size() || nombre != columna) return false;
    }
    QVariantList v;
    if (!Literales(literales, v)) return false;
    plantilla = Plantilla(tabla, columnas);
    valores = v;
    return true;
}

bool Literales(const QStringList& literales, QVariantList& valores) {
    QVariantList v;
    v.reserve(literales.size());
    for (const QString& literal : literales) {
        Lector l{literal};
        QVariant x;
        if (!l.Literal(x)) return false;
        l.Blancos();
        // Each string must hold one literal only: "1 2" fails on the "2".
        if (l.i != literal.size()) return false;
        v << x;
    }
    valores = v;
    return true;
}

} // namespace PlantillaInsert

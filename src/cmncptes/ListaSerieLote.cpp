/*
 * Parses and writes the bar-closed serial and lot lists. Recorre is the one scanner: it splits a
 * text into its closed pieces and marks an unclosed tail as malformed. Descompone and Cuenta raise
 * error 5 through Malformada on any malformed list, while Pieza, Extrae and Busca raise it only
 * when they reach that tail. Arma, ArmaPar and SeparaPar write texts that these readers take back,
 * and Clave gives the trimmed, case-folded form used wherever pieces are compared.
 */
#include "cmncptes/ListaSerieLote.h"

#include "session/ErrorEjecucion.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace ListaSerieLote {
namespace {

[[noreturn]] void Malformada() {
    throw ErrorEjecucion(ErrorEjecucion::LlamadaNoValida,
                         QStringLiteral("Llamada a procedimiento o argumento no válido: la lista de series o lotes "
                                        "tiene una pieza sin su \"|\" de cierre."));
}

// The comparison key is trimmed of spaces and case-folded, so " ab" and "AB" match.
QString Clave(const QString& pieza) { return SinBlancos(pieza).toCaseFolded(); }

} // namespace

// Strips spaces only, unlike QString::trimmed, which also strips tabs and line breaks.
QString SinBlancos(const QString& texto) {
    qsizetype i = 0, j = texto.size();
    while (i < j && texto.at(i) == QLatin1Char(' ')) ++i;
    while (j > i && texto.at(j - 1) == QLatin1Char(' ')) --j;
    return texto.mid(i, j - i);
}

QString SinReservados(const QString& texto) {
    QString r = texto;
    r.removeIf([](QChar c) { return EsReservado(c); });
    return r;
}

bool LeeCantidad(const QString& texto, double& valor) {
    // Accepts forms such as "1.", ".5" and "-2,5e3" (-2500); a second separator, as in "1,500.0",
    // fails the match.
    static const QRegularExpression numero(QStringLiteral("^[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][-+]?\\d+)?$"));
    valor = 0;
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == PiezaVacia) return true;
    if (!numero.match(t).hasMatch()) return false;
    bool ok = false;
    valor = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok && std::isfinite(valor)) return true;
    valor = 0;
    return false;
}

Piezas Recorre(const QString& texto) {
    Piezas r;
    QStringView s = texto;
    // Surrounding blanks and one leading bar are dropped.
    while (!s.isEmpty() && s.front() == QLatin1Char(' ')) s = s.mid(1);
    while (!s.isEmpty() && s.back() == QLatin1Char(' ')) s.chop(1);
    if (!s.isEmpty() && s.front() == Barra) s = s.mid(1);
    qsizetype p = s.indexOf(Barra);
    // Traced: "|A|B|" loses its leading bar, yields A and B and stops on the blank rest. "|A|B"
    // yields A and is malformed. "A" has no bar, yields nothing and is well formed.
    if (p < 0) return r;  // no bar: no pieces
    for (;;) {
        r.lista.append(s.left(p).toString());
        s = s.mid(p + 1);
        bool blanco = true;
        for (QChar c : s) {
            if (c != QLatin1Char(' ')) { blanco = false; break; }
        }
        if (blanco) return r;
        p = s.indexOf(Barra);
        if (p < 0) {  // the rest is a piece without its closing bar
            r.malformada = true;
            return r;
        }
    }
}

// Positions count from 1; a malformed list raises only when the position passes the closed pieces.
QString Piezas::Pieza(qsizetype posicion) const {
    if (posicion < 1) return {};
    if (posicion <= lista.size()) return lista.at(posicion - 1);
    if (malformada) Malformada();
    return {};
}

QStringList Descompone(const QString& texto) {
    const Piezas p = Recorre(texto);
    if (p.malformada) Malformada();
    QStringList r;
    r.reserve(p.lista.size());
    for (const QString& pieza : p.lista) r.append(SinBlancos(pieza));
    return r;
}

long Cuenta(const QString& series, const QString& lotes) {
    const QStringList s = Descompone(series);
    const QStringList l = Descompone(lotes);
    const qsizetype n = std::max(s.size(), l.size());
    QSet<QString> distintas;
    distintas.reserve(n);
    // Pieces pair by position, and a pair blank on both sides is not a unit and is skipped. A
    // trimmed piece never holds a bar, so the bar between the keys keeps different pairs apart:
    // series "|A|a|" with no lots count 1.
    for (qsizetype i = 0; i < n; ++i) {
        const QString serie = i < s.size() ? s.at(i) : QString();
        const QString lote = i < l.size() ? l.at(i) : QString();
        if (serie.isEmpty() && lote.isEmpty()) continue;
        distintas.insert(Clave(serie) + Barra + Clave(lote));
    }
    return static_cast<long>(distintas.size());
}

QString Extrae(const QString& texto, qsizetype posicion) {
    if (posicion < 1) return {};
    return Recorre(texto).Pieza(posicion);
}

long Busca(const QString& texto, const QString& pieza) {
    const Piezas p = Recorre(texto);
    // A well-formed list with no pieces gives 0, not 1.
    if (p.lista.isEmpty() && !p.malformada) return 0;
    const QString buscada = Clave(pieza);
    for (qsizetype i = 0; i < p.lista.size(); ++i)
        if (Clave(p.lista.at(i)) == buscada) return static_cast<long>(i + 1);
    // A match found before the unclosed piece is returned without error; only a search that
    // reaches that piece raises.
    if (p.malformada) Malformada();
    return static_cast<long>(p.lista.size() + 1);
}

QString Arma(const QStringList& piezas) {
    // Every blank piece is written as "-", so only a list of no rows is blank.
    if (piezas.isEmpty()) return {};
    QString r(Barra);
    for (const QString& pieza : piezas) {
        // Non-blank pieces are written as given, untrimmed: ["A", " "] gives "|A|-|".
        r += SinBlancos(pieza).isEmpty() ? PiezaVacia : pieza;
        r += Barra;
    }
    return r;
}

QString ArmaPar(const QString& lote, const QString& serie) {
    return SinBlancos(lote) + SeparadorLoteSerie + SinBlancos(serie);
}

void SeparaPar(const QString& par, QString& lote, QString& serie) {
    const qsizetype k = par.indexOf(SeparadorLoteSerie);
    // Without a separator, the whole text is the lot and the serial is blank.
    if (k < 0) {
        lote = SinBlancos(par);
        serie.clear();
        return;
    }
    lote = SinBlancos(par.left(k));
    serie = SinBlancos(par.mid(k + 1));
}

} // namespace ListaSerieLote

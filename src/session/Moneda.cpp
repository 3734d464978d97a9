/*
 * Handles a money amount stored as a signed 64-bit count of ten-thousandths. DesdeTexto reads text
 * into that count with exact integer arithmetic, rounding ties to even on the fifth decimal.
 * Formatea and TextoSql write the count back as text. The two rounding methods share one division
 * helper and differ only in how they break ties, and both raise an overflow error when the rounded
 * amount leaves the 64-bit range.
 */
#include "session/Moneda.h"

#include "session/ErrorEjecucion.h"

#include <cstdlib>
#include <limits>

namespace {
// Indexed by 4 - decimales, so decimales 0..3 gives divisors 10000..10.
constexpr std::int64_t kPot10[] = {1, 10, 100, 1000, 10000};

// Divides by 10^k rounding as asked; returns the quotient (in units of 10^k).
std::int64_t DivideRedondeando(std::int64_t v, std::int64_t div, bool parEven) {
    // C++ division truncates toward zero and the remainder takes v's sign, so the comparisons use
    // the remainder's absolute value.
    std::int64_t q = v / div;
    std::int64_t r = v % div;
    const std::int64_t absR = r < 0 ? -r : r;
    const std::int64_t doble = absR * 2;
    const int signo = v < 0 ? -1 : 1;
    // With half to even, 125/10 stays 12 and 135/10 becomes 14; the other mode always moves a tie
    // away from zero, so -125/10 becomes -13.
    if (doble > div || (doble == div && (!parEven || (q % 2) != 0))) q += signo;
    return q;
}

// q * div, or the overflow error when the rounded amount leaves the range.
std::int64_t MultiplicaComprobado(std::int64_t q, std::int64_t div) {
    std::int64_t r = 0;
    // Rounding up can leave the range, for example an amount near the maximum rounded up to whole
    // units.
    if (__builtin_mul_overflow(q, div, &r))
        throw ErrorEjecucion(ErrorEjecucion::Desbordamiento, QStringLiteral("Desbordamiento: el importe redondeado excede el rango de la moneda."));
    return r;
}
} // namespace

Moneda Moneda::DesdeTexto(const QString& texto, bool* valido, bool* desbordado) {
    int i = 0;
    const int n = texto.size();
    while (i < n && (texto[i] == QLatin1Char(' ') || texto[i] == QLatin1Char('\t'))) ++i;
    bool negativo = false;
    if (i < n && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        negativo = texto[i] == QLatin1Char('-');
        ++i;
    }
    std::int64_t entero = 0;
    bool hayDigitos = false;
    bool desborde = false;
    // Only ASCII digits are read. Digits after an overflow are still consumed but no longer added.
    while (i < n && texto[i].isDigit() && texto[i].unicode() < 128) {
        hayDigitos = true;
        const int d = texto[i].unicode() - '0';
        // Tests entero*10+d against the largest whole part that still fits once it is multiplied
        // by the scale.
        if (entero > (std::numeric_limits<std::int64_t>::max() / Escala - d) / 10) desborde = true;
        else entero = entero * 10 + d;
        ++i;
    }
    // Fraction: up to 5 digits kept (the fifth decides the rounding), the rest
    // only tells whether the value is exactly half.
    std::int64_t fraccion = 0;
    int digitosFraccion = 0;
    bool restoNoCero = false;
    if (i < n && (texto[i] == QLatin1Char('.') || texto[i] == QLatin1Char(','))) {
        ++i;
        while (i < n && texto[i].isDigit() && texto[i].unicode() < 128) {
            hayDigitos = true;
            const int d = texto[i].unicode() - '0';
            if (digitosFraccion < 5) {
                fraccion = fraccion * 10 + d;
                ++digitosFraccion;
            } else if (d != 0) {
                restoNoCero = true;
            }
            ++i;
        }
    }
    // Pads short fractions, so ".5" becomes 50000 before it is split.
    while (digitosFraccion < 5) { fraccion *= 10; ++digitosFraccion; }
    // fraccion now holds 5 digits: 4 kept and one rounding digit.
    const std::int64_t diezmil = fraccion / 10;
    const int ultimo = static_cast<int>(fraccion % 10);
    std::int64_t v = 0;
    // Rounding is done on the magnitude before the sign is applied, so -x rounds the same way as
    // x.
    if (hayDigitos && !desborde) {
        // The whole part fits; the decimals and the rounding may still carry
        // it past the largest amount (922337203685477.5807).
        const std::int64_t resto = std::numeric_limits<std::int64_t>::max() - entero * Escala;
        if (diezmil > resto) desborde = true;
        else {
            v = entero * Escala + diezmil;
            // For example "1.23455" gives v=12345 with last digit 5 and nothing after it; v is
            // odd, so it becomes 12346. "1.23445" stays at 12344.
            if (ultimo > 5 || (ultimo == 5 && (restoNoCero || (v % 2) != 0))) {
                if (v == std::numeric_limits<std::int64_t>::max()) desborde = true;
                else v += 1;
            }
        }
    }
    if (valido) *valido = hayDigitos && !desborde;
    if (desbordado) *desbordado = desborde;
    // Text without digits, such as "" or "-", and text that overflows both give the default
    // amount.
    if (!hayDigitos || desborde) return {};
    return DesdeDiezmilesimos(negativo ? -v : v);
}

// Asking for 4 or more decimals returns the value unchanged, and negative counts are treated as 0.
Moneda Moneda::RedondeadaParEven(int decimales) const {
    if (decimales >= 4) return *this;
    if (decimales < 0) decimales = 0;
    const std::int64_t div = kPot10[4 - decimales];
    return DesdeDiezmilesimos(MultiplicaComprobado(DivideRedondeando(v_, div, true), div));
}

Moneda Moneda::RedondeadaLejosDeCero(int decimales) const {
    if (decimales >= 4) return *this;
    if (decimales < 0) decimales = 0;
    const std::int64_t div = kPot10[4 - decimales];
    return DesdeDiezmilesimos(MultiplicaComprobado(DivideRedondeando(v_, div, false), div));
}

// For example -1.2345 with 2 decimals rounds to -1.23 (a remainder of 45 is below half of 100), so
// the result is "-1.23".
QString Moneda::Formatea(int decimales, QChar separador, bool conSeparadorFinal) const {
    if (decimales < 0) decimales = 0;
    const Moneda r = RedondeadaLejosDeCero(decimales);
    const std::int64_t v = r.v_;
    const bool negativo = v < 0;
    // Gets the magnitude as -(v+1)+1 in unsigned arithmetic, so the most negative value does not
    // overflow on negation.
    const std::uint64_t a = negativo ? static_cast<std::uint64_t>(-(v + 1)) + 1u : static_cast<std::uint64_t>(v);
    std::uint64_t entero = a / Escala;
    const std::uint64_t frac = a % Escala;
    // Written into one buffer: sign, whole part, separator, the four decimals
    // cut to those asked (or followed by zeros past four).
    const int ceros = decimales > 4 ? decimales - 4 : 0;
    // Room for a sign, up to 20 digits of a 64-bit magnitude, the separator, four decimals and any
    // extra zeros. The string is cut to its real length at the end.
    QString t(1 + 20 + 1 + 4 + ceros, Qt::Uninitialized);
    QChar* p = t.data();
    QChar* const inicio = p;
    if (negativo && a != 0) *p++ = QLatin1Char('-');
    char digitos[20];
    int n = 0;
    do {
        digitos[n++] = static_cast<char>('0' + entero % 10);
        entero /= 10;
    } while (entero != 0);
    while (n > 0) *p++ = QLatin1Char(digitos[--n]);
    if (decimales > 0 || conSeparadorFinal) *p++ = separador;
    if (decimales > 0) {
        const int cifras = decimales < 4 ? decimales : 4;
        std::uint64_t divisor = 1000;
        // Reads the decimals from the highest place down: with frac=2300 and 2 digits, 2300/1000
        // gives 2 and 2300/100%10 gives 3.
        for (int i = 0; i < cifras; ++i, divisor /= 10) *p++ = QLatin1Char(static_cast<char>('0' + (frac / divisor) % 10));
        for (int i = 0; i < ceros; ++i) *p++ = QLatin1Char('0');
    }
    t.truncate(p - inicio);
    return t;
}

// Always four decimals and a point, whatever the locale, with no separator when there are no
// decimals.
QString Moneda::TextoSql() const { return Formatea(4, QLatin1Char('.')); }

/*
 * Holds the session's shared globals and the helpers around them: splitting the command line,
 * finding the program's folder, reading keyed values out of texts whose pieces end in "|" or ";",
 * and ending the process. Configuration values come from TA_CONFIGURACION through Cfg. While an
 * AmbitoConfiguracion is alive, one process-wide memory keeps the values read, the win.ini digit
 * counts and the decimal separator; the outermost scope's destructor empties it. FmtMoneda takes
 * its decimals from the argument, then CantidadDecimales, then ICurrDigits, rounds half to even
 * and writes the amount with the locale's decimal point. The rest converts between text, numbers,
 * hours and minutes using the suite's loose reading rules.
 */
#include "session/ModGlobal.h"

#include "session/ClsArchivoIni.h"
#include "session/ClsConexion.h"
#include "session/ClsFunciones.h"
#include "session/ClsSesion.h"
#include "session/ErrorEjecucion.h"
#include "session/Instancia.h"
#include "session/SqlLiteral.h"
#include "session/Trampa.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTime>

#include <cmath>
#include <cstdio>
#include <cstdlib>

QString ParametroAdicional;
QString SeccionUsuario;
QString CadenaConexion;
QString CarpetaApp;

namespace {
// Kept apart from the exported globals; reached only through EstableceLineaComandos and
// LineaComandos.
QString gLineaComandos;
// Empty by default, so TerminaPrograma cleans up and exits itself unless a handler has been
// installed.
FinPrograma gFinPrograma;
} // namespace

// --- the command line -------------------------------------------------------

void EstableceLineaComandos(const QString& texto) { gLineaComandos = texto; }
QString LineaComandos() { return gLineaComandos; }

// Index 0 is the program's name and is skipped. For example
// {"app","-style","fusion","A=1;","--copias=3"} returns "A=1;" and sets copias to 3. Each output
// pointer may be null; a pointer is written only when its option appears.
QString LineaComandosDesdeArgumentos(const QStringList& argumentos, QString* archivoExportar, QString* archivoImprimir,
                                     int* copias) {
    // Qt's own options that take a value (QGuiApplication removes the ones it
    // knows before we see them; these are kept out in case it did not).
    static const QStringList conValor{QStringLiteral("-platform"), QStringLiteral("-style"), QStringLiteral("-display"),
                                      QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowtitle"),
                                      QStringLiteral("-qwindowicon"), QStringLiteral("-platformpluginpath"),
                                      QStringLiteral("-platformtheme"), QStringLiteral("-stylesheet"),
                                      QStringLiteral("-session"), QStringLiteral("-geometry")};
    static const QStringList sinValor{QStringLiteral("-reverse"), QStringLiteral("-widgetcount"),
                                      QStringLiteral("-nograb"), QStringLiteral("-dograb"), QStringLiteral("-sync")};
    QStringList piezas;
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        if (a == QLatin1String("--exportar") || a.startsWith(QLatin1String("--exportar="))) {
            QString archivo;
            // "--exportar=" is 11 characters, so mid(11) is the text after the "=". The same holds
            // for "--imprimir=" below, and "--copias=" is 9 characters.
            if (a.startsWith(QLatin1String("--exportar="))) archivo = a.mid(11);
            else if (i + 1 < argumentos.size()) archivo = argumentos[++i];
            // A bare --exportar as the last argument, or "--exportar=" with nothing after it,
            // yields "-".
            if (archivoExportar) *archivoExportar = archivo.isEmpty() ? QStringLiteral("-") : archivo;
            continue;
        }
        if (a == QLatin1String("--imprimir") || a.startsWith(QLatin1String("--imprimir="))) {
            QString archivo;
            if (a.startsWith(QLatin1String("--imprimir="))) archivo = a.mid(11);
            else if (i + 1 < argumentos.size()) archivo = argumentos[++i];
            if (archivoImprimir) *archivoImprimir = archivo;
            continue;
        }
        if (a == QLatin1String("--copias") || a.startsWith(QLatin1String("--copias="))) {
            QString valor;
            if (a.startsWith(QLatin1String("--copias="))) valor = a.mid(9);
            else if (i + 1 < argumentos.size()) valor = argumentos[++i];
            bool ok = false;
            const int n = valor.trimmed().toInt(&ok);
            // Zero, a negative number or text that is not a number, such as "--copias=x", all
            // store 0.
            if (copias) *copias = ok && n >= 1 ? n : 0;
            continue;
        }
        // Skips the option and the value after it, so the value never reaches the start-up text.
        if (conValor.contains(a)) { ++i; continue; }
        if (sinValor.contains(a)) continue;
        piezas << a;
    }
    return piezas.join(QLatin1Char(' '));
}

// --- the program's folder ---------------------------------------------------

QString ResuelveCarpetaApp() {
    // Set, it wins over both other choices and is made absolute and cleaned first.
    const QString env = qEnvironmentVariable("TALERUNA_CARPETA_APP");
    if (!env.isEmpty()) return Funciones().NormalizaRuta(QDir::cleanPath(QDir(env).absolutePath()));
    // applicationDirPath needs a live application object; without one the executable's folder is
    // not tried.
    if (QCoreApplication::instance()) {
        const QString exe = QCoreApplication::applicationDirPath();
        // The folder counts as the program's folder only if consultas.kvt sits next to the
        // executable.
        if (QFileInfo(exe + QLatin1String("/consultas.kvt")).isFile()) return Funciones().NormalizaRuta(exe);
    }
    QString datos = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Used only when Qt reports no generic data location.
    if (datos.isEmpty()) datos = QDir::homePath() + QLatin1String("/.local/share");
    datos += QLatin1String("/taleruna/conscpte");
    // Created on demand, so the returned folder exists even on first run.
    QDir().mkpath(datos);
    return Funciones().NormalizaRuta(datos);
}

// --- parameters ---------------------------------------------------------------

namespace {
// value between the key and the first `fin` after it; raises error 5 when no `fin` follows.
QString ValorEntre(const QString& texto, const QString& clave, QChar fin) {
    // An empty key would match at position 0, so it is answered with "" up front.
    if (clave.isEmpty()) return {};
    const qsizetype p = texto.indexOf(clave, 0, Qt::CaseInsensitive);
    if (p < 0) return {};
    // The search starts at the key itself, so the value ends at the first terminator after the key
    // begins. For example, in "EMPRESA=01|SUC=2|" with key "SUC": p=11, f=16, n=16-3-11=2, the raw
    // slice is "=2", and the value is "2".
    const qsizetype f = texto.indexOf(fin, p);
    const qsizetype n = f - clave.size() - p;
    if (f < 0 || n < 0)
        throw ErrorEjecucion(ErrorEjecucion::LlamadaNoValida,
                             QStringLiteral("Llamada a procedimiento o argumento no válido (falta \"%1\" tras %2).")
                                 .arg(fin)
                                 .arg(clave));
    // The "=" between key and value is dropped; one inside the value (a
    // password, the form's parameter text) is kept.
    QString valor = texto.mid(p + clave.size(), n).trimmed();
    if (valor.startsWith(QLatin1Char('='))) valor.remove(0, 1);
    return valor.trimmed();
}
} // namespace

// A missing key gives ""; a key with no "|" after it throws error 5 from ValorEntre.
QString ObtieneParametro(const QString& texto, const QString& clave) {
    return ValorEntre(texto, clave, QLatin1Char('|'));
}

QString ValorLineaComandos(const QString& linea, const QString& clave) {
    try {
        return ValorEntre(linea, clave, QLatin1Char(';'));
    } catch (const ErrorEjecucion& e) {
        // Only the missing-terminator error is turned into ""; any other error is passed on to the
        // caller.
        if (e.Numero() == ErrorEjecucion::LlamadaNoValida) return {};
        throw;
    }
}

// Returns the handler that was in place, so a caller can put it back afterwards.
FinPrograma EstableceFinPrograma(FinPrograma f) {
    FinPrograma anterior = std::move(gFinPrograma);
    gFinPrograma = std::move(f);
    return anterior;
}

void TerminaPrograma(int codigo) {
    // A handler takes over the whole ending: it is not followed by the cleanup below or by exit.
    if (gFinPrograma) {
        gFinPrograma(codigo);
        return;
    }
    // The shared instances are released here, while Qt's own process-wide
    // objects still exist, not by the destructors that run after exit().
    if (InstanciaUnica<ClsConexion>::Existe()) Conexion().Cierra();
    // Runs after the connection is closed, so the connection is shut before the shared instances
    // are released.
    Instancias::LiberaTodas();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(codigo);
}

// --- configuration and formats ----------------------------------------------

namespace {
// The values read by the open operation (see AmbitoConfiguracion).
struct MemoriaConfiguracion {
    // Number of live AmbitoConfiguracion instances; the memory below is consulted only while this
    // is above 0.
    int profundidad = 0;
    QHash<QString, QString> valores;   // Cfg by key as asked
    QHash<QString, long long> digitos; // win.ini [intl] ICurrDigits by file
    QChar separador;                   // the locale's decimal point; null until read
    // CantidadDecimales as FmtMoneda takes it, once Cfg remembers its text:
    // an amount then asks neither Cfg nor its memory by key.
    bool hayDecimales = false;
    long long decimales = 0;
};
// A function-local static, so the memory is built on first use.
MemoriaConfiguracion& Memoria() {
    static MemoriaConfiguracion m;
    return m;
}
} // namespace

AmbitoConfiguracion::AmbitoConfiguracion() { ++Memoria().profundidad; }

AmbitoConfiguracion::~AmbitoConfiguracion() {
    MemoriaConfiguracion& m = Memoria();
    // Inner scopes only decrement; the memory survives until the outermost one ends.
    if (--m.profundidad > 0) return;
    // Resets to 0 in case the count had gone below 1.
    m.profundidad = 0;
    m.valores.clear();
    m.digitos.clear();
    m.separador = QChar();
    // decimales is left as is; with hayDecimales false it is not read again.
    m.hayDecimales = false;
}

bool AmbitoConfiguracion::Abierto() { return Memoria().profundidad > 0; }

QString Cfg(const QString& clave) {
    MemoriaConfiguracion& memoria = Memoria();
    // Outside a scope, every call goes to the database.
    if (memoria.profundidad > 0) {
        const auto it = memoria.valores.constFind(clave);
        if (it != memoria.valores.cend()) return *it;
    }
    QString resultado;
    bool leido = false;
    ConTrampa(QStringLiteral("Cfg"), [&](Trampa& t) {
        const QString sql = QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE LTRIM(RTRIM(CLAVE)) = ") +
                            SqlLiteral::Texto(clave);
        Recordset rs = t.Paso([&] { return Conexion().AbreRecordset(sql, 0, 1, -1); });
        // No row gives a single blank, which callers can tell apart from a stored empty value.
        if (rs.Bof()) resultado = QStringLiteral(" ");
        else resultado = t.Paso([&] { return Funciones().ValorCampo(rs.Campo(QStringLiteral("Valor"))).toString(); });
        Conexion().CierraRecordset(rs);
        leido = true;
    });
    // A value the trap reported as failed is not remembered: the next cell asks again.
    if (leido && memoria.profundidad > 0) memoria.valores.insert(clave, resultado);
    // Empty when the trap stopped the reading before a value was set.
    return resultado;
}

double ValorNumerico(const QString& texto) {
    // The leading number of the text, after blanks and tabs: a sign, digits
    // with an optional point and decimals (or a point and decimals), and an
    // optional exponent; nothing of the rest. Digits are ASCII only.
    const qsizetype n = texto.size();
    // Only ASCII 0 to 9 count as digits; other Unicode digits end the number.
    auto digito = [&](qsizetype i) { return i < n && texto[i].unicode() >= '0' && texto[i].unicode() <= '9'; };
    auto es = [&](qsizetype i, char c) { return i < n && texto[i].unicode() == static_cast<char16_t>(c); };
    qsizetype i = 0;
    while (es(i, ' ') || es(i, '\t')) ++i;
    const qsizetype inicio = i;
    if (es(i, '-') || es(i, '+')) ++i;
    bool enteros = false;
    while (digito(i)) { ++i; enteros = true; }
    if (enteros) {
        if (es(i, '.')) {
            ++i;
            while (digito(i)) ++i;
        }
    } else {
        // With no whole digits, only a point followed by a digit starts a number: ".5" reads 0.5,
        // while ".", "+" and "abc" read 0.
        if (!es(i, '.') || !digito(i + 1)) return 0;
        ++i;
        while (digito(i)) ++i;
    }
    if (es(i, 'e') || es(i, 'E')) {
        qsizetype j = i + 1;
        if (es(j, '-') || es(j, '+')) ++j;
        // An exponent without digits is left out, so "1e" reads 1 and "2e+x" reads 2.
        if (digito(j)) {
            while (digito(j)) ++j;
            i = j;
        }
    }
    // For example "  -12.5e3abc" slices "-12.5e3" and returns -12500.
    return QStringView(texto).sliced(inicio, i - inicio).toDouble();
}

// Under the default rounding mode this rounds ties to even: 2.5 gives 2 and 3.5 gives 4.
double RedondeoPar(double v) { return std::nearbyint(v); }

QString TextoPropio(const QString& texto) {
    QString r = texto.toLower();
    bool inicio = true;
    for (QChar& c : r) {
        // The apostrophe counts as part of a word, so "o'neil" becomes "O'neil", while "pérez-gil"
        // becomes "Pérez-Gil" because the hyphen starts a new word.
        if (c.isLetterOrNumber() || c == QLatin1Char('\'')) {
            if (inicio) c = c.toUpper();
            inicio = false;
        } else {
            inicio = true;
        }
    }
    return r;
}

QString FormateaCeros(const QString& texto, int digitos) {
    const QString t = texto.trimmed();
    static const QRegularExpression numerico(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    // Text with an exponent such as "1e3", or text with letters, does not match and comes back
    // unchanged, with its original blanks.
    if (t.isEmpty() || !numerico.match(t).hasMatch()) return texto;
    // std::round takes ties away from zero, so "12.5" with 4 digits gives "0013".
    const double v = std::round(t.toDouble());
    // "-0.4" rounds to negative zero, which does not test below 0, so it gives "0", not "-0".
    const bool neg = v < 0;
    QString s = QString::number(std::fabs(v), 'f', 0);
    if (s.size() < digitos) s = QString(digitos - s.size(), QLatin1Char('0')) + s;
    return neg ? QLatin1Char('-') + s : s;
}

namespace {
// The whole part of a number of decimals, held within -2 .. 100 so that no
// configured or passed value (1e30, NaN) can overflow the conversion.
long long Decimales(double v) {
    // The comparison is written so that NaN also fails it and lands on -2.
    if (!(v > -2)) return -2;  // also NaN
    if (v > 100) return 100;
    return static_cast<long long>(v);
}

// FmtMoneda's work, with the amount read by `importe` (inside the trap,
// after the decimals are known).
template <typename Importe>
QString FormateaMoneda(const QVariant& decimales, const Importe& importe) {
    QString resultado;
    ConTrampa(QStringLiteral("FmtMoneda"), [&](Trampa& t) {
        // True (-1) as well as -1 mean "the configured number of decimals".
        const int tipo = decimales.metaType().id();
        // Integer types go through double so that they clamp the same way as text. Any other type
        // is read as text, so "2.7" gives 2.
        long long d = tipo == QMetaType::Bool ? (decimales.toBool() ? -1 : 0)
                      : (tipo == QMetaType::Int || tipo == QMetaType::LongLong)
                          ? Decimales(static_cast<double>(decimales.toLongLong()))  // what its text reads as
                          : Decimales(ValorNumerico(decimales.toString()));
        // An absent argument behaves like -1.
        if (!decimales.isValid()) d = -1;
        if (d == -1) {
            MemoriaConfiguracion& memoria = Memoria();
            // The remembered count stands in for both the Cfg call and the ValorNumerico parse.
            if (memoria.profundidad > 0 && memoria.hayDecimales) {
                d = memoria.decimales;
            } else {
                const QString clave = QStringLiteral("CantidadDecimales");
                d = Decimales(ValorNumerico(t.Paso([&] { return Cfg(clave); })));
                // Kept for the operation only when Cfg kept its text (a failed
                // reading is asked again by the next amount).
                if (memoria.profundidad > 0 && memoria.valores.contains(clave)) {
                    memoria.hayDecimales = true;
                    memoria.decimales = d;
                }
            }
        }
        // Reached when 0 was passed, when CantidadDecimales reads as 0, or when the configured
        // value does not read as a number. A -2 does not come here and is raised to 0 further
        // down.
        if (d == 0) {
            const QString archivoWin = Funciones().NormalizaRuta(Sesion().CarpetaWindows()) + QLatin1String("win.ini");
            MemoriaConfiguracion& memoria = Memoria();
            const auto it = memoria.digitos.constFind(archivoWin);
            if (memoria.profundidad > 0 && it != memoria.digitos.cend()) {
                d = *it;
            } else {
                d = Decimales(ValorNumerico(ArchivoIni().LeeValor(archivoWin, QStringLiteral("intl"),
                                                                  QStringLiteral("ICurrDigits"), QStringLiteral("2"))));
                if (memoria.profundidad > 0) memoria.digitos.insert(archivoWin, d);
            }
        }
        // Bounds the count to 0..20 before the int casts and before Formatea sizes its buffer.
        if (d < 0) d = 0;
        if (d > 20) d = 20;
        // Rounding half to even happens here. Formatea's own rounding to the same count then
        // leaves the value as it is.
        const Moneda redondeado = importe().RedondeadaParEven(static_cast<int>(d));
        MemoriaConfiguracion& memoria = Memoria();
        // Outside a scope, the default locale is asked on every call.
        QChar separador = memoria.profundidad > 0 ? memoria.separador : QChar();
        if (separador.isNull()) {
            const QString punto = QLocale().decimalPoint();
            separador = punto.isEmpty() ? QLatin1Char('.') : punto.at(0);
            if (memoria.profundidad > 0) memoria.separador = separador;
        }
        // The true argument asks for the separator even when d is 0, so 0 decimals gives something
        // like "12.".
        resultado = redondeado.Formatea(static_cast<int>(d), separador, true);
    });
    return resultado;
}
} // namespace

QString FmtMoneda(const QVariant& valor, const QVariant& decimales) {
    return FormateaMoneda(decimales, [&] {
        // A double is written with 6 fixed decimals so the text never uses exponent notation; a
        // null value becomes "".
        const QString texto = valor.metaType().id() == QMetaType::Double ? QString::number(valor.toDouble(), 'f', 6)
                                                                         : (valor.isNull() ? QString() : valor.toString());
        return Funciones().TextoAMoneda(texto);
    });
}

QString FmtMoneda(const Moneda& valor, const QVariant& decimales) {
    // Skips the text conversion; the decimals are still worked out inside the trap.
    return FormateaMoneda(decimales, [&] { return valor; });
}

namespace {
// The time of a text that reads as a date and/or time; invalid when it does not.
QTime HoraDeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    static const QRegularExpression hora(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?$"));
    // A four-digit first part is read as year/month/day; otherwise as day/month/year. An
    // impossible date gives an invalid time.
    static const QRegularExpression fecha(QStringLiteral("^(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,4})(?:[ T](.*))?$"));
    auto deHora = [](const QRegularExpressionMatch& m) -> QTime {
        int h = m.captured(1).toInt();
        const int mi = m.captured(2).toInt();
        const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        const QString ampm = m.captured(4).toUpper();
        if (!ampm.isEmpty()) {
            if (h < 1 || h > 12) return {};
            // With AM or PM, "12:30 AM" becomes 00:30 and "1:05 PM" becomes 13:05. Without either,
            // "25:00" builds an invalid QTime.
            if (ampm == QLatin1String("PM") && h != 12) h += 12;
            if (ampm == QLatin1String("AM") && h == 12) h = 0;
        }
        return QTime(h, mi, s);
    };
    if (auto m = hora.match(t); m.hasMatch()) return deHora(m);
    if (auto m = fecha.match(t); m.hasMatch()) {
        const int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
        const QDate d = m.captured(1).size() == 4 ? QDate(a, b, c) : QDate(c, b, a);
        if (!d.isValid()) return {};
        const QString resto = m.captured(4).trimmed();
        // A date with no time counts as midnight, which is valid, so HorasAMinutos returns 0 for
        // it rather than falling back to horas and minutos.
        if (resto.isEmpty()) return QTime(0, 0);
        if (auto mh = hora.match(resto); mh.hasMatch()) return deHora(mh);
        return {};
    }
    return {};
}
} // namespace

double HorasAMinutos(const QString& texto, const QString& horas, const QString& minutos, bool desdeTexto) {
    if (desdeTexto) {
        // Splits at the first colon only: "2:30" gives 150, "1.5" gives 90, and "2:30:15" gives
        // 150 because the seconds stop the minutes' number.
        const qsizetype p = texto.indexOf(QLatin1Char(':'));
        double h = 0, m = 0;
        if (p >= 0) {
            h = ValorNumerico(texto.left(p));
            m = ValorNumerico(texto.mid(p + 1));
        } else {
            h = ValorNumerico(texto);
        }
        return h * 60 + m;
    }
    const QTime t = HoraDeTexto(texto);
    if (t.isValid()) return t.hour() * 60 + t.minute();
    // Used only when the text is not a time and both parts are given; otherwise the result is 0.
    if (!horas.isEmpty() && !minutos.isEmpty()) return ValorNumerico(horas) * 60 + ValorNumerico(minutos);
    return 0;
}

QString MinutosAHoras(const QVariant& totalMinutos, long& horasSalida, long& minutosSalida) {
    double v = 0;
    // A null or invalid value counts as 0 minutes and gives "00:00".
    if (totalMinutos.isValid() && !totalMinutos.isNull()) {
        bool ok = false;
        if (totalMinutos.metaType().id() == QMetaType::QString) {
            const QString t = totalMinutos.toString().trimmed();
            if (!t.isEmpty()) {
                // A comma is read as the decimal point, and the C locale keeps the reading the
                // same on every machine.
                v = QLocale::c().toDouble(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
                if (!ok)
                    throw ErrorEjecucion(ErrorEjecucion::TipoNoCoincide,
                                         QStringLiteral("No coinciden los tipos: \"%1\" no es una cantidad de minutos.").arg(t));
            }
        } else {
            v = totalMinutos.toDouble(&ok);
            if (!ok)
                throw ErrorEjecucion(ErrorEjecucion::TipoNoCoincide,
                                     QStringLiteral("No coinciden los tipos: el valor no es una cantidad de minutos."));
        }
    }
    // A count of minutes beyond a whole number's range is an overflow error.
    if (!std::isfinite(v) || std::fabs(v) > 9.0e15)
        throw ErrorEjecucion(ErrorEjecucion::Desbordamiento,
                             QStringLiteral("Desbordamiento: %1 minutos exceden el rango.").arg(v));
    // The value is within ±9e15, so the cast cannot overflow. Ties round to even: 90.5 gives 90,
    // so "01:30".
    const long long total = static_cast<long long>(RedondeoPar(v));
    const long long h = total / 60;  // truncates toward zero
    const long long m = total % 60;  // takes the sign of the dividend
    horasSalida = static_cast<long>(h);
    minutosSalida = static_cast<long>(m);
    auto dos = [](long long x) {
        QString s = QString::number(x < 0 ? -x : x);
        if (s.size() < 2) s.prepend(QLatin1Char('0'));
        return x < 0 ? QLatin1Char('-') + s : s;
    };
    // For example 135 minutes gives h=2 and m=15, written as "02:15".
    return dos(h) + QLatin1Char(':') + dos(m);
}

// For callers that only need the text.
QString MinutosAHoras(const QVariant& totalMinutos) {
    long h = 0, m = 0;
    return MinutosAHoras(totalMinutos, h, m);
}

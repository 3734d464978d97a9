// Detail checks and totals for the screens that edit a voucher in the three
// detail grids: the line count against the printed form, item counts, the
// current line in the status bar, the summary grid, row and column colours,
// repeated lines and fractional numbers. Grid columns: 0 code (all grids),
// 1 description, task grid 2 hours "H:MM"; article grid 4 quantity, 16 type,
// 17 category, 24 stock available.
#include "cmncptes/ClsCmnCptes.h"

#include "cmncptes/ControlesDetalle.h"
#include "cmncptes/GrillaFlex.h"
#include "printing/ModImpresion.h"
#include "session/ClsConexion.h"
#include "session/ClsFunciones.h"
#include "session/ModGlobal.h"
#include "session/Trampa.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

QList<TipoTotalGrupo> TotalesPorGrupo;

namespace {

constexpr int ArchivoNoEncontrado = 53;
constexpr int ObjetoNoEstablecido = 91;

// Every emptiness test and code comparison in this file goes through this trim, so a cell holding
// only spaces counts as blank.
QString Celda(const GrillaFlex* g, int fila, int col) { return g->TextMatrix(fila, col).trimmed(); }

// A row is in use when its code column (0) is not blank; text in the other columns does not make a
// row count.
bool FilaUsada(const GrillaFlex* g, int fila) { return !Celda(g, fila, 0).isEmpty(); }

// Starts at row 1 so the header row is never counted; blank rows between used rows are skipped,
// not treated as the end. A null grid counts 0, so a screen without one of the grids still totals.
long FilasUsadas(const GrillaFlex* g) {
    long n = 0;
    if (!g) return 0;
    for (int r = 1; r < g->Rows(); ++r)
        if (FilaUsada(g, r)) ++n;
    return n;
}

// Turns a null grid into the object-not-set error, naming the parameter, rather than dereferencing
// it; any other grid is returned as given.
GrillaFlex* Requiere(GrillaFlex* g, const char* nombre) {
    if (!g)
        throw ErrorEjecucion(ObjetoNoEstablecido,
                             QStringLiteral("Variable de objeto no establecida (%1).").arg(QLatin1String(nombre)));
    return g;
}

// Group codes stored in TotalesPorGrupo are compared and shown through this: each U+00FF character
// becomes U+0000 and surrounding spaces are removed.
QString CodigoLimpio(const QString& codigo) {
    return Funciones().ReemplazaTexto(codigo, QString(QChar(0xFF)), QString(QChar(0))).trimmed();
}

// A quantity read from a grid (the suite's number reading), kept in
// ten-thousandths so that sums carry no binary fractions.
Moneda Cantidad(const QString& texto) {
    // Non-finite values and magnitudes from 9.0e14 up raise the overflow error before scaling. For
    // example, "1.23456" becomes llround(12345.6) = 12346 ten-thousandths, that is 1.2346.
    const double v = Funciones().TextoANumero(texto);
    if (!std::isfinite(v) || std::fabs(v) >= 9.0e14)
        throw ErrorEjecucion(ErrorEjecucion::Desbordamiento,
                             QStringLiteral("Desbordamiento: la cantidad %1 excede el rango.").arg(texto.trimmed()));
    return Moneda::DesdeDiezmilesimos(std::llround(v * Moneda::Escala));
}

// Decimal text of a quantity: no trailing zeros, "." as separator ("12.5", "3").
QString TextoCantidad(Moneda m) {
    // Zeros are stripped only when a point is present, so "100" keeps its zeros: "12.5000" gives
    // "12.5", "3.0000" gives "3", and "-0.0000" goes to "-0." then "-0" and is shown as "0".
    QString t = m.Formatea(4);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

// The suite's text of a number (at most 15 significant digits).
QString TextoNumero(double v) { return QLocale::c().toString(v, 'g', 15); }

// Returns the first row from 1 whose trimmed code equals the value without regard to case,
// skipping FilaIgnorar (the row being edited, so a line does not match itself). FilaEncontrada is
// left unchanged when nothing matches.
bool LineaRepetida(GrillaFlex* g, const QString& valor, long FilaIgnorar, long& FilaEncontrada) {
    const QString buscado = valor.trimmed();
    for (int r = 1; r < g->Rows(); ++r) {
        if (r == FilaIgnorar) continue;
        if (Celda(g, r, 0).compare(buscado, Qt::CaseInsensitive) == 0) {
            FilaEncontrada = r;
            return true;
        }
    }
    return false;
}

} // namespace

// The searched code is trimmed but not passed through CodigoLimpio, while each stored code is. The
// first match wins, and -1 means the group is not in the list yet.
int BuscaGrupo(const QString& codigo) {
    const QString buscado = codigo.trimmed();
    for (int i = 0; i < TotalesPorGrupo.size(); ++i)
        if (CodigoLimpio(TotalesPorGrupo[i].Codigo).compare(buscado, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The colour is read as BGR: the low byte is red, the next is green and the third is blue, so
// 0x0000FF gives (255,0,0) and 0xFF0000 gives (0,0,255). Higher bits are ignored.
QColor ColorGrillaBgr(long color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// --- line count against the printed form -------------------------------------------

bool ClsCmnCptes::ValidaCantidadLineasCpte(const QString& TC, const QString& Letra, GrillaFlex* MSFlexGrid1,
                                           GrillaFlex* MSFlexGrid2, GrillaFlex* MSFlexGrid3, int& CantLineas,
                                           int& CantLineasUsadas, long Agragarle, int& LineasAnteriores) {
    bool caben = false;
    ConTrampa(QStringLiteral("ValidaCantidadLineasCpte"), [&](Trampa& t) {
        // LineasAnteriores of -1 skips the printer configuration, and CantLineas is used as the
        // caller passed it. Otherwise the line count is read again only when the modification time
        // of PRINTERS.PRN differs from the one cached in FechaPrinters.
        if (LineasAnteriores != -1) {
            const QString ruta = Funciones().NormalizaRuta(CarpetaApp) + QStringLiteral("PRINTERS.PRN");
            const QString fecha = t.Paso([&] {
                const QFileInfo info(ruta);
                if (!info.exists())
                    throw ErrorEjecucion(ArchivoNoEncontrado, QStringLiteral("No se encontró el archivo %1").arg(ruta));
                return info.lastModified().toString(Qt::ISODateWithMs);
            });
            // A date that could not be read never counts as unchanged.
            if (!fecha.isEmpty() && fecha.compare(FechaPrinters, Qt::CaseInsensitive) == 0) {
                CantLineas = LineasAnteriores;
            } else {
                // ObtieneImpresoraComprobante fills CantLineas for the type and letter; the
                // printer, copies and destination it also returns are not used here.
                t.Paso([&] {
                    QString impresora, destino;
                    int copias = 0;
                    ObtieneImpresoraComprobante(TC, Letra, impresora, copias, CantLineas, destino);
                });
                // Caches the date and count so that later calls with an unchanged file reuse
                // LineasAnteriores without reading the configuration again.
                FechaPrinters = fecha;
                LineasAnteriores = CantLineas;
            }
        }
        // A form without a line limit (0) always fits, and CantLineasUsadas is not updated in that
        // case.
        if (CantLineas == 0) {
            caben = true;
            return;
        }
        CantLineasUsadas = static_cast<int>(
            t.Paso([&] { return FilasUsadas(MSFlexGrid1) + FilasUsadas(MSFlexGrid2) + FilasUsadas(MSFlexGrid3); }));
        // Agragarle is the number of lines about to be added. For example, a 20-line form with 18
        // used lines fits 2 more (20 >= 20) but not 3.
        caben = CantLineas >= CantLineasUsadas + Agragarle;
    });
    return caben;
}

long ClsCmnCptes::CuentaItems(GrillaFlex* MSFlexGrid1, GrillaFlex* MSFlexGrid2, GrillaFlex* MSFlexGrid3,
                              long& CantTareas, long& CantArticulos, long& CantOtrosConceptos) {
    long total = 0;
    ConTrampa(QStringLiteral("CuentaItems&"), [&](Trampa& t) {
        // The outputs are zeroed first so that none keeps the caller's earlier value if its count
        // is not reached.
        CantTareas = 0;
        CantArticulos = 0;
        CantOtrosConceptos = 0;
        CantTareas = t.Paso([&] { return FilasUsadas(MSFlexGrid1); });
        CantArticulos = t.Paso([&] { return FilasUsadas(MSFlexGrid2); });
        CantOtrosConceptos = t.Paso([&] { return FilasUsadas(MSFlexGrid3); });
        total = CantTareas + CantArticulos + CantOtrosConceptos;
    });
    return total;
}

// --- the current line in the status bar -------------------------------------------

void ClsCmnCptes::MuestraDetalle(const QString& Detalle, PanelesEstado* StatB, long Columna) {
    if (!StatB) throw ErrorEjecucion(ObjetoNoEstablecido, QStringLiteral("Variable de objeto no establecida (StatB)."));
    StatB->EstableceTextoPanel(static_cast<int>(Columna), Detalle);
}

void ClsCmnCptes::MuestraDetalleTareas(GrillaFlex* MSFlexGrid1, PanelesEstado* StatB) {
    const GrillaFlex* g = Requiere(MSFlexGrid1, "MSFlexGrid1");
    // Shows the current row's code and description, joined by " - ", in panel 3.
    MuestraDetalle(Celda(g, g->Row(), 0) + QStringLiteral(" - ") + Celda(g, g->Row(), 1), StatB, 3);
}

void ClsCmnCptes::MuestraDetalleArticulos(GrillaFlex* MSFlexGrid2, PanelesEstado* StatB, long Columna) {
    const GrillaFlex* g = Requiere(MSFlexGrid2, "MSFlexGrid2");
    MuestraDetalle(Celda(g, g->Row(), 0) + QStringLiteral(" - ") + Celda(g, g->Row(), 1), StatB, Columna);
    // Panels are numbered from 1. Only the first panel keyed "Stock" (in any case) is written. The
    // stock cell (column 24) goes through number reading, so "12.50" is shown as "Stock: 12.5".
    for (int p = 1; p <= StatB->CantidadPaneles(); ++p) {
        if (StatB->ClavePanel(p).compare(QLatin1String("Stock"), Qt::CaseInsensitive) != 0) continue;
        StatB->EstableceTextoPanel(
            p, QStringLiteral("Stock: ") + TextoNumero(Funciones().TextoANumero(g->TextMatrix(g->Row(), 24))));
        break;
    }
}

void ClsCmnCptes::MuestraDetalleOtrosConceptos(GrillaFlex* MSFlexGrid3, PanelesEstado* StatB) {
    const GrillaFlex* g = Requiere(MSFlexGrid3, "MSFlexGrid3");
    // Other concepts have only the detail text in column 0, so no description is appended.
    MuestraDetalle(Celda(g, g->Row(), 0), StatB, 3);
}

// --- the summary ---------------------------------------------------------------------

void ClsCmnCptes::TotalizadorControl(GrillaFlex* MSFlexGrid1, GrillaFlex* MSFlexGrid2, GrillaFlex* MSFlexGrid3,
                                     GrillaFlex* MSFlexGrid4, const SolapasDetalle* SSTab1, bool AbiertoPorRubro,
                                     bool AbiertoPorTipo) {
    ConTrampa(QStringLiteral("TotalizadorControl"), [&](Trampa& t) {
        GrillaFlex* resumen = t.Paso([&] { return Requiere(MSFlexGrid4, "MSFlexGrid4"); });
        // A null summary grid returned by the step ends the summary without writing any line.
        if (!resumen) return;
        // A missing tab control is reported as an error. If the trap goes on, visible() is false
        // for every tab and only the final blue row is painted.
        if (!SSTab1) t.Paso([] { throw ErrorEjecucion(ObjetoNoEstablecido, QStringLiteral("Variable de objeto no establecida (SSTab1).")); });
        auto visible = [&](int i) { return SSTab1 && t.Paso([&] { return SSTab1->SolapaVisible(i); }); };
        auto titulo = [&](int i) { return t.Paso([&] { return SSTab1->TituloSolapa(i); }); };
        // Writes one line on the summary's last row, paints it and adds a row.
        auto linea = [&](const QString& descripcion, const QString& items, const QString& cantidad, long color) {
            t.Paso([&] {
                // Each line is written on the last row, which is always the blank row left by the
                // previous SetRows. That is why the row is added only after writing and painting.
                const int f = resumen->Rows() - 1;
                resumen->SetTextMatrix(f, 0, descripcion);
                resumen->SetTextMatrix(f, 1, items);
                resumen->SetTextMatrix(f, 2, cantidad);
            });
            t.Paso([&] { PintarFila(resumen->Rows() - 1, resumen, color); });
            t.Paso([&] { resumen->SetRows(resumen->Rows() + 1); });
        };

        // Shrinking to the header plus one blank row drops every line of an earlier summary before
        // the totals are rebuilt.
        t.Paso([&] { resumen->SetRows(2); });

        // Services: count and hours. Whole hours and the remaining minutes are
        // summed apart; minutes beyond 59 are carried into the hours.
        if (visible(0)) {
            long n = 0, horas = 0, minutos = 0;
            GrillaFlex* g = t.Paso([&] { return Requiere(MSFlexGrid1, "MSFlexGrid1"); });
            for (int r = 1; g && r < g->Rows(); ++r) {
                t.Paso([&] {
                    if (!FilaUsada(g, r)) return;
                    long h = 0, m = 0;
                    // The "H:MM" text of column 2 is turned into minutes and split again into
                    // hours and minutes. For example, "1:45" and "2:30" sum to 3 hours and 75
                    // minutes, which becomes "4:15".
                    MinutosAHoras(HorasAMinutos(g->TextMatrix(r, 2), QStringLiteral("HHHH"), QStringLiteral("MM"), true), h, m);
                    ++n;
                    horas += h;
                    minutos += m;
                });
            }
            horas += minutos / 60;
            minutos %= 60;
            // The minutes are padded to two digits; labs keeps a negative remainder from printing
            // a second sign.
            const QString total = QString::number(horas) + QLatin1Char(':') +
                                  QString::number(std::labs(minutos)).rightJustified(2, QLatin1Char('0'));
            linea(titulo(0), QString::number(n), total, ColorAmarilloClaro);
        }

        // Articles: count, total quantity, and the quantity of each group.
        if (visible(1)) {
            int colGrupo = 0;
            QString columnaDescripcion, columnaClave, tabla;
            // By category the group is column 17, by type column 16, and otherwise column 0 (the
            // article code) with no table, so group descriptions then come from the grid itself.
            if (AbiertoPorRubro) {
                colGrupo = 17;
                columnaDescripcion = QStringLiteral("Descripcion");
                columnaClave = QStringLiteral("IdRubro");
                tabla = QStringLiteral("V_ta_Rubros");
            } else if (AbiertoPorTipo) {
                colGrupo = 16;
                columnaDescripcion = QStringLiteral("Descripcion");
                columnaClave = QStringLiteral("Tipo");
                tabla = QStringLiteral("V_ta_TipoArticulo");
            }
            // The list restarts here with one default-constructed entry, so it holds only this
            // call's groups from now on.
            TotalesPorGrupo = {TipoTotalGrupo{}};
            long n = 0;
            Moneda total;
            GrillaFlex* g = t.Paso([&] { return Requiere(MSFlexGrid2, "MSFlexGrid2"); });
            for (int r = 1; g && r < g->Rows(); ++r) {
                if (!t.Paso([&] { return FilaUsada(g, r); })) continue;
                t.Paso([&] {
                    const QString codigo = Celda(g, r, colGrupo);
                    const Moneda cantidad = Cantidad(g->TextMatrix(r, 4));
                    const int i = BuscaGrupo(codigo);
                    // A group's running total is kept as text and read back through Cantidad on
                    // each new line. For example, 2.5 then 1.25 for the same group is stored as
                    // "2.5", then "3.75".
                    const QString suma = i >= 0 ? TextoCantidad(cantidad + Cantidad(TotalesPorGrupo[i].Cantidad))
                                                : TextoCantidad(cantidad);
                    total += cantidad;
                    ++n;
                    if (i >= 0) TotalesPorGrupo[i].Cantidad = suma;
                    else TotalesPorGrupo.append({codigo, suma});
                });
            }
            // The articles line is written even with no lines; the group lines below only when at
            // least one line was counted.
            linea(titulo(1), QString::number(n), TextoCantidad(total), ColorAmarilloClaro);
            if (n > 0) {
                for (const TipoTotalGrupo& grupo : TotalesPorGrupo) {
                    const QString codigo = CodigoLimpio(grupo.Codigo);
                    const QString descripcion = t.Paso([&] {
                        if (!tabla.isEmpty())
                            return Funciones()
                                .ValorCampo(Conexion().ObtieneDescripcion(tabla, codigo, columnaDescripcion, columnaClave, 8, {}))
                                .toString()
                                .trimmed();
                        // Grouped by article code: the description of its first line.
                        for (int r = 1; r < g->Rows(); ++r)
                            if (!codigo.isEmpty() && Celda(g, r, 0).compare(codigo, Qt::CaseInsensitive) == 0)
                                return Celda(g, r, 1);
                        return QString();
                    });
                    // Group lines carry the code and description and the group's quantity, with no
                    // item count, painted light orange. The entry created at the reset is listed
                    // too.
                    linea(grupo.Codigo + QLatin1Char('-') + descripcion, QString(), grupo.Cantidad, ColorNaranjaClaro);
                }
            }
        }

        // Other concepts: count.
        if (visible(2)) {
            // Other concepts report only their line count, with no quantity.
            const long n = t.Paso([&] { return FilasUsadas(Requiere(MSFlexGrid3, "MSFlexGrid3")); });
            linea(titulo(2), QString::number(n), QString(), ColorAmarilloClaro);
        }

        // The blank row left after the last line is painted blue.
        t.Paso([&] { PintarFila(resumen->Rows() - 1, resumen, ColorAzul); });
    });
}

// --- colours -------------------------------------------------------------------------

void ClsCmnCptes::PintarFila(long Fila, GrillaFlex* MsFlexGrid, long Color) {
    GrillaFlex* g = Requiere(MsFlexGrid, "MsFlexGrid");
    // Only the column is restored afterwards: the grid's current row is left at Fila.
    const int columna = g->Col();
    for (int c = 0; c < g->Cols(); ++c) {
        g->SetCol(c);
        g->SetRow(static_cast<int>(Fila));
        g->SetCellBackColor(ColorGrillaBgr(Color));
    }
    g->SetCol(columna);
}

void ClsCmnCptes::PintarColuma(long Columna, GrillaFlex* MsFlexGrid, long FilaDesde, long FilaHasta, long Color) {
    // Errors in any step are ignored, so a failed cell does not stop the rest of the column from
    // being painted.
    IgnorandoErrores([&](Trampa& t) {
        GrillaFlex* g = t.Paso([&] { return Requiere(MsFlexGrid, "MsFlexGrid"); });
        if (!g) return;
        // A column the grid does not have paints nothing (selecting it fails,
        // and painting on would colour whatever column is current), and rows
        // past the last are not visited one failure at a time.
        if (Columna < 0 || Columna >= g->Cols()) return;
        const int fila = g->Row();
        // -1 means from row 0 (the header included) or to the last row. An end past the grid is
        // clipped, so with 10 rows an end of 50 stops at row 9.
        const long desde = FilaDesde == -1 ? 0 : FilaDesde;
        const long hasta = FilaHasta == -1 ? g->Rows() - 1 : std::min<long>(FilaHasta, g->Rows() - 1);
        for (long r = desde; r <= hasta; ++r) {
            t.Paso([&] { g->SetCol(static_cast<int>(Columna)); });
            t.Paso([&] { g->SetRow(static_cast<int>(r)); });
            t.Paso([&] { g->SetCellBackColor(ColorGrillaBgr(Color)); });
        }
        // Only the row is restored; the grid's current column is left at Columna.
        t.Paso([&] { g->SetRow(fila); });
    });
}

// --- repeated lines --------------------------------------------------------------------

bool ClsCmnCptes::TareaRepetida(GrillaFlex* MSFlexGrid1, const QString& Tarea, long FilaIgnorar, long& FilaEncontrada) {
    // The three repeated-line checks differ only in which grid they search; all compare column 0.
    return LineaRepetida(Requiere(MSFlexGrid1, "MSFlexGrid1"), Tarea, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::ArticuloRepetido(GrillaFlex* MSFlexGrid2, const QString& Articulo, long FilaIgnorar,
                                   long& FilaEncontrada) {
    return LineaRepetida(Requiere(MSFlexGrid2, "MSFlexGrid2"), Articulo, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::OtrosConceptosRepetidos(GrillaFlex* MSFlexGrid3, const QString& OtroConcepto, long FilaIgnorar,
                                          long& FilaEncontrada) {
    return LineaRepetida(Requiere(MSFlexGrid3, "MSFlexGrid3"), OtroConcepto, FilaIgnorar, FilaEncontrada);
}

// --- fractions -------------------------------------------------------------------------

bool ClsCmnCptes::NumeroEsFraccion(const QVariant& Numero) {
    const double v = Funciones().TextoANumero(Numero);
    if (!std::isfinite(v)) return false;
    // For example, 2.5 rounds to 2 and is a fraction, and 3 is not. 40000.5 lies beyond the 16-bit
    // range and is compared with its truncation, 40000. Non-finite input is never a fraction.
    const double entero = RedondeoPar(v);
    // Within the 16-bit range: compared with the nearest integer (halves to
    // even). Beyond it: a fraction exactly when it has a fractional part.
    if (entero >= -32768.0 && entero <= 32767.0) return v != entero;
    return v != std::trunc(v);
}

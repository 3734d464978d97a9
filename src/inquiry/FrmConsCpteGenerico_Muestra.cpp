// The display of one voucher: the header text of commercial vouchers, and the
// payment means of collections and payments.
#include "inquiry/FrmConsCpteGenerico.h"

#include "cmncptes/GrillaFlex.h"
#include "session/ClsConexion.h"
#include "session/ClsControles.h"
#include "session/ClsFunciones.h"
#include "session/ModGlobal.h"
#include "session/SqlLiteral.h"
#include "session/Trampa.h"

#include <QLineEdit>
#include <QLocale>

namespace {

// Line separator for every text written to the header box; the header lines and the payment-means
// lines are joined with it.
const QString CrLf = QStringLiteral("\r\n");

// Exact, case-insensitive match against the list, with no trimming: the caller passes a type
// already trimmed, so "fc" matches "FC" but "FC " would not.
bool EnLista(const QString& tc, std::initializer_list<const char*> lista) {
    for (const char* c : lista)
        if (tc.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A field of the recordset passed through ValorCampo and given as text; each header and payment
// line reads its fields this way.
QString Valor(const Recordset& rs, const char* campo) {
    return Funciones().ValorCampo(rs.Campo(QString::fromLatin1(campo))).toString();
}

// Invalid or null gives false and a real bool is taken as it is. Otherwise "true" or "verdadero"
// in any case gives true, and any other text is true only when its numeric value is not zero: "1"
// and "-1" give true, "0" gives false.
bool Verdadero(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    if (v.metaType().id() == QMetaType::Bool) return v.toBool();
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    return ValorNumerico(t) != 0;
}

// The first character of the current locale's decimal point, or '.' when the locale reports none.
QChar SeparadorDecimal() {
    const QString p = QLocale().decimalPoint();
    return p.isEmpty() ? QLatin1Char('.') : p.at(0);
}

// Amount with three decimals (the "#####0.000" display patterns).
QString TresDecimales(Moneda m) { return m.Formatea(3, SeparadorDecimal()); }

// A value brought to a width: cut, or followed by blanks.
QString Ancho(const QString& v, int ancho) { return Funciones().RellenaTexto(v, ancho); }

} // namespace

// The type chooses the source. CB and CBCT show the payment means of a collection, and FC, NC, ND,
// RM, OT and PR show a sales header from V_MV_CPTE. PG shows a payment, and FCC, NCC, NDC and RMC
// show a purchase header from C_MV_CPTE for the given supplier. Any other type leaves the screen
// with no voucher counted as shown.
void FrmConsCpteGenerico::MostrarComprobante(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                                             const QString& Proveedor) {
    // The configuration is read once for the whole voucher, not once per cell.
    const AmbitoConfiguracion configuracion;
    // Finds a key field by its control name among txtfields. A field that is not there yields an
    // empty text instead of failing.
    auto clave = [&](const char* nombre) {
        const int i = Controles().IndiceControl(QString::fromLatin1(nombre), txtfields);
        return i >= 0 ? txtfields[i]->text() : QString();
    };
    // Branch, number and letter from the key fields: zero-padded to 4 and 8 digits, and the letter
    // trimmed. The collection and payment queries use these, and so does the identity kept at the
    // end. The sales and purchase queries use SucNroLetra as passed.
    const QString sucursal = FormateaCeros(clave("SUCURSAL"), 4);
    const QString numero = FormateaCeros(clave("NUMERO"), 8);
    const QString letra = clave("LETRA").trimmed();
    const QString tc = TC.trimmed();
    // Until the header or the payment means are written, no voucher counts as
    // shown (a display that fails half way leaves nothing to print or relate).
    mostrado_ = false;
    // The identity is cleared together with the flag, so a display that fails leaves no earlier
    // voucher's identity to print or relate.
    identidad_ = {};
    // Each step runs through the trap; an error in it is reported under the name
    // MostrarComprobante.
    ConTrampa(QStringLiteral("MostrarComprobante"), [&](Trampa& t) {
        // The type padded or cut to 4 characters, as the tables keep it: "FC" becomes "FC"
        // followed by two blanks.
        const QString tc4 = Funciones().RellenaTexto(tc, 4);

        if (EnLista(tc, {"CB", "CBCT"})) {
            MuestraCobranza(tc4, sucursal, numero, letra);
        } else if (EnLista(tc, {"FC", "NC", "ND", "RM", "OT", "PR"})) {
            // The grids are laid out again before the query, so a voucher that is not found leaves
            // them empty rather than showing an earlier voucher's lines.
            t.Paso([&] {
                CmnCptes.InicializaGrids(MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, TxtEdit, txtEdit2, txtEdit3, this, QString(),
                                         nullptr);
            });
            const QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = ") + SqlLiteral::Texto(tc4) +
                                QStringLiteral(" AND IDCOMPROBANTE = ") + SqlLiteral::Texto(SucNroLetra.trimmed()) +
                                QStringLiteral(" AND IDCOMPLEMENTO = ") +
                                t.Paso([&] { return SqlLiteral::Numero(IdComplemento); });
            Recordset rs = t.Paso([&] { return Conexion().AbreRecordset(sql, 0, 1, -1); });
            // No row for this key: return before any header is written, so mostrado_ stays false.
            if (rs.Vacio()) return;
            const bool anulada = t.Paso([&] { return Verdadero(rs.Campo(QStringLiteral("Anulada"))); });
            // An annulled voucher sets the timer interval to 500. It also shortens the display to
            // 1935 minus AltoAnulado() minus a further 120. A voucher that is not annulled sets
            // the timer to 0 and the full height of 1935.
            if (anulada) {
                EstableceIntervaloTimer(500);
                EstableceAltoDisp(1935 - AltoAnulado() - 120);
            } else {
                EstableceIntervaloTimer(0);
                EstableceAltoDisp(1935);
            }
            // EscribeEncabezado is what sets mostrado_; the grid lines below are loaded only after
            // the header is written.
            t.Paso([&] { EscribeEncabezado(rs); });
            // The header recordset is closed before the detail lines are loaded into the grids.
            Conexion().CierraRecordset(rs);
            t.Paso([&] {
                CmnCptes.AsignarDatosComprobante(TC, SucNroLetra, IdComplemento, MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, false,
                                                 nullptr, false, QString());
            });
        } else if (EnLista(tc, {"PG"})) {
            MuestraPago(tc4, sucursal, numero, letra, SucNroLetra, Proveedor);
        } else if (EnLista(tc, {"FCC", "NCC", "NDC", "RMC"})) {
            // The supplier is used as the key check found it (trimmed), and the
            // grids are laid out afresh so no line of an earlier voucher stays.
            const QString proveedor = Proveedor.trimmed();
            // As for sales vouchers, the grids are reset first, so a purchase voucher that is not
            // found shows no stale lines.
            t.Paso([&] {
                CmnCptes.InicializaGrids(MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, TxtEdit, txtEdit2, txtEdit3, this, QString(),
                                         nullptr);
            });
            // The purchase voucher is found by type, key and supplier account, because the key
            // alone is not enough in C_MV_CPTE.
            const QString sql = QStringLiteral("SELECT * FROM C_MV_CPTE WHERE TC = ") + SqlLiteral::Texto(tc4) +
                                QStringLiteral(" AND IDCOMPROBANTE = ") + SqlLiteral::Texto(SucNroLetra.trimmed()) +
                                QStringLiteral(" AND CUENTA = ") + SqlLiteral::Texto(proveedor);
            Recordset rs = t.Paso([&] { return Conexion().AbreRecordset(sql, 0, 1, -1); });
            if (rs.Vacio()) return;
            t.Paso([&] { EscribeEncabezado(rs); });
            Conexion().CierraRecordset(rs);
            t.Paso([&] {
                CmnCptes.AsignarDatosComprobante(TC, SucNroLetra, IdComplemento, MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, true,
                                                 nullptr, true, proveedor);
            });
        }
    });
    // The identity is recorded only once the display has finished. Printing and the header-box
    // menu use this identity, not the key fields.
    if (mostrado_) identidad_ = {tc, sucursal, numero, letra, Proveedor.trimmed()};
}

// Builds the header between two lines of 75 dashes and joins the lines with CRLF. Under purchase
// management it shows Vencimiento as the due date and labels the account "Proveedor". Otherwise it
// shows FECHAESTFIN as the due date, labels the account "Cliente" and adds the price list and
// price class lines.
void FrmConsCpteGenerico::EscribeEncabezado(const Recordset& rs) {
    const QString guiones(75, QLatin1Char('-'));
    QStringList l;
    l << guiones;
    if (pGestionCompras) {
        l << QStringLiteral("Fecha        : ") + Valor(rs, "Fecha") + QStringLiteral("     Vencimiento: ") +
                 Valor(rs, "Vencimiento");
        l << QStringLiteral("Proveedor    : ") + Valor(rs, "Cuenta") + QStringLiteral("  / ") + Valor(rs, "Nombre") +
                 QStringLiteral(" ");
    } else {
        l << QStringLiteral("Fecha        : ") + Valor(rs, "Fecha") + QStringLiteral("     Vencimiento: ") +
                 Valor(rs, "FECHAESTFIN");
        l << QStringLiteral("Cliente      : ") + Valor(rs, "Cuenta") + QStringLiteral("  / ") + Valor(rs, "Nombre") +
                 QStringLiteral(" ");
    }
    l << QStringLiteral("Domicilio    : ") + Valor(rs, "DOMICILIO") + QStringLiteral(" ") + Valor(rs, "LOCALIDAD") +
             QStringLiteral(" ");
    l << QStringLiteral("Cond. IVA    : ") + Valor(rs, "CONDICIONIVA") + QStringLiteral(" ");
    if (!pGestionCompras) {
        l << QStringLiteral("Lista Precio : ") + Valor(rs, "IdLista") + QStringLiteral(" ");
        l << QStringLiteral("Clase Precio : ") + Valor(rs, "CLASEPRECIO") + QStringLiteral(" ");
    }
    l << guiones;
    EscribeDisp(l.join(CrLf));
    // Set only after the text is written, so a failure while reading any field leaves the voucher
    // not shown.
    mostrado_ = true;
}

// Brings the form back to no voucher: the flag and identity are cleared, the timer is stopped and
// the text is emptied. The display height becomes 3915 when SSTab1 is hidden and 1935 otherwise,
// the annulled box goes back to top 1550, and the grids are laid out empty.
void FrmConsCpteGenerico::VaciaPantalla() {
    mostrado_ = false;
    identidad_ = {};
    EstableceIntervaloTimer(0);
    EscribeDisp(QString());
    EstableceAltoDisp(SSTab1->isHidden() ? 3915 : 1935);
    EstableceTopAnulado(1550);
    // An error while laying out the grids is ignored, so Detalleon(false) still runs and the
    // screen is still cleared.
    IgnorandoErrores([&](Trampa& t) {
        t.Paso([&] {
            CmnCptes.InicializaGrids(MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, TxtEdit, txtEdit2, txtEdit3, this, QString(), nullptr);
        });
    });
    Detalleon(false);
}

namespace {

// Accumulates the payment-means text line by line, together with the running total and whether any
// line marks the voucher as annulled.
struct LineasPago {
    QString texto;
    Moneda total;
    bool anulado = false;

    // Cash line: the label padded to 70 columns, then the amount with three decimals; the amount
    // is also added to the total.
    void Efectivo(const Recordset& rs) {
        const Moneda importe = Funciones().TextoAMoneda(Valor(rs, "Importe"));
        texto += Ancho(QStringLiteral(" EFECTIVO : "), 70) + TresDecimales(importe) + CrLf;
        total += importe;
    }

    // Cheque and bank lines: fixed columns. The amount is never cut: one
    // longer than its 8 columns runs on past column 77.
    void Cheque(const Recordset& rs, const QString& etiqueta) {
        // The bank's description is looked up in V_TA_BANCOS by IDBANCO.
        const Moneda importe = Funciones().TextoAMoneda(Valor(rs, "Importe"));
        const QString idBanco = Valor(rs, "IdBanco");
        const QString banco = Conexion()
                                  .ObtieneDescripcion(QStringLiteral("V_TA_BANCOS"), idBanco, QStringLiteral("DESCRIPCION"),
                                                      QStringLiteral("IDBANCO"), 8, QString())
                                  .toString();
        QString monto = TresDecimales(importe);
        // A short amount is padded with blanks after it: "12.500" becomes "12.500" plus two
        // blanks, so the line ends at the same column.
        if (monto.size() < 8) monto = Ancho(monto, 8);
        texto += Ancho(etiqueta, 20) + QStringLiteral(" ") + Ancho(Valor(rs, "NroComprobanteBancario"), 8) +
                 QStringLiteral(" ") + Ancho(idBanco + QStringLiteral(" - ") + banco, 25) + QStringLiteral(" ") +
                 Ancho(Valor(rs, "Vencimiento"), 10) + QStringLiteral("   ") + monto + CrLf;
        // Once any line has set the flag it stays set. A line with a blank bank and a zero
        // CABIMPORTE marks the voucher as annulled.
        if (!anulado)
            anulado = idBanco.trimmed().isEmpty() && Funciones().TextoAMoneda(Valor(rs, "CABIMPORTE")).EsCero();
        total += importe;
    }
};

// ChPropio, read as true or false by Verdadero, chooses between the own-cheque and
// third-party-cheque labels.
QString EtiquetaCheque(const Recordset& rs) {
    return Verdadero(rs.Campo(QStringLiteral("ChPropio"))) ? QStringLiteral(" CHEQUE PROPIO : ")
                                                           : QStringLiteral(" CHEQUE DE 3º  : ");
}

// An absent key (Cfg gives " ") or a blank value names no account: it matches
// no entry line, not even one whose account is empty.
bool MismaCuenta(const QString& cuenta, const QString& clave) {
    const QString configurada = Cfg(clave).trimmed();
    return !configurada.isEmpty() && cuenta.trimmed().compare(configurada, Qt::CaseInsensitive) == 0;
}

// The separator already ends in CRLF, so this gives a dashed line, the title line and a second
// dashed line.
QString InicioMediosPago(const QString& separador) {
    return separador + QStringLiteral("      DETALLE DE MEDIOS PAGOS      ") + CrLf + separador;
}

} // namespace

// Reads the entry lines of the collection in SECUENCIA order. Lines on the configured cash account
// become cash lines, and lines on the third-party cheque account become cheque lines. Lines on any
// other account are skipped.
void FrmConsCpteGenerico::MuestraCobranza(const QString& tc4, const QString& sucursal, const QString& numero,
                                          const QString& letra) {
    // Runs inside MostrarComprobante's trap: errors are reported under its name.
    const QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ") + SqlLiteral::Texto(tc4) +
                        QStringLiteral(" AND SUCURSAL = ") + SqlLiteral::Texto(sucursal) + QStringLiteral(" AND NUMERO = ") +
                        SqlLiteral::Texto(numero) + QStringLiteral(" AND LETRA = ") + SqlLiteral::Texto(letra) +
                        QStringLiteral(" ORDER BY SECUENCIA");
    Recordset rs = Conexion().AbreRecordset(sql, 0, 1, -1);
    // No entry lines: return with nothing written and mostrado_ left false.
    if (rs.Vacio()) return;
    const QString separador = QString(80, QLatin1Char('-')) + CrLf;
    LineasPago lineas;
    lineas.texto = InicioMediosPago(separador);
    while (!rs.Eof()) {
        const QString cuenta = Valor(rs, "CUENTA");
        if (MismaCuenta(cuenta, QStringLiteral("Cuenta_Caja"))) lineas.Efectivo(rs);
        else if (MismaCuenta(cuenta, QStringLiteral("Cuenta_Cheques3ros"))) lineas.Cheque(rs, EtiquetaCheque(rs));
        rs.MoveNext();
    }
    Conexion().CierraRecordset(rs);
    TerminaMediosPago(lineas.texto, separador, lineas.total, lineas.anulado);
}

// Works in two steps. It first finds the entry (period, month and entry number) that holds the
// supplier's line for this voucher, then lists every line of that entry only, so lines of other
// entries under the same voucher key are left out.
void FrmConsCpteGenerico::MuestraPago(const QString& tc4, const QString& sucursal, const QString& numero,
                                      const QString& letra, const QString& SucNroLetra, const QString& Proveedor) {
    // The entry is found by the supplier account as the key check found it (trimmed).
    const QString sqlAsiento = QStringLiteral("SELECT PERIODO,MES_OPERATIVO,[NUMERO ASIENTO] FROM MV_ASIENTOS WHERE TC = ") +
                               SqlLiteral::Texto(tc4) + QStringLiteral(" AND SUCURSAL = ") +
                               SqlLiteral::Texto(SucNroLetra.mid(0, 4)) + QStringLiteral(" AND NUMERO = ") +
                               SqlLiteral::Texto(SucNroLetra.mid(4, 8)) + QStringLiteral(" AND LETRA = ") +
                               SqlLiteral::Texto(SucNroLetra.mid(12, 1)) + QStringLiteral(" AND CUENTA = ") +
                               SqlLiteral::Texto(Proveedor.trimmed());
    Recordset asiento = Conexion().AbreRecordset(sqlAsiento, 0, 1, -1);
    if (asiento.Vacio()) return;  // nothing to show: the display stays as it was
    const QVariant periodo = Funciones().ValorCampo(asiento.Campo(QStringLiteral("PERIODO")));
    const QVariant mes = Funciones().ValorCampo(asiento.Campo(QStringLiteral("MES_OPERATIVO")));
    const QVariant nroAsiento = Funciones().ValorCampo(asiento.Campo(QStringLiteral("NUMERO ASIENTO")));
    Conexion().CierraRecordset(asiento);

    // The second query takes branch, number and letter from the key fields, and the entry found
    // above from the first query.
    const QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ") + SqlLiteral::Texto(tc4) +
                        QStringLiteral(" AND SUCURSAL = ") + SqlLiteral::Texto(sucursal) + QStringLiteral(" AND NUMERO = ") +
                        SqlLiteral::Texto(numero) + QStringLiteral(" AND LETRA = ") + SqlLiteral::Texto(letra) +
                        QStringLiteral(" AND PERIODO = ") + SqlLiteral::Texto(periodo) +
                        QStringLiteral(" AND MES_OPERATIVO = ") + SqlLiteral::Numero(mes) +
                        QStringLiteral(" AND [NUMERO ASIENTO] = ") + SqlLiteral::Texto(nroAsiento);
    Recordset rs = Conexion().AbreRecordset(sql, 0, 1, -1);
    if (rs.Vacio()) return;
    const QString separador = QString(80, QLatin1Char('-')) + CrLf;
    LineasPago lineas;
    lineas.texto = InicioMediosPago(separador);
    while (!rs.Eof()) {
        const QString cuenta = Valor(rs, "CUENTA");
        if (MismaCuenta(cuenta, QStringLiteral("Cuenta_Caja"))) {
            lineas.Efectivo(rs);
        } else if (MismaCuenta(cuenta, QStringLiteral("Cuenta_Cheques3ros"))) {
            lineas.Cheque(rs, EtiquetaCheque(rs));
        } else {
            // A line on any other account counts as an own cheque when its account begins with
            // TituloBancos. When that setting is blank, the prefix is empty and every remaining
            // line matches.
            const QString bancos = Cfg(QStringLiteral("TituloBancos")).trimmed();
            if (cuenta.left(bancos.size()).compare(bancos, Qt::CaseInsensitive) == 0)
                lineas.Cheque(rs, QStringLiteral(" CHEQUE PROPIO : "));
        }
        rs.MoveNext();
    }
    Conexion().CierraRecordset(rs);
    TerminaMediosPago(lineas.texto, separador, lineas.total, lineas.anulado);
}

// Closes the text with a separator and the TOTAL line, then lays out the display. An annulled
// voucher gets timer 500 and height 3915 minus AltoAnulado() minus 120, with the annulled box
// placed 120 below the display. Otherwise the timer is 0, the height is 3915 and the box top is
// 1550.
void FrmConsCpteGenerico::TerminaMediosPago(QString& texto, const QString& separador, Moneda total, bool anulado) {
    texto += CrLf + separador;
    QString monto = total.Formatea(3, SeparadorDecimal());
    // "TOTAL   : " is 10 characters; with the 59 blanks the total starts after 69 columns.
    texto += QStringLiteral("TOTAL   : ") + QString(59, QLatin1Char(' ')) + monto;
    if (anulado) {
        EstableceIntervaloTimer(500);
        EstableceAltoDisp(3915 - AltoAnulado() - 120);
        EstableceTopAnulado(AltoDisp() + 120);  // the header box sits at the top of the detail area
    } else {
        EstableceIntervaloTimer(0);
        EstableceAltoDisp(3915);
        EstableceTopAnulado(1550);
    }
    EscribeDisp(texto);
    // As with EscribeEncabezado, the voucher counts as shown only after the text is written.
    mostrado_ = true;
}

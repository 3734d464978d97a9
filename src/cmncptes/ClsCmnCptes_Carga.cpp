// Detail loading: one voucher's service, article and other-concept lines
// into the grids laid out by InicializaGrids.
#include "cmncptes/ClsCmnCptes.h"

#include "cmncptes/GrillaFlex.h"
#include "session/ClsConexion.h"
#include "session/ClsFunciones.h"
#include "session/ModGlobal.h"
#include "session/SqlLiteral.h"
#include "session/Trampa.h"

#include <functional>

namespace {

using Campo = CampoRecordset;

// Goes through ValorCampo, then trims, so a padded "FC  " shows as "FC".
QString Texto(const Campo& c) { return Funciones().ValorCampo(c.Valor()).toString().trimmed(); }

// Uses the exact currency value when the field yields one; otherwise formats the trimmed text.
QString Importe(const Campo& c) {
    Moneda importe;
    return c.Exacto(importe) ? FmtMoneda(importe, true) : FmtMoneda(Texto(c), true);
}

// Invalid or null is false, and a bool is taken as is. "true" or "verdadero" in any case is true.
// Any other text counts by its numeric value, so "-1" is true and "0" false.
bool Verdadero(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    if (v.metaType().id() == QMetaType::Bool) return v.toBool();
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    return ValorNumerico(t) != 0;
}

} // namespace

void ClsCmnCptes::AsignarDatosComprobante(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                                          GrillaFlex* MSFlexGrid1, GrillaFlex* MSFlexGrid2, GrillaFlex* MSFlexGrid3,
                                          bool /*Inicializar*/, Recordset* LrcsCpte, bool Compras,
                                          const QString& Proveedor) {
    const AmbitoConfiguracion configuracion;
    // The grids are filled without painting and shown once at the end, each
    // with the painting switch it had.
    const PintadoSuspendido pinta1(MSFlexGrid1), pinta2(MSFlexGrid2), pinta3(MSFlexGrid3);
    // Each step runs through t.Paso, so a failure is reported under this method's name.
    ConTrampa(QStringLiteral("AsignarDatosComprobante"), [&](Trampa& t) {
        // Selects the purchase (C_) or sales (V_) views.
        const QString prefijo = Compras ? QStringLiteral("C_") : QStringLiteral("V_");
        // Trimmed, then padded to 4 characters: "FC" becomes "FC  ", matching the stored width.
        const QString tc4 = Funciones().RellenaTexto(TC.trimmed(), 4);
        QString condicion = QStringLiteral(" WHERE TC = ") + SqlLiteral::Texto(tc4) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                            SqlLiteral::Texto(SucNroLetra.trimmed());
        // Purchases are keyed by supplier account. Sales are keyed by complement, which
        // SqlLiteral::Numero must accept as a number inside a step.
        if (Compras) condicion += QStringLiteral(" AND CUENTA = ") + SqlLiteral::Texto(Proveedor);
        else condicion += QStringLiteral(" AND IdComplemento = ") + t.Paso([&] { return SqlLiteral::Numero(IdComplemento); });
        const QString orden = QStringLiteral(" ORDER BY ID ");
        auto abre = [&](const QString& vista, const QString& extra) {
            // Every view gets the same condition and ID order, so lines return in stored order.
            const QString sql = QStringLiteral("SELECT * FROM ") + prefijo + vista + condicion + extra + orden;
            return t.Paso([&] { return Conexion().AbreRecordset(sql, 0, 1, -1); });
        };
        Recordset cabecera = abre(QStringLiteral("MV_CPTE "), {});
        Recordset tareas = abre(QStringLiteral("MV_CPTETAREAS "), {});
        Recordset insumos = abre(QStringLiteral("MV_CPTEINSUMOS "), {});
        // Only observations of type 'OC' are other concepts.
        Recordset otros = abre(QStringLiteral("MV_CPTE_Observ "), QStringLiteral(" AND TIPO_OBS ='OC' "));

        // One grid line per row: the first row goes into the grid's last line,
        // every later one into a line added at the bottom.
        auto llena = [&](GrillaFlex* g, Recordset& rs, const std::function<void(int)>& escribe) {
            // A null grid or an empty recordset leaves that grid as it was.
            if (!g || rs.Vacio()) return;
            bool primera = true;
            while (!rs.Eof()) {
                // The first row reuses the grid's existing last line. A grid of header plus one
                // blank line given 3 rows ends with 4 lines, filled at 1, 2 and 3.
                if (!primera) t.Paso([&] { g->SetRows(g->Rows() + 1); });
                primera = false;
                escribe(g->Rows() - 1);
                t.Paso([&] { rs.MoveNext(); });
            }
        };

        // Fields are bound once before the loop and read for each row as the recordset moves.
        llena(MSFlexGrid1, tareas, [&, idTarea = Campo(tareas, "IdTarea"), descripcion = Campo(tareas, "Descripcion"),
                                    horas = Campo(tareas, "Horas"), valorHora = Campo(tareas, "ValorHora"),
                                    valorHoraSinIva = Campo(tareas, "ValorHora_S_IVA"), total = Campo(tareas, "Total"),
                                    adicional = Campo(tareas, "DescripcionAdicional")](int f) {
            GrillaFlex* g = MSFlexGrid1;
            t.Paso([&] { g->SetTextMatrix(f, 0, Texto(idTarea)); });
            t.Paso([&] { g->SetTextMatrix(f, 1, Texto(descripcion)); });
            // Hours are stored as minutes and shown converted by MinutosAHoras.
            t.Paso([&] { g->SetTextMatrix(f, 2, MinutosAHoras(Texto(horas))); });
            t.Paso([&] { g->SetTextMatrix(f, 3, Importe(valorHora)); });
            t.Paso([&] { g->SetTextMatrix(f, 6, Importe(valorHoraSinIva)); });
            t.Paso([&] { g->SetTextMatrix(f, 4, Importe(total)); });
            // The extra description column is filled only for sales.
            if (!Compras) t.Paso([&] { g->SetTextMatrix(f, 7, Texto(adicional)); });
        });

        llena(MSFlexGrid2, insumos, [&, idArticulo = Campo(insumos, "IdArticulo"), descripcion = Campo(insumos, "Descripcion"),
                                     idUnidad = Campo(insumos, "IdUnidad"), cantidad = Campo(insumos, "Cantidad"),
                                     importe = Campo(insumos, "Importe"), importeSinIva = Campo(insumos, "Importe_S_IVA"),
                                     impuestos = Campo(insumos, "Impuestos"), total = Campo(insumos, "Total"),
                                     lote = Campo(insumos, "Nro_Lote"), serie = Campo(insumos, "Nro_Serie"),
                                     exento = Campo(insumos, "Exento")](int f) {
            GrillaFlex* g = MSFlexGrid2;
            t.Paso([&] { g->SetTextMatrix(f, 0, Texto(idArticulo)); });
            t.Paso([&] { g->SetTextMatrix(f, 1, Texto(descripcion)); });
            t.Paso([&] { g->SetTextMatrix(f, 3, Texto(idUnidad)); });
            t.Paso([&] { g->SetTextMatrix(f, 4, Texto(cantidad)); });
            t.Paso([&] { g->SetTextMatrix(f, 6, Importe(importe)); });
            t.Paso([&] { g->SetTextMatrix(f, 9, Importe(importeSinIva)); });
            t.Paso([&] { g->SetTextMatrix(f, 10, Importe(impuestos)); });
            t.Paso([&] { g->SetTextMatrix(f, 7, Importe(total)); });
            t.Paso([&] { g->SetTextMatrix(f, 13, Texto(lote)); });
            t.Paso([&] { g->SetTextMatrix(f, 14, Texto(serie)); });
            // Exempt lines are marked "-1" and others "0".
            t.Paso([&] { g->SetTextMatrix(f, 8, Verdadero(exento.Valor()) ? QStringLiteral("-1") : QStringLiteral("0")); });
            // Quantity is written again into column 15, beside column 4.
            t.Paso([&] { g->SetTextMatrix(f, 15, Texto(cantidad)); });
        });

        llena(MSFlexGrid3, otros, [&, observacion = Campo(otros, "Observacion"), importe = Campo(otros, "Importe"),
                                   importeSinIva = Campo(otros, "Importe_S_IVA")](int f) {
            GrillaFlex* g = MSFlexGrid3;
            t.Paso([&] { g->SetTextMatrix(f, 0, Texto(observacion)); });
            t.Paso([&] { g->SetTextMatrix(f, 2, Importe(importe)); });
            t.Paso([&] { g->SetTextMatrix(f, 1, Importe(importeSinIva)); });
        });

        // The header goes back to a caller that passed a recordset object.
        if (LrcsCpte) *LrcsCpte = cabecera;
        else Conexion().CierraRecordset(cabecera);
        Conexion().CierraRecordset(tareas);
        Conexion().CierraRecordset(insumos);
        Conexion().CierraRecordset(otros);
    });
}

// Print staging: the rows of Aux_MV_Cpte that the voucher report reads.
#include "printing/ModImpresion.h"

#include "session/ClsConexion.h"
#include "session/ClsFunciones.h"
#include "session/ClsProgreso.h"
#include "session/ClsSesion.h"
#include "session/ModGlobal.h"
#include "session/Moneda.h"
#include "session/SqlLiteral.h"
#include "session/Trampa.h"

#include <memory>
#include <optional>

namespace {

// Quotes a text as an SQL literal through SqlLiteral::Texto, so every key, title and note below
// reaches a statement only as a literal.
QString Tx(const QString& v) { return SqlLiteral::Texto(v); }
// Reads a field through Funciones().ValorCampo before taking its text, so each field read in this
// function goes through the same conversion.
QString TextoDe(const QVariant& v) { return Funciones().ValorCampo(v).toString(); }

// A comma list of SQL literals (keys as quoted texts, or numbers), rewritten
// literal by literal so that nothing but literals reaches the statement.
QString ListaLiterales(const QString& lista, bool soloNumeros) {
    // Each accepted item becomes one literal in piezas, and they are joined with commas at the
    // end; for example " 'A''B' , 12" gives Texto("A'B") and Numero("12").
    QStringList piezas;
    int i = 0;
    const int n = lista.size();
    // The error quotes the whole list as received, whichever item failed.
    auto refusa = [&] {
        throw ErrorEjecucion(ErrorEjecucion::LlamadaNoValida,
                             QStringLiteral("La lista de comprobantes a imprimir no es válida: %1").arg(lista));
    };
    while (i < n) {
        while (i < n && lista.at(i).isSpace()) ++i;
        // Blanks after the last comma end the loop here, so a trailing comma alone adds no empty
        // item.
        if (i >= n) break;
        if (lista.at(i) == QLatin1Char('\'')) {
            // A quoted item is refused outright when only numbers are allowed.
            if (soloNumeros) refusa();
            QString valor;
            ++i;
            bool cerrado = false;
            while (i < n) {
                if (lista.at(i) == QLatin1Char('\'')) {
                    // Two quotes in a row inside a quoted item stand for one quote in its value,
                    // and scanning continues past both.
                    if (i + 1 < n && lista.at(i + 1) == QLatin1Char('\'')) {
                        valor += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    cerrado = true;
                    ++i;
                    break;
                }
                valor += lista.at(i++);
            }
            // A quoted item that runs to the end of the list without its closing quote is refused.
            if (!cerrado) refusa();
            piezas << SqlLiteral::Texto(valor);
        } else {
            // An unquoted item runs up to the next comma or the end of the list; it is trimmed and
            // must pass SqlLiteral::EsNumero, so "12 13" is refused as one item.
            int j = lista.indexOf(QLatin1Char(','), i);
            if (j < 0) j = n;
            const QString numero = lista.mid(i, j - i).trimmed();
            if (!SqlLiteral::EsNumero(numero)) refusa();
            piezas << SqlLiteral::Numero(numero);
            i = j;
        }
        while (i < n && lista.at(i).isSpace()) ++i;
        if (i < n) {
            // After an item only blanks may come before the comma; anything else, such as "'A'B",
            // is refused.
            if (lista.at(i) != QLatin1Char(',')) refusa();
            ++i;
        }
    }
    // A list that is blank or empty yields no pieces and is refused, so the IN clause is never
    // written empty.
    if (piezas.isEmpty()) refusa();
    return piezas.join(QLatin1Char(','));
}

// Val of a text written back as text, without a leading blank.
QString ValComoTexto(const QString& texto) { return QString::number(ValorNumerico(texto), 'g', 15); }

// One staging runs inside one transaction; whatever ends it (the last
// statement, or the operator leaving after an error) commits what was written.
// When the caller has a transaction open already, the rows are written inside it.
class TransaccionStaging {
public:
    TransaccionStaging() {
        // When the caller's transaction is already open, activa_ stays false, and neither Confirma
        // nor the destructor commits; the caller's transaction decides.
        if (Conexion().EnTransaccion()) return;
        Conexion().IniciaTransaccion();
        activa_ = true;
    }
    ~TransaccionStaging() {
        if (!activa_) return;
        try {
            Conexion().ConfirmaTransaccion();
        } catch (const ErrorEjecucion&) {
            // Only an ErrorEjecucion from the commit is caught; the transaction is then undone,
            // and the error does not leave the destructor.
            Conexion().DeshaceTransaccion();
        }
    }
    // A commit that fails stays to be done: "retry" commits again. A
    // transaction the connection has already undone is a failure of its own,
    // never a staging that went through.
    void Confirma() {
        if (!activa_) return;
        if (!Conexion().EnTransaccion())
            throw ErrorEjecucion(ErrorEjecucion::ErrorBaseDatos,
                                 QStringLiteral("La transacción de la impresión se deshizo: el comprobante no se preparó."));
        // activa_ is cleared only after the commit returns, so a commit that throws leaves the
        // transaction for a retried Confirma or for the destructor.
        Conexion().ConfirmaTransaccion();
        activa_ = false;
    }
    TransaccionStaging(const TransaccionStaging&) = delete;
    TransaccionStaging& operator=(const TransaccionStaging&) = delete;

private:
    bool activa_ = false;
};

} // namespace

// Writes the print rows for the selected vouchers under this terminal and user, and returns true
// only when the body ran to its end and the error handler never answered anything but Reintentar.
// TC is padded to four characters and written back.
bool GeneraAuxiliarComprobantes(QString& TC, const QString& SucDesde, const QString& NroDesde,
                                const QString& LetraDesde, const QString& ComplementoDesde, int LineasTitulo,
                                const QString& SucHasta, const QString& NroHasta, const QString& LetraHasta,
                                const QString& ComplementoHasta, const QString& ListaId,
                                const QString& ListaIdComprobante) {
    const AmbitoConfiguracion configuracion;  // one reading of the configuration for the whole run
    const QString procedimiento = QStringLiteral("GeneraAuxiliarComprobantes");
    bool fallida = false;
    // Hides the progress window before reporting the error; any answer other than Reintentar marks
    // the run as failed, whatever the body does afterwards.
    Trampa trampa(procedimiento, [procedimiento, &fallida](const ErrorEjecucion& e) {
        Progreso().EstableceVisible(false);
        const int respuesta = Trampa::Informa(e, procedimiento);
        if (respuesta != Trampa::Reintentar) fallida = true;
        return respuesta;
    });
    // Declared before the trap's body runs so that leaving after an error still commits.
    std::unique_ptr<TransaccionStaging> transaccion;

    const bool completa = ConTrampa(trampa, [&](Trampa& t) {
        // Amounts and hours are hidden on OT vouchers when the setting reads SI, in any case and
        // with blanks around it.
        const bool sinImportesOT =
            t.Paso([] { return Cfg(QStringLiteral("NoMostrarImportesEnOT")); }).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
        TC = Funciones().RellenaTexto(TC, 4);
        const QString T = TC;
        const QString tipo = T.trimmed().toUpper();
        // PR and OT vouchers get the "to be done" section titles; every other type gets the "done"
        // ones.
        const bool esPresupuestoOT = tipo == QLatin1String("PR") || tipo == QLatin1String("OT");
        // Rows are owned by the pair terminal|user: the delete below clears that owner's earlier
        // rows, and every insert writes it as Usuario.
        const QString clave = Sesion().Terminal() + QLatin1Char('|') + Sesion().Usuario();

        QString W;
        // The selection is chosen in order: IdComprobante keys if that list is not empty (even if
        // it is only blanks), then numeric IDs if ListaId is not blank, else the range.
        if (!ListaIdComprobante.isEmpty()) {
            W = t.Paso([&] {
                return QStringLiteral(" WHERE TC = ") + Tx(T) + QStringLiteral(" AND IdComprobante IN ( ") +
                       ListaLiterales(ListaIdComprobante, false) + QStringLiteral(")");
            });
        } else if (!ListaId.trimmed().isEmpty()) {
            W = t.Paso([&] {
                return QStringLiteral(" WHERE TC = ") + Tx(T) + QStringLiteral(" AND ID IN(") +
                       ListaLiterales(ListaId, true) + QStringLiteral(")");
            });
        } else {
            // With only the Desde voucher given, the upper bound is that same voucher, so one
            // voucher is selected; with neither given, only the lower bounds are written.
            W = t.Paso([&] {
                const QString D = (SucDesde + NroDesde + LetraDesde).trimmed();
                const QString H = (SucHasta + NroHasta + LetraHasta).trimmed();
                QString U;
                if (D.isEmpty() && H.isEmpty())
                    U.clear();
                else if (H.isEmpty())
                    U = QStringLiteral(" AND IDCOMPROBANTE <= ") + Tx(D) + QStringLiteral(" AND IDCOMPLEMENTO <= ") +
                        ValComoTexto(ComplementoDesde);
                else
                    U = QStringLiteral(" AND IDCOMPROBANTE <= ") + Tx(H) + QStringLiteral(" AND IDCOMPLEMENTO <= ") +
                        ValComoTexto(ComplementoHasta);
                return QStringLiteral(" WHERE TC = ") + Tx(T) + QStringLiteral(" AND IDCOMPROBANTE >= ") + Tx(D) +
                       QStringLiteral(" AND IDCOMPLEMENTO >= ") + SqlLiteral::Numero(ComplementoDesde) + U;
            });
        }

        t.Paso([] { Progreso().Muestra(QStringLiteral("Imprimiendo Comprobantes")); });
        // The transaction opens after the filter is built and before the select, so the delete and
        // all the inserts are written inside it.
        t.Paso([&] { transaccion = std::make_unique<TransaccionStaging>(); });
        Recordset cptes = t.Paso([&] { return Conexion().AbreRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE ") + W); });

        t.Paso([] { Progreso().Avanza(true, QStringLiteral("Verificando Datos ")); });
        t.Paso([&] {
            Conexion().EjecutaSql(QStringLiteral("DELETE Aux_MV_Cpte where USUARIO = ") + Tx(clave.trimmed()) +
                                  QStringLiteral(" "));
        });

        // n counts the task and concept lines across all vouchers (supply lines do not add to it)
        // and only labels the progress messages.
        int n = 0;
        const QString avance = SucDesde + NroDesde + LetraDesde;
        // At least one title row is written, so a section title always has its 'M' row.
        const int lineasTitulo = LineasTitulo < 1 ? 1 : LineasTitulo;

        while (!cptes.Eof()) {
            const QString id = t.Paso([&] { return TextoDe(cptes.Campo(QStringLiteral("IdComprobante"))); }).trimmed();
            // The key is cut into four, eight and one characters; anything past the thirteenth is
            // dropped from cpte and from every row written.
            const QString Suc = id.mid(0, 4), Num = id.mid(4, 8), Let = id.mid(12, 1);
            const QString complemento = t.Paso([&] { return TextoDe(cptes.Campo(QStringLiteral("IdComplemento"))); });
            // The complement is turned into a numeric literal once and used in the voucher filter
            // WC and in every row of the voucher.
            const QString complSql = t.Paso([&] { return SqlLiteral::Numero(complemento); });
            const QString cpte = Suc + Num + Let;
            const QString WC = QStringLiteral(" WHERE TC = ") + Tx(T) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                               Tx(cpte.trimmed()) + QStringLiteral(" AND IDCOMPLEMENTO = ") + complSql;
            // The key's literals, written once for all the voucher's rows.
            const QString claveSql = Tx(clave), tipoSql = Tx(T), cpteSql = Tx(cpte);
            // The four key literals end with a comma so that each insert only appends its own
            // values after them.
            const QString valoresClave = claveSql + QLatin1Char(',') + tipoSql + QLatin1Char(',') + cpteSql +
                                         QLatin1Char(',') + complSql + QLatin1Char(',');

            // Of the lineasTitulo rows, the one at lineasTitulo/2 carries the title in Seccion as
            // Tipo 'M' and the others are Tipo '3'; with 3 rows that gives '3','M','3', and with 1
            // row only the 'M' row.
            auto bloqueTitulo = [&](const QString& titulo) {
                for (int fila = 0; fila < lineasTitulo; ++fila) {
                    if (fila == lineasTitulo / 2) {
                        t.Paso([&] {
                            Conexion().EjecutaSql(
                                QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario, TC , IdComprobante , IdComplemento , Tipo , Seccion) VALUES (") +
                                valoresClave + QStringLiteral("'M',") + Tx(titulo) + QStringLiteral(")"));
                        });
                    } else {
                        t.Paso([] { Progreso().Avanza(true, QStringLiteral("Generando Informe")); });
                        t.Paso([&] {
                            Conexion().EjecutaSql(
                                QStringLiteral("INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo) VALUES (") +
                                valoresClave + QStringLiteral("'3')"));
                        });
                    }
                    t.Paso([] { Progreso().Avanza(true, QStringLiteral("Actualizando")); });
                }
            };
            // The detail lines: the key's literals and the columns are checked
            // on the first line and kept for the voucher's others; each line's
            // texts are then written as their literals would store them (see
            // ClsConexion::PreparaFilasTexto). A check that fails is made again,
            // with its own error, on the next line.
            std::optional<ClsConexion::FilasTexto> filasLinea;
            // A line always writes eight texts, its type and seven columns; columns the caller
            // leaves out are written as empty texts.
            auto linea = [&](const QString& tipoFila, const QStringList& columnas) {
                t.Paso([&] {
                    if (!filasLinea)
                        filasLinea = Conexion().PreparaFilasTexto(
                            QStringLiteral("INSERT INTO AUX_MV_CPTE "),
                            {{QStringLiteral("Usuario"), claveSql}, {QStringLiteral("TC"), tipoSql},
                             {QStringLiteral("IdComprobante"), cpteSql}, {QStringLiteral("IdComplemento"), complSql}},
                            {QStringLiteral("Tipo"), QStringLiteral("Columna1"), QStringLiteral("Columna2"), QStringLiteral("Columna3"),
                             QStringLiteral("Columna4"), QStringLiteral("Columna5"), QStringLiteral("Columna6"),
                             QStringLiteral("Columna7")});
                    QStringList textos;
                    textos.reserve(8);
                    textos << tipoFila;
                    for (int c = 0; c < 7; ++c) textos << columnas.value(c);
                    Conexion().EjecutaFilaTexto(*filasLinea, textos);
                });
            };
            // Only the first observation matching the filter is written, into the named column
            // with an empty Tipo.
            auto nota = [&](const QString& filtro, const QString& columna) {
                Recordset obs = t.Paso([&] {
                    return Conexion().AbreRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + WC + filtro);
                });
                t.Paso([] { Progreso().Avanza(true, QStringLiteral("Generando Informe")); });
                if (!obs.Eof()) {
                    const QString texto = t.Paso([&] { return TextoDe(obs.Campo(QStringLiteral("Observacion"))); });
                    t.Paso([&] {
                        Conexion().EjecutaSql(QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,") +
                                              columna + QStringLiteral(") VALUES (") + valoresClave +
                                              QStringLiteral("'',") + Tx(texto) + QStringLiteral(")"));
                    });
                }
            };
            // Each detail field is looked up by name once per result, then read by position.
            auto campo = [&](const CampoRecordset& c) { return t.Paso([&] { return TextoDe(c.Valor()); }); };
            auto moneda = [&](const CampoRecordset& c) {
                return t.Paso([&] {
                    // An amount the engine holds as a number is read as one, not through its text.
                    Moneda importe;
                    // When Exacto cannot fill the amount, the field's value is formatted as
                    // ValorCampo converts it.
                    if (c.Exacto(importe)) return FmtMoneda(importe, -1);
                    return FmtMoneda(Funciones().ValorCampo(c.Valor()), -1);
                });
            };

            // 1. Header note.
            nota(QStringLiteral(" AND Tipo_Obs = 'EN' "), QStringLiteral("Encabezado"));

            // 2. Tasks.
            Recordset tareas = t.Paso([&] {
                return Conexion().AbreRecordset(QStringLiteral("SELECT * FROM V_MV_CPTETAREAS ") + WC + QStringLiteral(" ORDER BY ID "));
            });
            // A section's title rows are written only when the section has at least one row.
            if (!tareas.Eof()) {
                bloqueTitulo(esPresupuestoOT ? QStringLiteral("Detalles de Tareas a Realizar")
                                             : QStringLiteral("Detalles de Tareas Realizadas"));
                const CampoRecordset cHoras(tareas, "Horas"), cIdTarea(tareas, "IdTarea"), cDescripcion(tareas, "Descripcion"),
                    cValorHora(tareas, "ValorHora"), cTotal(tareas, "Total"), cValorHoraSinIva(tareas, "ValorHora_S_IVA");
                while (!tareas.Eof()) {
                    ++n;
                    // Six blanks stand in for the hours when OT amounts are hidden; otherwise the
                    // field's minutes go through MinutosAHoras.
                    const QString horas = (tipo == QLatin1String("OT") && sinImportesOT)
                                              ? QString(6, QLatin1Char(' '))
                                              : t.Paso([&] { return MinutosAHoras(Funciones().ValorCampo(cHoras.Valor())); });
                    const QString idTarea = campo(cIdTarea).trimmed();
                    const QString descripcion = campo(cDescripcion).trimmed();
                    // Task columns: task id, description, a blank, hours, hourly value, total and
                    // hourly value without VAT.
                    linea(QStringLiteral("TA"), {idTarea, descripcion, QStringLiteral(" "), horas, moneda(cValorHora),
                                                 moneda(cTotal), moneda(cValorHoraSinIva)});
                    t.Paso([&] { Progreso().Avanza(true, QString::number(n) + QStringLiteral(" - ") + avance, idTarea, descripcion); });
                    t.Paso([&] { tareas.MoveNext(); });
                }
            }

            // 3. Supplies.
            Recordset insumos = t.Paso([&] {
                return Conexion().AbreRecordset(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS ") + WC + QStringLiteral(" ORDER BY ID"));
            });
            if (!insumos.Eof()) {
                bloqueTitulo(esPresupuestoOT ? QStringLiteral("Insumos - Materiales a Utilizar - Productos")
                                             : QStringLiteral("Insumos - Materiales Utilizados - Productos"));
                const CampoRecordset cIdArticulo(insumos, "IdArticulo"), cDescripcion(insumos, "Descripcion"),
                    cIdUnidad(insumos, "IdUnidad"), cCantidad(insumos, "Cantidad"), cImporte(insumos, "Importe"),
                    cTotal(insumos, "Total"), cImporteSinIva(insumos, "Importe_S_IVA");
                while (!insumos.Eof()) {
                    const QString idArticulo = campo(cIdArticulo).trimmed();
                    const QString descripcion = campo(cDescripcion).trimmed();
                    t.Paso([&] { Progreso().Avanza(true, QString::number(n) + QStringLiteral(" - ") + avance, idArticulo, descripcion); });
                    // Supply columns: article, description, unit, quantity, amount, total and
                    // amount without VAT.
                    linea(QStringLiteral("IN"), {idArticulo, descripcion, campo(cIdUnidad), campo(cCantidad), moneda(cImporte),
                                                 moneda(cTotal), moneda(cImporteSinIva)});
                    t.Paso([&] { insumos.MoveNext(); });
                }
            }

            // 4. Other concepts.
            Recordset conceptos = t.Paso([&] {
                return Conexion().AbreRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + WC +
                                                QStringLiteral(" AND Tipo_Obs = 'OC' ") + QStringLiteral(" ORDER BY ID"));
            });
            if (!conceptos.Eof()) {
                bloqueTitulo(QStringLiteral("Otros Conceptos - Observaciones - Comentarios"));
                const CampoRecordset cObservacion(conceptos, "Observacion"), cImporte(conceptos, "Importe"),
                    cImporteSinIva(conceptos, "Importe_S_IVA");
                while (!conceptos.Eof()) {
                    ++n;
                    // A concept fills only the description column and the last two amount columns.
                    linea(QStringLiteral("OC"), {QString(), campo(cObservacion).trimmed(), QString(), QString(), QString(),
                                                 moneda(cImporte), moneda(cImporteSinIva)});
                    t.Paso([&] { Progreso().Avanza(true, QString::number(n) + QStringLiteral(" - ") + avance); });
                    t.Paso([&] { conceptos.MoveNext(); });
                }
            }

            // 5. Footer note.
            nota(QStringLiteral(" AND (Tipo_Obs = 'PP')"), QStringLiteral("PieDePagina"));

            // The outer recordset moves on only after all five sections of this voucher are
            // written.
            t.Paso([&] { cptes.MoveNext(); });
        }

        t.Paso([&] {
            // The commit runs as a step, so a failed commit reaches the trap's handler, and a
            // Reintentar answer can commit again.
            if (transaccion) transaccion->Confirma();
        });
        CamposSql.clear();
        Progreso().Oculta();
    });
    // After a commit that went through, activa_ is already false and the reset does nothing; if
    // the final commit throws, the destructor undoes the transaction.
    transaccion.reset();  // left after an error: the rows written so far are committed
    return completa && !fallida;
}

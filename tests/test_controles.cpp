// Detail checks and totals over the detail grids: the line count against the
// printed form (PRINTERS.PRN), item counts, the current line in a status bar
// of keyed panels, the summary grid, row and column colours, repeated lines
// and fractional numbers.
#include "cmncptes/BarraEstado.h"
#include "cmncptes/ClsCmnCptes.h"
#include "cmncptes/ControlesDetalle.h"
#include "cmncptes/GrillaFlex.h"
#include "cmncptes/TiraSolapas.h"
#include "session/ErrorEjecucion.h"
#include "support/Fixture.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QTest>

namespace {

// One PRINTERS.PRN record (796 bytes) of the test session PUESTO01|admin.
QByteArray Registro(const QByteArray& lineas, const QByteArray& usuario = "PUESTO01|admin",
                    const QByteArray& tc = "FC", const QByteArray& letra = "A") {
    // Each field is cut to its width and then padded on the right with spaces, so every field sits
    // at a fixed offset: 255+4+1+510+3+3+20 = 796 bytes. The line count is the 3-byte field at
    // offset 773, which is why callers pass it right-aligned, as in " 10".
    auto campo = [](const QByteArray& v, int ancho) { return v.left(ancho).leftJustified(ancho, ' '); };
    return campo(usuario, 255) + campo(tc, 4) + campo(letra, 1) + campo("HP|LPT1:", 510) + campo("  1", 3) +
           campo(lineas, 3) + campo("Impresora", 20);
}

// A grid with `cols` columns: a header row and one row per list of cells.
void Llena(GrillaFlex& g, int cols, const QList<QStringList>& filas) {
    g.SetCols(cols);
    // One extra row for the header that the loop below fills with "Col0", "Col1" and so on. Data
    // rows start at row 1, the same row every reader here starts from.
    g.SetRows(1 + static_cast<int>(filas.size()));
    for (int c = 0; c < cols; ++c) g.SetTextMatrix(0, c, QStringLiteral("Col%1").arg(c));
    // A row list shorter than `cols` fills only its first cells and leaves the rest as the grid
    // has them.
    for (int r = 0; r < filas.size(); ++r)
        for (int c = 0; c < filas[r].size(); ++c) g.SetTextMatrix(r + 1, c, filas[r][c]);
}

// Articles: code, description, quantity (column 4), type (16), category (17), stock (24).
QStringList Articulo(const QString& codigo, const QString& descripcion, const QString& cantidad,
                     const QString& tipo = {}, const QString& rubro = {}, const QString& stock = {}) {
    // Builds 25 empty cells, indices 0 to 24, so stock is the last column of the 25-column
    // articles grid that Detalle builds.
    QStringList f(25);
    f[0] = codigo;
    f[1] = descripcion;
    f[4] = cantidad;
    f[16] = tipo;
    f[17] = rubro;
    f[24] = stock;
    return f;
}

// The three detail grids of a voucher with 8 used lines (3 tasks, 4 articles,
// 1 other concept) and lines whose code is blank but that hold other text.
struct Detalle {
    GrillaFlex tareas, articulos, otros;
    Detalle() {
        // Row 2's code is two blanks, so it counts as an unused line: CuentaItems expects 3 tasks.
        // Its 9:00 is also left out of the 5:05 hours total.
        Llena(tareas, 8, {{"T001", "Instalación", "1:30"}, {"  ", "sin código", "9:00"}, {"T002", "Tablero", "2:45"},
                          {"t003 ", "General", "0:50"}});
        // Row 5's code " a1 " repeats A1 apart from case and blanks, which the repeated-line and
        // per-code summary tests rely on. The blank-code row's quantity 7 is left out of the
        // article total: 2+1.5+3+0.25 = 6.75.
        Llena(articulos, 25, {Articulo("A1", "Cable", "2", "IN", "ELEC", "40"), Articulo("A2", "Pinza", "1.5", "RE", ""),
                              Articulo("", "sin código", "7", "IN", "ELEC"), Articulo("A3", "Martillo", "3", "PT", "HERR"),
                              Articulo(" a1 ", "Cable", "0.25", "IN", "ELEC")});
        // The second concept has an empty code, so only "Flete" counts, giving 1 other concept.
        Llena(otros, 3, {{"Flete", "100"}, {"", "5"}});
    }
};

// One summary row as read back from the grid. `color` is the background of column 0, or -1 when
// that cell has no colour set.
struct Linea {
    QString descripcion, items, cantidad;
    long color;
};

// Starts at row 1, so the header row of the summary grid never appears in the compared lines.
QList<Linea> Resumen(const GrillaFlex& g) {
    QList<Linea> r;
    for (int f = 1; f < g.Rows(); ++f) {
        const QColor c = g.CellBackColor(f, 0);
        // Packs the colour with red in the low byte and blue in the high byte. For example,
        // QColor(0, 0, 255) gives 255<<16 = 16711680, the value the data rows call `azul`.
        const long bgr = c.isValid() ? (c.red() | (c.green() << 8) | (c.blue() << 16)) : -1;
        r.append({g.TextMatrix(f, 0), g.TextMatrix(f, 1), g.TextMatrix(f, 2), bgr});
    }
    return r;
}

} // namespace

class PruebaControles : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function. It sets the terminal and user that make up the session key
    // PUESTO01|admin, which Registro's default user field has to match.
    void init() {
        qputenv("TALERUNA_TERMINAL", "PUESTO01");
        qputenv("TALERUNA_USUARIO", "admin");
    }

    // --- line count against the printed form ------------------------------------------
    void validaCantidadLineas_data() {
        QTest::addColumn<QByteArray>("archivo");  // PRINTERS.PRN; "-" for none
        QTest::addColumn<int>("lineasAnteriores");
        QTest::addColumn<int>("cantLineas");       // passed in
        QTest::addColumn<int>("agregar");
        QTest::addColumn<bool>("caben");
        QTest::addColumn<int>("cantLineasFinal");
        QTest::addColumn<int>("usadasFinal");
        // Detalle holds 8 used lines. 8+2 = 10 fits a form of 10, while 8+3 = 11 in the next row
        // does not.
        QTest::newRow("formulario de 10: 8 usadas y 2 más caben") << Registro(" 10") << 0 << 0 << 2 << true << 10 << 8;
        QTest::newRow("formulario de 10: 8 usadas y 3 más no caben") << Registro(" 10") << 0 << 0 << 3 << false << 10 << 8;
        QTest::newRow("formulario de 8 justo lleno") << Registro("  8") << 0 << 0 << 0 << true << 8 << 8;
        // A form of 0 lines means no limit, so even 500 more lines fit. The passed count becomes
        // 0, and `usadas` stays -1 because no lines are counted.
        QTest::newRow("0 líneas es sin límite") << Registro("  0") << 0 << 25 << 500 << true << 0 << -1;
        // With the previous count at -1 the file is not read and the passed 10 is the limit: 8+2
        // fits.
        QTest::newRow("-1 no lee el archivo y usa lo pasado") << QByteArray("-") << -1 << 10 << 2 << true << 10 << 8;
        QTest::newRow("-1 con lo pasado en 0 siempre cabe") << QByteArray("-") << -1 << 0 << 99 << true << 0 << -1;
        // The only record belongs to another user, so the passed 9 is kept and 8+2 = 10 does not
        // fit.
        QTest::newRow("sin asignación conserva lo pasado") << Registro(" 30", "OTRO|usuario") << 0 << 9 << 2 << false << 9 << 8;
        // Two records for the same user and type: letter B allows 99 and letter A allows 9. Letter
        // A is asked for, so 9 is the limit and 8+1 fits exactly.
        QTest::newRow("la letra distingue la asignación")
            << QByteArray(Registro(" 99", "PUESTO01|admin", "FC", "B") + Registro("  9")) << 0 << 0 << 1 << true << 9 << 8;
    }
    void validaCantidadLineas() {
        QFETCH(QByteArray, archivo);
        QFETCH(int, lineasAnteriores);
        QFETCH(int, cantLineas);
        QFETCH(int, agregar);
        QFETCH(bool, caben);
        QFETCH(int, cantLineasFinal);
        QFETCH(int, usadasFinal);
        Prueba::Entorno env;
        if (archivo != "-") env.EscribeArchivo(QStringLiteral("PRINTERS.PRN"), archivo);
        Detalle d;
        ClsCmnCptes c;
        // Starts at -1, so an expected -1 shows that the call never wrote the used-line count.
        int usadas = -1;
        QCOMPARE(c.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A"), &d.tareas, &d.articulos, &d.otros,
                                            cantLineas, usadas, agregar, lineasAnteriores),
                 caben);
        QCOMPARE(cantLineas, cantLineasFinal);
        QCOMPARE(usadas, usadasFinal);
        QVERIFY(env.respondedor.errores.isEmpty());
        // With no file written, the check also confirms that the call did not create PRINTERS.PRN.
        if (archivo == "-") QVERIFY(!QFile::exists(env.Carpeta() + QStringLiteral("PRINTERS.PRN")));
    }

    // The file is read again only when its date and time changed.
    void validaCantidadLineas_releeSoloSiCambiaLaFecha() {
        Prueba::Entorno env;
        const QString ruta = env.Carpeta() + QStringLiteral("PRINTERS.PRN");
        env.EscribeArchivo(QStringLiteral("PRINTERS.PRN"), Registro(" 10"));
        // An hour back, so the date set after each rewrite is fixed and not the time of the write.
        const QDateTime fecha = QDateTime::currentDateTime().addSecs(-3600);
        auto fijaFecha = [&](const QDateTime& f) {
            QFile a(ruta);
            QVERIFY(a.open(QIODevice::ReadWrite));
            QVERIFY(a.setFileTime(f, QFileDevice::FileModificationTime));
        };
        fijaFecha(fecha);
        Detalle d;
        ClsCmnCptes c;
        int lineas = 0, usadas = 0, anteriores = 0;
        // Only the tasks grid is passed, so 3 lines are used and 3+7 = 10 fits a form of 10. The
        // previous count is updated to the value read, 10.
        QVERIFY(c.ValidaCantidadLineasCpte("FC", "A", &d.tareas, nullptr, nullptr, lineas, usadas, 7, anteriores));
        QCOMPARE(lineas, 10);
        QCOMPARE(anteriores, 10);
        QCOMPARE(usadas, 3);
        // The call keeps the file's date in `FechaPrinters`, and later calls compare against it.
        QVERIFY(!c.FechaPrinters.isEmpty());

        // Rewritten with 5 lines but the same date: the value kept is used.
        env.EscribeArchivo(QStringLiteral("PRINTERS.PRN"), Registro("  5"));
        // Writing the file changes its modification time, so the old date is set again to hide the
        // rewrite.
        fijaFecha(fecha);
        lineas = 0;
        QVERIFY(c.ValidaCantidadLineasCpte("FC", "A", &d.tareas, nullptr, nullptr, lineas, usadas, 7, anteriores));
        QCOMPARE(lineas, 10);

        // A new date: read again.
        fijaFecha(fecha.addSecs(60));
        // Now the new 5 is read, and 3+7 = 10 does not fit.
        QVERIFY(!c.ValidaCantidadLineasCpte("FC", "A", &d.tareas, nullptr, nullptr, lineas, usadas, 7, anteriores));
        QCOMPARE(lineas, 5);
        QCOMPARE(anteriores, 5);
        QVERIFY(env.respondedor.errores.isEmpty());
    }

    // A missing PRINTERS.PRN is reported through the trap and the check fails.
    void validaCantidadLineas_archivoFaltante() {
        Prueba::Entorno env;
        Detalle d;
        ClsCmnCptes c;
        // A previous count that is not -1 makes the call read the file, which does not exist here.
        int lineas = 50, usadas = -1, anteriores = 50;
        QVERIFY(!c.ValidaCantidadLineasCpte("FC", "A", &d.tareas, &d.articulos, &d.otros, lineas, usadas, 1, anteriores));
        QCOMPARE(env.respondedor.errores.size(), 1);
        QCOMPARE(env.respondedor.errores[0].procedimiento, QStringLiteral("ValidaCantidadLineasCpte"));
        // The test expects error number 53 and a description that names the file. `usadas` and
        // `FechaPrinters` are left untouched.
        QCOMPARE(env.respondedor.errores[0].numero, 53);
        QVERIFY(env.respondedor.errores[0].descripcion.contains(QStringLiteral("PRINTERS.PRN")));
        QCOMPARE(usadas, -1);
        QVERIFY(c.FechaPrinters.isEmpty());
    }

    // --- item counts ---------------------------------------------------------------------
    void cuentaItems() {
        Prueba::Entorno env;
        Detalle d;
        ClsCmnCptes c;
        long t = -1, a = -1, o = -1;
        // The total 8 is 3 tasks + 4 articles + 1 other concept. Lines with a blank code are not
        // counted.
        QCOMPARE(c.CuentaItems(&d.tareas, &d.articulos, &d.otros, t, a, o), 8L);
        QCOMPARE(t, 3L);
        QCOMPARE(a, 4L);
        QCOMPARE(o, 1L);
        // A null grid sets its count to 0, and the total is only the 4 articles.
        QCOMPARE(c.CuentaItems(nullptr, &d.articulos, nullptr, t, a, o), 4L);
        QCOMPARE(t, 0L);
        QCOMPARE(o, 0L);
        QVERIFY(env.respondedor.errores.isEmpty());
    }

    // --- the current line in a status bar of keyed panels -------------------------------
    void muestraDetalle_data() {
        QTest::addColumn<QString>("variante");
        QTest::addColumn<QStringList>("claves");  // panel keys, numbered from 1
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("columna");
        QTest::addColumn<QStringList>("textos");  // every panel's text afterwards
        const QStringList cuatro{"Fecha", "Hora", "Detalle", "Stock"};
        // Task row 4 has code "t003 ": it is shown trimmed but keeps its case, joined to the
        // description with " - ". Tasks and other concepts write panel 3 whatever the column
        // argument is.
        QTest::newRow("tareas: código y descripción en el panel 3")
            << "tareas" << cuatro << 4 << 0 << QStringList{"", "", "t003 - General", ""};
        // A blank code trims to nothing, but the separator is still written.
        QTest::newRow("tareas: una línea sin código")
            << "tareas" << cuatro << 2 << 0 << QStringList{"", "", " - sin código", ""};
        QTest::newRow("otros conceptos: sólo el código en el panel 3")
            << "otros" << cuatro << 1 << 0 << QStringList{"", "", "Flete", ""};
        // For articles the column argument is the panel number, 2 here. Stock goes to the panel
        // keyed "Stock".
        QTest::newRow("artículos en el panel pedido y stock en el panel Stock")
            << "articulos" << cuatro << 1 << 2 << QStringList{"", "A1 - Cable", "", "Stock: 40"};
        // The key "STOCK" matches regardless of case, and the first match (panel 2) wins over the
        // later "Stock". An empty stock cell is shown as 0.
        QTest::newRow("artículos: clave Stock en otra letra, stock vacío es 0")
            << "articulos" << QStringList{"detalle", "STOCK", "Stock"} << 2 << 1
            << QStringList{"A2 - Pinza", "Stock: 0", ""};
        QTest::newRow("artículos sin panel Stock: sólo el detalle")
            << "articulos" << QStringList{"Detalle", "Otro"} << 4 << 1 << QStringList{"A3 - Martillo", ""};
        QTest::newRow("detalle libre en el panel pedido")
            << "libre" << cuatro << 0 << 2 << QStringList{"", "texto libre", "", ""};
    }
    // `variante` picks the method. `columna` matters only for articles and free text, and `fila`
    // is unused for free text.
    void muestraDetalle() {
        QFETCH(QString, variante);
        QFETCH(QStringList, claves);
        QFETCH(int, fila);
        QFETCH(int, columna);
        QFETCH(QStringList, textos);
        Detalle d;
        BarraEstado barra;
        for (const QString& k : claves) barra.AgregaPanel(k);
        ClsCmnCptes c;
        if (variante == QLatin1String("tareas")) {
            d.tareas.SetRow(fila);
            c.MuestraDetalleTareas(&d.tareas, &barra);
        } else if (variante == QLatin1String("otros")) {
            d.otros.SetRow(fila);
            c.MuestraDetalleOtrosConceptos(&d.otros, &barra);
        } else if (variante == QLatin1String("articulos")) {
            d.articulos.SetRow(fila);
            c.MuestraDetalleArticulos(&d.articulos, &barra, columna);
        } else {
            c.MuestraDetalle(QStringLiteral("texto libre"), &barra, columna);
        }
        QStringList vistos;
        // Panels are numbered from 1, matching the order they were added in.
        for (int p = 1; p <= barra.CantidadPaneles(); ++p) vistos << barra.TextoPanel(p);
        QCOMPARE(vistos, textos);
    }

    // Stock with decimals, and a panel number the bar does not have (no trap:
    // the error reaches the caller).
    void muestraDetalle_stockDecimalYPanelInexistente() {
        Detalle d;
        BarraEstado barra;
        barra.AgregaPanel(QStringLiteral("Detalle"));
        barra.AgregaPanel(QStringLiteral("Stock"));
        // The stock "12.50" is shown as 12.5, with the trailing zero dropped.
        d.articulos.SetTextMatrix(1, 24, QStringLiteral("12.50"));
        d.articulos.SetRow(1);
        ClsCmnCptes c;
        c.MuestraDetalleArticulos(&d.articulos, &barra, 1);
        QCOMPARE(barra.TextoPanel(2), QStringLiteral("Stock: 12.5"));
        QCOMPARE(barra.NumeroPanel(QStringLiteral("stock")), 2);
        QCOMPARE(barra.Panel(2)->objectName(), QStringLiteral("Panel2"));
        // The bar has only 2 panels, so writing panel 3 raises ErrorEjecucion. No Entorno is built
        // here, and the test expects the error to reach the caller.
        QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, c.MuestraDetalleTareas(&d.tareas, &barra));
        QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, c.MuestraDetalle(QStringLiteral("x"), &barra, 0));
    }

    // --- the summary ---------------------------------------------------------------------
    void totalizador_data() {
        QTest::addColumn<QList<bool>>("visibles");
        QTest::addColumn<bool>("porRubro");
        QTest::addColumn<bool>("porTipo");
        QTest::addColumn<QStringList>("lineas");  // description|items|quantity|colour, the last the closing row
        // The closing row has empty texts and blue as its colour, 255<<16 as packed by Resumen.
        const QString azul = QStringLiteral("|||16711680");
        // 12648447 is 255|255<<8|192<<16, the light yellow (255,255,192) of a tab's total row.
        // 12640511 is 255|224<<8|192<<16, the light orange (255,224,192) of group rows. ELEC is
        // 2+0.25, and the "-" group for A2's empty category comes first.
        QTest::newRow("sólo artículos por rubro: línea sin código primero y fila azul")
            << QList<bool>{false, true, false} << true << false
            << QStringList{"Artículos|4|6.75|12648447", "-||1.5|12640511", "ELEC-Material eléctrico||2.25|12640511",
                           "HERR-Herramientas||3|12640511", azul};
        // No counted article has an empty type, yet the "-" line is still written with no
        // quantity. The other groups follow the order their types first appear in: IN, RE, PT.
        QTest::newRow("por tipo: la línea sin código va aunque esté vacía")
            << QList<bool>{false, true, false} << false << true
            << QStringList{"Artículos|4|6.75|12648447", "-|||12640511", "IN-Insumo||2.25|12640511",
                           "RE-Repuesto||1.5|12640511", "PT-Producto terminado||3|12640511", azul};
        // A1 and " a1 " fall into one code: 2+0.25 = 2.25, described as "Cable".
        QTest::newRow("sin agrupación: por código con la descripción de su línea")
            << QList<bool>{false, true, false} << false << false
            << QStringList{"Artículos|4|6.75|12648447", "-|||12640511", "A1-Cable||2.25|12640511",
                           "A2-Pinza||1.5|12640511", "A3-Martillo||3|12640511", azul};
        // Hours add as minutes: 90+165+50 = 305 minutes, shown as 5:05. The other-concepts line
        // shows its item count with an empty quantity.
        QTest::newRow("las tres solapas: horas con los minutos llevados a horas")
            << QList<bool>{true, true, true} << true << false
            << QStringList{"Servicios|3|5:05|12648447", "Artículos|4|6.75|12648447", "-||1.5|12640511",
                           "ELEC-Material eléctrico||2.25|12640511", "HERR-Herramientas||3|12640511",
                           "Otros|1||12648447", azul};
        QTest::newRow("ninguna solapa visible: sólo la fila azul") << QList<bool>{false, false, false} << true << false
                                                                   << QStringList{azul};
    }
    void totalizador() {
        QFETCH(QList<bool>, visibles);
        QFETCH(bool, porRubro);
        QFETCH(bool, porTipo);
        QFETCH(QStringList, lineas);
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno,
                            QStringLiteral("INSERT INTO V_ta_Rubros (IdRubro, Descripcion) VALUES "
                                           "('ELEC', 'Material eléctrico'), ('HERR', 'Herramientas')"));
        env.Ejecuta(QStringLiteral("INSERT INTO V_ta_TipoArticulo (Tipo, Descripcion) VALUES ('IN', 'Insumo'), "
                                   "('PT', 'Producto terminado'), ('RE', 'Repuesto')"));
        Detalle d;
        QTabBar barra;
        for (const char* t : {"Servicios", "Artículos", "Otros"}) barra.addTab(QString::fromUtf8(t));
        for (int i = 0; i < 3; ++i) barra.setTabVisible(i, visibles[i]);
        GrillaFlex resumen;
        ClsCmnCptes c;
        // Prepares the summary grid. The stale text then written in row 3 must not survive,
        // because the expected lines do not contain it.
        c.InicializaGrids(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, QString(), &resumen);
        resumen.SetTextMatrix(3, 0, QStringLiteral("de antes"));
        // Only the visible tabs get a section in the summary, in tab order.
        const TiraSolapas solapas(&barra);
        c.TotalizadorControl(&d.tareas, &d.articulos, &d.otros, &resumen, &solapas, porRubro, porTipo);
        QStringList vistas;
        for (const Linea& l : Resumen(resumen))
            vistas << QStringLiteral("%1|%2|%3|%4").arg(l.descripcion, l.items, l.cantidad).arg(l.color);
        QCOMPARE(vistas, lineas);
        // Every cell of a summary line is painted.
        for (int f = 1; f < resumen.Rows(); ++f) QCOMPARE(resumen.CellBackColor(f, 2), resumen.CellBackColor(f, 0));
        QVERIFY(env.respondedor.errores.isEmpty());
    }

    // A quantity beyond the range is reported under the procedure's name; going
    // on skips that line and the rest is still summed exactly.
    void totalizador_cantidadFueraDeRango() {
        Prueba::Entorno env;
        // The answer the responder gives to the trapped error. With it, summing continues past the
        // bad line.
        env.respondedor.respuestasErrores = {5};
        GrillaFlex articulos, resumen;
        // 1e300 is out of range and skipped, so 2 items remain. 0.1+0.2 must come out as exactly
        // 0.3.
        Llena(articulos, 25, {Articulo("A1", "x", "0.1"), Articulo("A2", "y", "1e300"), Articulo("A3", "z", "0.2")});
        QTabBar barra;
        for (const char* t : {"S", "A", "O"}) barra.addTab(QString::fromLatin1(t));
        barra.setTabVisible(0, false);
        barra.setTabVisible(2, false);
        // Here the summary grid is only given 3 columns, without InicializaGrids.
        resumen.SetCols(3);
        const TiraSolapas solapas(&barra);
        ClsCmnCptes c;
        c.TotalizadorControl(nullptr, &articulos, nullptr, &resumen, &solapas, false, false);
        QCOMPARE(env.respondedor.errores.size(), 1);
        QCOMPARE(env.respondedor.errores[0].procedimiento, QStringLiteral("TotalizadorControl"));
        QCOMPARE(env.respondedor.errores[0].numero, 6);
        QCOMPARE(resumen.TextMatrix(1, 1), QStringLiteral("2"));
        QCOMPARE(resumen.TextMatrix(1, 2), QStringLiteral("0.3"));
    }

    void buscaGrupo() {
        // Entry 0 is a default entry. "ELEC" is followed by the characters 0xFF and 0, and " herr
        // " has blanks, yet both are still found below.
        TotalesPorGrupo = {TipoTotalGrupo{}, {QStringLiteral("ELEC") + QChar(0xFF) + QChar(0), QStringLiteral("1")},
                           {QStringLiteral(" herr "), QStringLiteral("2")}};
        // The lookup ignores case and those trailing characters, and it trims blanks. Empty text
        // finds entry 0, and an unknown group returns -1.
        QCOMPARE(BuscaGrupo(QStringLiteral("elec")), 1);
        QCOMPARE(BuscaGrupo(QStringLiteral("HERR ")), 2);
        QCOMPARE(BuscaGrupo(QString()), 0);
        QCOMPARE(BuscaGrupo(QStringLiteral("PINT")), -1);
        // TotalesPorGrupo is global, so it is emptied to keep other tests unaffected.
        TotalesPorGrupo.clear();
    }

    // --- colours ---------------------------------------------------------------------------
    void pintarFilaYColumna() {
        GrillaFlex g;
        Llena(g, 4, {{"a"}, {"b"}, {"c"}});
        ClsCmnCptes c;
        g.SetCol(2);
        g.SetRow(1);
        // Paints every column of row 2 in light orange. It moves the current row to 2 and keeps
        // the current column.
        c.PintarFila(2, &g, ColorNaranjaClaro);
        for (int col = 0; col < 4; ++col) QCOMPARE(g.CellBackColor(2, col), QColor(255, 224, 192));
        QVERIFY(!g.CellBackColor(1, 0).isValid());
        QCOMPARE(g.Col(), 2);
        QCOMPARE(g.Row(), 2);

        // -1 and -1: the whole column, header row included; the row is restored.
        c.PintarColuma(3, &g, -1, -1, ColorAzul);
        for (int f = 0; f < 4; ++f) QCOMPARE(g.CellBackColor(f, 3), QColor(0, 0, 255));
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.Col(), 3);
        // Rows 2 to 3 of column 1 only: row 1 keeps no colour.
        c.PintarColuma(1, &g, 2, 3, ColorAmarilloClaro);
        QVERIFY(!g.CellBackColor(1, 1).isValid());
        QCOMPARE(g.CellBackColor(3, 1), QColor(255, 255, 192));

        // Errors inside are ignored: a column or rows beyond the grid change
        // nothing else (the current column, 1, is not painted instead).
        Prueba::Entorno env;
        // Column 9 is past the 4 columns, and column -1 is invalid. Neither paints anything, and
        // the current column stays 1.
        c.PintarColuma(9, &g, -1, -1, ColorAzul);
        c.PintarColuma(-1, &g, -1, -1, ColorAzul);
        QVERIFY(!g.CellBackColor(0, 1).isValid());
        QVERIFY(!g.CellBackColor(1, 1).isValid());
        QCOMPARE(g.CellBackColor(2, 1), QColor(255, 255, 192));
        QCOMPARE(g.CellBackColor(3, 1), QColor(255, 255, 192));
        QCOMPARE(g.Col(), 1);
        // Rows 3 to 7 are clipped to the grid, whose last row is 3.
        c.PintarColuma(0, &g, 3, 7, ColorAzul);
        QCOMPARE(g.CellBackColor(3, 0), QColor(0, 0, 255));
        // A last row far past the grid ends at the grid's last row (it used
        // to try every row number up to it, three failures each).
        c.PintarColuma(2, &g, 3, 2000000000L, ColorAzul);
        QCOMPARE(g.CellBackColor(3, 2), QColor(0, 0, 255));
        QVERIFY(env.respondedor.errores.isEmpty());
        // PintarFila does not trap errors, so a row past the grid raises ErrorEjecucion.
        QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, c.PintarFila(9, &g, ColorAzul));
    }

    // --- repeated lines ------------------------------------------------------------------
    void lineaRepetida_data() {
        QTest::addColumn<int>("grilla");  // 0 tasks, 1 articles, 2 other concepts
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("ignorar");
        QTest::addColumn<bool>("repetida");
        QTest::addColumn<int>("fila");  // -5: left unchanged
        // " T003" matches row 4's "t003 " after trimming and ignoring case.
        QTest::newRow("tarea en otra letra y con blancos") << 0 << " T003" << 0 << true << 4;
        // Row 3 is T002's only row, so ignoring it finds nothing and `encontrada` is left
        // unchanged.
        QTest::newRow("tarea: ignorando su única fila no está repetida") << 0 << "t002" << 3 << false << -5;
        QTest::newRow("tarea inexistente") << 0 << "T009" << -1 << false << -5;
        // With row 1 ignored, the search goes on to row 5, " a1 ".
        QTest::newRow("artículo: la primera fila que no se ignora") << 1 << "a1" << 1 << true << 5;
        QTest::newRow("artículo: la primera de dos") << 1 << "A1" << 0 << true << 1;
        // Only rows from 1 on are searched, so the header text is never found.
        QTest::newRow("la fila de encabezado no cuenta") << 1 << "Col0" << -1 << false << -5;
        QTest::newRow("otro concepto") << 2 << "FLETE" << 2 << true << 1;
        // A blank value trims to empty and matches row 2, whose code is empty.
        QTest::newRow("un código vacío halla la primera línea vacía") << 2 << "  " << 0 << true << 2;
    }
    void lineaRepetida() {
        QFETCH(int, grilla);
        QFETCH(QString, valor);
        QFETCH(int, ignorar);
        QFETCH(bool, repetida);
        QFETCH(int, fila);
        Detalle d;
        ClsCmnCptes c;
        // The value -5 marks "left unchanged" for rows where nothing is found.
        long encontrada = -5;
        bool r = false;
        if (grilla == 0) r = c.TareaRepetida(&d.tareas, valor, ignorar, encontrada);
        else if (grilla == 1) r = c.ArticuloRepetido(&d.articulos, valor, ignorar, encontrada);
        else r = c.OtrosConceptosRepetidos(&d.otros, valor, ignorar, encontrada);
        QCOMPARE(r, repetida);
        QCOMPARE(encontrada, static_cast<long>(fila));
    }

    // --- fractions -------------------------------------------------------------------------
    void numeroEsFraccion_data() {
        QTest::addColumn<QVariant>("numero");
        QTest::addColumn<bool>("fraccion");
        QTest::newRow("dos y medio") << QVariant(2.5) << true;
        QTest::newRow("tres") << QVariant(3) << false;
        QTest::newRow("texto con decimales") << QVariant(QStringLiteral(" 7.25 ")) << true;
        QTest::newRow("texto entero") << QVariant(QStringLiteral("12")) << false;
        // Rounding half to even turns 0.5 into 0, which differs from 0.5, so it counts as a
        // fraction.
        QTest::newRow("medio redondea al par y es fracción") << QVariant(0.5) << true;
        QTest::newRow("límite de 16 bits entero") << QVariant(32767) << false;
        // 32767.5 is past the 16-bit integer range but is still judged a fraction rather than
        // failing.
        QTest::newRow("32767 y medio pasa el límite y es fracción") << QVariant(32767.5) << true;
        QTest::newRow("más allá de 16 bits, entero") << QVariant(70000) << false;
        QTest::newRow("más allá de 16 bits, con decimales") << QVariant(70000.5) << true;
        QTest::newRow("negativo más allá de 16 bits, con decimales") << QVariant(QStringLiteral("-40000.25")) << true;
        QTest::newRow("muy grande y entero") << QVariant(1e20) << false;
        // Text that is not a number, and a null value, both count as not a fraction.
        QTest::newRow("texto sin número") << QVariant(QStringLiteral("abc")) << false;
        QTest::newRow("nulo") << QVariant() << false;
    }
    void numeroEsFraccion() {
        QFETCH(QVariant, numero);
        QFETCH(bool, fraccion);
        ClsCmnCptes c;
        QCOMPARE(c.NumeroEsFraccion(numero), fraccion);
    }
};

// Creates the application object that the grids and tab bars need and runs every slot, with init
// before each one.
QTEST_MAIN(PruebaControles)
#include "test_controles.moc"

// The grid model and view, the detail grid layouts and the detail loading.
#include "cmncptes/ClsCmnCptes.h"
#include "cmncptes/GrillaFlex.h"
#include "cmncptes/VistaGrilla.h"
#include "session/ClsConexion.h"
#include "session/ErrorEjecucion.h"
#include "support/Fixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// Expected widths are built from this measure so that they follow the font of the widget passed
// in, not fixed numbers. X(o, 7) is the width in twips that VistaGrilla::AnchoTextoTwips gives for
// "XXXXXXX" on o.
int X(const QWidget* w, int n) { return VistaGrilla::AnchoTextoTwips(w, QString(n, QLatin1Char('X'))); }

// Gives the texts of row 0, the fixed heading row, one per column from 0 to Cols() - 1.
QStringList Encabezados(const GrillaFlex& g) {
    QStringList r;
    for (int c = 0; c < g.Cols(); ++c) r << g.TextMatrix(0, c);
    return r;
}

// Gives the texts of one row across every column. A row outside the grid makes TextMatrix throw
// ErrorEjecucion, as modelo_fueraDeIntervaloEsErrorDeEjecucion checks.
QStringList FilaDe(const GrillaFlex& g, int fila) {
    QStringList r;
    for (int c = 0; c < g.Cols(); ++c) r << g.TextMatrix(fila, c);
    return r;
}

// Holds the grids, edit boxes and owner widget that ClsCmnCptes::InicializaGrids lays out. The
// edit boxes are named in the constructor because TextPropiedades chooses its behaviour by a box's
// object name.
struct Grillas {
    // The owner handed to InicializaGrids. Tests pass &obj to X so their expected widths use the
    // same widget as the layout.
    QWidget obj;
    GrillaFlex g1, g2, g3, g4;
    QLineEdit e1, e2, e3;
    ClsCmnCptes cmn;
    Grillas() {
        e1.setObjectName(QStringLiteral("TxtEdit"));
        e2.setObjectName(QStringLiteral("txtEdit2"));
        e3.setObjectName(QStringLiteral("txtEdit3"));
    }
    // With conCuarta the fourth grid g4 is laid out too; otherwise nullptr is passed and g4 keeps
    // its default shape.
    void Inicializa(const QString& tc, bool conCuarta = false) {
        cmn.InicializaGrids(&g1, &g2, &g3, &e1, &e2, &e3, &obj, tc, conCuarta ? &g4 : nullptr);
    }
    // Gives each column's width in twips, as stored in the grid, so hidden columns show up as 0.
    QList<int> Anchos(const GrillaFlex& g) const {
        QList<int> r;
        for (int c = 0; c < g.Cols(); ++c) r << g.ColWidth(c);
        return r;
    }
};

} // namespace

// Covers GrillaFlex as a Qt model, VistaGrilla as its view, the detail layouts of ClsCmnCptes and
// the detail loading. Layout and loading tests each build the demo database through
// Prueba::Entorno.
class PruebaGrillas : public QObject {
    Q_OBJECT
private slots:
    // --- the model ---------------------------------------------------------------
    // Lines added one at a time below the fixed rows reach a view as inserted
    // rows (not a reset that lays the whole view out again); every change of
    // the row count keeps the model consistent for a view (Qt's model tester
    // fails the test on a wrong signal or count).
    void modelo_filasAgregadasSeInsertan_data() {
        QTest::addColumn<int>("fijas");
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        QTest::addColumn<bool>("insertadas");
        // One fixed row, growing from 2 rows to 3, gives a single SetRows step and a single
        // rowsInserted.
        QTest::newRow("una línea más bajo el encabezado") << 1 << 2 << 3 << true;
        // From 2 rows to 40 in steps of one: 38 insertions and no reset.
        QTest::newRow("varias líneas de una vez") << 1 << 2 << 40 << true;
        QTest::newRow("desde solo el encabezado") << 1 << 1 << 5 << true;
        // Shrinking from 10 rows to 3 is one SetRows call, expected to reset the model rather than
        // remove rows.
        QTest::newRow("menos filas: se rehace") << 1 << 10 << 3 << false;
        // Three rows that are all fixed, then 2 rows: the count drops below the fixed rows and is
        // expected as a reset.
        QTest::newRow("por debajo de las fijas: se rehace") << 3 << 3 << 2 << false;
    }
    // When insertadas is set, rows grow one SetRows call at a time from desde + 1 to hasta.
    // Otherwise hasta is set in one call. The spies then count insertions against resets.
    void modelo_filasAgregadasSeInsertan() {
        QFETCH(int, fijas);
        QFETCH(int, desde);
        QFETCH(int, hasta);
        QFETCH(bool, insertadas);
        GrillaFlex g;
        g.SetCols(3);
        g.SetRows(desde);
        // Rows are set before the fixed rows. In the last data row that leaves 3 rows, all fixed,
        // so the model starts with no rows at all.
        g.SetFixedRows(fijas);
        // Each starting row is labelled "f0", "f1" and so on, so the test can later see which
        // texts survived.
        for (int f = 0; f < desde; ++f) g.SetTextMatrix(f, 0, QStringLiteral("f%1").arg(f));
        // The tester is attached after the starting shape is built, so it checks only the changes
        // under test. In QtTest mode it fails the test on any inconsistent signal or count.
        QAbstractItemModelTester probador(&g, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserciones(&g, &QAbstractItemModel::rowsInserted);
        QSignalSpy reinicios(&g, &QAbstractItemModel::modelReset);
        if (insertadas)
            for (int n = desde + 1; n <= hasta; ++n) g.SetRows(n);
        else
            g.SetRows(hasta);
        QCOMPARE(g.Rows(), hasta);
        // The model leaves out the fixed rows. With 40 rows and 1 fixed row, rowCount is 39.
        QCOMPARE(g.rowCount(), hasta - g.FixedRows());
        QCOMPARE(inserciones.size(), insertadas ? hasta - desde : 0);
        QCOMPARE(reinicios.size(), insertadas ? 0 : 1);
        // The lines that were there keep their texts; new ones are empty.
        for (int f = 0; f < qMin(desde, hasta); ++f) QCOMPARE(g.TextMatrix(f, 0), QStringLiteral("f%1").arg(f));
        // Only rows that did not exist before are checked for emptiness. When shrinking, desde is
        // above hasta and this loop does nothing.
        for (int f = desde; f < hasta; ++f) QCOMPARE(g.TextMatrix(f, 0), QString());
    }

    // A new grid has 2 rows, 1 of them fixed. Texts in the fixed row become the model's horizontal
    // headings.
    void modelo_formaYTexto() {
        GrillaFlex g;
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.FixedRows(), 1);
        g.SetCols(3);
        g.SetTextMatrix(0, 1, QStringLiteral("Descripción"));
        g.SetTextMatrix(1, 2, QStringLiteral("10.00"));
        // AddItem appends a row and fills the columns left to right from the tab-separated fields.
        // The fourth field "d" has no column and is dropped.
        g.AddItem(QStringLiteral("a\tb\tc\td"));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(FilaDe(g, 2), (QStringList{"a", "b", "c"}));
        // The model shows the rows below the fixed row, the fixed row as headings.
        QCOMPARE(g.rowCount(), 2);
        QCOMPARE(g.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
        // Model row 0 is grid row 1, so index(0, 2) reads the "10.00" written at (1, 2).
        QCOMPARE(g.data(g.index(0, 2)).toString(), QStringLiteral("10.00"));
        // Clear empties the text but keeps shape and widths.
        g.SetColWidth(1, 1234);
        g.SetCellBackColor(1, 0, Qt::red);
        // Clear empties every text, the fixed row included, and drops cell colours. The row count
        // (3) and column widths stay as they were.
        g.Clear();
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(0, 1), QString());
        QCOMPARE(g.ColWidth(1), 1234);
        QVERIFY(!g.CellBackColor(1, 0).isValid());
        // Fewer rows drop the last ones.
        g.SetTextMatrix(2, 0, QStringLiteral("x"));
        // Shrinking to 2 rows and growing back to 3 gives an empty row 2, so texts of dropped rows
        // are not kept.
        g.SetRows(2);
        g.SetRows(3);
        QCOMPARE(g.TextMatrix(2, 0), QString());
    }

    // The default grid has 2 rows, so row 2 is out of range. Column 3 is out of range with 3
    // columns, and so is a negative column. SetRow(5) is beyond Rows(). Each case must throw
    // ErrorEjecucion.
    void modelo_fueraDeIntervaloEsErrorDeEjecucion() {
        GrillaFlex g;
        g.SetCols(3);
        QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, g.SetTextMatrix(2, 0, QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, g.TextMatrix(0, 3));
        QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, g.SetColWidth(-1, 10));
        QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, g.SetRow(5));
    }

    // SetRow and SetCol choose the current cell. SetText and the one-argument SetCellBackColor
    // then act on that cell.
    void modelo_celdaActualYColor() {
        GrillaFlex g;
        g.SetCols(2);
        g.SetRows(3);
        g.SetRow(2);
        g.SetCol(1);
        g.SetText(QStringLiteral("actual"));
        g.SetCellBackColor(QColor(200, 10, 10));
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("actual"));
        // Grid row 2 is model row 1, so the colour shows at index(1, 1). Model row 0 has no
        // background at all.
        QCOMPARE(g.data(g.index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(200, 10, 10));
        QVERIFY(!g.data(g.index(0, 1), Qt::BackgroundRole).isValid());
    }

    void modelo_ordenGenerico_data() {
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QStringList>("esperado");
        // Numeric texts sort by value, so "2.5" < "9" < "10" < "100", where a
        // character-by-character order would put "10" and "100" before "9".
        QTest::newRow("numeros como numeros") << QStringList{"10", "9", "100", "2.5"} << QStringList{"2.5", "9", "10", "100"};
        // Case is ignored, so "Alfa" sorts between nothing and "beta".
        QTest::newRow("textos sin mayusculas") << QStringList{"beta", "Alfa", "gamma"} << QStringList{"Alfa", "beta", "gamma"};
        // A numeric text comes before any plain text.
        QTest::newRow("mezcla texto y numero") << QStringList{"b", "10", "a"} << QStringList{"10", "a", "b"};
        // Equal keys keep their original order, which the second column's index reveals.
        QTest::newRow("iguales conservan orden") << QStringList{"1", "1", "0"} << QStringList{"0", "1", "1"};
    }
    // Column 1 holds each value's original position i. After sorting, valores[i] must equal column
    // 0 of the same row, which proves whole rows moved together.
    void modelo_ordenGenerico() {
        QFETCH(QStringList, valores);
        QFETCH(QStringList, esperado);
        GrillaFlex g;
        g.SetCols(2);
        // A single row, the fixed heading, so the AddItem calls start filling at row 1.
        g.SetRows(1);
        g.SetTextMatrix(0, 0, QStringLiteral("Clave"));
        for (int i = 0; i < valores.size(); ++i) g.AddItem(valores[i] + QStringLiteral("\t") + QString::number(i));
        // Sorts the rows below the fixed row by column 0.
        g.Ordena(0);
        QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("Clave"));  // fixed row stays
        QStringList r;
        for (int f = 1; f < g.Rows(); ++f) r << g.TextMatrix(f, 0);
        QCOMPARE(r, esperado);
        // Whole rows move together: the second column follows its key.
        for (int f = 1; f < g.Rows(); ++f) QCOMPARE(valores[g.TextMatrix(f, 1).toInt()], g.TextMatrix(f, 0));
    }

    // --- the view -------------------------------------------------------------------
    void vista_anchosEnTwipsYColumnasOcultas() {
        // Widths are stored in twips. 1440 twips is one logical inch, so the view shows dpi pixels
        // for it and 2 × dpi for 2880. A width of 0 hides the column in the view but still reads
        // back as 0.
        GrillaFlex g;
        g.SetCols(3);
        VistaGrilla v;
        v.EstableceGrilla(&g);
        g.SetColWidth(0, 1440);
        g.SetColWidth(1, 0);
        g.SetColWidth(2, 720);
        const int dpi = v.logicalDpiX();
        QCOMPARE(v.columnWidth(0), dpi);
        QCOMPARE(v.columnWidth(2), VistaGrilla::TwipsAPixeles(720, dpi));
        QVERIFY(v.isColumnHidden(1));
        QCOMPARE(g.ColWidth(1), 0);
        g.SetColWidth(1, 2880);
        QVERIFY(!v.isColumnHidden(1));
        QCOMPARE(v.columnWidth(1), 2 * dpi);
        // A new layout (reset) keeps the view in step with the model.
        g.SetCols(4);
        g.SetColWidth(3, 0);
        QVERIFY(v.isColumnHidden(3));
        QCOMPARE(v.columnWidth(0), dpi);
    }

    // With painting off the grid changes without a word to its view; turned
    // on again it is announced once (a reset), and the view then shows the
    // rows, texts, widths and hidden columns set meanwhile. A grid whose
    // painting was never turned off is announced change by change.
    void vista_pintadoApagadoSeAnunciaUnaVez() {
        GrillaFlex g;
        g.SetCols(3);
        VistaGrilla v;
        v.EstableceGrilla(&g);
        QAbstractItemModelTester probador(&g, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy cambios(&g, &QAbstractItemModel::dataChanged);
        QSignalSpy inserciones(&g, &QAbstractItemModel::rowsInserted);
        QSignalSpy reinicios(&g, &QAbstractItemModel::modelReset);
        // Painting is off from here until SetRedraw(true).
        g.SetRedraw(false);
        QVERIFY(!g.Redraw());
        // The loop grows the grid from 2 to 50 rows and writes "línea n" into row n. That leaves
        // 49 data rows below the heading.
        for (int f = 2; f <= 50; ++f) {
            g.SetRows(f);
            g.SetTextMatrix(f - 1, 0, QStringLiteral("línea %1").arg(f - 1));
        }
        g.SetCellBackColor(3, 1, Qt::yellow);
        g.SetColWidth(1, 0);
        g.SetColWidth(2, 1440);
        // While painting is off, no dataChanged, rowsInserted or modelReset is emitted at all.
        QCOMPARE(cambios.size() + inserciones.size() + reinicios.size(), 0);
        QCOMPARE(v.verticalHeader()->count(), 1);  // the rows the view was last told of (one empty line)
        // Turning painting back on emits exactly one reset. The view then shows 50 - 1 = 49 rows.
        g.SetRedraw(true);
        QCOMPARE(reinicios.size(), 1);
        QCOMPARE(v.verticalHeader()->count(), 49);
        // Model row 48 is grid row 49, "línea 49". Likewise the yellow cell set at grid (3, 1)
        // reads at model (2, 1).
        QCOMPARE(v.model()->index(48, 0).data().toString(), QStringLiteral("línea 49"));
        QCOMPARE(v.model()->index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        QVERIFY(v.isColumnHidden(1));
        QCOMPARE(v.columnWidth(2), v.logicalDpiX());
        // On again with nothing changed: no announcement; painting on: change by change.
        g.SetRedraw(true);
        QCOMPARE(reinicios.size(), 1);
        // With painting on, one new row gives one rowsInserted and one text gives one dataChanged.
        g.SetRows(51);
        g.SetTextMatrix(50, 0, QStringLiteral("última"));
        QCOMPARE(inserciones.size(), 1);
        QCOMPARE(cambios.size(), 1);
        QCOMPARE(v.verticalHeader()->count(), 50);
    }

    // Copying writes each selected row as cells joined by tabs, and rows joined by newlines with
    // no trailing newline. Hidden columns are left out, and so is the fixed row, which is not part
    // of the model.
    void vista_copiaSeleccionTabulada() {
        GrillaFlex g;
        g.SetCols(3);
        g.SetRows(1);
        g.AddItem(QStringLiteral("a1\toculto\tc1"));
        // Four fields into three columns: "2" is dropped, so the last cell is "c", not "c\t2".
        g.AddItem(QStringLiteral("a2\toculto\tc\t2"));
        g.SetColWidth(1, 0);
        VistaGrilla v;
        v.EstableceGrilla(&g);
        v.selectAll();
        QCOMPARE(v.TextoSeleccion(), QStringLiteral("a1\tc1\na2\tc"));
        QApplication::clipboard()->clear();
        // Ctrl+C on the view must put the same text on the system clipboard as TextoSeleccion
        // gives.
        QTest::keyClick(&v, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a1\tc1\na2\tc"));
    }

    // --- layouts ----------------------------------------------------------------------
    void layout_tipoVacio() {
        // An empty voucher type gives the default layout.
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        Grillas g;
        // g1 is first made 7 rows long with text in row 6. This shows that InicializaGrids cuts
        // the grid back to 2 rows and empties it.
        g.g1.SetRows(7);
        g.g1.SetTextMatrix(6, 0, QStringLiteral("resto"));
        g.Inicializa(QString(), true);
        const QWidget* o = &g.obj;
        QCOMPARE(g.g1.Rows(), 2);
        QCOMPARE(g.g1.TextMatrix(1, 0), QString());
        QCOMPARE(Encabezados(g.g1), (QStringList{"Código", "Descripción", "Horas", "Valor/Hora", "Total", "AuxEsExento",
                                                 "ImporteSinIVA", "AuxObservAdic"}));
        // The last three task columns get width 0, so they stay hidden as helper columns.
        QCOMPARE(g.Anchos(g.g1), (QList<int>{X(o, 7), X(o, 37), X(o, 7), X(o, 11), X(o, 11), 0, 0, 0}));
        QCOMPARE(g.g2.Cols(), 25);
        QCOMPARE(g.g2.TextMatrix(0, 0), QStringLiteral("Código Artículo"));  // demo's NombreArticulos, proper case
        QCOMPARE(g.g2.TextMatrix(0, 24), QStringLiteral("AuxStockDisponible"));
        QCOMPARE(g.g2.TextMatrix(0, 15), QStringLiteral("AuxRestoPorAplicar"));
        // Among the 25 article columns, only 0, 1, 3, 4, 6 and 7 are given a width. All the others
        // stay hidden.
        QList<int> articulos(25, 0);
        articulos[0] = X(o, 15);
        articulos[1] = X(o, 29);
        articulos[3] = X(o, 4);
        articulos[4] = X(o, 4);
        articulos[6] = X(o, 11);
        articulos[7] = X(o, 11);
        QCOMPARE(g.Anchos(g.g2), articulos);
        QCOMPARE(g.g2.ColAlignment(0), int(GrillaFlex::IzquierdaCentro));
        QCOMPARE(Encabezados(g.g3), (QStringList{"Detalle", "Importe S/Iva", "Importe"}));
        QCOMPARE(g.Anchos(g.g3), (QList<int>{X(o, 49), X(o, 11), X(o, 11)}));
        QCOMPARE(g.g4.Rows(), 5);
        QCOMPARE(Encabezados(g.g4), (QStringList{"Descripcion", "Cantidad ITEM'S", "Cantidad"}));
        QCOMPARE(g.Anchos(g.g4), (QList<int>{X(o, 50), X(o, 15), X(o, 10)}));
        // After a full layout the first two edit boxes are hidden. The third is not checked.
        QVERIFY(g.e1.isHidden());
        QVERIFY(g.e2.isHidden());
    }

    void layout_importesOcultos_data() {
        QTest::addColumn<QString>("tc");
        QTest::addColumn<QString>("noMostrarEnOT");
        QTest::addColumn<bool>("ocultos");
        QTest::addColumn<bool>("horasOcultas");
        // Both the type and the configuration value are compared without regard to case. "ot" with
        // "si" hides the amount columns and the hours column.
        QTest::newRow("ot con la clave en si") << "ot" << "si" << true << true;
        QTest::newRow("OT con la clave en no") << "OT" << "no" << false << false;
        // The type is not trimmed, so " OT" with "SI" is not taken as OT and nothing is hidden.
        QTest::newRow("OT con espacio no se recorta") << " OT" << "SI" << false << false;
        // OP and OC hide the amounts whatever the configuration says, but they never hide the
        // hours.
        QTest::newRow("OP siempre oculta") << "OP" << "no" << true << false;
        QTest::newRow("oc siempre oculta") << "oc" << "no" << true << false;
        QTest::newRow("FC nunca oculta") << "FC" << "SI" << false << false;
    }
    // Hidden columns' widths go to the description column. With amounts and hours both hidden, g1
    // column 1 is X(37) + 2 × X(11) + X(7), g2 column 1 is X(29) + 2 × X(11), and g3 column 0 is
    // X(49) + 2 × X(11).
    void layout_importesOcultos() {
        QFETCH(QString, tc);
        QFETCH(QString, noMostrarEnOT);
        QFETCH(bool, ocultos);
        QFETCH(bool, horasOcultas);
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        env.Ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '%1' WHERE CLAVE = 'NoMostrarImportesEnOT'").arg(noMostrarEnOT));
        Grillas g;
        g.Inicializa(tc);
        const QWidget* o = &g.obj;
        int descripcion = X(o, 37);
        if (ocultos) descripcion += X(o, 11) + X(o, 11);
        if (horasOcultas) descripcion += X(o, 7);
        QCOMPARE(g.g1.ColWidth(1), descripcion);
        QCOMPARE(g.g1.ColWidth(2), horasOcultas ? 0 : X(o, 7));
        QCOMPARE(g.g1.ColWidth(3), ocultos ? 0 : X(o, 11));
        QCOMPARE(g.g1.ColWidth(4), ocultos ? 0 : X(o, 11));
        QCOMPARE(g.g2.ColWidth(1), X(o, 29) + (ocultos ? 2 * X(o, 11) : 0));
        QCOMPARE(g.g2.ColWidth(6), ocultos ? 0 : X(o, 11));
        QCOMPARE(g.g2.ColWidth(7), ocultos ? 0 : X(o, 11));
        QCOMPARE(g.g3.ColWidth(0), X(o, 49) + (ocultos ? 2 * X(o, 11) : 0));
        QCOMPARE(g.g3.ColWidth(2), ocultos ? 0 : X(o, 11));
    }

    void layout_listasYDescuentosEnVentas() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        env.Ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = 'si' WHERE CLAVE IN ('V_ListaPreciosPorItemArticulos', "
                                   "'V_DescuentoPorArticulos')"));
        Grillas g;
        g.Inicializa(QStringLiteral("FC"));
        const QWidget* o = &g.obj;
        // With both options set to 'si' for FC, column 0 gives up 2 × X(1) and column 1 gives up 2
        // × X(3). This makes room for column 2 (X(4)) and column 5 (X(5)).
        QCOMPARE(g.g2.ColWidth(0), X(o, 15) - 2 * X(o, 1));
        QCOMPARE(g.g2.ColWidth(1), X(o, 29) - 2 * X(o, 3));
        QCOMPARE(g.g2.ColWidth(2), X(o, 4));
        QCOMPARE(g.g2.ColWidth(5), X(o, 5));
        // A purchasing type is not of the sales system: neither column.
        g.Inicializa(QStringLiteral("FCC"));
        QCOMPARE(g.g2.ColWidth(2), 0);
        QCOMPARE(g.g2.ColWidth(5), 0);
    }

    void layout_sistemaStock() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        // Marks OP as belonging to the STOCK system, so the second case below hits both the
        // hidden-amount rule and the STOCK rule.
        env.Ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, SISTEMA) VALUES ('OP', 'ORDEN DE PROVISION', 'STOCK')"));
        Grillas g;
        g.Inicializa(QStringLiteral("AJS"));
        const QWidget* o = &g.obj;
        // For AJS the two amount columns 6 and 7 close, and their widths go to the description
        // less 480 twips. Columns 3 and 4 widen by X(4) and X(7).
        QCOMPARE(g.g2.ColWidth(1), X(o, 29) + X(o, 11) - 480 + X(o, 11));
        QCOMPARE(g.g2.ColWidth(6), 0);
        QCOMPARE(g.g2.ColWidth(7), 0);
        QCOMPARE(g.g2.ColWidth(3), X(o, 4) + X(o, 4));
        QCOMPARE(g.g2.ColWidth(4), X(o, 4) + X(o, 7));
        // Hidden amounts and STOCK together: the STOCK step takes 480 off the description.
        g.Inicializa(QStringLiteral("OP"));
        // With OP, the hidden amounts add 2 × X(11) and the STOCK step then takes 480 off. The
        // width is not added twice.
        QCOMPARE(g.g2.ColWidth(1), X(o, 29) + 2 * X(o, 11) - 480);
    }

    void layout_encabezadoArticulos_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("esperado");
        // An empty or blank NombreArticulos falls back to "Código". Otherwise each word is
        // capitalised, so "cod. del insumo" gives "Cod. Del Insumo".
        QTest::newRow("vacio") << "" << "Código";
        QTest::newRow("blancos") << "   " << "Código";
        QTest::newRow("minusculas") << "cod. del insumo" << "Cod. Del Insumo";
    }
    void layout_encabezadoArticulos() {
        QFETCH(QString, valor);
        QFETCH(QString, esperado);
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        env.Ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '%1' WHERE CLAVE = 'NombreArticulos'").arg(valor));
        Grillas g;
        g.Inicializa(QString());
        QCOMPARE(g.g2.TextMatrix(0, 0), esperado);
    }

    // Only the article grid and the first edit box are passed. The null arguments make
    // InicializaGrids leave g1 and the shown box e1 as they were.
    void layout_soloArticulos() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        Grillas g;
        g.g1.SetCols(2);
        g.e1.show();
        g.cmn.InicializaGrids(nullptr, &g.g2, nullptr, &g.e1, nullptr, nullptr, &g.obj, QString(), nullptr);
        QCOMPARE(g.g1.Cols(), 2);  // untouched
        QCOMPARE(g.g2.Cols(), 25);
        QVERIFY(!g.e1.isHidden());  // the services box stays as it was
    }

    void textPropiedades_data() {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("largo");
        QTest::newRow("tarea") << "TxtEdit" << 0 << "IdTarea" << "v_ta_tareas" << 4;
        // Box names are matched ignoring case, and ignoring surrounding blanks as " TxtEdit3 "
        // shows. The hours column changes DataField but keeps the old Tag.
        QTest::newRow("horas sin cambiar tag") << "txtedit" << 2 << "HorasEstimadas" << "previo" << 0;
        QTest::newRow("articulo") << "TxtEdit2" << 0 << "IdArticulo" << "v_ma_articulos" << 25;
        QTest::newRow("unidad") << "txtEdit2" << 3 << "IdUnidad" << "V_TA_UNIDAD" << 4;
        // The discount column sets an empty Tag rather than keeping the previous one.
        QTest::newRow("descuento vacia el tag") << "TxtEdit2" << 5 << "PorcDtoArticulo" << "" << 0;
        QTest::newRow("concepto") << " TxtEdit3 " << 0 << "OCDescripcion" << "" << 200;
        // A column with no binding, or a box with an unknown name, clears DataField and keeps Tag.
        // A largo of 0 stands for the QLineEdit default maxLength, 32767.
        QTest::newRow("columna sin enlace") << "TxtEdit" << 7 << "" << "previo" << 0;
        QTest::newRow("caja desconocida") << "Otra" << 0 << "" << "previo" << 0;
    }
    // The box starts with DataField "anterior", Tag "previo" and maxLength 3. Any value
    // TextPropiedades leaves alone therefore shows up as unchanged.
    void textPropiedades() {
        QFETCH(QString, caja);
        QFETCH(int, col);
        QFETCH(QString, campo);
        QFETCH(QString, tag);
        QFETCH(int, largo);
        QLineEdit e;
        e.setObjectName(caja);
        e.setProperty("DataField", QStringLiteral("anterior"));
        e.setProperty("Tag", QStringLiteral("previo"));
        e.setMaxLength(3);
        ClsCmnCptes().TextPropiedades(&e, col);
        QCOMPARE(e.property("DataField").toString(), campo);
        QCOMPARE(e.property("Tag").toString(), tag);
        QCOMPARE(e.maxLength(), largo > 0 ? largo : 32767);
    }

    // --- loading ------------------------------------------------------------------------
    void carga_facturaDeVentas() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        Grillas g;
        g.Inicializa(QString());
        Recordset cabecera;
        Recordset* pedido = &cabecera;
        // The type " fc" and the key with a trailing blank still find voucher FC 000100000025A. So
        // both are trimmed and the type is read without regard to case. The header recordset is
        // returned through pedido.
        g.cmn.AsignarDatosComprobante(QStringLiteral(" fc"), QStringLiteral("000100000025A "), QStringLiteral("0"), &g.g1,
                                      &g.g2, &g.g3, false, pedido, false, QString());
        QVERIFY(env.respondedor.errores.isEmpty());
        // One heading row plus three task lines. Hours show as hh:mm, and 02:15 × 12100.00 = 2.25
        // × 12100 = 27225.00 in the total column.
        QCOMPARE(g.g1.Rows(), 4);
        QCOMPARE(FilaDe(g.g1, 1), (QStringList{"T001", "Instalación eléctrica", "02:15", "12100.00", "27225.00", "",
                                               "10000.00", "Incluye cableado de 3 bocas"}));
        QCOMPARE(g.g1.TextMatrix(2, 2), QStringLiteral("01:30"));
        QCOMPARE(g.g1.TextMatrix(3, 4), QStringLiteral("6352.50"));
        QCOMPARE(g.g2.Rows(), 4);
        const QStringList cable = FilaDe(g.g2, 1);
        // Article line: 25 × 1452.00 = 36300.00. Columns 9 and 10 hold 1200.00 and 252.00, which
        // add up to the unit price of 1452.00.
        QCOMPARE(cable.mid(0, 11), (QStringList{"CAB-001", "Cable tipo D'Alessandro 2x1,5 mm", "", "MT", "25", "", "1452.00",
                                                "36300.00", "0", "1200.00", "252.00"}));
        QCOMPARE(cable[13], QStringLiteral("|L001|"));
        QCOMPARE(cable[15], QStringLiteral("25"));  // quantity still to apply
        QCOMPARE(g.g3.Rows(), 3);                   // only the "OC" lines
        QCOMPARE(FilaDe(g.g3, 1), (QStringList{"Flete y acarreo de materiales", "5000.00", "6050.00"}));
        // The header goes back positioned on its row.
        QVERIFY(!cabecera.Eof());
        QCOMPARE(cabecera.Campo(QStringLiteral("Cuenta")).toString(), QStringLiteral("C0001"));
    }

    void carga_nulosYTextosLargos() {
        const QString largo(5000, QLatin1Char('x'));
        // Adds an article line with a NULL article code and a 5000-character description to
        // voucher 000100000012B.
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo,
                            QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion) "
                                           "VALUES ('FC', '000100000012B', 0, NULL, '%1');\n")
                                .arg(largo));
        Grillas g;
        g.Inicializa(QString());
        g.cmn.AsignarDatosComprobante(QStringLiteral("FC"), QStringLiteral("000100000012B"), QStringLiteral("0"), &g.g1, &g.g2,
                                      &g.g3, false, nullptr, false, QString());
        QVERIFY(env.respondedor.errores.isEmpty());
        // Null description and total of a task line: empty text, zero amount.
        QCOMPARE(FilaDe(g.g1, 1).mid(0, 5), (QStringList{"T003", "", "00:30", "8470.00", "0.00"}));
        QCOMPARE(g.g2.Rows(), 4);
        // An exempt article is marked "-1" in column 8.
        QCOMPARE(g.g2.TextMatrix(2, 8), QStringLiteral("-1"));  // exempt article
        // The 5000-character description is kept whole, with no cut to a column or field length.
        QCOMPARE(g.g2.TextMatrix(3, 1), largo);
        QCOMPARE(g.g2.TextMatrix(3, 6), QStringLiteral("0.00"));
        QCOMPARE(FilaDe(g.g3, 2), (QStringList{"", "0.00", "0.00"}));
    }

    // The same purchase is loaded twice with no new layout in between.
    void carga_compraDosVecesSinNuevoLayout() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        Grillas g;
        g.Inicializa(QString());
        auto carga = [&] {
            g.cmn.AsignarDatosComprobante(QStringLiteral("FCC"), QStringLiteral("000300001234A"), QStringLiteral("0"), &g.g1,
                                          &g.g2, &g.g3, true, nullptr, true, QStringLiteral("P0001"));
        };
        carga();
        QCOMPARE(g.g2.Rows(), 3);
        // The second load starts on the last row of the first. The first load gives rows 1 =
        // CAB-001 and 2 = TAL-200 (3 rows). The second writes CAB-001 over row 2 and TAL-200 into
        // a new row 3, for 4 rows.
        carga();
        // The second showing's first line lands on the last line of the first.
        QCOMPARE(g.g2.Rows(), 4);
        QStringList codigos;
        for (int f = 1; f < g.g2.Rows(); ++f) codigos << g.g2.TextMatrix(f, 0);
        QCOMPARE(codigos, (QStringList{"CAB-001", "CAB-001", "TAL-200"}));
        QCOMPARE(g.g1.Rows(), 2);  // P0001 has no services: untouched
    }

    void carga_compraNoLeeDescripcionAdicional() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        Grillas g;
        g.Inicializa(QString());
        // Column 7 is preset. After the load it must still read "queda", so a purchase load never
        // writes that column.
        g.g1.SetTextMatrix(1, 7, QStringLiteral("queda"));
        g.cmn.AsignarDatosComprobante(QStringLiteral("FCC"), QStringLiteral("000300001234A"), QStringLiteral("0"), &g.g1,
                                      &g.g2, &g.g3, true, nullptr, true, QStringLiteral("P0002"));
        QCOMPARE(g.g1.TextMatrix(1, 0), QStringLiteral("T004"));
        QCOMPARE(g.g1.TextMatrix(1, 2), QStringLiteral("04:00"));
        QCOMPARE(g.g1.TextMatrix(1, 7), QStringLiteral("queda"));
        QCOMPARE(g.g3.TextMatrix(1, 0), QStringLiteral("Envío por transporte"));
    }

    void carga_claveConApostrofeNoEncuentraNada() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        Grillas g;
        g.Inicializa(QString());
        // A quote inside the key must match no voucher and raise no error, leaving g1 with its
        // single empty line.
        g.cmn.AsignarDatosComprobante(QStringLiteral("FC"), QStringLiteral("0001' OR '1'='1"), QStringLiteral("0"), &g.g1,
                                      &g.g2, &g.g3, false, nullptr, false, QString());
        QVERIFY(env.respondedor.errores.isEmpty());
        QCOMPARE(g.g1.Rows(), 2);
        QCOMPARE(g.g1.TextMatrix(1, 0), QString());
        // A complement that is not a number never reaches the statement.
        g.cmn.AsignarDatosComprobante(QStringLiteral("FC"), QStringLiteral("000100000025A"), QStringLiteral("0 OR 1=1"), &g.g1,
                                      &g.g2, &g.g3, false, nullptr, false, QString());
        // A complement that is not a number is reported as exactly one error, credited to
        // AsignarDatosComprobante, and the grid is left empty.
        QCOMPARE(env.respondedor.errores.size(), 1);
        QCOMPARE(env.respondedor.errores[0].procedimiento, QStringLiteral("AsignarDatosComprobante"));
        QCOMPARE(g.g1.TextMatrix(1, 0), QString());
    }
};

// QTEST_MAIN builds the application object and runs every private slot in declaration order. The
// data functions feed each test row by row.
QTEST_MAIN(PruebaGrillas)
#include "test_grillas.moc"

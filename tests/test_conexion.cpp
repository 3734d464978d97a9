// The connection layer: literals, engine adaptation, typed field values,
// statements refused, and the error trap acting on InformaError's answers.
#include "session/ClsConexion.h"
#include "session/ClsFunciones.h"
#include "session/DialectoSql.h"
#include "session/ErrorEjecucion.h"
#include "session/ModGlobal.h"
#include "session/Moneda.h"
#include "session/PlantillaInsert.h"
#include "session/SqlLiteral.h"
#include "session/Trampa.h"
#include "support/Fixture.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>
#include <QSqlDriver>

#include <sqlite3.h>
#include <thread>

// Each private slot is a Qt Test function. A slot ending in _data supplies named rows that the
// slot of the same name reads with QFETCH and runs once per row. Most tests make a
// Prueba::Entorno, so each row runs against a fresh database on whichever engine the fixture
// picked.
class TestConexion : public QObject {
    Q_OBJECT
private slots:
    void eligeMotor_data();
    void eligeMotor();
    void literalTexto_data();
    void literalTexto();
    void literalNumeroRechaza_data();
    void literalNumeroRechaza();
    void numeroNoFinitoRechazado();
    void formateaValorSql_data();
    void formateaValorSql();
    void adapta_data();
    void adapta();
    void comparacionesComoElServidor_data();
    void comparacionesComoElServidor();
    void colacionDelMotorComoComparaTexto_data();
    void colacionDelMotorComoComparaTexto();
    void plantillaInsert_data();
    void plantillaInsert();
    void plantillaGuardaLoMismoQueElLiteral_data();
    void plantillaGuardaLoMismoQueElLiteral();
    void recordsetLeeComoElControladorDeQt_data();
    void recordsetLeeComoElControladorDeQt();
    void recordsetRealesComoTextoMasCorto_data();
    void recordsetRealesComoTextoMasCorto();
    void campoExactoLeeLoQueLeeElTexto_data();
    void campoExactoLeeLoQueLeeElTexto();
    void recordsetAbiertoAlCerrarLaConexion();
    void literalesMaliciososNoEncuentranNada_data();
    void literalesMaliciososNoEncuentranNada();
    void deleteSinFromYCorchetes();
    void transaccionTomaLaEscrituraAlEmpezar();
    void conectarEsperaElBloqueoComoLasSentencias();
    void fechasComoFechaCorta();
    void fechasDeTexto_data();
    void fechasDeTexto();
    void recordsetMarcasYErrores();
    void lecturaQueFallaAMitadEsUnError();
    void sentenciaRechazadaLlevaPalabrasDelMotor();
    void descripcionYExistencia();
    void armaInsert();
    void armaInsertRechaza_data();
    void armaInsertRechaza();
    void insertDesdeParesGuardaLoMismo_data();
    void insertDesdeParesGuardaLoMismo();
    void insertRepetidoSigueALaTabla();
    void filasTextoGuardanLoQueSusLiterales_data();
    void filasTextoGuardanLoQueSusLiterales();
    void filasTextoRechazanLoQueEjecutaInsertRechaza();
    void textoMasLargoQueElLimiteFallaLaFila();
    void trampa_data();
    void trampa();
    void trampaReportaNombreYSale();
};

namespace {

// How the rows of `tabla` whose origen is `origen` hold `columnas`, byte for
// byte on the embedded database (type, literal and hex), as text on a server.
QStringList Guardado(const QString& tabla, const QStringList& columnas, const char* origen) {
    // On the embedded engine each column becomes "type:quoted:hex", e.g. a text x gives
    // "text:'x':78". A stored integer 1 and a stored text '1' therefore differ. On a server, a
    // VARCHAR cast is as precise as the test can get.
    const QString forma = Conexion().Motor() == DialectoSql::Motor::Sqlite
                              ? QStringLiteral("typeof(%1)||':'||quote(%1)||':'||hex(%1)")
                              : QStringLiteral("CAST(%1 AS VARCHAR(60))");
    QStringList leidas;
    for (const QString& c : columnas) leidas << forma.arg(c);
    // The origen filter is written through SqlLiteral::Texto like any other value.
    Recordset rs = Conexion().AbreRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE origen = %3")
                                                .arg(leidas.join(QStringLiteral(", ")), tabla,
                                                     SqlLiteral::Texto(QString::fromLatin1(origen))));
    QStringList r;
    // Results are flattened row by row, NULL as "<NULL>": two rows of three columns give six
    // entries in column order.
    for (; !rs.Eof(); rs.MoveNext())
        for (int k = 0; k < columnas.size(); ++k)
            r << (rs.Campo(k).isNull() ? QStringLiteral("<NULL>") : rs.Campo(k).toString());
    return r;
}

} // namespace

void TestConexion::eligeMotor_data() {
    // "{RUTA}" is replaced by the fixture's database file in both columns before connecting.
    QTest::addColumn<QString>("servidor");  // "{RUTA}": the fixture's database file
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("odbc");
    QTest::addColumn<bool>("conecta");
    QTest::newRow("servidor vacio y ruta") << "" << "{RUTA}" << false << true;
    QTest::newRow("nombre suelto en la carpeta de datos") << "" << "prueba.db" << false << true;
    // A bare name without extension is still found in the data folder as the same file, as the
    // ArchivoBaseDatos check shows.
    QTest::newRow("nombre suelto sin extension hallado") << "" << "prueba" << false << true;
    QTest::newRow("el servidor nombra el archivo") << "{RUTA}" << "" << false << true;
    QTest::newRow("servidor .db suelto") << "prueba.db" << "" << false << true;
    // A Servidor that names no file is taken as an ODBC data source; the one that does not exist
    // fails with one message, and Motor() still reports Odbc.
    QTest::newRow("origen de datos") << "NOSUCHDSN" << "EMPRESA" << true << false;
}

void TestConexion::eligeMotor() {
    QFETCH(QString, servidor);
    QFETCH(QString, base);
    QFETCH(bool, odbc);
    QFETCH(bool, conecta);
    // On PostgreSQL the embedded file rows are skipped, and only the data source row runs.
    if (!Prueba::DsnPostgres().isEmpty() && !odbc) QSKIP("a file of the embedded database");
    // conectar is false so the test sets Servidor and BaseDatos itself before Conecta.
    Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, {}, false);
    ClsConexion& cnx = Conexion();
    cnx.Servidor = QString(servidor).replace(QLatin1String("{RUTA}"), env.RutaBase());
    cnx.BaseDatos = QString(base).replace(QLatin1String("{RUTA}"), env.RutaBase());
    cnx.Conecta(false, 3);
    QCOMPARE(cnx.Conectado(), conecta);
    QCOMPARE(cnx.Motor() == DialectoSql::Motor::Odbc, odbc);
    // A failed connection reports exactly one message through the scripted responder; a successful
    // one reports none.
    QCOMPARE(env.respondedor.mensajes.size(), conecta ? 0 : 1);
    // Whatever spelling led to it, the connection resolves the embedded database to the fixture's
    // full file path.
    if (conecta) QCOMPARE(cnx.ArchivoBaseDatos(), env.RutaBase());
}

void TestConexion::literalTexto_data() {
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("literal");
    QTest::newRow("simple") << "FC" << "'FC'";
    QTest::newRow("apostrofe duplicado") << "O'Higgins" << "'O''Higgins'";
    // Every apostrophe is doubled, so the whole value stays inside one literal and the OR is never
    // read as SQL.
    QTest::newRow("inyeccion clasica") << "' OR '1'='1" << "''' OR ''1''=''1'";
    // The NUL character is dropped rather than written.
    QTest::newRow("NUL quitado") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "'ab'";
    QTest::newRow("vacio") << "" << "''";
    // The engine pairs a lone high surrogate with the next unit: written as
    // U+FFFD, the doubled apostrophe after it stays whole.
    QTest::newRow("surrogate solo ante apostrofe")
        << QString(QChar(0xD800)) + QStringLiteral("' OR 1=1 --") << QStringLiteral("'") + QChar(0xFFFD) + QStringLiteral("'' OR 1=1 --'");
    QTest::newRow("surrogate bajo solo") << QString(QChar(0xDC00)) + QStringLiteral("x") << QStringLiteral("'") + QChar(0xFFFD) + QStringLiteral("x'");
    // Read back by the engine as U+FFFD, so written as such (found by fuzz_sql_literal).
    QTest::newRow("no caracteres FFFE y FFFF") << QStringLiteral("a") + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral("'")
                                               << QStringLiteral("'a") + QChar(0xFFFD) + QChar(0xFFFD) + QStringLiteral("'''");
    // A valid surrogate pair is kept intact; only unpaired halves are replaced.
    QTest::newRow("par valido intacto") << QStringLiteral("a\U0001F600b") << QStringLiteral("'a\U0001F600b'");
}

void TestConexion::literalTexto() {
    QFETCH(QString, valor);
    QFETCH(QString, literal);
    QCOMPARE(SqlLiteral::Texto(valor), literal);
    // Each literal Texto writes, including those made from lone surrogates, must also pass
    // EsTextoSql as exactly one well-formed literal.
    QVERIFY(SqlLiteral::EsTextoSql(SqlLiteral::Texto(valor)));
}

void TestConexion::literalNumeroRechaza_data() {
    QTest::addColumn<QString>("valor");
    QTest::newRow("texto") << "abc";
    // Each refused row has a number mixed with other tokens, or has no number at all; Numero
    // accepts only the whole text as one number.
    QTest::newRow("inyeccion") << "0 OR 1=1";
    QTest::newRow("vacio") << "";
    QTest::newRow("dos numeros") << "1 2";
    QTest::newRow("comentario") << "0--";
}

void TestConexion::literalNumeroRechaza() {
    QFETCH(QString, valor);
    try {
        SqlLiteral::Numero(valor);
        QFAIL("accepted a value that is not a number");
    } catch (const ErrorEjecucion& e) {
        // The refusal is a type mismatch error, raised before any statement is built.
        QCOMPARE(e.Numero(), ErrorEjecucion::TipoNoCoincide);
    }
}

void TestConexion::numeroNoFinitoRechazado() {
    // NaN and the infinities have no SQL number literal, so "@" refuses them as it refuses text.
    for (const double d : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()})
        QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, SqlLiteral::Literal(QVariant(d), QStringLiteral("@")));
    // A finite double is written with "." whatever the locale: 2.5 gives "2.5".
    QCOMPARE(SqlLiteral::Literal(QVariant(2.5), QStringLiteral("@")), QStringLiteral("2.5"));
}

void TestConexion::formateaValorSql_data() {
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("delimitador");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("texto") << QVariant(QStringLiteral("D'Alessandro")) << "'" << "'D''Alessandro'";
    // With "@", the comma of "12,5" is read as the decimal separator and written as "12.5".
    QTest::newRow("numero con coma") << QVariant(QStringLiteral("12,5")) << "@" << "12.5";
    QTest::newRow("numero entero") << QVariant(3) << "@" << "3";
    // With an empty delimiter the value is taken as an already written literal and passed through
    // unchanged.
    QTest::newRow("literal ya armado") << QVariant(QStringLiteral("'0001'")) << "" << "'0001'";
    QTest::newRow("NULL") << QVariant(QStringLiteral("NULL")) << "" << "NULL";
    // An integer with an empty delimiter is already a literal: 7 gives "7".
    QTest::newRow("contador") << QVariant(7) << "" << "7";
}

void TestConexion::formateaValorSql() {
    QFETCH(QVariant, valor);
    QFETCH(QString, delimitador);
    QFETCH(QString, esperado);
    QCOMPARE(SqlLiteral::Literal(valor, delimitador), esperado);
}

void TestConexion::adapta_data() {
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("adaptada");
    // On the embedded engine every text literal gets COLLATE CI_TRIM after it, so comparisons
    // ignore case and trailing blanks as the server does.
    QTest::newRow("literal con colacion")
        << "SELECT * FROM T WHERE LTRIM(RTRIM(CLAVE)) = 'x'"
        << "SELECT * FROM T WHERE LTRIM(RTRIM(CLAVE)) = 'x' COLLATE CI_TRIM";
    QTest::newRow("apostrofes dobles dentro") << "WHERE A = 'O''H' AND B = 1"
                                              << "WHERE A = 'O''H' COLLATE CI_TRIM AND B = 1";
    // A DELETE without FROM gets one inserted, since the embedded engine requires it.
    QTest::newRow("delete sin from") << "DELETE Aux_MV_Cpte where USUARIO = 'P|U' "
                                     << "DELETE FROM Aux_MV_Cpte where USUARIO = 'P|U' COLLATE CI_TRIM ";
    QTest::newRow("delete con from intacto") << "DELETE FROM T" << "DELETE FROM T";
    QTest::newRow("corchetes sin tocar") << "SELECT [NUMERO ASIENTO] FROM MV_ASIENTOS"
                                         << "SELECT [NUMERO ASIENTO] FROM MV_ASIENTOS";
    // A literal glued to the next word gets a space before the collation, so "'0002'AND" becomes
    // "'0002' COLLATE CI_TRIM AND".
    QTest::newRow("literal pegado a la palabra siguiente") << "A = '0002'AND B = 'x'"
                                                           << "A = '0002' COLLATE CI_TRIM AND B = 'x' COLLATE CI_TRIM";
    // An apostrophe inside brackets belongs to a name, not a literal, so nothing is collated.
    QTest::newRow("apostrofe dentro de corchetes") << "SELECT [a'b] FROM T" << "SELECT [a'b] FROM T";
    QTest::newRow("apostrofe en comentarios") << "SELECT 1 /* it's */ FROM T -- don't\nWHERE A = 'x'"
                                              << "SELECT 1 /* it's */ FROM T -- don't\nWHERE A = 'x' COLLATE CI_TRIM";
}

void TestConexion::adapta() {
    QFETCH(QString, sentencia);
    QFETCH(QString, adaptada);
    QCOMPARE(DialectoSql::Adapta(sentencia, DialectoSql::Motor::Sqlite), adaptada);
    // For ODBC the statement is passed through exactly as written.
    QCOMPARE(DialectoSql::Adapta(sentencia, DialectoSql::Motor::Odbc), sentencia);
}

void TestConexion::comparacionesComoElServidor_data() {
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<int>("filas");
    // Trailing blanks in the literal are ignored: 'FC  ' finds FC.
    QTest::newRow("tipo con blancos al final") << "SELECT * FROM V_TA_CPTE WHERE CODIGO = 'FC  '" << 1;
    QTest::newRow("minusculas") << "SELECT * FROM V_TA_CPTE WHERE CODIGO = 'cb'" << 1;
    // Leading blanks count, so '  FC' finds nothing.
    QTest::newRow("blancos al inicio cuentan") << "SELECT * FROM V_TA_CPTE WHERE CODIGO = '  FC'" << 0;
    // LTRIM(RTRIM(CLAVE)) carries no column collation, so only the collation the adapter puts on
    // the literal makes the comparison ignore case.
    QTest::newRow("expresion sin colacion de columna")
        << "SELECT * FROM TA_CONFIGURACION WHERE LTRIM(RTRIM(CLAVE)) = 'CantidadDecimales'" << 1;
    // The stored ' cantidaddecimales ' trimmed on both sides matches a literal that differs only
    // in case and trailing blanks.
    QTest::newRow("expresion contra literal con blancos finales")
        << "SELECT * FROM TA_CONFIGURACION WHERE LTRIM(RTRIM(CLAVE)) = 'cantidaddecimales   '" << 1;
    // RTRIM keeps the stored leading blank, which the literal does not have, so no row matches.
    QTest::newRow("blancos finales no alcanzan a los del frente")
        << "SELECT * FROM TA_CONFIGURACION WHERE RTRIM(CLAVE) = 'cantidaddecimales  '" << 0;
    // IN with lowercase literals finds both FC and RM, two rows.
    QTest::newRow("IN con minusculas") << "SELECT * FROM V_TA_CPTE WHERE CODIGO IN ('fc','rm')" << 2;
}

void TestConexion::comparacionesComoElServidor() {
    QFETCH(QString, sentencia);
    QFETCH(int, filas);
    Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno,
                        "INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, SISTEMA) VALUES ('FC', 'FACTURAS', 'VENTAS');\n"
                        "INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, SISTEMA) VALUES ('RM', 'REMITOS', 'VENTAS');\n"
                        "INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, SISTEMA) VALUES ('CB', 'COBRANZAS', 'VENTAS');\n"
                        "INSERT INTO TA_CONFIGURACION (CLAVE, Valor) VALUES (' cantidaddecimales ', '3');\n");
    Recordset rs = Conexion().AbreRecordset(sentencia);
    int n = 0;
    // The rows are counted by walking the recordset to Eof, the way the program reads results.
    while (!rs.Eof()) {
        ++n;
        rs.MoveNext();
    }
    QCOMPARE(n, filas);
}

void TestConexion::literalesMaliciososNoEncuentranNada_data() {
    QTest::addColumn<QString>("valor");
    QTest::newRow("or verdadero") << "' OR '1'='1";
    QTest::newRow("comentario") << "FC' --";
    // A value far longer than any code in the table must simply match nothing.
    QTest::newRow("300 caracteres") << QString(300, QLatin1Char('Z'));
    QTest::newRow("no latino") << QStringLiteral("фактура発票");
    QTest::newRow("punto y coma") << "x'; DROP TABLE V_MV_CPTE; --";
    QTest::newRow("surrogate solo ante apostrofe") << QString(QChar(0xD800)) + QStringLiteral("' OR 1=1 --");
    // A lone high surrogate at the very end must not absorb the closing apostrophe.
    QTest::newRow("surrogate solo al final") << QStringLiteral("FC") + QChar(0xDBFF);
}

void TestConexion::literalesMaliciososNoEncuentranNada() {
    QFETCH(QString, valor);
    // Demo data makes sure the table has rows, so an empty result means the literal matched
    // nothing.
    Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
    Recordset rs = Conexion().AbreRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = ") +
                                            SqlLiteral::Texto(valor));
    QVERIFY(rs.Vacio());
    Recordset todos = Conexion().AbreRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM V_MV_CPTE"));
    // The table still has rows afterwards, so the punto y coma row dropped nothing.
    QVERIFY(todos.Campo(QStringLiteral("N")).toInt() > 0);
}

void TestConexion::deleteSinFromYCorchetes() {
    Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno,
                        "INSERT INTO Aux_MV_Cpte (Usuario, TC, Tipo) VALUES ('P1|U', 'FC', 'TA');\n"
                        "INSERT INTO Aux_MV_Cpte (Usuario, TC, Tipo) VALUES ('P2|U', 'FC', 'TA');\n"
                        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, PERIODO, MES_OPERATIVO, "
                        "[NUMERO ASIENTO]) VALUES ('PG', '0002', '00000088', 'X', 'P0001', 1, '2024', 6, '312');\n");
    // A DELETE without FROM, with a lowercase value and trailing blanks, removes exactly the P1|U
    // row; the P2|U row stays.
    Conexion().EjecutaSql(QStringLiteral("DELETE Aux_MV_Cpte where USUARIO = 'p1|u  ' "));
    QCOMPARE(Conexion().FilasAfectadas(), 1);
    // 'PG  ' matches despite trailing blanks, and '0002'AND is glued to the next word, as in the
    // adapta rows.
    Recordset rs = Conexion().AbreRecordset(
        QStringLiteral("SELECT PERIODO,MES_OPERATIVO,[NUMERO ASIENTO] FROM MV_ASIENTOS WHERE TC = 'PG  ' AND SUCURSAL = "
                       "'0002'AND NUMERO = '00000088' AND LETRA = 'X' AND CUENTA = 'P0001'"));
    QVERIFY(!rs.Eof());
    // A bracketed column name with a space is read back by its plain name.
    QCOMPARE(Funciones().ValorCampo(rs.Campo(QStringLiteral("NUMERO ASIENTO"))).toString(), QStringLiteral("312"));
    // Field names are looked up case-insensitively: "mes_operativo" finds MES_OPERATIVO.
    QCOMPARE(Funciones().ValorCampo(rs.Campo(QStringLiteral("mes_operativo"))).toString(), QStringLiteral("6"));
}

// A transaction holds the write lock from its start: another workstation's
// write waits (here: fails at once, with no waiting time) until it ends.
void TestConexion::transaccionTomaLaEscrituraAlEmpezar() {
    if (!Prueba::DsnPostgres().isEmpty()) QSKIP("the embedded database's file lock (the server locks rows, not the database)");
    Prueba::Entorno env;
    // A second, independent connection to the same file stands in for another workstation.
    QSqlDatabase otro = AbreSqliteConColacion(env.RutaBase(), QStringLiteral("otro_puesto"), false);
    {
        QSqlQuery q(otro);
        // A busy timeout of zero makes a blocked write fail at once instead of waiting, so the
        // test needs no delay.
        QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = 0")));
        const QString insert = QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario, TC, Tipo) VALUES ('P2|U', 'FC', 'TA')");

        QVERIFY(!Conexion().EnTransaccion());
        Conexion().IniciaTransaccion();
        QVERIFY(Conexion().EnTransaccion());
        // Although the session has written nothing yet, its open transaction already blocks the
        // other connection's write.
        QVERIFY(!q.exec(insert));
        // Starting a second transaction on the same connection is refused with an ErrorEjecucion.
        QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, Conexion().IniciaTransaccion());
        Conexion().EjecutaSql(QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario, TC, Tipo) VALUES ('P1|U', 'FC', 'TA')"));
        // The rollback undoes the P1|U row and releases the lock.
        Conexion().DeshaceTransaccion();
        QVERIFY(!Conexion().EnTransaccion());

        // Once the transaction ends the other write goes through, and the only row left is P2|U,
        // so the session's insert was undone.
        QVERIFY2(q.exec(insert), qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("SELECT Usuario FROM Aux_MV_Cpte")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("P2|U"));
        QVERIFY(!q.next());
    }
    // The connection is closed and its handle released before removeDatabase, so Qt can drop the
    // "otro_puesto" connection.
    otro.close();
    otro = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("otro_puesto"));
}

void TestConexion::conectarEsperaElBloqueoComoLasSentencias() {
    if (!Prueba::DsnPostgres().isEmpty()) QSKIP("the embedded database's file lock");
    // Another workstation holds the database's lock while the program starts:
    // connecting waits as a statement would (the one documented wait) instead
    // of failing with "database is locked" after a few seconds.
    Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, {}, false);
    // encodeName gives the file name in the encoding the file system expects, which sqlite3_open
    // needs.
    const QByteArray ruta = QFile::encodeName(env.RutaBase());
    sqlite3* otro = nullptr;
    QCOMPARE(sqlite3_open(ruta.constData(), &otro), SQLITE_OK);
    // BEGIN EXCLUSIVE keeps every other connection out until the COMMIT on the other thread.
    QCOMPARE(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is released only after seven seconds, so Conecta has to wait through it instead of
    // giving up.
    std::thread suelta([otro] {
        std::this_thread::sleep_for(std::chrono::seconds(7));
        sqlite3_exec(otro, "COMMIT", nullptr, nullptr, nullptr);
    });
    ClsConexion& cnx = Conexion();
    cnx.BaseDatos = env.RutaBase();
    cnx.Conecta(false, 3);
    // The thread is joined before the handle is closed, so it never commits on a closed
    // connection.
    suelta.join();
    sqlite3_close(otro);
    // No message was shown: connecting waited instead of reporting the lock.
    QVERIFY2(env.respondedor.mensajes.isEmpty(), qPrintable(env.respondedor.mensajes.value(0).texto));
    QVERIFY(cnx.Conectado());
    // The connection's wait setting after connecting must still be the value it reports here, 360.
    QCOMPARE(cnx.TiempoEspera(), 360);
}

void TestConexion::fechasComoFechaCorta() {
    Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno,
                        "INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA) "
                        "VALUES ('FC', '000100000025A', 0, 'A', '2026-03-05 14:07:09');\n"
                        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, PERIODO, MES_OPERATIVO, "
                        "[NUMERO ASIENTO], Vencimiento) VALUES ('CB', '0001', '00000150', 'X', '1.1.03.001', 1, '2026', 4, "
                        "10, '2026-04-30');\n"
                        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Fecha, Anulada) "
                        "VALUES ('RM', '000100000040R', 0, '2026-02-01', 0);\n");
    // Through a view and under another name the column is still a date.
    Recordset r = Conexion().AbreRecordset(QStringLiteral("SELECT FECHA FROM V_RemitosPendientes"));
    // A date stored as '2026-02-01' and read through a view is shown as "01/02/2026", day first.
    QCOMPARE(Funciones().ValorCampo(r.Campo(QStringLiteral("FECHA"))).toString(), QStringLiteral("01/02/2026"));
    Recordset alias = Conexion().AbreRecordset(QStringLiteral("SELECT Fecha AS F FROM V_MV_CPTE"));
    QCOMPARE(Funciones().ValorCampo(alias.Campo(QStringLiteral("F"))).toString(), QStringLiteral("01/02/2026"));
    Recordset a = Conexion().AbreRecordset(QStringLiteral("SELECT FECHAHORA FROM V_MV_CPTEACCIONES"));
    // A date with a non-zero time keeps its time: "05/03/2026 14:07:09".
    QCOMPARE(Funciones().ValorCampo(a.Campo(QStringLiteral("FECHAHORA"))).toString(), QStringLiteral("05/03/2026 14:07:09"));
    Recordset v = Conexion().AbreRecordset(QStringLiteral("SELECT Vencimiento, IdBanco FROM MV_ASIENTOS"));
    QCOMPARE(Funciones().ValorCampo(v.Campo(QStringLiteral("Vencimiento"))).toString(), QStringLiteral("30/04/2026"));
    // A NULL column is shown as an empty text.
    QCOMPARE(Funciones().ValorCampo(v.Campo(QStringLiteral("IdBanco"))).toString(), QString());
}

// A date column's text as it is shown: a valid ISO date as dd/MM/yyyy, a
// date with a time as such, anything else as it is stored.
void TestConexion::fechasDeTexto_data() {
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("fecha") << "2026-02-01" << "01/02/2026";
    QTest::newRow("29 de febrero bisiesto") << "2024-02-29" << "29/02/2024";
    // 2023 is not a leap year, so the text is shown exactly as stored.
    QTest::newRow("29 de febrero no bisiesto") << "2023-02-29" << "2023-02-29";
    QTest::newRow("mes 13") << "2026-13-01" << "2026-13-01";
    QTest::newRow("dia cero") << "2026-01-00" << "2026-01-00";
    QTest::newRow("mes sin cero") << "2026-1-05" << "2026-1-05";
    QTest::newRow("letra en el anio") << "20a6-01-05" << "20a6-01-05";
    QTest::newRow("signo en el mes") << "2026-+1-05" << "2026-+1-05";
    // The year is taken as four digits even below 1000: 0999 gives "31/12/0999".
    QTest::newRow("anio de tres cifras") << "0999-12-31" << "31/12/0999";
    // A midnight time is dropped, leaving only the date.
    QTest::newRow("con hora cero") << "2026-02-01 00:00:00" << "01/02/2026";
    // Blanks around a valid date are trimmed before it is read.
    QTest::newRow("con blancos") << " 2026-02-01 " << "01/02/2026";
}

void TestConexion::fechasDeTexto() {
    QFETCH(QString, guardado);
    QFETCH(QString, mostrado);
    // A server keeps dates as typed values, so arbitrary date texts cannot be stored there; the
    // test runs on the embedded engine only.
    if (!Prueba::DsnPostgres().isEmpty()) QSKIP("the embedded database keeps dates as text");
    Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno,
                        QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Fecha, Anulada) "
                                       "VALUES ('RM', '000100000040R', 0, %1, 0);\n")
                            .arg(SqlLiteral::Texto(guardado)));
    const Recordset r = Conexion().AbreRecordset(QStringLiteral("SELECT Fecha FROM V_MV_CPTE"));
    QCOMPARE(Funciones().ValorCampo(r.Campo(0)).toString(), mostrado);
}

void TestConexion::recordsetMarcasYErrores() {
    Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno,
                        "INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('011', 'BANCO NACION');\n");
    Recordset vacio = Conexion().AbreRecordset(QStringLiteral("SELECT * FROM V_TA_BANCOS WHERE IDBANCO = '999'"));
    // An empty result is at both Bof and Eof.
    QVERIFY(vacio.Bof() && vacio.Eof());
    Recordset uno = Conexion().AbreRecordset(QStringLiteral("SELECT * FROM V_TA_BANCOS"));
    QVERIFY(!uno.Bof() && !uno.Eof());
    QCOMPARE(uno.Campo(QStringLiteral("descripcion")).toString(), QStringLiteral("BANCO NACION"));
    // An unknown field name is an error, not a null value.
    QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, uno.Campo(QStringLiteral("NoExiste")));
    uno.MoveNext();
    // Moving past the only row leaves Eof true and Bof false, and reading a field there throws.
    QVERIFY(uno.Eof() && !uno.Bof());
    QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, uno.Campo(QStringLiteral("DESCRIPCION")));
}

// A row that fails part-way through a read (the third one here) is an error,
// never the end of the result: the rows before it are not all there is.
void TestConexion::lecturaQueFallaAMitadEsUnError() {
    Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno,
                        "INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('001', 'A'), ('002', 'B'), ('003', 'C');\n");
    // For row '003', IDBANCO - IDBANCO is 0, so the embedded expression becomes abs of
    // -9223372036854775808, which the engine reports as an integer overflow. On the server the
    // divisor LENGTH('003') - 3 is 0. The other rows take the ELSE 0 branch.
    const QString falla = Prueba::DsnPostgres().isEmpty() ? QStringLiteral("abs(IDBANCO - IDBANCO - 9223372036854775807 - 1)")
                                                          : QStringLiteral("1 / (LENGTH(IDBANCO) - 3)");
    int leidas = 0;
    try {
        Recordset rs = Conexion().AbreRecordset(
            QStringLiteral("SELECT IDBANCO, CASE WHEN IDBANCO = '003' THEN %1 ELSE 0 END AS X FROM V_TA_BANCOS").arg(falla));
        while (!rs.Eof()) {
            ++leidas;
            rs.MoveNext();
        }
        // Reaching Eof means the failure was read as the end of the result, and the test fails.
        QFAIL(qPrintable(QStringLiteral("%1 rows read as the whole result").arg(leidas)));
    } catch (const ErrorEjecucion& e) {
        QCOMPARE(e.Numero(), ErrorEjecucion::ErrorBaseDatos);
    }
    // The rows read before the error are fewer than three, so the failing row never counted as
    // read.
    QVERIFY(leidas < 3);
}

void TestConexion::sentenciaRechazadaLlevaPalabrasDelMotor() {
    Prueba::Entorno env;
    try {
        Conexion().AbreRecordset(QStringLiteral("SELECT * FROM V_NO_EXISTE"));
        QFAIL("no error");
    } catch (const ErrorEjecucion& e) {
        QCOMPARE(e.Numero(), ErrorEjecucion::ErrorBaseDatos);
        // The description carries the engine's own words, which name the missing table.
        QVERIFY2(e.Descripcion().contains(QStringLiteral("V_NO_EXISTE")), qPrintable(e.Descripcion()));
    }
}

void TestConexion::descripcionYExistencia() {
    Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno,
                        "INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('011', 'BANCO NACION');\n"
                        "INSERT INTO VT_PROVEEDORES (CODIGO, NOMBRE) VALUES ('P0001', 'D''AGOSTINO HNOS');\n");
    QCOMPARE(Conexion().ObtieneDescripcion(QStringLiteral("V_TA_BANCOS"), QStringLiteral("011"), QStringLiteral("DESCRIPCION"),
                                           QStringLiteral("IDBANCO"), 8, {}).toString(),
             QStringLiteral("BANCO NACION"));
    // An injected key finds no row and returns an empty text, not some other row's description.
    QCOMPARE(Conexion().ObtieneDescripcion(QStringLiteral("V_TA_BANCOS"), QStringLiteral("' OR ''='"),
                                           QStringLiteral("DESCRIPCION"), QStringLiteral("IDBANCO"), 8, {}).toString(),
             QString());
    // ExisteCodigo compares like the engine: lowercase p0001 finds P0001.
    QVERIFY(Conexion().ExisteCodigo(QStringLiteral("VT_PROVEEDORES"), QStringLiteral("p0001"), QStringLiteral("CODIGO")));
    // The injected code is one literal and finds nothing.
    QVERIFY(!Conexion().ExisteCodigo(QStringLiteral("VT_PROVEEDORES"), QStringLiteral("P0001' OR '1'='1"),
                                     QStringLiteral("CODIGO")));
}

void TestConexion::armaInsert() {
    Prueba::Entorno env;
    QString cabeza = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    const QList<TipoCampoSql> campos{{QStringLiteral("TC"), SqlLiteral::Texto(QStringLiteral("FC  "))},
                                     {QStringLiteral("IdComprobante"), SqlLiteral::Texto(QStringLiteral("000100000025A"))},
                                     {QStringLiteral("IdComplemento"), QStringLiteral("0")},
                                     {QStringLiteral("Usuario"), SqlLiteral::Texto(QStringLiteral("o'brien"))}};
    // With true, ArmaInsert rewrites cabeza in place: the head is trimmed, and the column names
    // and literals are joined by "," into one VALUES list.
    Conexion().ArmaInsert(cabeza, campos, true);
    // Each literal is written exactly as given, so 'FC  ' keeps its trailing blanks and o'brien
    // keeps its doubled apostrophe.
    QCOMPARE(cabeza, QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,Usuario) VALUES "
                                    "('FC  ','000100000025A',0,'o''brien')"));
    Conexion().EjecutaSql(cabeza);
    // Looking up 'FC' finds the row stored as 'FC  ', because trailing blanks are ignored.
    QCOMPARE(Conexion().ObtieneDescripcion(QStringLiteral("V_MV_CPTEACCIONES"), QStringLiteral("FC"), QStringLiteral("Usuario"),
                                           QStringLiteral("TC")).toString(),
             QStringLiteral("o'brien"));
}

void TestConexion::armaInsertRechaza_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    // Each row pairs a column name and a value where one of them is not a plain name or a single
    // finished literal.
    QTest::newRow("texto sin comillas") << "Usuario" << "o'brien";
    QTest::newRow("sentencia agregada") << "IdComplemento" << "0); DELETE FROM Aux_MV_Cpte; --";
    QTest::newRow("expresion") << "Usuario" << "'a' || 'b'";
    QTest::newRow("literal sin cerrar") << "Usuario" << "'abc";
    QTest::newRow("funcion del motor") << "Usuario" << "CURRENT_TIMESTAMP";
    // A column name carrying its own VALUES clause is refused as a name.
    QTest::newRow("columna con sentencia") << "Usuario) VALUES ('x'); --" << "'x'";
    QTest::newRow("dos columnas en una") << "Usuario, TC" << "'x'";
    // The engine would read the surrogate and the closing apostrophe as one
    // character: the literal does not end where it seems to.
    QTest::newRow("surrogate solo ante el cierre") << "Usuario" << QStringLiteral("'a") + QChar(0xD800) + QStringLiteral("'");
}

void TestConexion::armaInsertRechaza() {
    // A pair that is not a column name and one finished literal is refused
    // before any statement exists; nothing reaches the table.
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    Prueba::Entorno env;
    const QString cabezaOriginal = QStringLiteral(" INSERT INTO Aux_MV_Cpte ");
    QString cabeza = cabezaOriginal;
    const QList<TipoCampoSql> campos{{QStringLiteral("TC"), SqlLiteral::Texto(QStringLiteral("FC"))}, {campo, valor}};
    // The refusal comes before cabeza is touched, so it still holds the original head.
    QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, Conexion().ArmaInsert(cabeza, campos, true));
    QCOMPARE(cabeza, cabezaOriginal);
    // Run without its text, the same pairs are refused the same way.
    QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, Conexion().EjecutaInsert(cabezaOriginal, campos));
    const Recordset rs = Conexion().AbreRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM Aux_MV_Cpte"));
    // The table stays empty, so neither path wrote a row.
    QCOMPARE(rs.Campo(0).toInt(), 0);
}

// An INSERT run from its pairs without its text stores exactly the row the
// statement ArmaInsert writes stores, on either engine, with every kind of
// literal the writers send; the row count is the statement's.
void TestConexion::insertDesdeParesGuardaLoMismo_data() {
    QTest::addColumn<QString>("cabeza");
    QTest::addColumn<QString>("valor");
    const char* valores[] = {"'0001'", "''", "'  x  '", "'O''H'", "'Ñandú 扳手'", "1", "-0", "1.0", "1452.50", "0.0005",
                             "1e-05", "-17", "99999999999999999999", "NULL", "", "   ", " 'con blancos alrededor' ", "'12.5'",
                             "'a,b)c'", "'línea\nsiguiente'",
                             // Texts beyond the basic plane and the code points an engine reads
                             // differently in a statement's text than in a bound value.
                             "'\xF0\x9F\x98\x80'", "'\xEF\xBB\xBFx'", "'\xEF\xBB\xBF\xF0\x9F\x98\x80'", "'x\xEF\xBB\xBF'",
                             "'x\xEF\xBF\xBEy'", "'\xEF\xBF\xBF'"};
    // Each value names its own row and goes to the plain "INSERT INTO P " head.
    for (const char* v : valores) QTest::newRow(v) << "INSERT INTO P " << QString::fromUtf8(v);
    // A lowercase head with leading blanks still counts as plain and runs through the template.
    QTest::newRow("cabeza en minúsculas y con blancos") << "  insert into P" << "'x'";
    // A head carrying anything else, here a comment, makes the statement run as written text.
    QTest::newRow("cabeza con otra cosa: se escribe el texto") << "INSERT INTO P /* nota */" << "'x'";
}

void TestConexion::insertDesdeParesGuardaLoMismo() {
    QFETCH(QString, cabeza);
    QFETCH(QString, valor);
    Prueba::Entorno env;
    Conexion().EjecutaSql(QStringLiteral("CREATE TABLE P (origen VARCHAR(10), t VARCHAR(40), d DECIMAL(30,4), n VARCHAR(40))"));
    // Column t gets NULL when the value is a number, and d gets NULL when it is a text literal, so
    // each column receives the kinds it can hold; n gets the value as is. The pair named " "
    // reaches both paths. The template checked below has four placeholders for five pairs, so that
    // pair is left out.
    auto pares = [&](const char* origen) {
        return QList<TipoCampoSql>{{QStringLiteral("origen"), SqlLiteral::Texto(QString::fromLatin1(origen))},
                                   {QStringLiteral("t"), SqlLiteral::EsNumero(valor.trimmed()) ? QStringLiteral("NULL") : valor},
                                   {QStringLiteral("d"), SqlLiteral::EsTextoSql(valor.trimmed()) ? QStringLiteral("NULL") : valor},
                                   {QStringLiteral(" "), QStringLiteral("'sin columna'")},
                                   {QStringLiteral("n"), valor}};
    };
    // The reference: the written statement as the database's own driver runs
    // it (the connection itself would turn it into its template as well).
    QString sentencia = cabeza;
    Conexion().ArmaInsert(sentencia, pares("texto"));
    // On the embedded engine the reference runs through a raw QSqlQuery, bypassing the
    // connection's own template.
    if (Conexion().Motor() == DialectoSql::Motor::Sqlite) {
        QSqlQuery q(Conexion().Conexion());
        QVERIFY2(q.exec(sentencia), qPrintable(q.lastError().text()));
        QCOMPARE(q.numRowsAffected(), 1);
    } else {
        Conexion().EjecutaSql(sentencia);
        QCOMPARE(Conexion().FilasAfectadas(), 1);
    }
    // On the embedded database a plain head runs the table's template (the
    // engine receives "?" for the values), anything else the written text.
    QStringList recibidas;
    sqlite3* h = nullptr;
    const QVariant manejador = Conexion().Conexion().driver()->handle();
    // The driver's handle is used only when Qt reports it as "sqlite3*", which is what Qt's SQLite
    // driver exposes.
    if (manejador.isValid() && qstrcmp(manejador.typeName(), "sqlite3*") == 0)
        h = *static_cast<sqlite3* const*>(manejador.constData());
    // The trace callback records each prepared statement's SQL text, the text with "?" for a
    // template, and returns 0 as the trace interface requires.
    auto anota = [](unsigned, void* ctx, void* p, void*) -> int {
        static_cast<QStringList*>(ctx)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(p))));
        return 0;
    };
    // Tracing is on only around EjecutaInsert, so exactly one statement is recorded.
    if (h) sqlite3_trace_v2(h, SQLITE_TRACE_STMT, anota, &recibidas);
    Conexion().EjecutaInsert(cabeza, pares("pares"));
    if (h) sqlite3_trace_v2(h, 0, nullptr, nullptr);
    QCOMPARE(Conexion().FilasAfectadas(), 1);
    if (h) {
        // Texts read differently when bound are written out, as any other head.
        const QString n = valor.trimmed();
        // A commented head, or a text that starts with U+FEFF or holds U+FFFE or U+FFFF, is
        // written out rather than bound.
        const bool escrito = cabeza.contains(QLatin1String("/*")) || n.startsWith(QChar(0xFEFF), Qt::CaseSensitive) ||
                             n.startsWith(QStringLiteral("'\uFEFF")) || n.contains(QChar(0xFFFE)) || n.contains(QChar(0xFFFF));
        QCOMPARE(recibidas.size(), 1);
        // The template has one "?" for each of the four named columns.
        QCOMPARE(recibidas.first().contains(QLatin1String("VALUES (?,?,?,?)")), !escrito);
    }
    auto fila = [](const char* origen) {
        return Guardado(QStringLiteral("P"), {QStringLiteral("t"), QStringLiteral("d"), QStringLiteral("n")}, origen);
    };
    const QStringList esperado = fila("texto");
    QCOMPARE(esperado.size(), 3);
    // The row from the pairs must match the reference byte for byte in all three columns.
    QCOMPARE(fila("pares"), esperado);
}

// The same head and columns row after row run the same template; the same
// head with its pairs in another order, and a table made again with its
// columns in another order, still get each value in its column.
void TestConexion::insertRepetidoSigueALaTabla() {
    Prueba::Entorno env;
    auto inserta = [](const QString& a, const QString& b, bool bPrimero = false) {
        // a goes through Texto and b through Numero, so "5" is written as the bare number 5.
        const TipoCampoSql pa{QStringLiteral("a"), SqlLiteral::Texto(a)}, pb{QStringLiteral("b"), SqlLiteral::Numero(b)};
        Conexion().EjecutaInsert(QStringLiteral("INSERT INTO R"), bPrimero ? QList<TipoCampoSql>{pb, pa} : QList<TipoCampoSql>{pa, pb});
    };
    auto filas = [] {
        QStringList l;
        Recordset rs = Conexion().AbreRecordset(QStringLiteral("SELECT a, b FROM R ORDER BY b"));
        for (; !rs.Eof(); rs.MoveNext()) l << rs.Campo(0).toString() + QLatin1Char('=') + rs.Campo(1).toString();
        return l;
    };
    Conexion().EjecutaSql(QStringLiteral("CREATE TABLE R (a VARCHAR(10), b INTEGER)"));
    inserta(QStringLiteral("uno"), QStringLiteral("1"));
    inserta(QStringLiteral("dos"), QStringLiteral("2"));
    // The pairs come in the other order, but 5 must still land in b.
    inserta(QStringLiteral("cinco"), QStringLiteral("5"), true);
    QCOMPARE(filas(), (QStringList{QStringLiteral("uno=1"), QStringLiteral("dos=2"), QStringLiteral("cinco=5")}));
    Conexion().EjecutaSql(QStringLiteral("DROP TABLE R"));
    // The table is made again with its columns swapped; a template built for the old table must
    // not put values in the wrong column.
    Conexion().EjecutaSql(QStringLiteral("CREATE TABLE R (b INTEGER, a VARCHAR(10))"));
    inserta(QStringLiteral("tres"), QStringLiteral("3"));
    // Only the new row exists and it reads tres=3, so each value found its column.
    QCOMPARE(filas(), QStringList{QStringLiteral("tres=3")});
}

// A writer's rows given as texts store, byte for byte, what the same row
// written with SqlLiteral::Texto literals stores when the driver runs it.
void TestConexion::filasTextoGuardanLoQueSusLiterales_data() {
    QTest::addColumn<QString>("texto");
    QTest::newRow("simple") << QStringLiteral("Tornillo");
    QTest::newRow("apostrofes") << QStringLiteral("O'Higgins ''x'' '");
    QTest::newRow("vacio") << QStringLiteral("");
    // A null QString is stored like an empty text.
    QTest::newRow("nulo: un texto vacio") << QString();
    QTest::newRow("blancos alrededor") << QStringLiteral("  x  ");
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // A text made only of NUL becomes an empty text once the NUL is dropped.
    QTest::newRow("solo NUL: un texto vacio") << QString(QChar(0));
    QTest::newRow("NUL ante FEFF") << QString(QChar(0)) + QChar(0xFEFF) + QStringLiteral("x");
    QTest::newRow("par partido por un NUL") << QString(QChar(0xD800)) + QChar(0) + QChar(0xDC00);
    QTest::newRow("surrogate solo ante apostrofe") << QString(QChar(0xD800)) + QStringLiteral("' OR 1=1 --");
    QTest::newRow("surrogate bajo solo") << QString(QChar(0xDC00)) + QStringLiteral("x");
    QTest::newRow("FFFE y FFFF") << QStringLiteral("a") + QChar(0xFFFE) + QChar(0xFFFF);
    QTest::newRow("FEFF al principio") << QString(QChar(0xFEFF)) + QStringLiteral("x");
    QTest::newRow("FEFF dentro") << QStringLiteral("x") + QChar(0xFEFF);
    QTest::newRow("fuera del plano basico") << QStringLiteral("a\U0001F600b");
    QTest::newRow("lineas y acentos") << QStringLiteral("Ñandú\nsiguiente, (coma)");
}

void TestConexion::filasTextoGuardanLoQueSusLiterales() {
    QFETCH(QString, texto);
    Prueba::Entorno env;
    Conexion().EjecutaSql(QStringLiteral("CREATE TABLE F (origen VARCHAR(10), k INTEGER, a VARCHAR(40), b VARCHAR(40))"));
    // origen's value here is a null QString; the row from texts replaces it with 'filas' before
    // preparing.
    const QList<TipoCampoSql> fijos{{QStringLiteral("origen"), QString()}, {QStringLiteral("k"), QStringLiteral("7")}};
    // The reference: the row's statement with its literals, run by the driver as written.
    QList<TipoCampoSql> pares{{QStringLiteral("origen"), QStringLiteral("'texto'")}, fijos.at(1),
                              {QStringLiteral("a"), SqlLiteral::Texto(texto)}, {QStringLiteral("b"), SqlLiteral::Texto(QStringLiteral("z") + texto)}};
    QString sentencia = QStringLiteral("INSERT INTO F");
    Conexion().ArmaInsert(sentencia, pares);
    QSqlQuery q(Conexion().Conexion());
    // The reference statement runs through the driver directly, as written.
    QVERIFY2(q.exec(sentencia), qPrintable(q.lastError().text()));
    // The same row from the writer of texts, twice (the template is reused).
    QList<TipoCampoSql> deFilas = fijos;
    deFilas[0].Valor = QStringLiteral("'filas'");
    const ClsConexion::FilasTexto filas =
        Conexion().PreparaFilasTexto(QStringLiteral("INSERT INTO F"), deFilas, {QStringLiteral("a"), QStringLiteral("b")});
    for (int i = 0; i < 2; ++i) {
        // The row is run twice to use the prepared template a second time, and each run adds one
        // row.
        Conexion().EjecutaFilaTexto(filas, {texto, QStringLiteral("z") + texto});
        QCOMPARE(Conexion().FilasAfectadas(), 1);
    }
    auto fila = [](const char* origen) {
        return Guardado(QStringLiteral("F"), {QStringLiteral("k"), QStringLiteral("a"), QStringLiteral("b")}, origen);
    };
    const QStringList esperado = fila("texto");
    QCOMPARE(esperado.size(), 3);
    // Both runs must equal the reference row, so the texts from filas give its three entries
    // twice.
    QCOMPARE(fila("filas"), esperado + esperado);
}

// The checks of EjecutaInsert's pairs hold for the writer of texts, once, and
// a row with too few or too many texts is refused before anything is written.
void TestConexion::filasTextoRechazanLoQueEjecutaInsertRechaza() {
    Prueba::Entorno env;
    Conexion().EjecutaSql(QStringLiteral("CREATE TABLE F (k INTEGER, a VARCHAR(40))"));
    // The helper returns the ErrorEjecucion number, or 0 when nothing was thrown.
    auto error = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ErrorEjecucion& e) {
            return e.Numero();
        }
        return 0;
    };
    const QString cabeza = QStringLiteral("INSERT INTO F");
    // A fixed pair whose value is not one literal is refused as a type mismatch, as EjecutaInsert
    // refuses it.
    QCOMPARE(error([&] { Conexion().PreparaFilasTexto(cabeza, {{QStringLiteral("k"), QStringLiteral("1 OR 1=1")}}, {QStringLiteral("a")}); }),
             static_cast<int>(ErrorEjecucion::TipoNoCoincide));
    // A text column name holding ";" is refused as an invalid call.
    QCOMPARE(error([&] { Conexion().PreparaFilasTexto(cabeza, {{QStringLiteral("k"), QStringLiteral("1")}}, {QStringLiteral("a;DROP")}); }),
             static_cast<int>(ErrorEjecucion::LlamadaNoValida));
    // A blank text column name is refused too.
    QCOMPARE(error([&] { Conexion().PreparaFilasTexto(cabeza, {{QStringLiteral("k"), QStringLiteral("1")}}, {QStringLiteral(" ")}); }),
             static_cast<int>(ErrorEjecucion::LlamadaNoValida));
    const ClsConexion::FilasTexto filas = Conexion().PreparaFilasTexto(cabeza, {{QStringLiteral("k"), QStringLiteral("1")}}, {QStringLiteral("a")});
    // A row with no text, or with two texts for the one column, is refused before anything is
    // written.
    for (const QStringList& textos : {QStringList{}, QStringList{QStringLiteral("x"), QStringLiteral("y")}})
        QCOMPARE(error([&] { Conexion().EjecutaFilaTexto(filas, textos); }), static_cast<int>(ErrorEjecucion::LlamadaNoValida));
    Conexion().EjecutaFilaTexto(filas, {QStringLiteral("x")});
    Recordset rs = Conexion().AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM F"));
    // Only the single good row went in.
    QCOMPARE(rs.Campo(0).toInt(), 1);
}

// A text over the engine's length limit fails its row, whichever way the row
// is written, and nothing is stored (unbound, it went in as NULL).
void TestConexion::textoMasLargoQueElLimiteFallaLaFila() {
    Prueba::Entorno env;
    const QVariant manejador = Conexion().Conexion().driver()->handle();
    if (!manejador.isValid() || qstrcmp(manejador.typeName(), "sqlite3*") != 0) QSKIP("the embedded database's limit");
    sqlite3* h = *static_cast<sqlite3* const*>(manejador.constData());
    Conexion().EjecutaSql(QStringLiteral("CREATE TABLE L (k INTEGER, a VARCHAR(200))"));
    // sqlite3_limit lowers the maximum length to 100 and returns the old limit, so the
    // 150-character text is over it.
    const int antes = sqlite3_limit(h, SQLITE_LIMIT_LENGTH, 100);
    const QString largo(150, QLatin1Char('x'));
    const QList<std::function<void()>> maneras{
        [&] { Conexion().EjecutaInsert(QStringLiteral("INSERT INTO L"), {{QStringLiteral("k"), QStringLiteral("1")},
                                                                        {QStringLiteral("a"), SqlLiteral::Texto(largo)}}); },
        [&] {
            const ClsConexion::FilasTexto f =
                Conexion().PreparaFilasTexto(QStringLiteral("INSERT INTO L"), {{QStringLiteral("k"), QStringLiteral("2")}}, {QStringLiteral("a")});
            Conexion().EjecutaFilaTexto(f, {largo});
        }};
    // Both ways of writing the row must throw, rather than store the text cut short or as NULL.
    for (const auto& manera : maneras) QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, manera());
    // The old limit is restored before reading, so the count query runs under the usual limit.
    sqlite3_limit(h, SQLITE_LIMIT_LENGTH, antes);
    Recordset rs = Conexion().AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM L"));
    QCOMPARE(rs.Campo(0).toInt(), 0);
    // The template is whole after the refusal: a text within the limit goes in.
    const ClsConexion::FilasTexto f =
        Conexion().PreparaFilasTexto(QStringLiteral("INSERT INTO L"), {{QStringLiteral("k"), QStringLiteral("3")}}, {QStringLiteral("a")});
    // A fresh prepare after the refusal still works, and the short text is stored with k = 3.
    Conexion().EjecutaFilaTexto(f, {QStringLiteral("corto")});
    Recordset ok = Conexion().AbreRecordset(QStringLiteral("SELECT k, a FROM L"));
    QCOMPARE(ok.Campo(0).toInt(), 3);
    QCOMPARE(ok.Campo(1).toString(), QStringLiteral("corto"));
}

void TestConexion::trampa_data() {
    QTest::addColumn<QList<int>>("respuestas");
    QTest::addColumn<int>("intentos");
    QTest::addColumn<bool>("siguientePaso");
    QTest::addColumn<bool>("terminoCuerpo");
    // The response list is what the scripted responder answers when the error is reported. Answer
    // 4 gives a second attempt that succeeds, and the body goes on to its end.
    QTest::newRow("reintentar y luego funciona") << QList<int>{4} << 2 << true << true;
    // Answer 5 gives no new attempt; the next step still runs and the body ends.
    QTest::newRow("ignorar sigue con el siguiente") << QList<int>{5} << 1 << true << true;
    // Answers 0 and 2 leave the body at once: no next step, and ConTrampa reports it did not
    // finish.
    QTest::newRow("salir deja el procedimiento") << QList<int>{0} << 1 << false << false;
    QTest::newRow("cualquier otra respuesta sale") << QList<int>{2} << 1 << false << false;
}

void TestConexion::trampa() {
    QFETCH(QList<int>, respuestas);
    QFETCH(int, intentos);
    QFETCH(bool, siguientePaso);
    QFETCH(bool, terminoCuerpo);
    // A scripted responder installs itself when built, so this local one answers the error without
    // a fixture.
    Dialogos::RespondedorGuionado r;
    r.respuestasErrores = respuestas;
    int n = 0;
    bool siguiente = false;
    const bool fin = ConTrampa(QStringLiteral("Prueba"), [&](Trampa& t) {
        t.Paso([&] {
            ++n;
            // Only the first call throws, so a retry succeeds and counts two attempts.
            if (n == 1) throw ErrorEjecucion(3604, QStringLiteral("falla"));
        });
        siguiente = true;
    });
    QCOMPARE(n, intentos);
    QCOMPARE(siguiente, siguientePaso);
    QCOMPARE(fin, terminoCuerpo);
}

void TestConexion::trampaReportaNombreYSale() {
    Prueba::Entorno env;
    QString valor = QStringLiteral("sin tocar");
    ConTrampa(QStringLiteral("CampoValida"), [&](Trampa& t) {
        // The failing query inside Paso is reported once with the name given to ConTrampa and its
        // error number. The body is then left, so valor keeps its first text.
        Recordset rs = t.Paso([] { return Conexion().AbreRecordset(QStringLiteral("SELECT * FROM NO_HAY")); });
        valor = QStringLiteral("siguio");
    });
    QCOMPARE(valor, QStringLiteral("sin tocar"));
    QCOMPARE(env.respondedor.errores.size(), 1);
    QCOMPARE(env.respondedor.errores.first().procedimiento, QStringLiteral("CampoValida"));
    QCOMPARE(env.respondedor.errores.first().numero, ErrorEjecucion::ErrorBaseDatos);
}

// The engine's CI_TRIM (compared on the database's bytes) orders every pair
// of texts exactly as ComparaTexto does, so indexes built by either agree.
void TestConexion::colacionDelMotorComoComparaTexto_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("mayúsculas") << "fc" << "FC";
    QTest::newRow("blancos finales") << "FC  " << "fc";
    // A leading blank is not ignored, so " FC" sorts before "FC".
    QTest::newRow("blanco inicial cuenta") << " FC" << "FC";
    QTest::newRow("prefijo") << "AB" << "ABC";
    QTest::newRow("signos entre letras") << "A_B" << "a[b";
    QTest::newRow("Z contra corchete") << "Z" << "[";
    QTest::newRow("acentos") << "Ñandú" << "ñANDÚ";
    QTest::newRow("acento contra ASCII") << "é" << "z";
    // An ASCII prefix sorts before the longer accented text.
    QTest::newRow("prefijo ASCII de un texto acentuado") << "Lote" << "Loteñ";
    QTest::newRow("cirílico") << "Лот2" << "лот10";
    // An empty text equals a text of blanks, since trailing blanks are ignored.
    QTest::newRow("vacío contra blancos") << "" << "   ";
    QTest::newRow("dígitos") << "0010" << "009";
}

void TestConexion::colacionDelMotorComoComparaTexto() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    if (!Prueba::DsnPostgres().isEmpty()) QSKIP("the embedded database's own collation (the server sorts by its ICU collation)");
    Prueba::Entorno env;
    // Only the sign is compared, as ComparaTexto may return any negative or positive number.
    auto signo = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    // Each pair is checked in both orders, so the engine and ComparaTexto must agree in both
    // directions.
    for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        QSqlQuery q(Conexion().Conexion());
        // x and y are bound twice, once for the < test and once for the = test; the collation on
        // the right operand decides both comparisons.
        q.prepare(QStringLiteral("SELECT CASE WHEN ? < ? COLLATE CI_TRIM THEN -1 WHEN ? = ? COLLATE CI_TRIM THEN 0 ELSE 1 END"));
        q.addBindValue(x);
        q.addBindValue(y);
        q.addBindValue(x);
        q.addBindValue(y);
        QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
        QCOMPARE(q.value(0).toInt(), signo(DialectoSql::ComparaTexto(x, y)));
    }
}

// Which statements the connection runs through a compiled template.
void TestConexion::plantillaInsert_data() {
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("plantilla");  // "" = runs as written
    QTest::addColumn<QVariantList>("valores");
    // A writer's row becomes a template with "?" and typed values: 'FC  ' a text with its blanks,
    // 3 a 64-bit integer, NULL a null, -2.5 a double.
    QTest::newRow("fila de un escritor")
        << "INSERT INTO V_MV_STOCK (TC,Secuencia,NroLote,Cantidad) VALUES ('FC  ',3,NULL,-2.5)"
        << "INSERT INTO V_MV_STOCK (TC,Secuencia,NroLote,Cantidad) VALUES (?,?,?,?)"
        << QVariantList{QStringLiteral("FC  "), 3LL, QVariant(), -2.5};
    // The template is written in a normal form: keywords in capitals and no spaces around names.
    // 'O''Higgins' becomes O'Higgins, and 1e-05 becomes a double.
    QTest::newRow("apóstrofos, vacío y corchetes")
        << "insert into T ([NUMERO ASIENTO], b , c) values ( 'O''Higgins' , '' , 1e-05 )"
        << "INSERT INTO T ([NUMERO ASIENTO],b,c) VALUES (?,?,?)"
        << QVariantList{QStringLiteral("O'Higgins"), QStringLiteral(""), 1e-05};
    // An integer too large for 64 bits becomes the double 1e20.
    QTest::newRow("entero enorme como número real") << "INSERT INTO T (a) VALUES (99999999999999999999)"
                                                    << "INSERT INTO T (a) VALUES (?)" << QVariantList{1e20};
    // From here on, each row must not be split and runs as written: an expression, a function, a
    // SELECT, no column list, several rows, an unclosed text, unequal counts, or anything after
    // the VALUES list.
    QTest::newRow("una expresión no") << "INSERT INTO T (a) VALUES (1+1)" << "" << QVariantList{};
    QTest::newRow("una función no") << "INSERT INTO T (a) VALUES (datetime('now'))" << "" << QVariantList{};
    QTest::newRow("un SELECT no") << "INSERT INTO T (a) SELECT b FROM U" << "" << QVariantList{};
    QTest::newRow("sin columnas no") << "INSERT INTO T VALUES (1)" << "" << QVariantList{};
    QTest::newRow("dos filas no") << "INSERT INTO T (a) VALUES (1), (2)" << "" << QVariantList{};
    QTest::newRow("texto sin cerrar no") << "INSERT INTO T (a) VALUES ('x)" << "" << QVariantList{};
    QTest::newRow("cuentas distintas no") << "INSERT INTO T (a, b) VALUES (1)" << "" << QVariantList{};
    QTest::newRow("algo detrás no") << "INSERT INTO T (a) VALUES (1); DELETE FROM T" << "" << QVariantList{};
}

void TestConexion::plantillaInsert() {
    QFETCH(QString, sentencia);
    QFETCH(QString, plantilla);
    QFETCH(QVariantList, valores);
    QString p;
    QVariantList v;
    // Separa returns true only when it splits the statement, filling p with the template and v
    // with the values.
    const bool separa = PlantillaInsert::Separa(sentencia, p, v);
    QCOMPARE(separa, !plantilla.isEmpty());
    if (!separa) return;
    QCOMPARE(p, plantilla);
    QCOMPARE(v.size(), valores.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        QCOMPARE(v.at(i).isNull(), valores.at(i).isNull());
        if (!valores.at(i).isNull()) {
            // Types are compared too, so 3 as a 64-bit integer is not taken as 3.0.
            QCOMPARE(v.at(i).metaType(), valores.at(i).metaType());
            QCOMPARE(v.at(i), valores.at(i));
        }
    }
}

// A row written through its template is stored exactly as the literal
// statement stores it, in columns of every kind the schema uses.
void TestConexion::plantillaGuardaLoMismoQueElLiteral_data() {
    QTest::addColumn<QString>("literal");
    for (const char* l : {"'0001'", "''", "'  x  '", "'O''H'", "'Ñandú 扳手'", "1", "-0", "1.0", "1452.50", "0.0005",
                          "1e-05", "99999999999999999999", "NULL", "'12.5'", "'abc'"})
        QTest::newRow(l) << QString::fromUtf8(l);
}

void TestConexion::plantillaGuardaLoMismoQueElLiteral() {
    QFETCH(QString, literal);
    if (!Prueba::DsnPostgres().isEmpty()) QSKIP("compiled insert templates are used on the embedded database only");
    Prueba::Entorno env;
    QSqlQuery q(Conexion().Conexion());
    // The columns cover the schema's kinds, including a CI_TRIM text and an untyped n, so each
    // column's type affinity is applied to the same literal.
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE P (origen TEXT, t TEXT COLLATE CI_TRIM, i INTEGER, d DECIMAL(19,4), b BIT, n)")));
    const QString valores = QStringLiteral("%1, %1, %1, %1, %1").arg(literal);
    // The reference row runs through the raw driver as a literal statement.
    QVERIFY(q.exec(QStringLiteral("INSERT INTO P (origen, t, i, d, b, n) VALUES ('literal', %1)").arg(valores)));
    // EjecutaSql turns the same statement into its template and binds the values.
    Conexion().EjecutaSql(QStringLiteral("INSERT INTO P (origen, t, i, d, b, n) VALUES ('plantilla', %1)").arg(valores));
    auto fila = [&](const char* origen) {
        QSqlQuery r(Conexion().Conexion());
        // typeof and quote show the storage class as well as the value, so an integer 1 and a real
        // 1.0 read as different.
        r.exec(QStringLiteral("SELECT typeof(t)||':'||quote(t), typeof(i)||':'||quote(i), typeof(d)||':'||quote(d), "
                              "typeof(b)||':'||quote(b), typeof(n)||':'||quote(n) FROM P WHERE origen = '%1'").arg(QLatin1String(origen)));
        QStringList c;
        if (r.next())
            for (int k = 0; k < 5; ++k) c << r.value(k).toString();
        return c;
    };
    const QStringList esperado = fila("literal");
    QCOMPARE(esperado.size(), 5);
    // All five columns of the template's row must match the literal row.
    QCOMPARE(fila("plantilla"), esperado);
}

// The embedded database's results are read from the engine directly: every
// kind of stored value comes out of a field as it does through Qt's driver
// (the recordset's conversions applied to both).
void TestConexion::recordsetLeeComoElControladorDeQt_data() {
    QTest::addColumn<QString>("literal");
    for (const char* l : {"'texto'", "''", "'  x  '", "'Ñandú 扳手'", "NULL", "0", "-5", "9007199254740993", "1.0", "1452.5",
                          "0.0005", "1e300", "X'00FF41'", "'2026-03-05'", "'2026-03-05 14:07:09'", "'2026-03-05 00:00:00'",
                          "'no es fecha'", "'12.5'"})
        QTest::newRow(l) << QString::fromUtf8(l);
}

void TestConexion::recordsetLeeComoElControladorDeQt() {
    QFETCH(QString, literal);
    Prueba::Entorno env;
    if (Conexion().Motor() != DialectoSql::Motor::Sqlite) QSKIP("the embedded database's own reading");
    QSqlQuery q(Conexion().Conexion());
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE P (t TEXT, i INTEGER, d DECIMAL(19,4), f DATE, fh DATETIME, n)")));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO P VALUES (%1, %1, %1, %1, %1, %1)").arg(literal)));
    const QString sentencia = QStringLiteral("SELECT t, i, d, f, fh, n FROM P");

    // The reference recordset is built over Qt's own query, forward-only with high precision, with
    // columns f and fh marked as date and date-time as the direct reader would mark them.
    auto qt = std::make_shared<Recordset::Datos>();
    qt->consulta = QSqlQuery(Conexion().Conexion());
    qt->consulta.setForwardOnly(true);
    qt->consulta.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QVERIFY(qt->consulta.exec(sentencia));
    qt->hayFila = qt->consulta.next();
    qt->vacio = false;
    qt->nombres = {"t", "i", "d", "f", "fh", "n"};
    using C = Recordset::Datos::Clase;
    qt->clases = {C::Otro, C::Otro, C::Otro, C::Fecha, C::FechaHora, C::Otro};
    const Recordset porQt(qt);

    // AbreRecordset reads the same result straight from the engine.
    const Recordset directo = Conexion().AbreRecordset(sentencia);
    QCOMPARE(directo.CantidadCampos(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(directo.NombreCampo(i), qt->nombres[i]);
        const QVariant a = directo.Campo(i), b = porQt.Campo(i);
        // Name, type, nullness, value and shown text must all agree, column by column.
        QCOMPARE(a.metaType(), b.metaType());
        QCOMPARE(a.isNull(), b.isNull());
        QCOMPARE(a, b);
        QCOMPARE(Funciones().ValorCampo(a).toString(), Funciones().ValorCampo(b).toString());
    }
}

// A real number of the embedded database reads as the shortest decimal text
// that gives it back, exactly as Qt writes it, whatever its size, sign or
// number of decimals (four or fewer are written by the recordset itself).
void TestConexion::recordsetRealesComoTextoMasCorto_data() {
    QTest::addColumn<double>("valor");
    const double casos[] = {0.0, -0.0, 0.0005, 0.5, -0.5, 12.34, 1452.5, -1452.5, 0.1, 0.3, 0.1 + 0.2, 2.675, 1.005, 123456.7891,
                            -123456.7891, 99999999999.9999, 1e10, 12345678901.0, 1e11, 1e15, 9007199254740993.0, 1e-05,
                            0.00015, 1.23456789, -0.0001, 0.9999, 19.99, 1.0 / 3.0, 5e-324, 1.7976931348623157e308};
    // Each row is named by the value with 17 significant digits, so rows with close values keep
    // distinct names.
    for (double d : casos) QTest::newRow(qPrintable(QString::number(d, 'g', 17))) << d;
}

void TestConexion::recordsetRealesComoTextoMasCorto() {
    QFETCH(double, valor);
    Prueba::Entorno env;
    if (Conexion().Motor() != DialectoSql::Motor::Sqlite) QSKIP("the embedded database's own reading");
    QSqlQuery q(Conexion().Conexion());
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE P (r REAL)")));
    // The value is bound, so the column stores exactly this double.
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO P VALUES (?)")));
    q.addBindValue(valor);
    QVERIFY(q.exec());
    const Recordset rs = Conexion().AbreRecordset(QStringLiteral("SELECT r FROM P"));
    const QString texto = rs.Campo(0).toString();
    // The text must be the shortest one that reads back as the same double: 0.1 + 0.2 gives
    // "0.30000000000000004", and 1e15 gives "1000000000000000".
    QCOMPARE(texto, QString::number(valor, 'f', QLocale::FloatingPointShortest));
    QCOMPARE(texto.toDouble(), valor);
}

// A field read as an exact amount is the amount its text reads as, formatted
// the same with any number of decimals; the values it cannot hold exactly go
// back to the text.
void TestConexion::campoExactoLeeLoQueLeeElTexto_data() {
    QTest::addColumn<QString>("valor");  // an SQL literal
    // exacto is the expected outcome for the untyped column only; the decimal column may hold the
    // same literal as another number.
    QTest::addColumn<bool>("exacto");  // read exactly from a column without a type
    QTest::newRow("cero entero") << "0" << true;
    QTest::newRow("entero") << "1452" << true;
    QTest::newRow("entero negativo") << "-7" << true;
    QTest::newRow("entero en el limite") << "922337203685477" << true;
    // One past the row above, the value is beyond what an exact amount holds, and the read falls
    // back to the text.
    QTest::newRow("entero fuera del limite") << "922337203685478" << false;
    QTest::newRow("negativo en el limite") << "-922337203685477" << true;
    QTest::newRow("negativo fuera del limite") << "-922337203685478" << false;
    QTest::newRow("el menor entero") << "-9223372036854775808" << false;
    QTest::newRow("real cero") << "0.0" << true;
    // -0.0 is not read exactly, while 0.0 is.
    QTest::newRow("real menos cero") << "-0.0" << false;
    QTest::newRow("dos decimales") << "1452.35" << true;
    QTest::newRow("medio centavo") << "2.675" << true;
    QTest::newRow("cuatro decimales negativo") << "-0.0001" << true;
    QTest::newRow("cuatro decimales grande") << "99999999999.9999" << true;
    QTest::newRow("suma que no es exacta") << "0.1 + 0.2" << false;
    QTest::newRow("cinco decimales") << "0.00005" << false;
    QTest::newRow("1e11") << "1e11" << false;
    QTest::newRow("nulo") << "NULL" << false;
    QTest::newRow("texto numerico") << "'12.5'" << false;
    QTest::newRow("texto") << "'doce'" << false;
}

void TestConexion::campoExactoLeeLoQueLeeElTexto() {
    QFETCH(QString, valor);
    QFETCH(bool, exacto);
    Prueba::Entorno env;
    if (Conexion().Motor() != DialectoSql::Motor::Sqlite) QSKIP("the embedded database's own numbers");
    Conexion().EjecutaSql(QStringLiteral("CREATE TABLE P (Importe DECIMAL(19,4), Libre)"));
    Conexion().EjecutaSql(QStringLiteral("INSERT INTO P VALUES (%1, %1)").arg(valor));
    const Recordset rs = Conexion().AbreRecordset(QStringLiteral("SELECT Importe, Libre FROM P"));
    for (int campo = 0; campo < 2; ++campo) {
        // The amount starts at 99, and only the result of CampoExacto decides whether it is used.
        Moneda importe = Moneda::DesdeEntero(99);
        const bool leido = rs.CampoExacto(campo, importe);
        // The untyped column keeps the value as written; the decimal one may
        // hold it as another number (or a text as a number), read the same.
        if (campo == 1) QCOMPARE(leido, exacto);
        if (!leido) continue;
        // A value read exactly must format like the field's own value at every number of decimals
        // tried.
        for (int decimales : {0, 2, 3, 4, 6})
            QCOMPARE(FmtMoneda(importe, decimales), FmtMoneda(rs.Campo(campo), decimales));
    }
    Recordset cerrado;
    Moneda importe;
    // A recordset that was never opened reads no amount.
    QVERIFY(!cerrado.CampoExacto(0, importe));
}

// A result still open when the connection closes is let go with it: reading
// it then is an error of its own, and the connection opens again.
void TestConexion::recordsetAbiertoAlCerrarLaConexion() {
    Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno,
                        "INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('011', 'BANCO NACION');\n"
                        "INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('007', 'BANCO GALICIA');\n");
    Recordset abierto = Conexion().AbreRecordset(QStringLiteral("SELECT * FROM V_TA_BANCOS ORDER BY IDBANCO"));
    QCOMPARE(abierto.Campo(QStringLiteral("IDBANCO")).toString(), QStringLiteral("007"));
    // The connection is closed while the result is still on its first row.
    Conexion().Cierra();
    QVERIFY(abierto.Eof());
    // The closed result is at Eof, and reading a field from it throws.
    QVERIFY_THROWS_EXCEPTION(ErrorEjecucion, abierto.Campo(QStringLiteral("IDBANCO")));
    abierto.Cierra();
    // A statement left behind would hold its read lock: the deletion below would wait for it.
    Conexion().EstableceTiempoEspera(2);
    Conexion().Conecta();
    QVERIFY(Conexion().Conectado());
    Conexion().EjecutaSql(QStringLiteral("DELETE FROM V_TA_BANCOS WHERE IDBANCO = '007'"));
    Recordset r = Conexion().AbreRecordset(QStringLiteral("SELECT * FROM V_TA_BANCOS"));
    // The deletion went through, and only 011 is left.
    QCOMPARE(r.Campo(QStringLiteral("IDBANCO")).toString(), QStringLiteral("011"));
}

// QTEST_GUILESS_MAIN gives main a QCoreApplication, with no GUI, and runs every test function of
// TestConexion.
QTEST_GUILESS_MAIN(TestConexion)
#include "test_conexion.moc"

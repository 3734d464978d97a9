/*
 * Gives each test a fresh database and a session connected to it. Entorno points the program's
 * folder variables at a temporary folder and turns the program's end into a thrown
 * ProgramaTerminado. It then builds the database: an embedded file from the schema (plus the demo
 * script when asked), or a PostgreSQL database copied from a template when TALERUNA_PG_DSN is set.
 * When asked, it then connects the shared Conexion() and runs the seed statements. The destructor
 * finalizes the session, drops any server database and clears the hooks it set. The free helpers
 * resolve source and build paths, give engine-specific breaking statements, run statements on the
 * server through a private ODBC connection, launch the built program and save a window's picture.
 */
#include "support/Fixture.h"

#include "session/ClsConexion.h"
#include "session/CreaBaseDatos.h"
#include "session/InstalaUi.h"
#include "session/ModGlobal.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QScreen>
#include <QUuid>
#include <QWidget>

#include <stdexcept>

namespace Prueba {

// TALERUNA_SOURCE, when set, wins over the path compiled in as TALERUNA_SOURCE_DIR;
// "db/schema.sql" then becomes "<base>/db/schema.sql".
QString RutaFuente(const QString& relativa) {
    QString base = qEnvironmentVariable("TALERUNA_SOURCE");
    if (base.isEmpty()) base = QStringLiteral(TALERUNA_SOURCE_DIR);
    return base + QLatin1Char('/') + relativa;
}

// There is no fallback: with TALERUNA_BIN unset the result is "/" followed by the relative path,
// e.g. "/conscpte".
QString RutaBinario(const QString& relativa) {
    return qEnvironmentVariable("TALERUNA_BIN") + QLatin1Char('/') + relativa;
}

QString DsnPostgres() { return qEnvironmentVariable("TALERUNA_PG_DSN"); }

QString QuitaTabla(const QString& tabla) {
    // CASCADE is added only on PostgreSQL, where it also drops the views that read the table; the
    // embedded engine's DROP TABLE takes no such clause.
    return QStringLiteral("DROP TABLE ") + tabla + (DsnPostgres().isEmpty() ? QString() : QStringLiteral(" CASCADE"));
}

QString SoloLectura() {
    // Either statement leaves the session's connection able to read but not to write, so the
    // following writes in a test fail.
    return DsnPostgres().isEmpty() ? QStringLiteral("PRAGMA query_only = 1")
                                   : QStringLiteral("SET default_transaction_read_only = on");
}

void EjecutaEnServidor(const QString& base, const QStringList& sentencias) {
    // Each call gets its own connection name, so it never reuses or disturbs a connection another
    // call or the session holds.
    const QString nombre = QStringLiteral("prueba-pg-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        // The braces end the QSqlDatabase and QSqlQuery before removeDatabase runs; Qt only
        // releases a connection cleanly when no handle to it is still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nombre);
        db.setDatabaseName(DsnPostgres() + QStringLiteral(";DATABASE=") + base);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // The statements stop at the first failure, and the later ones never run; the error
            // text names the failing statement before the driver's message.
            for (const QString& s : sentencias)
                if (!q.exec(s)) {
                    error = s + QStringLiteral(": ") + q.lastError().text();
                    break;
                }
            // The query is released before close() so the driver finishes the statement before the
            // connection goes.
            q = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nombre);
    // The error is raised only after the connection is removed, so a failed statement leaves no
    // registered connection behind.
    if (!error.isEmpty()) throw std::runtime_error(error.toStdString());
}

Corrida EjecutaPrograma(const QStringList& argumentos, const QProcessEnvironment& entorno, const QString& salidaEstandar,
                        int espera) {
    QProcess p;
    p.setProcessEnvironment(entorno);
    // When a file is given, standard output goes to it and Corrida::salida stays empty.
    if (!salidaEstandar.isEmpty()) p.setStandardOutputFile(salidaEstandar);
    p.start(RutaBinario(QStringLiteral("conscpte")), argumentos);
    Corrida c;
    // If the program outlives `espera`, it is killed and waited for, and the Corrida comes back
    // untouched: codigo -1 and empty texts.
    if (!p.waitForFinished(espera)) {
        p.kill();
        p.waitForFinished();
        return c;
    }
    // A crash gives -1, as a timeout does, so a test cannot confuse either with the program's own
    // exit code.
    c.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    c.salida = QString::fromUtf8(p.readAllStandardOutput());
    c.errores = QString::fromUtf8(p.readAllStandardError());
    return c;
}

Entorno::Entorno(Datos datos, const QString& semilla, bool conectar) {
    InstalaUi();
    // The scripted responder was installed by its constructor before InstalaUi
    // replaced it; put it back in charge.
    Dialogos::EstableceRespondedorMensajes(&respondedor);
    Dialogos::EstableceRespondedorErrores(&respondedor);
    // All three variables below point at this one folder, so it must exist before anything else is
    // set up.
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    qputenv("TALERUNA_CARPETA_APP", dir_.path().toUtf8());
    qputenv("TALERUNA_CARPETA_WINDOWS", dir_.path().toUtf8());
    qputenv("TALERUNA_DATOS", dir_.path().toUtf8());
    // These defaults apply only when the variable is unset, so a value from the caller's
    // environment stands.
    if (qEnvironmentVariableIsEmpty("TALERUNA_TERMINAL")) qputenv("TALERUNA_TERMINAL", "PUESTO01");
    if (qEnvironmentVariableIsEmpty("TALERUNA_USUARIO")) qputenv("TALERUNA_USUARIO", "admin");
    // CarpetaApp is read after the variables above are set, so it names the temporary folder.
    CarpetaApp = Carpeta();
    // A test that drives the program to its end catches ProgramaTerminado with the exit code, and
    // the test process keeps running.
    EstableceFinPrograma([](int codigo) { throw ProgramaTerminado{codigo}; });

    const QString dsn = DsnPostgres();
    if (!dsn.isEmpty()) {
        // Id128 writes the UUID as 32 hex digits with no braces or dashes, so the name works as an
        // unquoted identifier.
        baseServidor_ = QStringLiteral("prueba_") + QUuid::createUuid().toString(QUuid::Id128);
        // CREATE DATABASE runs while connected to the "postgres" database, because the new
        // database does not exist yet.
        EjecutaEnServidor(QStringLiteral("postgres"),
                          {QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                               .arg(baseServidor_, datos == Datos::Demo ? QStringLiteral("taleruna_demo")
                                                                        : QStringLiteral("taleruna_vacia"))});
    } else {
        // The embedded database is a file inside the temporary folder, so it goes away with the
        // folder.
        base_ = dir_.path() + QStringLiteral("/prueba.db");
        const auto r = CreaBaseDatos::Crea(base_, RutaFuente(QStringLiteral("db/schema.sql")),
                                           datos == Datos::Demo ? RutaFuente(QStringLiteral("db/demo.sql")) : QString(), true);
        if (!r.ok) throw std::runtime_error(r.error.toStdString());
    }
    // With conectar false, the database exists but the session is left as it was, for tests that
    // set Servidor and BaseDatos themselves.
    if (!conectar) return;
    ClsConexion& cnx = Conexion();
    // Any earlier connection is closed before its parameters change, so Conecta starts over.
    cnx.Cierra();
    cnx.Servidor = dsn;
    // An empty Servidor together with a file path selects the embedded engine; on a server,
    // BaseDatos is the copied database's name.
    cnx.BaseDatos = dsn.isEmpty() ? base_ : baseServidor_;
    cnx.Usuario.clear();
    cnx.Clave.clear();
    cnx.Conecta(false, 3);
    if (!cnx.Conectado()) throw std::runtime_error("no connection to the test database");
    // The seed runs through the session's own connection, so it sees the same adaptation as the
    // program's statements.
    if (!semilla.isEmpty()) Ejecuta(semilla);
}

Entorno::~Entorno() {
    FinalizaSistema();
    // Failing to drop the server database only logs a warning, since a destructor must not throw.
    if (!baseServidor_.isEmpty()) {
        try {
            EjecutaEnServidor(QStringLiteral("postgres"),
                              {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(baseServidor_)});
        } catch (const std::exception& e) {
            qWarning("test database %s not dropped: %s", qPrintable(baseServidor_), e.what());
        }
    }
    // The exit hook, the extra parameter and the command line are reset here, so the next Entorno
    // or test starts without them.
    EstableceFinPrograma({});
    ParametroAdicional.clear();
    EstableceLineaComandos({});
}

QString Entorno::Carpeta() const { return dir_.path() + QLatin1Char('/'); }
QString Entorno::RutaBase() const { return base_; }
QString Entorno::Origen() const {
    // On the embedded database this gives "@Server=;@DbName=/tmp/x/prueba.db;"; on a server it
    // gives "@Server=<dsn>;@DbName=prueba_<hex>;".
    return baseServidor_.isEmpty() ? QStringLiteral("@Server=;@DbName=%1;").arg(base_)
                                   : QStringLiteral("@Server=%1;@DbName=%2;").arg(DsnPostgres(), baseServidor_);
}

void Entorno::Ejecuta(const QString& sql) const {
    // Statements separated by ";" at line ends (seed rows of a test).
    const QStringList partes = sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
    for (QString p : partes) {
        p = p.trimmed();
        if (p.endsWith(QLatin1Char(';'))) p.chop(1);
        if (!p.isEmpty()) Conexion().EjecutaSql(p);
    }
}

void Entorno::EscribeArchivo(const QString& nombre, const QByteArray& contenido) const {
    QFile f(Carpeta() + nombre);
    // Truncate replaces a file left by an earlier step of the same test.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write test file");
    f.write(contenido);
}

bool Fotografia(QWidget* ventana, const QString& nombre) {
    // A window never exposed yields false, and nothing is saved.
    if (!QTest::qWaitForWindowExposed(ventana)) return false;
    QTest::qWait(400);  // the window manager's frame and the first paint
    const QString ruta = qEnvironmentVariable("TALERUNA_CAPTURA") + QLatin1Char('/') + nombre + QStringLiteral(".png");
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QRect r = ventana->frameGeometry();
        // Window id 0 grabs from the whole screen, so the rectangle of frameGeometry() includes
        // the title bar the window manager draws.
        return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(ruta);
    }
    // Off xcb the widget paints itself, so only its own contents appear.
    return ventana->grab().save(ruta);
}

} // namespace Prueba

// One large voucher through the program: shown (from the letter's check to the
// grids filled, in process), staged for printing, printed to PDF, a longer
// one printed to see the growth, and the process started until its window
// has painted. Each case beside raw SQLite doing the same work in the same
// run: the distinct reading statements the display ran, a bulk insert of the
// staged rows in one transaction, the report's statement.
#include "GeneradorComprobante.h"
#include "Resultado.h"

#include "cmncptes/GrillaFlex.h"
#include "inquiry/FrmConsCpteGenerico.h"
#include "printing/ClsReporte.h"
#include "printing/ModImpresion.h"
#include "session/ClsConexion.h"
#include "session/ClsSesion.h"
#include "session/DialectoSql.h"
#include "session/ModGlobal.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Each timed case runs five times and reports the median; the print case instead uses its own
// three rounds.
constexpr int kRepeticiones = 5;
// Voucher numbers in the generated data. Number 2 has 1,850 + 100 + 50 = 2,000 lines.
constexpr int kGrande = 1;   // 1,000 articles + 100 services + 50 other concepts
constexpr int kLargo = 2;    // 2,000 lines

sqlite3* ManejadorSesion() {
    const QVariant v = Conexion().Conexion().driver()->handle();
    // QSqlDriver::handle() for SQLite wraps the connection's sqlite3* in a QVariant, and the
    // pointer is read straight out of its storage.
    return *static_cast<sqlite3* const*>(v.constData());
}

// The statements the session's connection runs while an instance lives.
class Traza {
public:
    // Registers Anota for every statement the session handle starts, with this object as its
    // context; the destructor passes mask 0 to remove it. Copying is deleted because the handle
    // holds this instance's address.
    Traza() { sqlite3_trace_v2(ManejadorSesion(), SQLITE_TRACE_STMT, &Traza::Anota, this); }
    ~Traza() { sqlite3_trace_v2(ManejadorSesion(), 0, nullptr, nullptr); }
    Traza(const Traza&) = delete;
    Traza& operator=(const Traza&) = delete;
    QStringList sentencias;

private:
    static int Anota(unsigned, void* ctx, void* p, void*) {
        // sqlite3_expanded_sql returns the text with the bound values written in, allocated by
        // SQLite and freed below; when it returns null, an empty string is stored.
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
        static_cast<Traza*>(ctx)->sentencias << QString::fromUtf8(sql ? sql : "");
        sqlite3_free(sql);
        return 0;
    }
};

sqlite3* AbreCrudo(const QString& archivo) {
    sqlite3* db = nullptr;
    // sqlite3_open opens read-write, so the same handle serves both the raw reads and the raw
    // staging writes.
    sqlite3_open(archivo.toUtf8().constData(), &db);
    DialectoSql::RegistraColacion(db);
    return db;
}

// Runs a reading statement and reads every column of every row as the program does (as text).
long long LeeTodo(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    // A statement that fails to prepare ends the whole benchmark with exit code 1, after printing
    // the message and the SQL.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "SQLite: %s\n%s\n", sqlite3_errmsg(db), sql.constData());
        std::exit(1);
    }
    long long bytes = 0;
    const int columnas = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < columnas; ++i) {
            sqlite3_column_text(st, i);
            // Read after sqlite3_column_text, so the count is the byte length of each value's text
            // form.
            bytes += sqlite3_column_bytes(st, i);
        }
    sqlite3_finalize(st);
    return bytes;
}

// Divides nanoseconds by 1e6 and keeps fractions of a millisecond: 2,500,000 ns gives 2.5.
double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// --- show -------------------------------------------------------------------

void Consulta(FrmConsCpteGenerico& f, int numero) {
    // Sets the branch, number and letter fields in that order; validating the letter field is what
    // runs the display, so the other two must be set first.
    f.txtfields[0]->setText(QStringLiteral("9"));
    f.txtfields[1]->setText(QString::number(numero));
    f.txtfields[2]->setText(QStringLiteral("A"));
    f.CampoValida(f.txtfields[2]);
}

// One untimed, traced display gathers the readings. Then five rounds each time a display by the
// program and a raw run of those readings on a separate handle.
void Muestra(const QString& base, FrmConsCpteGenerico& f) {
    // The reading statements of one display, distinct, as the engine received them.
    QStringList lecturas;
    {
        // Scoped so the trace is removed before the timed rounds and its callback cost stays out
        // of them.
        Traza traza;
        Consulta(f, kGrande);
        for (const QString& s : traza.sentencias) {
            const QString t = s.trimmed();
            // Only statements starting with SELECT or WITH count as readings. A reading that the
            // display ran more than once is kept once, so the raw side runs it once per round.
            if ((t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
                 t.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive)) && !lecturas.contains(t))
                lecturas << t;
        }
        std::printf("  display: %lld statements, %lld distinct readings; grid rows %d + %d + %d\n",
                    static_cast<long long>(traza.sentencias.size()), static_cast<long long>(lecturas.size()),
                    f.MSFlexGrid1->Rows(), f.MSFlexGrid2->Rows(), f.MSFlexGrid3->Rows());
    }
    std::vector<double> programa, crudo;
    sqlite3* db = AbreCrudo(base);
    for (int r = 0; r < kRepeticiones; ++r) {
        QElapsedTimer t;
        t.start();
        Consulta(f, kGrande);
        programa.push_back(Ms(t));
        t.restart();
        // Each reading is prepared again every round, because LeeTodo finalizes its statement when
        // done.
        for (const QString& s : lecturas) LeeTodo(db, s.toUtf8());
        crudo.push_back(Ms(t));
    }
    sqlite3_close(db);
    Bench::Fila("mostrar 1.000+100+50 líneas (en proceso)", Bench::Mediana(programa), Bench::Mediana(crudo),
                Bench::PicoMemoriaMiB(), "<= 3x y < 30 ms");
}

// --- stage ------------------------------------------------------------------

void Estaciona(int numero) {
    QString tc = QStringLiteral("FC");
    // The number is zero-padded to 8 digits, so voucher 1 becomes "00000001".
    GeneraAuxiliarComprobantes(tc, QStringLiteral("0009"), QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')),
                               QStringLiteral("A"), QStringLiteral("0"), 3, {}, {}, {}, {}, {}, {});
}

struct Valor {
    // tipo holds the SQLite type code, and only the field that matches it (entero, real or texto)
    // is filled; for SQLITE_NULL none is filled.
    int tipo = SQLITE_NULL;
    long long entero = 0;
    double real = 0;
    QByteArray texto;
};

// Raw SQLite writing the same rows: the workstation's rows deleted and the
// staged rows inserted with one prepared statement in one transaction.
double EstacionaCrudo(sqlite3* db, const QByteArray& usuario, const std::vector<std::vector<Valor>>& filas, int columnas) {
    // Builds one placeholder per column; for 3 columns the text is "INSERT INTO Aux_MV_Cpte VALUES
    // (?, ?, ?)".
    QByteArray insert = "INSERT INTO Aux_MV_Cpte VALUES (?";
    for (int i = 1; i < columnas; ++i) insert += ", ?";
    insert += ")";
    QElapsedTimer t;
    t.start();
    // BEGIN IMMEDIATE takes the write lock before the delete, so the delete and every insert
    // commit together.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* borra = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM Aux_MV_Cpte WHERE Usuario = ?", -1, &borra, nullptr);
    // With SQLITE_STATIC SQLite reads the caller's buffers directly; usuario and the rows stay
    // alive until both statements are finalized.
    sqlite3_bind_text(borra, 1, usuario.constData(), -1, SQLITE_STATIC);
    sqlite3_step(borra);
    sqlite3_finalize(borra);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, insert.constData(), -1, &st, nullptr);
    for (const auto& fila : filas) {
        for (int i = 0; i < columnas; ++i) {
            const Valor& v = fila[static_cast<size_t>(i)];
            if (i == 0 || v.tipo == SQLITE_NULL) sqlite3_bind_null(st, i + 1);  // a new ID
            else if (v.tipo == SQLITE_INTEGER) sqlite3_bind_int64(st, i + 1, v.entero);
            else if (v.tipo == SQLITE_FLOAT) sqlite3_bind_double(st, i + 1, v.real);
            else sqlite3_bind_text(st, i + 1, v.texto.constData(), static_cast<int>(v.texto.size()), SQLITE_STATIC);
        }
        // Any insert that does not finish with SQLITE_DONE ends the benchmark with exit code 1.
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        // reset lets the single prepared insert run again, and every parameter is bound anew for
        // the next row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return Ms(t);
}

void Estacionamiento(const QString& base) {
    // Terminal and user joined with '|' form the key that both the DELETE and the SELECT match
    // against the Usuario column.
    const QByteArray usuario = (Sesion().Terminal() + QLatin1Char('|') + Sesion().Usuario()).toUtf8();
    std::vector<double> programa, crudo;
    sqlite3* db = AbreCrudo(base);
    // Waits up to 10 s for a lock held by the session's connection, instead of failing at once.
    sqlite3_busy_timeout(db, 10000);
    for (int r = 0; r < kRepeticiones; ++r) {
        QElapsedTimer t;
        t.start();
        // The program stages first. Its rows are then read back in ID order and written again raw,
        // which replaces them; the next round's staging replaces those in turn.
        Estaciona(kGrande);
        programa.push_back(Ms(t));
        // The rows the program wrote, to be written again raw.
        std::vector<std::vector<Valor>> filas;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Aux_MV_Cpte WHERE Usuario = ? ORDER BY ID", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, usuario.constData(), -1, SQLITE_STATIC);
        const int columnas = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<Valor> fila(static_cast<size_t>(columnas));
            for (int i = 0; i < columnas; ++i) {
                Valor& v = fila[static_cast<size_t>(i)];
                v.tipo = sqlite3_column_type(st, i);
                if (v.tipo == SQLITE_INTEGER) v.entero = sqlite3_column_int64(st, i);
                else if (v.tipo == SQLITE_FLOAT) v.real = sqlite3_column_double(st, i);
                else if (v.tipo != SQLITE_NULL)
                    v.texto = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
            }
            filas.push_back(std::move(fila));
        }
        sqlite3_finalize(st);
        // The row count is printed only once, on the first round.
        if (r == 0) std::printf("  staging: %zu rows\n", filas.size());
        crudo.push_back(EstacionaCrudo(db, usuario, filas, columnas));
    }
    sqlite3_close(db);
    Estaciona(kGrande);  // the program's own rows for the print that follows
    Bench::Fila("estacionar 1.000+100+50 líneas", Bench::Mediana(programa), Bench::Mediana(crudo), Bench::PicoMemoriaMiB(),
                "<= 2x");
}

// --- print ------------------------------------------------------------------

// Stages a voucher, then prints it to a PDF as the print button does (the
// print alone is timed); the report's statement is then run raw.
struct Impresion {
    // Milliseconds of the program's print, then of the raw run of the report's statement; paginas
    // is as the report's last run gave it.
    double programa = 0;
    double crudo = 0;
    int paginas = 0;
};
Impresion Imprime(sqlite3* db, int numero, const QString& pdf) {
    // Staging falls outside the timed span; only ImprimirComprobante is timed.
    Estaciona(numero);
    Reporte().ArchivoFijo = pdf;
    Reporte().CopiasArchivo = 1;
    // Removing any earlier file lets the existence check below prove that this print wrote it.
    QFile::remove(pdf);
    QStringList orden{QString()};
    QString seleccion;
    int destino = ClsReporte::DestinoImpresora;
    QElapsedTimer t;
    t.start();
    ImprimirComprobante(QStringLiteral("FC"), Generador::ClaveComprobante(numero), QStringLiteral("0"),
                        QStringLiteral("FC"), orden, seleccion, QStringList{QString()}, destino, 0);
    Impresion r;
    r.programa = Ms(t);
    const ClsReporte::Ejecucion& e = Reporte().UltimaEjecucion();
    // A print that did not run, or wrote no file, ends the benchmark with exit code 1.
    if (!e.realizada || !QFile::exists(pdf)) {
        std::fprintf(stderr, "the print did not write %s\n", qPrintable(pdf));
        std::exit(1);
    }
    r.paginas = e.paginas;
    t.restart();
    // The statement the report ran is passed through Conexion().Adapta, then read in full on the
    // raw handle.
    LeeTodo(db, Conexion().Adapta(e.sentencia).toUtf8());
    r.crudo = Ms(t);
    // Cleared so that no later print is sent to this file.
    Reporte().ArchivoFijo.clear();
    return r;
}

// The 1,150-line and the 2,000-line voucher printed in turns, so that the
// ratio of the two sees the same machine.
void Impresiones(const QString& base, const QString& carpeta) {
    std::vector<double> grande, grandeCrudo, largo, largoCrudo;
    int paginasGrande = 0, paginasLargo = 0;
    sqlite3* db = AbreCrudo(base);
    // Three rounds, each printing both vouchers in turn; the page counts come from the last round.
    for (int r = 0; r < 3; ++r) {
        const Impresion g = Imprime(db, kGrande, carpeta + QStringLiteral("grande.pdf"));
        const Impresion l = Imprime(db, kLargo, carpeta + QStringLiteral("largo.pdf"));
        grande.push_back(g.programa);
        grandeCrudo.push_back(g.crudo);
        largo.push_back(l.programa);
        largoCrudo.push_back(l.crudo);
        paginasGrande = g.paginas;
        paginasLargo = l.paginas;
    }
    sqlite3_close(db);
    std::printf("  imprimir a PDF 1.150 líneas: %d pages\n", paginasGrande);
    Bench::Fila("imprimir a PDF 1.150 líneas", Bench::Mediana(grande), Bench::Mediana(grandeCrudo), Bench::PicoMemoriaMiB(),
                "< 1 s");
    std::printf("  imprimir a PDF 2.000 líneas: %d pages\n", paginasLargo);
    Bench::Fila("imprimir a PDF 2.000 líneas", Bench::Mediana(largo), Bench::Mediana(largoCrudo), Bench::PicoMemoriaMiB(),
                "<= 2,2x las 1.150");
    const double mil = Bench::Mediana(grande);
    // 1,150 lines is 1,000 + 100 + 50 and 2,000 is 1,850 + 100 + 50. The ratio prints as 0.00 when
    // the 1,150-line median is zero, instead of dividing by it.
    std::printf("  2,000 / 1,150 lines printed: %.2fx\n", mil > 0 ? Bench::Mediana(largo) / mil : 0.0);
}

// --- start-up ---------------------------------------------------------------

void Arranque(const QString& base) {
    std::vector<double> programa;
    // Each round starts a fresh conscpte process on the offscreen platform, so no display is
    // needed, with TALERUNA_SALE_AL_PINTAR set. The process must exit with code 0 within 60 s, and
    // the time runs from start to exit.
    for (int r = 0; r < kRepeticiones; ++r) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("TALERUNA_SALE_AL_PINTAR"), QStringLiteral("1"));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(e);
        QElapsedTimer t;
        t.start();
        p.start(Prueba::RutaBinario(QStringLiteral("conscpte")),
                {QStringLiteral("@Server=;@DbName=%1;@ParametroAdicional=@TC=FC|@Sucursal=1|@Numero=25|@Letra=A|;").arg(base)});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            std::fprintf(stderr, "conscpte did not end after painting: %s\n", p.readAllStandardError().constData());
            std::exit(1);
        }
        programa.push_back(Ms(t));
    }
    Bench::Fila("arranque hasta la ventana pintada (offscreen)", Bench::Mediana(programa), -1, Bench::PicoMemoriaMiB(true),
                "< 300 ms");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QElapsedTimer reloj;
    reloj.start();
    // The environment holds demo data plus two generated vouchers: number 1 with 1,000 + 100 + 50
    // lines and number 2 with 1,850 + 100 + 50.
    Prueba::Entorno env(Prueba::Entorno::Datos::Demo, Generador::Comprobante(kGrande, 1000, 100, 50) +
                                                          Generador::Comprobante(kLargo, 1850, 100, 50));
    // TALERUNA_REPORTES points at the reports folder of the source tree.
    qputenv("TALERUNA_REPORTES", Prueba::RutaFuente(QStringLiteral("reports")).toUtf8());
    std::printf("Comprobante grande (datos generados en %lld ms), mediana de %d vueltas:\n",
                static_cast<long long>(reloj.elapsed()), kRepeticiones);

    // The cases named on the command line (mostrar, estacionar, imprimir,
    // arranque), or all of them: one case alone is what a profiler is run on.
    QStringList casos = app.arguments().mid(1);
    // Whatever order the names are given in, the cases run in the fixed order below, so "imprimir
    // estacionar" stages before it prints.
    if (casos.isEmpty()) casos = {QStringLiteral("mostrar"), QStringLiteral("estacionar"), QStringLiteral("imprimir"), QStringLiteral("arranque")};
    // Cleared so the form loads with no additional parameter.
    ParametroAdicional.clear();
    // A single form, loaded once, is what the display case queries every round.
    auto f = std::make_unique<FrmConsCpteGenerico>();
    f->Form_Load();
    if (casos.contains(QLatin1String("mostrar"))) Muestra(env.RutaBase(), *f);
    if (casos.contains(QLatin1String("estacionar"))) Estacionamiento(env.RutaBase());
    if (casos.contains(QLatin1String("imprimir"))) Impresiones(env.RutaBase(), env.Carpeta());
    // The form is destroyed before the start-up case, which times a separate process.
    f.reset();
    if (casos.contains(QLatin1String("arranque"))) Arranque(env.RutaBase());

    // Errors and messages reported during the run go to stderr; only errors make the exit code 1.
    for (const auto& e : env.respondedor.errores) std::fprintf(stderr, "error: %s\n", qPrintable(e.descripcion));
    for (const auto& m : env.respondedor.mensajes) std::fprintf(stderr, "mensaje: %s\n", qPrintable(m.texto));
    return env.respondedor.errores.isEmpty() ? 0 : 1;
}

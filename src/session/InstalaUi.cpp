/*
 * Connects the session's user-facing hooks to the desktop. It installs a responder that turns
 * Dialogos messages and errors into modal QMessageBox dialogs, a factory for ClsProgreso's
 * progress window, and Qt's own translations in Spanish. The responder checks
 * SinOperadorEnPantalla on every call, so a run without a widgets application, on the offscreen or
 * minimal platform, or with CI set writes to standard error instead of blocking in exec. The
 * progress window makes the same check when it is shown.
 */
#include "session/InstalaUi.h"

#include "session/ClsProgreso.h"
#include "session/Dialogos.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// True when there is no QApplication (e.g. a console QCoreApplication), on the offscreen or
// minimal platforms, or when CI is non-empty. In those cases a modal box would wait for nobody.
bool SinOperadorEnPantalla() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal") || !qEnvironmentVariableIsEmpty("CI");
}

namespace {

QMessageBox::Icon IconoQt(Dialogos::Icono i) {
    switch (i) {
    case Dialogos::Icono::Critico: return QMessageBox::Critical;
    case Dialogos::Icono::Pregunta: return QMessageBox::Question;
    case Dialogos::Icono::Exclamacion: return QMessageBox::Warning;
    case Dialogos::Icono::Informacion: return QMessageBox::Information;
    case Dialogos::Icono::Ninguno: break;
    }
    return QMessageBox::NoIcon;
}

class RespondedorEscritorio : public Dialogos::RespondedorMensajes, public Dialogos::RespondedorErrores {
public:
    int Responde(const Dialogos::Mensaje& m) override {
        if (SinOperadorEnPantalla()) return Dialogos::SinOperador(m);
        QMessageBox caja(IconoQt(m.icono), m.titulo, m.texto, QMessageBox::NoButton, QApplication::activeWindow());
        using B = Dialogos::Botones;
        // Maps each Qt button to the suite's answer value. The list order sets the order the
        // buttons are added and the initial default.
        struct Par { QMessageBox::StandardButton b; int r; };
        QList<Par> pares;
        switch (m.botones) {
        case B::Aceptar: pares = {{QMessageBox::Ok, Dialogos::Aceptar}}; break;
        case B::AceptarCancelar: pares = {{QMessageBox::Ok, Dialogos::Aceptar}, {QMessageBox::Cancel, Dialogos::Cancelar}}; break;
        case B::SiNo: pares = {{QMessageBox::Yes, Dialogos::Si}, {QMessageBox::No, Dialogos::No}}; break;
        case B::SiNoCancelar:
            pares = {{QMessageBox::Yes, Dialogos::Si}, {QMessageBox::No, Dialogos::No}, {QMessageBox::Cancel, Dialogos::Cancelar}};
            break;
        case B::AnularReintentarIgnorar:
            pares = {{QMessageBox::Abort, Dialogos::Anular}, {QMessageBox::Retry, Dialogos::Reintentar},
                     {QMessageBox::Ignore, Dialogos::Ignorar}};
            break;
        }
        for (const Par& p : pares) caja.addButton(p.b);
        // The first button is the default unless porDefecto matches another. For SiNo with
        // porDefecto No (7), Yes is set first and then replaced by No; with 0 nothing matches and
        // Yes stays.
        caja.setDefaultButton(pares.first().b);
        for (const Par& p : pares)
            if (p.r == m.porDefecto) caja.setDefaultButton(p.b);
        const auto pulsado = static_cast<QMessageBox::StandardButton>(caja.exec());
        for (const Par& p : pares)
            if (p.b == pulsado) return p.r;
        // Reached when exec returns no button from the list; the answer is then the same default a
        // box without a person gives.
        return Dialogos::RespuestaSinOperador(m.botones);
    }

    // Uses custom buttons and returns 4 and 5, the values of Reintentar and Ignorar that the error
    // trap acts on.
    int Responde(const Dialogos::ErrorInformado& e) override {
        if (SinOperadorEnPantalla()) return Dialogos::SinOperador(e);
        QMessageBox caja(QMessageBox::Critical, QStringLiteral("Taleruna - Error"),
                         QStringLiteral("Se produjo un error en %1.\n\nError %2: %3")
                             .arg(e.procedimiento.isEmpty() ? QStringLiteral("el programa") : e.procedimiento)
                             .arg(e.numero)
                             .arg(e.descripcion),
                         QMessageBox::NoButton, QApplication::activeWindow());
        QPushButton* reintentar = caja.addButton(QStringLiteral("&Reintentar"), QMessageBox::AcceptRole);
        QPushButton* ignorar = caja.addButton(QStringLiteral("&Ignorar"), QMessageBox::ActionRole);
        QPushButton* salir = caja.addButton(QStringLiteral("&Salir"), QMessageBox::RejectRole);
        // Salir is both default and escape, so Enter or Escape leaves rather than retrying.
        caja.setDefaultButton(salir);
        caja.setEscapeButton(salir);
        caja.exec();
        if (caja.clickedButton() == reintentar) return 4;
        if (caja.clickedButton() == ignorar) return 5;
        return 0;
    }
};

class VentanaProgreso : public VistaProgreso {
public:
    VentanaProgreso() {
        ventana_.setObjectName(QStringLiteral("FrmProgreso"));
        // CustomizeWindowHint with only the title hint drops the window's close, minimize and
        // maximize buttons.
        ventana_.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        ventana_.setMinimumWidth(420);
        auto* lay = new QVBoxLayout(&ventana_);
        for (int i = 0; i < 3; ++i) {
            lineas_[i] = new QLabel(&ventana_);
            lineas_[i]->setObjectName(QStringLiteral("lblLinea%1").arg(i + 1));
            lay->addWidget(lineas_[i]);
        }
        barra_ = new QProgressBar(&ventana_);
        // A range of 0 to 0 makes the bar a busy indicator with no count.
        barra_->setRange(0, 0);
        lay->addWidget(barra_);
    }
    void Muestra(const QString& titulo) override {
        ventana_.setWindowTitle(titulo);
        for (QLabel* l : lineas_) l->clear();
        // Also shown on the offscreen platform, where SinOperadorEnPantalla is true. On minimal,
        // or with CI set on another platform, the window stays hidden.
        if (!SinOperadorEnPantalla() || QGuiApplication::platformName() == QLatin1String("offscreen")) ventana_.show();
        // Lets the window paint while keeping clicks and keys out of every window during the work.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void Avanza(const QString& l1, const QString& l2, const QString& l3) override {
        // Repaint at most every 50 ms so a long staging is not slowed by the
        // window; the labels take the latest texts when it repaints (between
        // repaints nobody can see them).
        if (!reloj_.isValid() || reloj_.elapsed() > 50) {
            // The clock is invalid until the first paint, so the first call always paints; calls
            // within 50 ms of a paint leave the labels unchanged.
            lineas_[0]->setText(l1);
            lineas_[1]->setText(l2);
            lineas_[2]->setText(l3);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            reloj_.restart();
        }
    }
    void Oculta() override { ventana_.hide(); }

private:
    QDialog ventana_;
    // The labels and bar are children of ventana_, so Qt deletes them with the dialog.
    QLabel* lineas_[3]{};
    QProgressBar* barra_ = nullptr;
    QElapsedTimer reloj_;
};

// Widgets cannot be created without a QApplication, so no window is made then.
VistaProgreso* CreaVentanaProgreso() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    return new VentanaProgreso;
}

} // namespace

// Keeps a Spanish system locale with its country, and otherwise uses plain Spanish, so Qt's
// standard texts such as button labels come out in Spanish.
bool CargaTraduccionesQt() {
    if (!QCoreApplication::instance()) return false;
    QLocale idioma;
    if (idioma.language() != QLocale::Spanish) idioma = QLocale(QLocale::Spanish);
    // Static, so a second call removes and deletes the installed translator before installing a
    // new one; only one stays installed.
    static QTranslator* traductor = nullptr;
    if (traductor) {
        QCoreApplication::removeTranslator(traductor);
        delete traductor;
        traductor = nullptr;
    }
    // Parented to the application, so it is deleted with it if never replaced.
    auto* nuevo = new QTranslator(QCoreApplication::instance());
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Tries the qtbase catalog, then qt. If both fail, nothing is installed, and a translator from
    // an earlier call has already been removed.
    if (!nuevo->load(idioma, QStringLiteral("qtbase"), QStringLiteral("_"), carpeta) &&
        !nuevo->load(idioma, QStringLiteral("qt"), QStringLiteral("_"), carpeta)) {
        delete nuevo;
        return false;
    }
    QCoreApplication::installTranslator(nuevo);
    traductor = nuevo;
    return true;
}

void InstalaUi() {
    // Static, so it outlives every call; the previous responders returned by the setters are
    // dropped.
    static RespondedorEscritorio escritorio;
    Dialogos::EstableceRespondedorMensajes(&escritorio);
    Dialogos::EstableceRespondedorErrores(&escritorio);
    ClsProgreso::EstableceFabricaVista(&CreaVentanaProgreso);
}

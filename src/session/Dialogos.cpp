/*
 * Sends every message box and error dialog through whichever responder is installed, or, when none
 * is, writes one line to standard error and takes the default answer. Two file-local pointers hold
 * the responders in force. The setters swap a pointer and return the one it replaced.
 * RespondedorGuionado uses this to install itself on construction and restore the earlier pair on
 * destruction, so scripted responders nest when they are destroyed in reverse order.
 */
#include "session/Dialogos.h"

#include <cstdio>

namespace Dialogos {
namespace {
// Null means no responder is installed, so MsgBox and MuestraError fall back to SinOperador.
RespondedorMensajes* gMensajes = nullptr;
RespondedorErrores* gErrores = nullptr;

const char* NombreIcono(Icono i) {
    switch (i) {
    case Icono::Critico: return "Error";
    case Icono::Pregunta: return "Pregunta";
    case Icono::Exclamacion: return "Advertencia";
    case Icono::Informacion: return "Información";
    case Icono::Ninguno: break;
    }
    return "Mensaje";
}

// Folds line breaks into " / " so each message stays on one line of standard error. "\r\n" is
// replaced first so that a CR-LF break yields one separator, not two.
QString UnaLinea(QString t) {
    t.replace(QLatin1String("\r\n"), QLatin1String(" / "));
    t.replace(QLatin1Char('\n'), QLatin1String(" / "));
    t.replace(QLatin1Char('\r'), QLatin1String(" / "));
    return t;
}
} // namespace

// Where the buttons offer Cancelar or No, that is the answer, so a box with nobody at the screen
// never confirms; the abort/retry/ignore box answers Anular.
int RespuestaSinOperador(Botones b) {
    switch (b) {
    case Botones::Aceptar: return Aceptar;
    case Botones::AceptarCancelar: return Cancelar;
    case Botones::SiNo: return No;
    case Botones::SiNoCancelar: return Cancelar;
    case Botones::AnularReintentarIgnorar: return Anular;
    }
    return Aceptar;
}

int SinOperador(const Mensaje& m) {
    std::fprintf(stderr, "%s: %s: %s\n", NombreIcono(m.icono), qPrintable(UnaLinea(m.titulo)),
                 qPrintable(UnaLinea(m.texto)));
    std::fflush(stderr);
    return RespuestaSinOperador(m.botones);
}

int SinOperador(const ErrorInformado& e) {
    std::fprintf(stderr, "Error %d en %s: %s\n", e.numero, qPrintable(UnaLinea(e.procedimiento)),
                 qPrintable(UnaLinea(e.descripcion)));
    std::fflush(stderr);
    // 0 is neither retry (4) nor ignore (5), so the caller leaves.
    return 0;
}

int MsgBox(const QString& texto, Botones botones, Icono icono, const QString& titulo, int porDefecto) {
    const Mensaje m{texto, titulo, icono, botones, porDefecto};
    return gMensajes ? gMensajes->Responde(m) : SinOperador(m);
}

int MuestraError(const ErrorInformado& e) { return gErrores ? gErrores->Responde(e) : SinOperador(e); }

RespondedorMensajes* EstableceRespondedorMensajes(RespondedorMensajes* r) {
    auto* anterior = gMensajes;
    gMensajes = r;
    return anterior;
}

RespondedorErrores* EstableceRespondedorErrores(RespondedorErrores* r) {
    auto* anterior = gErrores;
    gErrores = r;
    return anterior;
}

// Installs this object as both responders and keeps the ones it replaced, which the destructor
// puts back.
RespondedorGuionado::RespondedorGuionado()
    : anteriorMensajes_(EstableceRespondedorMensajes(this)),
      anteriorErrores_(EstableceRespondedorErrores(this)) {}

RespondedorGuionado::~RespondedorGuionado() {
    EstableceRespondedorMensajes(anteriorMensajes_);
    EstableceRespondedorErrores(anteriorErrores_);
}

int RespondedorGuionado::Responde(const Mensaje& m) {
    mensajes.append(m);
    // Queued answers are taken front to back; once the queue is empty, the default for the buttons
    // is given, e.g. No for a SiNo box.
    if (!respuestasMensajes.isEmpty()) return respuestasMensajes.takeFirst();
    return RespuestaSinOperador(m.botones);
}

int RespondedorGuionado::Responde(const ErrorInformado& e) {
    errores.append(e);
    if (!respuestasErrores.isEmpty()) return respuestasErrores.takeFirst();
    return 0;
}

} // namespace Dialogos

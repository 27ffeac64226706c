#pragma once
// The shared plumbing of the station-like screens, a base next to the screen's
// own Qt class:
//
//   class frmAlgo : public QMainWindow, public FormularioKit {
//       frmAlgo() : FormularioKit(static_cast<QWidget&>(*this)) { ...
//           conectarAtendidos({{CmdGrabar, [this] { CmdGrabar_Click(); }}, ...});
//       }
//       bool eventFilter(QObject* o, QEvent* e) override {
//           if (teclaConsulta(e)) return true;   // F5
//           ...
//
// - atender(): an operator's action runs once at a time and is a wait (Espera.h):
//   the connection and the loads let window events run, and what the operator
//   does to the screen meanwhile is refused instead of reaching the action's
//   fields or starting it again; a failure no handler traps ends the action with
//   the suite's error box instead of ending the program; a screen that found it
//   showed what is no longer so (pantallaAlDia) shows it anew instead;
// - enfocar(): the focus to a control, as the screens' code asks for it;
// - the button-to-handler table (conectarAtendidos, or kit::ConectarBotones for a
//   dialog whose buttons need no guard);
// - ConfirmarBorrado(): the question before deleting, its Yes good only for what
//   the screen still shows;
// - ConsultarCampo(): the one F5 entry. It hands the screen and its active field
//   to the lookup installed with InstalarConsulta; without one, F5 does nothing.
//   campoAlAbrir() is the entry field the window opened on: the active field
//   until the operator moves the focus;
// - the entry fields of the screen's control array: campoPorDatos() finds one by
//   its data field, despacharCampo() hands a field's focus and key events to the
//   screen's txtfields_GotFocus / LostFocus / KeyDown / KeyPress handlers.
#include "platform/runtime/RuntimeError.h"
#include "platform/ui/Dialogs.h"
#include <QHash>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class QEvent;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace kit {

// A button and the handler its click runs.
struct BotonManejador {
    QPushButton* boton;
    std::function<void()> manejador;
};

// Connects each button's click to its handler, as it is (no guard).
void ConectarBotones(QObject* receptor, std::initializer_list<BotonManejador> tabla);

} // namespace kit

class FormularioKit {
public:
    // What F5 runs: the lookup for the screen's active field (nullptr when none).
    using Consulta = std::function<void(QWidget& formulario, QWidget* campo)>;

    explicit FormularioKit(QWidget& ventana);
    virtual ~FormularioKit() = default;
    FormularioKit(const FormularioKit&) = delete;
    FormularioKit& operator=(const FormularioKit&) = delete;

    // The lookup every screen's F5 runs (the lookup layer installs it at
    // start-up); an empty one restores "F5 does nothing".
    static void InstalarConsulta(Consulta consulta);

    // The F5 entry of the screen: the installed lookup on campoActivo().
    virtual void ConsultarCampo();

    // The default question before a delete, answered Yes or No.
    static const QString kPreguntaBorrado; // "Esta seguro de borrar el registro seleccionado?"
    // Asks before deleting ("Atencion"); true when answered Yes. A Yes holds only
    // for what the screen still shows: pantallaAlDia is asked again after the
    // answer (while the operator read the question another program may have put
    // the database back, and a row recorded since in the place of the one chosen
    // can look just like it); a screen put right instead ends the operator's act
    // there (LeaveProcedure, which atender() and runSteps() take as a quiet end):
    // nothing chosen on the screen as it was is done, not even what a No does.
    bool ConfirmarBorrado(const QString& pregunta = kPreguntaBorrado, int botones = ui::vbYesNo | ui::vbQuestion);

    // The suite's error dialog (Retry runs the failed step again, Ignore goes on),
    // as the handler of a procedure's steps.
    static int dialogoError(const RuntimeError& error);

protected:
    // Runs an operator's action unless another is running; LeaveProcedure ends it
    // quietly, any other failure with the suite's error box (OK, critical).
    void atender(const std::function<void()>& accion);
    bool ocupado() const { return m_ocupado; }
    // Asked by atender() before each operator's action: false when the screen
    // was not showing what its data holds and has been put right instead (loaded
    // again, the operator told). The action, chosen on what the screen showed
    // before, is then not run: the operator sees the screen as it is now and
    // acts again. A screen that shows nothing read from elsewhere is always right.
    virtual bool pantallaAlDia() { return true; }

    // The focus to `control` while the window is on screen and the control
    // enabled; a request before the window shows does nothing, so the window
    // opens on the first control of its tab order.
    void enfocar(QWidget* control);
    // ... back to a field whose text a check refused, its text selected whole:
    // the operator's next entry replaces it, never runs on from it (the keyboard
    // comes back to it from the box without the focus event that selects it).
    void enfocarRechazado(QWidget* control);

    // Each button's click runs its handler under atender().
    void conectarAtendidos(std::initializer_list<kit::BotonManejador> tabla);

    // In the screen's event filter: F5 runs ConsultarCampo under atender() and is
    // consumed (the screen sees its keys before its controls).
    bool teclaConsulta(QEvent* evento);

    // The field F5 looks up: the focused control unless the screen says otherwise.
    virtual QWidget* campoActivo() const;

    // What a key that confirms an entry field (Enter, Esc, Up, Down:
    // AyudanteCampos::EsTeclaConfirmar) does, the same on every screen that
    // hands its fields' KeyDown here. It confirms the field: `confirmar` runs
    // under atender() and says whether the field was taken; a field taken moves
    // on when `seMueve` (a field whose routine does not put the keyboard
    // elsewhere itself), as SiguienteCampo does: Enter and Down to the next
    // field, Up to the one before, Esc nowhere. A field whose confirmation
    // records and prints (`graba`: the weight in KILOS of a weighing station) is
    // confirmed by Enter alone: Up and Down there only move between the fields,
    // as they do from the others, and Esc leaves it as it is; neither runs
    // `confirmar`, so neither records. Other keys do nothing here.
    void confirmarCampo(int KeyCode, bool graba, bool seMueve, const std::function<bool()>& confirmar);

    // The member of `campos` whose data field is `nombre` (any letter case).
    // Each name is looked up once: the data fields are set when the screen is
    // built and never change. A name no member has throws error 340.
    QLineEdit* campoPorDatos(const std::vector<QLineEdit*>& campos, const QString& nombre) const;
    // The same for a screen whose fields may lack one: nullptr instead of the error.
    QLineEdit* campoPorDatosSiHay(const std::vector<QLineEdit*>& campos, const QString& nombre) const;

    // The classic events of an entry field of the control array, each with the
    // field's index. A handler left empty is not called.
    struct EventosCampo {
        std::function<void(int Index)> gotFocus;
        std::function<void(int Index)> lostFocus;
        std::function<void(int Index, int KeyCode, int Shift)> keyDown;
        std::function<void(int Index, int& KeyAscii)> keyPress;
        // Every focus the field gets, also the one the window gives back.
        std::function<void(int Index)> focoRecibido;
        // A key let go (not its auto-repeat).
        std::function<void(int Index, int KeyCode, int Shift)> keyUp;
        // Esc is left to the screen (its cancel button): the field's handlers never see it.
        bool escDeLaPantalla = false;
        // Every focus the field loses, also to another window (the one
        // focoRecibido sees given back).
        std::function<void(int Index)> focoPerdido = nullptr;
    };
    // In the screen's event filter: when `watched` is a member of `campos`, the
    // focus the operator gives or takes and its keys go to `eventos`
    // (kit::EntregarTecla), but for the repeats of a key that confirms a field
    // held down, which go nowhere. True when the event was consumed.
    static bool despacharCampo(QObject* watched, QEvent* evento, const std::vector<QLineEdit*>& campos,
                               const EventosCampo& eventos);
    // The entry field that had the focus when the window was last shown (nullptr
    // when the focus went elsewhere); a screen whose handlers track the field the
    // operator focused takes it until the operator has focused one.
    QLineEdit* campoAlAbrir() const;

    QWidget& ventana() const { return m_ventana; }

private:
    QWidget& m_ventana;
    bool m_ocupado = false;
    mutable QHash<QString, int> m_indiceCampo; // campoPorDatos(), by name
    class FocoAlAbrir;
    const FocoAlAbrir* m_focoAlAbrir; // a child of the window
};

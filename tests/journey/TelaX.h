#pragma once
// A program's windows on a real X server, as a person meets them: found by title among the
// windows of one process, given the keyboard focus, sent keys and text through xdotool, and read
// back from the server's own pixels (import), never from a widget's grab.

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace pe::teste {

// Share of white pixels and count of dark pixels in a band of an image.
struct Amostra {
    double branco = 0;
    int escuros = 0;
};
Amostra amostrar(const QImage& imagem, const QRect& faixa);

// Stops a program the journey started, if it still runs, when the object goes.
class EncerrarAoSair {
public:
    explicit EncerrarAoSair(QProcess& processo) : processo_(processo) {}
    ~EncerrarAoSair();
    EncerrarAoSair(const EncerrarAoSair&) = delete;
    EncerrarAoSair& operator=(const EncerrarAoSair&) = delete;

private:
    QProcess& processo_;
};

class TelaX {
public:
    // Windows are looked for among those of process `pid` only.
    TelaX(QString tela, qint64 pid);

    // Runs an X tool on the display; its standard output, trimmed.
    QString rodar(const QString& programa, const QStringList& argumentos, int espera = 20000);
    // The first visible window of the program with exactly this title, waiting for it.
    QString janela(const QString& titulo, int espera = 20000);
    bool existe(const QString& titulo);
    // Where the window's contents are on the screen.
    QRect geometria(const QString& id);
    QSize tamanhoTela();
    void focar(const QString& id);
    void teclas(const QStringList& teclas);
    void digitar(const QString& texto);
    // What the X server shows of a window now.
    QImage captura(const QString& id);
    void guardarTela(const QString& nome);
    // Keeps the whole screen beside the test as <prefixo>_<etapa>.png for a person to look at;
    // the failure message naming the step and that file.
    QByteArray registrarFalha(const char* prefixo, const char* etapa);

private:
    QString procurar(const QString& titulo, bool esperar, int espera);

    QString tela_;
    QString pid_;
};

} // namespace pe::teste

// Reads the journeys' X display into `tela`; skips the test without one and fails when the X
// tools the journeys drive it with are missing.
#define PREPARAR_TELA_JORNADA(tela)                                                                \
    do {                                                                                           \
        tela = qEnvironmentVariable("PE_TEST_DISPLAY");                                            \
        if (tela.isEmpty())                                                                        \
            QSKIP("PE_TEST_DISPLAY is not set: no X server for the journey (scripts/test.sh "      \
                  "starts one)");                                                                  \
        for (const char* programa : {"xdotool", "import"})                                         \
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(programa)).isEmpty(),           \
                     programa);                                                                    \
    } while (false)

// Fails the test at step `etapa` when `condicao` does not hold, keeping the screen as it was.
#define CONFERIR_NA_TELA(x, prefixo, condicao, etapa)                                              \
    do {                                                                                           \
        if (!(condicao)) {                                                                         \
            const QByteArray mensagemFalha = (x).registrarFalha(prefixo, etapa);                   \
            QFAIL(mensagemFalha.constData());                                                      \
        }                                                                                          \
    } while (false)

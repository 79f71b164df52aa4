/*
 * Drives and inspects a program's windows from outside, by running command line tools against an X
 * display. A title becomes a window id through janela, and that id is what the focus, geometry and
 * capture calls take. Keys and text go to whichever window holds the focus, so focar comes before
 * them. Each call blocks until its tool ends or its time runs out, and failure shows as an empty
 * or invalid result.
 */
#include "TelaX.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

namespace pe::teste {

EncerrarAoSair::~EncerrarAoSair() {
    if (processo_.state() == QProcess::NotRunning)
        return;
    // Asks first and kills only after five seconds. The process is held by reference, so it must
    // be declared before this guard and outlive it.
    processo_.terminate();
    if (!processo_.waitForFinished(5000))
        processo_.kill();
    // Collects the process after a kill; returns at once if it had already ended.
    processo_.waitForFinished();
}

namespace {

// Paper and the grids' background against the windows' grey.
bool branco(QRgb cor) {
    return qRed(cor) > 245 && qGreen(cor) > 245 && qBlue(cor) > 245;
}

} // namespace

// Takes every second pixel both ways, so escuros is about a quarter of the real count: a 100 by 20
// band gives 50 x 10 = 500 samples. The band is clipped to the image, and an empty overlap gives
// zeros.
Amostra amostrar(const QImage& imagem, const QRect& faixa) {
    Amostra a;
    int total = 0;
    int brancos = 0;
    const QRect area = faixa.intersected(imagem.rect());
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QRgb cor = imagem.pixel(x, y);
            ++total;
            brancos += branco(cor);
            a.escuros += qGray(cor) < 100;
        }
    }
    a.branco = total ? double(brancos) / total : 0;
    return a;
}

TelaX::TelaX(QString tela, qint64 pid) : tela_(std::move(tela)), pid_(QString::number(pid)) {}

QString TelaX::rodar(const QString& programa, const QStringList& argumentos, int espera) {
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DISPLAY"), tela_);
    p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    // A tool that cannot start or overruns espera gives an empty string, the same as one that
    // prints nothing.
    if (!p.waitForFinished(espera)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString TelaX::janela(const QString& titulo, int espera) {
    return procurar(titulo, true, espera).section(QLatin1Char('\n'), 0, 0);
}

bool TelaX::existe(const QString& titulo) {
    // Does not wait for a match, so it answers for this moment and a missing window costs no long
    // delay.
    return !procurar(titulo, false, 20000).isEmpty();
}

QRect TelaX::geometria(const QString& id) {
    // "X=..", "Y=..", "WIDTH=..", "HEIGHT=.." lines among others.
    const QStringList linhas =
        rodar(QStringLiteral("xdotool"),
              {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id})
            .split(QLatin1Char('\n'));
    // The equals sign is part of the match, so "WIDTH=640" gives 640 for WIDTH only. A missing
    // line gives -1, and a size of -1 makes the rectangle invalid.
    const auto valor = [&linhas](const char* nome) {
        for (const QString& linha : linhas) {
            if (linha.startsWith(QLatin1String(nome) + QLatin1Char('=')))
                return linha.section(QLatin1Char('='), 1).toInt();
        }
        return -1;
    };
    return QRect(valor("X"), valor("Y"), valor("WIDTH"), valor("HEIGHT"));
}

QSize TelaX::tamanhoTela() {
    // "1280 1024"
    const QStringList medidas =
        rodar(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")})
            .split(QLatin1Char(' '));
    return medidas.size() == 2 ? QSize(medidas.at(0).toInt(), medidas.at(1).toInt()) : QSize();
}

void TelaX::focar(const QString& id) {
    rodar(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    QTest::qWait(300);
}

void TelaX::teclas(const QStringList& teclas) {
    rodar(QStringLiteral("xdotool"),
          QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} +
              teclas);
    QTest::qWait(300);
}

void TelaX::digitar(const QString& texto) {
    rodar(QStringLiteral("xdotool"),
          {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), texto});
    QTest::qWait(300);
}

QImage TelaX::captura(const QString& id) {
    // Not run through rodar, which decodes and trims the output as text and would spoil the PNG
    // bytes.
    QProcess p;
    p.start(QStringLiteral("import"), {QStringLiteral("-display"), tela_, QStringLiteral("-window"),
                                       id, QStringLiteral("png:-")});
    if (!p.waitForFinished(20000))
        return {};
    return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

void TelaX::guardarTela(const QString& nome) {
    captura(QStringLiteral("root")).save(nome);
}

QByteArray TelaX::registrarFalha(const char* prefixo, const char* etapa) {
    const QString arquivo = QDir::current().absoluteFilePath(
        QStringLiteral("%1_%2.png").arg(QLatin1String(prefixo), QLatin1String(etapa)));
    guardarTela(arquivo);
    return QStringLiteral("%1 (tela em %2)").arg(QLatin1String(etapa), arquivo).toUtf8();
}

QString TelaX::procurar(const QString& titulo, bool esperar, int espera) {
    // --all requires the process and the title to match together. Escaping and anchoring make the
    // title literal and whole, so "Relatorio" does not find "Relatorio 2".
    QStringList argumentos{QStringLiteral("search"),
                           QStringLiteral("--all"),
                           QStringLiteral("--onlyvisible"),
                           QStringLiteral("--pid"),
                           pid_,
                           QStringLiteral("--name"),
                           QLatin1Char('^') + QRegularExpression::escape(titulo) +
                               QLatin1Char('$')};
    if (esperar)
        argumentos.insert(1, QStringLiteral("--sync"));
    return rodar(QStringLiteral("xdotool"), argumentos, espera);
}

} // namespace pe::teste

// The folders are layers: an #include "folder/file.h" may only reach the folder itself or one
// that the table below lets it use, and no chain of includes leads from a folder back to itself.
// Reads every .h, .cpp and .c of the source tree named by PE_SOURCE_DIR.

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

struct Camada {
    QString pasta;
    QStringList usa;
};

// Bottom to top; each folder may include itself and the folders it lists.
const QList<Camada> camadas = [] {
    const QString base = QStringLiteral("base"), mapping = QStringLiteral("mapping"),
                  erp = QStringLiteral("erp"), report = QStringLiteral("framework/report"),
                  session = QStringLiteral("session"), framework = QStringLiteral("framework"),
                  search = QStringLiteral("search"), reports = QStringLiteral("reports"),
                  module = QStringLiteral("module"), criacao = QStringLiteral("erp/criacao"),
                  demo = QStringLiteral("erp/demo"), comandos = QStringLiteral("tools/preembarque"),
                  tests = QStringLiteral("tests");
    const QStringList modulo = {base, mapping, erp, report, session, framework, search, reports};
    const QStringList abaixoFerramentas = modulo + QStringList{module, criacao, demo};
    const QStringList abaixoTestes =
        abaixoFerramentas + QStringList{comandos, QStringLiteral("tools/erp-host"),
                                        QStringLiteral("tools/pesquisa-demo")};
    return QList<Camada>{
        {base, {}},
        {mapping, {base}},
        {erp, {base}},
        {report, {base}},
        {session, {base, erp}},
        {framework, {base, report}},
        {search, {base, session, framework}},
        {reports, {base, session, framework, report}},
        {module, modulo},
        {criacao, {base, erp}},
        {demo, {base, erp, criacao}},
        {comandos, abaixoFerramentas},
        // The other tools reach each other only through the command's subcommand library.
        {QStringLiteral("tools/erp-host"), abaixoFerramentas + QStringList{comandos}},
        {QStringLiteral("tools/pesquisa-demo"), abaixoFerramentas + QStringList{comandos}},
        {tests, abaixoTestes},
        {QStringLiteral("bench"), abaixoTestes + QStringList{tests}},
        {QStringLiteral("fuzz"), abaixoFerramentas},
    };
}();

// The layer of a file of the tree (path relative to the root), or empty when none holds it.
QString camadaDe(const QString& caminho) {
    QString melhor;
    for (const Camada& c : camadas)
        if (caminho.startsWith(c.pasta + QLatin1Char('/')) && c.pasta.size() > melhor.size())
            melhor = c.pasta;
    return melhor;
}

const Camada* camada(const QString& pasta) {
    for (const Camada& c : camadas)
        if (c.pasta == pasta)
            return &c;
    return nullptr;
}

struct Inclusao {
    QString de, para; // files, relative to the root
};

// Every #include "a/b.h" of the tree's sources; an include without a folder stays in its own.
QList<Inclusao> inclusoes(QStringList* arquivos = nullptr) {
    const QString raiz = qEnvironmentVariable("PE_SOURCE_DIR");
    static const QRegularExpression diretiva(
        QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+/[^"]+)")re"),
        QRegularExpression::MultilineOption);
    QList<Inclusao> resultado;
    QDirIterator it(raiz, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.c")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = QDir(raiz).relativeFilePath(it.next());
        if (caminho.startsWith(QLatin1String("build")) || caminho.startsWith(QLatin1Char('.')))
            continue;
        if (arquivos)
            *arquivos << caminho;
        QFile arquivo(it.filePath());
        if (!arquivo.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(caminho));
        const QString texto = QString::fromUtf8(arquivo.readAll());
        for (auto m = diretiva.globalMatch(texto); m.hasNext();)
            resultado.append({caminho, m.next().captured(1)});
    }
    return resultado;
}

// A cycle of the graph as "a -> b -> a", or empty when there is none.
QString ciclo(const QHash<QString, QSet<QString>>& grafo) {
    QHash<QString, int> estado; // 1 on the path, 2 done
    QStringList caminho;
    std::function<QString(const QString&)> visitar = [&](const QString& no) -> QString {
        estado[no] = 1;
        caminho << no;
        for (const QString& proximo : grafo.value(no)) {
            if (estado.value(proximo) == 1)
                return (caminho.mid(caminho.indexOf(proximo)) << proximo)
                    .join(QLatin1String(" -> "));
            if (estado.value(proximo) == 0)
                if (const QString achado = visitar(proximo); !achado.isEmpty())
                    return achado;
        }
        caminho.removeLast();
        estado[no] = 2;
        return {};
    };
    for (auto it = grafo.begin(); it != grafo.end(); ++it)
        if (estado.value(it.key()) == 0)
            if (const QString achado = visitar(it.key()); !achado.isEmpty())
                return achado;
    return {};
}

} // namespace

class TstCamadas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QFile::exists(qEnvironmentVariable("PE_SOURCE_DIR") + QLatin1String("/module")),
                 "PE_SOURCE_DIR does not name the source tree");
    }

    void todoArquivoTemCamada() {
        QStringList arquivos;
        inclusoes(&arquivos);
        QVERIFY(arquivos.size() > 100);
        QStringList semCamada;
        for (const QString& a : arquivos)
            if (camadaDe(a).isEmpty())
                semCamada << a;
        QVERIFY2(semCamada.isEmpty(), qPrintable(QStringLiteral("files in no layer: ") +
                                                 semCamada.join(QLatin1String(", "))));
    }

    void inclusoesSeguemATabela_data() {
        QTest::addColumn<QString>("pasta");
        for (const Camada& c : camadas)
            QTest::newRow(qPrintable(c.pasta)) << c.pasta;
    }
    void inclusoesSeguemATabela() {
        QFETCH(QString, pasta);
        const Camada* c = camada(pasta);
        QStringList proibidas;
        for (const Inclusao& i : inclusoes()) {
            if (camadaDe(i.de) != pasta)
                continue;
            const QString alvo = camadaDe(i.para);
            if (alvo != pasta && !c->usa.contains(alvo))
                proibidas << i.de + QLatin1String(" includes ") + i.para + QLatin1String(" (") +
                                 (alvo.isEmpty() ? QStringLiteral("no layer") : alvo) +
                                 QLatin1Char(')');
        }
        QVERIFY2(proibidas.isEmpty(), qPrintable(proibidas.join(QLatin1Char('\n'))));
    }

    // The table itself is bottom to top, and so is the tree's include graph between folders.
    void semCicloEntrePastas() {
        QHash<QString, QSet<QString>> tabela;
        for (const Camada& c : camadas)
            for (const QString& usada : c.usa) {
                QVERIFY2(camada(usada), qPrintable(c.pasta + QLatin1String(" uses ") + usada));
                tabela[c.pasta].insert(usada);
            }
        QCOMPARE(ciclo(tabela), QString());

        QHash<QString, QSet<QString>> arvore;
        for (const Inclusao& i : inclusoes())
            if (const QString de = camadaDe(i.de), para = camadaDe(i.para); de != para)
                arvore[de].insert(para);
        QCOMPARE(ciclo(arvore), QString());
    }
};

QTEST_GUILESS_MAIN(TstCamadas)
#include "tst_camadas.moc"

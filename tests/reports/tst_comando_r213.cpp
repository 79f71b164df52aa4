// "preembarque r213": the JSON and CSV it writes, and how it refuses bad input.

#include "BancoTeste.h"
#include "ErroCapturado.h"
#include "FixtureR213.h"
#include "SessaoTeste.h"
#include "tools/preembarque/ComandoR213.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using pe::Dialeto;
using pe::teste::BancoTeste;
using pe::teste::ErroCapturado;

namespace {

// Runs the r213 command inside the test process and compares its exit status, its standard error
// and the file it writes. Each test creates a database, then an Ambiente on it, which loads the
// fixture, grants access to company 1 and writes the login file the command is given. The output
// path lies in a temporary folder and is only a name until a run writes there, so a refused run
// can be checked for leaving no file. Status 0 is success, 1 a failure told in one line, 2 a wrong
// call followed by the help.
class Ambiente {
public:
    explicit Ambiente(const BancoTeste& banco)
        : senhaPapel_("PREEMBARQUE_ROLE_PASSWORD", banco.senhaPapel().toUtf8()) {
        pe::teste::criarFixtureR213(banco);
        // Company 1 is the only one granted here; the row of entradaInvalida without permission
        // relies on company 2 being left out.
        banco.concederEmpresa(1);
        login_ = pe::teste::gravarLogin(pasta_, banco, QString());
        // qFatal ends the program. A QVERIFY here would merely leave the constructor, and the test
        // would go on without a login.
        if (login_.isEmpty())
            qFatal("login file");
    }
    QString login() const { return login_; }
    QString saida() const { return pasta_.filePath(QStringLiteral("saida")); }

    int executar(const QStringList& opcoes) const {
        // The list starts with the program and subcommand names, as on a real command line; the
        // options follow.
        return pe::ferramenta::comandoR213(QStringList{"preembarque", "r213"} + opcoes);
    }

private:
    pe::teste::VariavelAmbiente senhaPapel_;
    QTemporaryDir pasta_;
    QString login_;
};

// A file that cannot be opened gives the same empty array as an empty one, so a missing output
// surfaces when its content is compared.
QByteArray ler(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

} // namespace

class TstComandoR213 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void json_data() { pe::teste::adicionarDialetos(); }
    void json();
    void csv();
    void entradaInvalida_data();
    void entradaInvalida();
    void saidaEspecial_data();
    void saidaEspecial();
    void semEmbarqueNoPapel();
};

void TstComandoR213::json() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    const Ambiente ambiente(banco);

    QCOMPARE(ambiente.executar({"--login", ambiente.login(), "--empresa", "1", "--data",
                                "12/12/2026", "--destino", "10", "--json", ambiente.saida()}),
             0);
    const QJsonDocument documento = QJsonDocument::fromJson(ler(ambiente.saida()));
    const QJsonArray grupos = documento.object().value("grupos").toArray();
    // One group per master row, not per product: picanha is shipped in two orders and acém in one.
    // On paper the two picanha rows share a group.
    QCOMPARE(grupos.size(), 3);
    const QJsonObject primeiro = grupos.first().toObject();
    // QJsonObject returns its keys sorted, so this checks which keys exist, not the order in which
    // they were written.
    QCOMPARE(primeiro.keys(), QStringList({"mestre", "registros"}));
    const QJsonObject mestre = primeiro.value("mestre").toObject();
    QCOMPARE(mestre.size(), 11);
    // Codes are written as JSON numbers, while dates are ISO strings, unlike the dd/mm/yyyy form
    // the --data option takes.
    QCOMPARE(mestre.value("AGRUPAMENTO"), QJsonValue(100));
    QCOMPARE(mestre.value("SIF"), QJsonValue(1234));
    QCOMPARE(mestre.value("DATA_EMBARQUE"), QJsonValue("2026-12-12"));
    QCOMPARE(mestre.value("QUANTIDADE_CAIXA_TOTAL"), QJsonValue("3 Caixas"));
    QCOMPARE(mestre.value("USUARIO"), QJsonValue(banco.usuario().toUpper()));
    const QJsonArray registros = primeiro.value("registros").toArray();
    QCOMPARE(registros.size(), 7);
    const QJsonObject abate = registros.at(2).toObject();
    QCOMPARE(abate.size(), 12);
    QCOMPARE(abate.value("TIPO_RELATORIO"), QJsonValue(4));
    QCOMPARE(abate.value("REVISAO_REGISTRO"), QJsonValue("2026-12-10"));
    // The weight is a string with a decimal comma, not a JSON number, and VOLUMES holds a dash as
    // text.
    QCOMPARE(abate.value("HABILITADO"), QJsonValue("3,5"));
    QCOMPARE(abate.value("VOLUMES"), QJsonValue("-"));

    // No shipment on that day: an empty result, and still a success.
    QCOMPARE(ambiente.executar({"--login", ambiente.login(), "--empresa", "1", "--data",
                                "13/12/2026", "--destino", "10", "--json", ambiente.saida()}),
             0);
    // The same file held three groups before, so this also shows that it was overwritten. A
    // missing key would give an undefined value, which is not equal to an empty array.
    QCOMPARE(QJsonDocument::fromJson(ler(ambiente.saida())).object().value("grupos"),
             QJsonValue(QJsonArray()));
}

// A run that finds nothing puts no blank sheet on paper: one line says so, exit 1, no file.
void TstComandoR213::semEmbarqueNoPapel() {
    const BancoTeste banco(Dialeto::Sqlite);
    const Ambiente ambiente(banco);
    ErroCapturado erro;
    // The same search with --json succeeds with an empty list; with --pdf it counts as a failure.
    QCOMPARE(ambiente.executar({"--login", ambiente.login(), "--empresa", "1", "--data",
                                "13/12/2026", "--destino", "10", "--pdf", ambiente.saida()}),
             1);
    QCOMPARE(erro.texto(), QStringLiteral("preembarque r213: Nenhum embarque encontrado para a "
                                          "empresa 1, data 13/12/2026 e destino 10.\n"));
    QVERIFY(!QFile::exists(ambiente.saida()));
}

void TstComandoR213::csv() {
    const BancoTeste banco(Dialeto::Sqlite);
    const Ambiente ambiente(banco);
    QCOMPARE(
        ambiente.executar({"--login", ambiente.login(), "--empresa", "1", "--data", "12/12/2026",
                           "--destino", "10", "--pedido", "500", "--csv", ambiente.saida()}),
        0);
    // The option --pedido 500 drops the second picanha order, so its seven lines appear once here.
    // The pieces are trimmed before comparing, which removes a carriage return if there is one.
    const QList<QByteArray> linhas = ler(ambiente.saida()).split('\n');
    // Heading, seven picanha rows, two acém rows, and the empty piece after the last break.
    QCOMPARE(linhas.size(), 11);
    QVERIFY(linhas.first().startsWith("AGRUPAMENTO;ESTABELECIMENTO;LOCALIZACAO;SIF;"));
    QVERIFY(linhas.first().trimmed().endsWith(";HABILITADO;NAO_HABILITADO;RESULTADO_CONFERENCIA"));
    // Skips the first eleven fields, the master columns, and compares the twelve of the check
    // line, the same slaughter row that json() reads at index 2. Values with a decimal comma need
    // no quotes because the separator is a semicolon.
    QCOMPARE(QString::fromUtf8(linhas.at(3).trimmed()).section(';', 11),
             QString("4;Conferência Abate;2026-12-10;1234-001-101226;-;-;-;-;4;3,5;,5;C"));
}

void TstComandoR213::entradaInvalida_data() {
    QTest::addColumn<QStringList>("opcoes");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("status"); // 1 a failure, 2 a wrong call (the help follows)
    const QStringList dia{"--data", "12/12/2026"};
    QTest::newRow("empresa desconhecida")
        << (QStringList{"--empresa", "99", "--destino", "10"} + dia) << "empresa desconhecida" << 1;
    // The message is the same as for the unknown company 99, so the answer does not tell the two
    // cases apart.
    QTest::newRow("empresa sem permissao")
        << (QStringList{"--empresa", "2", "--destino", "10"} + dia) << "empresa desconhecida" << 1;
    QTest::newRow("sem destino") << (QStringList{"--empresa", "1"} + dia) << "falta --destino" << 2;
    QTest::newRow("destino desconhecido")
        << (QStringList{"--empresa", "1", "--destino", "77"} + dia) << "destino desconhecido" << 1;
    QTest::newRow("data invalida")
        << QStringList{"--empresa", "1", "--data", "31/02/2026", "--destino", "10"}
        << "data inválida" << 2;
    QTest::newRow("data em outro formato")
        << QStringList{"--empresa", "1", "--data", "2026-12-12", "--destino", "10"}
        << "data inválida" << 2;
    QTest::newRow("empresa nao numerica")
        << (QStringList{"--empresa", "um", "--destino", "10"} + dia) << "--empresa" << 2;
    // Values that would run and find nothing, or another shipment than the one asked for.
    QTest::newRow("empresa fracionaria")
        << (QStringList{"--empresa", "1,5", "--destino", "10"} + dia) << "--empresa" << 2;
    QTest::newRow("ano negativo") << QStringList{"--empresa",   "1",         "--data",
                                                 "04/12/-2026", "--destino", "10"}
                                  << "data inválida" << 2;
    QTest::newRow("pedido negativo")
        << (QStringList{"--empresa", "1", "--destino", "10", "--pedido", "-1"} + dia) << "--pedido"
        << 2;
    QTest::newRow("destino com sinal")
        << (QStringList{"--empresa", "1", "--destino", "+10"} + dia) << "--destino" << 2;
    // --servidor-ausente is a marker for the test itself, which removes it before calling the
    // command.
    QTest::newRow("banco inacessivel")
        << (QStringList{"--empresa", "1", "--destino", "10", "--servidor-ausente"} + dia)
        << "erp.sqlite" << 1;
}

void TstComandoR213::entradaInvalida() {
    QFETCH(QStringList, opcoes);
    QFETCH(QString, mensagem);
    QFETCH(int, status);
    const BancoTeste banco(Dialeto::Sqlite);
    const Ambiente ambiente(banco);
    QString login = ambiente.login();
    // removeAll returns how many markers it took out. The replacement login points to a database
    // in a folder that does not exist, and has its own file name so that the check for a missing
    // output still holds.
    if (opcoes.removeAll("--servidor-ausente") > 0) {
        login = ambiente.saida() + ".login";
        QFile arquivo(login);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("SERVER NAME=sqlite:/nao/existe/erp.sqlite\nUSER NAME=x\nPASSWORD=y\n");
    }
    ErroCapturado erro;
    const int saida =
        ambiente.executar(QStringList{"--login", login, "--json", ambiente.saida()} + opcoes);
    const QString texto = erro.texto();
    QCOMPARE(saida, status);
    QVERIFY(!QFile::exists(ambiente.saida()));
    const QString primeira = texto.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(primeira.startsWith("preembarque r213: ") && primeira.contains(mensagem),
             qPrintable(texto));
    // A failure prints its message and nothing else, hence exactly one line break; a wrong call
    // has the usage text from the second line on.
    if (status == 1)
        QCOMPARE(texto.count(QLatin1Char('\n')), 1);
    else
        QVERIFY2(texto.section(QLatin1Char('\n'), 1).contains("Uso: preembarque r213"),
                 qPrintable(texto));
}

// Where the output goes: devices stay devices, a failing standard output is an error, another
// user's link in a shared folder is not followed.
void TstComandoR213::saidaEspecial_data() {
    QTest::addColumn<QString>("formato");
    // Here destino is the kind of place the output goes to, turned into a path by the test, not
    // the command's --destino option.
    QTest::addColumn<QString>("destino");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("csv num dispositivo") << "--csv"
                                         << "dispositivo" << 0 << "";
    QTest::newRow("json num dispositivo") << "--json"
                                          << "dispositivo" << 0 << "";
    QTest::newRow("pdf num dispositivo") << "--pdf"
                                         << "dispositivo" << 0 << "";
    // The expected text is taken from strerror at run time, so it follows the system's own wording
    // for a full device.
    QTest::newRow("saida padrao cheia")
        << "--csv"
        << "saida-cheia" << 1 << QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("saida padrao fechada")
        << "--json"
        << "saida-fechada" << 1 << QString::fromLocal8Bit(std::strerror(EBADF));
    QTest::newRow("link de outro usuario") << "--csv"
                                           << "link-de-outro" << 1 << "link simbólico";
}

void TstComandoR213::saidaEspecial() {
    QFETCH(QString, formato);
    QFETCH(QString, destino);
    QFETCH(int, status);
    QFETCH(QString, mensagem);
    const BancoTeste banco(Dialeto::Sqlite);
    const Ambiente ambiente(banco);
    QTemporaryDir raiz;
    const QString alvo = raiz.filePath("alvo");
    // Creates the empty file the link will point to; the last check of the test requires it to be
    // still empty.
    QVERIFY(QFile(alvo).open(QIODevice::WriteOnly));
    QString caminho = destino;
    int saidaPadrao = -1;
    if (destino == "saida-cheia" || destino == "saida-fechada") {
        caminho = "-";
        // A closed standard output reads as a descriptor open for reading only, as main()
        // leaves it.
        saidaPadrao = destino == "saida-cheia" ? ::open("/dev/full", O_WRONLY)
                                               : ::open("/dev/null", O_RDONLY);
    } else if (destino == "dispositivo") {
        // A private null device: a fault must not replace the system's /dev/null.
        if (::geteuid() != 0)
            QSKIP("device nodes can only be made by root");
        caminho = raiz.filePath("null");
        // Character device 1, 3 is the null device on Linux.
        QCOMPARE(::mknod(QFile::encodeName(caminho).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    } else if (destino == "link-de-outro") {
        if (::geteuid() != 0)
            QSKIP("a link owned by another user can only be made by root");
        const QString compartilhada = raiz.filePath("tmp");
        QVERIFY(QDir().mkdir(compartilhada));
        // Makes the folder writable by all with the sticky bit, like /tmp. The mode is set
        // separately because mkdir's is reduced by the umask.
        QCOMPARE(::chmod(QFile::encodeName(compartilhada).constData(), 01777), 0);
        caminho = compartilhada + "/r213.csv";
        QVERIFY(QFile::link(alvo, caminho));
        // lchown changes the owner of the link itself; chown would follow it and change the
        // target.
        QCOMPARE(::lchown(QFile::encodeName(caminho).constData(), 65534, 65534), 0);
    }

    ErroCapturado erro;
    // Keeps the real standard output so that it can be put back right after the run. No check may
    // come in between: a failing one returns at once, and the test log would go on into the
    // replaced descriptor.
    const int salvo = ::dup(STDOUT_FILENO);
    if (saidaPadrao >= 0)
        ::dup2(saidaPadrao, STDOUT_FILENO);
    const int resultado =
        ambiente.executar({"--login", ambiente.login(), "--empresa", "1", "--data", "12/12/2026",
                           "--destino", "10", formato, caminho});
    ::dup2(salvo, STDOUT_FILENO);
    ::close(salvo);
    if (saidaPadrao >= 0)
        ::close(saidaPadrao);
    const QString texto = erro.texto();

    QVERIFY2(resultado == status, qPrintable(texto));
    if (status != 0) {
        QVERIFY2(texto.startsWith("preembarque r213: ") && texto.contains(mensagem),
                 qPrintable(texto));
        QCOMPARE(texto.count(QLatin1Char('\n')), 1);
    }
    if (destino == "dispositivo") {
        struct stat estado {};
        // lstat looks at the node itself without following a link. If the command had put a
        // regular file in its place, as a write to a temporary file and a rename would, the type
        // check would fail.
        QCOMPARE(::lstat(QFile::encodeName(caminho).constData(), &estado), 0);
        QVERIFY(S_ISCHR(estado.st_mode));
    }
    // For the link case this is the proof that nothing was written through it.
    QCOMPARE(ler(alvo), QByteArray());
}

// The PDF output needs fonts, so a GUI application (offscreen under CTest).
QTEST_MAIN(TstComandoR213)
#include "tst_comando_r213.moc"

// "preembarque arquivo" as a process on both stand-ins, on three days of the demo plant with a
// user who may see two of its three companies: interrupted by Ctrl-C it leaves only whole files
// that its manifest describes, a second run completes it keeping what was whole; the sheets are
// the shipments the database holds for the user, each JSON is what "r213 --json" writes, the
// checksums pass sha256sum, and --verificar names an altered, a missing and a stray file.

#include "BancoTeste.h"
#include "SessaoTeste.h"
#include "ValidadorPdfA.h"
#include "erp/demo/GeradorDemo.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

#include <sys/stat.h>

using pe::Dialeto;
using pe::teste::BancoTeste;

namespace {

// What one run of the program left behind. Exit codes are never negative on Unix, so a status of
// -1 cannot be mistaken for one the program chose.
struct Resultado {
    int status = -1;
    QByteArray saida;
    QByteArray erro;
};

Resultado rodar(const QStringList& argumentos) {
    QProcess p;
    p.start(PE_PREEMBARQUE, argumentos);
    // Closing standard input gives the program an end of file at once, so a read from it cannot
    // keep the run waiting.
    p.closeWriteChannel();
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// The period's sheets as this test reads them from the database: every (company, date,
// destination) of an order with boxes, of the companies granted, to a shipment destination.
QSet<QString> folhasEsperadas(const BancoTeste& banco) {
    // The administrator's connection is used so that the expectation does not pass through the
    // access rules under test. The grants are therefore spelled out in the query: companies 1 and
    // 7, as arquivoDoPeriodo grants them, and the same three days it gives to --de and --ate.
    // These have to change together.
    QSqlQuery q(banco.admin());
    const bool ok = q.exec(QStringLiteral(
        "SELECT DISTINCT p.codigo_empresa, p.data_faturamento, ov.id_destino_abate "
        "FROM norva_ven.pedido p, norva_ven.item_pedido ip, norva_ven.ordem_venda ov, "
        "norva_pec.destino_abate d, norva_ven.item_pedido_lote ipl, norva_pcp.lote_entrada l "
        "WHERE ip.sequencial_pedido = p.sequencial_pedido "
        "AND ov.id_ordem_venda = ip.id_ordem_venda AND d.id_destino_abate = ov.id_destino_abate "
        "AND d.tipo_destino = 'D' AND ipl.sequencial_item_pedido = ip.sequencial_item_pedido "
        "AND l.id_item_pedido_lote = ipl.id_item_pedido_lote AND p.codigo_empresa IN (1, 7) "
        "AND p.data_faturamento BETWEEN '2026-12-04' AND '2026-12-06'"));
    if (!ok)
        qFatal("%s", qPrintable(q.lastError().text()));
    // A shipment has many boxes and may have several orders; DISTINCT and the set reduce them to
    // one sheet. Company 1, 2026-12-04 and destination 5 give "1/2026-12-04/R213_1_20261204_5",
    // the path of the sheet without its extension.
    QSet<QString> folhas;
    while (q.next()) {
        const QString empresa = QString::number(q.value(0).toLongLong());
        // The first ten characters are the yyyy-MM-dd part, whether the driver returns a date or a
        // date with a time.
        const QString data = q.value(1).toString().left(10);
        folhas.insert(QStringLiteral("%1/%2/R213_%1_%3_%4")
                          .arg(empresa, data, QString(data).remove(QLatin1Char('-')),
                               QString::number(q.value(2).toLongLong())));
    }
    return folhas;
}

// The sheet files under `pasta` with this extension, relative, without the extension.
QSet<QString> arquivos(const QString& pasta, const QString& extensao) {
    QSet<QString> nomes;
    QDirIterator it(pasta, {QStringLiteral("R213_*") + extensao}, QDir::Files,
                    QDirIterator::Subdirectories);
    // Cutting the extension gives names of the same form as folhasEsperadas, so the PDF set, the
    // JSON set and the expected set can be compared directly. A folder that does not exist yet
    // gives an empty set, which the wait for the first sheet relies on.
    while (it.hasNext())
        nomes.insert(QDir(pasta).relativeFilePath(it.next()).chopped(extensao.size()));
    return nomes;
}

// An unreadable or malformed manifest comes back as an empty object, so callers see missing values
// and not an error.
QJsonObject manifesto(const QString& pasta) {
    QFile arquivo(QDir(pasta).filePath(QStringLiteral("MANIFESTO.json")));
    return arquivo.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(arquivo.readAll()).object()
                                             : QJsonObject();
}

// The inode number tells whether a path still leads to the same file: a new file renamed over the
// old one has equal content but another inode.
ino_t inode(const QString& caminho) {
    struct stat estado {};
    return ::stat(QFile::encodeName(caminho).constData(), &estado) == 0 ? estado.st_ino : 0;
}

// Company 1's logo: a bitmap, red on a clear background.
void gravarLogo(const BancoTeste& banco) {
    QImage logo(60, 30, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the background has to be filled before the rectangle
    // is drawn.
    logo.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement; the drawing is thus finished
    // before the image is saved.
    QPainter(&logo).fillRect(10, 5, 40, 20, QColor(200, 0, 0, 160));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    QSqlQuery q(banco.admin());
    q.prepare(
        QStringLiteral("UPDATE norva_fis.empresa SET logotipo = :logo WHERE codigo_empresa = 1"));
    q.bindValue(QStringLiteral(":logo"), bmp);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
}

QByteArray ler(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

} // namespace

// The period and listing cases build a demo database for each dialect and run the program against
// it. The wrong calls need no database, as they are refused before any login is read.
class TstArquivo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void arquivoDoPeriodo_data() { pe::teste::adicionarDialetos(); }
    void arquivoDoPeriodo();
    void chamadasErradas_data();
    void chamadasErradas();
    void listar_data() { pe::teste::adicionarDialetos(); }
    void listar();

private:
    // Lives as long as the test object, since the variables set in initTestCase point into it for
    // every process started later.
    QTemporaryDir config_;
};

void TstArquivo::initTestCase() {
    // This file is never created, so no settings of the user running the tests reach the programs,
    // which inherit this environment.
    qputenv("PREEMBARQUE_CONFIG", QFile::encodeName(config_.filePath("sem-arquivo.ini")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(config_.path()));
}

// The steps build on one archive folder and their order matters: interrupt, check, complete,
// compare, damage, check, repair. Each one takes the state the step before it left.
void TstArquivo::arquivoDoPeriodo() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    pe::erp::gerarDadosDemo(banco.admin(), 1);
    banco.concederEmpresa(1);
    banco.concederEmpresa(7);
    gravarLogo(banco);
    // The child processes read the role password from the environment; the old value returns when
    // this case ends.
    const pe::teste::VariavelAmbiente senhaPapel("PREEMBARQUE_ROLE_PASSWORD",
                                                 banco.senhaPapel().toUtf8());
    QTemporaryDir pasta;
    // The login file lies beside the archive folder, not in it, where --verificar would report it
    // as a stray.
    const QString login = pe::teste::gravarLogin(pasta, banco);
    QVERIFY(!login.isEmpty());
    const QString dir = pasta.filePath(QStringLiteral("arquivo"));
    // The same arguments serve the interrupted run, the one that completes it and the one that
    // repairs it, so resuming needs no option of its own.
    const QStringList arquivar{"arquivo", "--login",    login,     "--de", "04/12/2026",
                               "--ate",   "06/12/2026", "--pasta", dir};
    const QSet<QString> esperadas = folhasEsperadas(banco);
    // Enough sheets are needed for the interruption to fall between the first and the last.
    QVERIFY(esperadas.size() > 10);

    // Ctrl-C once the first sheet is there.
    QProcess interrompido;
    // Started here and not through rodar, which waits for the end and gives no process to signal.
    interrompido.start(PE_PREEMBARQUE, arquivar);
    QVERIFY(interrompido.waitForStarted());
    QElapsedTimer relogio;
    relogio.start();
    while (arquivos(dir, QStringLiteral(".pdf")).isEmpty() && relogio.elapsed() < 120000 &&
           interrompido.state() == QProcess::Running)
        QThread::msleep(20);
    QVERIFY2(interrompido.state() == QProcess::Running, "the run ended before Ctrl-C");
    // SIGINT is the signal a terminal sends for Ctrl-C; QProcess::terminate would send SIGTERM
    // instead.
    QCOMPARE(::kill(static_cast<pid_t>(interrompido.processId()), SIGINT), 0);
    QVERIFY(interrompido.waitForFinished(120000));
    const QByteArray aviso = interrompido.readAllStandardError();
    // A process killed by SIGINT would count as CrashExit, so a normal exit with status 1 shows
    // that the program handled the signal and ended by itself.
    QCOMPARE(interrompido.exitStatus(), QProcess::NormalExit);
    QVERIFY2(interrompido.exitCode() == 1, aviso.constData());
    QVERIFY2(aviso.startsWith("preembarque arquivo: interrompido"), aviso.constData());
    const QJsonObject parcial = manifesto(dir);
    // The default is true on purpose: if the manifest or its key is missing the comparison fails,
    // and only an explicit false passes.
    QCOMPARE(parcial.value("completo").toBool(true), false);
    const QSet<QString> primeiras = arquivos(dir, QStringLiteral(".pdf"));
    // Some sheets but not all: with none there is nothing to keep, and with all of them the second
    // run would have nothing to complete.
    QVERIFY(!primeiras.isEmpty() && primeiras.size() < esperadas.size());
    QCOMPARE(parcial.value("folhas").toArray().size(), primeiras.size());
    // PDF and JSON come in pairs, so the interruption may not leave one without the other.
    QCOMPARE(arquivos(dir, QStringLiteral(".json")), primeiras);
    // Every file there is whole and described: the check finds nothing to say.
    const Resultado meio = rodar({"arquivo", "--verificar", dir});
    QVERIFY2(meio.status == 0, QByteArray(meio.saida + meio.erro).constData());

    // The second run completes it and keeps what was whole.
    const QString mantido = QDir(dir).filePath(*primeiras.begin() + QStringLiteral(".pdf"));
    // Taken before the second run; the same number afterwards proves that this sheet was not
    // replaced by a new file.
    const ino_t antes = inode(mantido);
    const Resultado completo = rodar(arquivar);
    QVERIFY2(completo.status == 0, completo.erro.constData());
    QVERIFY(completo.saida.isEmpty());
    QVERIFY2(completo.erro.isEmpty(), completo.erro.constData()); // nothing on a pipe
    QCOMPARE(inode(mantido), antes);

    // Set equality works both ways: a missing shipment fails, and so does a sheet of the third
    // company, which the user was not granted.
    QCOMPARE(arquivos(dir, QStringLiteral(".pdf")), esperadas);
    QCOMPARE(arquivos(dir, QStringLiteral(".json")), esperadas);
    const QJsonObject m = manifesto(dir);
    QVERIFY(m.value("completo").toBool());
    QCOMPARE(m.value("usuario").toString(), banco.usuario().toUpper());
    QCOMPARE(m.value("periodo").toObject().value("de").toString(), QStringLiteral("2026-12-04"));
    const QJsonArray folhas = m.value("folhas").toArray();
    QCOMPARE(folhas.size(), esperadas.size());
    for (const QJsonValue& f : folhas) {
        const QJsonObject folha = f.toObject();
        // The path is rebuilt from the entry's own fields, which ties what the manifest says to
        // the file on disk. Each arg call fills the lowest marker left, so the calls follow the
        // order of %1 to %4, and %1 is filled in both places at once.
        const QString nome = QStringLiteral("%1/%2/R213_%1_%3_%4")
                                 .arg(folha.value("empresa").toInteger())
                                 .arg(folha.value("data").toString())
                                 .arg(QString(folha.value("data").toString()).remove('-'))
                                 .arg(folha.value("destino").toInteger());
        QVERIFY2(esperadas.contains(nome), qPrintable(nome));
        // The JSON is what "r213 --json" writes for the same shipment, all orders.
        const Resultado r213 = rodar(
            {"r213", "--login", login, "--empresa", nome.section('/', 0, 0), "--data",
             QDate::fromString(folha.value("data").toString(), Qt::ISODate)
                 .toString(QStringLiteral("dd/MM/yyyy")),
             "--destino", QString::number(folha.value("destino").toInteger()), "--json", "-"});
        QCOMPARE(r213.status, 0);
        const QByteArray json = ler(QDir(dir).filePath(nome + QStringLiteral(".json")));
        // Compared byte for byte, so formatting and key order have to agree as well as the values.
        QCOMPARE(json, r213.saida);
        // The manifest gives one total for the sheet while the JSON keeps its records by group:
        // groups of 3 and 2 records must appear there as 5.
        qsizetype registros = 0;
        for (const QJsonValue& g : QJsonDocument::fromJson(json).object().value("grupos").toArray())
            registros += g.toObject().value("registros").toArray().size();
        QCOMPARE(folha.value("registros").toInteger(), registros);
        QVERIFY(folha.value("paginas").toInteger() >= 1);
    }

    // An archived sheet of company 1 carries its logo and is PDF/A-1b.
    QStringList nomes = esperadas.values();
    // A QSet has no stable order. Sorted, the paths of company 1 come before those of company 7,
    // so the first sheet is one with the logo and the last is another sheet, which the damage
    // below relies on.
    nomes.sort();
    const QString comLogo = QDir(dir).filePath(nomes.first() + QStringLiteral(".pdf"));
    QVERIFY(nomes.first().startsWith(QStringLiteral("1/")));
    QProcess imagens;
    imagens.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), comLogo});
    QVERIFY(imagens.waitForFinished(60000));
    // pdfimages prints two heading lines even without pictures. Split at line breaks they give 3
    // pieces, the last one empty, so more than 3 means at least one picture.
    QVERIFY2(imagens.readAllStandardOutput().split('\n').size() > 3, "no logo in the sheet");
    const pe::teste::ValidacaoPdfA pdfa = pe::teste::validarPdfA(comLogo);
    QVERIFY2(pdfa.valido, qPrintable(pdfa.relatorio));

    QProcess sha256sum;
    // sha256sum looks up the listed names from its working directory.
    sha256sum.setWorkingDirectory(dir);
    sha256sum.start(QStringLiteral("sha256sum"), {"-c", "--quiet", "SHA256SUMS"});
    QVERIFY(sha256sum.waitForFinished(60000));
    QVERIFY2(sha256sum.exitCode() == 0, sha256sum.readAll().constData());

    const Resultado conferido = rodar({"arquivo", "--verificar", dir});
    QCOMPARE(conferido.status, 0);
    // Each sheet counts as two files, its PDF and its JSON: 12 sheets make 24 files. The manifest
    // and the checksum list are not in the count.
    QCOMPARE(conferido.saida,
             QStringLiteral("%1: %2 folhas, %3 arquivos conferem com o manifesto\n")
                 .arg(dir)
                 .arg(esperadas.size())
                 .arg(2 * esperadas.size())
                 .toUtf8());

    // One flipped byte, one removed file, one file nobody listed.
    const QString alterado = nomes.first() + QStringLiteral(".pdf");
    const QString removido = nomes.last() + QStringLiteral(".json");
    QByteArray bytes = ler(QDir(dir).filePath(alterado));
    // Flipping one bit keeps the file's length, so the difference can be found only through the
    // content.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
    QFile escrita(QDir(dir).filePath(alterado));
    QVERIFY(escrita.open(QIODevice::WriteOnly) && escrita.write(bytes) == bytes.size());
    // Closing writes out what is still buffered before the other process reads the file.
    escrita.close();
    QVERIFY(QFile::remove(QDir(dir).filePath(removido)));
    QFile intruso(QDir(dir).filePath(QStringLiteral("1/intruso.pdf")));
    QVERIFY(intruso.open(QIODevice::WriteOnly));
    intruso.close();
    const Resultado divergente = rodar({"arquivo", "--verificar", dir});
    QCOMPARE(divergente.status, 1);
    QStringList linhas = QString::fromUtf8(divergente.saida).split('\n', Qt::SkipEmptyParts);
    // Both lists are sorted because the order of the findings is not part of what is tested; their
    // number and wording are.
    linhas.sort();
    QStringList previstas{"alterado: " + alterado, "faltando: " + removido,
                          QStringLiteral("fora do manifesto: 1/intruso.pdf")};
    previstas.sort();
    QCOMPARE(linhas, previstas);
    QCOMPARE(divergente.erro.count('\n'), 1);

    // Run again: the altered and the missing file are written anew.
    QVERIFY(QFile::remove(intruso.fileName()));
    QCOMPARE(rodar(arquivar).status, 0);
    QCOMPARE(rodar({"arquivo", "--verificar", dir}).status, 0);
}

// Status 2 stands for a call that is wrong in itself. The last row is a well-formed call whose
// folder has no manifest, and it expects 1.
void TstArquivo::chamadasErradas_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("erro");
    QTest::newRow("falta --ate") << QStringList{"arquivo",    "--login", "x", "--de",
                                                "01/12/2026", "--pasta", "p"}
                                 << 2 << "preembarque arquivo: falta --ate";
    QTest::newRow("período ao contrário")
        << QStringList{"arquivo", "--login",    "x",       "--de", "02/12/2026",
                       "--ate",   "01/12/2026", "--pasta", "p"}
        << 2 << "preembarque arquivo: --ate antes de --de";
    // The dates read as the window reads them: both taken, and their order refused.
    QTest::newRow("datas como a janela as lê")
        << QStringList{"arquivo", "--login",   "x",       "--de", "7-12-26",
                       "--ate",   "1.12.2026", "--pasta", "p"}
        << 2 << "preembarque arquivo: --ate antes de --de";
    // The date must be refused and not carried over into March; --ate is valid here, so the
    // message can only concern --de.
    QTest::newRow("data que não existe")
        << QStringList{"arquivo", "--login",    "x",       "--de", "31/02/2026",
                       "--ate",   "01/03/2026", "--pasta", "p"}
        << 2 << "preembarque arquivo: data inválida em --de: 31/02/2026";
    QTest::newRow("--verificar com outra opção")
        << QStringList{"arquivo", "--verificar", "p", "--de", "01/12/2026"} << 2
        << "preembarque arquivo: --verificar não se combina com --de";
    QTest::newRow("--verificar sem manifesto")
        << QStringList{"arquivo", "--verificar", "/nao-existe"} << 1
        << "preembarque arquivo: não há MANIFESTO.json legível em /nao-existe";
}

void TstArquivo::chamadasErradas() {
    QFETCH(QStringList, argumentos);
    QFETCH(int, status);
    QFETCH(QString, erro);
    const Resultado r = rodar(argumentos);
    QCOMPARE(r.status, status);
    // Just the beginning is compared, which leaves room for further text after the message.
    QVERIFY2(QString::fromUtf8(r.erro).startsWith(erro), r.erro.constData());
    QVERIFY(r.saida.isEmpty());
}

// "listar" shows the companies the login's user may use (two of the plant's three) and every
// shipment destination, each under the code --empresa and --destino take, as the database holds
// them; the old and the new spelling of the options give the same listing.
void TstArquivo::listar() {
    QFETCH(Dialeto, dialeto);
    PE_EXIGIR_DIALETO(dialeto);
    const BancoTeste banco(dialeto);
    pe::erp::gerarDadosDemo(banco.admin(), 1);
    banco.concederEmpresa(1);
    banco.concederEmpresa(7);
    const pe::teste::VariavelAmbiente senhaPapel("PREEMBARQUE_ROLE_PASSWORD",
                                                 banco.senhaPapel().toUtf8());
    QTemporaryDir pasta;
    const QString login = pe::teste::gravarLogin(pasta, banco);
    QVERIFY(!login.isEmpty());

    // QMap keeps its keys sorted, so the comparisons of keys below do not depend on the order in
    // which the program or the database lists them.
    QMap<QString, QString> empresas;
    QMap<QString, QString> destinos;
    QSqlQuery q(banco.admin());
    QVERIFY2(q.exec(QStringLiteral("SELECT codigo_empresa, razao_social FROM norva_fis.empresa")),
             qPrintable(q.lastError().text()));
    int todas = 0;
    for (; q.next(); ++todas)
        if (q.value(0).toInt() == 1 || q.value(0).toInt() == 7)
            empresas.insert(QString::number(q.value(0).toInt()), q.value(1).toString());
    // At least one company must be outside the grants, or a listing that ignored them would pass
    // too.
    QVERIFY(todas > empresas.size());
    QVERIFY2(
        q.exec(QStringLiteral("SELECT id_destino_abate, descricao FROM norva_pec.destino_abate "
                              "WHERE tipo_destino = 'D'")),
        qPrintable(q.lastError().text()));
    while (q.next())
        destinos.insert(QString::number(q.value(0).toInt()), q.value(1).toString());
    QVERIFY(destinos.size() > 1);

    const Resultado r = rodar({"listar", "--login", login});
    QVERIFY2(r.status == 0, r.erro.constData());
    QVERIFY2(r.erro.isEmpty(), r.erro.constData());
    // Two sections, each a title and then "  CODE  NAME" lines.
    QMap<QString, QString> lidas[2];
    // Starts before the first section: the first title moves it to 0 and the second to 1. A code
    // line ahead of any title, or under a third one, fails the check in the loop.
    int secao = -1;
    // A line such as "   12  NAME" gives the code 12 and the name NAME; the padding before the
    // code may vary.
    const QRegularExpression linha(QStringLiteral("^ +([0-9]+)  (.+)$"));
    for (const QString& texto : QString::fromUtf8(r.saida).split(u'\n', Qt::SkipEmptyParts)) {
        if (!texto.startsWith(u' ')) {
            ++secao;
            continue;
        }
        const QRegularExpressionMatch m = linha.match(texto);
        QVERIFY2(m.hasMatch() && secao >= 0 && secao < 2, qPrintable(texto));
        lidas[secao].insert(m.captured(1), m.captured(2));
    }
    QCOMPARE(secao, 1);
    QCOMPARE(lidas[0].keys(), empresas.keys());
    QCOMPARE(lidas[1].keys(), destinos.keys());
    // The name has to be within the listed text but need not be all of it; the codes were already
    // compared exactly.
    for (auto it = empresas.cbegin(); it != empresas.cend(); ++it)
        QVERIFY2(lidas[0].value(it.key()).contains(it.value()), qPrintable(it.value()));
    for (auto it = destinos.cbegin(); it != destinos.cend(); ++it)
        QVERIFY2(lidas[1].value(it.key()).contains(it.value()), qPrintable(it.value()));
    const Resultado quieto = rodar({"listar", "--quiet", "--login", login});
    QCOMPARE(quieto.status, 0);
    QCOMPARE(quieto.saida, r.saida);
}

QTEST_GUILESS_MAIN(TstArquivo)
#include "tst_arquivo.moc"

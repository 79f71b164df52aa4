// Reading the login text: line ends, the first "=", no trimming, case-insensitive names,
// first occurrence wins, the first zero byte ends the text; UTF-8 only, at most 64 KiB. Reading it
// from a file: regular files of at most 64 KiB only, anything else refused at once with the reason.

#include "base/Erros.h"
#include "session/ArquivoLogin.h"
#include "session/TextoLogin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using pe::lerTextoLogin;

// Each test runs over a table of rows. The valor rows look up one name in a text, the
// textoRecusado rows check when a whole text is read or refused, and the arquivo rows do the same
// for the step before it, getting the bytes from a path. The parser takes a C string, so rows pass
// constData() and the text ends at its first zero byte. The size limit comes from the header,
// which keeps the boundary rows right if it changes.
class TstTextoLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valor_data();
    void valor();
    void ponteiroNulo();
    void textoRecusado_data();
    void textoRecusado();
    void arquivo_data();
    void arquivo();
};

void TstTextoLogin::valor_data() {
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("esperado");

    const QByteArray crlf = "SERVER NAME=sqlite:erp.sqlite\r\nUSER NAME=norva\r\n"
                            "PASSWORD=segredo\r\nDEFAULT COMPANY=12\r\n";
    QTest::newRow("crlf servidor") << crlf << "SERVER NAME"
                                   << "sqlite:erp.sqlite";
    QTest::newRow("crlf usuario") << crlf << "USER NAME"
                                  << "norva";
    QTest::newRow("crlf empresa") << crlf << "DEFAULT COMPANY"
                                  << "12";
    // A null QByteArray still gives a valid pointer to an empty string, so this is not the null
    // pointer case, which ponteiroNulo covers.
    QTest::newRow("vazio") << QByteArray() << "SERVER NAME"
                           << "";
    // A name that is not in the text reads as empty, not as an error.
    QTest::newRow("chave ausente") << crlf << "ROLE"
                                   << "";

    QTest::newRow("lf sozinho") << QByteArray("USER NAME=a\nPASSWORD=b\nDEFAULT COMPANY=3")
                                << "PASSWORD"
                                << "b";
    QTest::newRow("cr sozinho") << QByteArray("USER NAME=a\rPASSWORD=b\rDEFAULT COMPANY=3")
                                << "DEFAULT COMPANY"
                                << "3";
    // The first carriage return ends the line and what is left forms empty lines, so the value is
    // "a" with no stray carriage return.
    QTest::newRow("cr cr lf") << QByteArray("USER NAME=a\r\r\nPASSWORD=b") << "USER NAME"
                              << "a";
    // The line feed ends the first line and the carriage return an empty one. Otherwise the next
    // name would begin with a carriage return and not match.
    QTest::newRow("lf cr") << QByteArray("USER NAME=a\n\rPASSWORD=b") << "PASSWORD"
                           << "b";
    QTest::newRow("ultima linha sem fim") << QByteArray("A=1\r\nPASSWORD=fim") << "PASSWORD"
                                          << "fim";

    QTest::newRow("minusculas") << QByteArray("server name=srv\r\n") << "SERVER NAME"
                                << "srv";
    QTest::newRow("caixa mista") << QByteArray("Default Company=5") << "DEFAULT COMPANY"
                                 << "5";
    QTest::newRow("igual na senha") << QByteArray("PASSWORD=a=b==\r\nUSER NAME=u") << "PASSWORD"
                                    << "a=b==";
    // For valor, an empty value and a missing name look the same.
    QTest::newRow("valor vazio") << QByteArray("DEFAULT COMPANY=\r\n") << "DEFAULT COMPANY"
                                 << "";
    // Names are not trimmed: the blank before "=" belongs to the name, so this text defines
    // "SERVER NAME " and the next row finds it only with the blank.
    QTest::newRow("branco antes do igual nao casa")
        << QByteArray("SERVER NAME =srv") << "SERVER NAME"
        << "";
    QTest::newRow("branco antes do igual faz parte do nome")
        << QByteArray("SERVER NAME =srv") << "SERVER NAME "
        << "srv";
    QTest::newRow("valor nao aparado") << QByteArray("USER NAME= joao \r\n") << "USER NAME"
                                       << " joao ";
    QTest::newRow("sublinhado nao e branco") << QByteArray("USER_NAME=x") << "USER NAME"
                                             << "";
    // The two names differ only in case, so they are the same name and the earlier value stays.
    QTest::newRow("primeira vence")
        << QByteArray("user name=primeiro\r\nUSER NAME=segundo") << "USER NAME"
        << "primeiro";
    // A bare "PASSWORD" without "=" defines nothing, so it does not count as the first occurrence.
    QTest::newRow("linha sem igual ignorada")
        << QByteArray("PASSWORD\r\nlixo\r\nPASSWORD=certa") << "PASSWORD"
        << "certa";
    QTest::newRow("linha vazia ignorada") << QByteArray("\r\n\r\nUSER NAME=u") << "USER NAME"
                                          << "u";
    // The length is given because the constructor would otherwise stop at the zero: 11 bytes, the
    // zero and 10 more make 22. The password lies after the zero and must not be found.
    QTest::newRow("zero termina o texto") << QByteArray("USER NAME=a\0PASSWORD=b", 22) << "PASSWORD"
                                          << "";
    // Twelve bytes, the zero and two more make 15; the value stops at "ab".
    QTest::newRow("zero termina o valor") << QByteArray("USER NAME=ab\0cd", 15) << "USER NAME"
                                          << "ab";
    QTest::newRow("utf-8") << QByteArray("PASSWORD=a\xc3\xa7\xc3\xa3o") << "PASSWORD"
                           << QString::fromUtf8("a\u00e7\u00e3o");
}

void TstTextoLogin::valor() {
    QFETCH(QByteArray, texto);
    QFETCH(QString, nome);
    QFETCH(QString, esperado);
    // QByteArray keeps a terminating zero after its data, as a C string from the host would.
    QCOMPARE(lerTextoLogin(texto.constData()).valor(nome), esperado);
}

// A null pointer is read as an empty text.
void TstTextoLogin::ponteiroNulo() {
    QCOMPARE(lerTextoLogin(nullptr).valor(QStringLiteral("SERVER NAME")), QString());
}

void TstTextoLogin::textoRecusado_data() {
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<QString>("motivo"); // empty: read, and PASSWORD is "açaí"
    const QByteArray inicio = "SERVER NAME=sqlite:erp.sqlite\r\nUSER NAME=norva\r\n";
    // The "a" after an escape is written \x61, because a plain "a" would be taken as one more hex
    // digit of that escape.
    QTest::newRow("utf-8") << inicio + "PASSWORD=a\xc3\xa7\x61\xc3\xad\r\n"
                           << "";
    // A Latin-1 password would reach the server as other bytes and fail as a wrong one.
    QTest::newRow("latin-1 na linha 3") << inicio + "PASSWORD=a\xe7\x61\xed\r\n"
                                        << "linha 3";
    QTest::newRow("latin-1 após cr sozinho")
        << QByteArray("PASSWORD=a\xc3\xa7\x61\xc3\xad\rX=\xff") << "linha 2";
    // Padded with "x" to exactly the limit. The padding follows the last line end and has no "=",
    // so it is a line to ignore and the password is still found.
    QTest::newRow("no limite") << QByteArray(inicio + "PASSWORD=a\xc3\xa7\x61\xc3\xad\r\n")
                                      .leftJustified(pe::limiteArquivoLogin, 'x')
                               << "";
    // The host's text is capped as a file is, before anything is decoded.
    QTest::newRow("um byte a mais")
        << QByteArray(inicio).leftJustified(pe::limiteArquivoLogin + 1, 'x') << "mais de 64 KiB";
    QTest::newRow("muito maior") << QByteArray(8 * 1024 * 1024, 'x') << "mais de 64 KiB";
}

void TstTextoLogin::textoRecusado() {
    QFETCH(QByteArray, texto);
    QFETCH(QString, motivo);
    try {
        const pe::TextoLogin login = lerTextoLogin(texto.constData());
        // Reached only when the text was read, so a row that names a reason fails here.
        QVERIFY2(motivo.isEmpty(), "read a text that should be refused");
        QCOMPARE(login.valor(QStringLiteral("PASSWORD")), QStringLiteral("açaí"));
    } catch (const pe::Erro& erro) {
        // A text that should have been read fails here too, and the parser's message is then shown
        // as the cause.
        QVERIFY2(!motivo.isEmpty() && erro.mensagem().contains(motivo),
                 qPrintable(erro.mensagem()));
        QVERIFY(!erro.mensagem().contains(QLatin1Char('\n')));
    }
}

void TstTextoLogin::arquivo_data() {
    QTest::addColumn<QString>("nome");   // in a fresh folder, made by the row's kind
    QTest::addColumn<QString>("tipo");   // texto, fifo, pasta, ou um caminho fixo
    QTest::addColumn<qint64>("tamanho"); // bytes written for "texto"
    QTest::addColumn<QString>("motivo"); // empty: read whole
    // Held as qint64 because Qt Test checks at run time that each value has exactly its column's
    // type.
    const qint64 limite = pe::limiteArquivoLogin;
    QTest::newRow("arquivo comum") << "login.txt"
                                   << "texto" << qint64(60) << "";
    QTest::newRow("no limite") << "login.txt"
                               << "texto" << limite << "";
    QTest::newRow("vazio") << "login.txt"
                           << "texto" << qint64(0) << "";
    QTest::newRow("um byte a mais") << "login.txt"
                                    << "texto" << limite + 1 << "mais de 64 KiB";
    // This device never reaches an end, so reading it until the end would not return. It has to be
    // refused for what it is, not for its size.
    QTest::newRow("dispositivo sem fim") << "/dev/zero"
                                         << "" << qint64(0) << "não é um arquivo comum";
    // An ordinary open for reading waits until some process opens the other end. Nobody does here,
    // so a reader that opened it that way would hang the test.
    QTest::newRow("fifo sem escritor") << "fila"
                                       << "fifo" << qint64(0) << "não é um arquivo comum";
    QTest::newRow("pasta") << "pasta"
                           << "pasta" << qint64(0) << "é uma pasta";
    // The link is followed: what counts is the device it leads to.
    QTest::newRow("ligacao para dispositivo") << "zero"
                                              << "ligacao" << qint64(0) << "não é um arquivo comum";
    QTest::newRow("ausente") << "nao-existe.txt"
                             << "" << qint64(0) << "No such file or directory";
}

void TstTextoLogin::arquivo() {
    QFETCH(QString, nome);
    QFETCH(QString, tipo);
    QFETCH(qint64, tamanho);
    QFETCH(QString, motivo);
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    // An absolute name is used as it is; the others are placed in the scratch folder.
    const QString caminho = nome.startsWith(QLatin1Char('/')) ? nome : pasta.filePath(nome);
    QByteArray conteudo;
    if (tipo == QLatin1String("texto")) {
        // The last argument also cuts: the text is 13 bytes long, so without it the row of size 0
        // would still write 13.
        conteudo = QByteArray("USER NAME=u\r\n").leftJustified(tamanho, 'x', true);
        // Local to this block, so the file is flushed and closed before it is read below.
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(conteudo), tamanho);
    } else if (tipo == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
    } else if (tipo == QLatin1String("pasta")) {
        QVERIFY(QDir(pasta.path()).mkdir(nome));
    } else if (tipo == QLatin1String("ligacao")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), caminho));
    }

    QString erro;
    // The outcome comes in two parts: the bytes in the optional or, when it is empty, the reason
    // in erro.
    const std::optional<QByteArray> lido = pe::lerArquivoLogin(caminho, erro);
    if (motivo.isEmpty()) {
        QVERIFY2(lido, qPrintable(erro));
        // The bytes must come back unchanged and complete, line ends included.
        QCOMPARE(*lido, conteudo);
        return;
    }
    QVERIFY(!lido);
    // The message names the path as well as the reason, and stays on one line.
    QVERIFY2(erro.contains(caminho) && erro.contains(motivo), qPrintable(erro));
    QVERIFY(!erro.contains(QLatin1Char('\n')));
}

// No application object is created: these tests use only strings and files, which do not need one.
QTEST_APPLESS_MAIN(TstTextoLogin)
#include "tst_texto_login.moc"

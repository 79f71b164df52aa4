// Session parts that need no database: parameter lists, the type mapping rules, logo decoding,
// settings and the notification log.

#include "Logotipo.h"
#include "base/Erros.h"
#include "session/Configuracao.h"
#include "session/Global_Library.h"
#include "session/LogNotificacao.h"
#include "session/LoginConexao.h"
#include "session/Lookups.h"
#include "session/MapeamentoTipos.h"
#include "session/TextoLogin.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlDriverCreator>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <climits>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Registering the type with Qt's meta-object system lets regrasDeTipo_data declare a column of it
// and QFETCH take it back out of the stored row.
Q_DECLARE_METATYPE(pe::TipoMapeado)

namespace {

// Encodes a plain blue 4 x 4 picture in memory. QBuffer writes straight into dados, so the bytes
// are there as soon as save returns. The colour matters: logotipo looks for it again at pixel (1,
// 1) after decoding.
QByteArray imagem(const char* formato) {
    QImage i(4, 4, QImage::Format_RGB32);
    i.fill(Qt::blue);
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    i.save(&buffer, formato);
    return dados;
}

// Builds the eight bytes put before a stored picture: four fixed ones, then the size in the
// machine's byte order. On a little-endian machine a size of 102 is appended as 66 00 00 00.
QByteArray prefixo(qint32 tamanho) {
    // The explicit length is needed because the literal contains zero bytes; without it the array
    // would end after the first byte.
    QByteArray p("\x01\x00\x00\x01", 4);
    return p.append(reinterpret_cast<const char*>(&tamanho), 4);
}

// A driver under the Oracle driver's name that counts the connections made with it.
class DriverOracleContado : public QSqlDriver {
public:
    // Static, because Qt creates the driver objects itself through the registered creator and the
    // test never holds one to ask.
    static inline int criados = 0;
    DriverOracleContado() { ++criados; }
    bool hasFeature(DriverFeature) const override { return false; }
    // Succeeds whatever the arguments, so a connection that did reach this driver would not be
    // turned away by it.
    bool open(const QString&, const QString&, const QString&, const QString&, int,
              const QString&) override {
        setOpen(true);
        return true;
    }
    void close() override { setOpen(false); }
    // Pure virtual in QSqlDriver, so it has to be defined; the test runs no statement through this
    // driver.
    QSqlResult* createResult() const override { return nullptr; }
};

// A file that cannot be opened gives a marker instead of an empty array, so a failed comparison
// tells a missing log from an empty one.
QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Qt Test runs these slots in the order declared, in one process, and calls a slot once per row
// when it has a matching _data slot. The environment, the default locale and the registered SQL
// drivers are therefore shared. Tests point the session code at scratch folders through
// environment variables and clear them afterwards, and a new test must itself set or clear each
// variable its result depends on.
class TstSessaoLocal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parametrosSemDistinguirCaixa();
    void inicializacaoOfflineNadaFaz();
    void semBancoInformado();
    void oracleRecusadoComOuSemDriver();
    void regrasDeTipo_data();
    void regrasDeTipo();
    void logotipo_data();
    void logotipo();
    void configuracao();
    void configuracaoProtegida_data();
    void configuracaoProtegida();
    void valorComoEscrito_data();
    void valorComoEscrito();
    void configuracaoQueNaoSeLe();
    void caminhoDaConfiguracao_data();
    void caminhoDaConfiguracao();
    void logBlocoDoDia();
    void logNomesDosArquivos();
    void logSeparadoresDoLocal();
    void logFalhas();
    void saveLogAoLadoDoExecutavel();
    void pastaDoLog_data();
    void pastaDoLog();
    void pastaDeEstado_data();
    void pastaDeEstado();
};

void TstSessaoLocal::parametrosSemDistinguirCaixa() {
    pe::ParametrosConexao p;
    QVERIFY(p.definir("DataBase", "a"));
    QVERIFY(p.definir("User_Name", "u"));
    // The same name in another case replaces the value in place: the item stays first and keeps
    // its first spelling, "DataBase", now with "b".
    QVERIFY(p.definir("DATABASE", "b"));
    // False means nothing changed, since "b" is already stored under this name.
    QVERIFY(!p.definir("database", "b"));
    // Three successful calls but two distinct names, so two items.
    QCOMPARE(p.itens().size(), 2);
    QCOMPARE(p.itens().at(0), (QPair<QString, QString>{"DataBase", "b"}));
    QVERIFY(p.remover("user_name"));
    QVERIFY(!p.contem("User_Name"));
    // Reading a name that is gone gives an empty string, not an error.
    QCOMPARE(p.valor("User_Name"), QString());
}

void TstSessaoLocal::inicializacaoOfflineNadaFaz() {
    pe::TGlobal_Library g;
    // Must be set before the after-connect step below is called, as the offline state is what
    // keeps that step from running statements.
    g.setEPDVOFFLine(true);
    pe::Conexao semBanco("x");
    // No statement may run: this connection has no database and would fail to open.
    g.DBXConnectionAfterConnect(semBanco);
    QVERIFY(!semBanco.aberta());
}

void TstSessaoLocal::semBancoInformado() {
    // Pointing at a file that does not exist keeps the settings of whoever runs the test from
    // supplying a default database.
    qputenv("PREEMBARQUE_CONFIG", QDir::temp().filePath("nao-existe/preembarque.ini").toUtf8());
    qunsetenv("PREEMBARQUE_DEFAULT_DATABASE");
    pe::TGlobal_Library g;
    try {
        g.DBXConnection().abrir();
        QFAIL("a session without a database opened");
    } catch (const pe::Erro& e) {
        // The message has to name both ways out: the login's own field and the environment
        // variable.
        QVERIFY2(e.mensagem().contains("SERVER NAME") &&
                     e.mensagem().contains("PREEMBARQUE_DEFAULT_DATABASE"),
                 qPrintable(e.mensagem()));
    }
    // A login without SERVER NAME takes the default the message above points at.
    pe::aplicarLogin(pe::lerTextoLogin("USER NAME=u\r\nPASSWORD=p\r\n"), g.DBXConnection());
    // Set after the login was applied, so the test passes only if the default is looked up when
    // the connection opens. The path cannot exist, and finding it in the error proves that the
    // default was used.
    qputenv("PREEMBARQUE_DEFAULT_DATABASE", "sqlite:/nao-existe/padrao.sqlite");
    try {
        g.DBXConnection().abrir();
        QFAIL("a missing default database opened");
    } catch (const pe::Erro& e) {
        QVERIFY2(e.mensagem().contains("/nao-existe/padrao.sqlite"), qPrintable(e.mensagem()));
    }
    qunsetenv("PREEMBARQUE_DEFAULT_DATABASE");
    qunsetenv("PREEMBARQUE_CONFIG");
}

// An Oracle connect identifier is refused the same way whether or not an Oracle driver is
// installed (here one that counts its connections): the module has no statements for Oracle,
// and the driver is never reached.
void TstSessaoLocal::oracleRecusadoComOuSemDriver() {
    pe::TGlobal_Library g;
    pe::Conexao& sessao = g.DBXConnection();
    pe::aplicarLogin(pe::lerTextoLogin("SERVER NAME=//db:1521/ERP\r\nUSER NAME=u\r\n"
                                       "PASSWORD=segredo\r\n"),
                     sessao);
    // Turns an attempt to open into text that can be compared: the refusal's message, or "opened"
    // if nothing was thrown. QStringLiteral makes both returns a QString, which the deduced return
    // type requires.
    const auto recusa = [&sessao] {
        try {
            sessao.abrir();
        } catch (const pe::Erro& e) {
            return e.mensagem();
        }
        return QStringLiteral("opened");
    };
    // Taken before the counting driver is registered, so it shows the refusal with whatever
    // drivers the machine has.
    const QString antes = recusa();
    // The refusal quotes the identifier and names Oracle on a single line, and must not repeat the
    // password from the login text.
    QVERIFY2(antes.contains("\"//db:1521/ERP\"") && antes.contains("Oracle") &&
                 !antes.contains("segredo") && !antes.contains('\n'),
             qPrintable(antes));
    // Qt takes ownership of the creator, so it is not deleted here. The registration lasts for the
    // rest of the process.
    QSqlDatabase::registerSqlDriver("QOCI", new QSqlDriverCreator<DriverOracleContado>);
    QVERIFY(QSqlDatabase::isDriverAvailable("QOCI"));
    QCOMPARE(recusa(), antes);
    // The count rises in the constructor, so zero means no driver object was even built, let alone
    // opened.
    QCOMPARE(DriverOracleContado::criados, 0);
    QVERIFY(!sessao.aberta());
}

// Whole numbers are tested on both sides of each step: 2 and 3 digits, 4 and 5, 8 and 9. A scale
// above zero gives Double, whatever the precision.
void TstSessaoLocal::regrasDeTipo_data() {
    QTest::addColumn<int>("precisao");
    QTest::addColumn<int>("escala");
    QTest::addColumn<pe::TipoMapeado>("tipo");
    using T = pe::TipoMapeado;
    QTest::newRow("2 digits") << 2 << 0 << T::Int8;
    QTest::newRow("3 digits") << 3 << 0 << T::Int16;
    QTest::newRow("4 digits") << 4 << 0 << T::Int16;
    QTest::newRow("5 digits") << 5 << 0 << T::Int32;
    QTest::newRow("8 digits") << 8 << 0 << T::Int32;
    QTest::newRow("9 digits stays decimal") << 9 << 0 << T::Decimal;
    QTest::newRow("scale 2") << 15 << 2 << T::Double;
    QTest::newRow("scale 38") << 38 << 38 << T::Double;
    // Minus one must not be taken for a small precision: a bare "at most 2 digits" test would turn
    // it into Int8.
    QTest::newRow("unknown precision") << -1 << -1 << T::Double;
}

void TstSessaoLocal::regrasDeTipo() {
    QFETCH(int, precisao);
    QFETCH(int, escala);
    QFETCH(pe::TipoMapeado, tipo);
    QCOMPARE(pe::tipoDecimal(precisao, escala), tipo);
}

void TstSessaoLocal::logotipo_data() {
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("problema"); // empty: the picture is read
    const QByteArray bmp = imagem("BMP");
    // These texts are compared whole in logotipo, so a change of wording in the reader has to be
    // repeated here.
    const QString naoBitmap = QStringLiteral("não é um bitmap (BMP)");
    const QString danificado = QStringLiteral("bitmap danificado");
    QTest::newRow("bitmap") << bmp << QString();
    // The prefix is accepted when the size in it equals the number of bytes after it.
    QTest::newRow("prefixed bitmap") << prefixo(bmp.size()) + bmp << QString();
    // With a size one too large the prefix is not honoured, and the data is refused as no bitmap
    // although a good one follows.
    QTest::newRow("prefix with a wrong size") << prefixo(bmp.size() + 1) + bmp << naoBitmap;
    QTest::newRow("png") << imagem("PNG") << naoBitmap;
    QTest::newRow("jpeg") << imagem("JPG") << naoBitmap;
    // Starting with "BM" is enough to be taken for a bitmap, so this is reported as damaged. The
    // empty row below lacks those letters and gets the other message.
    QTest::newRow("garbage") << QByteArray("BM not really a bitmap") << danificado;
    QTest::newRow("short") << QByteArray("BM") << danificado;
    QTest::newRow("empty") << QByteArray() << naoBitmap;
    // The header announces 4 x 4 pixels, but no pixel data follows it.
    QTest::newRow("header without its pixels") << pe::teste::cabecalhoBitmap(4, 4) << danificado;
    // Refused from its header, before Qt would allocate it (and print its own warning).
    QTest::newRow("larger than any logo")
        << pe::teste::cabecalhoBitmap(20000, 20000)
        << QStringLiteral("imagem de 20000 x 20000 pixels, maior que o limite de 4096 x 4096");
    QTest::newRow("large enough for Qt's own refusal")
        << pe::teste::cabecalhoBitmap(9000, 9000)
        << QStringLiteral("imagem de 9000 x 9000 pixels, maior que o limite de 4096 x 4096");
    // A negative height in a bitmap means its rows run from top to bottom, so the size is its
    // absolute value. That of -2147483648 does not fit in an int, and the expected message shows
    // the largest int, 2147483647, instead.
    QTest::newRow("the smallest 32-bit height")
        << pe::teste::cabecalhoBitmap(4, INT_MIN)
        << QStringLiteral("imagem de 4 x 2147483647 pixels, maior que o limite de 4096 x 4096");
    // Only the width is over the limit, by one, and the picture is tiny in area: each side is held
    // to 4096 by itself.
    QTest::newRow("one pixel too wide") << pe::teste::cabecalhoBitmap(4097, 1)
                                        << QStringLiteral("imagem de 4097 x 1 pixels, maior que "
                                                          "o limite de 4096 x 4096");
}

void TstSessaoLocal::logotipo() {
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, problema);
    // Any warning printed while a row runs fails it, so a refusal has to come before Qt's own
    // decoder complains.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QString motivo;
    const auto lido = pe::lerLogotipo(conteudo, &motivo);
    // A picture comes back exactly when the row expects no problem, and the reason must then stay
    // empty as well.
    QCOMPARE(lido.has_value(), problema.isEmpty());
    QCOMPARE(motivo, problema);
    if (lido)
        QCOMPARE(lido->pixelColor(1, 1), QColor(Qt::blue));
}

void TstSessaoLocal::configuracao() {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("preembarque.ini");
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[papel]\nsenha=DO_ARQUIVO\n");
    f.close();
    // Without this the file gets the umask's permissions, such as 0644, and would be refused as
    // open to other users.
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    qputenv("PREEMBARQUE_CONFIG", arquivo.toUtf8());
    // The environment wins over the file, so a value left in the caller's environment would hide
    // what the file says.
    qunsetenv("PREEMBARQUE_ROLE_PASSWORD");
    qunsetenv("PREEMBARQUE_OFFLINE_PASSWORD");
    QCOMPARE(pe::Configuracao::caminhoArquivo(), arquivo);
    QCOMPARE(pe::Configuracao::senhaPapel(), "DO_ARQUIVO");
    // The file still holds DO_ARQUIVO; the environment's value must be returned in its place.
    qputenv("PREEMBARQUE_ROLE_PASSWORD", "DO_AMBIENTE");
    QCOMPARE(pe::Configuracao::senhaPapel(), "DO_AMBIENTE");
    qunsetenv("PREEMBARQUE_ROLE_PASSWORD");
    try {
        // The file has no [offline] group and the variable is unset, so this has to throw. The
        // message names both places to define the value and must not leak the other password from
        // the file.
        pe::Configuracao::senhaOffline();
        QFAIL("a missing setting was accepted");
    } catch (const pe::Erro& e) {
        QVERIFY(e.mensagem().contains("offline/senha"));
        QVERIFY(e.mensagem().contains("PREEMBARQUE_OFFLINE_PASSWORD"));
        QVERIFY(!e.mensagem().contains("DO_ARQUIVO"));
    }
    qunsetenv("PREEMBARQUE_CONFIG");
}

// Like ssh with a private key: a settings file that other users may read or change is refused,
// and the message says how to protect it.
void TstSessaoLocal::configuracaoProtegida_data() {
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("aceito");
    // Only the owner has access in the accepted rows. One read or write bit for the group or for
    // others is enough for a refusal.
    QTest::newRow("0600") << 0600 << true;
    QTest::newRow("0400") << 0400 << true;
    QTest::newRow("0640 grupo le") << 0640 << false;
    QTest::newRow("0644 todos leem") << 0644 << false;
    QTest::newRow("0604 outros leem") << 0604 << false;
    QTest::newRow("0620 grupo escreve") << 0620 << false;
}

void TstSessaoLocal::configuracaoProtegida() {
    QFETCH(int, modo);
    QFETCH(bool, aceito);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("preembarque.ini");
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[papel]\nsenha=SEGREDO_DO_ARQUIVO\n");
    f.close();
    // Set with chmod after writing, because the mode of a newly created file is narrowed by the
    // umask and would not match the row.
    QCOMPARE(::chmod(QFile::encodeName(arquivo).constData(), static_cast<mode_t>(modo)), 0);
    qputenv("PREEMBARQUE_CONFIG", arquivo.toUtf8());
    qunsetenv("PREEMBARQUE_ROLE_PASSWORD");
    try {
        // A refused file throws here and goes to the handler. Reaching the next line means the
        // file was read, which only an accepted mode allows.
        QCOMPARE(pe::Configuracao::senhaPapel(), "SEGREDO_DO_ARQUIVO");
        QVERIFY2(aceito, "a settings file open to other users was read");
    } catch (const pe::Erro& e) {
        QVERIFY2(!aceito, qPrintable(e.mensagem()));
        // The advice carries the full path, so it can be pasted into a shell as it is.
        QVERIFY2(e.mensagem().contains("chmod 600 " + arquivo), qPrintable(e.mensagem()));
        QVERIFY(!e.mensagem().contains("SEGREDO"));
    }
    // A value from the environment needs no file.
    qputenv("PREEMBARQUE_ROLE_PASSWORD", "DO_AMBIENTE");
    QCOMPARE(pe::Configuracao::senhaPapel(), "DO_AMBIENTE");
    qunsetenv("PREEMBARQUE_ROLE_PASSWORD");
    qunsetenv("PREEMBARQUE_CONFIG");
}

// A password is whatever follows "=" on its line: nothing in it starts a comment, splits a
// list, or is unquoted, unescaped or trimmed.
void TstSessaoLocal::valorComoEscrito_data() {
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<QString>("esperado");
    // The group before [papel] holds a decoy with the same name, so a reader that ignored groups
    // would return "outra" in the rows built on this text.
    const QByteArray antes = "; comentário\n[offline]\nsenha=outra\n\n[papel]\n";
    QTest::newRow("ponto e vírgula") << antes + "senha=abc;def\n"
                                     << "abc;def";
    QTest::newRow("vírgula") << antes + "senha=abc,def\n"
                             << "abc,def";
    QTest::newRow("espaço no início e no fim") << antes + "senha= abc \n"
                                               << " abc ";
    QTest::newRow("aspas") << antes + "senha=\"abc\"\n"
                           << "\"abc\"";
    // After the C++ escapes the file holds a\b\n as five typed characters and a real line end. The
    // value keeps the backslashes and gains no line break.
    QTest::newRow("barras invertidas") << antes + "senha=a\\b\\n\n"
                                       << "a\\b\\n";
    // The line is split at its first "=", so the second one already belongs to the value: "=a=b".
    QTest::newRow("sinal de igual") << antes + "senha==a=b\n"
                                    << "=a=b";
    QTest::newRow("cerquilha") << antes + "senha=#abc\n"
                               << "#abc";
    // The carriage return is part of the line end, not of the value, so it goes although spaces
    // are kept.
    QTest::newRow("fim de linha crlf") << antes + "senha=abc\r\n"
                                       << "abc";
    // The literal is split in two because a hexadecimal escape takes every hex digit after it:
    // "\xa7a" would be read as one number too large for a char.
    QTest::newRow("utf-8") << antes + "senha=a\xc3\xa7"
                                      "a\xc3\xad\n"
                           << "açaí";
    // Spaces around the name are ignored, unlike those around the value.
    QTest::newRow("espaços em volta do nome") << antes + "  senha =x\n"
                                              << "x";
    // A name found only in another group counts as not defined, and valor gives an empty string.
    QTest::newRow("só em outro grupo") << QByteArray("[offline]\nsenha=outra\n") << "";
}

void TstSessaoLocal::valorComoEscrito() {
    QFETCH(QByteArray, arquivo);
    QFETCH(QString, esperado);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("preembarque.ini");
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(arquivo) == arquivo.size());
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    qputenv("PREEMBARQUE_CONFIG", QFile::encodeName(caminho));
    qunsetenv("PREEMBARQUE_ROLE_PASSWORD");
    const QString lido = pe::Configuracao::valor("papel/senha", "PREEMBARQUE_ROLE_PASSWORD");
    // Cleared before the comparison, because a failing QCOMPARE returns at once and would leave
    // the variable pointing at a deleted folder.
    qunsetenv("PREEMBARQUE_CONFIG");
    QCOMPARE(lido, esperado);
}

// A settings path that cannot be read says why, never "chmod 600" for a folder nor "not
// defined" for a file that is there.
void TstSessaoLocal::configuracaoQueNaoSeLe() {
    QTemporaryDir pasta;
    qunsetenv("PREEMBARQUE_ROLE_PASSWORD");
    // Returns an empty string when nothing is thrown, so the checks for a text inside the message
    // fail in that case too.
    const auto mensagem = [] {
        try {
            pe::Configuracao::senhaPapel();
        } catch (const pe::Erro& e) {
            return e.mensagem();
        }
        return QString();
    };
    qputenv("PREEMBARQUE_CONFIG", QFile::encodeName(pasta.path()));
    QString texto = mensagem();
    QVERIFY2(texto.contains("é uma pasta") && !texto.contains("chmod"), qPrintable(texto));
    // Root reads a file whatever its permission bits, so for root the mode 0 below would cause no
    // error.
    if (::geteuid() != 0) {
        const QString caminho = pasta.filePath("preembarque.ini");
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("[papel]\nsenha=x\n") > 0);
        f.close();
        QCOMPARE(::chmod(QFile::encodeName(caminho).constData(), 0), 0);
        qputenv("PREEMBARQUE_CONFIG", QFile::encodeName(caminho));
        texto = mensagem();
        // The system's own text for EACCES is asked for instead of written out, because it can
        // differ between systems and locales.
        QVERIFY2(texto.contains(QString::fromLocal8Bit(std::strerror(EACCES))), qPrintable(texto));
    }
    qunsetenv("PREEMBARQUE_CONFIG");
}

// The XDG rule: a relative XDG_CONFIG_HOME is ignored (settings must not depend on the current
// folder), and without HOME the home folder comes from the password database.
void TstSessaoLocal::caminhoDaConfiguracao_data() {
    QTest::addColumn<QByteArray>("home");   // null: unset
    QTest::addColumn<QByteArray>("config"); // null: unset
    QTest::addColumn<QString>("esperado");  // "~": the password database's home
    QTest::newRow("XDG_CONFIG_HOME")
        << QByteArray("/home/u") << QByteArray("/etc/x") << "/etc/x/preembarque/preembarque.ini";
    QTest::newRow("relativo") << QByteArray("/home/u") << QByteArray("cfg")
                              << "/home/u/.config/preembarque/preembarque.ini";
    QTest::newRow("sem nada") << QByteArray("/home/u") << QByteArray()
                              << "/home/u/.config/preembarque/preembarque.ini";
    QTest::newRow("sem HOME") << QByteArray() << QByteArray()
                              << "~/.config/preembarque/preembarque.ini";
    // A relative HOME counts as no HOME at all.
    QTest::newRow("HOME relativo")
        << QByteArray("casa") << QByteArray() << "~/.config/preembarque/preembarque.ini";
}

void TstSessaoLocal::caminhoDaConfiguracao() {
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, config);
    QFETCH(QString, esperado);
    const QByteArray homeAntes = qgetenv("HOME");
    // The record belongs to the C library and a later lookup may overwrite it, so its folder is
    // copied into esperado before the code under test makes its own.
    const passwd* conta = ::getpwuid(::geteuid());
    QVERIFY(conta);
    // Only rows with "~" change. Cleaning the path drops a trailing slash that would otherwise
    // give "//.config".
    esperado.replace("~", QDir::cleanPath(QFile::decodeName(conta->pw_dir)));
    // Null and empty differ here: a null value removes the variable, while an empty one would be
    // set as empty.
    for (const auto& [nome, valor] :
         {std::pair{"HOME", home}, std::pair{"XDG_CONFIG_HOME", config}})
        if (valor.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valor);
    // This variable names the settings file directly and would bypass the folder rules being
    // tested.
    qunsetenv("PREEMBARQUE_CONFIG");
    const QString caminho = pe::Configuracao::caminhoArquivo();
    // HOME is put back before the comparison, so a failing row does not pass its value on to later
    // tests.
    qputenv("HOME", homeAntes);
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(caminho, esperado);
}

void TstSessaoLocal::logBlocoDoDia() {
    // The date separators in the log come from the default locale, so the test fixes it instead of
    // relying on the machine's.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTemporaryDir base;
    // Neither "exe" nor "LogPDV" exists yet: the first message has to create both.
    const QString pasta = base.filePath("exe/LogPDV/");
    const QDateTime agora(QDate(2026, 12, 13), QTime(8, 9, 10));
    for (const char* msg :
         {"INICIO CARGA", "gravando", "FIM CARGA", "inicio em minúsculas", "INICIO e FIM"})
        pe::gravarNotificacao(pasta, agora, QString::fromUtf8(msg), QString());
    // An empty prefix gives "Notificacoes_", followed by the date as two-digit year, month and
    // day. Messages with INICIO or FIM in capitals carry no time, and "FIM CARGA" adds a blank
    // line to close its block. The lower-case "inicio" is an ordinary message, and one with both
    // words is treated as a start, with no blank line after it.
    QCOMPARE(ler(pasta + "Notificacoes_261213.txt"),
             QByteArray("INICIO CARGA\r\n"
                        "13/12/2026 08:09:10 - gravando\r\n"
                        "FIM CARGA\r\n\r\n"
                        "13/12/2026 08:09:10 - inicio em minúsculas\r\n"
                        "INICIO e FIM\r\n"));
    QLocale::setDefault(QLocale::c());
}

void TstSessaoLocal::logNomesDosArquivos() {
    QTemporaryDir pasta;
    // Two seconds apart but on either side of midnight: the file is chosen by the date passed in.
    // The second message of the new day is appended to that day's file.
    const QDateTime dia1(QDate(2025, 12, 5), QTime(23, 59, 59));
    const QDateTime dia2(QDate(2025, 12, 6), QTime(0, 0, 1));
    pe::gravarNotificacao(pasta.path(), dia1, "um", "Carga_");
    pe::gravarNotificacao(pasta.path(), dia2, "dois", "Carga_");
    pe::gravarNotificacao(pasta.path(), dia2, "tres", "Carga_");
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files),
             (QStringList{"Carga_251205.txt", "Carga_251206.txt"}));
    QVERIFY(ler(pasta.filePath("Carga_251205.txt")).endsWith(" - um\r\n"));
    QVERIFY(ler(pasta.filePath("Carga_251206.txt"))
                .endsWith(" - dois\r\n06/12/2025 00:00:01 - tres\r\n"));
}

void TstSessaoLocal::logSeparadoresDoLocal() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir pasta;
    pe::gravarNotificacao(pasta.path(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), "x", "");
    // Restored before the comparison, so a failure does not leave later tests in German.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(ler(pasta.filePath("Notificacoes_260102.txt")),
             QByteArray("02.01.2026 03:04:05 - x\r\n"));
}

void TstSessaoLocal::logFalhas() {
    QTemporaryDir pasta;
    const QDateTime agora(QDate(2026, 12, 13), QTime(8, 0));
    // A folder that cannot be created (a file is in the way): nothing written, no error.
    QFile obstaculo(pasta.filePath("arquivo"));
    QVERIFY(obstaculo.open(QIODevice::WriteOnly));
    obstaculo.close();
    pe::gravarNotificacao(pasta.filePath("arquivo/LogPDV/"), agora, "x", "");
    // The file in the way must be left as it was, still empty.
    QCOMPARE(QFileInfo(pasta.filePath("arquivo")).size(), 0);
    // A log file that cannot be opened for appending (a folder has its name): an I/O error.
    QVERIFY(QDir(pasta.path()).mkpath("LogPDV/Notificacoes_261213.txt"));
    // The folder exists this time, so the failure can only come from opening the log itself.
    QVERIFY_THROWS_EXCEPTION(pe::ErroEntradaSaida,
                             pe::gravarNotificacao(pasta.filePath("LogPDV/"), agora, "x", ""));
}

void TstSessaoLocal::saveLogAoLadoDoExecutavel() {
    const QString pasta = QCoreApplication::applicationDirPath() + "/LogPDV";
    // Messages are appended, so a folder left by an earlier run is removed first. This is the real
    // folder beside the test program, not a scratch one.
    QDir(pasta).removeRecursively();
    pe::TGlobal_Library g;
    g.SaveLog("mensagem", "Teste_");
    const QString arquivo = pasta + "/Teste_" + QDate::currentDate().toString("yyMMdd") + ".txt";
    // Read before the folder is removed and checked after, so a failed check leaves no log behind.
    const QByteArray conteudo = ler(arquivo);
    QDir(pasta).removeRecursively();
    QVERIFY2(conteudo.endsWith(" - mensagem\r\n"), conteudo.constData());
}

void TstSessaoLocal::pastaDoLog_data() {
    QTest::addColumn<QString>("executavel"); // the executable's folder, under a scratch folder
    QTest::addColumn<bool>("somenteLeitura");
    QTest::addColumn<bool>("aoLado"); // the log stays beside the executable
    QTest::newRow("pasta gravável") << "bin" << false << true;
    QTest::newRow("LogPDV já existe") << "com-log" << false << true;
    // An installed program: /usr/bin cannot be written by its users.
    QTest::newRow("pasta somente leitura") << "bin" << true << false;
    // "arquivo" is an ordinary file, so no folder can exist or be made under it and the log has to
    // go elsewhere.
    QTest::newRow("um arquivo no caminho") << "arquivo/bin" << false << false;
}

void TstSessaoLocal::pastaDoLog() {
    QFETCH(QString, executavel);
    QFETCH(bool, somenteLeitura);
    QFETCH(bool, aoLado);
    if (somenteLeitura && ::geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    QTemporaryDir base;
    // Both folders are made for every row; the row then picks the one that plays the executable's
    // folder.
    QVERIFY(QDir(base.path()).mkpath("bin") && QDir(base.path()).mkpath("com-log/LogPDV"));
    QFile obstaculo(base.filePath("arquivo"));
    QVERIFY(obstaculo.open(QIODevice::WriteOnly));
    obstaculo.close();
    const QString pastaExecutavel = base.filePath(executavel);
    if (somenteLeitura)
        QVERIFY(QFile::setPermissions(pastaExecutavel, QFile::ReadOwner | QFile::ExeOwner));
    // Puts the fallback inside the scratch folder, away from the user's own state folder.
    qputenv("XDG_STATE_HOME", base.filePath("estado").toUtf8());

    const QString pasta = pe::escolherPastaLog(pastaExecutavel);
    // Write access is given back before any check, so the scratch folder can be removed with
    // whatever it holds. Where the folder does not exist the call merely fails, which does not
    // matter.
    QFile::setPermissions(pastaExecutavel, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qunsetenv("XDG_STATE_HOME");
    QCOMPARE(pasta,
             aoLado ? pastaExecutavel + "/LogPDV/" : base.filePath("estado/preembarque/LogPDV/"));
}

void TstSessaoLocal::pastaDeEstado_data() {
    QTest::addColumn<QByteArray>("xdgStateHome"); // empty: unset
    QTest::addColumn<QString>("esperada");
    QTest::newRow("XDG_STATE_HOME")
        << QByteArray("/var/tmp/estado") << "/var/tmp/estado/preembarque/LogPDV/";
    QTest::newRow("sem XDG_STATE_HOME")
        << QByteArray() << "/home/u/.local/state/preembarque/LogPDV/";
    // The XDG rule: a relative path is invalid and ignored.
    QTest::newRow("caminho relativo")
        << QByteArray("estado") << "/home/u/.local/state/preembarque/LogPDV/";
}

void TstSessaoLocal::pastaDeEstado() {
    QFETCH(QByteArray, xdgStateHome);
    QFETCH(QString, esperada);
    const QByteArray home = qgetenv("HOME");
    // A fixed home makes the expected paths the same on any machine.
    qputenv("HOME", "/home/u");
    if (xdgStateHome.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", xdgStateHome);
    const QString pasta = pe::pastaEstadoLog();
    // Both variables are put back before the comparison, which returns at once on failure.
    qputenv("HOME", home);
    qunsetenv("XDG_STATE_HOME");
    QCOMPARE(pasta, esperada);
}

// This main creates a QCoreApplication, which applicationDirPath needs, and no window system;
// QImage works without one.
QTEST_GUILESS_MAIN(TstSessaoLocal)
#include "tst_sessao_local.moc"

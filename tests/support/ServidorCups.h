#pragma once
// A private CUPS scheduler for one test: its own configuration, spool and socket in a temporary
// folder, queues that discard on file:///dev/null, and spooled files kept to be read back.
// Clients reach it through CUPS_SERVER=socket().

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace pe::teste {

class ServidorCups {
public:
    ServidorCups() = default;
    ServidorCups(const ServidorCups&) = delete;
    ServidorCups& operator=(const ServidorCups&) = delete;
    ~ServidorCups() { parar(); }

    static bool instalado() { return QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd")); }

    // Starts the scheduler with `filas`, the first one the default; empty when it ran, else why
    // it did not.
    QString iniciar(const QStringList& filas) {
        if (!pasta_.isValid())
            return QStringLiteral("pasta temporária: ") + pasta_.errorString();
        // cupsd refuses a world-writable server root; as root it runs jobs as the lp user.
        QFile::setPermissions(pasta_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther |
                                                 QFile::ExeOther);
        for (const char* sub : {"spool", "cache", "state", "log"})
            if (!QDir(pasta_.path()).mkpath(QLatin1String(sub)))
                return QStringLiteral("não foi possível criar %1").arg(QLatin1String(sub));
        const QString p = pasta_.path();
        if (!escrever(QStringLiteral("cupsd.conf"),
                      QStringLiteral("Listen %1/cups.sock\nLogLevel warn\nWebInterface No\n"
                                     "PreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                                     "DirtyCleanInterval 0\n"
                                     "<Location />\n  Order allow,deny\n  Allow all\n"
                                     "</Location>\n<Policy default>\n  <Limit All>\n"
                                     "    Order allow,deny\n    Allow all\n  </Limit>\n"
                                     "</Policy>\n")
                          .arg(p)) ||
            !escrever(QStringLiteral("cups-files.conf"),
                      QStringLiteral("FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\n"
                                     "TempDir %1/spool\nCacheDir %1/cache\n"
                                     "StateDir %1/state\nErrorLog %1/log/error_log\n"
                                     "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                     "Sandboxing Relaxed\n")
                          .arg(p)))
            return QStringLiteral("não foi possível escrever a configuração do cupsd");
        servidor_.setProcessChannelMode(QProcess::ForwardedChannels);
        servidor_.start(QStringLiteral("/usr/sbin/cupsd"),
                        {QStringLiteral("-f"), QStringLiteral("-c"),
                         caminho(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                         caminho(QStringLiteral("cups-files.conf"))});
        if (!servidor_.waitForStarted())
            return QStringLiteral("o cupsd não iniciou");
        if (!QTest::qWaitFor([this] { return QFileInfo::exists(socket()); }, 10000))
            return QStringLiteral("o cupsd não abriu seu soquete");
        for (const QString& fila : filas) {
            QString saida;
            if (executar(QStringLiteral("lpadmin"),
                         {QStringLiteral("-p"), fila, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("file:///dev/null")},
                         &saida) != 0)
                return QStringLiteral("lpadmin -p %1: %2").arg(fila, saida);
        }
        if (!filas.isEmpty() &&
            executar(QStringLiteral("lpadmin"), {QStringLiteral("-d"), filas.first()}) != 0)
            return QStringLiteral("lpadmin -d %1 falhou").arg(filas.first());
        return {};
    }

    void parar() {
        if (servidor_.state() != QProcess::NotRunning) {
            servidor_.terminate();
            servidor_.waitForFinished(10000);
        }
    }

    QString caminho(const QString& nome) const { return pasta_.filePath(nome); }
    QString socket() const { return caminho(QStringLiteral("cups.sock")); }

    // A CUPS client program (lpadmin, lpstat, cupsreject...) against this scheduler; its exit
    // status, and its standard error and output in `saida`.
    int executar(const QString& programa, const QStringList& argumentos,
                 QString* saida = nullptr) const {
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CUPS_SERVER"), socket());
        processo.setProcessEnvironment(ambiente);
        processo.start(programa, argumentos);
        if (!processo.waitForFinished(60000))
            return -1;
        if (saida)
            *saida = QString::fromUtf8(processo.readAllStandardError() +
                                       processo.readAllStandardOutput());
        return processo.exitCode();
    }

    QStringList arquivosSpool() const {
        return QDir(caminho(QStringLiteral("spool"))).entryList(QDir::Files, QDir::Name);
    }

    // The numbers of the jobs spooled since `antes` was taken (their control files "cN").
    QStringList trabalhosNovos(const QStringList& antes) const {
        QStringList numeros;
        for (const QString& nome : arquivosSpool())
            if (!antes.contains(nome) && nome.size() > 1 && nome.startsWith(u'c') &&
                nome.mid(1).toInt() > 0)
                numeros << nome.mid(1);
        return numeros;
    }

    // The value of one attribute in a job's control file (IPP encoding: name length, name, value
    // length, value).
    std::optional<QByteArray> atributo(const QString& numero, const QByteArray& nome) const {
        QFile f(caminho(QStringLiteral("spool/c") + numero));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray dados = f.readAll();
        QByteArray chave;
        chave.append(char(nome.size() >> 8)).append(char(nome.size() & 0xff)).append(nome);
        const qsizetype i = dados.indexOf(chave);
        if (i < 0 || i + chave.size() + 2 > dados.size())
            return std::nullopt;
        const qsizetype inicio = i + chave.size();
        const int tamanho = (uchar(dados[inicio]) << 8) | uchar(dados[inicio + 1]);
        return dados.mid(inicio + 2, tamanho);
    }

    // The job's document as it was handed over.
    QString documento(const QString& numero) const {
        return caminho(QStringLiteral("spool/d") + numero + QStringLiteral("-001"));
    }

private:
    bool escrever(const QString& nome, const QString& texto) const {
        QFile f(caminho(nome));
        return f.open(QIODevice::WriteOnly) && f.write(texto.toUtf8()) > 0;
    }

    QTemporaryDir pasta_{QStringLiteral("/tmp/pe-cups-XXXXXX")};
    QProcess servidor_;
};

} // namespace pe::teste

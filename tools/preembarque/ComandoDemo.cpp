/*
 * Prints the demo shipment's R213 to a PDF, building the demo database first when there is none.
 * Under a creation lock, executar either calls criarBancoDemo or checks that database and login
 * text are both present. It then opens an ordinary session from the login text, so a first run and
 * a later one take the same path to the report. The two files belong together: the password exists
 * only in the login text, so a database without it cannot be used.
 */
#include "tools/preembarque/ComandoDemo.h"

#include "base/Erros.h"
#include "erp/MensagemBanco.h"
#include "erp/criacao/CriacaoArquivo.h"
#include "erp/criacao/CriacaoBanco.h"
#include "erp/demo/GeradorDemo.h"
#include "reports/layout/LayoutR213.h"
#include "session/Configuracao.h"
#include "session/Global_Library.h"
#include "tools/preembarque/ComandoComum.h"
#include "tools/preembarque/Progresso.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace pe::ferramenta {

namespace {

const QString pastaDemo = QStringLiteral("demo");
const QString usuarioDemo = QStringLiteral("DEMO");

QString senhaAleatoria() {
    static const QString alfabeto =
        QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString senha;
    for (int i = 0; i < 24; ++i)
        senha +=
            alfabeto.at(QRandomGenerator::system()->bounded(static_cast<int>(alfabeto.size())));
    return senha;
}

// Removes the demo database unless its login text was written too.
class ArquivoProvisorio {
public:
    explicit ArquivoProvisorio(QString caminho) : caminho_(std::move(caminho)) {}
    ~ArquivoProvisorio() {
        if (!pronto_)
            QFile::remove(caminho_);
    }
    // A copy would have its own pronto_, and its destructor could delete a database that the first
    // object had confirmed.
    ArquivoProvisorio(const ArquivoProvisorio&) = delete;
    ArquivoProvisorio& operator=(const ArquivoProvisorio&) = delete;
    void confirmar() { pronto_ = true; }

private:
    QString caminho_;
    bool pronto_ = false;
};

// The demo database and its login text; the password is made here and kept only in the login
// text, readable by its owner alone.
void criarBancoDemo(const QString& banco, const QString& login) {
    // The path is made absolute because it goes into the login text, which must name the same file
    // from whatever folder it is used.
    const QString servidor = QStringLiteral("sqlite:") + QFileInfo(banco).absoluteFilePath();
    const QString senha = senhaAleatoria();
    Progresso progresso(QStringLiteral("preembarque demo"));
    erp::criarArquivoSqlite(banco, [&senha, &progresso](QSqlDatabase admin) {
        // Each step commits on its own: the schemas are the file attached again, which sees
        // only committed rows. The file only takes its name once complete.
        progresso.avisar(QStringLiteral("criando o esquema"), 0, 1);
        erp::criarEsquema(admin, Configuracao::senhaPapel());
        erp::gerarDadosDemo(admin, 1, progresso.aviso());
        // User and grants go in together, after the data step, because the grants are made from
        // the company rows read here.
        erp::emUmaTransacao(admin, [&] {
            erp::criarUsuario(admin, usuarioDemo, senha);
            QSqlQuery empresas(admin);
            if (!empresas.exec(QStringLiteral("SELECT codigo_empresa FROM norva_fis.empresa")))
                throw Erro(mensagemDe(empresas.lastError()));
            while (empresas.next())
                erp::concederEmpresa(admin, usuarioDemo, empresas.value(0).toDouble());
        });
    });
    // Created once the database has its final name. From here to confirmar, an exception deletes
    // the database, so the next run starts over instead of finding a database whose password is
    // lost.
    ArquivoProvisorio provisorio(banco);

    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // partial login text that a later run would take for a finished one.
    QSaveFile arquivo(login);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw Erro(
            QStringLiteral("não foi possível gravar %1: %2").arg(login, arquivo.errorString()));
    // Set before the password is written, so that the text goes into a file already restricted to
    // its owner.
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // These names are the ones abrirSessao looks up, so a change here needs the same change there.
    const QString texto =
        QStringLiteral("SERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3\nDEFAULT COMPANY=%4\n")
            .arg(servidor, usuarioDemo, senha)
            .arg(erp::embarqueDemo().codigoEmpresa);
    arquivo.write(texto.toUtf8());
    // commit also fails when an earlier write failed, which is why the result of write is not
    // tested separately.
    if (!arquivo.commit())
        throw Erro(
            QStringLiteral("não foi possível gravar %1: %2").arg(login, arquivo.errorString()));
    provisorio.confirmar();
}

int executar(const QStringList& argumentos) {
    QCommandLineParser parser;
    if (!lerOpcoes(parser, descricaoDemo(), argumentos))
        return 0;

    const QString banco = pastaDemo + QStringLiteral("/erp.sqlite");
    const QString login = pastaDemo + QStringLiteral("/login.txt");
    {
        // Another run creating the same database is waited for, and its database used.
        const erp::TravaCriacao trava(banco);
        // Three cases: no database, so both files are made and an old login text is replaced; a
        // database without login text, which is an error because its password cannot be recovered;
        // both present, which are reused. Testing under the lock keeps two runs from both finding
        // the database missing.
        if (!QFileInfo::exists(banco))
            criarBancoDemo(banco, login);
        else if (!QFileInfo::exists(login))
            throw Erro(QStringLiteral("%1 existe sem %2; apague a pasta %3 para recriá-la")
                           .arg(banco, login, pastaDemo));
    }

    TGlobal_Library sessao;
    abrirSessao(sessao, login);
    r213::DadosR213 dados(sessao.DBXConnection());
    const erp::EmbarqueDemo embarque = erp::embarqueDemo();
    const QString saida = parser.value(QStringLiteral("saida"));
    // The company, date and destination come from the same embarqueDemo that supplied the login's
    // default company. The final 0 is the order number, meaning all orders.
    r213::gerarPdfR213(dados,
                       {static_cast<double>(embarque.codigoEmpresa), embarque.dataFaturamento,
                        static_cast<double>(embarque.idDestinoAbate), 0},
                       saida);
    // The file name is the command's only output on standard output, so a script can read it; with
    // --silencioso the PDF is still written.
    if (!silencioso())
        std::fputs(qUtf8Printable(saida + QLatin1Char('\n')), stdout);
    return 0;
}

} // namespace

DescricaoComando descricaoDemo() {
    return {
        QStringLiteral("demo"),
        {},
        QStringLiteral("[--saida ARQUIVO]"),
        QStringLiteral("Cria a fábrica de demonstração e grava em PDF o R213 do seu embarque."),
        QStringLiteral("Imprime em PDF o R213 do embarque de demonstração (empresa 1, "
                       "faturamento em 04/12/2026, destino 1). Na primeira vez cria, na pasta "
                       "atual, o banco demo/erp.sqlite e o seu texto de login demo/login.txt "
                       "(legível só pelo dono); depois os reaproveita. Mostra o nome do PDF "
                       "na saída padrão."),
        {{{QStringLiteral("saida"), QStringLiteral("out")},
          QStringLiteral("Arquivo PDF."),
          QStringLiteral("ARQUIVO"),
          QStringLiteral("r213.pdf")}},
        {},
    };
}

int comandoDemo(const QStringList& argumentos) {
    return executarComando(
        descricaoDemo(), [&argumentos] { return executar(argumentos); });
}

} // namespace pe::ferramenta

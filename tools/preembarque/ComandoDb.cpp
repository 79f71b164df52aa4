#include "tools/preembarque/ComandoDb.h"

#include "erp/CriacaoArquivo.h"
#include "erp/CriacaoBanco.h"
#include "erp/EnderecoServidor.h"
#include "erp/demo/GeradorDemo.h"
#include "framework/Erros.h"
#include "session/Configuracao.h"

#include <QCommandLineParser>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

namespace pe::ferramenta {

namespace {

const QString nomeConexao = QStringLiteral("preembarque_db");

void avisar(const QString& texto) {
    std::fprintf(
        stderr, "preembarque db: %s\n",
        QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' ')).toLocal8Bit().constData());
}

// The new user's password, first line of standard input: never on the command line.
QString senhaDaEntrada() {
    QTextStream entrada(stdin);
    const QString senha = entrada.readLine();
    if (senha.isEmpty())
        throw Erro(QStringLiteral("--user pede a senha do novo usuário na primeira linha da "
                                  "entrada padrão."));
    return senha;
}

void concederTodasEmpresas(QSqlDatabase banco, const QString& usuario) {
    QSqlQuery q(banco);
    if (!q.exec(QStringLiteral("SELECT codigo_empresa FROM norva_fis.empresa")))
        throw Erro(q.lastError().text());
    while (q.next())
        erp::concederEmpresa(banco, usuario, q.value(0).toDouble());
}

int criar(const QCommandLineParser& parser) {
    const QString servidor = parser.value(QStringLiteral("server"));
    if (servidor.isEmpty())
        throw Erro(QStringLiteral("informe o banco com --server."));
    bool ok = true;
    const int escala = parser.value(QStringLiteral("scale")).toInt(&ok);
    if (!ok || escala < 1)
        throw Erro(QStringLiteral("--scale pede um número inteiro positivo."));
    const QString senhaPapel = Configuracao::senhaPapel();
    const QString usuario = parser.value(QStringLiteral("user"));
    const QString senhaUsuario = usuario.isEmpty() ? QString() : senhaDaEntrada();

    const bool demo = parser.isSet(QStringLiteral("demo"));
    const erp::EnderecoServidor endereco = erp::interpretarServidor(servidor);
    if (endereco.tipo == erp::EnderecoServidor::Tipo::Sqlite) {
        if (endereco.caminho.isEmpty())
            throw Erro(QStringLiteral("informe o caminho do arquivo: --server sqlite:CAMINHO."));
        const erp::TravaCriacao trava(endereco.caminho);
        // The file only takes its name once complete. Each step commits on its own: the schemas
        // are the file attached again, which sees only committed rows.
        erp::criarArquivoSqlite(endereco.caminho, [&](QSqlDatabase banco) {
            erp::criarEsquema(banco, senhaPapel);
            if (demo)
                erp::gerarDadosDemo(banco, escala);
            if (!usuario.isEmpty())
                erp::emUmaTransacao(banco, [&] {
                    erp::criarUsuario(banco, usuario, senhaUsuario);
                    concederTodasEmpresas(banco, usuario);
                });
        });
        return 0;
    }
    {
        QSqlDatabase banco = erp::abrirAdmin(servidor, nomeConexao, false);
        erp::emUmaTransacao(banco, [&] {
            erp::criarEsquema(banco, senhaPapel);
            if (demo)
                erp::gerarDadosDemoNaTransacao(banco, escala);
            if (!usuario.isEmpty()) {
                erp::criarUsuario(banco, usuario, senhaUsuario);
                concederTodasEmpresas(banco, usuario);
            }
        });
        banco.close();
    }
    QSqlDatabase::removeDatabase(nomeConexao);
    return 0;
}

} // namespace

int comandoDb(const QStringList& argumentos) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Cria o banco ERP substituto (PostgreSQL ou SQLite) com seus objetos de "
                       "servidor. A senha do papel NORVA_USER vem da configuração."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("create"), QStringLiteral("cria o banco"));
    parser.addOption({QStringLiteral("server"),
                      QStringLiteral("o banco: postgresql://... (existente e vazio) ou "
                                     "sqlite:CAMINHO (novo)"),
                      QStringLiteral("S")});
    parser.addOption(
        {QStringLiteral("demo"), QStringLiteral("preenche com dados de demonstração")});
    parser.addOption({QStringLiteral("scale"), QStringLiteral("semanas de dados de demonstração"),
                      QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("user"),
                      QStringLiteral("cria este usuário de login, com a senha lida da entrada "
                                     "padrão, e lhe dá todas as empresas"),
                      QStringLiteral("NOME")});
    try {
        if (!parser.parse(argumentos.mid(1)))
            throw Erro(parser.errorText());
        if (parser.isSet(QStringLiteral("help"))) {
            std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
            return 0;
        }
        const QStringList posicionais = parser.positionalArguments();
        if (posicionais != QStringList{QStringLiteral("create")})
            throw Erro(QStringLiteral("uso: preembarque db create --server S [--demo] "
                                      "[--scale N] [--user NOME]"));
        return criar(parser);
    } catch (const Erro& erro) {
        avisar(erro.mensagem());
    } catch (const std::exception& erro) {
        avisar(QString::fromLocal8Bit(erro.what()));
    }
    if (QSqlDatabase::contains(nomeConexao))
        QSqlDatabase::removeDatabase(nomeConexao);
    return 1;
}

} // namespace pe::ferramenta

#include "tools/preembarque/ComandoDb.h"

#include "base/Erros.h"
#include "erp/EnderecoServidor.h"
#include "erp/MensagemBanco.h"
#include "erp/criacao/CriacaoArquivo.h"
#include "erp/criacao/CriacaoBanco.h"
#include "erp/demo/GeradorDemo.h"
#include "session/Configuracao.h"
#include "tools/preembarque/Progresso.h"

#include <QCommandLineParser>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

namespace pe::ferramenta {

namespace {

const QString nomeConexao = QStringLiteral("preembarque_db");

// Qt's registry of connections forgets this one however the command ends.
struct RegistroConexao {
    ~RegistroConexao() {
        if (QSqlDatabase::contains(nomeConexao))
            QSqlDatabase::removeDatabase(nomeConexao);
    }
};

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
        throw Erro(mensagemDe(q.lastError()));
    while (q.next())
        erp::concederEmpresa(banco, usuario, q.value(0).toDouble());
}

int criar(const QCommandLineParser& parser) {
    const QString servidor = parser.value(QStringLiteral("server"));
    if (servidor.isEmpty())
        throw ErroUso(QStringLiteral("informe o banco com --server."));
    bool ok = true;
    const int escala = parser.value(QStringLiteral("scale")).toInt(&ok);
    if (!ok || escala < 1)
        throw ErroUso(QStringLiteral("--scale pede um número inteiro positivo."));
    const QString senhaPapel = Configuracao::senhaPapel();
    const QString usuario = parser.value(QStringLiteral("user"));
    const QString senhaUsuario = usuario.isEmpty() ? QString() : senhaDaEntrada();

    const bool demo = parser.isSet(QStringLiteral("demo"));
    const erp::EnderecoServidor endereco = erp::interpretarServidor(servidor);
    Progresso progresso(QStringLiteral("preembarque db"));
    if (endereco.tipo == erp::EnderecoServidor::Tipo::Sqlite) {
        if (endereco.caminho.isEmpty())
            throw Erro(QStringLiteral("informe o caminho do arquivo: --server sqlite:CAMINHO."));
        const erp::TravaCriacao trava(endereco.caminho);
        // The file only takes its name once complete. Each step commits on its own: the schemas
        // are the file attached again, which sees only committed rows.
        erp::criarArquivoSqlite(endereco.caminho, [&](QSqlDatabase banco) {
            progresso.avisar(QStringLiteral("criando o esquema"), 0, 1);
            erp::criarEsquema(banco, senhaPapel);
            if (demo)
                erp::gerarDadosDemo(banco, escala, progresso.aviso());
            if (!usuario.isEmpty())
                erp::emUmaTransacao(banco, [&] {
                    erp::criarUsuario(banco, usuario, senhaUsuario);
                    concederTodasEmpresas(banco, usuario);
                });
        });
        return 0;
    }
    QStringList pendentes;
    {
        QSqlDatabase banco = erp::abrirAdmin(servidor, nomeConexao, false);
        erp::emUmaTransacao(banco, [&] {
            progresso.avisar(QStringLiteral("criando o esquema"), 0, 1);
            erp::criarEsquema(banco, senhaPapel);
            if (demo)
                erp::gerarDadosDemoNaTransacao(banco, escala, progresso.aviso());
            if (!usuario.isEmpty()) {
                erp::criarUsuario(banco, usuario, senhaUsuario);
                concederTodasEmpresas(banco, usuario);
            }
        });
        pendentes = erp::comandosDeSuperusuarioPendentes(banco);
        banco.close();
    }
    QSqlDatabase::removeDatabase(nomeConexao);
    // What this administrator could not do: the database works, slower or less closed, until a
    // superuser does it.
    if (!pendentes.isEmpty())
        std::fputs(qUtf8Printable(QStringLiteral("preembarque db: um superusuário ainda deve "
                                                 "executar neste banco: %1;\n")
                                      .arg(pendentes.join(QStringLiteral("; ")))),
                   stderr);
    return 0;
}

} // namespace

DescricaoComando descricaoDb() {
    return {
        QStringLiteral("db"),
        {QStringLiteral("create")},
        QStringLiteral("--server S [--demo] [--scale N] [--user NOME]"),
        QStringLiteral("Cria o banco ERP substituto (PostgreSQL ou SQLite) com os seus objetos "
                       "de servidor. A senha do papel NORVA_USER vem da configuração; a do novo "
                       "usuário, da primeira linha da entrada padrão."),
        {
            {QStringLiteral("server"),
             QStringLiteral("O banco: postgresql://HOST:PORTA/BANCO (existente e vazio) ou "
                            "sqlite:CAMINHO (novo)."),
             QStringLiteral("S")},
            {QStringLiteral("demo"), QStringLiteral("Preenche com dados de demonstração.")},
            {QStringLiteral("scale"), QStringLiteral("Semanas de dados de demonstração."),
             QStringLiteral("N"), QStringLiteral("1")},
            {QStringLiteral("user"),
             QStringLiteral("Cria este usuário de login, com a senha lida da entrada padrão, e "
                            "lhe dá todas as empresas."),
             QStringLiteral("NOME")},
        },
    };
}

int comandoDb(const QStringList& argumentos) {
    const RegistroConexao registro;
    return executarComando(descricaoDb(), [&argumentos] {
        QCommandLineParser parser;
        if (!lerOpcoes(parser, descricaoDb(), argumentos))
            return 0;
        return criar(parser);
    });
}

} // namespace pe::ferramenta

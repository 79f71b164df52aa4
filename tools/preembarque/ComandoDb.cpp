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
    // On the normal server path criar has already removed the connection, and a wrong call never
    // registers it, so the check keeps this a no-op there. It matters when an exception leaves
    // criar between abrirAdmin and removeDatabase.
    ~RegistroConexao() {
        if (QSqlDatabase::contains(nomeConexao))
            QSqlDatabase::removeDatabase(nomeConexao);
    }
};

// The new user's password, first line of standard input: never on the command line.
QString senhaDaEntrada(const QString& opcao) {
    // readLine drops the line ending, and at the end of input it returns a null string, which also
    // counts as empty here. A missing line and a blank one thus give the same error, which names
    // the option as it was typed.
    QTextStream entrada(stdin);
    const QString senha = entrada.readLine();
    if (senha.isEmpty())
        throw Erro(QStringLiteral("%1 pede a senha do novo usuário na primeira linha da "
                                  "entrada padrão.")
                       .arg(opcao));
    return senha;
}

// Grants the companies one at a time from the list in the database, so they must already be there:
// without demo data the list holds whatever criarEsquema put in it. Both callers run this inside
// emUmaTransacao, right after criarUsuario, and a failed query throws out of that transaction.
void concederTodasEmpresas(QSqlDatabase banco, const QString& usuario) {
    QSqlQuery q(banco);
    if (!q.exec(QStringLiteral("SELECT codigo_empresa FROM norva_fis.empresa")))
        throw Erro(mensagemDe(q.lastError()));
    while (q.next())
        erp::concederEmpresa(banco, usuario, q.value(0).toDouble());
}

int criar(const QCommandLineParser& parser) {
    const QString opcaoServidor = opcaoDigitada(parser, QStringLiteral("servidor"));
    const QString servidor = parser.value(QStringLiteral("servidor"));
    if (servidor.isEmpty())
        throw ErroUso(QStringLiteral("informe o banco com %1.").arg(opcaoServidor));
    bool ok = true;
    // Text that is not an integer clears ok, and "0" or "-2" parses but fails the lower bound.
    // Without the option the table's default "1" is parsed here, so the check passes.
    const int escala = parser.value(QStringLiteral("escala")).toInt(&ok);
    if (!ok || escala < 1)
        throw ErroUso(QStringLiteral("%1 pede um número inteiro positivo.")
                          .arg(opcaoDigitada(parser, QStringLiteral("escala"))));
    // The role's password and the user's are both obtained before a database is opened or created,
    // so a missing one stops the command with nothing to undo. Standard input is read only when a
    // user was asked for.
    const QString senhaPapel = Configuracao::senhaPapel();
    const QString usuario = parser.value(QStringLiteral("usuario"));
    const QString senhaUsuario =
        usuario.isEmpty() ? QString()
                          : senhaDaEntrada(opcaoDigitada(parser, QStringLiteral("usuario")));

    const bool demo = parser.isSet(QStringLiteral("demo"));
    const erp::EnderecoServidor endereco = erp::interpretarServidor(servidor);
    Progresso progresso(QStringLiteral("preembarque db"));
    if (endereco.tipo == erp::EnderecoServidor::Tipo::Sqlite) {
        if (endereco.caminho.isEmpty())
            throw Erro(QStringLiteral("informe o caminho do arquivo: %1 sqlite:CAMINHO.")
                           .arg(opcaoServidor));
        // Held until the return below, so it covers the whole creation of the file and not just
        // its last step.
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
    // Declared outside the block because the list is reported after the connection it was read
    // from is gone.
    QStringList pendentes;
    {
        // The block ends the life of this handle. Qt expects no QSqlDatabase copy to be in use
        // when removeDatabase runs, and warns that its queries stop working otherwise.
        QSqlDatabase banco = erp::abrirAdmin(servidor, nomeConexao, false);
        // Here schema, demo data and user share one transaction, unlike the file path, so the
        // generator is the variant that works inside a transaction already open.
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
        // Asked after the transaction has ended and before close, since the query needs both the
        // finished objects and a live connection.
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
    // Pending superuser commands are a warning on standard error, so the status is still 0.
    return 0;
}

} // namespace

// The first name of each option is the one the code asks the parser for; the second is the other
// accepted spelling. The defaults matter too: criar relies on "1" for the scale and on empty text
// for a server or user not given.
DescricaoComando descricaoDb() {
    return {
        QStringLiteral("banco"),
        {QStringLiteral("criar")},
        QStringLiteral("--servidor S [--demo] [--escala N] [--usuario NOME]"),
        QStringLiteral("Cria um banco da fábrica para testes ou demonstração."),
        QStringLiteral("Cria o banco ERP substituto (PostgreSQL ou SQLite) com os seus objetos "
                       "de servidor. A senha do papel NORVA_USER vem da configuração; a do novo "
                       "usuário, da primeira linha da entrada padrão."),
        {
            {{QStringLiteral("servidor"), QStringLiteral("server")},
             QStringLiteral("O banco: postgresql://HOST:PORTA/BANCO (existente e vazio) ou "
                            "sqlite:CAMINHO (novo)."),
             QStringLiteral("S")},
            {QStringLiteral("demo"), QStringLiteral("Preenche com dados de demonstração.")},
            {{QStringLiteral("escala"), QStringLiteral("scale")},
             QStringLiteral("Semanas de dados de demonstração."),
             QStringLiteral("N"),
             QStringLiteral("1")},
            {{QStringLiteral("usuario"), QStringLiteral("user")},
             QStringLiteral("Cria este usuário de login, com a senha lida da entrada padrão, e "
                            "lhe dá todas as empresas."),
             QStringLiteral("NOME")},
        },
        {{QStringLiteral("db"), {QStringLiteral("create")}}},
    };
}

int comandoDb(const QStringList& argumentos) {
    // Lives outside the call below, so its destructor runs after the body has unwound and its
    // database handles are destroyed.
    const RegistroConexao registro;
    return executarComando(descricaoDb(), [&argumentos] {
        QCommandLineParser parser;
        if (!lerOpcoes(parser, descricaoDb(), argumentos))
            return 0;
        return criar(parser);
    });
}

} // namespace pe::ferramenta
